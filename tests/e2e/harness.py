"""Drives `pindrelle --headless` through its automation protocol for the end-to-end tests.

Each test file runs as `python3 tests/e2e/test_x.py build/pindrelle`: the binary's path is
the first argument. Every game gets a fresh temporary data folder and the tiny content
folder next to this file, unless told otherwise. `screenshot FILE` may write anywhere under
the system's temporary folder (SCREENSHOTS, given as --screenshots), where the tests keep their
pictures; `screenshots=None` leaves the game's own rule (inside its data folder).
"""

import json
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "content")
REPLY_TIMEOUT = 30.0  # seconds for one reply: generous for a loaded CI machine
SCREENSHOTS = tempfile.gettempdir()  # the folder the tests' screenshots go under
BINARY = None  # set by main() from argv[1]

_END = object()  # the reader's mark for the end of the game's standard output


class ProtocolError(AssertionError):
    """The game broke the protocol: no reply, a reply that is not JSON, or an early exit."""


class Game:
    """One headless game process: send a command, get its one reply line as parsed JSON."""

    def __init__(self, *args, data=None, content=CONTENT, binary=None, env=None, screenshots=SCREENSHOTS):
        self.work = tempfile.mkdtemp(prefix="pindrelle-e2e-")
        self.data = data or os.path.join(self.work, "data")
        self.stderr_path = os.path.join(self.work, "stderr.txt")
        command = [binary or BINARY, "--headless", "--data", self.data]
        if screenshots:
            command += ["--screenshots", screenshots]
        if content:
            command += ["--content", content]
        command += list(args)
        self._stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self._stderr, env={**_quiet_environment(), **(env or {})})
        self._lines = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for raw in self.proc.stdout:
            self._lines.put(raw.decode("utf-8", "replace").rstrip("\n"))
        self._lines.put(_END)

    def stderr(self):
        """Everything the game wrote to standard error so far."""
        self._stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def _broken(self, what):
        tail = "\n".join(self.stderr().splitlines()[-20:])
        return ProtocolError(f"{what}\n--- stderr (last lines) ---\n{tail}")

    def read_line(self, timeout=REPLY_TIMEOUT):
        """The next line of standard output (without its newline)."""
        try:
            line = self._lines.get(timeout=timeout)
        except queue.Empty:
            raise self._broken(f"no reply within {timeout} s") from None
        if line is _END:
            raise self._broken(f"the game ended (exit status {self.proc.wait()}) instead of replying")
        return line

    def send(self, command, timeout=REPLY_TIMEOUT):
        """Sends one command line and returns its reply, parsed."""
        try:
            self.proc.stdin.write(command.encode("utf-8") + b"\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise self._broken(f"the game is gone; could not send {command!r}") from None
        line = self.read_line(timeout)
        try:
            reply = json.loads(line)
        except json.JSONDecodeError:
            raise self._broken(f"the reply to {command!r} is not JSON: {line!r}") from None
        if not isinstance(reply, dict) or not isinstance(reply.get("ok"), bool):
            raise self._broken(f"the reply to {command!r} has no ok flag: {line!r}")
        return reply

    def ok(self, command):
        """The reply of a command that must succeed."""
        reply = self.send(command)
        if not reply["ok"]:
            raise AssertionError(f"{command!r} failed: {reply.get('error')}")
        return reply

    def value(self, command):
        """What a reading command (get, find, tree, prefs, pref get, events) returns."""
        return self.ok(command)["value"]

    def fail(self, command):
        """The error text of a command that must fail."""
        reply = self.send(command)
        if reply["ok"]:
            raise AssertionError(f"{command!r} should have failed but answered {reply}")
        error = reply.get("error")
        if not isinstance(error, str) or not error:
            raise AssertionError(f"{command!r} failed without an error text: {reply}")
        return error

    def open_menu_settings(self):
        """Arrives in the menu, closes the promotion every arrival shows, opens the settings."""
        self.ok("load Menu")
        self.ok("wait 3")
        self.ok("click CrossPromotion/Frame/Panel/Card/CloseButton")
        self.ok("step 2")
        self.ok("click Canvas/SettingsButton")
        self.ok("step 2")

    def quit(self, timeout=REPLY_TIMEOUT):
        """Sends `quit` and returns the exit status; fails if anything more was written."""
        self.proc.stdin.write(b"quit\n")
        self.proc.stdin.close()
        status = self.proc.wait(timeout=timeout)
        self._reader.join(timeout)
        extra = []
        while True:
            line = self._lines.get_nowait()
            if line is _END:
                break
            extra.append(line)
        if extra:
            raise ProtocolError(f"the game wrote after quit: {extra}")
        return status

    def kill(self):
        """Ends the process at once with SIGKILL, as a crash or the system would."""
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait(timeout=REPLY_TIMEOUT)

    def close(self):
        """Stops the process if it still runs and removes its temporary folder."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=REPLY_TIMEOUT)
        for stream in (self.proc.stdin, self.proc.stdout):
            try:
                stream.close()
            except (OSError, ValueError):
                pass
        self._stderr.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def run_session(script, *args, content=CONTENT, timeout=REPLY_TIMEOUT):
    """Runs a whole session with `script` as standard input and a fresh data folder.
    Returns (exit status, standard output lines, standard error text)."""
    work = tempfile.mkdtemp(prefix="pindrelle-e2e-")
    try:
        command = [BINARY, "--headless", "--data", os.path.join(work, "data"), "--screenshots", SCREENSHOTS]
        if content:
            command += ["--content", content]
        done = subprocess.run(command + list(args), input=script.encode("utf-8"), capture_output=True,
                              timeout=timeout, env=_quiet_environment())
        return (done.returncode, done.stdout.decode("utf-8", "replace").splitlines(),
                done.stderr.decode("utf-8", "replace"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def _quiet_environment():
    env = dict(os.environ)
    env.pop("DISPLAY", None)  # headless must not need a display, so hide any there is
    return env


def main():
    """Runs the calling test file's tests against the binary named by argv[1]."""
    global BINARY
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} PATH/TO/pindrelle", file=sys.stderr)
        sys.exit(2)
    BINARY = os.path.abspath(sys.argv[1])
    if not os.access(BINARY, os.X_OK):
        print(f"{sys.argv[0]}: no executable at {BINARY}", file=sys.stderr)
        sys.exit(2)
    program = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2)
    result = program.result
    failed = len(result.failures) + len(result.errors)
    print(f"{os.path.basename(sys.argv[0])}: {result.testsRun} run, {failed} failed, {len(result.skipped)} skipped")
    sys.exit(1 if failed or not result.wasSuccessful() else 0)
