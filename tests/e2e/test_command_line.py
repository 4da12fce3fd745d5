"""The command line outside the protocol: the help text, a window start without a display, and
the screen's size and safe inset."""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
import pictures


def run(*args, env=None):
    done = subprocess.run([harness.BINARY, *args], capture_output=True, timeout=harness.REPLY_TIMEOUT,
                          env=env, stdin=subprocess.DEVNULL)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


class CommandLineTest(unittest.TestCase):
    def test_help_lists_the_options_and_ends_with_a_newline(self):
        status, out, _ = run("--help")
        self.assertEqual(status, 0)
        self.assertIn("--headless", out)
        self.assertTrue(out.endswith("\n"), repr(out[-40:]))

    def test_a_window_without_a_display_stops_at_once_and_says_how_to_play(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        status, out, err = run("--content", harness.CONTENT, env=env)
        self.assertNotEqual(status, 0, err)
        self.assertEqual(out, "")
        self.assertIn("no display", err)
        self.assertIn("--headless", err)
        self.assertIn("xvfb-run", err)

    def test_a_size_that_is_no_screen_is_refused_and_named(self):
        for size in ["1000", "1000x", "x500", "12x5", "9000x4000", "1000x500x2", "-1000x500", "1e3x500"]:
            with self.subTest(size):
                status, _, err = run("--headless", "--size", size)
                self.assertEqual(status, 2, err)
                self.assertIn(f"--size takes WIDTHxHEIGHT in pixels, each from 160 to 8192, not '{size}'", err)

    def test_a_safe_inset_that_is_not_four_pixel_counts_is_refused_and_named(self):
        for inset in ["48", "48,0,0", "48,0,0,0,0", "a,0,0,0", "-1,0,0,0", "9000,0,0,0", "48;0;0;0", "48,0,0,0,"]:
            with self.subTest(inset):
                status, _, err = run("--headless", "--safe-inset", inset)
                self.assertEqual(status, 2, err)
                self.assertIn(f"--safe-inset takes LEFT,TOP,RIGHT,BOTTOM in whole pixels, each from 0 to 8192, "
                              f"not '{inset}'", err)
        self.assertIn("--safe-inset L,T,R,B", run("--help")[1])

    def test_headless_screenshots_are_drawn_at_the_given_size(self):
        shot = os.path.join(tempfile.mkdtemp(prefix="pindrelle-size-"), "wide.png")
        with harness.Game("--size", "2340x1080") as game:
            game.ok("step 5")
            game.ok(f"screenshot {shot}")
        width, height, colours = pictures.distinct_colours(shot)
        self.assertEqual((width, height), (2340, 1080))
        self.assertGreater(colours, 3)

    def test_an_empty_data_folder_is_refused_not_taken_for_the_profile_folder(self):
        # The profile folder is sent to a scratch home, so a game that took it touches nothing real.
        home = tempfile.mkdtemp(prefix="pindrelle-home-")
        self.addCleanup(shutil.rmtree, home, True)
        env = {**os.environ, "HOME": home, "XDG_DATA_HOME": os.path.join(home, "share")}
        status, out, err = run("--headless", "--data", "", "--content", harness.CONTENT, env=env)
        self.assertEqual(status, 2, err)
        self.assertEqual(out, "")
        self.assertIn("--data", err)
        self.assertIn("empty", err)
        self.assertEqual(os.listdir(home), [], "nothing is written anywhere")


if __name__ == "__main__":
    harness.main()
