#!/usr/bin/env python3
"""Kills the game with SIGKILL at a random moment around a scripted Level1 win or a bounciness
upgrade in the shop, many times over one data folder, and checks after each restart that the
event's stored values (a win: TotalScoreLeaderboard, Level1HS, Level2Lock, PlayerCurrentMoney;
a purchase: PlayerCurrentMoney, BouncinessUpgradeStage, BouncinessUpgrade) are all of the state
before it or all of the state after it. Not part of CI.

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
from test_level1 import GAME_CONTENT, Level1Game  # noqa: E402

KEYS = ("TotalScoreLeaderboard", "Level1HS", "Level2Lock", "PlayerCurrentMoney")
PURCHASE_KEYS = ("PlayerCurrentMoney", "BouncinessUpgradeStage", "BouncinessUpgrade")
BUY = "Canvas/Upgrades/Bounciness/Buy"


class Round(Level1Game):
    def __init__(self, data):
        self.game = harness.Game(data=data, content=GAME_CONTENT)
        self.time = self.game.ok("load Level1")["time"]
        self.loaded_at = self.time

    def stored(self):
        prefs = self.game.value("prefs")
        return tuple(prefs.get(k, {}).get("value") for k in KEYS)

    def win(self, score):
        self.win_with_score(score)


class Purchase:
    """The shop with enough coins for one more bounciness upgrade."""

    def __init__(self, data):
        self.game = harness.Game("--clock", "2024-06-01T10:00:00", data=data, content=GAME_CONTENT)
        for key, value in (("DayOfReward", 1), ("MonthOfReward", 6), ("YearOfReward", 2024)):
            self.game.ok(f"pref set int {key} {value}")
        if (self.game.value("pref get BouncinessUpgradeStage") or 0) >= 10:
            for key in PURCHASE_KEYS[1:] + ("BouncinessPrice",):
                self.game.ok(f"pref set int {key} 0" if key != "BouncinessUpgrade" else f"pref set float {key} 0.5")
        self.game.ok("pref set int PlayerCurrentMoney 1000000")
        self.game.ok("load UpgradeSelect")
        self.game.ok("wait 2.6")

    def stored(self):
        prefs = self.game.value("prefs")
        return tuple(prefs.get(k, {}).get("value") for k in PURCHASE_KEYS)

    def buy(self):
        self.game.ok(f'click "{BUY}"')
        self.game.ok("step 1")

    def close(self):
        self.game.close()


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
            buying = n % 2 == 1
            game = Purchase(data) if buying else Round(data)
            before = game.stored()
            score += 50  # every round beats the last high score, so every win pays and stores
            timer = threading.Timer(rng.uniform(0.0, 0.05 if buying else 0.35),
                                    lambda p=game.game.proc: p.send_signal(signal.SIGKILL))
            try:
                timer.start()
                if buying:
                    game.buy()
                else:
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
            check = harness.Game(data=data, content=GAME_CONTENT)
            prefs = check.value("prefs")
            check.close()
            after = tuple(prefs.get(k, {}).get("value") for k in (PURCHASE_KEYS if buying else KEYS))
            changed = [a != b for a, b in zip(before, after)]
            # Level2Lock stays 1 once set; judge it only on the first win.
            judged = changed if buying or before[2] is None else changed[:2] + changed[3:]
            whole += all(judged)
            none += not any(judged)
            if any(judged) and not all(judged):
                lost += 1
                print(f"round {n}: half {'a purchase' if buying else 'a win'} stored: before {before}, "
                      f"after {after}", flush=True)
        print(f"kills: {killed} rounds (wins and purchases by turns): the whole event stored in {whole}, "
              f"none of it in {none}, half of it in {lost}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    sys.exit(1 if lost else 0)


if __name__ == "__main__":
    main()
