"""The shop's screens as a new player reads them, on the real content: headings clear of the
cards they name, card texts drawn inside their cards, words that say what is true (the
colour price, the rebounds a ball makes), and the gem shop once the ads are off."""

import unittest

import drawn
import harness
from test_shop import CONTENT

CANVAS = "Canvas/"
CARDS = {"Bounciness": "Bounciness", "Bounces": "Bounces", "Speed": "Speed"}
PADDING = 16  # canvas units of clear space kept between a heading and a card, and inside a card
IAP = "IAPCanvas/Frame/IAP/Card/"


def bounds_of(game, path):
    return game.value(f'get object "{path}"')["bounds"]


def union(boxes):
    return [min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes)]


class ShopScreenTest(unittest.TestCase):
    def enter(self, prefs=()):
        game = harness.Game("--clock", "2024-06-01T10:00:00", content=CONTENT)
        self.addCleanup(game.close)
        for kind, key, value in prefs:
            game.ok(f"pref set {kind} {key} {value}")
        game.ok("load UpgradeSelect")
        game.ok("wait 2.6")
        return game

    def rows(self, game):
        """The shop's rows from the top: each heading's text and the cards under it."""
        upgrades = union([bounds_of(game, CANVAS + "Upgrades/" + card) for card in CARDS])
        tiles = union([bounds_of(game, p) for p in game.value("find name Color0(Clone)") +
                       [f"{CANVAS}Colours/Color{k}(Clone)" for k in range(1, 8)]])
        trails = union([bounds_of(game, f"{CANVAS}Trails/Trail{k}") for k in range(6)])
        return [("UpgradesHeading", upgrades), ("ColoursHeading", tiles), ("TrailsHeading", trails)]

    def test_every_heading_keeps_clear_of_the_cards_above_and_below_it(self):
        game = self.enter()
        rows = self.rows(game)
        for k, (heading, cards) in enumerate(rows):
            with self.subTest(heading):
                text = bounds_of(game, CANVAS + heading + "/Heading")
                self.assertGreaterEqual(text[1] - cards[3], PADDING, "the heading sits on its cards")
                if k > 0:
                    above = rows[k - 1][1]
                    self.assertGreaterEqual(above[1] - text[3], PADDING, "the heading touches the cards above")

    def test_the_upgrade_card_texts_are_drawn_inside_their_cards(self):
        game = self.enter()
        for card in CARDS:
            box = bounds_of(game, CANVAS + "Upgrades/" + card)
            for part in ("Caption", "Hint"):
                with self.subTest(card=card, part=part):
                    text = drawn.text_bounds(game, f"{CANVAS}Upgrades/{card}/{part}")
                    self.assertIsNotNone(text)
                    self.assertGreaterEqual(text[0] - box[0], PADDING)
                    self.assertGreaterEqual(box[2] - text[2], PADDING, f"{part} runs into the card's edge")

    def test_the_bounces_card_counts_the_rebounds_a_ball_makes_before_it_stops(self):
        # A ball of n bounces stops at its n-th contact, so it rebounds n - 1 times: the number shown.
        game = self.enter([("int", "NumberOfBounces", 6), ("int", "BouncesUpgradeStage", 2)])
        self.assertEqual(game.value(f'get object "{CANVAS}Upgrades/Bounces/Amount"')["text"], "5")
        self.assertEqual(game.value(f'get object "{CANVAS}Upgrades/Bounces/Caption"')["text"], "REBOUNDS")

    def test_the_colour_line_says_every_tile_shows_one_price_that_rises_with_each_colour_bought(self):
        game = self.enter([("int", "PlayerCurrentMoney", 1000)])
        hint = game.value(f'get object "{CANVAS}ColoursHeading/Hint"')["text"]
        self.assertNotIn("costs the same", hint)
        self.assertIn("price shown", hint)
        self.assertIn("raises", hint)

    def test_the_gem_shop_without_bundles_says_no_ads_is_on_where_they_were(self):
        game = self.enter([("text", "ShowAds", "false")])
        game.ok("click ShopButtons/GemShopButton")
        game.ok("step 2")
        for bundle in ("BundleNoAds", "BundleNoAds90", "BundleNoAds200"):
            self.assertFalse(game.value(f'get object "{IAP}{bundle}"')["activeInHierarchy"])
        note = game.value(f'get object "{IAP}AdFreeNote"')
        self.assertTrue(note["activeInHierarchy"])
        card = bounds_of(game, IAP.rstrip("/"))
        packages = union([bounds_of(game, IAP + p) for p in ("Package10", "Package22", "Package100", "Package222")])
        box = note["bounds"]
        self.assertTrue(card[0] < box[0] and box[2] < card[2] and card[1] < box[1], "inside the card")
        self.assertLess(box[3], packages[1], "below the gem packages")
        self.assertGreater(box[3] - box[1], (packages[1] - card[1]) / 2, "it fills the lower half")
        self.assertIn("NO ADS", game.value(f'get object "{IAP}AdFreeNote/Title"')["text"])

    def test_with_ads_on_the_bundles_are_offered_and_the_note_stays_hidden(self):
        game = self.enter()
        game.ok("click ShopButtons/GemShopButton")
        game.ok("step 2")
        self.assertTrue(game.value(f'get object "{IAP}BundleNoAds"')["activeInHierarchy"])
        self.assertFalse(game.value(f'get object "{IAP}AdFreeNote"')["activeInHierarchy"])


if __name__ == "__main__":
    harness.main()
