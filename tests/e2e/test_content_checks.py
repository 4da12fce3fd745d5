"""Damaged and out-of-range content and values through the game: each gives a clear error
naming file, place, value and range, the current scene stays, and the next command is
answered. A copy of the game's content is damaged one file at a time."""

import os
import shutil
import tempfile
import unittest

import harness

GAME_CONTENT = os.environ.get("PINDRELLE_CONTENT") or os.path.join(harness.HERE, "..", "..", "content")


def nested_children(levels):
    return ('{"objects": [' + '{"name": "n", "children": [' * levels + "]}" * levels + "]}")


class DamagedContentTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="pindrelle-content-")
        cls.content = os.path.join(cls.folder, "content")
        shutil.copytree(GAME_CONTENT, cls.content)
        scenes = os.path.join(cls.content, "scenes")
        with open(os.path.join(scenes, "Level1.json")) as f:
            level1 = f.read()
        # The whole int range of balls: once it made the game grow until the kernel killed it.
        with open(os.path.join(scenes, "Level1.json"), "w") as f:
            f.write(level1.replace('"numberOfBalls": 6', '"numberOfBalls": 2147483647'))
        with open(os.path.join(scenes, "Level2.json"), "w") as f:
            f.write(nested_children(100_000))
        with open(os.path.join(scenes, "Level3.json"), "w") as f:
            f.write('{"objects": [{"name": "Odd", "components": [{"type": "SpriteRenderer", "color": "#zzzzzz"}]}]}')
        os.remove(os.path.join(scenes, "Level4.json"))
        os.mkdir(os.path.join(scenes, "Level4.json"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_each_damaged_scene_is_an_error_naming_it_and_the_menu_stays(self):
        cases = [
            ("Level1", "scenes/Level1.json: /overrides/",
             "numberOfBalls: 2147483647 is out of range: expected 1 to 99"),
            ("Level2", "scenes/Level2.json: /objects/0/children/0/children/0", "nested more than 256"),
            ("Level3", "scenes/Level3.json: /objects/0/components/0/color", '"#zzzzzz"'),
            ("Level4", "scenes/Level4.json", "is a folder, not a file"),
        ]
        with harness.Game(content=self.content) as game:
            game.ok("load Menu")
            for scene, where, says in cases:
                with self.subTest(scene=scene):
                    error = game.fail(f"load {scene}")
                    self.assertIn(where, error)
                    self.assertIn(says, error)
                    self.assertLess(len(error), 600)
                    self.assertEqual(game.value("get scene")["name"], "Menu")
                    game.ok("step 2")
            game.ok("load LevelSelect")


class RefusedValuesTest(unittest.TestCase):
    """Values the physics cannot hold are refused by the protocol and change nothing."""

    def test_out_of_range_sets_are_refused_and_play_goes_on(self):
        with harness.Game(content=GAME_CONTENT) as game:
            game.ok("load Level1")
            game.ok("step 10")
            kite = game.value("get object Painting/Kite")
            cases = [
                ("set object Painting/Kite position [1e39, 0, 0]", "position out of range"),
                ("set object Painting/Kite localPosition [0, 1e7, 0]", "localPosition out of range"),
                ("set object Painting/Kite localScale [0, 0, 0]", "at least 0.0001"),
                ("set object Painting/Kite localScale [1e-30, 1, 1]", "at least 0.0001"),
                ("set field Painting/Kite CircleCollider2D.radius 0", "0 is out of range: expected more than 0"),
                ("set field Painting/Kite CircleCollider2D.radius 1e39", "1e+39 is out of range"),
                ("set field GameController PlayerStats.numberOfBalls 4294967296", "4294967296 is out of range: expected 1 to 99"),
                ("set field GameController PlayerStats.numberOfBalls 0", "expected 1 to 99"),
            ]
            balls = game.value("get field GameController PlayerStats.numberOfBalls")
            for command, says in cases:
                with self.subTest(command=command):
                    self.assertIn(says, game.fail(command))
                    game.ok("step 1")
            after = game.value("get object Painting/Kite")
            self.assertEqual(after["position"], kite["position"])
            self.assertEqual(after["localScale"], kite["localScale"])
            self.assertEqual(game.value("get field GameController PlayerStats.numberOfBalls"), balls)
            game.ok("wait 0.5")
            game.ok("load Menu")

    def test_a_pointer_dragged_far_off_the_screen_is_clamped_and_the_frames_go_on(self):
        with harness.Game(content=GAME_CONTENT) as game:
            game.ok("load Level1")
            game.ok("set object Tutorial active false")
            game.ok("wait 1.8")
            game.ok("pointer down 0 1.4")
            game.ok("step 1")
            for x, y in (("3e38", "-3e38"), ("-1e39", "1e39"), ("nan", "nan")):
                reply = game.send(f"pointer move {x} {y}")
                if reply["ok"]:
                    game.ok("step 20")
            game.ok("pointer up")
            game.ok("step 120")
            game.ok("load Menu")
            self.assertNotIn("finite", game.stderr())


if __name__ == "__main__":
    harness.main()
