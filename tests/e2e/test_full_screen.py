"""F11 and Alt+Enter in a real window under a window manager (Xvfb alone honours no full-screen
request): the window covers the screen, comes back at its windowed size, and a restart opens
it as it was left. Needs Xvfb, openbox and xdotool (scripts/setup.sh installs them for its
tests); without them the test is skipped, except in CI ($CI set), where that is a failure."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import harness
from test_window_placement import GAME_CONTENT, stored

SCREEN = (1600, 900)
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop")
MISSING = [t for t in TOOLS if not shutil.which(t)]


def wait_for(what, check, seconds=10.0):
    """Polls check() until it gives something true; its last answer. Fails naming `what`."""
    end = time.monotonic() + seconds
    while True:
        answer = check()
        if answer:
            return answer
        if time.monotonic() > end:
            raise AssertionError(f"gave up waiting for {what} (last: {answer!r})")
        time.sleep(0.1)


class Desktop:
    """Xvfb on a free display with openbox managing its windows."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                                      "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.env = dict(os.environ, DISPLAY=":" + f.readline().strip(), SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        wait_for("openbox", lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=30).stdout

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            p.wait(timeout=10)


class Game:
    """The game in a window on the desktop, in a data folder of its own."""

    def __init__(self, desktop, data):
        self.desktop = desktop
        self.proc = subprocess.Popen([harness.BINARY, "--content", GAME_CONTENT, "--data", data], env=desktop.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        found = wait_for("the game's window",
                         lambda: desktop.run("xdotool", "search", "--onlyvisible", "--name", "^Pindrelle$").split())
        self.window = found[0]

    def size(self):
        shell = dict(line.split("=", 1) for line in
                     self.desktop.run("xdotool", "getwindowgeometry", "--shell", self.window).split())
        return int(shell["WIDTH"]), int(shell["HEIGHT"])

    def press(self, keys):
        self.desktop.run("xdotool", "windowactivate", "--sync", self.window)
        self.desktop.run("xdotool", "key", "--clearmodifiers", keys)

    def becomes(self, size):
        """Waits until the window has that size; it."""
        return wait_for(f"the window at {size}", lambda: self.size() == size and self.size())

    def quit(self):
        """As a player's close: SDL hears the signal as a quit; the placement is stored."""
        self.proc.send_signal(signal.SIGTERM)
        _, errors = self.proc.communicate(timeout=30)
        if self.proc.returncode != 0:
            raise AssertionError(f"the game ended with {self.proc.returncode}: {errors}")


@unittest.skipIf(MISSING and not os.environ.get("CI"), f"not installed: {', '.join(MISSING)}")
class FullScreenTest(unittest.TestCase):
    def test_f11_and_alt_enter_switch_full_screen_and_a_restart_opens_as_left(self):
        self.assertEqual(MISSING, [], "the full-screen test's tools are missing")
        desktop = Desktop()
        data = tempfile.mkdtemp(prefix="pindrelle-full-screen-")
        try:
            game = Game(desktop, data)
            self.assertEqual(game.becomes((1280, 720)), (1280, 720))
            game.press("F11")
            self.assertEqual(game.becomes(SCREEN), SCREEN, "F11 covers the screen")
            game.press("F11")
            self.assertEqual(game.becomes((1280, 720)), (1280, 720), "F11 again: the window's size is back")
            game.press("F11")
            game.becomes(SCREEN)
            game.quit()
            placed = stored(data)
            self.assertEqual((placed["WindowFullScreen"], placed["WindowWidth"], placed["WindowHeight"]),
                             (1, 1280, 720), "left full screen, the windowed size kept")

            game = Game(desktop, data)
            self.assertEqual(game.becomes(SCREEN), SCREEN, "a restart opens full screen as it was left")
            game.press("alt+Return")
            self.assertEqual(game.becomes((1280, 720)), (1280, 720), "Alt+Enter: back to the stored window")
            game.quit()
            self.assertEqual(stored(data)["WindowFullScreen"], 0)

            game = Game(desktop, data)
            self.assertEqual(game.becomes((1280, 720)), (1280, 720), "a restart opens the window as it was left")
            game.quit()
        finally:
            desktop.close()
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    harness.main()
