"""The stored data under trouble: a kill at the last write of a win leaves all of the win's
values or none, and a write the store refuses is reported, kept for the run and retried."""

import os
import sqlite3
import subprocess
import tempfile
import unittest

import harness
from test_level1 import GAME_CONTENT, Level1Game

REQUIRED = 105  # Level1's pointsNeededToFinishLevel
WIN_KEYS = ("TotalScoreLeaderboard", "Level1HS", "Level2Lock", "PlayerCurrentMoney")
TODAY = ("--clock", "2024-06-01T10:00:00")


class WinningGame(Level1Game):
    """Level1 in a given data folder, with extra environment for the process."""

    def __init__(self, data, env=None, args=()):
        self.game = harness.Game(*args, data=data, content=GAME_CONTENT, env=env)
        self.time = self.game.ok("load Level1")["time"]
        self.loaded_at = self.time

    def win(self):
        """Reaches the requirement and puts a fired ball on the endpoint."""
        self.win_with_score(REQUIRED)


class LosingGame(WinningGame):
    """Level1 with one bounce a ball, its tutorials off, lost by shooting every ball away."""

    def __init__(self, data, env=None):
        self.game = harness.Game("--clock", "2024-06-01T10:00:00", data=data, content=GAME_CONTENT, env=env)
        for key, value in (("DayOfReward", 1), ("MonthOfReward", 6), ("YearOfReward", 2024), ("NumberOfBounces", 1)):
            self.game.ok(f"pref set int {key} {value}")  # no daily gem
        if not self.game.value("pref get GemAmount"):
            self.game.ok("pref set int GemAmount 100")
        self.time = self.game.ok("load Level1")["time"]
        self.loaded_at = self.time
        self.game.ok("set object Tutorial active false")

    def skip(self, paid_with):
        if paid_with == "video":
            self.ok("call Panels VideoAdImplementation.SkipLevelOnLoss true")
            self.ok("service ads finish")
        else:
            self.ok("click Panels/GameOver/Card/Buttons/SkipButton")
            self.ok("click Panels/OfferWindow/Card/GemsButton")
        self.step()


class StoredWritesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="pindrelle-writes-")
        self.data = os.path.join(self.folder, "data")

    def start(self, env=None, args=()):
        game = WinningGame(self.data, env, args)
        self.addCleanup(game.close)
        return game

    def win_prefs(self, game):
        prefs = game.value("prefs")
        return {key: prefs.get(key, {}).get("value") for key in WIN_KEYS}

    def test_a_kill_at_the_last_write_of_a_win_leaves_none_of_it_and_a_replay_pays_in_full(self):
        game = self.start()
        game.ok("pref set int PlayerCurrentMoney 7")
        game.close()
        game = self.start(env={"PINDRELLE_TEST_KILL_BEFORE_WRITING": "PlayerCurrentMoney"})
        with self.assertRaises(harness.ProtocolError):
            game.win()
        self.assertEqual(game.game.proc.wait(timeout=30), -9, "the hook killed the game mid-settlement")

        game = self.start()
        self.assertEqual(self.win_prefs(game), {"TotalScoreLeaderboard": None, "Level1HS": None,
                                                "Level2Lock": None, "PlayerCurrentMoney": 7})
        game.win()
        total = game.value("get static LevelScore.score")
        game.close()
        game = self.start()
        self.assertEqual(self.win_prefs(game), {"TotalScoreLeaderboard": total, "Level1HS": total,
                                                "Level2Lock": 1, "PlayerCurrentMoney": 7 + total})

    def test_a_kill_inside_the_skip_rewards_settlement_leaves_none_of_it_and_a_replay_counts_once(self):
        for paid_with in ("video", "gems"):
            with self.subTest(paid_with):
                self.data = os.path.join(self.folder, paid_with)
                game = LosingGame(self.data, env={"PINDRELLE_TEST_KILL_BEFORE_WRITING": "Level1HS"})
                self.addCleanup(game.close)
                game.lose()
                with self.assertRaises(harness.ProtocolError):
                    game.skip(paid_with)
                self.assertEqual(game.game.proc.wait(timeout=30), -9, "the hook killed the game mid-settlement")
                game = LosingGame(self.data)
                self.addCleanup(game.close)
                self.assertEqual(self.win_prefs(game), {"TotalScoreLeaderboard": None, "Level1HS": None,
                                                        "Level2Lock": None, "PlayerCurrentMoney": None})
                self.assertEqual(game.value("pref get GemAmount"), 100, "no gems paid for a skip not stored")
                game.lose()
                game.skip(paid_with)
                self.assertEqual(self.win_prefs(game), {"TotalScoreLeaderboard": REQUIRED, "Level1HS": REQUIRED,
                                                        "Level2Lock": 1, "PlayerCurrentMoney": None})
                self.assertEqual(game.value("pref get GemAmount") < 100, paid_with == "gems")

    def test_a_kill_inside_a_purchase_leaves_the_coins_and_the_upgrade_as_they_were(self):
        shop = "Canvas/Upgrades/Bounciness/Buy"
        game = harness.Game(data=self.data, content=GAME_CONTENT)
        self.addCleanup(game.close)
        for key, value in (("DayOfReward", 1), ("MonthOfReward", 6), ("YearOfReward", 2024),
                           ("PlayerCurrentMoney", 1000)):
            game.ok(f"pref set int {key} {value}")
        game.close()
        # The upgraded value is written after the stage and the coins: the kill comes before it.
        game = harness.Game("--clock", "2024-06-01T10:00:00", data=self.data, content=GAME_CONTENT,
                            env={"PINDRELLE_TEST_KILL_BEFORE_WRITING": "BouncinessUpgrade"})
        self.addCleanup(game.close)
        game.ok("load UpgradeSelect")
        game.ok("wait 2.6")
        with self.assertRaises(harness.ProtocolError):
            game.ok(f'click "{shop}"')
            game.ok("step 1")
        game = harness.Game(data=self.data, content=GAME_CONTENT)
        self.addCleanup(game.close)
        self.assertEqual([game.value(f"pref get {key}") for key in
                          ("PlayerCurrentMoney", "BouncinessUpgradeStage", "BouncinessUpgrade")], [1000, None, None])

    def test_a_refused_write_is_an_error_kept_for_the_run_told_once_and_stored_once_possible(self):
        game = harness.Game(data=self.data)
        self.addCleanup(game.close)
        game.ok("pref set int Warmup 1")
        other = sqlite3.connect(os.path.join(self.data, "prefs.sqlite"), isolation_level=None)
        other.execute("BEGIN IMMEDIATE")  # another process holds the write lock past the wait
        game.ok("events")
        error = game.fail("pref set int Probe 77")
        self.assertIn("not saved", error)
        self.assertIn("locked", error)
        self.assertEqual(game.value("pref get Probe"), 77)
        game.fail("pref set int Second 2")
        notices = [e for e in game.value("events") if e["kind"] == "message"]
        self.assertEqual(len(notices), 1)
        self.assertTrue(notices[0]["text"].startswith("progress cannot be saved: "), notices[0])

        other.execute("ROLLBACK")
        other.close()
        game.ok("pref set int Third 3")
        game.close()
        game = harness.Game(data=self.data)
        self.addCleanup(game.close)
        self.assertEqual([game.value(f"pref get {key}") for key in ("Probe", "Second", "Third")], [77, 2, 3])

    def test_a_full_disk_refuses_the_write_and_the_value_stays_for_the_run(self):
        disk = os.path.join(self.folder, "disk")
        os.makedirs(disk)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", disk], capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("a small disk cannot be mounted here: " + mounted.stderr.decode().strip())
        self.addCleanup(subprocess.run, ["umount", disk], capture_output=True)
        game = harness.Game(data=os.path.join(disk, "data"))
        self.addCleanup(game.close)
        game.ok("pref set int Probe 1")
        errors = [game.send(f"pref set text Filler{i} {'x' * 60000}") for i in range(8)]
        refused = [r["error"] for r in errors if not r["ok"]]
        self.assertTrue(refused, "a 256 KiB disk took half a megabyte")
        self.assertIn("disk is full", refused[0])
        self.assertEqual(game.value("pref get Filler7"), "x" * 1000 + "\u2026 (60000 bytes)", "held for the run")

    def test_a_store_locked_at_start_keeps_its_values_over_a_win_computed_from_defaults(self):
        game = harness.Game(data=self.data)
        self.addCleanup(game.close)
        # Today's daily gem was had already: a run that reads the date as a default grants another.
        for key, value in (("PlayerCurrentMoney", 1234), ("GemAmount", 55), ("TotalScoreLeaderboard", 500),
                           ("DayOfReward", 1), ("MonthOfReward", 6), ("YearOfReward", 2024)):
            game.ok(f"pref set int {key} {value}")
        game.close()
        # Another process's exclusive lock keeps even readers out: the store cannot open.
        other = sqlite3.connect(os.path.join(self.data, "prefs.sqlite"), isolation_level=None)
        self.addCleanup(other.close)
        other.execute("PRAGMA locking_mode=EXCLUSIVE")
        other.execute("BEGIN EXCLUSIVE")
        game = self.start(args=TODAY)
        self.assertIsNone(game.value("pref get PlayerCurrentMoney"))
        self.assertEqual(game.value("pref get GemAmount"), 1, "the daily gem on a default of 0, held")
        game.win()
        score = game.value("get static LevelScore.score")
        self.assertEqual(game.value("pref get PlayerCurrentMoney"), score, "paid on a default of 0, held")
        notices = [e["text"] for e in game.value("events") if e["kind"] == "message"]
        self.assertEqual(len(notices), 1, notices)
        self.assertTrue(notices[0].startswith("progress cannot be saved: ") and "locked" in notices[0], notices)

        other.execute("ROLLBACK")
        other.close()
        game.ok("load Menu")  # the scene load opens the store and reads it before any held write
        expected = {"TotalScoreLeaderboard": 500, "Level1HS": None, "Level2Lock": None, "PlayerCurrentMoney": 1234}
        self.assertEqual(self.win_prefs(game), expected)
        self.assertEqual(game.value("pref get GemAmount"), 55)
        logs = [e["text"] for e in game.value("events") if e["kind"] == "log"]
        self.assertTrue(any("kept the stored values" in text for text in logs), logs)
        game.close()
        game = self.start(args=TODAY)
        self.assertEqual(self.win_prefs(game), expected)
        self.assertEqual(game.value("pref get GemAmount"), 55)

    def test_a_store_read_only_at_start_saves_once_it_can_be_written(self):
        for retry in ("pref set int Third 3", "load Second"):
            with self.subTest(retry=retry):
                disk = tempfile.mkdtemp(prefix="pindrelle-ro-disk-")
                mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", disk], capture_output=True)
                if mounted.returncode != 0:
                    self.skipTest("a small disk cannot be mounted here: " + mounted.stderr.decode().strip())
                self.addCleanup(os.rmdir, disk)
                self.addCleanup(subprocess.run, ["umount", "-l", disk], capture_output=True)
                data = os.path.join(disk, "data")
                game = harness.Game(data=data)
                self.addCleanup(game.close)
                game.ok("pref set int PlayerCurrentMoney 1234")
                game.close()
                subprocess.run(["mount", "-o", "remount,ro", disk], check=True, capture_output=True)
                game = harness.Game(data=data)
                self.addCleanup(game.close)
                self.assertEqual(game.value("pref get PlayerCurrentMoney"), 1234, "read-only still reads")
                self.assertRegex(game.fail("pref set int Probe 77"), "readonly|read-only|can only be read")
                notices = [e["text"] for e in game.value("events") if e["kind"] == "message"]
                self.assertEqual(len(notices), 1, notices)
                subprocess.run(["mount", "-o", "remount,rw", disk], check=True, capture_output=True)
                game.ok(retry)
                game.close()
                stored = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
                rows = dict(stored.execute("SELECT key, value FROM prefs").fetchall())
                stored.close()
                self.assertEqual(rows.get("Probe"), 77, rows)
                self.assertEqual(rows.get("PlayerCurrentMoney"), 1234, rows)

    def test_a_data_folder_that_cannot_hold_a_database_refuses_writes(self):
        blocked = os.path.join(self.folder, "blocked")
        os.makedirs(os.path.join(blocked, "prefs.sqlite"))  # a folder where the file should be
        game = harness.Game(data=blocked)
        self.addCleanup(game.close)
        self.assertIn("not saved", game.fail("pref set int Probe 77"))
        self.assertEqual(game.value("pref get Probe"), 77)


if __name__ == "__main__":
    harness.main()
