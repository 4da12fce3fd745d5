"""Pictures of the demo scene: offscreen through the protocol, and a real window under Xvfb."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import harness
import pictures

SAMPLES = os.path.join(harness.HERE, "..", "..", "samples")
GAME_CONTENT = os.path.join(harness.HERE, "..", "..", "content")


class PictureTest(unittest.TestCase):
    def test_a_headless_screenshot_of_the_demo_is_a_full_picture(self):
        shot = os.path.join(tempfile.mkdtemp(prefix="pindrelle-shot-"), "demo.png")
        with harness.Game(content=SAMPLES) as game:
            game.ok("step 150")
            game.ok(f"screenshot {shot}")
            self.assertGreater(game.value("get field Spawner DemoSpawner.spawned"), 0)
        width, height, colours = pictures.distinct_colours(shot)
        self.assertEqual((width, height), (1280, 720))
        self.assertGreater(colours, 50, "a blank or nearly blank frame")

    def test_a_screenshot_is_written_only_inside_its_folder_and_never_through_a_link(self):
        outside = tempfile.mkdtemp(prefix="pindrelle-outside-")
        self.addCleanup(shutil.rmtree, outside, True)
        with harness.Game(content=SAMPLES, screenshots=None) as game:  # the data folder's rule
            game.ok("step 2")
            game.ok("screenshot shot.png")
            self.assertEqual(pictures.distinct_colours(os.path.join(game.data, "shot.png"))[:2], (1280, 720))
            game.ok(f"screenshot {os.path.join(game.data, 'again.png')}")  # absolute, inside
            self.assertTrue(os.path.isfile(os.path.join(game.data, "again.png")))
            os.symlink(outside, os.path.join(game.data, "elsewhere"))
            os.symlink(os.path.join(outside, "through.png"), os.path.join(game.data, "dangling.png"))
            for refused in (os.path.join(outside, "abs.png"), "../../up.png", "elsewhere/in-link.png",
                            "no-such-folder/x.png"):
                with self.subTest(file=refused):
                    self.assertIn("screenshot", game.fail(f"screenshot {refused}"))
            game.ok("screenshot dangling.png")  # the link is replaced, not written through
            self.assertFalse(os.path.islink(os.path.join(game.data, "dangling.png")))
            self.assertEqual(os.listdir(outside), [], "nothing written outside the data folder")
            self.assertEqual(sorted(n for n in os.listdir(game.data) if n.endswith(".png")),
                             ["again.png", "dangling.png", "shot.png"], "no temporary file left")
        with harness.Game(content=SAMPLES, screenshots=outside) as game:  # a folder named on the command line
            game.ok(f"screenshot {os.path.join(outside, 'named.png')}")
            self.assertTrue(os.path.isfile(os.path.join(outside, "named.png")))

    def test_a_screenshot_removes_what_a_killed_screenshot_left_in_its_folder_and_nothing_else(self):
        shots = tempfile.mkdtemp(prefix="pindrelle-shots-")
        self.addCleanup(shutil.rmtree, shots, True)
        target = os.path.join(tempfile.mkdtemp(prefix="pindrelle-target-", dir=shots), "kept.png")
        with open(target, "wb") as f:
            f.write(b"\x89PNG not ours to touch")
        gone = ".partial-2147483646-1-shot.png"  # no process has that id: a killed game's
        kept = {f".partial-{os.getpid()}-1-busy.png",  # a running program's write
                ".partial-notes.txt",  # not a name the game makes
                ".partial-2147483646-2-linked.png"}  # a link, never followed
        for name in (gone, ".partial-notes.txt", f".partial-{os.getpid()}-1-busy.png"):
            with open(os.path.join(shots, name), "wb") as f:
                f.write(b"\x89PNG cut")
        os.symlink(target, os.path.join(shots, ".partial-2147483646-2-linked.png"))
        with harness.Game(content=SAMPLES, screenshots=shots) as game:
            game.ok("step 1")
            game.ok("screenshot next.png")
        left = {n for n in os.listdir(shots) if n.startswith(".partial-")}
        self.assertEqual(left, kept)
        self.assertTrue(os.path.isfile(os.path.join(shots, "next.png")))
        self.assertTrue(os.path.isfile(target))

    @unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run is not installed")
    def test_the_real_window_under_xvfb_shows_the_demo(self):
        work = tempfile.mkdtemp(prefix="pindrelle-window-")
        shot = os.path.join(work, "window.png")
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", harness.BINARY,
                   "--content", SAMPLES, "--data", os.path.join(work, "data"), "--quit-after", "3", "--screenshot", shot]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        width, height, colours = pictures.distinct_colours(shot)
        self.assertEqual((width, height), (1280, 720))
        self.assertGreater(colours, 50, "the window's frame is blank")

    @unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run is not installed")
    def test_a_script_plays_level1_in_the_real_window_and_shows_the_aim(self):
        work = tempfile.mkdtemp(prefix="pindrelle-window-")
        shot = os.path.join(work, "aim.png")
        script = os.path.join(work, "aim.txt")
        with open(script, "w") as f:
            f.write("load Level1\nstep 110\npointer down 0 1.4\nstep 20\npointer move 5 -3\nstep 12\n"
                    f"get object Indicator0\nscreenshot {shot}\nquit\n")
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", harness.BINARY,
                   "--content", GAME_CONTENT, "--data", os.path.join(work, "data"), "--script", script,
                   "--screenshots", harness.SCREENSHOTS]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        replies = [json.loads(line) for line in result.stdout.splitlines()]
        self.assertTrue(all(r["ok"] for r in replies), replies)
        self.assertTrue(replies[-2]["value"]["activeSelf"], "the first dot shows mid-aim")
        width, height, colours = pictures.distinct_colours(shot)
        self.assertEqual((width, height), (1280, 720))
        self.assertGreater(colours, 50, "the window's frame is blank")


if __name__ == "__main__":
    harness.main()
