"""The shop and the economy through the protocol, on the real content: the ball upgrades and
their doubling prices, the shop markers, the colour list, the colour choice in a level's pause
menu, the trails, the gem offer window, the daily free-gems timer, the ad-free time and the
pause menu itself."""

import os
import unittest

import harness

CONTENT = os.path.join(harness.HERE, "..", "..", "content")
CLOCK = "2024-06-01T10:00:00"
LOADED = 2.6  # seconds of real time after a load: the curtain lets input through

UPGRADES = "Canvas/Upgrades/"
SHOP_COLOURS = "Canvas/Colours/"
TRAILS = "Canvas/Trails/"
PAUSE = "HUD/PauseButton"
PAUSED = "Panels/GamePaused"
CARD = PAUSED + "/Card/"
OFFER = "Panels/OfferWindow"
REWARDS = "Panels/Rewards"
LAUNCH_AT = (0.0, 1.4)  # inside the aim zone of every level


def q(path):
    return f'"{path}"'


class Game:
    """A headless game over the real content at a set clock."""

    def __init__(self, prefs=(), store_install=True):
        options = ["--clock", CLOCK, "--seed", "3"] + (["--store-install"] if store_install else [])
        self.game = harness.Game(*options, content=CONTENT)
        # Today's daily reward counts as given, so gems stay as each case sets them.
        given = [("int", "DayOfReward", 1), ("int", "MonthOfReward", 6), ("int", "YearOfReward", 2024)]
        for kind, key, value in given + list(prefs):
            self.ok(f"pref set {kind} {key} {value}")

    def close(self):
        self.game.close()

    def ok(self, command):
        return self.game.ok(command)

    def value(self, command):
        return self.game.value(command)

    def fail(self, command):
        return self.game.fail(command)

    def enter(self, scene):
        """Loads a scene as a button would and waits until input gets through; the promotion
        panel that every arrival in the menu shows is put out of view, without its event."""
        self.ok(f"load {scene}")
        if scene.startswith("Level") and scene != "LevelSelect":
            # These tests play the bare canvas: the level's tutorials (tested on their own) stay off.
            self.ok("set object Tutorial active false")
        self.ok(f"wait {LOADED}")
        self.ok("set object CrossPromotion/Frame/Panel localPosition [0, 1000, 0]")

    def obj(self, path):
        return self.value(f"get object {q(path)}")

    def text(self, path):
        return self.obj(path)["text"]

    def active(self, path):
        return self.obj(path)["activeInHierarchy"]

    def interactable(self, path):
        return self.obj(path)["interactable"]

    def click(self, path):
        self.ok(f"click {q(path)}")

    def pref(self, key):
        return self.value(f"pref get {key}")

    def static(self, name):
        return self.value(f"get static {name}")

    def events(self):
        return self.value("events")

    def analytics(self):
        return [e for e in self.events() if e["kind"] == "analytics"]

    def sounds(self, events):
        return [e["clip"] for e in events if e["kind"] == "sound"]

    def launch(self):
        """Shoots one ball straight from the middle of the aim zone once aiming is open."""
        for _ in range(240):
            if self.static("BallContorller.canYouStartAiming"):
                break
            self.ok("step 1")
        self.ok(f"pointer down {LAUNCH_AT[0]} {LAUNCH_AT[1]}")
        self.ok("step 1")
        self.ok(f"pointer move {LAUNCH_AT[0]} {LAUNCH_AT[1] - 2.0}")
        self.ok("step 15")
        self.ok("pointer up")
        self.ok("step 2")
        balls = self.value("find tag Ball")
        assert balls, "no ball was launched"
        return balls[-1]


class GameCase(unittest.TestCase):
    def start(self, prefs=(), **options):
        game = Game(prefs, **options)
        self.addCleanup(game.close)
        return game


class UpgradesTest(GameCase):
    def test_a_new_player_sees_the_base_prices_and_values_and_one_purchase_moves_them(self):
        game = self.start([("int", "PlayerCurrentMoney", 1000)])
        game.enter("UpgradeSelect")
        labels = {name: (game.text(UPGRADES + name + "/Buy/Price"), game.text(UPGRADES + name + "/Amount"))
                  for name in ("Bounciness", "Bounces", "Speed")}
        self.assertEqual(labels, {"Bounciness": ("500", "0.50"), "Bounces": ("400", "3"), "Speed": ("600", "100")})

        game.events()
        game.click(UPGRADES + "Bounciness/Buy")
        game.ok("step 1")
        events = game.events()
        self.assertIn("comboSound", game.sounds(events))
        self.assertEqual(game.pref("BouncinessUpgradeStage"), 1)
        self.assertEqual(game.pref("PlayerCurrentMoney"), 500)
        self.assertAlmostEqual(game.pref("BouncinessUpgrade"), 0.55, places=5)
        self.assertEqual(game.pref("BouncinessPrice"), 1000)
        self.assertEqual(game.text(UPGRADES + "Bounciness/Buy/Price"), "1000")
        self.assertEqual(game.text(UPGRADES + "Bounciness/Amount"), "0.55")
        self.assertFalse(game.interactable(UPGRADES + "Bounciness/Buy"))
        self.assertTrue(game.interactable(UPGRADES + "Bounces/Buy"))
        names = [e["name"] for e in events if e["kind"] == "analytics"]
        self.assertIn("Bounciness Upgrade Stage1", names)

    def test_the_eleventh_purchase_is_the_last_whatever_the_money(self):
        game = self.start([("int", "PlayerCurrentMoney", 10_000_000), ("int", "BouncesUpgradeStage", 10)])
        game.enter("UpgradeSelect")
        self.assertEqual(game.text(UPGRADES + "Bounces/Buy/Price"), "409600")
        game.click(UPGRADES + "Bounces/Buy")
        game.ok("step 1")
        self.assertEqual(game.pref("BouncesUpgradeStage"), 11)
        self.assertEqual(game.text(UPGRADES + "Bounces/Buy/Price"), "819200")
        self.assertFalse(game.interactable(UPGRADES + "Bounces/Buy"))
        game.fail(f"click {UPGRADES}Bounces/Buy")

    def test_a_bounces_purchase_grows_the_next_ball_and_its_budget_on_a_fresh_profile(self):
        game = self.start([("int", "PlayerCurrentMoney", 400)])
        game.enter("UpgradeSelect")
        game.click(UPGRADES + "Bounces/Buy")
        game.ok("step 1")
        self.assertEqual(game.pref("NumberOfBounces"), 5)
        self.assertAlmostEqual(game.pref("BallSize"), 15.5, places=5)
        self.assertEqual(game.text(UPGRADES + "Bounces/Amount"), "4")

        game.enter("Level1")
        ball = game.launch()
        self.assertAlmostEqual(game.obj(ball)["localScale"][0], 15.5, places=4)
        self.assertEqual(game.value(f"get field {q(ball)} BallMotor._numberOfBounces"), 5)


class MarkersTest(GameCase):
    def test_the_first_colour_price_lights_the_markers_one_coin_less_does_not(self):
        for money, lit in ((200, True), (199, False)):
            with self.subTest(money=money):
                game = self.start([("int", "PlayerCurrentMoney", money)])
                game.enter("Menu")
                self.assertEqual(game.active("Canvas/UpgradesButton/Marker"), lit)
                game.enter("LevelSelect")
                self.assertEqual(game.active("Canvas/ShopButton/Marker"), lit)


class ColoursTest(GameCase):
    def tile(self, j):
        return f"{SHOP_COLOURS}Color{j}(Clone)"

    def test_a_fresh_profile_owns_colour_0_and_buying_one_moves_every_price(self):
        game = self.start([("int", "PlayerCurrentMoney", 600)])
        game.enter("Menu")  # the menu gives colour 0
        game.enter("UpgradeSelect")
        self.assertFalse(game.active(self.tile(0) + "/Lock"))
        self.assertEqual([game.text(self.tile(j) + "/Lock/Price") for j in range(1, 8)], ["200"] * 7)
        game.events()

        game.click(self.tile(3) + "/Lock")
        game.ok("step 1")
        events = game.events()
        self.assertEqual(game.pref("PlayerCurrentMoney"), 400)
        self.assertEqual(game.pref("SelectableColor3(Clone)"), 1)
        self.assertEqual(game.pref("AmountOfColorsBought"), 2)
        self.assertEqual(game.pref("CurrentColorPrice"), 400)
        self.assertFalse(game.active(self.tile(3) + "/Lock"))
        self.assertEqual([game.text(self.tile(j) + "/Lock/Price") for j in (1, 2, 4, 5, 6, 7)], ["400"] * 6)
        bought = [e for e in events if e["kind"] == "analytics" and e["name"] == "Color3(Clone) was bought"]
        self.assertEqual(len(bought), 1)
        self.assertEqual(bought[0]["params"], {"ColorPrice": 200, "SceneWhenColorWasBought": "UpgradeSelect"})
        self.assertIn("buttonClick", game.sounds(events))
        # 400 money at the price of 400: the tag is white; after the next purchase 0 < 800: grey.
        self.assertEqual(game.obj(self.tile(1) + "/Lock/Money")["color"], [1, 1, 1, 1])
        game.click(self.tile(1) + "/Lock")
        game.ok("step 1")
        self.assertEqual(game.obj(self.tile(2) + "/Lock/Money")["color"], [0.5, 0.5, 0.5, 1])

    def test_with_every_colour_owned_nothing_is_offered_and_nothing_reads_past_the_table(self):
        prefs = [("int", "AmountOfColorsBought", 8), ("int", "PlayerCurrentMoney", 100_000)]
        prefs += [("int", f"SelectableColor{j}(Clone)", 1) for j in range(8)]
        game = self.start(prefs)
        game.enter("UpgradeSelect")
        self.assertEqual([game.active(self.tile(j) + "/Lock") for j in range(8)], [False] * 8)
        self.assertGreater(game.pref("CurrentColorPrice"), 100_000, "no colour left to light the markers")
        problems = [e for e in game.events() if e["kind"] == "log" and e["level"] != "info"]
        self.assertEqual(problems, [])


class ColourChoiceTest(GameCase):
    def choices(self, game):
        return [p.rsplit("/", 1)[1] for p in game.value("find component ChooseThisColor")]

    def test_a_colour_bought_while_paused_is_offered_chosen_and_kept_for_the_run(self):
        game = self.start([("int", "PlayerCurrentMoney", 200)])
        game.enter("Menu")
        game.enter("Level1")
        self.assertEqual(self.choices(game), ["Color0(Clone)"])
        self.assertFalse(game.interactable(CARD + "Choices/Color0(Clone)"))

        game.click(PAUSE)
        game.ok("step 2")
        game.click(CARD + "Colours/Color3(Clone)/Lock")
        game.ok("step 1")
        self.assertEqual(game.pref("SelectableColor3(Clone)"), 1)
        game.click(CARD + "ResumeButton")
        game.ok("step 2")
        self.assertEqual(self.choices(game), ["Color0(Clone)", "Color3(Clone)"])

        game.click(PAUSE)
        game.ok("step 2")
        game.events()
        game.click(CARD + "Choices/Color3(Clone)")
        events = game.events()
        self.assertIn("colorPick", game.sounds(events))
        self.assertEqual(game.static("ChooseThisColor.chosenColorNumber"), 3)
        self.assertFalse(game.interactable(CARD + "Choices/Color3(Clone)"))
        self.assertTrue(game.interactable(CARD + "Choices/Color0(Clone)"), "back at the pointer release")
        game.click(CARD + "ResumeButton")
        self.assertEqual(game.obj(game.launch())["name"], "Ball3(Clone)")

        game.enter("Level2")
        self.assertEqual(game.obj(game.launch())["name"], "Ball3(Clone)")
        game.ok("restart")
        self.assertEqual(game.static("ChooseThisColor.chosenColorNumber"), 0)


SELECTED = [1.0, 0.7568627595901489, 0.2705882489681244, 1.0]  # the scene's frame colours
UNLOCKED = [0.8901960849761963, 0.95686274766922, 0.9450980424880981, 1.0]


class TrailsTest(GameCase):
    def frame(self, game, n):
        return game.obj(f"{TRAILS}Trail{n}/Window")["color"]

    def test_a_trail_bought_with_exactly_its_price_is_owned_not_chosen_until_selected(self):
        game = self.start([("int", "GemAmount", 10)])
        game.enter("UpgradeSelect")
        self.assertFalse(game.active(TRAILS + "Trail0/Buy"))
        self.assertEqual(self.frame(game, 0), SELECTED)
        self.assertTrue(game.interactable(TRAILS + "Trail2/Buy"))
        self.assertFalse(game.interactable(TRAILS + "Trail3/Buy"), "15 gems are more than 10")

        game.click(TRAILS + "Trail2/Buy")
        game.ok("step 1")
        self.assertEqual(game.pref("GemAmount"), 0)
        self.assertEqual(game.pref("TrailLock2"), 1)
        self.assertFalse(game.active(TRAILS + "Trail2/Buy"))
        self.assertIn(game.pref("ChosenBallTrail"), (None, 0))
        self.assertEqual(game.text("Canvas/GemPill/Gems"), "0")

        game.click(TRAILS + "Trail2")
        game.ok("step 1")
        self.assertEqual(game.pref("ChosenBallTrail"), 2)
        self.assertEqual(self.frame(game, 2), SELECTED)
        self.assertEqual(self.frame(game, 0), UNLOCKED, "at the tap trail 0's frame turns to the owned colour")

        game.enter("Level1")
        expected = game.value("get field GameController BallContorller.myArrayOfMaterialArray")[2]["trailMaterialArray"]
        ball = game.launch()
        self.assertEqual(game.value(f"get field {q(ball + '/Trail')} TrailRenderer.materials"), expected)


class GemOfferTest(GameCase):
    def open_offer(self, gems):
        game = self.start([("int", "GemAmount", gems)])
        game.enter("Level1")
        game.click(PAUSE)
        game.ok("step 2")
        game.click(CARD + "MoreBallsButton")
        self.assertTrue(game.active(OFFER))
        game.events()
        return game

    def test_one_gem_too_few_takes_nothing_and_keeps_the_window_open(self):
        game = self.open_offer(4)
        game.click(OFFER + "/Card/GemsButton")
        names = [e["name"] for e in game.analytics()]
        self.assertEqual(names, ["triedToSpendGemsForReward"])
        self.assertEqual(game.pref("GemAmount"), 4)
        self.assertTrue(game.active(OFFER))

    def test_exact_gems_pay_and_dispatch_when_the_video_rewards_are_in_the_level(self):
        game = self.open_offer(5)
        rewards = game.game.send("find component VideoAdImplementation")
        if not (rewards.get("ok") and rewards["value"]):
            # Until the video rewards are in the level nothing could be granted: no gems go.
            game.click(OFFER + "/Card/GemsButton")
            events = game.events()
            self.assertEqual(game.pref("GemAmount"), 5)
            self.assertTrue(game.active(OFFER))
            self.assertTrue(any(e["kind"] == "log" and "VideoAdImplementation" in e["text"] for e in events))
            return
        game.click(OFFER + "/Card/GemsButton")
        names = [e["name"] for e in game.analytics()]
        self.assertEqual(names, ["triedToSpendGemsForReward", "spentGemsForReward"])
        self.assertEqual(game.pref("GemAmount"), 0)
        self.assertFalse(game.active(OFFER))

    def test_money_changed_by_a_reward_shows_at_the_next_touch_release(self):
        game = self.open_offer(0)
        game.click(OFFER + "/Card/CloseButton")
        self.assertFalse(game.active(OFFER))
        game.ok("pref set int PlayerCurrentMoney 750")
        game.ok("step 1")
        self.assertEqual(game.text(CARD + "MoneyPill/Money"), "0")
        game.click(CARD + "ResumeButton")
        self.assertEqual(game.text(CARD + "MoneyPill/Money"), "750")


class RewardTimerTest(GameCase):
    def test_the_first_start_of_a_day_offers_the_video_a_later_one_shows_the_countdown(self):
        game = self.start()
        game.enter("Menu")
        self.assertTrue(game.interactable("Canvas/FreeGems"))
        self.assertEqual(game.text("Canvas/FreeGems/Timer"), "Free")
        self.assertEqual([game.pref(k) for k in ("DayOfAdReward", "MonthOfAdReward", "YearOfAdReward")], [1, 6, 2024])
        game.enter("LevelSelect")
        game.enter("Menu")
        self.assertFalse(game.interactable("Canvas/FreeGems"))
        self.assertEqual(game.value("get field Canvas/FreeGems RewardTimer.interval"), "14:00")
        self.assertEqual(game.text("Canvas/FreeGems/Timer"), "in 14h 00m", "the countdown names its units")


class AdFreeTest(GameCase):
    def test_too_few_gems_for_the_price_fire_the_animation_but_buy_no_time(self):
        game = self.start([("int", "GemAmount", 10)])
        game.enter("Level1")
        game.ok("set field NoAdsHandler NoAdsHandler.costOFAction 11")
        game.events()
        game.click("HUD/AdFree")
        self.assertIn("comboSound", game.sounds(game.events()))
        self.assertEqual(game.value("get field HUD/AdFree Animator.currentState"), "Tried")
        game.ok("step 1")
        self.assertEqual(game.static("NoAdsHandler.noAdsTimer"), 0)
        self.assertEqual(game.pref("GemAmount"), 10)

    def test_purchases_add_up_and_the_clock_stands_still_while_paused(self):
        game = self.start([("int", "GemAmount", 20)])
        game.enter("Level1")
        game.click("HUD/AdFree")
        game.click("HUD/AdFree")
        self.assertGreater(game.static("NoAdsHandler.noAdsTimer"), 599.9)
        self.assertEqual(game.pref("GemAmount"), 0)
        self.assertEqual(game.value("get field HUD/AdFree Animator.currentState"), "ShowTimer")
        game.click(PAUSE)
        game.ok("step 2")
        paused_at = game.static("NoAdsHandler.noAdsTimer")
        game.ok("wait 1")
        self.assertEqual(game.static("NoAdsHandler.noAdsTimer"), paused_at)
        self.assertEqual(game.text("HUD/AdFree/Countdown"), "09:59")

        # One clock for the run: the next level's button shows it, and it runs at game speed.
        game.click(CARD + "ResumeButton")
        game.enter("Level2")
        before = game.static("NoAdsHandler.noAdsTimer")
        game.ok("step 60")
        self.assertAlmostEqual(before - game.static("NoAdsHandler.noAdsTimer"), 1.0, delta=0.02)
        self.assertEqual(len(game.value("find component NoAdsHandler")), 1)
        self.assertTrue(game.active("HUD/AdFree/Countdown"), "the new level's button shows the time left")
        self.assertEqual(game.text("HUD/AdFree/Countdown")[:3], "09:")

    def test_after_the_ad_free_bundle_the_timer_button_is_gone(self):
        game = self.start([("text", "ShowAds", "false")])
        game.enter("Level1")
        self.assertFalse(game.obj("HUD/AdFree")["activeSelf"])
        game.enter("Level2")
        self.assertFalse(game.obj("HUD/AdFree")["activeSelf"])

    def test_too_few_gems_to_try_play_the_miss_sound(self):
        game = self.start([("int", "GemAmount", 9)])
        game.enter("Level1")
        game.events()
        game.click("HUD/AdFree")
        self.assertIn("missSound", game.sounds(game.events()))


class PauseTest(GameCase):
    def test_the_panel_is_in_at_once_the_game_frozen_and_resume_restores_normal_speed(self):
        game = self.start()
        game.enter("Level1")
        game.events()
        game.click(PAUSE)
        game.ok("step 2")  # 0.033 s: the slide takes 0.02 s
        self.assertEqual(game.obj(PAUSED)["localPosition"], [0, 0, 0])
        self.assertEqual(game.value("get scene")["timeScale"], 0)
        self.assertFalse(game.interactable(PAUSE))
        self.assertIn("gameWasPaused", [e["name"] for e in game.analytics()])
        game.fail(f"click {PAUSE}")

        game.click(CARD + "ResumeButton")
        game.ok("step 1")
        self.assertEqual(game.value("get scene")["timeScale"], 1)
        self.assertEqual(game.obj(PAUSED)["localPosition"], [2000, 0, 0])
        self.assertTrue(game.interactable(PAUSE))


if __name__ == "__main__":
    harness.main()
