"""Stored preferences through the protocol: kept across a kill, a restart, and a damaged file."""

import glob
import os
import shutil
import tempfile
import unittest

import harness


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


if __name__ == "__main__":
    harness.main()
