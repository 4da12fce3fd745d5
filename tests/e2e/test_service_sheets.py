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


def play_in_window(lines):
    """Plays the script lines in the real window; returns the replies, and the work folder."""
    work = tempfile.mkdtemp(prefix="pindrelle-sheets-")
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines + ["quit"]) + "\n")
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", harness.BINARY,
               "--content", GAME_CONTENT, "--data", os.path.join(work, "data"), "--script", script,
               "--screenshots", harness.SCREENSHOTS]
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


if __name__ == "__main__":
    harness.main()
