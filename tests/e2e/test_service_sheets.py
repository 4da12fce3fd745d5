"""The outside services' stand-ins in the real window under Xvfb: the player answers their
sheets with the mouse (a purchase, a video, a sign-in, the leaderboard screen)."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import harness
import pictures

GAME_CONTENT = os.path.join(harness.HERE, "..", "..", "content")
SHEET_YES = "ServiceSheet/Card/Choice0"
SHEET_NO = "ServiceSheet/Card/Choice1"


def play_in_window(lines, data=None, screenshots=harness.SCREENSHOTS):
    """Plays the script lines in the real window (in a fresh data folder unless given one, its
    screenshots inside `screenshots`); returns the replies, and the work folder."""
    work = tempfile.mkdtemp(prefix="pindrelle-sheets-")
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines + ["quit"]) + "\n")
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", harness.BINARY,
               "--content", GAME_CONTENT, "--data", data or os.path.join(work, "data"), "--script", script,
               "--screenshots", screenshots]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    return [json.loads(line) for line in result.stdout.splitlines()], work


@unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run is not installed")
class ServiceSheetTest(unittest.TestCase):
    def test_a_purchase_sheet_buys_and_a_skipped_video_pays_nothing(self):
        shot = os.path.join(tempfile.mkdtemp(prefix="pindrelle-sheet-shot-"), "purchase-sheet.png")
        replies, _ = play_in_window([
            # through the menu, which starts the video service, as a player comes
            "pref set int HasAcceptedTermsAndPrivacyPolica 1", "restart", "wait 6",
            "click CrossPromotion/Frame/Panel/Card/CloseButton", "step 2",
            "load UpgradeSelect", "wait 3",
            "click ShopButtons/GemShopButton", "step 2",
            "click IAPCanvas/Frame/IAP/Card/Package22/BuyButton", "step 2",
            "get object ServiceSheet/Card/Line1",
            f"screenshot {shot}",
            "pref get GemAmount",
            f"click {SHEET_YES}", "step 2", "pref get GemAmount",
            "click ShopButtons/CoinsVideoButton", "step 5", "click VideoOverlay/Skip", "step 2",
            "pref get PlayerCurrentMoney",
            "click ShopButtons/CoinsVideoButton", "step 5", "click VideoOverlay/Finish", "step 2",
            "pref get PlayerCurrentMoney",
        ])
        self.assertTrue(all(r["ok"] for r in replies), [r for r in replies if not r["ok"]])
        values = [r["value"] for r in replies if "value" in r]
        self.assertEqual(values[0]["text"], "Price: 1,99 €")
        self.assertEqual(values[2], (values[1] or 0) + 22)
        self.assertEqual(values[3:], [None, 100])
        self.assertGreater(pictures.distinct_colours(shot)[2], 50, "the sheet's frame is blank")

    def test_the_sign_in_prompt_signs_in_and_the_leaderboard_screen_opens(self):
        replies, _ = play_in_window([
            "pref set int HasAcceptedTermsAndPrivacyPolica 1", "restart", "wait 6",
            "click CrossPromotion/Frame/Panel/Card/CloseButton", "step 2",
            "click Social/LeaderboardButton", "step 2", f"click {SHEET_NO}", "step 2",
            "get object Social/SignInButton/SignedIn",
            "click Social/LeaderboardButton", "step 2", f"click {SHEET_YES}", "step 3",
            "get object ServiceSheet/Card/Heading",
            "get object Social/SignInButton/SignedIn",
        ])
        self.assertTrue(all(r["ok"] for r in replies), [r for r in replies if not r["ok"]])
        values = [r["value"] for r in replies if "value" in r]
        self.assertFalse(values[0]["activeSelf"], "a cancelled prompt signs nobody in")
        self.assertEqual(values[1]["text"], "Leaderboard")
        self.assertTrue(values[2]["activeSelf"])

    def test_the_back_key_closes_each_sheet_as_its_cancel_does_and_never_warns_of_quitting(self):
        back = ["key back", "step 3", "find name ServiceSheet", "find name VideoOverlay", "get object MessageBox/Box/Label"]
        replies, _ = play_in_window([
            "pref set int HasAcceptedTermsAndPrivacyPolica 1", "restart", "wait 6",
            "click CrossPromotion/Frame/Panel/Card/CloseButton", "step 2",
            "click Social/RateButton", "step 3", *back,
            "click Social/ShareButton", "step 3", *back,
            "load UpgradeSelect", "wait 3",
            "click ShopButtons/GemShopButton", "step 2",
            "click IAPCanvas/Frame/IAP/Card/Package22/BuyButton", "step 2", *back,
            "key back", "step 2", "get object IAPCanvas/Frame/IAP",  # the gem shop closes next
            "click ShopButtons/CoinsVideoButton", "step 5", *back,
            "get scene", "pref get GemAmount", "pref get PlayerCurrentMoney",
        ])
        self.assertTrue(all(r["ok"] for r in replies), [r for r in replies if not r["ok"]])
        values = [r["value"] for r in replies if "value" in r]
        shop = values.pop(9)
        self.assertNotEqual(shop["localPosition"][1], 0.0, "the gem shop closed")
        for sheet, at in zip(("rating", "share", "purchase", "video"), range(0, 12, 3)):
            sheets, overlays, message = values[at:at + 3]
            self.assertEqual((sheets, overlays), ([], []), f"the {sheet} sheet is closed")
            self.assertNotIn("quit", message["text"], sheet)
        self.assertEqual(values[12]["name"], "UpgradeSelect", "the back key stayed in the shop")
        self.assertEqual(values[13:], [1, None], "nothing was bought or paid")
    def test_the_rating_sheet_shows_once_a_run_and_never_again_after_a_rating(self):
        menu = ["wait 6", "click CrossPromotion/Frame/Panel/Card/CloseButton", "step 2"]
        rate = ["click Social/RateButton", "step 3", "find name ServiceSheet"]
        replies, work = play_in_window([
            "pref set int HasAcceptedTermsAndPrivacyPolica 1", "restart", *menu,
            *rate, f"click {SHEET_NO}", "step 2",  # not now
            *rate,                                 # once a run
            "restart", *menu, *rate, f"click {SHEET_YES}", "step 2",  # a new run asks again: rated
            "restart", *menu, *rate,               # a rater is never asked again
        ])
        self.assertTrue(all(r["ok"] for r in replies), [r for r in replies if not r["ok"]])
        shown = [bool(r["value"]) for r in replies if "value" in r]
        self.assertEqual(shown, [True, False, True, False])
        replies, _ = play_in_window(["restart", *menu, *rate], data=os.path.join(work, "data"))
        self.assertEqual([r["value"] for r in replies if "value" in r], [[]], "remembered across runs")


if __name__ == "__main__":
    harness.main()
