"""The rewarded videos of a level through the protocol, on Level1: more balls after a loss
puts the level back in play, skipping a lost level, the boost after a win, gems for a new high
score; a reward is paid only by a finished video of its own placement, and a level that is gone
hears no video."""

import unittest

import harness
from test_level1 import CLEAR_DROP, GAME_CONTENT, Level1TestCase

REQUIRED = 105  # Level1's pointsNeededToFinishLevel
ADS = "Panels VideoAdImplementation"
LOST_PANEL = "Panels/GameOver"
OUT_OF_VIEW = [2000.0, 0.0, 0.0]


def shown(events):
    return [e["placement"] for e in events if e["kind"] == "service" and e["call"] == "show"]


class RewardTest(Level1TestCase):
    def lose(self, level):
        """Shoots every ball (each stops at its first contact) until the loss sequence runs."""
        level.open_gate() if not level.gate() else None
        while level.balls_to_shoot() > 0:
            level.shoot(CLEAR_DROP)
            level.wait_for_gate() if level.balls_to_shoot() > 0 else None
        for _ in range(300):
            level.step()
            if level.field("GameController", "PlayerStats.haveLost"):
                break
        self.assertTrue(level.field("GameController", "PlayerStats.haveLost"))
        level.ok("wait 1.1")  # the lost panel comes a second of game time after the loss

    def watch(self, level, operation, placement, end="finish"):
        level.ok(f"call {ADS}.{operation} true" if operation != "ExtraGemsOnHighScore" else f"call {ADS}.{operation}")
        self.assertEqual(shown(level.value("events")), [placement])
        level.ok(f"service ads {end}")
        level.step()

    def test_more_balls_after_a_loss_puts_the_level_back_in_play_and_it_can_be_lost_again(self):
        level = self.play(prefs=[("int", "NumberOfBounces", 1)])
        self.lose(level)
        self.assertEqual(level.obj(LOST_PANEL)["localPosition"], [0.0, 0.0, 0.0])
        level.value("events")
        level.ok(f"click {LOST_PANEL}/Card/Buttons/MoreBallsButton")  # the offer: a video or gems
        self.assertEqual(shown(level.value("events")), [])
        level.ok("click Panels/OfferWindow/Card/WatchButton")
        self.assertEqual(shown(level.value("events")), ["GetMoreBallsOnGameLost"])
        self.assertTrue(level.field("GameController", "PlayerStats.haveLost"), "nothing is free before the video")
        level.ok("service ads finish")
        level.step()
        self.assertEqual(level.obj(LOST_PANEL)["localPosition"], OUT_OF_VIEW)
        self.assertFalse(level.field("GameController", "PlayerStats.haveLost"))
        self.assertFalse(level.field("GameController", "PlayerStats.haveWon"))
        self.assertTrue(level.gate())
        self.assertTrue(level.obj("AimZone/Look")["activeSelf"], "the misc objects are back")
        self.assertEqual(level.balls_to_shoot(), level.field("GameController", "PlayerStats.extraBalls"))
        self.assertEqual(level.value("get scene")["timeScale"], 1.0)
        level.value("events")
        self.lose(level)  # the loss sequence runs again in full
        events = level.value("events")
        self.assertIn({"kind": "sound", "channel": 1, "clip": "soundOfDefeat"},
                      [e for e in events if e["kind"] == "sound"])
        self.assertEqual(level.obj(LOST_PANEL)["localPosition"], [0.0, 0.0, 0.0])

    def test_a_reward_is_paid_only_by_a_finished_video_of_its_own_placement(self):
        level = self.play(prefs=[("int", "NumberOfBounces", 1)])
        self.lose(level)
        level.value("events")
        self.watch(level, "HandleExtraBallOnLoss", "GetMoreBallsOnGameLost", end="skip")
        self.assertTrue(level.field("GameController", "PlayerStats.haveLost"))
        self.watch(level, "HandleExtraBallOnLoss", "GetMoreBallsOnGameLost", end="fail")
        self.assertIn("The ad did not finish due to an error.",
                      [e["text"] for e in level.value("events") if e["kind"] == "log"])
        self.assertTrue(level.field("GameController", "PlayerStats.haveLost"))
        # the reward is still pending: a finished video of another placement does not pay it
        self.assertEqual(level.field("Panels", "VideoAdImplementation.buttonClicked"), 1)
        level.ok("set field GameController OnLossInterstitial.NumberOfTimesBeforeAd 0")
        level.ok("call GameController OnLossInterstitial.ShowInterstitialOnLoss")
        self.assertEqual(shown(level.value("events")), ["InterstitialAfterLoosing"])
        level.ok("service ads finish")
        level.step()
        self.assertTrue(level.field("GameController", "PlayerStats.haveLost"), "more balls were not paid")
        self.assertFalse(level.gate())
        self.assertEqual(level.field("Panels", "VideoAdImplementation.buttonClicked"), 1)

    def test_skipping_a_lost_level_stores_the_required_points_and_loads_the_next_level(self):
        level = self.play(prefs=[("int", "NumberOfBounces", 1), ("int", "Level1HS", 40),
                                 ("int", "TotalScoreLeaderboard", 40)])
        self.lose(level)
        level.value("events")
        self.watch(level, "SkipLevelOnLoss", "SkipLevelReward")
        prefs = level.value("prefs")
        self.assertEqual(prefs["Level1HS"]["value"], REQUIRED)
        self.assertEqual(prefs["TotalScoreLeaderboard"]["value"], REQUIRED)
        self.assertEqual(prefs["Level2Lock"]["value"], 1)
        level.ok("wait 2")
        self.assertEqual(level.value("get scene")["name"], "Level2")

    def hit_canvas_objects(self, level):
        """Puts the won ball on each canvas object in turn, as balls still flying after a win
        would meet them; returns how many objects took its colour."""
        ball = level.balls()[-1]
        painted = 0
        for path in level.value("find component Points"):
            before = level.obj(path)["color"]
            position = level.obj(path)["position"]
            level.ok(f'set object "{ball}" position [{position[0]}, {position[1]}, 0]')
            level.step(3)
            painted += level.obj(path)["color"] != before
        return painted

    def test_one_score_settles_a_win_the_panel_the_hud_and_both_boosts_pay_it(self):
        level = self.play()
        level.win_with_score(REQUIRED)
        score = level.value("get static LevelScore.score")
        self.assertGreater(level.value("get static LevelScore.bonusScore"), 0)
        prefs_at_win = level.value("prefs")
        money, total = prefs_at_win["PlayerCurrentMoney"]["value"], prefs_at_win["TotalScoreLeaderboard"]["value"]
        self.assertEqual(prefs_at_win["Level1HS"]["value"], score)
        self.assertGreater(self.hit_canvas_objects(level), 0, "balls after the win still paint")
        self.assertEqual(level.value("get static LevelScore.score"), score, "but score nothing")
        self.assertTrue(level.obj("HUD/TopBar/Score")["text"].startswith(f"SCORE: {score} /"),
                        level.obj("HUD/TopBar/Score")["text"])
        level.ok("wait 1.6")
        self.assertEqual(level.obj("Panels/GameWon/Card/BoostOffer/Amount")["text"], f"\u25b6 Video: +{score} coins")
        level.value("events")
        self.watch(level, "BoostScoreOnWin", "BoostScoreOnWin")
        self.hit_canvas_objects(level)
        self.watch(level, "BoostScoreOnWin", "BoostScoreOnWin")
        prefs = level.value("prefs")
        self.assertEqual(prefs["PlayerCurrentMoney"]["value"], money + 2 * score)
        self.assertEqual(prefs["Level1HS"]["value"], score, "the high score is the one the panel said")
        self.assertEqual(prefs["TotalScoreLeaderboard"]["value"], total, "a re-settlement counts nothing again")
        level.ok("wait 2")
        self.assertEqual(level.value("get scene")["name"], "Level2")

    def test_the_more_balls_buttons_say_what_one_reward_adds(self):
        level = self.play()
        extra = level.field("GameController", "PlayerStats.extraBalls")
        self.assertEqual(extra, 3)
        self.assertEqual(level.obj("Panels/GamePaused/Card/MoreBallsButton/Label")["text"], f"+{extra} BALLS")
        self.assertEqual(level.obj("Panels/GameOver/Card/Buttons/MoreBallsButton/Label")["text"], f"+{extra} BALLS")

    def test_gems_for_a_new_high_score_more_balls_while_paused_and_a_level_left_hears_no_video(self):
        level = self.play()
        level.step(2)  # the end panels start listening
        gems = level.value("pref get GemAmount") or 0
        level.value("events")
        self.watch(level, "ExtraGemsOnHighScore", "HSAdReward")
        self.assertEqual(level.value("pref get GemAmount"), gems + 3)
        balls = level.balls_to_shoot()
        self.watch(level, "HandleExtraBallOnPause", "GetMoreBallsInGameMenu")
        self.assertEqual(level.balls_to_shoot(), balls + level.field("GameController", "PlayerStats.extraBalls"))
        self.assertEqual(level.field("Panels", "VideoAdImplementation.buttonClicked"), 0)
        level.ok(f"call {ADS}.HandleExtraBallOnPause true")
        level.ok("load Menu")
        level.ok("service ads finish")
        level.step(3)
        self.assertEqual([e for e in level.value("events") if e["kind"] == "log" and e["level"] != "info"], [])
        self.assertEqual(level.value("get scene")["name"], "Menu")


class ShopVideoTest(unittest.TestCase):
    def test_the_money_bonus_is_paid_by_a_finished_video_and_the_free_gems_once_a_day(self):
        game = harness.Game("--clock", "2024-06-01T10:00:00", content=GAME_CONTENT)
        self.addCleanup(game.close)
        game.ok("load UpgradeSelect")
        game.ok("wait 2.6")  # the curtain lets presses through
        self.assertFalse(game.value("get object ShopButtons/CoinsVideoButton")["interactable"], "not ready yet")
        game.ok("service ads ready GetMoreCF")
        game.ok("step 1")
        for end in ("skip", "fail"):
            game.ok("click ShopButtons/CoinsVideoButton")
            game.ok("service ads " + end)
            game.ok("step 1")
            self.assertIsNone(game.value("pref get PlayerCurrentMoney"), end)
        self.assertIn("The ad did not finish due to an error.",
                      [e["text"] for e in game.value("events") if e["kind"] == "log"])
        game.ok("click ShopButtons/CoinsVideoButton")
        game.ok("service ads finish")
        game.ok("step 1")
        self.assertEqual(game.value("pref get PlayerCurrentMoney"), 100)

        game.ok("load Menu")  # the free-gems video sits by the menu's free-gems button
        game.ok("wait 2.6")
        game.ok("set object CrossPromotion/Frame/Panel localPosition [0, 1000, 0]")
        game.ok("service ads ready GetGems")
        game.ok("step 1")
        gems = game.value("pref get GemAmount") or 0
        game.ok("click Canvas/FreeGems")
        game.ok("service ads finish")
        game.ok("step 1")
        self.assertEqual(game.value("pref get GemAmount"), gems + 2)
        self.assertFalse(game.value("get object Canvas/FreeGems")["interactable"], "off until the next day")
        game.ok("load Menu")
        game.ok("service ads ready GetGems")
        game.ok("step 2")
        self.assertFalse(game.value("get object Canvas/FreeGems")["interactable"], "the same day")
        game.ok("clock advance 86400")
        game.ok("load Menu")
        game.ok("step 2")
        game.ok("service ads ready GetGems")
        game.ok("step 1")
        self.assertTrue(game.value("get object Canvas/FreeGems")["interactable"], "the next day")
    def coins_video_in_the_shop(self, money):
        game = harness.Game("--clock", "2024-06-01T10:00:00", content=GAME_CONTENT)
        self.addCleanup(game.close)
        game.ok(f"pref set int PlayerCurrentMoney {money}")
        game.ok("load UpgradeSelect")
        game.ok("wait 2.6")
        game.ok("service ads ready GetMoreCF")
        game.ok("step 1")
        game.ok("click ShopButtons/CoinsVideoButton")
        game.ok("service ads finish")
        game.ok("step 1")
        self.assertEqual(game.value("pref get PlayerCurrentMoney"), money + 100)
        return game

    def test_an_upgrade_bought_after_the_coins_video_spends_from_the_coins_it_paid(self):
        game = self.coins_video_in_the_shop(1000)
        game.ok('click "Canvas/Upgrades/Bounciness/Buy"')  # 500 coins
        game.ok("step 1")
        self.assertEqual(game.value("pref get BouncinessUpgradeStage"), 1)
        self.assertEqual(game.value("pref get PlayerCurrentMoney"), 600)

    def test_the_coins_video_shows_its_coins_at_once_and_what_they_buy(self):
        game = self.coins_video_in_the_shop(450)  # short of the 500 upgrade before the video
        self.assertEqual(game.value("get object Canvas/MoneyPill/Money")["text"], "550")
        self.assertTrue(game.value('get object "Canvas/Upgrades/Bounciness/Buy"')["interactable"])


if __name__ == "__main__":
    harness.main()
