"""Where a UI text is drawn: the bounding box of the pixels that change when its text is
blanked, in canvas units (the 1920 × 1080 canvas over the 1280 × 720 screenshot)."""

import os
import tempfile

import pictures

SCREEN_W, SCREEN_H = 1280, 720
UNITS_PER_PIXEL = 1920 / SCREEN_W


def _pixels(game, path):
    game.ok(f"screenshot {path}")
    return pictures.read_png(path)[2]


def text_bounds(game, text_path):
    """[minX, minY, maxX, maxY] of the drawn text of the label at text_path, or None if it
    draws nothing. The label's text is put back afterwards."""
    work = tempfile.mkdtemp(prefix="pindrelle-drawn-")
    text = game.value(f'get object "{text_path}"')["text"]
    shown = _pixels(game, os.path.join(work, "shown.png"))
    game.ok(f'set field "{text_path}" Text.text ""')
    blank = _pixels(game, os.path.join(work, "blank.png"))
    game.ok(f'set field "{text_path}" Text.text {json_text(text)}')
    xs, ys = [], []
    for y, (a, b) in enumerate(zip(shown, blank)):
        if a == b:
            continue
        for x in range(SCREEN_W):
            if a[x * 4:x * 4 + 3] != b[x * 4:x * 4 + 3]:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    to_x = lambda px: (px - SCREEN_W / 2) * UNITS_PER_PIXEL
    to_y = lambda py: (SCREEN_H / 2 - py) * UNITS_PER_PIXEL
    return [to_x(min(xs)), to_y(max(ys) + 1), to_x(max(xs) + 1), to_y(min(ys))]


def json_text(text):
    import json

    return json.dumps(text)
