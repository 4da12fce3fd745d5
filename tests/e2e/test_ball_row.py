"""The ball row and the tube of the HUD on the real content, from a short supply to the 99
balls a level may hold: the row never wraps onto the tube, a long supply shows one icon and
"×N", and the tube stays as long as it started, on screen."""

import unittest

import harness
from test_level1 import GAME_CONTENT

ROW = "HUD/Balls"
COUNT = ROW + "/Count/Label"
CANVAS_LEFT, CANVAS_TOP = -960.0, 540.0  # the HUD canvas is 1920 × 1080 units, centred
ICON = 40.0  # an icon's cell


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class BallRowTest(unittest.TestCase):
    def level_with(self, balls):
        """Level1 (6 balls) brought to `balls` balls by one extra-ball grant of the difference."""
        game = harness.Game(content=GAME_CONTENT)
        self.addCleanup(game.close)
        game.ok("load Level1")
        game.ok("set object Tutorial active false")
        game.ok("step 2")
        self.tube_at_start = game.value("get object Tube/Body")
        if balls != 6:
            game.ok(f"set field GameController PlayerStats.extraBalls {balls - 6}")
            game.ok("call Panels VideoAdImplementation.HandleExtraBallOnPause false")
        game.ok("step 2")
        self.assertEqual(game.value("get field GameController PlayerStats.currentNumberOfBalls"), balls)
        return game

    def shown_icons(self, game):
        icons = [game.value(f'get object "{path}"') for path in game.value(f"get field {ROW} BallCounter.balls")]
        return [icon["bounds"] for icon in icons if icon["activeInHierarchy"]]

    def test_up_to_the_row_every_ball_has_its_icon_in_one_line_and_no_count(self):
        for balls in (6, 8):
            with self.subTest(balls=balls):
                game = self.level_with(balls)
                shown = self.shown_icons(game)
                self.assertEqual(len(shown), balls)
                self.assertEqual({b[1] for b in shown}, {shown[0][1]}, "one line of icons")
                self.assertFalse(game.value(f"get object {COUNT}")["activeInHierarchy"])

    def test_a_supply_longer_than_the_row_shows_one_icon_and_its_count_beside_it_on_screen(self):
        for balls in (9, 20, 99):
            with self.subTest(balls=balls):
                game = self.level_with(balls)
                self.assertEqual(len(game.value(f"get field {ROW} BallCounter.balls")), balls, "one icon kept per ball")
                shown = self.shown_icons(game)
                self.assertEqual(len(shown), 1, "the row does not wrap onto the tube")
                label = game.value(f"get object {COUNT}")
                self.assertTrue(label["activeInHierarchy"])
                self.assertEqual(label["text"], f"\u00d7{balls}")
                icon, count = shown[0], label["bounds"]
                self.assertFalse(overlap(icon, count), "the count sits beside the icon")
                self.assertGreaterEqual(count[0], icon[2])
                self.assertLess(abs((count[1] + count[3]) / 2 - (icon[1] + icon[3]) / 2), 1.0, "on the icon's line")
                for box in (icon, count):
                    self.assertGreaterEqual(box[0], CANVAS_LEFT)
                    self.assertLessEqual(box[3], CANVAS_TOP)

    def test_the_tube_is_never_longer_than_at_the_start_so_it_stays_where_it_began(self):
        for balls in (9, 99):
            with self.subTest(balls=balls):
                game = self.level_with(balls)
                tube = game.value("get object Tube/Body")
                self.assertAlmostEqual(tube["localScale"][0], self.tube_at_start["localScale"][0], places=5)
                self.assertAlmostEqual(tube["localPosition"][0], self.tube_at_start["localPosition"][0], places=5)

    def test_shots_bring_a_long_supply_back_to_a_row_of_icons(self):
        game = self.level_with(9)
        game.ok("call GameController PlayerStats.UseBalls 2")
        game.ok(f"call {ROW} BallCounter.UpdateBallCount")
        game.ok("step 1")
        self.assertEqual(len(self.shown_icons(game)), 7)
        self.assertFalse(game.value(f"get object {COUNT}")["activeInHierarchy"])


if __name__ == "__main__":
    harness.main()
