"""The stand-in store's purchase sheet in the real window under Xvfb names each product as the
store lists it, never by the game's raw product id."""

import shutil
import unittest

import harness
import test_service_sheets as sheets

PACKAGES = {"Package10": "10 Gems", "Package222": "222 Gems", "BundleNoAds90": "No Ads + 90 Gems"}


@unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run is not installed")
class PurchaseSheetTest(unittest.TestCase):
    def test_the_sheet_names_the_product_and_its_price(self):
        lines = ["pref set int HasAcceptedTermsAndPrivacyPolica 1", "restart", "wait 6",
                 "click CrossPromotion/Frame/Panel/Card/CloseButton", "step 2",
                 "load UpgradeSelect", "wait 3", "click ShopButtons/GemShopButton", "step 2"]
        for package in PACKAGES:  # a cancelled purchase leaves the gem shop open
            lines += [f"click IAPCanvas/Frame/IAP/Card/{package}/BuyButton", "step 2",
                      "get object ServiceSheet/Card/Line0", "get object ServiceSheet/Card/Line1",
                      f"click {sheets.SHEET_NO}", "step 2"]
        replies, _ = sheets.play_in_window(lines)
        self.assertTrue(all(r["ok"] for r in replies), [r for r in replies if not r["ok"]])
        texts = [r["value"]["text"] for r in replies if "value" in r]
        names, prices = texts[0::2], texts[1::2]
        self.assertEqual(names, list(PACKAGES.values()))
        self.assertTrue(all(p.startswith("Price: ") and "€" in p for p in prices), prices)


if __name__ == "__main__":
    harness.main()
