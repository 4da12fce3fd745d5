"""The layout check (test_layout.py) on the other shapes of screen a player holds: a 4:3
tablet, 19.5:9 and 21:9 screens, and a 16:9 screen with a 48-pixel notch on the left. No bars,
no canvas object out of the view, no text or button off the screen, under the notch or covered.
Its screenshots are named by shape beside the 16:9 ones."""

import unittest

import harness
import layout
from test_layout import SHOTS, check_shapes
from test_level_plans import GAME_CONTENT

SHAPES = [layout.Shape("1024x768"), layout.Shape("2340x1080"), layout.Shape("2560x1080"),
          layout.Shape("1280x720", (48, 0, 0, 0))]


class LayoutShapesTest(unittest.TestCase):
    def test_every_screen_keeps_clear_on_every_shape(self):
        check_shapes(self, SHAPES)


    def test_the_check_sees_the_notch_and_the_view(self):
        # On a notched screen a button pushed under the notch and a canvas object pushed past
        # the screen's edge are faults; the same screen left alone has none.
        shape = SHAPES[3]
        with harness.Game("--seed", "1", *shape.args, content=GAME_CONTENT, screenshots=SHOTS) as game:
            game.ok("load Level8")
            game.ok("wait 3")
            clean = layout.Screen(game, "notch-probe", SHOTS, shape=shape).all_faults(canvas=True)
            pause = game.value("get object HUD/PauseButton")["position"]
            game.ok(f"set object HUD/PauseButton position {[-985] + pause[1:]}")  # the notch ends at -960
            game.ok("set object Painting/Pear0 position [40, 0, 0]")
            game.ok("step 1")
            faults = layout.Screen(game, "notch-spoiled", SHOTS, shape=shape).all_faults(canvas=True)
        self.assertEqual(clean, [])
        text = "\n".join(faults)
        self.assertRegex(text, r"the button 'HUD/PauseButton' .* reaches off the screen")
        self.assertRegex(text, r"'Painting/Pear0' .* lies out of the view")

    def test_the_check_sees_bars(self):
        # A portrait phone shows the game letterboxed: bars above and below, none at the sides.
        shape = layout.Shape("720x1280")
        with harness.Game("--seed", "1", *shape.args, content=GAME_CONTENT, screenshots=SHOTS) as game:
            game.ok("load Level8")
            game.ok("wait 3")
            faults = layout.Screen(game, "portrait-probe", SHOTS, shape=shape).bar_faults()
        self.assertEqual(sorted(f.split(": ")[1] for f in faults),
                         ["the bottom edge is a letterbox bar", "the top edge is a letterbox bar"])


if __name__ == "__main__":
    harness.main()
