"""Saving a painting after a win and the menu's gallery: the file is a 1920x1080 PNG named by
level and date, the gallery lists it newest first with its level and date, skips foreign and
damaged files with a warning, opens it large, and deletes it only after a confirmation."""

import os
import shutil
import struct
import unittest

import harness
import pictures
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

    def paintings(self):
        """The files of the paintings folder (its thumbnails/ folder left out)."""
        return sorted(n for n in os.listdir(self.folder) if os.path.isfile(os.path.join(self.folder, n)))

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
        files = self.paintings()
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
        self.assertIn(files[0], self.paintings(), "keeping leaves the file")

        self.game.ok(f"click {GALLERY}/Large/DeleteButton")
        self.game.ok("step 2")
        self.game.ok(f"click {GALLERY}/Large/Confirm/DeleteButton")
        self.game.ok("step 2")
        self.assertNotIn(files[0], self.paintings())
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

    def copies_of(self, painting, count):
        """`count` more paintings with the pixels of `painting`, one a day before 2026-06-01,
        without thumbnails (as an older build saved them); the names, newest first."""
        with open(os.path.join(self.folder, painting), "rb") as f:
            pixels = f.read()
        names = []
        for day in range(count):
            name = f"Level2_2026-04-{day % 28 + 1:02d}_{day // 28:02d}-00-00.png"
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(pixels)
            names.append(name)
        shutil.rmtree(os.path.join(self.folder, "thumbnails"), ignore_errors=True)
        return sorted(names, reverse=True)

    def shown(self):
        """(caption, picture file) of each thumbnail on the page, in order."""
        out = []
        for t in sorted(self.thumbnails(), key=lambda p: int(p.rsplit("Painting", 1)[1])):
            if self.active(t):
                out.append((self.game.value(f'get object "{t}/Caption"')["text"],
                            self.game.value(f'get field "{t}/Frame" Picture.file')))
        return out

    def test_a_page_of_thumbnails_is_read_old_paintings_get_theirs_over_frames_and_the_list_scrolls(self):
        self.win_and_save()
        [saved] = self.paintings()
        self.copies_of(saved, 29)
        self.open_gallery()
        self.assertEqual(self.game.value("get field Gallery PaintingGallery.paintingCount"), 30)
        self.assertTrue(self.active(f"{GALLERY}/Scroll"), "30 paintings need the scroll bar")
        self.game.ok("step 2")
        made = [file for _, file in self.shown() if file]
        self.assertLessEqual(len(made), 1, "a thumbnail is made over several frames, not all on the opening")
        self.game.ok("step 70")  # a fifth of a painting read a frame
        page = self.shown()
        self.assertEqual(len(page), 12)
        self.assertTrue(page[0][0].startswith("Level 1"), "the newest first")
        self.assertTrue(all(file.endswith(".png") and "/thumbnails/" in file for _, file in page), page)
        made = os.listdir(os.path.join(self.folder, "thumbnails"))
        self.assertEqual(len(made), 12, "only the shown paintings are read")

        self.game.ok(f"set field {GALLERY}/Scroll Scrollbar.value 1")  # the bar dragged to its end
        self.game.ok("step 70")
        page = self.shown()
        self.assertEqual(len(page), 10, "the last rows: paintings 21 to 30")
        self.assertTrue(page[-1][0].startswith("Level 2  \u00b7  2026-04-01"), page[-1])
        self.assertTrue(all("/thumbnails/" in file for _, file in page), page)
        self.game.ok("call Gallery PaintingGallery.ScrollTo 0")
        self.assertTrue(self.shown()[0][0].startswith("Level 1"))
        self.assertEqual(self.game.value(f"get field {GALLERY}/Scroll Scrollbar.value"), 0)

    def test_a_damaged_painting_is_listed_and_can_be_deleted_and_junk_gives_one_warning(self):
        self.win_and_save()
        [saved] = self.paintings()
        cut = "Level3_2026-05-01_00-00-00.png"
        with open(os.path.join(self.folder, saved), "rb") as f:
            head = f.read(200)
        with open(os.path.join(self.folder, cut), "wb") as f:
            f.write(head)  # a painting cut short by an older build's kill
        for i in range(500):
            with open(os.path.join(self.folder, f"junk{i}.txt"), "w") as f:
                f.write("x")
        self.game.ok("events")
        self.open_gallery()
        self.game.ok("step 3")
        page = self.shown()
        self.assertEqual(len(page), 2)
        self.assertIn("cannot be read", page[1][0])
        warnings = [e["text"] for e in self.game.value("events") if e["kind"] == "log" and e["level"] == "warning"]
        skipped = [w for w in warnings if "skipped" in w]
        self.assertEqual(len(skipped), 1, skipped[:3])
        self.assertIn("skipped 500 files", skipped[0])
        self.game.ok(f'click "{GALLERY}/Thumbnails/Painting1"')
        self.game.ok(f"click {GALLERY}/Large/DeleteButton")
        self.game.ok(f"click {GALLERY}/Large/Confirm/DeleteButton")
        self.assertNotIn(cut, self.paintings())
        self.assertEqual(len(self.shown()), 1)

    def test_paintings_whose_thumbnails_cannot_be_stored_show_from_memory_with_one_warning(self):
        self.win_and_save()
        [saved] = self.paintings()
        names = self.copies_of(saved, 2) + [saved]
        for name in names:  # a folder where each thumbnail goes: none can be stored
            os.makedirs(os.path.join(self.folder, "thumbnails", name))
        self.game.ok("events")
        self.open_gallery()
        self.game.ok("step 40")
        page = self.shown()
        self.assertEqual(len(page), 3)
        self.assertTrue(all("cannot be read" not in caption for caption, _ in page), page)
        self.assertEqual(sorted(file for _, file in page),
                         sorted("memory:" + os.path.join(self.folder, name) for name in names))
        warnings = [e["text"] for e in self.game.value("events") if e["kind"] == "log" and e["level"] == "warning"]
        self.assertEqual(len(warnings), 1, warnings)
        self.assertIn("cannot be stored", warnings[0])

    def test_the_painting_view_keeps_its_buttons_and_note_clear_of_the_hud_and_saves_the_canvas_alone(self):
        won, _, trouble = play(self.game, self.plan)
        self.assertTrue(won, trouble)
        self.game.ok("wait 4")
        self.game.ok("click Panels/GameWon/Toolbar/PaintingButton")
        self.game.ok("wait 0.5")
        self.game.ok("click Panels/GameWon/Toolbar/SavePaintingButton")
        self.game.ok("step 2")
        hud = self.game.value('get object "HUD/TopBar"')["bounds"]
        for name in ("SavePaintingButton", "PaintingButton", "BackgroundSwitch", "SaveNote"):
            with self.subTest(name=name):
                shown = self.game.value(f'get object "Panels/GameWon/Toolbar/{name}"')
                self.assertTrue(shown["activeInHierarchy"])
                left, bottom, right, top = shown["bounds"]
                self.assertTrue(-960 <= left and right <= 960 and -540 <= bottom and top <= 540, f"off-screen: {shown['bounds']}")
                self.assertTrue(top <= hud[1] or bottom >= hud[3] or right <= hud[0] or left >= hud[2],
                                f"{name} {shown['bounds']} lies on the HUD's score {hud}")
        self.assertEqual(self.game.value('get object "Panels/GameWon/Toolbar/SaveNote"')["text"], "Saved in your gallery")
        # The saved painting: neither the ball tube's blue nor the goal ring's gold in its top rows.
        [saved] = self.paintings()
        width, _, rows = pictures.read_png(os.path.join(self.folder, saved), first_rows=320)
        marks = {(58, 123, 213): "the ball tube", (245, 184, 46): "the goal ring"}
        found = {}
        for row in rows:
            for x in range(0, width * 4, 4):
                colour = tuple(row[x:x + 3])
                if colour in marks:
                    found[marks[colour]] = found.get(marks[colour], 0) + 1
        self.assertEqual(found, {}, "the painting holds the canvas alone")


if __name__ == "__main__":
    harness.main()
