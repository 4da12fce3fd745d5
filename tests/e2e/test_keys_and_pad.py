"""Playing without the mouse: from the menu through a won Level1 to Level2 with key events
only, and again with a game controller's buttons and stick. The focus is moved and pressed
with Tab / the arrows / Enter (the d-pad, Back and A), the aim is a drag from the aim zone's
centre moved by the arrows (the stick) after sliding the launch point with Shift+arrows (the
shoulder buttons), and Space (A) shoots. The test reads where the focus is, as a player sees
its ring; every input is a `key` command."""

import os
import unittest

import harness

GAME_CONTENT = os.environ.get("PINDRELLE_CONTENT") or os.path.join(harness.HERE, "..", "..", "content")
DRAG_PER_FRAME = 0.1  # world units a held direction moves the drag each frame (6 per second)
SLIDE_PER_FRAME = 0.2  # world units a held slide moves the launch point each frame (12 per second)
# Three shots that win Level1 from a fresh profile with this seed and clock, each at its set
# time in the level: the drag (x, y) and how far the launch point slides first (the slides
# add up: the third starts at x 9.8).
WINNING_SHOTS = [(-1.8, -9.2, -4.4), (-0.3, -9.1, -0.2), (-5.1, -8.9, 14.4)]
AIM_ZONE_CENTRE = [0.0, 1.4]
FIRST_SHOT_FRAME = 900  # frames after Level1 comes, past its lessons
FRAMES_BETWEEN_SHOTS = 1200


class Keyboard:
    """The player's hands on a keyboard."""

    names = {"tab": "tab", "enter": "enter", "left": "left", "right": "right", "up": "up", "down": "down",
             "slide-left": "slide-left", "slide-right": "slide-right", "shoot": "shoot", "back": "back"}

    def __init__(self, game):
        self.game = game

    def tap(self, key, frames=1):
        self.game.ok(f"key {self.names[key]}")
        self.game.ok(f"step {frames}")

    def hold(self, key, frames):
        self.game.ok(f"key {self.names[key]} down")
        self.game.ok(f"step {frames}")
        self.game.ok(f"key {self.names[key]} up")

    def drag(self, dx, dy):
        for along, positive, negative in ((dx, "right", "left"), (dy, "up", "down")):
            frames = round(abs(along) / DRAG_PER_FRAME)
            if frames:
                self.hold(positive if along > 0 else negative, frames)


class Controller(Keyboard):
    """The same hands on a game controller: the d-pad, Back, A, B, the shoulders and the stick."""

    names = {"tab": "pad-back", "enter": "pad-a", "left": "pad-left", "right": "pad-right", "up": "pad-up",
             "down": "pad-down", "slide-left": "pad-lb", "slide-right": "pad-rb", "shoot": "pad-a", "back": "pad-b"}

    def drag(self, dx, dy):
        # The stick fully over moves the drag as fast as a key.
        for along, axes in ((dx, (1, 0)), (dy, (0, 1))):
            frames = round(abs(along) / DRAG_PER_FRAME)
            if frames:
                sign = 1 if along > 0 else -1
                self.game.ok(f"key stick {axes[0] * sign} {axes[1] * sign}")
                self.game.ok(f"step {frames}")
                self.game.ok("key stick 0 0")


class KeysAndPadTest(unittest.TestCase):
    def start(self):
        game = harness.Game("--seed", "1", "--clock", "2026-06-01T12:00:00", content=GAME_CONTENT)
        self.addCleanup(game.close)
        game.ok("pref set int HasAcceptedTermsAndPrivacyPolica 1")
        game.ok("restart")
        return game

    def wait_for_scene(self, game, name, frames=900):
        """Steps until the scene is loaded; returns the frame it came at."""
        for _ in range(frames):
            scene = game.value("get scene")
            if scene["name"] == name:
                return scene["frame"]
            game.ok("step 1")
        self.fail(f"the scene {name} never came (still {game.value('get scene')['name']})")

    def step_to(self, game, frame):
        now = game.value("get scene")["frame"]
        self.assertLessEqual(now, frame, "the shot comes later than planned")
        if frame > now:
            game.ok(f"step {frame - now}")

    def focus_to(self, game, hands, ending, presses=40):
        """Moves the focus on until it shows on the button whose path ends so."""
        for _ in range(presses):
            hands.tap("tab")
            focused = game.value("get focus")
            if focused and focused.endswith(ending):
                return focused
        self.fail(f"the focus never reached a button ending in {ending}")

    def press(self, game, hands, ending, frames=1):
        self.focus_to(game, hands, ending)
        hands.tap("enter", frames)

    def through_the_tutorial(self, game, hands, then_frames=120):
        game.ok("step 240")  # the curtain lifts and the first step panel comes
        for _ in range(200):
            if game.value("get static BallContorller.canYouStartAiming"):
                if then_frames:
                    game.ok(f"step {then_frames}")  # the shown aim of the level's first lesson starts
                return
            focused = game.value("get focus")
            if focused and "Tutorial/Steps" in focused and focused.endswith("Next"):
                hands.tap("enter", 10)
            else:
                hands.tap("tab", 5)
        self.fail("the aim never opened after the tutorial's steps")

    def settle(self, game):
        for _ in range(80):
            if game.value("get static BallContorller.canYouStartAiming") or self.won(game):
                return
            game.ok("step 20")

    def won(self, game):
        return game.value("get field GameController PlayerStats.haveWon")

    def shoot(self, game, hands, dx, dy, slide):
        balls = game.value("get field GameController PlayerStats.currentNumberOfBalls")
        frames = round(abs(slide) / SLIDE_PER_FRAME)
        if frames:
            hands.hold("slide-right" if slide > 0 else "slide-left", frames)
        hands.drag(dx, dy)
        game.ok("step 12")
        # The aim is a drag from the launch point, with the dots showing the path as for a finger.
        self.assertAlmostEqual(game.value("get field GameController BallContorller.ballDirection")[0], dx, delta=0.15)
        self.assertTrue(game.value("get object Indicator3")["activeSelf"])
        self.assertIsNone(game.value("get focus"))  # aiming hid the focus: Enter / A shoot
        hands.tap("shoot")
        self.assertEqual(game.value("get field GameController PlayerStats.currentNumberOfBalls"), balls - 1)
        self.settle(game)

    def play_menu_to_level2(self, hands_of):
        game = self.start()
        hands = hands_of(game)
        self.wait_for_scene(game, "Menu")
        game.ok("step 200")
        self.press(game, hands, "CrossPromotion/Frame/Panel/Card/CloseButton", 30)
        self.press(game, hands, "Canvas/PlayButton")
        self.wait_for_scene(game, "LevelSelect")
        game.ok("step 150")
        self.press(game, hands, "Level1(Clone)")
        arrived = self.wait_for_scene(game, "Level1")
        self.through_the_tutorial(game, hands)
        # Each shot starts at a set time in the level, however long the menus took: the movers
        # stand where they stood when the shots were found.
        for number, (dx, dy, slide) in enumerate(WINNING_SHOTS):
            self.step_to(game, arrived + FIRST_SHOT_FRAME + number * FRAMES_BETWEEN_SHOTS)
            self.assertTrue(game.value("get static BallContorller.canYouStartAiming"))
            self.shoot(game, hands, dx, dy, slide)
            if self.won(game):
                break
        self.assertTrue(self.won(game), f"Level1 not won: score {game.value('get static LevelScore.score')}")
        game.ok("wait 3")
        # Over the won panel the directions move the focus: nothing aims any more.
        hands.tap("down")
        self.assertIsNotNone(game.value("get focus"))
        self.assertFalse(game.value("get object Indicator3")["activeSelf"])
        self.press(game, hands, "Panels/GameWon/Card/Nav/Next")
        self.wait_for_scene(game, "Level2")
        return game

    def test_a_level_won_and_the_next_started_with_keys_only(self):
        self.play_menu_to_level2(Keyboard)

    def test_the_same_with_a_game_controller(self):
        self.play_menu_to_level2(Controller)

    def test_the_back_key_cancels_an_aim_of_the_keys_before_it_opens_the_pause_panel(self):
        game = self.start()
        game.ok("load Level8")
        game.ok("step 200")
        hands = Controller(game)
        hands.drag(-3, -4)
        self.assertTrue(game.value("get object Indicator3")["activeSelf"])
        for got, centre in zip(game.value("get object LaunchPoint")["position"], AIM_ZONE_CENTRE):
            self.assertAlmostEqual(got, centre, places=5)
        hands.tap("back")
        self.assertFalse(game.value("get object Indicator3")["activeSelf"])
        self.assertEqual(game.value("get scene")["timeScale"], 1.0)  # no pause yet
        self.assertEqual(game.value("get field GameController PlayerStats.currentNumberOfBalls"),
                         game.value("get field GameController PlayerStats.numberOfBalls"))
        hands.tap("back")
        self.assertEqual(game.value("get scene")["timeScale"], 0.0)  # now the pause panel
        # With the panel open the arrows move the focus (onto the panel's buttons) instead of aiming.
        game.ok("step 30")
        hands.tap("down")
        self.assertIn("GamePaused", game.value("get focus"))
        self.assertFalse(game.value("get object Indicator3")["activeSelf"])

    def test_keys_that_aim_before_the_first_lessons_shown_aim_keep_their_aim(self):
        game = self.start()
        game.ok("load Level1")
        hands = Keyboard(game)
        self.through_the_tutorial(game, hands, then_frames=0)
        hands.hold("down", 150)  # past the moment the shown aim would start (about 1.8 s)
        self.assertEqual(game.value("get field GameController BallContorller.startingTouchPosition")[0], 0.0)
        self.assertAlmostEqual(game.value("get field GameController BallContorller.ballDirection")[1], -10.0, delta=0.01)  # the longest drag
        hands.tap("shoot")
        self.assertEqual(len(game.value("find tag Ball")), 1)

    def test_the_shown_aim_of_a_lesson_gives_way_to_the_keys(self):
        game = self.start()
        game.ok("load Level4")  # its lesson drags a shown aim into the cancel zone
        for _ in range(100):  # until the shown aim has touched down
            if game.value("get field GameController BallContorller.startingTouchPosition")[0] != 0.0:
                break
            game.ok("step 5")
        self.assertTrue(game.value("get object Tutorial/Demo/OutOfFrame")["activeSelf"])
        self.assertNotEqual(game.value("get field GameController BallContorller.startingTouchPosition")[0], 0.0)
        Keyboard(game).drag(-2, -2)
        self.assertEqual(game.value("get field GameController BallContorller.startingTouchPosition")[0], 0.0)
        self.assertTrue(game.value("get object Tutorial/Demo/YourTurn")["activeSelf"])
        Keyboard(game).tap("shoot")
        self.assertEqual(len(game.value("find tag Ball")), 1)

    def test_bad_key_commands_say_what_they_take(self):
        game = self.start()
        self.assertIn("no key named 'jump'", game.fail("key jump"))
        self.assertIn("pad-a", game.fail("key jump"))
        self.assertIn("down, up or nothing", game.fail("key left sideways"))
        self.assertIn("-1..1", game.fail("key stick 2 0"))
        game.ok("key pad-x")  # a button that means nothing in this game
        game.ok("key left down")
        game.ok("key left up")


if __name__ == "__main__":
    harness.main()
