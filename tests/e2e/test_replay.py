"""A recorded play-through of the three levels replays to the same canvas: the same objects
painted in the same colours, the same kinds, the same score and balls after every shot.

The recording in replay/playthrough.json was made by this file's `--record` mode on a build
that plays the game as shipped; it guards the engine's speed work against any change of what
the player sees. Re-record only when the game's behaviour changes on purpose:
`python3 tests/e2e/test_replay.py build/pindrelle --record`."""

import json
import os
import shutil
import sys
import unittest

import harness
from test_explosion_level2 import level_only_content

RECORDING = os.path.join(harness.HERE, "replay", "playthrough.json")
KIND_FLAGS = ["isObstacleDeafault", "isObstacleBouncer", "isObstacleGiver", "isObstacleExplosion",
              "isObstacleTaker", "isObstacleMover"]
SETTLE_FRAMES = 720  # 12 s after a release: balls and paint balls have spent their bounces

# Each level: where its aim zone is touched, then the drags of its shots (far drags shoot fast).
SHOTS = {
    "Level1": ((0.0, 1.4), [(0.0, -6.3), (-4.0, -5.0), (4.5, -4.5), (-7.0, -2.0), (6.0, -3.0)]),
    "Level2": ((0.0, 1.4), [(0.0, -6.3), (-3.0, -6.0), (5.0, -4.0), (-6.5, -2.5), (2.0, -7.0)]),
    "Level3": ((0.0, 1.4), [(1.0, -6.5), (-5.0, -4.5), (4.0, -5.5), (-2.0, -7.0), (7.0, -2.0)]),
}


def rounded(values):
    return [round(v, 3) for v in values]


def canvas_state(game):
    """Every canvas object's colour and kind, the score and the balls left."""
    objects = {}
    for path in sorted(game.value("find component Points")):
        objects[path] = {
            "color": rounded(game.value(f'get object "{path}"')["color"]),
            "kinds": [game.value(f'get field "{path}" Points.{flag}') for flag in KIND_FLAGS],
        }
    return {
        "objects": objects,
        "score": game.value("get static LevelScore.score"),
        "balls": game.value("get field GameController PlayerStats.currentNumberOfBalls"),
    }


def play_level(level):
    """Plays `level`'s shots from a fresh game; returns the state after the set-up and each shot."""
    folder, content = level_only_content((level,))
    try:
        with harness.Game("--seed", "11", content=content) as game:
            game.ok("pref set int NumberOfBounces 12")
            game.ok(f"load {level}")
            for tutorial in game.value("find name Tutorial"):  # a new player's tutorial holds the aim
                game.ok(f'set object "{tutorial}" active false')
            game.ok("step 120")  # the aiming gate opens 1.7 s after the load
            states = [canvas_state(game)]
            start, drags = SHOTS[level]
            for drag in drags:
                game.ok(f"pointer down {start[0]} {start[1]}")
                game.ok("step 2")
                game.ok(f"pointer move {start[0] + drag[0]} {start[1] + drag[1]}")
                game.ok("step 14")
                game.ok("pointer up")
                game.ok(f"step {SETTLE_FRAMES}")
                states.append(canvas_state(game))
            return states
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class ReplayTest(unittest.TestCase):
    def test_each_level_replays_to_the_recorded_canvas(self):
        with open(RECORDING) as f:
            recorded = json.load(f)
        for level in SHOTS:
            with self.subTest(level):
                played = play_level(level)
                self.assertEqual(len(played), len(recorded[level]))
                for shot, (now, then) in enumerate(zip(played, recorded[level])):
                    where = f"{level}, after shot {shot}" if shot else f"{level}, after the set-up"
                    self.assertEqual(now["score"], then["score"], where)
                    self.assertEqual(now["balls"], then["balls"], where)
                    self.assertEqual(now["objects"], then["objects"], where)


def record():
    recording = {level: play_level(level) for level in SHOTS}
    os.makedirs(os.path.dirname(RECORDING), exist_ok=True)
    with open(RECORDING, "w") as f:
        json.dump(recording, f, indent=1, sort_keys=True)
        f.write("\n")
    for level, states in recording.items():
        print(level, "scores", [s["score"] for s in states])


if __name__ == "__main__":
    if "--record" in sys.argv:
        sys.argv.remove("--record")
        harness.BINARY = os.path.abspath(sys.argv[1])
        record()
    else:
        harness.main()
