"""The offer window of Level1's rewards through the protocol: each offer (more balls while
paused or after a loss, skipping the lost level, the coins of a win) has its own title and
line; too few gems take nothing but say how many are missing and where gems are sold; a
video of a reward that ends early says that nothing was given and nothing spent."""

import unittest

from test_level1 import CLEAR_DROP, Level1TestCase

OFFER = "Panels/OfferWindow/Card/"
NOTE = OFFER + "ShortOfGems"
PRICE = 5  # Panels/Rewards GemsOrLife.gemsToSpend
PAUSE_OFFER = "Panels/GamePaused/Card/MoreBallsButton"
LOST_OFFERS = {"more balls": "Panels/GameOver/Card/Buttons/MoreBallsButton",
               "skip": "Panels/GameOver/Card/Buttons/SkipButton"}
WON_OFFER = "Panels/GameWon/Card/BoostOffer"


class OfferWindowTest(Level1TestCase):
    def pause(self, level):
        level.ok("wait 2.6")  # the curtain lets input through
        level.ok("click HUD/PauseButton")
        level.step(2)

    def lose(self, level):
        if not level.gate():
            level.open_gate()
        while level.balls_to_shoot() > 0:
            level.shoot(CLEAR_DROP)
            if level.balls_to_shoot() > 0:
                level.wait_for_gate()
        for _ in range(300):
            level.step()
            if level.field("GameController", "PlayerStats.haveLost"):
                break
        level.ok("wait 2.5")  # the lost panel and its buttons are in

    def wording(self, level, button):
        level.ok(f'click "{button}"')
        self.assertTrue(level.obj("Panels/OfferWindow")["activeSelf"])
        wording = (level.obj(OFFER + "Title")["text"], level.obj(OFFER + "Text")["text"])
        level.ok(f'click "{OFFER}CloseButton"')
        return wording

    def test_each_offer_has_its_own_title_and_line(self):
        wordings = {}
        level = self.play(prefs=[("int", "NumberOfBounces", 1)])
        extra = level.field("GameController", "PlayerStats.extraBalls")
        self.pause(level)
        wordings["pause"] = self.wording(level, PAUSE_OFFER)
        level.ok("click Panels/GamePaused/Card/ResumeButton")
        level.step(2)
        self.lose(level)
        for name, button in LOST_OFFERS.items():
            wordings[name] = self.wording(level, button)
        won = self.play()
        won.win_with_score(105)
        won.ok("wait 1.6")
        wordings["coins"] = self.wording(won, WON_OFFER)

        self.assertEqual(len(set(wordings.values())), len(wordings), f"offers worded alike: {wordings}")
        self.assertEqual(wordings["pause"][0], "MORE BALLS")
        self.assertEqual(wordings["more balls"][0], "MORE BALLS")
        for name in ("pause", "more balls"):
            self.assertIn(f"{extra} more balls", wordings[name][1], "the balls it adds")
        self.assertIn("SKIP", wordings["skip"][0])
        self.assertIn("COINS", wordings["coins"][0])
        for name, (title, line) in wordings.items():
            with self.subTest(name):
                self.assertIn("video", line)
                self.assertIn("gems", line)

    def test_too_few_gems_take_nothing_and_say_how_many_are_missing_and_where_gems_are_sold(self):
        for gems in (PRICE - 1, 2):
            with self.subTest(gems=gems):
                level = self.play()
                self.pause(level)
                level.ok(f"pref set int GemAmount {gems}")  # the stored gems are what a purchase spends from
                level.ok(f'click "{PAUSE_OFFER}"')
                self.assertFalse(level.obj(NOTE)["activeInHierarchy"], "no note before a try")
                level.value("events")
                level.ok(f'click "{OFFER}GemsButton"')
                events = level.value("events")
                self.assertIn({"kind": "sound", "channel": 0, "clip": "missSound"},
                              [e for e in events if e["kind"] == "sound"], "the miss is heard")
                note = level.obj(NOTE)
                self.assertTrue(note["activeInHierarchy"])
                missing = PRICE - gems
                self.assertIn(f"Not enough gems: {missing} more", note["text"])
                self.assertIn("SHOP", note["text"])
                self.assertTrue(level.obj("Panels/OfferWindow")["activeSelf"], "the window stays open")
                self.assertEqual(level.value("get static GemManager.gemAmount"), gems)
                self.assertEqual(level.balls_to_shoot(), 6, "no balls granted")
                level.ok(f'click "{OFFER}CloseButton"')
                level.ok(f'click "{PAUSE_OFFER}"')
                self.assertFalse(level.obj(NOTE)["activeInHierarchy"], "a new offer starts without the note")

    def test_a_reward_video_that_ends_early_says_nothing_was_given_or_spent(self):
        level = self.play(prefs=[("int", "NumberOfBounces", 1), ("int", "GemAmount", 9)])
        self.lose(level)
        gems = level.value("pref get GemAmount")
        for end in ("skip", "fail"):
            with self.subTest(end=end):
                level.ok(f'click "{LOST_OFFERS["skip"]}"')
                level.ok(f'click "{OFFER}WatchButton"')
                level.value("events")
                level.ok(f"service ads {end}")
                level.step()
                messages = [e["text"] for e in level.value("events") if e["kind"] == "message"]
                self.assertEqual(len(messages), 1, messages)
                self.assertIn("did not finish", messages[0])
                self.assertIn("nothing was spent", messages[0])
                self.assertEqual(level.value("pref get GemAmount"), gems)
                self.assertEqual(level.value("get scene")["name"], "Level1")
        # a finished video of the reward pays it and says nothing of the kind
        level.ok(f'click "{LOST_OFFERS["more balls"]}"')
        level.ok(f'click "{OFFER}WatchButton"')
        level.value("events")
        level.ok("service ads finish")
        level.step()
        self.assertEqual([e for e in level.value("events") if e["kind"] == "message"], [])
        self.assertFalse(level.field("GameController", "PlayerStats.haveLost"))

    def test_an_interstitial_skipped_while_no_reward_waits_says_nothing(self):
        level = self.play()
        level.step(2)
        level.ok("set field GameController OnLossInterstitial.NumberOfTimesBeforeAd 0")
        level.ok("call GameController OnLossInterstitial.ShowInterstitialOnLoss")
        level.value("events")
        level.ok("service ads skip")
        level.step()
        self.assertEqual([e for e in level.value("events") if e["kind"] == "message"], [])


if __name__ == "__main__":
    import harness

    harness.main()
