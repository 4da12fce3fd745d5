"""The "Colour symbols" switch: stored from the settings panel, off by default; while on, a
launched ball, the aiming marker and every object it paints carry the colour's symbol."""

import unittest

import harness
from test_level_plans import GAME_CONTENT, play, read_plan, start_game




class ColourSymbolsTest(unittest.TestCase):
    def symbol(self, game, path):
        found = [p for p in game.value("find name ColourSymbol") if p.startswith(path + "/")]
        return game.value(f'get object "{found[0]}"')["activeSelf"] if found else None

    def test_the_settings_switch_stores_the_choice(self):
        with harness.Game(content=GAME_CONTENT) as game:
            game.open_menu_settings()
            state = "Canvas/SettingsPanel/Card/Symbols/Switch/State"
            self.assertEqual(game.value(f'get object "{state}"')["text"], "OFF")
            game.ok("click Canvas/SettingsPanel/Card/Symbols/Switch")
            game.ok("step 2")
            self.assertEqual(game.value(f'get object "{state}"')["text"], "ON")
            self.assertEqual(game.value("pref get ColourSymbols"), 1)
            game.ok("click Canvas/SettingsPanel/Card/Symbols/Switch")
            game.ok("step 2")
            self.assertEqual(game.value("pref get ColourSymbols"), 0)

    def test_balls_the_marker_and_painted_objects_carry_the_symbol_only_while_on(self):
        plan = read_plan("Level1")
        for on in (False, True):
            with self.subTest(on=on):
                game = start_game(plan)
                self.addCleanup(game.close)
                if on:
                    game.ok("pref set int ColourSymbols 1")
                won, _, trouble = play(game, plan)
                self.assertTrue(won, trouble)
                balls = game.value("find tag Ball")
                painted = [p for p in game.value("find tag Obstacle") if p.startswith("Painting/")]
                symbols = [self.symbol(game, p) for p in painted]
                if on:
                    self.assertTrue(all(self.symbol(game, b) for b in balls), "every launched ball")
                    self.assertTrue(self.symbol(game, "LaunchPoint/Marker"), "the aiming marker")
                    self.assertGreater(symbols.count(True), 3, "the objects the balls painted")
                else:
                    self.assertEqual(game.value("find name ColourSymbol"), [])


if __name__ == "__main__":
    harness.main()
