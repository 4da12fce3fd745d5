"""Sign-in, leaderboard, social page, sharing, rating and the promotion panel, through the
protocol on the real content: every call to an outside service is read back in `events` and
answered with `service …`."""

import os
import unittest

import harness

CONTENT = os.path.join(harness.HERE, "..", "..", "content")
CLOCK = "2024-06-01T10:00:00"
TOGGLE = "Social/SignInButton"
SIGNED_IN_LOOK = TOGGLE + "/SignedIn"
LEADERBOARD = "Social/LeaderboardButton"
SHARE = "Social/ShareButton"
RATE = "Social/RateButton"
PROMO = "CrossPromotion/Frame/Panel"
PROMO_CLOSE = PROMO + "/Card/CloseButton"
PREFIX = "https://play.google.com/store/apps/details?id=com."


def start(store_install=True):
    game = harness.Game("--clock", CLOCK, "--seed", "3", *(["--store-install"] if store_install else []),
                        content=CONTENT)
    game.ok("pref set int HasAcceptedTermsAndPrivacyPolica 1")
    game.ok("restart")
    return game


def open_menu(game):
    """The menu with its curtain open, the boot's silent sign-in answered and the promotion
    panel closed; events drained."""
    game.ok("wait 6")
    game.ok("service games signin UiSignInRequired")
    game.ok("click " + PROMO_CLOSE)
    game.ok("step 1")
    game.value("events")


def kinds(events, kind):
    return [e for e in events if e["kind"] == kind]


def service_calls(events, service):
    return [e for e in kinds(events, "service") if e["service"] == service]


def analytics(events):
    return [e["name"] for e in kinds(events, "analytics")]


def messages(events):
    return [e["text"] for e in kinds(events, "message")]


def logs(events):
    return [e["text"] for e in kinds(events, "log")]


def active(game, path):
    return game.value("get object " + path)["activeSelf"]


class SignInTest(unittest.TestCase):
    def setUp(self):
        self.game = start()
        self.addCleanup(self.game.close)
        open_menu(self.game)

    def test_the_toggle_tells_failures_but_not_success_or_a_sign_in_in_progress(self):
        game = self.game
        for status, told in (("Canceled", ["Could not log you in. Canceled"]), ("NetworkError",
                             ["Could not log you in. NetworkError"]), ("AlreadyInProgress", [])):
            game.ok("click " + TOGGLE)
            self.assertEqual([c["silent"] for c in service_calls(game.value("events"), "games")], [False])
            game.ok("service games signin " + status)
            game.ok("step 1")
            self.assertEqual(messages(game.value("events")), told, status)
            self.assertFalse(active(game, SIGNED_IN_LOOK))
        game.ok("click " + TOGGLE)
        game.ok("service games signin Success")
        game.ok("step 1")
        self.assertEqual(messages(game.value("events")), [])
        self.assertTrue(active(game, SIGNED_IN_LOOK))

    def test_signing_out_tells_the_player_at_once_and_the_look_follows_within_a_frame(self):
        game = self.game
        # the message box of a later scene takes over from the one gone with its scene
        game.ok("load LevelSelect")
        game.ok("load Menu")
        game.ok("wait 2.6")
        game.ok("click " + PROMO_CLOSE)
        game.value("events")
        game.ok("service games signedin true")
        game.ok("step 1")
        self.assertTrue(active(game, SIGNED_IN_LOOK))
        game.ok("click " + TOGGLE)
        events = game.value("events")
        self.assertEqual([c["call"] for c in service_calls(events, "games")], ["signout"])
        self.assertEqual(messages(events), ["You signed out"])
        self.assertEqual(game.value("get object MessageBox/Box/Label")["text"], "You signed out")
        game.ok("step 1")
        self.assertFalse(active(game, SIGNED_IN_LOOK))
        # signed in and out elsewhere (the service's own screens)
        for signed_in in (True, False):
            game.ok(f"service games signedin {str(signed_in).lower()}")
            game.ok("step 1")
            self.assertEqual(active(game, SIGNED_IN_LOOK), signed_in)

    def test_the_leaderboard_asks_for_a_sign_in_first_and_opens_only_after_success(self):
        game = self.game
        game.ok("click " + LEADERBOARD)
        self.assertEqual([c["call"] for c in service_calls(game.value("events"), "games")], ["signin"])
        game.ok("service games signin Canceled")
        game.ok("step 2")
        events = game.value("events")
        self.assertEqual(service_calls(events, "games"), [])
        self.assertEqual(messages(events), [])
        game.ok("click " + LEADERBOARD)
        game.ok("service games signin Success")
        game.ok("step 1")
        calls = service_calls(game.value("events"), "games")
        self.assertEqual([(c["call"], c.get("leaderboard")) for c in calls][1:], [("leaderboard", "CgkI7a2pindrelleAQ")])
        game.ok("click " + LEADERBOARD)  # signed in now: straight to the screen
        self.assertEqual([c["call"] for c in service_calls(game.value("events"), "games")], ["leaderboard"])

    def test_the_social_page_button_opens_the_page_of_the_settings(self):
        self.game.ok("click Social/SocialPageButton")
        self.assertEqual([e["url"] for e in kinds(self.game.value("events"), "url")],
                         ["https://www.facebook.com/pindrelle.game"])


class ShareTest(unittest.TestCase):
    def test_each_outcome_sends_its_event_and_only_a_completed_share_without_post_pays_four_gems(self):
        for answer, event, gems in (("completed", "FacebookShareCompleted", 4), ("posted", "FacebookShareEmpty", 0),
                                    ("cancelled", "FacebookShareCanceled", 0), ("error", "FacebookShareError", 0)):
            with self.subTest(answer), start() as game:
                open_menu(game)
                game.ok("click " + SHARE)
                events = game.value("events")
                share = service_calls(events, "social")[0]
                self.assertEqual((share["call"], share["title"]), ("share", "Come Play Pindrelle"))
                self.assertEqual(share["link"], "https://play.google.com/store/apps/details?id=com.pindrelle.game")
                self.assertEqual(analytics(events), ["FacebookShareStarted"])
                self.assertFalse(active(game, SHARE))
                game.ok("service social share " + answer)
                game.ok("step 1")
                self.assertEqual(analytics(game.value("events")), [event])
                self.assertEqual(game.value("pref get GemAmount"), gems + 1)  # the day's login gem besides

    def test_the_pressed_button_stays_away_in_later_scenes_until_a_restart(self):
        with start() as game:
            open_menu(game)
            game.ok("click " + SHARE)
            game.ok("load LevelSelect")
            for scene in ("FinalScene", "Menu"):  # the final scene has one too
                game.ok("load " + scene)
                self.assertFalse(active(game, SHARE), scene)
            game.ok("restart")
            game.ok("wait 6")
            self.assertTrue(active(game, SHARE))

    def test_a_failed_sdk_start_is_logged_and_gems_are_granted_without_a_store_install(self):
        with start(store_install=False) as game:
            open_menu(game)
            game.ok("service social init fail")
            game.ok("step 1")
            self.assertIn("Couldn't Initialize FB", logs(game.value("events")))
            game.ok("click " + SHARE)
            game.ok("service social share completed")
            game.ok("step 1")
            self.assertEqual(analytics(game.value("events")), [])
            self.assertEqual(game.value("pref get GemAmount"), 5)


class RatingTest(unittest.TestCase):
    def launches(self, game):
        return [c for c in service_calls(game.value("events"), "review") if c["call"] == "launch"]

    def test_the_twelfth_scene_change_and_each_later_one_launch_the_flow_once(self):
        with start(store_install=False) as game:
            game.ok("wait 6")  # Boot to Menu: the first change
            game.ok("service review request ok")
            self.assertEqual(game.value("get static RateTheGameManager.counter"), 1)
            # a second boot scene brings a second manager, which goes at once
            for scene in ["Boot", "LevelSelect", "Menu", "UpgradeSelect", "Menu", "LevelSelect", "Menu",
                          "UpgradeSelect", "Menu", "LevelSelect"]:
                game.ok("load " + scene)
            self.assertEqual(game.value("get static RateTheGameManager.counter"), 11)
            self.assertEqual(self.launches(game), [])
            for change in (12, 13):
                game.ok("load Menu")
                self.assertEqual([c["ticket"] for c in self.launches(game)], [1], change)
                game.ok("service review launch ok")
                game.ok("step 1")
                self.assertEqual(analytics(game.value("events")), ["RatingPopupShown"])

    def test_errors_of_the_request_and_the_launch_are_logged_and_the_empty_ticket_is_launched(self):
        with start() as game:
            open_menu(game)
            game.ok("service review request ErrorRequestingFlow")
            game.ok("step 1")
            self.assertIn("reauest flow operation error:  ErrorRequestingFlow", logs(game.value("events")))
            game.ok("click " + RATE)
            self.assertEqual([c["ticket"] for c in self.launches(game)], [None])
            game.ok("service review launch PlayStoreNotFound")
            game.ok("step 1")
            events = game.value("events")
            self.assertEqual(analytics(events), ["RatingPopupError"])
            self.assertIn("Request flow operation error: PlayStoreNotFound ", logs(events))


class PromotionTest(unittest.TestCase):
    def test_the_panel_comes_back_on_each_arrival_in_the_menu_or_the_final_scene_without_an_event(self):
        with start() as game:
            game.ok("wait 6")
            game.value("events")
            self.assertEqual(game.value("get object " + PROMO)["localPosition"], [0.0, 0.0, 0.0])
            game.ok("click " + PROMO_CLOSE)
            self.assertEqual(game.value("get object " + PROMO)["localPosition"], [0.0, 1000.0, 0.0])
            self.assertEqual(analytics(game.value("events")), ["Cross Promo Closed"])
            for scene, shown in (("LevelSelect", False), ("FinalScene", True), ("UpgradeSelect", False), ("Menu", True)):
                game.ok("load " + scene)
                self.assertEqual(game.value("get object " + PROMO)["localPosition"] == [0.0, 0.0, 0.0], shown, scene)
                game.ok("call " + PROMO + " CrossPromoManager.HideCrossPromoPopup")
            self.assertNotIn("Cross Promo Opened", analytics(game.value("events")))
            game.ok("step 1")  # the menu's buttons start
            game.value("events")
            game.ok("call Menu MenuButtons.OpenCrossPromotion")
            self.assertEqual(analytics(game.value("events")), ["Cross Promo Opened"])

    def test_a_promoted_title_opens_its_page_and_names_its_package_or_the_whole_address(self):
        with start() as game:
            game.ok("wait 6")
            game.value("events")
            game.ok("click " + PROMO + "/Card/PromoInkDrift")
            events = game.value("events")
            self.assertEqual([e["url"] for e in kinds(events, "url")], [PREFIX + "pindrelle.inkdrift"])
            self.assertEqual(analytics(events), ["PromotionClicked pindrelle.inkdrift"])
            elsewhere = "https://example.org/apps/brushwork"
            game.ok(f"call {PROMO} CrossPromoManager.OpenPromotedSubjectGooglePlay \"{elsewhere}\"")
            self.assertEqual(analytics(game.value("events")), ["PromotionClicked " + elsewhere])


if __name__ == "__main__":
    harness.main()
