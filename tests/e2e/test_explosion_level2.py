"""Level2's sun is an explosion obstacle: a launched ball that touches it sends its paint balls
one every tenth of a second from its centre; they paint and score, change no canvas object's
kind, never count against the balls, and freeze one contact after their budget is spent."""

import json
import os
import shutil
import tempfile
import unittest

import harness

GAME_CONTENT = os.path.join(harness.HERE, "..", "..", "content")
SUN = "Painting/Sun"
KIND_FLAGS = ["isObstacleDeafault", "isObstacleBouncer", "isObstacleGiver", "isObstacleExplosion",
              "isObstacleTaker", "isObstacleMover"]


def level_only_content(scenes=("Level2",)):
    """A copy of the game's content whose build list holds only `scenes`, so the game starts
    in the first (the player's own list begins with scenes these tests do not need).
    Returns (the folder to remove, the content folder)."""
    folder = tempfile.mkdtemp(prefix="pindrelle-levels-")
    content = os.path.join(folder, "content")
    shutil.copytree(GAME_CONTENT, content)
    with open(os.path.join(content, "build.json")) as f:
        build = json.load(f)
    build["scenes"] = list(scenes)
    with open(os.path.join(content, "build.json"), "w") as f:
        json.dump(build, f)
    return folder, content


class ExplosionOnLevel2Test(unittest.TestCase):
    def setUp(self):
        folder, content = level_only_content()
        self.addCleanup(shutil.rmtree, folder, True)
        # One bounce: the launched ball stops at the sun, so whatever happens next is the paint balls'.
        self.game = harness.Game("--seed", "5", content=content)
        self.addCleanup(self.game.close)
        self.game.ok("pref set int NumberOfBounces 1")
        self.game.ok("load Level2")
        self.game.ok("set object Tutorial active false")  # the streak tutorial would hold the aim
        self.game.ok("step 120")  # the level's set-up opens aiming after 1.7 s

    def paint_balls(self):
        return self.game.value("find tag ExplosionBall")

    def shoot_straight_up_at_the_sun(self):
        game = self.game
        game.ok("pointer down 0 1.4")
        game.ok("step 2")
        game.ok("pointer move 0 -6.3")  # a drag of 7.7 down: 12 m/s up
        game.ok("step 14")
        game.ok("pointer up")

    def canvas_objects(self):
        return [path for path in self.game.value("find component Points")]

    def kinds(self, paths):
        return {p: [self.game.value(f'get field "{p}" Points.{flag}') for flag in KIND_FLAGS] for p in paths}

    def test_the_sun_sends_four_paint_balls_that_paint_and_score_but_change_nothing_else(self):
        game = self.game
        self.assertTrue(game.value(f"get field {SUN} Points.isObstacleExplosion"))
        # The burst the sun uses is the first among its children (its template's own).
        burst_path = game.value(f"get field {SUN} Points._paintExplosion")
        burst = game.value(f'get field "{burst_path}" PaintExplosion.amountOfBallParticles')
        self.assertEqual(burst, 4)
        centre = game.value(f'get object "{burst_path}"')["position"]
        balls_before = game.value("get field GameController PlayerStats.currentNumberOfBalls")

        self.shoot_straight_up_at_the_sun()
        for _ in range(120):
            reply = game.ok("step 1")
            if not game.value('get object "Ball0(Clone)"')["simulated"]:
                break
        self.assertFalse(game.value('get object "Ball0(Clone)"')["simulated"], "the ball stopped at the sun")
        touched_at = reply["time"]
        self.assertFalse(game.value(f"get field {SUN} Points.isObstacleExplosion"), "the sun acted once")
        canvas = self.canvas_objects()
        kinds_after_the_ball = self.kinds(canvas)
        score_after_the_ball = game.value("get static LevelScore.score")
        self.assertEqual(game.value("get field GameController PlayerStats.currentNumberOfBalls"), balls_before - 1)
        self.assertTrue(game.value("get static BallContorller.canYouStartAiming"))
        game.ok("set static BallContorller.canYouStartAiming false")

        # One paint ball every 0.1 s of game time, each within 0.1 of the burst's centre.
        seen = []  # (path, game time after the touch); a new copy comes last in tree order
        for _ in range(60):
            reply = game.ok("step 1")
            paths = self.paint_balls()
            self.assertLessEqual(len(paths) - len(seen), 1, "one paint ball per frame at most")
            if len(paths) > len(seen):
                path = paths[-1]
                seen.append((path, reply["time"] - touched_at))
                x, y, _ = game.value(f'get object "{path}"')["position"]
                self.assertLessEqual(abs(x - centre[0]), 0.1 + 1e-4, path)
                self.assertLessEqual(abs(y - centre[1]), 0.1 + 1e-4, path)
        self.assertEqual(len(seen), burst)
        for k, (path, after) in enumerate(seen, start=1):
            self.assertAlmostEqual(after, 0.1 * k, delta=1.5 / 60, msg=f"paint ball {k} ({path})")

        game.ok("step 360")
        paint_balls = self.paint_balls()
        self.assertEqual(len(paint_balls), burst, "paint balls never set the sun off again")
        self.assertGreater(game.value("get static LevelScore.score"), score_after_the_ball, "paint balls score")
        paint = {tuple(round(c, 3) for c in game.value(f'get object "{p}"')["color"]) for p in paint_balls}
        painted = [p for p in canvas
                   if tuple(round(c, 3) for c in game.value(f'get object "{p}"')["color"]) in paint]
        self.assertTrue(painted, "paint balls paint the canvas")
        self.assertEqual(self.kinds(canvas), kinds_after_the_ball, "paint balls change no kinds")
        self.assertEqual(game.value("get field GameController PlayerStats.currentNumberOfBalls"), balls_before - 1)
        self.assertFalse(game.value("get field GameController PlayerStats.haveLost"))
        self.assertFalse(game.value("get static BallContorller.canYouStartAiming"), "paint balls never open aiming")

        frozen = 0
        for path in paint_balls:
            budget = game.value(f'get field "{path}" ExplosionBallParticleMotor._numberOfBounces')
            simulated = game.value(f'get object "{path}"')["simulated"]
            self.assertEqual(simulated, budget >= 0, f"{path}: budget 3, frozen at the fourth contact")
            frozen += 0 if simulated else 1
        self.assertGreater(frozen, 0)

    def test_a_paint_ball_widens_its_trail_to_a_whole_five_to_fourteen_within_a_second(self):
        game = self.game
        self.shoot_straight_up_at_the_sun()
        game.ok("step 60")
        path = self.paint_balls()[0]
        self.assertEqual(game.value(f'get object "{path}/Trail"')["widthMultiplier"], 1)
        game.ok(f'call "{path}" ExplosionBallParticleMotor.widenTheTrail')
        game.ok("step 70")
        width = game.value(f'get object "{path}/Trail"')["widthMultiplier"]
        self.assertEqual(width, round(width))
        self.assertTrue(5 <= width <= 14, width)
        game.ok("step 30")
        self.assertEqual(game.value(f'get object "{path}/Trail"')["widthMultiplier"], width)


if __name__ == "__main__":
    harness.main()
