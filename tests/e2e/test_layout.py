"""The layout check: every screen and state a player meets, read as laid out and drawn (see
layout.py for what counts as a fault), on screens of every shape: a 4:3 tablet, a 16:9
monitor, 19.5:9 and 21:9 screens and a 16:9 screen with a 48-pixel notch on the left. Its
screenshots stay in build/layout-shots/ (or $PINDRELLE_LAYOUT_SHOTS), named by shape, printed at
the end, for a person to look at."""

import os
import shutil
import threading
import unittest
from concurrent.futures import ThreadPoolExecutor

import harness
import layout
from test_level_plans import GAME_CONTENT, levels_of_build, play, read_plan, start_game
from test_service_sheets import play_in_window

SHOTS = os.path.realpath(os.environ.get("PINDRELLE_LAYOUT_SHOTS")
                         or os.path.join(harness.HERE, "..", "..", "build", "layout-shots"))
PROMOTION_CLOSE = "CrossPromotion/Frame/Panel/Card/CloseButton"

# Faults the check finds that are not mended yet, each named by its screen and its first words;
# the check fails on any other fault, and on a listed one once it is gone (shorten the list).
# Faults known and being mended elsewhere, each with its reason; none now.
KNOWN: set = set()



class Visit:
    """One game process walked through a row of screens; each screen's faults are kept."""

    def __init__(self, faults, shape):
        self.faults, self.shape = faults, shape

    def game(self, *args, **kwargs):
        """A game on this visit's screen."""
        return harness.Game(*args, *self.shape.args, content=GAME_CONTENT, screenshots=SHOTS, **kwargs)

    def look(self, game, name, front=None, canvas=False, trails=False):
        screen = layout.Screen(game, f"{name}-{self.shape.name}", SHOTS, front, self.shape)
        self.faults.extend(screen.all_faults(canvas))
        if trails:
            self.faults.extend(screen.trail_faults())


def menu_screens(visit):
    game = visit.game("--clock", "2024-06-01T10:00:00", "--seed", "3")
    try:
        game.ok("pref set int HasAcceptedTermsAndPrivacyPolica 1")
        game.ok("restart")
        game.ok("wait 6")
        game.ok("service games signin UiSignInRequired")
        visit.look(game, "menu-promotion", front=["CrossPromotion"])
        game.ok("click " + PROMOTION_CLOSE)
        game.ok("wait 1")
        visit.look(game, "menu")
        game.ok("click Canvas/SettingsButton")
        game.ok("wait 1")
        visit.look(game, "settings", front=["Canvas/SettingsPanel"])
        game.ok("key back")
        game.ok("wait 1")
        game.ok("click Canvas/GalleryButton")
        game.ok("wait 1")
        visit.look(game, "gallery", front=["Canvas/GalleryPanel"])
        game.ok("load LevelSelect")
        game.ok("wait 3")
        visit.look(game, "level-list")
        game.ok("load UpgradeSelect")
        game.ok("wait 3")
        visit.look(game, "shop")
        game.ok("click ShopButtons/GemShopButton")
        game.ok("wait 1")
        visit.look(game, "gem-shop", front=["IAPCanvas"])
        game.ok("pref set text ShowAds false")  # after NO ADS the bundles give way to a note
        game.ok("load UpgradeSelect")
        game.ok("wait 3")
        game.ok("click ShopButtons/GemShopButton")
        game.ok("wait 1")
        visit.look(game, "gem-shop-no-ads", front=["IAPCanvas"])
        game.ok("load FinalScene")
        game.ok("wait 3")
        visit.look(game, "final-scene-promotion", front=["CrossPromotion"])
        game.ok("click " + PROMOTION_CLOSE)
        game.ok("wait 1")
        visit.look(game, "final-scene")
    finally:
        game.close()


def level_starts(visit, levels):
    game = visit.game("--clock", "2024-06-01T10:00:00", "--seed", "1")
    try:
        for level in levels:
            game.ok(f"load {level}")
            if "Tutorial" in game.value("find name Tutorial"):
                game.ok("wait 3")
                visit.look(game, f"{level.lower()}-tutorial", front=["Tutorial"])
                game.ok(f"load {level}")
            game.send("set object Tutorial active false")  # the board itself; the tutorials have tests of their own
            game.ok("wait 3")
            visit.look(game, level.lower(), canvas=True)
    finally:
        game.close()


def level_panels(visit):
    plan = read_plan("Level1")
    game = start_game(plan, *visit.shape.args, screenshots=SHOTS)
    try:
        won, _, trouble = play(game, plan)
        if not won:
            raise AssertionError(f"Level1's plan did not win: {trouble}")
        game.ok("wait 4")
        visit.look(game, "won", front=["Panels/GameWon"], trails=True)
        game.ok("click Panels/GameWon/Toolbar/PaintingButton")
        game.ok("wait 1")
        visit.look(game, "painting-view", trails=True)
        game.ok("load Level8")
        game.ok("wait 3")
        game.ok("click HUD/PauseButton")
        game.ok("wait 1")
        visit.look(game, "pause", front=["Panels/GamePaused"])
        game.ok("click Panels/GamePaused/Card/MoreBallsButton")
        game.ok("wait 1")
        visit.look(game, "offer-window", front=["Panels/OfferWindow"])
        game.ok("load Level8")
        game.ok("wait 3")
        game.ok("call GameController PlayerStats.GameOver")
        game.ok("wait 3")
        visit.look(game, "lost", front=["Panels/GameOver"])
    finally:
        game.close()


def check_shapes(test, shapes):
    """Walks every row of screens on each shape and fails on any fault not KNOWN."""
    os.makedirs(SHOTS, exist_ok=True)
    levels = levels_of_build()
    rows = [(menu_screens, ()), (level_panels, ()), (level_starts, (levels[:10],)),
            (level_starts, (levels[10:],))]
    faults, errors = [], []

    def walk(shape, row, args):
        try:
            row(Visit(faults, shape), *args)
        except Exception as e:  # noqa: BLE001 - reported below with the row that failed
            errors.append(f"{shape.name} {row.__name__}{args}: {e}")

    with ThreadPoolExecutor(max_workers=6) as pool:
        for shape in shapes:
            for row, args in rows:
                pool.submit(walk, shape, row, args)
    print(f"layout screenshots: {os.path.abspath(SHOTS)}")
    test.assertEqual(errors, [], "\n".join(sorted(faults)))
    new = [f for f in faults if not any(f.startswith(k) for k in KNOWN)]
    gone = [k for k in KNOWN if not any(f.startswith(k) for f in faults)]
    test.assertEqual(new, [], "layout faults:\n" + "\n".join(sorted(new)))
    test.assertEqual(gone, [], "mended: take these off KNOWN")


class LayoutTest(unittest.TestCase):
    def test_every_screen_keeps_its_texts_buttons_and_canvas_clear(self):
        check_shapes(self, [layout.WIDE])

    def test_the_check_sees_what_it_is_for(self):
        # A screen spoiled on purpose: an object moved onto the score bar, another painted the
        # colour of the paper behind it, a label's text run out of its pill, a button on another.
        os.makedirs(SHOTS, exist_ok=True)
        with harness.Game("--seed", "1", content=GAME_CONTENT, screenshots=SHOTS) as game:
            game.ok("load Level8")
            game.ok("wait 3")
            game.ok("set object Painting/Pear0 position [0, 13.4, 0]")
            game.ok("step 1")
            probe = layout.Screen(game, "spoiled-probe", SHOTS)
            apple = [box for path, box, _, _ in probe.canvas_objects() if path == "Painting/Apple0"][0]
            paper = probe.background_around(apple, [])
            game.ok(f"set field Painting/Apple0 SpriteRenderer.color {list(paper) + [1.0]}")
            game.ok('set field HUD/AdFree/Label Text.text "NO ADS, EVER AGAIN"')
            pause = game.value("get object HUD/PauseButton")["position"]
            game.ok(f"set object HUD/AdFree position {pause}")  # one button put on the other
            game.ok("step 1")
            faults = layout.Screen(game, "spoiled", SHOTS).all_faults(canvas=True)
        text = "\n".join(faults)
        self.assertIn("'Painting/Pear0'", text)
        self.assertIn("over HUD 'HUD/TopBar'", text)
        self.assertRegex(text, r"'Painting/Apple0' colour .* is ΔE [0-9.]+ from the background")
        self.assertRegex(text, r"'HUD/AdFree/Label' (\('NO ADS, EVER AGAIN'\) drawn at .* leaves|is drawn off the screen)")
        self.assertRegex(text, r"the button 'HUD/(PauseButton|AdFree)' is covered by 'HUD/(AdFree|PauseButton)")


MENU = ["pref set int HasAcceptedTermsAndPrivacyPolica 1", "restart", "wait 6", "click " + PROMOTION_CLOSE, "step 2"]
GEM_SHOP = MENU + ["load UpgradeSelect", "wait 3", "click ShopButtons/GemShopButton", "step 2"]
SHEETS = {  # each sheet the stand-ins show in a window, and the way to it
    "rating-sheet": MENU + ["click Social/RateButton", "step 3"],
    "share-sheet": MENU + ["click Social/ShareButton", "step 3"],
    "sign-in-sheet": MENU + ["click Social/LeaderboardButton", "step 3"],
    "purchase-sheet": GEM_SHOP + ["click IAPCanvas/Frame/IAP/Card/Package22/BuyButton", "step 3"],
    "video-overlay": GEM_SHOP + ["key back", "step 2", "click ShopButtons/CoinsVideoButton", "step 5"],
}
SHEET_ROOTS = ["ServiceSheet", "VideoOverlay"]


class Answers:
    """Stands in for a game with the replies of a finished window run, by command."""

    def __init__(self, commands, replies):
        self.replies = dict(zip(commands, replies))

    def ok(self, command):
        reply = self.replies[command]
        if not reply["ok"]:
            raise AssertionError(f"{command!r} failed: {reply.get('error')}")
        return reply

    def value(self, command):
        return self.ok(command)["value"]


def sheet_faults(name, way):
    """Opens the sheet in the real window twice: once to learn its objects, once to read them."""
    finds = [f"find component {c}" for c in ("Text", "Button", "Image")]
    replies, _ = play_in_window(way + finds, screenshots=SHOTS)
    found = {p for r in replies[len(way):] for p in r["value"]}
    paths = sorted(found | {p.rsplit("/", k)[0] for p in found for k in range(1, p.count("/") + 1)})
    png = os.path.join(SHOTS, f"{name}.png")
    commands = way + finds + [f"screenshot {png}"] + [f'get object "{p}"' for p in paths]
    replies, _ = play_in_window(commands, screenshots=SHOTS)
    game = Answers(commands, replies)
    shown = [p for p in paths if game.value(f'get object "{p}"')["activeInHierarchy"]]
    if not any(layout.under(p, SHEET_ROOTS) for p in shown):
        return [f"{name}: no sheet is shown"]
    return layout.Screen(game, name, SHOTS, front=SHEET_ROOTS).all_faults()


@unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run is not installed")
class SheetLayoutTest(unittest.TestCase):
    def test_every_service_sheet_keeps_its_texts_and_buttons_clear(self):
        os.makedirs(SHOTS, exist_ok=True)
        faults, errors = [], []

        def visit(name, way):
            try:
                faults.extend(sheet_faults(name, way))
            except Exception as e:  # noqa: BLE001 - reported below with the sheet that failed
                errors.append(f"{name}: {e}")

        threads = [threading.Thread(target=visit, args=item) for item in SHEETS.items()]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        self.assertEqual(faults, [], "layout faults:\n" + "\n".join(sorted(faults)))


if __name__ == "__main__":
    harness.main()
