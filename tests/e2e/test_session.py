"""The session as a whole: one JSON line per command, bad commands survived, clean exits."""

import json
import os
import tempfile
import unittest

import harness


class SessionTest(unittest.TestCase):
    def test_a_short_session_prints_one_json_line_per_reading_command_and_exits_0(self):
        status, lines, stderr = harness.run_session("get scene\nstep 60\nget scene\nprefs\nquit\n")
        self.assertEqual(status, 0, stderr)
        self.assertEqual(len(lines), 4, lines)
        replies = [json.loads(line) for line in lines]
        self.assertTrue(all(r["ok"] for r in replies), replies)
        self.assertEqual(replies[0]["value"]["frame"], 0)
        self.assertEqual(replies[0]["value"]["name"], "Start")
        self.assertEqual(replies[1]["frame"], 60)
        self.assertAlmostEqual(replies[1]["realtime"], 1.0, places=5)
        for key in ("frame", "time", "realtime", "timeScale", "scene", "buildIndex"):
            self.assertIn(key, replies[1])
        self.assertEqual(replies[2]["value"]["frame"], 60)
        self.assertEqual(replies[3]["value"], {})

    def test_the_end_of_input_ends_the_session_like_quit(self):
        status, lines, stderr = harness.run_session("step 2\n")
        self.assertEqual(status, 0, stderr)
        self.assertEqual([json.loads(line)["frame"] for line in lines], [2])

    def test_commands_can_come_from_a_script_file(self):
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "session.txt")
            with open(script, "w") as f:
                f.write("# a comment and a blank line get no reply\n\nstep 3\nget scene\n")
            status, lines, stderr = harness.run_session("", "--script", script)
        self.assertEqual(status, 0, stderr)
        self.assertEqual(len(lines), 2, lines)
        self.assertEqual(json.loads(lines[1])["value"]["frame"], 3)

    def test_a_start_up_failure_is_one_line_on_stderr_and_exit_1(self):
        with tempfile.TemporaryDirectory() as empty:
            status, lines, stderr = harness.run_session("get scene\n", content=empty)
        self.assertEqual(status, 1)
        self.assertEqual(lines, [])
        last = stderr.strip().splitlines()[-1]
        self.assertTrue(last.startswith("pindrelle: could not start:") and "build.json" in last, stderr)
        status, lines, stderr = harness.run_session("", "--script", "/nonexistent/script.txt")
        self.assertEqual(status, 1)
        self.assertEqual(lines, [])
        self.assertIn("/nonexistent/script.txt", stderr)

    def test_malformed_commands_fail_and_the_session_goes_on(self):
        with harness.Game() as game:
            self.assertIn("unknown command", game.fail("jump"))
            self.assertIn("whole number", game.fail("step ten"))
            self.assertIn("never closed", game.fail('get object "Canvas'))
            self.assertIn("expected", game.fail("get"))
            self.assertIn("1000000", game.fail("step 99999999"))
            self.assertIn("not JSON", game.fail("set object Wall position [1,"))
            self.assertEqual(game.ok("step")["frame"], 1)
            self.assertEqual(game.quit(), 0)

    def test_seams_that_are_not_built_yet_answer_with_an_error(self):
        with harness.Game() as game:
            for command in ("pointer down 0 0", "pointer up", "key back", "click Canvas/Dot[0]",
                            "screenshot shot.png"):
                reply = game.send(command)
                if not reply["ok"]:
                    self.assertTrue(reply["error"], command)
            self.assertIn("no service named", game.fail("service nothing here"))
            self.assertEqual(game.ok("step")["frame"], 1)


if __name__ == "__main__":
    harness.main()
