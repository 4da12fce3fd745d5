"""The step tutorials' panels of Level1 and Level2 on the real content, as drawn: each panel's
text keeps clear of its title and stays inside the panel, however many lines it wraps to."""

import os
import unittest

import drawn
import harness

CONTENT = os.path.join(harness.HERE, "..", "..", "content")
PANELS = {"Level1": ["StepOne", "StepTwo", "StepThree"], "Level2": ["FirstTask", "SecondTask"]}
CLEAR = 12  # canvas units between a title's box and the first line of its text


class TutorialPanelTest(unittest.TestCase):
    def test_each_panel_text_is_drawn_below_its_title_and_inside_the_panel(self):
        game = harness.Game(content=CONTENT)
        self.addCleanup(game.close)
        for level, panels in PANELS.items():
            game.ok(f"load {level}")
            game.ok("wait 2.6")
            game.ok("set object Tutorial/Steps active true")
            for panel in panels:
                for other in panels:  # one panel at a time, as the tutorial shows them
                    game.ok(f"set object Tutorial/Steps/{other} active {'true' if other == panel else 'false'}")
                game.ok("step 1")
                path = f"Tutorial/Steps/{panel}"
                with self.subTest(level=level, panel=panel):
                    title = game.value(f"get object {path}/Title")["bounds"]
                    box = game.value(f"get object {path}")["bounds"]
                    body = drawn.text_bounds(game, f"{path}/Body")
                    self.assertIsNotNone(body)
                    self.assertGreaterEqual(title[1] - body[3], CLEAR, "the text crowds its title")
                    self.assertGreater(body[1], box[1], "the text leaves the panel")
                    self.assertLess(body[2], box[2])


if __name__ == "__main__":
    harness.main()
