"""The real window keeps its size, place and full-screen state in the stored settings between
runs, fitted to the screen there is now, and lays its UI out clear of the safe-area inset
stored for it (WindowSafeInset) unless the command line gives one."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import harness
import pictures

GAME_CONTENT = os.path.join(harness.HERE, "..", "..", "content")
SCREEN = "-screen 0 1600x900x24"


def store(data, **values):
    """Writes integer settings into the data folder through the headless game."""
    with harness.Game(data=data, content=GAME_CONTENT) as game:
        for key, value in values.items():
            game.ok(f"pref set int {key} {value}")


def stored(data):
    with harness.Game(data=data, content=GAME_CONTENT) as game:
        prefs = game.value("prefs")
    return {k: v["value"] for k, v in prefs.items() if k.startswith("Window")}


def play_window(data, shot):
    command = ["xvfb-run", "-a", "-s", SCREEN, harness.BINARY, "--content", GAME_CONTENT, "--data", data,
               "--quit-after", "2", "--screenshot", shot]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    width, height, _ = pictures.distinct_colours(shot)
    return width, height


LAID_OUT = ["HUD/TopBar", "HUD/PauseButton", "HUD/AdFree"]  # anchored to the top, its corner, the right


def window_layout(data, *args):
    """Level1's anchored HUD in the real window: each element's bounds, and what was logged."""
    script = os.path.join(data, "..", "layout-script.txt")
    with open(script, "w") as f:
        f.write("\n".join(["load Level1", "wait 2"] + [f"get object {p}" for p in LAID_OUT] + ["quit"]) + "\n")
    command = ["xvfb-run", "-a", "-s", SCREEN, harness.BINARY, "--content", GAME_CONTENT, "--data", data,
               "--script", script, *args]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    replies = [json.loads(line) for line in result.stdout.splitlines()][-len(LAID_OUT):]
    return [r["value"]["bounds"] for r in replies], result.stderr


def headless_layout(*args):
    """The same HUD laid out by the headless game on a 1280×720 screen."""
    with harness.Game("--size", "1280x720", *args, content=GAME_CONTENT) as game:
        game.ok("load Level1")
        game.ok("wait 2")
        return [game.value(f"get object {p}")["bounds"] for p in LAID_OUT]


@unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run is not installed")
class WindowSafeInsetTest(unittest.TestCase):
    def test_the_stored_inset_lays_the_window_out_unless_the_command_line_gives_one(self):
        work = tempfile.mkdtemp(prefix="pindrelle-inset-")
        data = os.path.join(work, "data")
        plain = headless_layout()
        notched = headless_layout("--safe-inset", "0,60,90,0")
        self.assertNotEqual(plain, notched, "the inset moves the HUD")
        with harness.Game(data=data, content=GAME_CONTENT) as game:
            game.ok("pref set text WindowSafeInset 0,60,90,0")
        self.assertEqual(window_layout(data)[0], notched)
        self.assertEqual(window_layout(data, "--safe-inset", "0,0,0,0")[0], plain)
        with harness.Game(data=data, content=GAME_CONTENT) as game:
            game.ok("pref set text WindowSafeInset 0,60;drop")
        bounds, log = window_layout(data)
        self.assertEqual(bounds, plain)
        self.assertIn("the stored WindowSafeInset '0,60;drop' is not LEFT,TOP,RIGHT,BOTTOM", log)


@unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run is not installed")
class WindowPlacementTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="pindrelle-placement-")
        self.data = os.path.join(self.work, "data")
        self.shot = os.path.join(self.work, "window.png")

    def test_a_first_run_opens_at_the_usual_size_and_stores_it(self):
        self.assertEqual(play_window(self.data, self.shot), (1280, 720))
        self.assertEqual({k: v for k, v in stored(self.data).items() if k in ("WindowWidth", "WindowHeight",
                                                                              "WindowFullScreen")},
                         {"WindowWidth": 1280, "WindowHeight": 720, "WindowFullScreen": 0})

    def test_the_stored_size_and_place_come_back(self):
        store(self.data, WindowWidth=1000, WindowHeight=600, WindowX=50, WindowY=40)
        self.assertEqual(play_window(self.data, self.shot), (1000, 600))
        self.assertEqual(stored(self.data),
                         {"WindowWidth": 1000, "WindowHeight": 600, "WindowX": 50, "WindowY": 40,
                          "WindowFullScreen": 0})

    def test_full_screen_is_kept_and_the_window_it_returns_to_too(self):
        store(self.data, WindowWidth=1000, WindowHeight=600, WindowX=50, WindowY=40, WindowFullScreen=1)
        play_window(self.data, self.shot)
        self.assertEqual(stored(self.data)["WindowFullScreen"], 1)
        self.assertEqual((stored(self.data)["WindowWidth"], stored(self.data)["WindowHeight"]), (1000, 600))

    def test_a_stored_size_that_no_longer_fits_is_fitted_to_the_screen(self):
        cases = [
            ({"WindowWidth": 10, "WindowHeight": 10, "WindowX": 20, "WindowY": 20}, (320, 180)),
            ({"WindowWidth": 5000, "WindowHeight": 4000, "WindowX": 0, "WindowY": 0}, (1600, 900)),
            ({"WindowWidth": 800, "WindowHeight": 450, "WindowX": -99999, "WindowY": 99999}, (800, 450)),
        ]
        for values, size in cases:
            with self.subTest(values=values):
                data = tempfile.mkdtemp(prefix="pindrelle-placement-", dir=self.work)
                store(data, **values)
                self.assertEqual(play_window(data, self.shot), size)
                placed = stored(data)
                self.assertGreaterEqual(placed["WindowX"], 0, "moved back onto the screen")
                self.assertGreaterEqual(placed["WindowY"], 0, "moved back onto the screen")


if __name__ == "__main__":
    harness.main()
