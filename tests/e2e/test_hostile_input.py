"""Lines a hostile user would send: deep nesting, huge lines, whole numbers past their type,
bad option values and clock jumps past the calendar get a short, clear error, change nothing,
and the next command is answered."""

import os
import resource
import shutil
import subprocess
import tempfile
import unittest

import harness
from test_level1 import GAME_CONTENT

DEEP = "[" * 100_000 + "]" * 100_000
MEBIBYTE = 1 << 20


class HostileInputTest(unittest.TestCase):
    def level(self):
        game = harness.Game(content=GAME_CONTENT)
        self.addCleanup(game.close)
        game.ok("load Level1")
        return game

    def test_deep_nesting_is_refused_by_every_command_that_takes_json(self):
        game = self.level()
        for command in ("set static LevelScore.score", "set field GameController PlayerStats.numberOfBalls",
                        "set object Painting/Sun position", "call GameController PlayerStats.UseBalls"):
            with self.subTest(command):
                error = game.fail(f"{command} {DEEP}")
                self.assertIn("nests deeper than 256 levels", error)
                self.assertLess(len(error), 300)
        self.assertEqual(game.value("get static LevelScore.score"), 0)
        game.ok("step 1")

    def test_an_eight_megabyte_line_gets_a_short_reply(self):
        game = self.level()
        for line in ("x" * 8_000_000, "set static LevelScore.score " + "7" * 8_000_000):
            error = game.fail(line)
            self.assertLess(len(error), 400)
            self.assertIn("bytes)", error)
        game.ok("step 1")

    def test_a_line_past_a_mebibyte_gets_one_error_and_the_next_line_is_answered(self):
        game = self.level()
        self.assertIn("(1048576 bytes)", game.fail("x" * MEBIBYTE))  # at the limit: read as a command
        error = game.fail("x" * (MEBIBYTE + 1))
        self.assertIn("(1048577 bytes) is longer than the 1048576 bytes a line may hold", error)
        self.assertLess(len(error), 300)
        # A long comment is still no command: it gets no reply, so the next reply is step's.
        self.assertEqual(game.ok("#" + "c" * (2 * MEBIBYTE) + "\nstep 1")["frame"], 2)

    def test_a_line_larger_than_the_memory_the_game_may_use_is_refused_and_play_goes_on(self):
        game = self.level()
        limit = 160 * MEBIBYTE
        resource.prlimit(game.proc.pid, resource.RLIMIT_AS, (limit, limit))
        line = "set static LevelScore.score " + "7" * (200 * MEBIBYTE)
        self.assertIn(f"({len(line)} bytes) is longer than", game.fail(line))
        game.ok("step 1")
        self.assertEqual(game.value("get static LevelScore.score"), 0)

    def test_whole_numbers_never_wrap(self):
        game = self.level()
        self.assertIn("does not fit", game.fail("set static LevelScore.score 2147483648"))
        self.assertEqual(game.value("get static LevelScore.score"), 0)
        balls = game.value("get field GameController PlayerStats.numberOfBalls")
        # A ranged field names its own range for a number its type cannot hold either.
        self.assertIn("4294967296 is out of range: expected 1 to 99",
                      game.fail("set field GameController PlayerStats.numberOfBalls 4294967296"))
        self.assertEqual(game.value("get field GameController PlayerStats.numberOfBalls"), balls)
        self.assertIn("32-bit range", game.fail("call GameController PlayerStats.UseBalls 4294967296"))
        # The most a 32-bit argument can take away saturates instead of overflowing.
        game.ok("call GameController PlayerStats.UseBalls -2147483648")
        self.assertEqual(game.value("get field GameController PlayerStats.currentNumberOfBalls"), 2147483647)
        game.ok("call GameController PlayerStats.UseBalls 2147483647")
        game.ok("call GameController PlayerStats.UseBalls 2147483647")
        self.assertEqual(game.value("get field GameController PlayerStats.currentNumberOfBalls"), -2147483647)
        game.ok("step 1")

    def test_the_clock_stays_within_the_years_clock_set_accepts(self):
        game = harness.Game()
        self.addCleanup(game.close)
        game.ok("clock set 9999-12-30T00:00:00")
        self.assertIn("year 10000", game.fail("clock advance 172800"))
        self.assertEqual(game.ok("clock advance 3600")["clock"], "9999-12-30T01:00:00")
        game.ok("clock set 0001-01-02T00:00:00")
        self.assertIn("year 0", game.fail("clock advance -172800"))

    def test_a_time_limit_that_never_comes_is_refused(self):
        for value in ("nan", "1e309", "inf", "-3"):
            with self.subTest(value):
                result = subprocess.run([harness.BINARY, "--quit-after", value], capture_output=True, timeout=30,
                                        stdin=subprocess.DEVNULL)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(b"--quit-after takes a positive number of seconds", result.stderr)

    def test_a_scene_file_that_is_a_folder_is_named_as_one(self):
        content = os.path.join(tempfile.mkdtemp(prefix="pindrelle-content-"), "content")
        shutil.copytree(harness.CONTENT, content)
        os.remove(os.path.join(content, "scenes", "Second.json"))
        os.makedirs(os.path.join(content, "scenes", "Second.json"))
        game = harness.Game(content=content)
        self.addCleanup(game.close)
        error = game.fail("load Second")
        self.assertIn("is a folder, not a file", error)
        game.ok("step 1")

    def test_a_scene_file_that_is_a_device_a_pipe_or_too_large_is_refused_with_what_it_is(self):
        content = os.path.join(tempfile.mkdtemp(prefix="pindrelle-content-"), "content")
        self.addCleanup(shutil.rmtree, os.path.dirname(content), True)
        shutil.copytree(harness.CONTENT, content)
        scene = os.path.join(content, "scenes", "Second.json")
        cases = (
            ("a link to /dev/zero", lambda: os.symlink("/dev/zero", scene), "is a device"),
            ("a pipe nobody writes to", lambda: os.mkfifo(scene), "is a pipe"),
            ("33 MiB of blanks", lambda: open(scene, "w").write("{}" + " " * (33 * MEBIBYTE)),
             "is 34603010 bytes: a content file may hold at most 33554432"),
        )
        for name, make, expected in cases:
            with self.subTest(name):
                os.remove(scene)
                make()
                game = harness.Game(content=content)
                self.addCleanup(game.close)
                # A reader that kept reading would grow without end: stopped at 512 MiB here.
                resource.prlimit(game.proc.pid, resource.RLIMIT_AS, (512 * MEBIBYTE, 512 * MEBIBYTE))
                error = game.fail("load Second")
                self.assertIn("scenes/Second.json", error)
                self.assertIn(expected, error)
                self.assertEqual(game.ok("step 1")["scene"], "Start")
        with open(scene, "w") as f:
            f.write('{"objects": [{"name": "A"}]}' + " " * (32 * MEBIBYTE - 100))  # just within the limit
        game = harness.Game(content=content)
        self.addCleanup(game.close)
        self.assertEqual(game.ok("load Second")["scene"], "Second")

    def test_a_number_past_a_double_in_a_scene_file_is_named_with_its_file(self):
        content = os.path.join(tempfile.mkdtemp(prefix="pindrelle-content-"), "content")
        shutil.copytree(harness.CONTENT, content)
        with open(os.path.join(content, "scenes", "Second.json"), "w") as f:
            f.write('{"objects": [{"name": "A", "position": [1e400, 0, 0]}]}')
        game = harness.Game(content=content)
        self.addCleanup(game.close)
        error = game.fail("load Second")
        self.assertIn("scenes/Second.json", error)
        self.assertIn("1e400", error)
        game.ok("step 1")


if __name__ == "__main__":
    harness.main()
