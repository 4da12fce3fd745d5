#!/usr/bin/env python3
"""Kills the game with SIGKILL inside every event that pays: a gem package or the ad-free bundle
bought in the shop, the skip-level video (or its price in gems), the boost after a win, the gems
for a new high score, the shop's coins video, the menu's free-gems video and the daily reward
of a launch on a new date, by turns, many times over one data folder. Half the kills come at a
random moment just after the answer that pays (the store's `complete`, the video's `finish`,
the launch's first frame), half exactly before one of the event's own stored keys is written
(PINDRELLE_TEST_KILL_BEFORE_WRITING). After each kill a fresh run reads the store back (for a
purchase, after the store's set-up at start has handed unfinished purchases again) and the
event must be stored whole or not at all, never twice, and a purchase the store answered is
never lost. A daily reward is judged as the kill left it, then again after the fresh launch:
that launch must pay it if the kill lost it and must not pay it a second time. Not part of CI.

    python3 tests/soak/kill_during_rewards.py build/pindrelle [ROUNDS] [EVENT,…]

EVENT picks some of the events by class name (Purchase, Bundle, Skip, SkipWithGems, Boost,
GemsOnHighScore, CoinsVideo, FreeGemsVideo, DailyReward)."""

import os
import random
import shutil
import signal
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
from test_level1 import GAME_CONTENT, Level1Game  # noqa: E402

CLOCK = ("--clock", "2024-06-01T10:00:00")
NO_DAILY_GEM = (("DayOfReward", 1), ("MonthOfReward", 6), ("YearOfReward", 2024))
IAP = "IAPCanvas/Frame/IAP"
ADS = "Panels VideoAdImplementation"
REQUIRED = 105  # Level1's pointsNeededToFinishLevel
BASE_TOTAL = 1000


def stored(game, keys):
    prefs = game.value("prefs")
    return {key: prefs.get(key, {}).get("value") for key in keys}


class Play(Level1Game):
    """Level1 in the given game, its tutorials off."""

    def __init__(self, game):
        self.game = game
        self.time = self.game.ok("load Level1")["time"]
        self.loaded_at = self.time
        self.game.ok("set object Tutorial active false")


class Purchase:
    name = "gem package"
    keys = ("GemAmount",)
    buy = "BuyPackage100"

    def __init__(self, n):
        self.transaction = f"R{n}"
        self.hook = "PurchaseDelivered_" + self.transaction
        self.hook_label = "PurchaseDelivered_<transaction>"  # one line of figures for all of them

    def prefs(self):
        return ()

    def prepare(self, game):
        game.ok("load UpgradeSelect")
        game.ok("step 2")
        game.ok("service purchases init ok")
        game.ok("step 1")  # purchases left unfinished by an earlier round come now
        game.ok(f"call {IAP} Purchaser.{self.buy}")

    def pay(self):
        return [f"service purchases complete basic_package_100 {self.transaction}", "step 1"]

    def read_back(self, game):
        game.ok("step 2")  # the start's set-up of the store, with no shop on screen
        game.ok("service purchases init ok")
        game.ok("step 1")
        return stored(game, self.keys + (self.hook,))

    def judge(self, before, after, answered):
        gained = (after["GemAmount"] or 0) - (before["GemAmount"] or 0)
        if gained == 100 and after[self.hook] == 1:
            return "whole"
        if gained == 0 and after[self.hook] is None:
            return "lost" if answered else "none"
        return "doubled" if gained > 100 else "partial"


class Bundle(Purchase):
    """The ad-free bundle with 90 gems: the flag and the gems, both or neither."""

    name = "ad-free bundle"
    keys = ("GemAmount", "ShowAds")
    buy = "BuyBundleNoAds90"

    def prefs(self):
        return (("text", "ShowAds", "true"),)

    def pay(self):
        return [f"service purchases complete special_bundle_90_ads {self.transaction}", "step 1"]

    def judge(self, before, after, answered):
        gained = (after["GemAmount"] or 0) - (before["GemAmount"] or 0)
        flagged = after["ShowAds"] == "false"
        if gained == 90 and flagged and after[self.hook] == 1:
            return "whole"
        if gained == 0 and not flagged and after[self.hook] is None:
            return "lost" if answered else "none"
        return "doubled" if gained > 90 else "partial"


class FreeGemsVideo:
    name = "menu's free-gems video"
    keys = ("GemAmount",)
    hook = "GemAmount"

    def prefs(self):
        return (("DayOfAdReward", 0),)

    def prepare(self, game):
        game.ok("load Menu")
        game.ok("wait 2.6")
        game.ok("set object CrossPromotion/Frame/Panel localPosition [0, 1000, 0]")
        game.ok("service ads ready GetGems")
        game.ok("step 1")
        game.ok("click Canvas/FreeGems")

    def pay(self):
        return ["service ads finish", "step 1"]

    def read_back(self, game):
        return stored(game, self.keys)

    def judge(self, before, after, answered):
        gained = (after["GemAmount"] or 0) - (before["GemAmount"] or 0)
        return {0: "none", 2: "whole"}.get(gained, "doubled" if gained > 2 else "partial")


class Skip:
    name = "skip-level video"
    keys = ("TotalScoreLeaderboard", "Level1HS", "Level2Lock")
    hook = "Level1HS"

    def prefs(self):
        return (("NumberOfBounces", 1), ("Level1HS", 0), ("TotalScoreLeaderboard", BASE_TOTAL), ("Level2Lock", 0))

    def prepare(self, game):
        Play(game).lose()

    def pay(self):
        return [f"call {ADS}.SkipLevelOnLoss true", "service ads finish", "step 1"]

    def read_back(self, game):
        return stored(game, self.keys)

    def judge(self, before, after, answered):
        changed = [before[k] != after[k] for k in self.keys]
        if not any(changed):
            return "none"
        if not all(changed):
            return "partial"
        return "whole" if after["TotalScoreLeaderboard"] - BASE_TOTAL == after["Level1HS"] == REQUIRED else "doubled"


class SkipWithGems(Skip):
    name = "skip-level paid with gems"
    keys = Skip.keys + ("GemAmount",)

    def prefs(self):
        return super().prefs() + (("GemAmount", 100),)

    def pay(self):
        return ["click Panels/GameOver/Card/Buttons/SkipButton", "click Panels/OfferWindow/Card/GemsButton",
                "step 1"]

    def judge(self, before, after, answered):
        verdict = super().judge(before, after, answered)
        paid = after["GemAmount"] < before["GemAmount"]
        if verdict == "none" and not paid:
            return "none"
        return verdict if verdict != "none" and paid else "partial"


class Boost:
    name = "boost after a win"
    keys = ("PlayerCurrentMoney", "TotalScoreLeaderboard", "Level1HS", "Level2Lock")
    hook = None  # the win itself writes every key the boost writes

    def prefs(self):
        return (("Level1HS", 0), ("TotalScoreLeaderboard", BASE_TOTAL))

    def prepare(self, game):
        play = Play(game)
        play.win_with_score(REQUIRED)
        play.ok("wait 1.6")
        self.score = game.value("get static LevelScore.score")

    def pay(self):
        return [f"call {ADS}.BoostScoreOnWin true", "service ads finish", "step 1"]

    def read_back(self, game):
        return stored(game, self.keys)

    def judge(self, before, after, answered):
        if any(before[k] != after[k] for k in self.keys[1:]):
            return "doubled"  # the re-settlement must count nothing again
        gained = (after["PlayerCurrentMoney"] or 0) - (before["PlayerCurrentMoney"] or 0)
        return {0: "none", self.score: "whole"}.get(gained, "doubled" if gained > self.score else "partial")


class GemsOnHighScore:
    name = "gems for a new high score"
    keys = ("GemAmount",)
    hook = "GemAmount"

    def prefs(self):
        return ()

    def prepare(self, game):
        Play(game).step(2)

    def pay(self):
        return [f"call {ADS}.ExtraGemsOnHighScore", "service ads finish", "step 1"]

    def read_back(self, game):
        return stored(game, self.keys)

    def judge(self, before, after, answered):
        gained = (after["GemAmount"] or 0) - (before["GemAmount"] or 0)
        return {0: "none", 3: "whole"}.get(gained, "doubled" if gained > 3 else "partial")


class CoinsVideo:
    name = "shop's coins video"
    keys = ("PlayerCurrentMoney",)
    hook = "PlayerCurrentMoney"

    def prefs(self):
        return ()

    def prepare(self, game):
        game.ok("load UpgradeSelect")
        game.ok("wait 2.6")
        game.ok("service ads ready GetMoreCF")
        game.ok("step 1")
        game.ok("click ShopButtons/CoinsVideoButton")

    def pay(self):
        return ["service ads finish", "step 1"]

    def read_back(self, game):
        return stored(game, self.keys)

    def judge(self, before, after, answered):
        gained = (after["PlayerCurrentMoney"] or 0) - (before["PlayerCurrentMoney"] or 0)
        return {0: "none", 100: "whole"}.get(gained, "doubled" if gained > 100 else "partial")


class DailyReward:
    """The first launch on a new date: its gems, its date and the next day's amount, all or none.
    The killed run has only started (nothing shown yet); its first frame grants the reward."""

    name = "daily reward"
    keys = ("GemAmount", "DayOfReward", "MonthOfReward", "YearOfReward", "DailyRewardAmount")
    kill_window = 0.0008  # the first frame and its write take well under a millisecond

    def __init__(self, n):
        pick = random.Random(n)
        self.amount = pick.randint(1, 7)
        self.hook = pick.choice(self.keys)

    def prefs(self):
        return (("DayOfReward", 31), ("MonthOfReward", 5), ("YearOfReward", 2024),
                ("DailyRewardAmount", self.amount))

    def prepare(self, game):
        pass

    def pay(self):
        return ["step 1"]

    def read_back(self, game):
        left = stored(game, self.keys)  # before the fresh launch's first frame
        game.ok("step 1")
        return {"left": left, "relaunched": stored(game, self.keys)}

    def classify(self, before, state):
        if state == before:
            return "none"
        paid = {"GemAmount": (before["GemAmount"] or 0) + self.amount, "DayOfReward": 1, "MonthOfReward": 6,
                "YearOfReward": 2024, "DailyRewardAmount": 1 if self.amount == 7 else self.amount + 1}
        if state == paid:
            return "whole"
        return "doubled" if (state["GemAmount"] or 0) > paid["GemAmount"] else "partial"

    def judge(self, before, after, answered):
        left = self.classify(before, after["left"])
        relaunched = self.classify(before, after["relaunched"])
        if relaunched == "none":
            return "lost"  # neither stored nor offered again
        return left if relaunched == "whole" else relaunched


SCENARIOS = (Purchase, Bundle, Skip, SkipWithGems, Boost, GemsOnHighScore, CoinsVideo, FreeGemsVideo, DailyReward)


def run_round(n, scenarios, data, rng, counts):
    scenario = scenarios[n % len(scenarios)]
    event = scenario(n) if issubclass(scenario, (Purchase, DailyReward)) else scenario()
    setup = harness.Game(*CLOCK, data=data, content=GAME_CONTENT)
    for pref in NO_DAILY_GEM + tuple(event.prefs()):
        kind, key, value = pref if len(pref) == 3 else ("int",) + tuple(pref)
        setup.ok(f"pref set {kind} {key} {value}")
    setup.close()

    by_hook = event.hook is not None and rng.random() < 0.5
    env = {"PINDRELLE_TEST_KILL_BEFORE_WRITING": event.hook} if by_hook else None
    game = harness.Game(*CLOCK, data=data, content=GAME_CONTENT, env=env)
    event.prepare(game)
    before = stored(game, event.keys + ((event.hook,) if isinstance(event, Purchase) else ()))
    timer = None
    if not by_hook:
        window = getattr(event, "kill_window", 0.02)
        timer = threading.Timer(rng.uniform(0.0, window), lambda p=game.proc: p.send_signal(signal.SIGKILL))
        timer.start()
    answered = False
    try:
        for i, command in enumerate(event.pay()):
            game.ok(command)
            answered = answered or i == 0
    except harness.ProtocolError:
        pass
    finally:
        if timer:
            timer.cancel()
    if game.proc.poll() is None:
        game.proc.send_signal(signal.SIGKILL)
    game.proc.wait()
    game.close()

    check = harness.Game(*CLOCK, data=data, content=GAME_CONTENT)
    after = event.read_back(check)
    check.close()
    verdict = event.judge(before, after, answered)
    how = f"on {getattr(event, 'hook_label', event.hook)}" if by_hook else "at a random moment" + ("" if answered else ", before its reply")
    tally = counts.setdefault(event.name, {}).setdefault(how, {})
    tally[verdict] = tally.get(verdict, 0) + 1
    if verdict not in ("whole", "none"):
        print(f"round {n}: {event.name} {verdict} ({'hook' if by_hook else 'timer'}): before {before}, "
              f"after {after}", flush=True)
    return verdict


def main():
    harness.BINARY = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    picked = sys.argv[3].split(",") if len(sys.argv) > 3 else None
    scenarios = [s for s in SCENARIOS if picked is None or s.__name__ in picked]
    rng = random.Random(23)
    folder = tempfile.mkdtemp(prefix="pindrelle-reward-kills-")
    data = os.path.join(folder, "data")
    counts = {}
    bad = 0
    try:
        for n in range(rounds):
            bad += run_round(n, scenarios, data, rng, counts) not in ("whole", "none")
        print(f"kills: {rounds}")
        for name, ways in counts.items():
            for how, verdicts in sorted(ways.items()):
                print(f"  {name}, {how}: " + ", ".join(f"{v} {k}" for k, v in sorted(verdicts.items())))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
