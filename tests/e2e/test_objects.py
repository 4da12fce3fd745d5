"""Reading and changing objects: tree, find, get object, get field, set object, paths."""

import unittest

import harness

OBJECT_KEYS = {"name", "tag", "layer", "activeSelf", "activeInHierarchy", "position", "localPosition",
               "localScale", "rotation", "components"}


class ObjectsTest(unittest.TestCase):
    def setUp(self):
        self.game = harness.Game()
        self.addCleanup(self.game.close)

    def test_tree_lists_names_and_active_flags_from_every_root_or_below_a_path(self):
        roots = self.game.value("tree")
        self.assertEqual([r["name"] for r in roots], ["Main Camera", "Canvas", "Wall"])
        canvas = roots[1]
        self.assertEqual([c["name"] for c in canvas["children"]], ["End Panels", "Dot", "Dot"])
        won = canvas["children"][0]["children"][0]
        self.assertEqual(won, {"name": "Game Won", "activeSelf": False, "activeInHierarchy": False, "children": []})
        below = self.game.value('tree "Canvas/End Panels"')
        self.assertEqual(len(below), 1)
        self.assertEqual([c["name"] for c in below[0]["children"]], ["Game Won", "Game Lost"])

    def test_find_returns_paths_active_objects_first(self):
        game = self.game
        self.assertEqual(game.value("find layer UI"),
                         ["Canvas", "Canvas/End Panels/Game Won", "Canvas/End Panels/Game Lost"])
        game.ok('set object "Canvas/End Panels/Game Lost" active true')
        self.assertEqual(game.value("find layer UI"),
                         ["Canvas", "Canvas/End Panels/Game Lost", "Canvas/End Panels/Game Won"])
        self.assertEqual(game.value("find name Dot"), ["Canvas/Dot[0]", "Canvas/Dot[1]"])
        self.assertEqual(game.value("find tag Marker"), ["Canvas/Dot[1]"])
        self.assertEqual(game.value("find tag MainCamera"), ["Main Camera"])
        self.assertEqual(game.value("find component Collider2D"), ["Wall"])
        self.assertEqual(game.value("find name Nobody"), [])
        self.assertIn("Obstacles", game.fail("find layer Floor"))

    def test_get_object_has_the_documented_shape(self):
        wall = self.game.value("get object Wall")
        self.assertTrue(OBJECT_KEYS <= set(wall), wall)
        self.assertEqual(wall["name"], "Wall")
        self.assertEqual(wall["layer"], "Obstacles")
        self.assertEqual(wall["tag"], "Untagged")
        self.assertEqual(wall["position"], [3.0, -2.0, 0.0])
        self.assertEqual(wall["localScale"], [2.0, 1.0, 1.0])
        self.assertEqual(wall["components"], ["BoxCollider2D"])
        self.assertIs(wall["activeSelf"], True)
        dot = self.game.value("get object Canvas/Dot[1]")
        self.assertEqual((dot["name"], dot["tag"], dot["localPosition"]), ("Dot", "Marker", [100.0, 0.0, 0.0]))

    def test_fields_of_engine_components_are_read_and_written_by_name(self):
        game = self.game
        self.assertEqual(game.value("get field Wall BoxCollider2D.size"), [4.0, 1.0])
        game.ok("set field Wall BoxCollider2D.size [2.5, 0.5]")
        self.assertEqual(game.value("get field Wall Collider2D.size"), [2.5, 0.5])
        self.assertIn("(fields:", game.fail("get field Wall BoxCollider2D.sise"))
        self.assertIn("(components: BoxCollider2D)", game.fail("get field Wall Rigidbody2D.mass"))

    def test_set_object_moves_and_deactivates(self):
        game = self.game
        game.ok("set object Wall position [1.25, 4]")
        self.assertEqual(game.value("get object Wall")["position"], [1.25, 4.0, 0.0])
        game.ok("set object Canvas active false")
        dot = game.value("get object Canvas/Dot[0]")
        self.assertEqual((dot["activeSelf"], dot["activeInHierarchy"]), (True, False))
        game.ok("step")
        self.assertEqual(game.value("get object Wall")["position"], [1.25, 4.0, 0.0])

    def test_a_missing_path_lists_what_exists_where_it_stops(self):
        error = self.game.fail('get object "Canvas/End Panels/Game Drawn"')
        self.assertIn("'Canvas/End Panels' has no child 'Game Drawn'", error)
        self.assertIn("Game Won, Game Lost", error)
        self.assertIn("roots: Main Camera, Canvas, Wall", self.game.fail("get object Floor"))


if __name__ == "__main__":
    harness.main()
