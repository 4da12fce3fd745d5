"""The interstitials of a loss and a win through the protocol, on Level1: the run-wide
counters, the ad-free time and the ad-free purchase."""

import os
import unittest

import harness

CONTENT = os.path.join(harness.HERE, "..", "..", "content")
LOSS = "GameController OnLossInterstitial"


def shown(events):
    return [e["placement"] for e in events if e["kind"] == "service" and e["call"] == "show"]


class LossInterstitialTest(unittest.TestCase):
    def start(self, *prefs):
        game = harness.Game("--seed", "11", content=CONTENT)
        self.addCleanup(game.close)
        for pref in prefs:
            game.ok("pref set " + pref)
        game.ok("load Level1")
        game.ok("step 1")
        game.value("events")
        return game

    def lose(self, game):
        """One loss sequence; returns the interstitials it showed."""
        game.ok("call GameController PlayerStats.GameOver")
        return shown(game.value("events"))

    def counter(self, game):
        return game.value("get static OnLossInterstitial.numberOfTimesLost")

    def test_the_first_loss_never_shows_one_and_a_loss_at_the_threshold_shows_it_and_counts_again(self):
        for seed in range(1, 9):
            with self.subTest(seed=seed):
                game = harness.Game("--seed", str(seed), content=CONTENT)
                self.addCleanup(game.close)
                game.ok("load Level1")
                game.ok("step 1")
                game.value("events")
                self.assertEqual(self.lose(game), [])
                steps = [self.counter(game)]
                while self.counter(game) < 2:
                    self.assertEqual(self.lose(game), [])
                    steps.append(self.counter(game) - sum(steps))
                self.assertTrue(all(1 <= step <= 4 for step in steps), steps)
                self.assertEqual(self.lose(game), ["InterstitialAfterLoosing"])
                self.assertEqual(self.counter(game), 0)

    def test_ad_free_time_keeps_the_count_and_the_first_loss_after_it_shows_the_ad_at_once(self):
        game = self.start()
        game.ok("set static NoAdsHandler.noAdsTimer 120")
        for _ in range(4):
            self.assertEqual(self.lose(game), [])
        self.assertGreaterEqual(self.counter(game), 2)
        game.ok("set static NoAdsHandler.noAdsTimer 0")
        self.assertEqual(self.lose(game), ["InterstitialAfterLoosing"])

    def test_a_threshold_of_zero_shows_one_on_every_loss_outside_ad_free_time(self):
        game = self.start()
        game.ok(f"set field {LOSS}.NumberOfTimesBeforeAd 0")
        self.assertEqual([self.lose(game) for _ in range(3)], [["InterstitialAfterLoosing"]] * 3)

    def test_after_an_ad_free_bundle_no_interstitial_shows_at_all(self):
        game = self.start("text ShowAds false")
        game.ok(f"set field {LOSS}.NumberOfTimesBeforeAd 0")
        game.ok("set field Endpoint LevelWinPoint.NumberOfTimesBeforeAd 0")
        for _ in range(3):
            self.assertEqual(self.lose(game), [])
            game.ok("call Endpoint LevelWinPoint.ShowInterstitialOnWin")
            self.assertEqual(shown(game.value("events")), [])


if __name__ == "__main__":
    harness.main()
