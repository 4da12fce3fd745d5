"""Saving a painting after a win and the menu's gallery: the file is a 1920x1080 PNG named by
level and date, the gallery lists it newest first with its level and date, skips foreign and
damaged files with a warning, opens it large, and deletes it only after a confirmation."""

import os
import struct
import unittest

import harness
from test_level_plans import play, read_plan, start_game

GALLERY = "Canvas/GalleryPanel"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


PROMOTION_CLOSE = "CrossPromotion/Frame/Panel/Card/CloseButton"


class GalleryTest(unittest.TestCase):
    def setUp(self):
        self.plan = read_plan("Level1")
        self.game = start_game(self.plan)
        self.addCleanup(self.game.close)
        self.folder = os.path.join(self.game.data, "paintings")

    def win_and_save(self):
        won, _, trouble = play(self.game, self.plan)
        self.assertTrue(won, trouble)
        self.game.ok("wait 4")  # the won panel is up
        self.game.ok("click Panels/GameWon/Toolbar/PaintingButton")
        self.game.ok("wait 0.5")
        self.game.ok("click Panels/GameWon/Toolbar/SavePaintingButton")
        self.game.ok("step 2")
        return self.game.value('get object "Panels/GameWon/Toolbar/SaveNote"')["text"]

    def open_gallery(self):
        self.game.ok("load Menu")
        self.game.ok("wait 3")  # the curtain lets input through
        self.game.ok("click " + PROMOTION_CLOSE)  # every arrival in the menu shows the promotion first
        self.game.ok("step 2")
        self.game.ok("click Canvas/GalleryButton")
        self.game.ok("step 2")

    def thumbnails(self):
        return [p for p in self.game.value("find component GalleryThumbnail") if p.startswith(GALLERY)]

    def active(self, path):
        return self.game.value(f'get object "{path}"')["activeInHierarchy"]

    def test_a_saved_painting_is_listed_opened_large_and_deleted_after_confirming(self):
        self.assertEqual(self.win_and_save(), "Saved in your gallery")
        files = os.listdir(self.folder)
        self.assertEqual(len(files), 1)
        self.assertRegex(files[0], r"^Level1_2026-06-01_12-00-\d\d\.png$")
        self.assertEqual(png_size(os.path.join(self.folder, files[0])), (1920, 1080))
        with open(os.path.join(self.folder, "holiday.jpg"), "w") as f:
            f.write("not ours")
        with open(os.path.join(self.folder, "Level9_2026-01-01_00-00-00.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n broken")
        self.game.ok("events")

        self.open_gallery()
        self.assertTrue(self.active(GALLERY))
        thumbs = self.thumbnails()
        self.assertEqual(len(thumbs), 1, "the damaged and the foreign file are not listed")
        self.assertTrue(self.game.value(f'get object "{thumbs[0]}/Caption"')["text"].startswith("Level 1"))
        self.assertFalse(self.active(f"{GALLERY}/Empty"))
        warnings = [e["text"] for e in self.game.value("events") if e["kind"] == "log" and e["level"] == "warning"]
        for skipped in ("holiday.jpg", "Level9_2026-01-01_00-00-00.png"):
            self.assertTrue(any(skipped in w for w in warnings), f"no warning about {skipped}: {warnings}")

        self.game.ok(f'click "{thumbs[0]}"')
        self.game.ok("step 2")
        self.assertTrue(self.active(f"{GALLERY}/Large"))
        self.assertTrue(self.game.value(f'get object "{GALLERY}/Large/Caption"')["text"].startswith("Level 1"))
        self.game.ok(f"click {GALLERY}/Large/DeleteButton")
        self.game.ok("step 2")
        self.assertTrue(self.active(f"{GALLERY}/Large/Confirm"), "delete asks first")
        self.game.ok(f"click {GALLERY}/Large/Confirm/KeepButton")
        self.game.ok("step 2")
        self.assertFalse(self.active(f"{GALLERY}/Large/Confirm"))
        self.assertIn(files[0], os.listdir(self.folder), "keeping leaves the file")

        self.game.ok(f"click {GALLERY}/Large/DeleteButton")
        self.game.ok("step 2")
        self.game.ok(f"click {GALLERY}/Large/Confirm/DeleteButton")
        self.game.ok("step 2")
        self.assertNotIn(files[0], os.listdir(self.folder))
        self.assertFalse(self.active(f"{GALLERY}/Large"))
        self.assertEqual(self.thumbnails(), [])
        self.assertTrue(self.active(f"{GALLERY}/Empty"))

    def test_paintings_saved_later_come_first(self):
        self.win_and_save()
        self.game.ok("clock advance 3600")
        self.game.ok("click Panels/GameWon/Toolbar/SavePaintingButton")
        self.game.ok("step 2")
        self.open_gallery()
        captions = [self.game.value(f'get object "{t}/Caption"')["text"] for t in self.thumbnails()]
        self.assertEqual(len(captions), 2)
        self.assertGreater(captions[0], captions[1], "newest first")


if __name__ == "__main__":
    harness.main()
