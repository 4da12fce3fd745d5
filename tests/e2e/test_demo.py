"""The demo scene through the protocol: its lifecycle counters, its spawning routine in game
time, its button and scroll bar through the UI event system."""

import os
import unittest

import harness

SAMPLES = os.path.join(harness.HERE, "..", "..", "samples")


class DemoTest(unittest.TestCase):
    def field(self, game, name):
        return game.value(f"get field Spawner DemoSpawner.{name}")

    def test_the_spawner_wakes_enables_and_starts_once_and_its_routine_runs_in_game_time(self):
        with harness.Game(content=SAMPLES) as game:
            game.ok("step 1")
            self.assertEqual([self.field(game, n) for n in ("wakes", "enables", "starts")], [1, 1, 1])
            game.ok("step 60")  # a ball every 0.5 s of game time after the start: at frames 31, 61
            self.assertEqual(self.field(game, "spawned"), 2)
            game.ok("call Spawner DemoSpawner.SetSpeed 0")  # a quarter speed
            self.assertEqual(game.value("get scene")["timeScale"], 0.25)
            game.ok("step 100")  # 100 frames at a quarter speed: 0.42 s of game time
            self.assertEqual(self.field(game, "spawned"), 2)
            game.ok("step 30")
            self.assertEqual(self.field(game, "spawned"), 3)
            self.assertEqual(len(game.value("find tag Ball")), 3)

    def test_the_drop_button_and_the_speed_bar_work_through_the_ui(self):
        with harness.Game(content=SAMPLES) as game:
            game.ok("step 1")
            game.ok("click UI/Drop")
            self.assertEqual(self.field(game, "spawned"), 1)
            game.ok("call UI/Speed Scrollbar.SetValue 1")
            self.assertEqual(game.value("get scene")["timeScale"], 2.0)
            names = game.value("find name DemoBall0(Clone)")
            self.assertEqual(len(names), 1)


if __name__ == "__main__":
    harness.main()
