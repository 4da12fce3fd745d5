"""The menu and Level1 on screens of every shape: a 4:3 tablet, a 16:9 monitor, 19.5:9 and
21:9 screens, a 16:9 screen with a 48-pixel notch on the left, and a portrait phone. Landscape
screens show no bars; what the 16:9 screen shows of the UI (texts, buttons, images) is wholly
on screen, clear of the inset, and what it parks out of sight stays out of sight; the level's
colliders do not move and all lie in the view; a portrait screen is letterboxed with the hint
to turn the device; a painting saved on any shape is the canvas at 1920×1080.

Set PINDRELLE_SHOTS_DIR to keep the screenshots."""

import math
import os
import shutil
import tempfile
import unittest

import harness
import pictures
from layout import canvas_box, fit

GAME_CONTENT = os.environ.get("PINDRELLE_CONTENT") or os.path.join(harness.HERE, "..", "..", "content")
PROMOTION_CLOSE = "CrossPromotion/Frame/Panel/Card/CloseButton"
LETTERBOX = (26, 26, 33)  # the bars' colour
TURN_HINT = (247, 240, 227)  # the hint's letters
REFERENCE = ("1280x720", None)
SHAPES = [("1024x768", None), ("1280x720", None), ("2340x1080", None), ("2560x1080", None),
          ("1280x720", (48, 0, 0, 0)), ("720x1280", None)]
TOLERANCE = 1.0  # canvas units: whole-pixel frames are 16:9 to within a pixel


def shape_name(size, inset):
    return size + (f"-inset{inset[0]}-{inset[1]}-{inset[2]}-{inset[3]}" if inset else "")


def inside(box, area, slack=TOLERANCE):
    return (box[0] >= area[0] - slack and box[1] >= area[1] - slack and box[2] <= area[2] + slack
            and box[3] <= area[3] + slack)


def apart(box, area):
    return box[2] <= area[0] or box[0] >= area[2] or box[3] <= area[1] or box[1] >= area[3]


def near(pixel, colour, tolerance=6):
    return all(abs(pixel[i] - colour[i]) <= tolerance for i in range(3))


class Screen:
    """One game at one shape, showing one scene."""

    def __init__(self, size, inset, scene, shots):
        args = ["--seed", "7", "--clock", "2026-03-02T10:00:00", "--size", size]
        if inset:
            args += ["--safe-inset", ",".join(str(v) for v in inset)]
        self.size = tuple(int(v) for v in size.split("x"))
        self.frame, self.view, self.safe = fit(*self.size, inset)
        self.game = harness.Game(*args, content=GAME_CONTENT)
        self.game.ok(f"load {scene}")
        self.game.ok("wait 3")  # the curtain lets input through
        # The promotion that greets every arrival slides in; it goes once it can be pressed.
        for _ in range(10):
            if not self.game.value(f"get object {PROMOTION_CLOSE}")["activeInHierarchy"]:
                break
            if self.game.send(f"click {PROMOTION_CLOSE}")["ok"]:
                self.game.ok("wait 1")
                break
            self.game.ok("wait 0.5")
        self.shot = os.path.join(shots, f"{scene.lower()}-{shape_name(size, inset)}.png")
        self.game.ok(f"screenshot {self.shot}")

    def close(self):
        self.game.close()

    def ui_boxes(self):
        """The canvas bounds of every active text, button and image, by path."""
        paths = set()
        for kind in ("Text", "Button", "Image"):
            paths |= set(self.game.value(f"find component {kind}"))
        boxes = {}
        for path in sorted(paths):
            described = self.game.value(f"get object {path}")
            if described["activeInHierarchy"] and "bounds" in described:
                boxes[path] = described["bounds"]
        return boxes

    def collider_boxes(self):
        boxes = {}
        for path in self.game.value("find component Collider2D"):
            described = self.game.value(f"get object {path}")
            if described["activeInHierarchy"] and "bounds" in described:
                boxes[path] = described["bounds"]
        return boxes

    def world_canvas(self):
        """The level's canvas: the camera's 16:9 area, in world units."""
        centre = self.game.value('get object "Main Camera"')["position"]
        half = self.game.value('get field "Main Camera" Camera.halfHeight')
        return [centre[0] - half * 16 / 9, centre[1] - half, centre[0] + half * 16 / 9, centre[1] + half]

    def world_view(self):
        """What the camera shows, in world units: [minX, minY, maxX, maxY]."""
        centre = self.game.value('get object "Main Camera"')["position"]
        half = self.game.value('get field "Main Camera" Camera.halfHeight')
        per_unit = self.frame[3] / (2 * half)
        mid_x, mid_y = self.frame[0] + self.frame[2] / 2, self.frame[1] + self.frame[3] / 2
        x, y, w, h = self.view
        return [centre[0] + (x - mid_x) / per_unit, centre[1] - (y + h - mid_y) / per_unit,
                centre[0] + (x + w - mid_x) / per_unit, centre[1] - (y - mid_y) / per_unit]


class ScreenShapesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shots = os.environ.get("PINDRELLE_SHOTS_DIR") or tempfile.mkdtemp(prefix="pindrelle-shapes-")
        os.makedirs(cls.shots, exist_ok=True)
        cls.reference = {}
        for scene in ("Menu", "Level1"):
            screen = Screen(*REFERENCE, scene, cls.shots)
            try:
                cls.reference[scene] = (screen.ui_boxes(), screen.collider_boxes())
            finally:
                screen.close()

    @classmethod
    def tearDownClass(cls):
        if not os.environ.get("PINDRELLE_SHOTS_DIR"):
            shutil.rmtree(cls.shots, ignore_errors=True)

    def check_edges(self, screen):
        width, height, rows = pictures.read_png(screen.shot)
        self.assertEqual((width, height), screen.size)
        edge = [rows[y][x * 4:x * 4 + 3] for y in (0, height - 1) for x in range(0, width, 4)]
        if width >= height:
            edge += [rows[y][x * 4:x * 4 + 3] for x in (0, width - 1) for y in range(0, height, 4)]
        bars = sum(1 for pixel in edge if near(pixel, LETTERBOX))
        if width >= height:
            self.assertEqual(bars, 0, f"{bars} of {len(edge)} edge pixels are the letterbox colour")
        else:
            self.assertEqual(bars, len(edge), "a portrait screen is letterboxed above and below")
            below = screen.frame[1] + screen.frame[3]
            hint = sum(1 for y in range(below, height, 2) for x in range(0, width, 2)
                       if near(rows[y][x * 4:x * 4 + 3], TURN_HINT, 30))
            self.assertGreater(hint, 100, "the bar below asks to turn the device")

    def check_ui(self, screen, scene):
        reference_boxes = self.reference[scene][0]
        canvas = [-960, -540, 960, 540]
        safe = canvas_box(screen.safe, screen.frame)
        view = canvas_box(screen.view, screen.frame)
        boxes = screen.ui_boxes()
        self.assertEqual(set(boxes), set(reference_boxes), "the same texts and buttons are up")
        shown = 0
        for path, box in boxes.items():
            if inside(reference_boxes[path], canvas):
                shown += 1
                # Clear of the inset, or a dimmer or curtain over the whole screen.
                self.assertTrue(inside(box, safe) or inside(view, box), f"{path} at {box} leaves the safe area {safe}")
            elif apart(reference_boxes[path], canvas):
                self.assertTrue(apart(box, view), f"{path} parked out of sight shows at {box} in {view}")
        self.assertGreater(shown, 5)

    def check_world(self, screen):
        view = screen.world_view()
        colliders = screen.collider_boxes()
        self.assertEqual(set(colliders), set(self.reference["Level1"][1]))
        self.assertGreater(len(colliders), 10)
        canvas = screen.world_canvas()
        self.assertTrue(inside(canvas, view, 0.05), f"the level's canvas {canvas} is not all in the view {view}")
        for path, box in colliders.items():
            self.assertEqual([round(v, 3) for v in box], [round(v, 3) for v in self.reference["Level1"][1][path]],
                             f"{path} does not move with the screen")
            # What of it lies on the level's canvas (the walls reach past it) is in view.
            seen = [max(box[0], canvas[0]), max(box[1], canvas[1]), min(box[2], canvas[2]), min(box[3], canvas[3])]
            if seen[0] < seen[2] and seen[1] < seen[3]:
                self.assertTrue(inside(seen, view, 0.05), f"{path} at {box} is outside the view {view}")

    def test_every_shape_shows_the_menu_and_level1_whole(self):
        for size, inset in SHAPES:
            for scene in ("Menu", "Level1"):
                with self.subTest(shape=shape_name(size, inset), scene=scene):
                    screen = Screen(size, inset, scene, self.shots)
                    try:
                        self.check_edges(screen)
                        self.check_ui(screen, scene)
                        if scene == "Level1":
                            self.check_world(screen)
                    finally:
                        screen.close()

    def test_a_painting_saved_on_any_shape_is_the_canvas_at_1920x1080(self):
        import test_level_plans as plans
        plan = plans.read_plan("Level1")
        saved = {}
        for size in ("1280x720", "2560x1080", "1024x768"):
            with self.subTest(size=size):
                game = plans.start_game(plan, "--size", size)
                try:
                    won, score, trouble = plans.play(game, plan)
                    self.assertTrue(won, trouble)
                    game.ok("wait 4")  # the won panel is up
                    game.ok("click Panels/GameWon/Toolbar/PaintingButton")
                    game.ok("wait 0.5")
                    game.ok("click Panels/GameWon/Toolbar/SavePaintingButton")
                    game.ok("step 2")
                    folder = os.path.join(game.data, "paintings")
                    files = [f for f in os.listdir(folder) if f.endswith(".png")]  # beside the thumbnails folder
                    self.assertEqual(len(files), 1)
                    width, height, rows = pictures.read_png(os.path.join(folder, files[0]))
                    self.assertEqual((width, height), (1920, 1080))
                    saved[size] = (score, rows)
                finally:
                    game.close()
        # The same shots score the same and paint the same picture, whatever the screen.
        score, rows = saved["1280x720"]
        for size in ("2560x1080", "1024x768"):
            self.assertEqual(saved[size][0], score)
            differing = sum(1 for a, b in zip(rows, saved[size][1]) if a != b
                            for x in range(0, 1920 * 4, 4) if a[x:x + 4] != b[x:x + 4])
            # A touch goes through window pixels, so the aim may differ in its last float bits
            # and a trail's edge by a pixel; a frame moved or scaled would change far more.
            self.assertLess(differing, 1000, f"{differing} pixels of the painting differ at {size}")

    def test_the_screen_maths_here_matches_the_game(self):
        # The corners of the drawn view map to the canvas corners the game reports for an
        # element that fills the screen (a dimmer), at a wide and a tall shape.
        for size in ("2560x1080", "1024x768"):
            with self.subTest(size=size):
                width, height = (int(v) for v in size.split("x"))
                frame, view, _ = fit(width, height, None)
                game = harness.Game("--size", size, content=GAME_CONTENT)
                try:
                    game.ok("load Menu")
                    game.ok("set object Canvas/SettingsPanel active true")
                    game.ok("step 1")
                    dim = game.value("get object Canvas/SettingsPanel/Dim")["bounds"]
                    for got, want in zip(dim, canvas_box(view, frame)):
                        self.assertTrue(math.isclose(got, want, abs_tol=TOLERANCE), f"{dim} against {view}")
                finally:
                    game.close()


if __name__ == "__main__":
    harness.main()
