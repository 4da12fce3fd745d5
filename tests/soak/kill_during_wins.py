#!/usr/bin/env python3
"""Kills the game with SIGKILL at a random moment around a scripted Level1 win, many times
over one data folder, and checks after each restart that the win's stored values
(TotalScoreLeaderboard, Level1HS, Level2Lock, PlayerCurrentMoney) are all of the state before
the win or all of the state after it. Not part of CI.

    python3 tests/soak/kill_during_wins.py build/pindrelle [ROUNDS]"""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
from test_level1 import CLEAR_DROP, GAME_CONTENT, Level1Game  # noqa: E402

KEYS = ("TotalScoreLeaderboard", "Level1HS", "Level2Lock", "PlayerCurrentMoney")


class Round(Level1Game):
    def __init__(self, data):
        self.game = harness.Game(data=data, content=GAME_CONTENT)
        self.time = self.game.ok("load Level1")["time"]
        self.loaded_at = self.time

    def stored(self):
        prefs = self.game.value("prefs")
        return tuple(prefs.get(k, {}).get("value") for k in KEYS)

    def win(self, score):
        self.ok(f"set static LevelScore.score {score}")
        self.open_gate()
        self.shoot(CLEAR_DROP, held_frames=15)
        endpoint = self.obj("Endpoint")["position"]
        self.ok(f'set object "{self.balls()[-1]}" position [{endpoint[0]}, {endpoint[1]}, 0]')
        self.step(2)


def main():
    harness.BINARY = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(5)
    folder = tempfile.mkdtemp(prefix="pindrelle-kills-")
    data = os.path.join(folder, "data")
    killed = lost = whole = none = 0
    try:
        score = 200
        for n in range(rounds):
            game = Round(data)
            before = game.stored()
            score += 50  # every round beats the last high score, so every win pays and stores
            timer = threading.Timer(rng.uniform(0.0, 0.35), lambda p=game.game.proc: p.send_signal(signal.SIGKILL))
            try:
                timer.start()
                game.win(score)
            except harness.ProtocolError:
                pass
            finally:
                timer.cancel()
            if game.game.proc.poll() is None:
                game.game.proc.send_signal(signal.SIGKILL)
            game.game.proc.wait()
            killed += 1
            game.close()
            check = Round(data)
            after = check.stored()
            check.close()
            changed = [a != b for a, b in zip(before, after)]
            # Level2Lock stays 1 once set; judge it only on the first win.
            judged = changed if before[2] is None else changed[:2] + changed[3:]
            whole += all(judged)
            none += not any(judged)
            if any(judged) and not all(judged):
                lost += 1
                print(f"round {n}: half a win stored: before {before}, after {after}", flush=True)
        print(f"kills: {killed} rounds: the whole win stored in {whole}, none of it in {none}, "
              f"half a win in {lost}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    sys.exit(1 if lost else 0)


if __name__ == "__main__":
    main()
