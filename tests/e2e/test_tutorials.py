"""The tutorials of the first levels, the back key and the reveal effects, played through the
protocol on the real content: the delayed panel of a level won before, the first tutorial's
steps and events, a race through the panels before the hold, the tap tutorials, the shown
aim that cancels itself, the back key in the menu and elsewhere, the letters and rows that
come one by one."""

import os
import unittest

import harness

CONTENT = os.path.join(harness.HERE, "..", "..", "content")
FRAME = 1.0 / 60.0
CANVAS_PER_WORLD = 36.0  # 1080 canvas units over the camera's 30 world units


def overlap(a, b):
    """Whether two [minX, minY, maxX, maxY] boxes overlap."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def start(*args):
    return harness.Game("--clock", "2024-06-01T10:00:00", "--seed", "3", *args, content=CONTENT)


class TutorialsTest(unittest.TestCase):
    def game(self, *args):
        game = start(*args)
        self.addCleanup(game.close)
        return game

    def active(self, game, path):
        return game.value(f"get object {path}")["activeSelf"]

    def gate(self, game):
        return game.value("get static BallContorller.canYouStartAiming")

    def test_a_level_won_before_never_shows_its_delayed_panel(self):
        for won, shown in ((False, True), (True, False)):
            game = self.game()
            if won:
                game.ok("pref set int Level2Lock 1")
            game.ok("load Level1")
            game.ok("step 20")
            self.assertFalse(self.active(game, "Tutorial/Steps"))
            game.ok("step 20")  # 0.68 s after the load
            self.assertEqual(self.active(game, "Tutorial/Steps"), shown, f"won before: {won}")

    def test_the_first_tutorial_holds_the_aim_until_its_last_button_and_reports_its_steps(self):
        game = self.game("--store-install")
        game.ok("load Level1")
        game.ok("wait 2.6")  # the hold has landed, the curtain lets presses through
        self.assertFalse(self.gate(game))
        game.ok("events")
        for step in ("StepOne", "StepTwo", "StepThree"):
            game.ok(f"click Tutorial/Steps/{step}/Next")
        game.ok("step 13")
        self.assertTrue(self.gate(game))
        steps = [e["params"]["index"] for e in game.value("events")
                 if e["kind"] == "analytics" and e["name"] == "tutorialStep"]
        self.assertEqual(steps, [1, 2, 3])
        self.assertFalse(self.active(game, "Tutorial/Steps/Painter"))

    def test_racing_through_the_panels_before_the_hold_leaves_the_level_playable(self):
        game = self.game()
        game.ok("load Level1")
        game.ok("step 50")  # 0.85 s: the panels are up, the hold is due at 2 s
        for op in ("DeactivateFirstActivateSecond", "DeactivateSecondACtivateThird", "DeactivateThirdAndThePainter"):
            game.ok(f"call Tutorial/Steps FirstTutorialManager.{op}")
        game.ok("set object Tutorial/Demo active false")
        game.ok("wait 3")
        self.assertTrue(self.gate(game), "the release wins over the later hold")
        game.ok("pointer down -1 1.4")
        game.ok("step 15")
        game.ok("pointer up")
        game.ok("step 2")
        self.assertEqual(len(game.value("find tag Ball")), 1, "a shot fires")

    def test_the_fourth_tutorial_steps_one_message_per_tap_and_goes(self):
        game = self.game()
        game.ok("load Level5")
        messages = ["FirstMessage", "SecondMessage", "ThirdMessage", "ForthdMessage"]
        game.ok("pointer down 0 12")
        game.ok("pointer up")
        game.ok("step 2")
        self.assertTrue(self.active(game, "Tutorial/Steps/FirstMessage"), "taps in the first 2 s do nothing")
        game.ok("wait 2.5")
        self.assertFalse(self.gate(game))
        for shown in messages[1:] + [None]:
            game.ok("pointer down 0 12")
            game.ok("pointer up")
            game.ok("step 2")
            if shown:
                self.assertTrue(self.active(game, f"Tutorial/Steps/{shown}"), shown)
        game.ok("step 14")
        self.assertTrue(self.gate(game))
        self.assertFalse(self.active(game, "Tutorial/Steps"))

    def test_a_tap_on_a_tutorial_panel_reaches_nothing_under_it(self):
        def tap_screen(game, x, y):
            game.ok(f"pointer down-screen {x} {y}")
            game.ok("pointer up")
            game.ok("step 2")

        # Level7 over the pause menu, red owned: taps on a colour to buy and on +2 BALLS
        game = self.game()
        for key, value in (("PlayerCurrentMoney", 664), ('"SelectableColor1(Clone)"', 1),
                           ("AmountOfColorsBought", 2), ("CurrentColorPrice", 400)):
            game.ok(f"pref set int {key} {value}")
        game.ok("load Level7")
        game.ok("wait 3.2")
        for x, y in ((640, 432), (688, 360), (640, 460), (688, 360), (640, 460)):
            tap_screen(game, x, y)
            game.ok("wait 0.3")
        game.ok("wait 0.5")
        self.assertEqual(game.value("pref get PlayerCurrentMoney"), 664, "nothing was bought")
        self.assertIsNone(game.value('pref get "SelectableColor4(Clone)"'))
        self.assertFalse(self.active(game, "Panels/OfferWindow"), "no offer was opened")
        self.assertFalse(self.active(game, "Tutorial/Steps"))
        self.assertEqual(game.value("get scene")["timeScale"], 1.0)

        # Level2 and Level5 over the HUD: a tap on the pause button only steps the tutorial
        for level in (2, 5):
            game = self.game()
            game.ok(f"load Level{level}")
            game.ok("wait 3.1")
            tap_screen(game, 1222, 40)
            self.assertEqual(game.value("get scene")["timeScale"], 1.0, f"Level{level}: not paused")
            self.assertFalse(self.active(game, "Tutorial/Steps/" + ("FirstTask" if level == 2 else "FirstMessage")))

    def test_the_first_level_shows_one_instruction_at_a_time_and_its_panels_leave_the_top_row_free(self):
        game = self.game()
        game.ok("load Level1")
        game.ok("wait 2.6")
        top_row = []
        for path in game.value("find tag Obstacle"):
            box = game.value(f"get object {path}")["bounds"]
            if box[1] > 1.4:  # above the aim strip: what the first shots aim at
                top_row.append((path, [v * CANVAS_PER_WORLD for v in box]))
        self.assertTrue(top_row)
        for step in ("StepOne", "StepTwo", "StepThree"):
            panel = game.value(f"get object Tutorial/Steps/{step}")["bounds"]
            self.assertFalse(self.active(game, "Tutorial/Demo"), f"{step}: the banner waits for the panels")
            for path, box in top_row:
                self.assertFalse(overlap(panel, box), f"{step} covers {path}")
            body = game.value(f"get object Tutorial/Steps/{step}/Body")["text"]
            self.assertNotIn("dotted", body, "the strip has no dots")
            game.ok(f"click Tutorial/Steps/{step}/Next")
        self.assertTrue(self.active(game, "Tutorial/Demo/Watch"), "the banner comes after the last panel")

    def test_the_fifth_levels_panels_point_at_what_they_explain_and_a_tap_on_a_panel_takes_one_step(self):
        game = self.game()
        game.ok("load Level5")
        game.ok("wait 3")
        kinds = {"FirstMessage": ["isObstacleBouncer"], "SecondMessage": ["isObstacleGiver"],
                 "ThirdMessage": ["isObstacleExplosion"], "ForthdMessage": ["isObstacleTaker", "isObstacleMover"]}
        for panel, flags in kinds.items():
            path = f"Tutorial/Steps/{panel}"
            box = game.value(f"get object {path}")["bounds"]
            skip = game.value("get object Tutorial/Steps/Skip")["bounds"]
            self.assertFalse(overlap(box, skip), f"{panel}: SKIP lies outside the panel")
            pointers = [c["name"] for c in game.value(f"tree {path}")[0]["children"] if c["name"].startswith("Pointer")]
            pointed = []
            for pointer in pointers:
                target = game.value(f"get field {path}/{pointer} TutorialPointer.target")
                ring = game.value(f"get object {path}/{pointer}")["bounds"]
                at = game.value(f"get object {target}")["position"]
                self.assertAlmostEqual((ring[0] + ring[2]) / 2, at[0] * CANVAS_PER_WORLD, delta=8, msg=pointer)  # a mover moves on
                self.assertAlmostEqual((ring[1] + ring[3]) / 2, at[1] * CANVAS_PER_WORLD, delta=8, msg=pointer)
                pointed += [flag for flag in flags if game.value(f"get field {target} Points.{flag}")]
            self.assertEqual(sorted(pointed), sorted(flags), f"{panel} points at one of each kind it explains")
            # a tap on the panel, where the hand lands, takes one step and skips nothing
            game.ok(f"pointer down-screen {640 + (box[0] + 80) * 2 / 3} {360 - (box[1] + 60) * 2 / 3}")
            game.ok("pointer up")
            game.ok("step 2")
            self.assertFalse(self.active(game, path), panel)
            if panel != "ForthdMessage":
                self.assertTrue(self.active(game, "Tutorial/Steps"), f"{panel}: one step, not a skip")

    def test_the_shown_aim_reaches_the_quit_zone_and_the_next_touch_ends_the_tutorial(self):
        game = self.game()
        game.ok("load Level4")
        game.ok("wait 2.3")
        self.assertEqual(game.value("get object LaunchPoint")["position"][:2], [14.0, 1.399999976158142])
        game.ok("wait 1.2")
        self.assertTrue(self.active(game, "Tutorial/Demo/YourTurn"))
        self.assertEqual(game.value("find tag Ball"), [], "the cancelled aim used no ball")
        game.ok("pointer down 0 1.4")
        game.ok("step 2")
        self.assertFalse(self.active(game, "Tutorial/Demo"))

    def test_the_back_key_warns_in_the_menu_and_quits_on_a_second_press_within_the_warning(self):
        for apart, quits in ((1.0, True), (2.0, False)):
            game = self.game()
            game.ok("load Menu")
            game.ok("call CrossPromotion/Frame/Panel CrossPromoManager.HideCrossPromoPopup")
            game.ok("events")
            game.ok("key back")
            game.ok(f"wait {apart}")
            game.ok("key back")
            game.ok("step 1")
            events = game.value("events")
            warnings = [e for e in events if "You're about to quit" in (e.get("text") or "")]
            self.assertEqual({"kind": "quit"} in events, quits, f"{apart} s apart")
            self.assertEqual(len(warnings), 1 if quits else 2, f"{apart} s apart")

    def test_the_back_key_closes_the_open_promotion_popup_before_warning_or_leaving(self):
        for scene, after in (("Menu", "Menu"), ("FinalScene", "FinalScene")):
            game = self.game("--store-install")  # the close is reported to store installs only
            game.ok(f"load {scene}")
            game.ok("step 2")
            self.assertEqual(game.value("get object CrossPromotion/Frame/Panel")["localPosition"][1], 0.0)
            game.ok("events")
            game.ok("key back")
            game.ok("wait 1.6")
            events = game.value("events")
            self.assertNotEqual(game.value("get object CrossPromotion/Frame/Panel")["localPosition"][1], 0.0, scene)
            self.assertIn("Cross Promo Closed", [e.get("name") for e in events], scene)
            self.assertFalse([e for e in events if "You're about to quit" in (e.get("text") or "")], scene)
            self.assertNotIn({"kind": "quit"}, events, scene)
            self.assertEqual(game.value("get scene")["name"], after, scene)
            game.ok("key back")  # the popup is closed: the key does its own job again
            game.ok("wait 1.4")
            events = game.value("events")
            if scene == "Menu":
                self.assertTrue([e for e in events if "You're about to quit" in (e.get("text") or "")])
            else:
                self.assertEqual(game.value("get scene")["name"], "Menu")

    def test_the_back_key_leaves_the_level_list_for_the_menu(self):
        game = self.game()
        game.ok("load LevelSelect")
        game.ok("key back")
        game.ok("wait 1.4")
        self.assertEqual(game.value("get scene")["name"], "Menu")

    def test_the_menu_signs_the_games_name_and_the_final_scene_spells_its_thanks(self):
        game = self.game()
        game.ok("load Menu")
        game.ok("step 1")
        pen = game.value("find name SignatureBall(Clone)")
        self.assertEqual(len(pen), 1)
        first = game.value("get object Signature/Point0")["position"]
        self.assertEqual(game.value(f"get object {pen[0]}")["position"], first)
        self.assertFalse(game.value(f"get object {pen[0]}")["simulated"])
        game.ok("wait 12")
        points = game.value("find name Point56")
        self.assertEqual(game.value(f"get object {pen[0]}")["position"], game.value(f"get object {points[0]}")["position"])

        game.ok("load FinalScene")
        game.ok("step 2")
        self.assertFalse(self.active(game, "Canvas/Title/Letter0"))
        game.ok("step 12")
        self.assertTrue(self.active(game, "Canvas/Title/Letter0"))
        self.assertFalse(self.active(game, "Canvas/Title/Letter1"))

    def test_a_new_player_gets_through_every_tutorial_of_levels_1_to_7_and_then_shoots(self):
        def tap(game):
            game.ok("pointer down 0 12")
            game.ok("pointer up")
            game.ok("step 2")

        def clicks(*panels):
            return lambda game: [game.ok(f"click Tutorial/Steps/{p}/Next") for p in panels]

        def taps(count):
            return lambda game: [tap(game) for _ in range(count)]

        def touch_and_release(game):
            game.ok("wait 1.2")  # the shown aim reaches the quit zone
            game.ok("pointer down 0 12")
            game.ok("pointer up")
            game.ok("step 2")

        walks = {1: clicks("StepOne", "StepTwo", "StepThree"), 2: taps(2), 3: clicks("OutOfFrameTask", "SecondTask"),
                 4: touch_and_release, 5: taps(4), 6: clicks("FirstTask", "SecondTask", "ThirdTask", "ForthTask", "FifthTask"),
                 7: taps(5)}
        for level, walk in walks.items():
            game = self.game()
            game.ok(f"load Level{level}")
            game.ok("wait 3.1")  # the curtain has opened; every tutorial is up and counts taps
            walk(game)
            game.ok("wait 0.5")
            self.assertTrue(self.gate(game), f"Level{level}: the aim is free after the tutorial")
            game.ok("pointer down -1 1.4")
            game.ok("step 2")
            game.ok("pointer move -1 -4")
            game.ok("step 14")
            game.ok("pointer up")
            game.ok("step 2")
            self.assertEqual(len(game.value("find tag Ball")), 1, f"Level{level}: a shot fires")

    def test_the_colour_tutorials_say_and_offer_what_their_purchase_step_will_do(self):
        owned = (('"SelectableColor1(Clone)"', 1), ("AmountOfColorsBought", 2), ("CurrentColorPrice", 400))
        dear = (('"SelectableColor4(Clone)"', 1), ("AmountOfColorsBought", 2), ("CurrentColorPrice", 400))
        cases = (  # level, stored values, money, the panel that tells, its title, words of its body, button
            (6, (), 500, "ThirdTask", "Buy red", "costs 200 coins", "BUY RED"),
            (6, owned, 664, "ThirdTask", "Red is yours", "next colour costs 400", "NEXT"),
            (6, dear, 300, "ThirdTask", "Red costs 400", "you have 300", "NEXT"),
            (7, (), 150, "SecondTask", "A gift", "Tap to buy red", None),
            (7, owned, 664, "SecondTask", "Red is yours", "nothing to buy", None),
            (7, dear, 300, "SecondTask", "Red costs 400", "you have 300", None),
        )
        for level, stored, money, panel, title, words, button in cases:
            game = self.game()
            for key, value in stored + (("PlayerCurrentMoney", money),):
                game.ok(f"pref set int {key} {value}")
            game.ok(f"load Level{level}")
            game.ok("wait 3.2")
            if level == 6:
                game.ok("click Tutorial/Steps/FirstTask/Next")
                game.ok("click Tutorial/Steps/SecondTask/Next")
            else:
                game.ok("pointer down 0 12")
                game.ok("pointer up")
                game.ok("step 2")
            case = f"Level{level} with {money} coins, {dict(stored)}"
            self.assertTrue(self.active(game, f"Tutorial/Steps/{panel}"), case)
            self.assertEqual(game.value(f"get object Tutorial/Steps/{panel}/Title")["text"], title, case)
            self.assertIn(words, game.value(f"get object Tutorial/Steps/{panel}/Body")["text"], case)
            if button:
                self.assertEqual(game.value(f"get object Tutorial/Steps/{panel}/Next/Label")["text"], button, case)

    def test_the_colour_tutorials_buy_red_in_the_pause_menu_and_the_tap_one_chooses_it(self):
        for level, money, left in ((6, 500, 300), (6, 150, 150), (7, 500, 300), (7, 150, 0)):
            game = self.game()
            game.ok(f"pref set int PlayerCurrentMoney {money}")
            game.ok(f"load Level{level}")
            game.ok("wait 3.2")
            for step in range(5):
                if level == 6:
                    panel = ("FirstTask", "SecondTask", "ThirdTask", "ForthTask", "FifthTask")[step]
                    game.ok(f"click Tutorial/Steps/{panel}/Next")
                else:
                    game.ok("pointer down 0 12")
                    game.ok("pointer up")
                    game.ok("step 2")
                paused = game.value("get scene")["timeScale"] == 0.0
                self.assertEqual(paused, step < 3, f"Level{level} after step {step + 1}: paused from step 1 to 4")
            game.ok("step 20")
            self.assertTrue(self.gate(game))
            self.assertEqual(game.value("pref get PlayerCurrentMoney"), left, f"Level{level} with {money}")
            if level == 7:
                self.assertEqual(game.value("get static ChooseThisColor.chosenColorNumber"), 1, "red is chosen")
                self.assertFalse(self.active(game, "Tutorial/Steps"))


if __name__ == "__main__":
    harness.main()
