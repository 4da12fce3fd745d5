"""Time and scenes: step, wait, load (by name, by index, a broken file), and the clock."""

import unittest

import harness

FRAME_KEYS = {"ok", "frame", "time", "realtime", "timeScale", "scene", "buildIndex"}


class ScenesTest(unittest.TestCase):
    def setUp(self):
        self.game = harness.Game()
        self.addCleanup(self.game.close)

    def test_step_wait_and_load_answer_with_the_frame_and_scene(self):
        game = self.game
        reply = game.ok("step 10")
        self.assertEqual(set(reply), FRAME_KEYS)
        self.assertEqual(reply["frame"], 10)
        reply = game.ok("wait 0.5")
        self.assertEqual(set(reply), FRAME_KEYS)
        self.assertEqual(reply["frame"], 40)
        self.assertAlmostEqual(reply["realtime"], 40 / 60, places=5)
        reply = game.ok("load Second")
        self.assertEqual(set(reply), FRAME_KEYS)
        self.assertEqual((reply["scene"], reply["buildIndex"], reply["frame"]), ("Second", 1, 41))
        reply = game.ok("load 0")
        self.assertEqual((reply["scene"], reply["buildIndex"]), ("Start", 0))
        scene = game.value("get scene")
        self.assertEqual(set(scene), {"name", "buildIndex", "sceneCount", "timeScale", "time", "realtime", "frame"})
        self.assertEqual(scene["sceneCount"], 3)

    def test_a_malformed_scene_fails_the_load_with_file_and_place_and_the_session_goes_on(self):
        game = self.game
        error = game.fail("load Broken")
        self.assertIn("scenes/Broken.json", error)
        self.assertIn("/objects/1/children/0/colour", error)
        self.assertEqual(game.value("get scene")["name"], "Start")
        self.assertEqual(game.ok("load Second")["scene"], "Second")
        self.assertIn("Start, Second, Broken", game.fail("load Nowhere"))
        self.assertIn("build index 9", game.fail("load 9"))

    def test_clock_set_and_advance_round_trip_through_the_clock_the_game_reads(self):
        game = self.game
        self.assertEqual(game.ok("clock set 2023-12-31T23:59:50")["clock"], "2023-12-31T23:59:50")
        self.assertEqual(game.ok("clock advance 10")["clock"], "2024-01-01T00:00:00")
        game.ok("step 120")  # the set clock runs on with real (frame) time
        self.assertEqual(game.ok("clock advance 0")["clock"], "2024-01-01T00:00:02")
        self.assertIn("clock set", game.fail("clock set 2023-02-29T00:00:00"))

    def test_the_clock_option_sets_the_device_clock_at_start(self):
        with harness.Game("--clock", "2024-06-01T08:00:00") as game:
            game.ok("step 60")
            self.assertEqual(game.ok("clock advance 0")["clock"], "2024-06-01T08:00:01")


if __name__ == "__main__":
    harness.main()
