"""Every level of the build list has a stored winning plan (content/plans/LevelN.json, written
by build/pindrelle-check), and each plan still wins when its shots are replayed through the
game's own input path: a change to a level, a template or the physics that breaks a level
fails here. Re-run the checker after editing a level (see the README)."""

import glob
import json
import os
import unittest

import harness

GAME_CONTENT = os.environ.get("PINDRELLE_CONTENT") or os.path.join(harness.HERE, "..", "..", "content")
PLANS = os.path.join(GAME_CONTENT, "plans")


def levels_of_build():
    with open(os.path.join(GAME_CONTENT, "build.json")) as f:
        scenes = json.load(f)["scenes"]
    return [s for s in scenes if s.startswith("Level") and s[5:].isdigit()]


def read_plan(level):
    with open(os.path.join(PLANS, f"{level}.json")) as f:
        return json.load(f)


def start_game(plan, *args, **kwargs):
    """A fresh game started as the checker starts one: the plan's seed and clock."""
    return harness.Game("--seed", str(plan["seed"]), "--clock", plan["clock"], *args, content=GAME_CONTENT,
                        **kwargs)


def play(game, plan):
    """Loads the plan's level and plays its shots; returns (won, score, where it went wrong)."""
    game.ok(f"load {plan['level']}")
    # The plan proves the canvas: the first levels' tutorials are switched off, as the checker does.
    game.send("set object Tutorial active false")
    for number, shot in enumerate(plan["shots"], 1):
        if shot["wait"] > 0:
            game.ok(f"step {shot['wait']}")
        if not game.value("get static BallContorller.canYouStartAiming"):
            return False, game.value("get static LevelScore.score"), f"shot {number}: aiming is closed"
        game.ok("pointer down {} {}".format(*shot["touch"]))
        game.ok("step 1")
        game.ok("pointer move {} {}".format(*shot["to"]))
        game.ok(f"step {shot['hold'] - 1}")
        game.ok("pointer up")
        game.ok("step 1")
    if plan["settle"] > 0:
        game.ok(f"step {plan['settle']}")
    won = game.value("get field GameController PlayerStats.haveWon")
    return won, game.value("get static LevelScore.score"), "" if won else "not won after the last shot"


def replay(plan, *args):
    """Plays the plan's shots in a fresh game; returns (won, score, where it went wrong)."""
    game = start_game(plan, *args)
    try:
        return play(game, plan)
    finally:
        game.close()


class LevelPlansTest(unittest.TestCase):
    def test_every_level_has_a_plan_that_wins_when_replayed(self):
        levels = levels_of_build()
        self.assertGreater(len(levels), 0)
        for level in levels:
            with self.subTest(level):
                path = os.path.join(PLANS, f"{level}.json")
                self.assertTrue(os.path.exists(path), f"{level} has no plan: run build/pindrelle-check {level}")
                plan = read_plan(level)
                self.assertEqual(plan["level"], level)
                won, score, trouble = replay(plan)
                self.assertTrue(won, f"{level}: {trouble} (score {score}, the plan won with {plan['score']})")

    def test_the_plans_play_the_same_on_a_screen_of_another_shape(self):
        # The screen's shape changes where the frame sits, not what a shot does. (A touch goes
        # through window pixels, so the aim may differ in its last float bits from shape to
        # shape, and a chaotic level may then score otherwise; it still wins.)
        for size in ("1024x768", "2560x1080"):  # a taller and a wider screen than 16:9
            for level in levels_of_build():
                with self.subTest(level=level, size=size):
                    won, score, trouble = replay(read_plan(level), "--size", size)
                    self.assertTrue(won, f"{level} at {size}: {trouble} (score {score})")

    def test_no_plan_is_left_for_a_level_outside_the_build(self):
        stray = {os.path.basename(p)[:-5] for p in glob.glob(os.path.join(PLANS, "*.json"))} - set(levels_of_build())
        self.assertEqual(stray, set())


if __name__ == "__main__":
    harness.main()
