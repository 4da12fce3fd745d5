"""The "Long aim line" switch: stored from the settings panel, off by default; while on, an aim
in a level shows the line on to the first contact and the ring there."""

import unittest

import harness
from test_level_plans import GAME_CONTENT


SWITCH = "Canvas/SettingsPanel/Card/AimLine/Switch"


class LongAimLineTest(unittest.TestCase):
    def test_the_settings_switch_stores_the_choice_and_the_aim_shows_the_line(self):
        with harness.Game(content=GAME_CONTENT) as game:
            game.open_menu_settings()
            self.assertEqual(game.value(f'get object "{SWITCH}/State"')["text"], "OFF")
            self.assertIn(game.value("pref get LongAimLine"), (None, 0), "off until switched on")
            game.ok("click " + SWITCH)
            game.ok("step 2")
            self.assertEqual(game.value(f'get object "{SWITCH}/State"')["text"], "ON")
            self.assertEqual(game.value("pref get LongAimLine"), 1)

            game.ok("load Level8")
            game.ok("step 120")
            game.ok("pointer down 0 1.4")
            game.ok("step 1")
            game.ok("pointer move 2 -6")  # up and a little left, into the lane of carts
            game.ok("step 10")
            ring = game.value("get object AimContactRing")
            self.assertTrue(ring["activeSelf"])
            cart = game.value('get object "Painting/Cart2"')["bounds"]
            x, y = ring["position"][:2]
            self.assertLess(y, cart[1], "the ring rests under the cart it touches")
            self.assertGreater(y, cart[1] - 1.2)
            self.assertTrue(game.value("get object LongAimDot0")["activeSelf"])
            game.ok("pointer move 21.5 -6")  # cancel
            game.ok("step 1")
            game.ok("pointer up")
            game.ok("step 1")
            self.assertFalse(game.value("get object AimContactRing")["activeSelf"])
            self.assertFalse(game.value("get object LongAimDot0")["activeSelf"])


if __name__ == "__main__":
    harness.main()
