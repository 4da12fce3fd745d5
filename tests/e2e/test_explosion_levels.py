"""Levels 2 and 3 as content: each loads, draws a full picture, sets at least one explosion
obstacle whose burst has paint-ball templates, has a vertical mover, and asks for required
points that give a whole bonus per unlaunched ball."""

import os
import shutil
import tempfile
import unittest

import harness
import pictures
from test_explosion_level2 import level_only_content

KINDS = ["isObstacleDeafault", "isObstacleBouncer", "isObstacleGiver", "isObstacleExplosion",
         "isObstacleTaker", "isObstacleMover"]
PAINT_BALLS = ["PaintBallBlue", "PaintBallRed", "PaintBallGold", "PaintBallGreen",
               "PaintBallViolet", "PaintBallOrange", "PaintBallPink", "PaintBallTeal"]


class ExplosionLevelsTest(unittest.TestCase):
    def setUp(self):
        self.folder, self.content = level_only_content(["Level2", "Level3"])
        self.addCleanup(shutil.rmtree, self.folder, True)

    def check_level(self, game, name, required):
        game.ok(f"load {name}")
        game.ok("step 30")  # the canvas objects' 0.3 s set-up has applied their kinds
        self.assertEqual(game.value("get static LevelScore.requiredPointsForPublicUse"), required)
        self.assertEqual(required % 3, 0, "the endpoint pays required / 3 per unlaunched ball")

        explosions, vertical_movers = [], []
        for path in game.value("find component Points"):
            flags = {k: game.value(f'get field "{path}" Points.{k}') for k in KINDS}
            self.assertEqual(sum(flags.values()), 1, f"{path} has one kind: {flags}")
            if flags["isObstacleExplosion"]:
                explosions.append(path)
            if flags["isObstacleMover"] and game.value(f'get field "{path}" Points.moveVertically'):
                vertical_movers.append(path)
        self.assertTrue(explosions, f"{name} sets an explosion obstacle")
        self.assertTrue(vertical_movers, f"{name} has a vertical mover")
        for path in explosions:
            burst = game.value(f'get field "{path}" Points._paintExplosion')
            self.assertIsNotNone(burst, f"{path} has a PaintExplosion among its children")
            self.assertGreater(game.value(f'get field "{burst}" PaintExplosion.amountOfBallParticles'), 0)
            templates = game.value(f'get field "{burst}" PaintExplosion.explosionParticles')
            self.assertGreater(len(templates), 1, f"{path}: paint in several colours")
            for t in templates:
                self.assertIn(t["template"], PAINT_BALLS)

        shot = os.path.join(self.folder, f"{name}.png")
        game.ok(f"screenshot {shot}")
        width, height, colours = pictures.distinct_colours(shot)
        self.assertEqual((width, height), (1280, 720))
        self.assertGreater(colours, 50, f"{name} draws a full picture")

    def test_levels_two_and_three_are_complete_canvases_with_explosions(self):
        with harness.Game("--seed", "1", content=self.content) as game:
            for name, required in (("Level2", 69), ("Level3", 75)):
                with self.subTest(level=name):
                    self.check_level(game, name, required)
            errors = [e for e in game.value("events") if e.get("kind") == "log" and e.get("level") != "info"]
            self.assertEqual(errors, [], "the levels load without warnings")


if __name__ == "__main__":
    harness.main()
