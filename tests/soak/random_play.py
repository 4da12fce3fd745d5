#!/usr/bin/env python3
"""An hour (or SECONDS) of random headless play: levels loaded one after another, random aims
and shots, forced wins and losses now and then, menu and upgrade scenes, stored-data writes.
Every reply must be ok; the game's error log lines are counted; resident memory is sampled
and compared with its value after the first minute. Not part of CI.

    python3 tests/soak/random_play.py build/pindrelle [SECONDS] [SEED]

Prints a line of figures every minute and a summary at the end; exits 1 on any error or when
resident memory ends more than 10 % above its value after the first minute."""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The content the binary was built with (PINDRELLE_CONTENT when the tree has moved on since).
CONTENT = os.environ.get("PINDRELLE_CONTENT") or os.path.join(HERE, "..", "..", "content")
LEVELS = ("Level1", "Level2", "Level3")
OTHER_SCENES = ("Menu", "LevelSelect", "UpgradeSelect")


class Soak:
    def __init__(self, binary, seed):
        self.folder = tempfile.mkdtemp(prefix="pindrelle-soak-")
        self.random = random.Random(seed)
        self.stderr = open(os.path.join(self.folder, "stderr.txt"), "wb")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data", os.path.join(self.folder, "data"), "--content", CONTENT,
             "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr)
        self.commands = 0
        self.frames = 0
        self.failures = []
        self.error_logs = 0
        self.wins = 0
        self.losses = 0
        self.loads = 0

    def send(self, command):
        self.proc.stdin.write((command + "\n").encode())
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise SystemExit(f"the game ended (status {self.proc.wait()}) at {command!r}")
        reply = json.loads(line)
        self.commands += 1
        if not reply.get("ok"):
            self.failures.append((command, reply.get("error")))
        return reply

    def value(self, command):
        return self.send(command).get("value")

    def step(self, frames):
        self.frames += frames
        return self.send(f"step {frames}")

    def drain_events(self):
        for event in self.value("events") or []:
            if event.get("kind") == "log" and event.get("level") == "error":
                self.error_logs += 1
                if self.error_logs <= 5:
                    print(f"soak: error log: {event.get('text')}", flush=True)

    def rss_kib(self):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def play_level(self, deadline):
        level = self.random.choice(LEVELS)
        self.send(f"load {level}")
        self.loads += 1
        self.step(110)  # the aiming gate opens 1.7 s after the load
        for _shot in range(self.random.randint(3, 12)):
            if time.monotonic() > deadline:
                return
            if self.value("get field GameController PlayerStats.haveWon"):
                self.wins += 1
                self.step(240)
                return
            if self.value("get field GameController PlayerStats.haveLost"):
                self.losses += 1
                self.step(120)
                return
            if self.random.random() < 0.15:
                self.send("set static LevelScore.score 100000")  # opens the endpoint
            self.shoot()
        self.drain_events()

    def shoot(self):
        x = self.random.uniform(-4.0, 4.0)
        y = 1.4
        self.send(f"pointer down {x:.3f} {y:.3f}")
        self.step(1)
        dx, dy = self.random.uniform(-6.0, 6.0), self.random.uniform(-6.0, 0.5)
        self.send(f"pointer move {x + dx:.3f} {y + dy:.3f}")
        self.step(self.random.randint(8, 25))
        self.send("pointer up")
        self.step(self.random.randint(60, 400))

    def visit_other_scene(self):
        self.send(f"load {self.random.choice(OTHER_SCENES)}")
        self.loads += 1
        self.step(self.random.randint(30, 120))
        self.send(f"pref set int SoakCounter {self.random.randint(0, 1 << 30)}")

    def close(self):
        try:
            self.proc.stdin.write(b"quit\n")
            self.proc.stdin.close()
            self.proc.wait(timeout=30)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
            self.stderr.close()
            shutil.rmtree(self.folder, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 3600.0
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    soak = Soak(binary, seed)
    start = time.monotonic()
    deadline = start + seconds
    baseline = None
    peak = 0
    next_report = start + 60
    try:
        while time.monotonic() < deadline:
            if soak.random.random() < 0.8:
                soak.play_level(deadline)
            else:
                soak.visit_other_scene()
            soak.drain_events()
            rss = soak.rss_kib()
            peak = max(peak, rss)
            now = time.monotonic()
            if now >= next_report:
                if baseline is None:
                    baseline = rss
                minutes = (now - start) / 60
                print(f"soak: {minutes:5.1f} min  rss {rss / 1024:7.1f} MiB  commands {soak.commands}  "
                      f"frames {soak.frames}  loads {soak.loads}  wins {soak.wins}  losses {soak.losses}  "
                      f"failed replies {len(soak.failures)}  error logs {soak.error_logs}", flush=True)
                next_report = now + 60
        final = soak.rss_kib()
    finally:
        soak.close()
    baseline = baseline or final
    growth = (final - baseline) / baseline * 100 if baseline else 0.0
    print(f"soak: done after {(time.monotonic() - start) / 60:.1f} min: {soak.commands} commands, {soak.frames} frames "
          f"({soak.frames / 60 / 60:.1f} game minutes), {soak.loads} loads, {soak.wins} wins, {soak.losses} losses")
    print(f"soak: resident memory after the first minute {baseline / 1024:.1f} MiB, at the end {final / 1024:.1f} MiB "
          f"({growth:+.1f} %), peak {peak / 1024:.1f} MiB")
    print(f"soak: failed replies {len(soak.failures)}, error log lines {soak.error_logs}")
    for command, error in soak.failures[:10]:
        print(f"soak:   {command!r}: {error}")
    sys.exit(1 if soak.failures or soak.error_logs or growth > 10.0 else 0)


if __name__ == "__main__":
    main()
