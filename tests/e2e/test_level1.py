"""Level1 in play through the protocol: the aiming gate, a shot and the ways an aim is
cancelled, the trajectory dots, the score line, a ball spending its bounces, and the loss
when the last ball stops."""

import math
import os
import unittest

import harness

# The game's own content, or the copy PINDRELLE_CONTENT names (a private one under trial).
GAME_CONTENT = os.environ.get("PINDRELLE_CONTENT") or os.path.join(harness.HERE, "..", "..", "content")

FRAME = 1.0 / 60.0       # seconds of game time per frame at time scale 1
GATE_OPENS = 1.7         # seconds of game time after the load before the first touch counts
PARKED = [100.0, 100.0]  # where the launch point and the unused dots wait
CENTRE = (0.0, 1.4)      # inside the aim zone, clear of every canvas object
CLEAR_DROP = (-1.0, 1.4)  # a ball let fall from here meets only the floor
DOTS = 16


class Level1Game:
    """A headless game in Level1 with the steps of an aim spelled out."""

    def __init__(self, prefs=(), statics=()):
        self.game = harness.Game(content=GAME_CONTENT)
        for kind, key, value in prefs:
            self.game.ok(f"pref set {kind} {key} {value}")
        for name, value in statics:
            self.game.ok(f"set static {name} {value}")
        self.time = self.game.ok("load Level1")["time"]
        self.loaded_at = self.time
        # These tests play the bare canvas: Level1's tutorials (tested on their own) stay off.
        self.game.ok("set object Tutorial active false")

    def close(self):
        self.game.close()

    def ok(self, command):
        reply = self.game.ok(command)
        self.time = reply.get("time", self.time)
        return reply

    def value(self, command):
        return self.game.value(command)

    def step(self, frames=1):
        return self.ok(f"step {frames}")

    def open_gate(self):
        """Steps to the first frame on which the shot controller accepts a touch."""
        self.step(round((self.loaded_at + GATE_OPENS - self.time) / FRAME) + 1)
        assert self.gate(), "the aiming gate did not open 1.7 s after the load"

    def gate(self):
        return self.value("get static BallContorller.canYouStartAiming")

    def touch(self, x, y):
        self.ok(f"pointer down {x} {y}")
        self.step()

    def drag_to(self, x, y, frames=1):
        self.ok(f"pointer move {x} {y}")
        self.step(frames)

    def release(self):
        self.ok("pointer up")
        self.step()

    def shoot(self, start, drag=(0.0, 0.0), held_frames=15):
        """Touch at start, drag by `drag`, hold `held_frames` frames in all, release."""
        self.touch(*start)
        self.drag_to(start[0] + drag[0], start[1] + drag[1], held_frames - 1)
        self.release()

    def win_with_score(self, score):
        """Sets the score, fires a ball and puts it on the endpoint: the win of a real shot."""
        self.ok(f"set static LevelScore.score {score}")
        self.open_gate()
        self.shoot(CLEAR_DROP, held_frames=15)
        endpoint = self.obj("Endpoint")["position"]
        self.ok(f'set object "{self.balls()[-1]}" position [{endpoint[0]}, {endpoint[1]}, 0]')
        self.step(2)

    def lose(self):
        """Shoots every ball away, each let fall on the floor, and waits out the loss."""
        self.open_gate()
        while self.balls_to_shoot() > 0:
            self.shoot(CLEAR_DROP)
            if self.balls_to_shoot() > 0:
                self.wait_for_gate()
        for _ in range(300):
            self.step()
            if self.field("GameController", "PlayerStats.haveLost"):
                break
        self.ok("wait 1.1")

    def field(self, path, name):
        return self.value(f'get field "{path}" {name}')

    def obj(self, path):
        return self.value(f'get object "{path}"')

    def balls(self):
        return self.value("find tag Ball")

    def balls_to_shoot(self):
        return self.field("GameController", "PlayerStats.currentNumberOfBalls")

    def dots_shown(self):
        return [self.obj(f"Indicator{i}")["activeSelf"] for i in range(DOTS)]

    def wait_for_gate(self, limit_frames=900):
        """Steps until the gate reopens (the ball in flight stopped); returns the frames taken."""
        for frame in range(1, limit_frames + 1):
            self.step()
            if self.gate():
                return frame
        raise AssertionError(f"the ball did not stop within {limit_frames} frames")


class Level1TestCase(unittest.TestCase):
    def play(self, **kwargs):
        level = Level1Game(**kwargs)
        self.addCleanup(level.close)
        return level

    def assert_nothing_fired(self, level, balls_before):
        self.assertEqual(level.balls(), [])
        self.assertEqual(level.balls_to_shoot(), balls_before)
        self.assertEqual(level.obj("LaunchPoint")["position"][:2], PARKED)
        self.assertEqual(level.dots_shown(), [False] * DOTS)

    def assert_near(self, point, expected, tolerance=1e-4):
        self.assertLess(math.dist(point[:2], expected[:2]), tolerance, f"{point} is not at {expected}")


class CanvasTest(Level1TestCase):
    def test_the_canvas_holds_a_dozen_paintable_objects_of_several_shapes_with_a_taker_and_a_mover(self):
        level = self.play()
        level.step(30)  # 0.5 s: every canvas object has applied its kind
        paths = level.value("find tag Obstacle")
        self.assertGreaterEqual(len(paths), 12)
        shapes, points = set(), set()
        for path in paths:
            with self.subTest(path):
                components = level.obj(path)["components"]
                for needed in ("SpriteRenderer", "Animator", "Points"):
                    self.assertIn(needed, components)
                self.assertFalse(level.field(path, "Collider2D.isTrigger"), "the first collider is solid")
                self.assertEqual(level.obj(path)["layer"], "Obstacles")
                self.assertIsNotNone(level.field(path, "Points.bouncingMaterial"))
                looks = {"bouncerObstacle": "Bouncer", "giverObstacle": "Giver", "explosionObstacle": "Explosion",
                         "bounceTaker": "Taker"}
                for field, look in looks.items():
                    self.assertEqual(level.field(path, f"Points.{field}"), f"{path}/{look}")
                shapes.add(level.field(path, "SpriteRenderer.shape"))
                points.add(level.field(path, "Points.pointsGainedByCollisionOnThisObject"))
        self.assertGreaterEqual(len(shapes), 4)
        self.assertGreaterEqual(len(points), 3)
        kinds = {path: (level.field(path, "Points.isObstacleTaker"), level.field(path, "Points.isObstacleMover"))
                 for path in paths}
        takers = [p for p, (taker, _) in kinds.items() if taker]
        movers = [p for p, (_, mover) in kinds.items() if mover]
        self.assertTrue(takers and movers, "a scene-set taker and a scene-set mover")
        self.assertTrue(level.obj(f"{takers[0]}/Taker")["activeSelf"], "a taker shows its spikes")
        before = level.obj(movers[0])["position"]
        level.step(30)
        self.assertNotEqual(level.obj(movers[0])["position"], before, "a mover moves")
        for wall in ("Frame/LeftWall", "Frame/RightWall", "Frame/Floor"):
            self.assertNotEqual(level.obj(wall)["tag"], "Obstacle")
        for trigger in ("BiggerBounce", "BonusBounce", "Explosion", "Spikes"):
            level.ok(f'call "{paths[0]}" Animator.SetTrigger {trigger}')
            level.step()
            self.assertEqual(level.field(paths[0], "Animator.currentState"), trigger, "the look animations answer")

    def test_an_aim_may_begin_anywhere_on_the_aim_pad(self):
        level = self.play()
        level.open_gate()
        refused = []
        for x in (-16.5, -12.0, -6.0, 0.0, 6.0, 12.0, 14.0, 16.5):
            for y in (0.0, 1.4, 2.8):
                level.touch(x, y)
                if not level.field("GameController", "BallContorller._canShoot"):
                    refused.append((x, y))
                level.release()
        self.assertEqual(refused, [], "touches refused on the pad (outside the aim zone, or on an obstacle)")
        self.assertEqual(level.balls(), [], "quick taps fire nothing")

    def test_the_endpoint_opens_in_the_first_frame_the_score_reaches_the_requirement(self):
        level = self.play()
        level.open_gate()
        required = level.field("HUD/TopBar/Score", "LevelScore.pointsNeededToFinishLevel")
        self.assertNotEqual(level.field("Endpoint", "Animator.currentState"), "ActivateEndpoint")
        level.ok(f"set static LevelScore.score {required - 1}")
        level.step()
        self.assertFalse(level.field("HUD/TopBar/Score", "LevelScore.wasAnimationActivated"))
        level.ok(f"set static LevelScore.score {required}")
        level.step()
        self.assertTrue(level.field("HUD/TopBar/Score", "LevelScore.wasAnimationActivated"))
        self.assertEqual(level.field("Endpoint", "Animator.currentState"), "ActivateEndpoint")


class AimingGateTest(Level1TestCase):
    def test_before_1_7_s_nothing_a_pointer_does_shows_or_fires_then_the_gate_opens(self):
        level = self.play()
        balls = level.balls_to_shoot()
        self.assertFalse(level.gate())
        level.step(59)  # 1 s after the load: the dots exist by now, the gate is still closed
        self.assertEqual(len(level.value("find name Indicator0")), 1)
        level.touch(*CENTRE)
        level.drag_to(-6.0, -3.0, 20)
        self.assertEqual(level.obj("LaunchPoint")["position"][:2], PARKED)
        self.assertEqual(level.dots_shown(), [False] * DOTS)
        self.assertFalse(level.obj("QuitAimingZone/Look")["activeSelf"])
        level.release()
        self.assertLess(level.time - level.loaded_at, GATE_OPENS)
        self.assert_nothing_fired(level, balls)
        self.assertFalse(level.gate())
        level.step(round((level.loaded_at + GATE_OPENS - level.time) / FRAME) - 1)
        self.assertFalse(level.gate(), "the gate opened before 1.7 s")
        level.step(2)
        self.assertTrue(level.gate())


class ShotTest(Level1TestCase):
    def test_a_touch_drag_hold_and_release_launch_one_copy_of_the_chosen_colours_ball(self):
        colours = {}
        for colour in (0, 3):
            with self.subTest(colour=colour):
                level = self.play(statics=[("ChooseThisColor.chosenColorNumber", colour)])
                template = level.field("LaunchPoint", "SpawnBall.BallList")[colour]["template"]
                balls = level.balls_to_shoot()
                level.open_gate()
                self.assertEqual(len(level.value("find name BallIcon(Clone)")), balls, "one icon per ball")
                level.touch(*CENTRE)
                self.assert_near(level.obj("LaunchPoint")["position"], CENTRE)
                level.step()  # the quit-aiming zone's show animation runs in the next advance
                self.assertTrue(level.obj("QuitAimingZone/Look")["activeSelf"])
                level.drag_to(-6.0, -3.0, 13)
                self.assertGreater(level.field("GameController", "BallContorller.clickTimer"), 0.15)
                level.release()

                self.assertEqual(level.balls(), [f"{template}(Clone)"])
                self.assertEqual(level.balls_to_shoot(), balls - 1)
                self.assertFalse(level.gate())
                ball = level.obj(f"{template}(Clone)")
                colours[colour] = ball["color"]
                self.assertEqual(ball["color"], level.value("get static BallContorller.ballColor"))
                self.assertEqual(ball["color"], level.obj("Indicator0")["color"], "the dots showed the ball's colour")
                self.assertEqual(level.obj("LaunchPoint")["position"][:2], PARKED)
                self.assertEqual(level.dots_shown(), [False] * DOTS)
                level.step(3)  # the new ball starts, then pushes itself off in the next physics step
                self.assertFalse(level.obj("QuitAimingZone/Look")["activeSelf"])
                vx, vy = level.obj(f"{template}(Clone)")["velocity"]
                self.assertGreater(vx, 0.0, "the ball flies opposite to the drag")
                self.assertGreater(vy, 0.0, "the ball flies opposite to the drag")
                self.assertEqual(len(level.value("find name BallIcon(Clone)")), balls - 1)
        self.assertNotEqual(colours[0], colours[3])

    def test_short_holds_touches_outside_the_aim_zone_and_releases_over_the_quit_zone_fire_nothing(self):
        cases = {
            "a hold of a tenth of a second": (CENTRE, (-6.0, -3.0), 6),
            "a hold of 0.15 s or less": (CENTRE, (-6.0, -3.0), 8),
            "a touch outside the aim zone": ((0.0, -6.5), (-4.0, -4.0), 30),
            "a touch above the aim zone": ((-15.0, 13.5), (0.0, -5.0), 30),
            "a release over the quit-aiming zone": ((14.0, 1.4), (6.9, -7.75), 30),
        }
        level = self.play()
        level.open_gate()
        balls = level.balls_to_shoot()
        for name, (start, drag, held) in cases.items():
            with self.subTest(name):
                level.shoot(start, drag, held)
                self.assert_nothing_fired(level, balls)
                self.assertTrue(level.gate(), "a cancelled aim keeps the gate open")
                level.step()
                self.assertFalse(level.obj("QuitAimingZone/Look")["activeSelf"])

    def test_the_quit_zone_lies_on_the_right_drag_and_never_on_its_mirror_image(self):
        level = self.play()
        level.open_gate()
        hits = {}
        for start, end in (((14.0, 1.4), (20.9, -6.35)), ((-12.0, 1.4), (-18.9, -6.35))):
            level.touch(*start)
            self.assertTrue(level.field("GameController", "BallContorller._canShoot"), f"{start} is in the aim zone")
            seen = []
            for k in range(1, 11):
                level.drag_to(start[0] + (end[0] - start[0]) * k / 10, start[1] + (end[1] - start[1]) * k / 10)
                seen.append(level.field("GameController", "BallContorller.quitAimingHit"))
            hits[start[0]] = seen
            level.release()
        self.assertIn(True, hits[14.0][:-1], "the drag from (14, 1.4) reaches the quit zone before its end")
        self.assertTrue(hits[14.0][-1])
        self.assertEqual(hits[-12.0], [False] * 10)
        self.assertEqual(len(level.balls()), 1, "only the left drag fires")


class TrajectoryDotsTest(Level1TestCase):
    def test_sixteen_dots_show_after_a_tenth_of_a_second_of_holding_and_hide_at_the_release(self):
        level = self.play()
        level.open_gate()
        self.assertEqual([len(level.value(f"find name Indicator{i}")) for i in range(DOTS)], [1] * DOTS)
        self.assertEqual(level.value(f"find name Indicator{DOTS}"), [])
        level.touch(*CENTRE)
        level.drag_to(-6.0, -3.0, 4)  # 5 held frames: 0.083 s
        self.assertEqual(level.dots_shown(), [False] * DOTS)
        level.step(5)  # 10 held frames: 0.167 s
        self.assertEqual(level.dots_shown(), [True] * DOTS)
        dots = [level.obj(f"Indicator{i}") for i in range(DOTS)]
        colour = level.value("get static BallContorller.ballColor")
        self.assertEqual({tuple(d["color"]) for d in dots}, {tuple(colour)})
        scales = [d["localScale"][0] for d in dots]
        self.assertEqual(scales, sorted(scales, reverse=True), "each dot is smaller than the one before")
        first = dots[0]["position"]
        self.assertLess(math.dist(first[:2], CENTRE), 2.0, "dot 0 sits next to the launch point")
        self.assertGreater(dots[5]["position"][0], CENTRE[0], "the path runs opposite to the drag")
        level.release()
        self.assertEqual(level.dots_shown(), [False] * DOTS)

    def test_the_ball_flies_along_the_dots(self):
        level = self.play()
        level.open_gate()
        level.touch(*CENTRE)
        level.drag_to(-6.0, -3.0, 14)
        dots = [level.obj(f"Indicator{i}")["position"][:2] for i in range(6)]  # the first 0.45 s of flight
        level.release()
        ball = level.balls()[0]
        path = [level.obj(ball)["position"][:2]]
        for _ in range(30):
            level.step()
            path.append(level.obj(ball)["position"][:2])
        for i, dot in enumerate(dots):
            self.assertLess(min(math.dist(dot, p) for p in path), 0.3, f"dot {i} at {dot} is off the ball's path")


class ScoreLineTest(Level1TestCase):
    def test_the_score_line_and_bars_show_score_requirement_and_high_score(self):
        level = self.play(prefs=[("int", "Level1HS", 250)])
        required = level.field("HUD/TopBar/Score", "LevelScore.pointsNeededToFinishLevel")
        self.assertGreater(required, 0)
        level.step()  # the score counter writes its line when it starts
        self.assertEqual(level.obj("HUD/TopBar/Score")["text"], f"SCORE: 0 / {required}      HS: 250")
        level.open_gate()
        target = "Painting/Drop"
        before = level.obj(target)["color"]
        level.shoot((2.2, 1.4))  # no drag: the ball falls onto the circle below
        for _ in range(120):
            level.step()
            if level.value("get static LevelScore.score") > 0:
                break
        points = level.field(target, "Points.pointsGainedByCollisionOnThisObject")
        self.assertEqual(level.value("get static LevelScore.score"), points)
        self.assertEqual(level.obj("HUD/TopBar/Score")["text"], f"SCORE: {points} / {required}      HS: 250")
        self.assertAlmostEqual(level.obj("HUD/TopBar/MainBar")["fillAmount"], points / required, places=5)
        self.assertAlmostEqual(level.obj("HUD/TopBar/HighScoreBar")["fillAmount"], points / 250, places=5)
        ball = level.balls()[0]
        self.assertNotEqual(before, level.obj(ball)["color"])
        self.assertEqual(level.obj(target)["color"], level.obj(ball)["color"], "the hit paints the object")
        self.assertEqual(len(level.value("find name ScorePopup(Clone)")), 1)


class BallLifeTest(Level1TestCase):
    def test_with_the_default_budget_the_ball_stops_in_the_frame_of_its_fourth_contact(self):
        level = self.play()
        level.open_gate()
        level.shoot(CLEAR_DROP)
        ball = level.balls()[0]
        budgets = []
        for _ in range(900):
            level.step()
            budget = level.field(ball, "BallMotor._numberOfBounces")
            simulated = level.obj(ball)["simulated"]
            if not budgets or budget != budgets[-1][0]:
                budgets.append((budget, simulated, level.gate()))
            if not simulated:
                break
        self.assertEqual([b for b, _, _ in budgets], [4, 3, 2, 1, 0], "one bounce spent per floor contact")
        self.assertEqual(budgets[-1][1:], (False, True), "frozen and the gate open in the frame of the 4th contact")
        self.assertTrue(all(s and not g for _, s, g in budgets[:-1]), "flying with the gate closed before it")
        self.assertEqual(level.field("GameController", "PlayerStats.currentNumberOfBallsLeft"),
                         level.balls_to_shoot())

    def test_the_last_ball_stopping_without_a_win_loses_the_level(self):
        level = self.play(prefs=[("int", "NumberOfBounces", 1)])  # every ball stops at its first contact
        level.open_gate()
        balls = level.balls_to_shoot()
        tube = level.obj("Tube/Body")["localScale"][0]
        for n in range(balls):
            self.assertFalse(level.field("GameController", "PlayerStats.haveLost"))
            level.shoot(CLEAR_DROP)
            self.assertEqual(level.obj("HUD/Balls/LastBall")["activeSelf"], level.balls_to_shoot() == 1)
            self.assertFalse(level.field("GameController", "PlayerStats.haveLost"),
                             "the loss comes when the last ball stops, not when it is launched")
            if n < balls - 1:
                level.wait_for_gate()
        for _ in range(300):
            level.step()
            if level.field("GameController", "PlayerStats.haveLost"):
                break
        self.assertTrue(level.field("GameController", "PlayerStats.haveLost"))
        self.assertEqual(level.balls_to_shoot(), 0)
        self.assertAlmostEqual(level.obj("Tube/Body")["localScale"][0], 0.15 * tube, places=4,
                               msg="an empty supply leaves 15 % of the tube")
        self.assertFalse(level.gate())
        scene = level.value("get scene")
        self.assertEqual(scene["timeScale"], 2.0)
        lost_at = scene["time"]
        self.assertEqual(level.obj("Panels/GameOver")["localPosition"], [2000.0, 0.0, 0.0])
        while level.time - lost_at < 1.0 - 2 * 2 * FRAME:
            level.step()
        self.assertEqual(level.value("get scene")["timeScale"], 2.0)
        self.assertEqual(level.obj("Panels/GameOver")["localPosition"], [2000.0, 0.0, 0.0])
        while level.time - lost_at < 1.0 + 2 * 2 * FRAME:
            level.step()
        self.assertEqual(level.value("get scene")["timeScale"], 1.0)
        self.assertEqual(level.obj("Panels/GameOver")["localPosition"], [0.0, 0.0, 0.0])
        self.assertEqual(level.obj("Panels/GameOver")["activeInHierarchy"], True)
        self.assertEqual(level.field("Panels/GameOver", "Animator.currentState"), "StartFirstAnimation")


if __name__ == "__main__":
    harness.main()
