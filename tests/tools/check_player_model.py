"""A short run of the checker's player model: a few levels, a few runs each, with and without
the long aim line. It fails when the model crashes, a run does not report back, or the model
stops seeing the screen (no canvas object or no aim dot read). The win rates are not judged
here: the README's table is the balance figure."""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else "build/pindrelle-check"
ROW = re.compile(r"^\| (Level\d+)\s+\| (\w+)\s+\|\s+(\d+)/(\d+)\s+\|\s+(\d+) % \|\s+([\d.]+) \|\s+([\d.]+)/(\d+)\s+\|\s+([\d.]+) \|\s+([\d.]+) \|")


def play(*args):
    done = subprocess.run([CHECK, "--jobs", "2", *args], capture_output=True, text=True, timeout=240)
    rows = [ROW.match(line) for line in done.stdout.splitlines()]
    return done, {m.group(1): m for m in rows if m}


class PlayerModelTest(unittest.TestCase):
    def assert_sees(self, done, rows, levels, runs):
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(sorted(rows), sorted(levels), done.stdout)
        for level, row in rows.items():
            with self.subTest(level=level):
                self.assertEqual((int(row.group(3)), int(row.group(4))), (runs, runs), "every run reports back")
                self.assertGreater(float(row.group(9)), 0.0, "the model sees canvas objects")
                self.assertGreater(float(row.group(10)), 3.0, "the model reads the aim's dots")
                self.assertGreater(float(row.group(7)), 0.0, "the model shoots")
                self.assertGreater(float(row.group(6)), 0.0, "its shots paint")

    def test_careful_and_casual_see_and_shoot(self):
        for player in ("careful", "casual"):
            with self.subTest(player=player):
                done, rows = play("--player", player, "--runs", "3", "Level1", "Level8")
                self.assert_sees(done, rows, ["Level1", "Level8"], 3)

    def test_long_aim_line_and_upgrades(self):
        done, rows = play("--player", "careful", "--long-aim-line", "--upgrades", "1", "--runs", "2", "Level5")
        self.assert_sees(done, rows, ["Level5"], 2)

    def test_a_transcript_plays_the_same_game_in_the_game_binary(self):
        game = os.path.join(os.path.dirname(os.path.abspath(CHECK)), "pindrelle")
        with tempfile.TemporaryDirectory() as folder:
            done, rows = play("--player", "careful", "--runs", "2", "--transcripts", folder, "Level4")
            self.assert_sees(done, rows, ["Level4"], 2)
            for run in ("Level4-run1.txt", "Level4-run2.txt"):
                with self.subTest(run=run):
                    path = os.path.join(folder, run)
                    header = open(path).readline()
                    told = re.search(r": (won|lost) with (\d+) points", header)
                    self.assertIsNotNone(told, header)
                    script = os.path.join(folder, "play.txt")
                    with open(script, "w") as out:
                        out.write(open(path).read())
                        out.write("get field GameController PlayerStats.haveWon\nget static LevelScore.score\n")
                    data = os.path.join(folder, "data-" + run)
                    replayed = subprocess.run([game, "--headless", "--data", data, "--seed", "1", "--clock",
                                               "2026-06-01T12:00:00", "--script", script],
                                              capture_output=True, text=True, timeout=240)
                    replies = [json.loads(line) for line in replayed.stdout.splitlines()]
                    self.assertTrue(all(r["ok"] for r in replies), [r for r in replies if not r["ok"]][:3])
                    self.assertEqual((replies[-2]["value"], replies[-1]["value"]),
                                     (told.group(1) == "won", int(told.group(2))))

    def test_a_wrong_player_is_refused(self):
        done = subprocess.run([CHECK, "--player", "expert", "Level1"], capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 2)
        self.assertIn("--player takes careful, casual or random", done.stderr)


if __name__ == "__main__":
    unittest.main()
