"""Winning Level1 through the protocol: the endpoint waits for the score, the first ball that
touches it wins once, the unlaunched balls become the bonus, the settlement stores and pays,
and the won panel comes after the fast finish."""

import unittest

import harness
from test_level1 import CLEAR_DROP, Level1TestCase

REQUIRED = 105  # Level1's pointsNeededToFinishLevel


class WinTest(Level1TestCase):
    def launch_and_touch_endpoint(self, level):
        """Fires one ball and puts it on the endpoint; returns its path."""
        level.open_gate()
        level.shoot(CLEAR_DROP, held_frames=15)
        ball = level.balls()[-1]
        endpoint = level.obj("Endpoint")["position"]
        level.ok(f'set object "{ball}" position [{endpoint[0]}, {endpoint[1]}, 0]')
        level.step(2)
        return ball

    def test_the_endpoint_ignores_balls_until_the_score_reaches_the_requirement(self):
        level = self.play()
        self.launch_and_touch_endpoint(level)
        self.assertFalse(level.field("GameController", "PlayerStats.haveWon"))
        self.assertFalse(level.field("Endpoint", "LevelWinPoint.wasHit"))

    def test_a_first_win_pays_stores_unlocks_and_plays_out_at_speed(self):
        level = self.play()
        level.game.ok("events")
        level.ok(f"set static LevelScore.score {REQUIRED}")
        balls = level.balls_to_shoot()
        self.launch_and_touch_endpoint(level)
        unlaunched = balls - 1
        self.assertTrue(level.field("GameController", "PlayerStats.haveWon"))
        base = level.value("get static LevelScore.baseScore")  # the score before the bonus
        self.assertGreaterEqual(base, REQUIRED)
        self.assertEqual(level.value("get static LevelScore.bonusScore"), unlaunched * (REQUIRED // 3))
        total = base + unlaunched * (REQUIRED // 3)
        self.assertEqual(level.value("get static LevelScore.score"), total)
        self.assertEqual(level.value("get scene")["timeScale"], 4.0)
        sounds = [e for e in level.game.value("events") if e["kind"] == "sound"]
        self.assertIn({"kind": "sound", "channel": 1, "clip": "soundOfVictory"}, sounds)
        prefs = level.game.value("prefs")
        self.assertEqual(prefs["Level1HS"]["value"], total)
        self.assertEqual(prefs["Level2Lock"]["value"], 1)
        self.assertEqual(prefs["TotalScoreLeaderboard"]["value"], total)
        self.assertEqual(prefs["PlayerCurrentMoney"]["value"], total)
        level.ok("wait 1.6")
        self.assertEqual(level.value("get scene")["timeScale"], 1.0)
        self.assertEqual(level.obj("Panels/GameWon")["localPosition"], [0.0, 0.0, 0.0])
        # A second touch of the endpoint wins nothing more.
        wins = level.value("get static LevelWinPoint.numberOfTimesWon")
        ball = level.balls()[-1]
        endpoint = level.obj("Endpoint")["position"]
        level.ok(f'set object "{ball}" position [{endpoint[0]}, {endpoint[1]}, 0]')
        level.step(2)
        self.assertEqual(level.value("get static LevelWinPoint.numberOfTimesWon"), wins)
        self.assertEqual(level.game.value("prefs")["Level1HS"]["value"], total)
        # The upgrades shop's money label shows what the win paid.
        level.ok("load UpgradeSelect")
        level.step(2)
        self.assertEqual(level.obj("Canvas/MoneyPill/Money")["text"], str(total))

    def test_a_later_win_with_an_equal_score_pays_nothing_and_raises_nothing(self):
        level = self.play(prefs=[("int", "Level1HS", 165), ("int", "TotalScoreLeaderboard", 165),
                                 ("int", "PlayerCurrentMoney", 7)])
        level.ok("set static LevelScore.score 0")
        level.open_gate()
        level.ok(f"set static LevelScore.score {REQUIRED}")
        balls = level.balls_to_shoot()
        level.shoot(CLEAR_DROP, held_frames=15)
        ball = level.balls()[-1]
        level.ok(f"set static LevelScore.score {165 - (balls - 1) * (REQUIRED // 3)}")
        endpoint = level.obj("Endpoint")["position"]
        level.ok(f'set object "{ball}" position [{endpoint[0]}, {endpoint[1]}, 0]')
        level.step(2)
        self.assertTrue(level.field("GameController", "PlayerStats.haveWon"))
        self.assertEqual(level.value("get static LevelScore.score"), 165)
        prefs = level.game.value("prefs")
        self.assertEqual(prefs["Level1HS"]["value"], 165)
        self.assertEqual(prefs["TotalScoreLeaderboard"]["value"], 165)
        self.assertEqual(prefs["PlayerCurrentMoney"]["value"], 7)


if __name__ == "__main__":
    harness.main()
