"""The game loop's navigation through the protocol, on the real content: the boot scene with
the terms box and the daily reward over calendar dates, the menu and its curtain, the level
list, the progress reset with its confirmation, the ways back to the menu, and the
end-of-level buttons of the levels.

The content folder is the repository's; PINDRELLE_NAV_CONTENT names another one (a private
copy with its own build list) for trying scenes before they are listed.
"""

import json
import math
import os
import struct
import unittest
import zlib

import harness

CONTENT = os.environ.get("PINDRELLE_NAV_CONTENT", os.path.join(harness.HERE, "..", "..", "content"))
CLOCK = "2024-06-01T10:00:00"
SCENES_BESIDES_LEVELS = 5  # boot, menu, level list, shop, final scene

CURTAIN = "Curtain/LoadingScreen"
TIPS = CURTAIN + "/Panel/Tips"
TERMS_BOX = "Canvas/TermsBox"
ACCEPT = TERMS_BOX + "/Card/AcceptButton"
COVER = "Canvas/RewardBox/Card/Days/Day{}/Cover"
LIST = "Canvas/ListFrame/List"
SETTINGS = "Canvas/SettingsPanel"
RESET_BOX = SETTINGS + "/ResetConfirm/Box"


def build_scenes():
    with open(os.path.join(CONTENT, "build.json")) as f:
        return json.load(f)["scenes"]


def start(*args, store_install=True):
    """A headless game over the real content, at a set clock, installed from the store."""
    options = ["--clock", CLOCK, "--seed", "5"] + (["--store-install"] if store_install else []) + list(args)
    return harness.Game(*options, content=CONTENT)


def quoted(path):
    return f'"{path}"' if " " in path or "(" in path else path


def scene_name(game):
    return game.value("get scene")["name"]


def frames_until(game, done, limit=900):
    """Steps one frame at a time until done() holds; returns the frames it took."""
    for frame in range(1, limit + 1):
        game.ok("step 1")
        if done():
            return frame
    raise AssertionError(f"not done within {limit} frames (scene {scene_name(game)})")


def frames_until_scene(game, name, limit=900):
    return frames_until(game, lambda: scene_name(game) == name, limit)


def active(game, path):
    return game.value(f"get object {quoted(path)}")["activeSelf"]


def blocks_input(game):
    return game.value(f"get field {CURTAIN} CanvasGroup.blocksRaycasts")


def shown_tips(game):
    """The names of the curtain's tips on show."""
    return [tip["name"] for tip in game.value(f"tree {TIPS}")[0]["children"] if tip["activeSelf"]]


def write_png(path, width, height):
    """A plain grey PNG file, as a saved painting stands in for one."""
    rows = b"".join(b"\x00" + b"\x80\x80\x80" * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def event_names(events, kind="analytics"):
    return [e["name"] for e in events if e["kind"] == kind]


PROMOTION_CLOSE = "CrossPromotion/Frame/Panel/Card/CloseButton"


def wait_for_open_menu(game):
    """Waits for the menu and for its curtain to let touches through, then closes the
    promotion panel that every arrival in the menu shows."""
    frames_until_scene(game, "Menu")
    frames_until(game, lambda: not blocks_input(game), 200)
    game.ok("click " + PROMOTION_CLOSE)


class BuildOrderTest(unittest.TestCase):
    def test_the_build_lists_the_navigation_scenes_in_their_order(self):
        scenes = build_scenes()
        self.assertGreaterEqual(len(scenes), SCENES_BESIDES_LEVELS, scenes)
        self.assertEqual(scenes[1:4], ["Menu", "LevelSelect", "UpgradeSelect"])
        self.assertEqual(scenes[-1], "FinalScene")
        self.assertEqual(scenes[4:-1], [f"Level{n}" for n in range(1, len(scenes) - SCENES_BESIDES_LEVELS + 1)])


class BootTest(unittest.TestCase):
    def setUp(self):
        self.game = start()
        self.addCleanup(self.game.close)

    def test_a_first_launch_grants_a_gem_shows_the_terms_after_a_second_and_the_menu_two_seconds_after_accepting(self):
        game = self.game
        game.ok("step 1")
        self.assertEqual(game.value("pref get GemAmount"), 1)
        self.assertEqual(game.value(f"get field {COVER.format(1)} Animator.currentState"), "Revealed")
        self.assertEqual(game.value(f"get field {COVER.format(2)} Animator.currentState"), "Covered")
        events = game.value("events")
        rewards = [e for e in events if e["kind"] == "analytics" and e["name"] == "RewardGained"]
        self.assertEqual([e["params"] for e in rewards], [{"DailyRewardAmount": 1}])
        self.assertIn({"kind": "service", "service": "games", "call": "signin", "silent": True}, events)

        game.ok("step 57")
        self.assertFalse(active(game, TERMS_BOX))
        game.ok("step 3")  # 1 s of game time after the first frame
        self.assertTrue(active(game, TERMS_BOX))
        game.ok("wait 3")  # nothing moves on without the player
        self.assertEqual(game.value("get scene")["buildIndex"], 0)

        game.ok(f"click {ACCEPT}")
        self.assertEqual(game.value("pref get HasAcceptedTermsAndPrivacyPolica"), 1)
        self.assertIn("privacyAccepted", event_names(game.value("events")))
        frames = frames_until_scene(game, "Menu")
        self.assertGreaterEqual(frames, 118)
        self.assertLessEqual(frames, 130)

    def test_the_links_open_the_terms_and_privacy_pages_of_the_build_settings(self):
        game = self.game
        game.ok("step 62")
        game.value("events")
        game.ok(f"click {TERMS_BOX}/Card/TermsLink")
        game.ok(f"click {TERMS_BOX}/Card/PrivacyLink")
        with open(os.path.join(CONTENT, "settings.json")) as f:
            settings = json.load(f)
        urls = [e["url"] for e in game.value("events") if e["kind"] == "url"]
        self.assertEqual(urls, [settings["termsPageUrl"], settings["privacyPageUrl"]])

    def test_a_later_launch_the_same_day_grants_nothing_and_reaches_the_menu_about_two_seconds_after_start(self):
        game = self.game
        game.ok("pref set int HasAcceptedTermsAndPrivacyPolica 1")
        game.ok("step 1")  # the first launch of the day grants its gem
        game.value("events")
        game.ok("restart")  # the second launch of the day
        frames = frames_until_scene(game, "Menu")
        self.assertGreaterEqual(frames, 118)
        self.assertLessEqual(frames, 130)
        self.assertEqual(game.value("pref get GemAmount"), 1)
        self.assertNotIn("RewardGained", event_names(game.value("events")))

    def test_launches_on_new_dates_give_one_to_seven_gems_then_one_and_a_date_set_back_counts_too(self):
        game = self.game
        game.ok("pref set int HasAcceptedTermsAndPrivacyPolica 1")
        dates = ["2024-06-01", "2024-06-02", "2024-06-03", "2024-06-05", "2024-06-09", "2024-06-20", "2024-06-28",
                 "2024-06-29", "2024-06-28"]  # gaps do not reset the cycle; the last one is a day back
        expected = [1, 2, 3, 4, 5, 6, 7, 1, 2]
        total = 0
        for date, gems in zip(dates, expected):
            game.ok(f"clock set {date}T10:00:00")
            game.ok("restart")
            game.ok("step 1")
            total += gems
            self.assertEqual(game.value("pref get GemAmount"), total, date)
            self.assertEqual(game.value(f"get field {COVER.format(gems)} Animator.currentState"), "Revealed", date)
        self.assertEqual(game.value("pref get DailyRewardAmount"), 3)


class MenuTest(unittest.TestCase):
    def setUp(self):
        self.game = start()
        self.addCleanup(self.game.close)
        self.game.ok("pref set int HasAcceptedTermsAndPrivacyPolica 1")
        self.game.ok("restart")
        wait_for_open_menu(self.game)
        self.game.value("events")

    def test_play_closes_the_curtain_at_once_and_the_level_list_opens_on_the_same_tip(self):
        game = self.game
        game.ok("click Canvas/PlayButton")
        self.assertTrue(blocks_input(game))
        self.assertIn("covered", game.fail("click Canvas/UpgradesButton"))
        tip = shown_tips(game)
        self.assertEqual(len(tip), 1)
        self.assertEqual(tip[0], f"Tip{game.value('get static LoadingScreenTipsManager.currentTip')}")
        events = game.value("events")
        self.assertEqual(event_names(events), ["playButton"])
        self.assertIn({"kind": "sound", "channel": 0, "clip": "buttonClick"}, events)
        frames = frames_until_scene(game, "LevelSelect")
        self.assertGreaterEqual(frames, 70)  # 1.2 s of game time
        self.assertLessEqual(frames, 74)
        game.ok("step 1")  # the new curtain starts
        self.assertEqual(shown_tips(game), tip)
        self.assertTrue(blocks_input(game))
        level1 = f"{LIST}/Level1(Clone)"
        self.assertIn("covered", game.fail(f"click {quoted(level1)}"))
        game.ok("step 150")  # 2.5 s of game time
        self.assertFalse(blocks_input(game))

    def test_the_settings_open_and_close_and_hold_the_two_volume_bars(self):
        game = self.game
        game.ok("click Canvas/SettingsButton")
        self.assertTrue(active(game, SETTINGS))
        components = [game.value(f"get object {SETTINGS}/Card/{row}/Bar")["components"] for row in ("Music", "Sounds")]
        self.assertIn("AdjustMusicVolume", components[0])
        self.assertIn("AdjustSFXVolume", components[1])
        self.assertIn("covered", game.fail("click Canvas/PlayButton"))
        game.ok(f"click {SETTINGS}/Card/CloseButton")
        self.assertFalse(active(game, SETTINGS))
        self.assertEqual(event_names(game.value("events")), ["openSettingsButton", "closeSettingsButton"])

    def test_the_back_key_closes_the_topmost_open_panel_and_warns_only_with_none_open(self):
        game = self.game
        gallery = "Canvas/GalleryPanel"
        folder = os.path.join(game.data, "paintings")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "Level1_2024-05-30_09-00-00.png"), 1920, 1080)

        def back():
            game.ok("key back")
            game.ok("step 2")

        def warned():
            return [e for e in game.value("events") if "You're about to quit" in (e.get("text") or "")]

        game.ok("click Canvas/SettingsButton")
        game.ok(f"click {SETTINGS}/Card/ResetButton")
        game.ok("step 20")
        game.value("events")
        back()
        self.assertFalse(active(game, RESET_BOX), "the confirmation closes first")
        self.assertTrue(active(game, SETTINGS))
        back()
        self.assertFalse(active(game, SETTINGS))
        self.assertEqual(warned(), [], "nothing but the panels closed")

        game.ok("click Canvas/GalleryButton")
        game.ok("step 2")
        thumbs = [p for p in game.value("find component GalleryThumbnail") if p.startswith(gallery)]
        game.ok(f"click {quoted(thumbs[0])}")
        game.ok("step 2")
        game.ok(f"click {gallery}/Large/DeleteButton")
        game.ok("step 2")
        layers = [f"{gallery}/Large/Confirm", f"{gallery}/Large", gallery]  # topmost first
        for closed in range(1, len(layers) + 1):
            back()
            self.assertEqual([active(game, panel) for panel in layers], [False] * closed + [True] * (3 - closed),
                             f"after {closed} back presses")
        self.assertEqual(warned(), [], "nothing but the panels closed")
        self.assertEqual(len([f for f in os.listdir(folder) if f.endswith(".png")]), 1,
                         "closing the confirmation keeps the painting")

        game.ok("click Social/MoreGamesButton")
        game.ok("step 2")
        back()
        self.assertEqual(warned(), [])
        back()  # nothing is open: the key does its own job again
        events = game.value("events")
        self.assertTrue([e for e in events if "You're about to quit" in (e.get("text") or "")])
        self.assertNotIn({"kind": "quit"}, events)

    def test_the_reset_erases_the_progress_only_after_its_confirmation(self):
        game = self.game
        game.ok("pref set int GemAmount 25")
        game.ok("click Canvas/SettingsButton")
        game.ok(f"click {SETTINGS}/Card/ResetButton")
        game.ok("step 20")
        self.assertTrue(active(game, RESET_BOX))
        self.assertIn("covered", game.fail(f"click {SETTINGS}/Card/CloseButton"))
        self.assertEqual(game.value("pref get GemAmount"), 25)
        game.ok(f"click {RESET_BOX}/KeepButton")
        game.ok("step 2")
        self.assertFalse(active(game, RESET_BOX))
        self.assertEqual(game.value("pref get GemAmount"), 25)

        game.ok(f"click {SETTINGS}/Card/ResetButton")
        game.ok("step 20")
        game.ok(f"click {RESET_BOX}/EraseButton")
        self.assertEqual(game.value("prefs"), {})
        game.ok("restart")  # a newcomer again: the first gem and the terms box
        game.ok("step 1")
        self.assertEqual(game.value("pref get GemAmount"), 1)
        game.ok("step 60")
        self.assertTrue(active(game, TERMS_BOX))

    def test_the_upgrades_and_the_final_scene_lead_back_to_the_menu(self):
        game = self.game
        game.ok("click Canvas/UpgradesButton")
        frames_until_scene(game, "UpgradeSelect")
        self.assertEqual(game.value("get object Canvas/MoneyPill/Money")["text"], "0")
        game.ok("wait 2.6")
        game.ok("click Canvas/BackButton")
        frames = frames_until_scene(game, "Menu")
        self.assertGreaterEqual(frames, 67)  # 1.15 s of game time
        self.assertLessEqual(frames, 71)
        game.ok("load FinalScene")
        game.ok("wait 2.6")
        game.ok("click " + PROMOTION_CLOSE)
        game.ok("click Canvas/MenuButton")
        frames_until_scene(game, "Menu")

    def test_exit_asks_the_application_to_quit(self):
        game = self.game
        game.ok("click Canvas/ExitButton")
        events = game.value("events")
        self.assertIn({"kind": "quit"}, events)
        self.assertEqual(event_names(events), ["quitButton"])
        self.assertTrue(blocks_input(game))


class LevelListTest(unittest.TestCase):
    def setUp(self):
        self.levels = len(build_scenes()) - SCENES_BESIDES_LEVELS
        self.game = start()
        self.addCleanup(self.game.close)
        self.game.ok("pref set int HasAcceptedTermsAndPrivacyPolica 1")

    def open_list(self):
        self.game.ok("load LevelSelect")
        self.game.ok("wait 2.6")
        self.game.value("events")

    def test_one_button_per_level_and_a_fresh_profile_unlocks_level_one_with_its_highlight(self):
        game = self.game
        self.open_list()
        buttons = game.value(f"tree {LIST}")[0]["children"]
        self.assertEqual([b["name"] for b in buttons], [f"Level{n}(Clone)" for n in range(1, self.levels + 1)])
        for n in range(1, self.levels + 1):
            self.assertEqual(game.value(f"get object {quoted(f'{LIST}/Level{n}(Clone)/LevelNumber')}")["text"], str(n))
        first = f"{LIST}/Level1(Clone)"
        self.assertFalse(active(game, f"{first}/Lock"))
        self.assertTrue(active(game, f"{first}/Highlight"))
        for n in range(2, self.levels + 1):
            self.assertTrue(active(game, f"{LIST}/Level{n}(Clone)/Lock"), n)
        self.assertEqual(game.value(f"get field {LIST} LevelList.scrollTarget")[0], -462.5)

    def test_after_three_levels_won_the_list_scrolls_towards_the_fourth_levels_column(self):
        game = self.game
        for n in range(1, 5):
            game.ok(f"pref set int Level{n}Lock 1")
        self.open_list()
        last_unlocked = min(4, self.levels) - 1
        shift = math.floor((last_unlocked + 1) / 3)
        in_view = game.value(f"get field {LIST} LevelList.columnsInView")
        if in_view > 0:  # the slide stops where the last column fills the view
            shift = min(shift, max(0, math.ceil(self.levels / 3) - in_view))
        expected = -462.5 - 148 * shift
        self.assertEqual(game.value(f"get field {LIST} LevelList.scrollTarget")[0], expected)

    def test_a_locked_level_sends_its_choice_and_does_nothing_else(self):
        if self.levels < 2:
            self.skipTest("the build has fewer than two levels")
        game = self.game
        self.open_list()
        game.ok(f"click {quoted(f'{LIST}/Level2(Clone)')}")
        events = game.value("events")
        self.assertEqual([(e["name"], e["params"]) for e in events if e["kind"] == "analytics"],
                         [("levelSelected", {"LevelNumer": "Level2"})])
        self.assertFalse([e for e in events if e["kind"] == "sound"])
        self.assertFalse(blocks_input(game))
        game.ok("wait 2")
        self.assertEqual(scene_name(game), "LevelSelect")

    def test_an_unlocked_level_loads_behind_the_curtain(self):
        game = self.game
        self.open_list()
        game.ok(f"click {quoted(f'{LIST}/Level1(Clone)')}")
        self.assertTrue(blocks_input(game))
        events = game.value("events")
        self.assertIn({"kind": "sound", "channel": 0, "clip": "colorPick"}, events)
        frames = frames_until_scene(game, "Level1")
        self.assertGreaterEqual(frames, 67)  # 1.14 s of game time
        self.assertLessEqual(frames, 70)


class EndOfLevelTest(unittest.TestCase):
    """The end-panel buttons of the levels, found by their behaviour wherever the layout puts them."""

    def setUp(self):
        self.scenes = build_scenes()
        self.levels = len(self.scenes) - SCENES_BESIDES_LEVELS
        if self.levels < 1:
            self.skipTest("the build has no level")
        self.game = start()
        self.addCleanup(self.game.close)

    def enter(self, level):
        """Loads a level and waits for its curtain; the path of its end-panel buttons."""
        game = self.game
        game.ok(f"load Level{level}")
        game.ok("wait 2.6")
        found = game.value("find component GOSButtons")
        if not found:
            self.skipTest(f"Level{level} carries no GOSButtons yet")
        self.controller = quoted(game.value("find tag GameController")[0])
        game.value("events")
        return quoted(found[0])

    def frames_until_activation(self):
        game = self.game
        return frames_until(game, lambda: any(e["kind"] == "scene" for e in game.value("events")))

    def test_next_level_waits_in_real_time_and_the_last_level_leads_to_the_final_scene(self):
        game = self.game
        for level in sorted({1, self.levels}):
            buttons = self.enter(level)
            game.ok(f"call {self.controller} PlayerStats.GameWon")  # the win runs at time scale 4 for a while
            self.assertEqual(game.value("get scene")["timeScale"], 4.0)
            game.ok(f"call {buttons} GOSButtons.NextLevelButton")
            self.assertTrue(blocks_input(game))
            self.assertEqual(game.value(f"pref get Level{level}Lock"), 1)
            frames = self.frames_until_activation()
            self.assertEqual(scene_name(game), self.scenes[level + 4], level)
            self.assertGreaterEqual(frames, 69, level)  # 1.15 s of real time, then the held load
            self.assertLessEqual(frames, 78, level)

    def test_retry_restores_normal_speed_and_menu_and_shop_load_their_build_indexes(self):
        game = self.game
        for operation, target in (("RetryButton", "Level1"), ("MenuButton", "Menu"), ("LoadStore", "UpgradeSelect")):
            buttons = self.enter(1)
            game.ok(f"call {self.controller} PlayerStats.GameWon")
            game.ok(f"call {buttons} GOSButtons.{operation}")
            if operation == "RetryButton":
                self.assertEqual(game.value("get scene")["timeScale"], 1.0)
            frames = self.frames_until_activation()
            self.assertEqual(scene_name(game), target, operation)
            self.assertGreaterEqual(frames, 69, operation)
            self.assertLessEqual(frames, 78, operation)

    def test_in_a_level_the_back_key_closes_the_offer_window_then_the_pause_panel_then_pauses_again(self):
        game = self.game
        self.enter(8)
        offer = "Panels/OfferWindow"

        def back():
            game.ok("key back")
            game.ok("step 2")
            return game.value("get scene")["timeScale"] == 0.0, active(game, offer)

        game.ok("click HUD/PauseButton")
        game.ok("wait 0.5")
        game.ok("click Panels/GamePaused/Card/MoreBallsButton")
        game.ok("step 2")
        self.assertTrue(active(game, offer))
        # (paused, offer open) after each press: the offer goes first, then the pause panel
        self.assertEqual([back() for _ in range(3)], [(True, False), (False, False), (True, False)])
        self.assertEqual(scene_name(game), "Level8")

    def test_more_balls_hides_the_lost_and_paused_panels_and_adds_the_extra_balls(self):
        game = self.game
        buttons = self.enter(1)
        stats = f"{self.controller} PlayerStats"
        panels = [game.value(f"get field {stats}.{panel}") for panel in ("gameOverUI", "gamePausedUI")]
        balls = game.value(f"get field {stats}.currentNumberOfBalls")
        extra = game.value(f"get field {stats}.extraBalls")
        game.ok(f"call {stats}.GameOver")
        game.ok("step 90")
        game.ok(f"call {buttons} GOSButtons.GetMoreBalls")
        self.assertEqual(game.value("get scene")["timeScale"], 1.0)
        for panel in panels:
            if panel:
                self.assertEqual(game.value(f"get object {quoted(panel)}")["localPosition"], [2000.0, 0.0, 0.0])
        self.assertEqual(game.value(f"get field {stats}.currentNumberOfBalls"), balls + extra)
        # the lost level is back in play: both flags clear and the aiming gate open
        self.assertFalse(game.value(f"get field {stats}.haveLost"))
        self.assertFalse(game.value(f"get field {stats}.haveWon"))
        self.assertTrue(game.value("get static BallContorller.canYouStartAiming"))
        counter = game.value("find component BallCounter")
        if counter:
            game.ok("step 1")
            self.assertEqual(len(game.value(f"get field {quoted(counter[0])} BallCounter.balls")), balls + extra)


if __name__ == "__main__":
    harness.main()
