"""Stored preferences through the protocol: kept across a kill, a restart, a damaged file, and
damaged values that must not wedge a level."""

import glob
import json
import math
import os
import shutil
import sqlite3
import tempfile
import unittest

import harness
from test_level1 import CENTRE, Level1Game


class PrefsTest(unittest.TestCase):
    def setUp(self):
        self.data = tempfile.mkdtemp(prefix="pindrelle-e2e-data-")
        self.addCleanup(shutil.rmtree, self.data, True)

    def test_prefs_are_read_and_written_with_their_types(self):
        with harness.Game(data=self.data) as game:
            game.ok("pref set int coins 25")
            game.ok("pref set float volume 0.5")
            game.ok('pref set text "player name" "Ada L"')
            self.assertEqual(game.value("prefs"), {
                "coins": {"type": "int", "value": 25},
                "player name": {"type": "text", "value": "Ada L"},
                "volume": {"type": "float", "value": 0.5},
            })
            self.assertEqual(game.value("pref get coins"), 25)
            self.assertIsNone(game.value("pref get nothing"))
            game.ok("pref clear")
            self.assertEqual(game.value("prefs"), {})

    def test_a_value_written_just_before_sigkill_is_there_after_a_new_start(self):
        first = harness.Game(data=self.data)
        self.addCleanup(first.close)
        first.ok("step 5")
        first.ok("pref set int level 7")
        first.ok('pref set text last "just before the kill"')
        first.kill()
        with harness.Game(data=self.data) as second:
            self.assertEqual(second.value("pref get level"), 7)
            self.assertEqual(second.value("pref get last"), "just before the kill")

    def test_restart_keeps_stored_data_and_goes_back_to_build_index_0(self):
        with harness.Game(data=self.data) as game:
            game.ok("load Second")
            game.ok("pref set int stars 3")
            reply = game.ok("restart")
            self.assertEqual((reply["scene"], reply["buildIndex"]), ("Start", 0))
            self.assertEqual(game.value("pref get stars"), 3)
            self.assertEqual(game.value("get scene")["name"], "Start")

    def test_a_damaged_database_is_logged_kept_aside_and_replaced_by_defaults(self):
        with open(os.path.join(self.data, "prefs.sqlite"), "wb") as f:
            f.write(b"this is not a database, only some text that pretends to be one\n" * 64)
        with harness.Game(data=self.data) as game:
            self.assertEqual(game.value("prefs"), {})
            # The event log is on from the first line of start-up, so the warning shows there.
            logs = [e["text"] for e in game.value("events") if e.get("kind") == "log"]
            self.assertTrue(any("prefs.sqlite" in text and "damaged" in text for text in logs), logs)
            self.assertIn("damaged", game.stderr())
            self.assertTrue(glob.glob(os.path.join(self.data, "prefs.sqlite.damaged-*")), os.listdir(self.data))
            # The fresh store works.
            game.ok("pref set int fresh 1")
            self.assertEqual(game.value("pref get fresh"), 1)
            self.assertEqual(game.quit(), 0)

    def test_a_huge_stored_text_or_a_crowd_of_keys_gives_a_short_reply_that_says_what_was_cut(self):
        with harness.Game(data=self.data) as game:
            game.ok("pref set text blob x")
            game.ok("pref set int coins 3")
            self.assertEqual(game.quit(), 0)
        blob = "\x01" * (50 << 20)  # each byte prints as \u0001: six times as long
        with sqlite3.connect(os.path.join(self.data, "prefs.sqlite")) as db:
            db.execute("UPDATE prefs SET value = ? WHERE key = 'blob'", (blob,))
        with harness.Game(data=self.data) as game:
            prefs = game.value("prefs")
            self.assertEqual(prefs["coins"], {"type": "int", "value": 3})
            shown = prefs["blob"]["value"]
            self.assertTrue(shown.startswith("\x01" * 1000) and shown.endswith("\u2026 (52428800 bytes)"), shown[-40:])
            self.assertEqual(game.value("pref get blob"), shown)
            self.assertEqual(game.quit(), 0)
        with sqlite3.connect(os.path.join(self.data, "prefs.sqlite")) as db:
            db.execute("DELETE FROM prefs WHERE key = 'blob'")
            db.executemany("INSERT INTO prefs (key, type, value) VALUES (?, 'text', ?)",
                           ((f"key{i:04}", "v" * 900) for i in range(2000)))
        with harness.Game(data=self.data) as game:
            reply = game.ok("prefs")
            self.assertLess(len(json.dumps(reply)), 1100 * 1024)
            shown = len(reply["value"])
            self.assertLess(shown, 2001)
            self.assertEqual(reply["cut"], f"{shown} of 2001 stored values shown: a reply holds at most 1048576 bytes")


class DamagedValuesTest(unittest.TestCase):
    """A stored value outside its key's range reads as the key's default: the shot fires, the
    ball flies and stops, and the log says so once."""

    def test_a_level_plays_whatever_mass_or_bounciness_is_stored(self):
        for kind, key, value in (("float", "BallMass", "0"), ("float", "BallMass", "-5"),
                                 ("float", "BouncinessUpgrade", "100"), ("float", "BouncinessUpgrade", "-1"),
                                 ("float", "BouncinessUpgrade", "1e30"), ("int", "NumberOfBounces", "2000000000")):
            with self.subTest(key=key, value=value):
                level = Level1Game(prefs=[(kind, key, value)])
                self.addCleanup(level.close)
                level.open_gate()
                level.shoot(CENTRE, (-6.0, -3.0), 15)
                balls = level.balls()
                self.assertEqual(len(balls), 1, "the shot fired")
                level.step(3)
                self.assertNotEqual(level.obj(balls[0])["velocity"], [0.0, 0.0], "the ball flies")
                level.wait_for_gate(900)
                warnings = [e["text"] for e in level.value("events")
                            if e["kind"] == "log" and e["level"] in ("warning", "error")]
                self.assertEqual(len(warnings), 1, warnings)
                self.assertIn(f"stored value {key} = ", warnings[0])
                self.assertIn("read as its default", warnings[0])
                stored = level.value(f"pref get {key}")
                self.assertTrue(math.isclose(stored, float(value), rel_tol=1e-6), "the stored value is left as it was")


if __name__ == "__main__":
    harness.main()
