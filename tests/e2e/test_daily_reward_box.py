"""The daily reward box of the boot scene as a player reads it, on the real content: the gifts
of the days already collected in this cycle show uncovered, the words tell the cycle as it
runs (missed days do not reset it) and say that the gems are given and the box goes by itself."""

import os
import unittest

import harness

CONTENT = os.path.join(harness.HERE, "..", "..", "content")
CARD = "Canvas/RewardBox/Card/"
DAYS = 7


class DailyRewardBoxTest(unittest.TestCase):
    def launch(self, day_of_cycle):
        """A launch on a new date that gives the reward of day_of_cycle (1 to 7)."""
        game = harness.Game("--clock", "2024-06-10T10:00:00", content=CONTENT)
        self.addCleanup(game.close)
        for key, value in (("HasAcceptedTermsAndPrivacyPolica", 1), ("DayOfReward", 3), ("MonthOfReward", 6),
                           ("YearOfReward", 2024), ("DailyRewardAmount", day_of_cycle)):
            game.ok(f"pref set int {key} {value}")
        game.ok("restart")
        game.ok("wait 1")
        return game

    def covered(self, game):
        return [game.value(f'get object "{CARD}Days/Day{d}/Cover"')["activeInHierarchy"] for d in range(1, DAYS + 1)]

    def test_the_days_collected_in_this_cycle_show_their_gifts(self):
        for today in (1, 2, 5, 7):
            with self.subTest(today=today):
                game = self.launch(today)
                expected = [d > today for d in range(1, DAYS + 1)]
                self.assertEqual(self.covered(game), expected, "earlier days uncovered, today's lifted, later ones hidden")

    def test_the_words_tell_the_cycle_and_that_the_gems_are_given_and_the_menu_follows(self):
        game = self.launch(2)
        hint = game.value(f'get object "{CARD}Hint"')["text"]
        self.assertNotIn("in a row", hint, "missed days do not reset the cycle")
        self.assertIn("each new day you play", hint)
        self.assertIn("1 to 7", hint)
        note = game.value(f'get object "{CARD}Collected"')
        self.assertTrue(note["activeInHierarchy"])
        self.assertIn("already yours", note["text"])
        self.assertIn("by itself", note["text"])
        game.ok("wait 2")
        self.assertEqual(game.value("get scene")["name"], "Menu", "the box goes without a tap")


if __name__ == "__main__":
    harness.main()
