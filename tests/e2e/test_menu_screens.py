"""The menu's screens as a player sees them, on the real content: the social column keeps no
hole once the share button is gone, and the settings' labels keep clear of their sliders."""

import unittest

import drawn
import harness
from test_social import open_menu, start

COLUMN = ["Social/SignInButton", "Social/LeaderboardButton", "Social/SocialPageButton", "Social/ShareButton",
          "Social/RateButton"]
CARD = "Canvas/SettingsPanel/Card/"
CLEAR = 16  # canvas units between a label and the control beside it


class MenuScreenTest(unittest.TestCase):
    def menu(self):
        game = start()
        self.addCleanup(game.close)
        open_menu(game)
        return game

    def shown_column(self, game):
        objects = [game.value(f"get object {path}") for path in COLUMN]
        return sorted((o["bounds"] for o in objects if o["activeInHierarchy"]), key=lambda b: -b[3])

    def test_the_social_column_closes_up_once_the_share_button_is_gone(self):
        game = self.menu()
        self.assertEqual(len(self.shown_column(game)), 5)
        game.ok("click Social/ShareButton")
        game.ok("step 2")
        column = self.shown_column(game)
        self.assertEqual(len(column), 4, "the share button hides once pressed")
        gaps = [upper[1] - lower[3] for upper, lower in zip(column, column[1:])]
        self.assertEqual(len(set(gaps)), 1, f"a hole in the column: gaps {gaps}")

    def test_each_settings_label_is_drawn_clear_of_its_slider(self):
        game = self.menu()
        game.ok("click Canvas/SettingsButton")
        game.ok("wait 1")
        for row in ("Music", "Sounds"):
            with self.subTest(row):
                bar = game.value(f"get object {CARD}{row}/Bar")["bounds"]
                label = game.value(f"get object {CARD}{row}/Label")["bounds"]
                text = drawn.text_bounds(game, f"{CARD}{row}/Label")
                self.assertIsNotNone(text)
                self.assertGreaterEqual(bar[0] - label[2], 0, "the label's box reaches under the slider")
                self.assertGreaterEqual(bar[0] - text[2], CLEAR, "the label touches its slider")


if __name__ == "__main__":
    harness.main()
