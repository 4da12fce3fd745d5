"""The shop window and its purchases through the protocol, in the upgrades scene: the
catalogue's set-up, each product's grant and effect, the ad-free bundles, and every failure's
log line."""

import os
import sqlite3
import unittest

import harness

CONTENT = os.path.join(harness.HERE, "..", "..", "content")
IAP = "IAPCanvas/Frame/IAP"
CARD = IAP + "/Card"
EFFECT = "IAPCanvas/GemAnimation"
BUNDLES = [CARD + "/BundleNoAds", CARD + "/BundleNoAds90", CARD + "/BundleNoAds200"]
OUT_OF_VIEW = [0.0, 1000.0, 0.0]

PRODUCTS = [  # product, buy operation, gems, effect text, removes ads
    ("basic_package_10", "BuyPackage10", 10, "+10", False),
    ("basic_package_22", "BuyPackage22", 22, "+22", False),
    ("basic_package_100", "BuyPackage100", 100, "+100", False),
    ("basic_package_222", "BuyPackage222", 222, "+222", False),
    ("special_bundle_ads", "BuyBundleNoAds", 0, None, True),
    ("special_bundle_90_ads", "BuyBundleNoAds90", 90, "+90", True),
    ("special_bundle_200_ads", "BuyBundleNoAds200", 200, "+200", True),
]


def logs(events):
    return [e["text"] for e in events if e["kind"] == "log"]


def purchase_calls(events):
    return [e for e in events if e["kind"] == "service" and e["service"] == "purchases"]


class ShopCase(unittest.TestCase):
    def open_shop(self, init="ok"):
        game = harness.Game("--seed", "2", content=CONTENT)
        self.addCleanup(game.close)
        game.ok("load UpgradeSelect")
        game.ok("step 2")
        if init:
            game.ok("service purchases init " + init)
            game.ok("step 1")
        game.ok("call ShopButtons/GemShopButton OpenIAP.OpenIAPWindow")
        game.value("events")
        self.gems_before = game.value("pref get GemAmount") or 0  # the boot's daily gem
        return game

    def gems_gained(self, game):
        return (game.value("pref get GemAmount") or 0) - self.gems_before

    def active(self, game, path):
        return game.value("get object " + path)["activeSelf"]


class ShopTest(ShopCase):
    def test_the_parked_window_leaves_the_top_of_the_shop_pressable(self):
        game = harness.Game("--seed", "2", content=CONTENT)
        self.addCleanup(game.close)
        game.ok("load UpgradeSelect")
        game.ok("wait 3")  # the curtain has let presses through
        self.assertEqual(game.value("get object " + IAP)["localPosition"], OUT_OF_VIEW)
        game.ok("pointer down-screen 130 40")  # the upper edge of the MENU button
        game.ok("step 2")
        game.ok("pointer up")
        game.ok("wait 2")
        self.assertEqual(game.value("get scene")["name"], "Menu", "the parked window's dim took the press")

    def test_each_product_grants_what_the_catalogue_says_with_its_effect_for_about_two_seconds(self):
        for product, operation, gems, effect, removes_ads in PRODUCTS:
            with self.subTest(product):
                game = self.open_shop()
                self.assertEqual(game.value("get object " + IAP)["localPosition"], [0.0, 0.0, 0.0])
                game.ok(f"call {IAP} Purchaser.{operation}")
                self.assertEqual([c["product"] for c in purchase_calls(game.value("events"))], [product])
                game.ok("service purchases complete " + product)
                game.ok("step 1")
                self.assertEqual(game.value("get object " + IAP)["localPosition"], OUT_OF_VIEW)
                self.assertEqual(self.gems_gained(game), gems)
                self.assertEqual(game.value("pref get ShowAds"), "false" if removes_ads else None)
                self.assertEqual([self.active(game, b) for b in BUNDLES], [not removes_ads] * 3)
                self.assertEqual(self.active(game, EFFECT), effect is not None)
                if effect:
                    self.assertEqual(game.value("get object " + EFFECT + "/Amount")["text"], effect)
                    game.ok("wait 2.0")
                    self.assertTrue(self.active(game, EFFECT))
                    game.ok("wait 0.2")
                    self.assertFalse(self.active(game, EFFECT))
                    self.assertIn("gotGems",
                                  [e["clip"] for e in game.value("events") if e["kind"] == "sound"])

    def test_the_ad_free_bundles_stay_hidden_after_a_restart(self):
        game = self.open_shop()
        game.ok(f"call {IAP} Purchaser.BuyBundleNoAds")
        game.ok("service purchases complete special_bundle_ads")
        game.ok("step 1")
        game.ok("restart")
        game.ok("load UpgradeSelect")
        game.ok("step 2")
        self.assertEqual([self.active(game, b) for b in BUNDLES], [False] * 3)

    def test_a_buy_before_the_set_up_only_logs_that_the_service_is_not_initialised(self):
        game = self.open_shop(init=None)
        game.ok(f"call {IAP} Purchaser.BuyPackage22")
        events = game.value("events")
        self.assertEqual(logs(events), ["BuyProductID FAIL. Not initialized."])
        self.assertEqual(purchase_calls(events), [])
        game.ok("service purchases init fail PurchasingUnavailable")
        game.ok("step 1")
        self.assertEqual(logs(game.value("events")), ["OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"])
        self.assertFalse(game.value("get static Purchaser.m_StoreController"))

    def test_failures_are_logged_and_grant_nothing(self):
        game = self.open_shop()
        for reason in ("UserCancelled", "PaymentDeclined", "DuplicateTransaction"):
            game.ok(f"call {IAP} Purchaser.BuyPackage100")
            game.ok(f"service purchases fail basic_package_100 {reason}")
            game.ok("step 1")
            self.assertEqual(logs(game.value("events")),
                             [f"OnPurchaseFailed: FAIL. Product: 'local.basic_package_100', PurchaseFailureReason: {reason}"])
        game.ok("service purchases available basic_package_10 false")
        game.ok(f"call {IAP} Purchaser.BuyPackage10")
        game.ok("service purchases complete mystery_box")  # the store delivers an id the game does not sell
        game.ok("step 1")
        game.ok(f"call {IAP} Purchaser.RestorePurchases")
        self.assertEqual(logs(game.value("events")), [
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase",
            "ProcessPurchase: FAIL. Unrecognized product: 'mystery_box'",
            "RestorePurchases FAIL. Not supported on this platform. Current = Linux"])
        self.assertEqual(self.gems_gained(game), 0)
        self.assertEqual(game.value("get object " + IAP)["localPosition"], [0.0, 0.0, 0.0])

    def test_a_later_shop_window_shows_the_prices_and_hears_its_purchases(self):
        game = self.open_shop()
        game.ok("load Menu")
        game.ok("load UpgradeSelect")
        game.ok("step 2")
        self.assertEqual(game.value(f"get object {CARD}/Package22/BuyButton/Price")["text"], "1,99 €")
        game.ok(f"call {IAP} Purchaser.BuyPackage22")
        game.ok("service purchases complete basic_package_22")
        game.ok("step 1")
        self.assertEqual(self.gems_gained(game), 22)


def finished(events):
    return [(c["product"], c["transaction"]) for c in purchase_calls(events) if c["call"] == "finish"]


class DeliveryTest(ShopCase):
    """A paid purchase is granted exactly once, whatever screen is up when the store answers,
    through a kill between the answer and the grant, and when the store hands it again."""

    def test_a_purchase_answered_after_the_shop_is_gone_is_granted_once(self):
        game = self.open_shop()
        game.ok(f"call {IAP} Purchaser.BuyPackage100")
        game.ok("step 1")
        game.ok("load Menu")
        game.ok("service purchases complete basic_package_100")
        game.ok("step 1")
        events = game.value("events")
        self.assertEqual(self.gems_gained(game), 100)
        self.assertEqual([e for e in events if e["kind"] == "log" and e["level"] != "info"], [])
        [(product, transaction)] = finished(events)
        self.assertEqual(product, "basic_package_100")
        game.ok(f"service purchases complete basic_package_100 {transaction}")  # handed again
        game.ok("step 1")
        self.assertEqual(self.gems_gained(game), 100, "one buy grants once")
        self.assertEqual(finished(game.value("events")), [(product, transaction)], "and is finished again")
        game.ok("load UpgradeSelect")
        game.ok("step 2")
        game.ok(f"call {IAP} Purchaser.BuyBundleNoAds90")
        game.ok("service purchases complete special_bundle_90_ads GPA.3301-7")
        game.ok("service purchases complete special_bundle_90_ads GPA.3301-7")
        game.ok("step 1")
        self.assertEqual(self.gems_gained(game), 190)
        self.assertEqual(game.value("pref get ShowAds"), "false")

    def test_a_purchase_survives_a_kill_or_a_restart_between_the_store_answer_and_the_grant(self):
        for end in ("kill", "restart"):
            with self.subTest(end):
                game = self.open_shop()
                game.ok(f"call {IAP} Purchaser.BuyPackage22")
                game.ok("service purchases complete basic_package_22 T-22")  # answered, not yet heard
                if end == "restart":
                    game.ok("restart")
                else:
                    game.kill()
                # granted at the start's set-up, with no shop on screen, and once only
                for run in range(1 if end == "restart" else 2):
                    again = game if end == "restart" else harness.Game("--seed", "2", data=game.data, content=CONTENT)
                    self.addCleanup(again.close)
                    again.ok("step 2")
                    self.assertNotEqual(again.value("get scene")["name"], "UpgradeSelect")
                    again.ok("service purchases init ok")
                    again.ok("step 1")
                    self.assertEqual(self.gems_gained(again), 22, f"run {run + 2}")
                    self.assertEqual(finished(again.value("events")),
                                     [("basic_package_22", "T-22")] if run == 0 else [])
                    again.kill()

    def test_a_grant_the_device_refused_to_store_stays_unfinished_and_comes_again_next_run(self):
        game = self.open_shop()
        data = game.data
        game.ok(f"call {IAP} Purchaser.BuyPackage22")
        other = sqlite3.connect(os.path.join(data, "prefs.sqlite"), isolation_level=None)
        other.execute("BEGIN IMMEDIATE")  # another process holds the write lock past the wait
        game.ok("service purchases complete basic_package_22 T-held")
        game.ok("step 1")
        self.assertEqual(self.gems_gained(game), 22, "granted for the run")
        self.assertEqual(finished(game.value("events")), [], "but not finished with the store")
        game.kill()
        other.rollback() if other.in_transaction else None
        other.close()
        again = harness.Game("--seed", "2", data=data, content=CONTENT)
        self.addCleanup(again.close)
        again.ok("load UpgradeSelect")
        again.ok("step 2")
        again.ok("service purchases init ok")
        again.ok("step 1")
        self.assertEqual(self.gems_gained(again), 22)
        self.assertEqual(finished(again.value("events")), [("basic_package_22", "T-held")])


if __name__ == "__main__":
    harness.main()
