"""Reads one screen of the running game as laid out and drawn, and finds what a player would
see as unfinished: texts leaving their panel or button or running into each other, canvas
objects over the HUD, a label, the aim strip or the cancel zone or out of the view, buttons
covered at their centre or reaching off the screen, canvas objects whose colour melts into the
background behind them, letterbox bars.

A screen has a shape (its size and safe inset): the UI canvas is the 16:9 frame fitted inside
the safe area, the whole screen is drawn around it. Every box is [minX, minY, maxX, maxY] in
canvas units (1920 × 1080 across the frame, origin at its centre, y up). A world box is turned
into canvas units through the main camera."""

import math
import os

import pictures

CANVAS_W, CANVAS_H = 1920, 1080
FRAME = [-CANVAS_W / 2, -CANVAS_H / 2, CANVAS_W / 2, CANVAS_H / 2]
LETTERBOX = (26, 26, 33)  # the colour of bars around a frame that does not fill the screen
TEXT_SLACK = 2.0  # canvas units a glyph's antialiased edge may stray over a box
TOUCH = 2.0  # canvas units two boxes must share before they count as overlapping
MIN_DELTA_E = 12.0  # CIE76 distance a canvas object keeps from the background behind it


def overlap(a, b, by=TOUCH):
    return min(a[2], b[2]) - max(a[0], b[0]) > by and min(a[3], b[3]) - max(a[1], b[1]) > by


def inside(inner, outer, slack=TEXT_SLACK):
    return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack and inner[2] <= outer[2] + slack
            and inner[3] <= outer[3] + slack)


def centre(box):
    return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)


def contains_point(box, point):
    return box[0] <= point[0] <= box[2] and box[1] <= point[1] <= box[3]


def fmt(box):
    return "[" + ", ".join(f"{v:.0f}" for v in box) + "]"


def under(path, prefixes):
    return any(path == p or path.startswith(p + "/") for p in prefixes)


# CIELAB (D65) of an sRGB colour given as 0..1 channels, and the CIE76 distance.
def _linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def lab(rgb):
    r, g, b = (_linear(c) for c in rgb[:3])
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def delta_e(a, b):
    return math.dist(lab(a), lab(b))


def fit(width, height, inset):
    """The game's screen maths: (frame, view, safe) as (x, y, w, h) pixel rectangles."""
    left, top, right, bottom = inset or (0, 0, 0, 0)
    if left + right > width // 2:
        total = left + right
        left, right = left * (width // 2) // total, right * (width // 2) // total
    if top + bottom > height // 2:
        total = top + bottom
        top, bottom = top * (height // 2) // total, bottom * (height // 2) // total
    safe = (left, top, width - left - right, height - top - bottom)
    wide = safe[3] * 16 / 9
    if wide <= safe[2]:
        w = int(wide + 0.5)
        frame = (safe[0] + (safe[2] - w) // 2, safe[1], w, safe[3])
    else:
        h = int(safe[2] * 9 / 16 + 0.5)
        frame = (safe[0], safe[1] + (safe[3] - h) // 2, safe[2], h)
    if width >= height:
        return frame, (0, 0, width, height), safe
    return frame, frame, frame


def canvas_box(rect, frame):
    """A pixel rectangle on the UI canvas: [minX, minY, maxX, maxY], y up."""
    scale = frame[3] / CANVAS_H
    mid_x, mid_y = frame[0] + frame[2] / 2, frame[1] + frame[3] / 2
    return [(rect[0] - mid_x) / scale, (mid_y - rect[1] - rect[3]) / scale,
            (rect[0] + rect[2] - mid_x) / scale, (mid_y - rect[1]) / scale]


class Shape:
    """A screen's size in pixels and its safe inset (left, top, right, bottom), the command line
    that gives a game that screen, and where its view and safe area lie on the canvas."""

    def __init__(self, size="1280x720", inset=None):
        self.width, self.height = (int(v) for v in size.split("x"))
        self.inset = inset
        self.frame, view, safe = fit(self.width, self.height, inset)
        self.view = canvas_box(view, self.frame)
        self.safe = canvas_box(safe, self.frame)
        self.name = size + ("-inset-" + "-".join(str(v) for v in inset) if inset else "")
        self.args = ["--size", size] + (["--safe-inset", ",".join(str(v) for v in inset)] if inset else [])

    def pixel_of(self, x, y):
        """The screenshot pixel (column, row) at a canvas point."""
        scale = self.frame[3] / CANVAS_H
        return (int(self.frame[0] + (x + CANVAS_W / 2) * scale), int(self.frame[1] + (CANVAS_H / 2 - y) * scale))


WIDE = Shape()  # the usual 1280×720 window


class Screen:
    """One screen of a game: a screenshot with where each text was drawn, and the UI objects
    and canvas objects on it. `front` names the panels in front (a modal panel and what it
    holds): texts and buttons behind them are hidden and not judged."""

    def __init__(self, game, name, folder, front=None, shape=WIDE):
        self.game, self.name, self.front, self.shape = game, name, front, shape
        self.png = os.path.join(folder, f"{name}.png")
        self.texts = [t for t in game.ok(f"screenshot {self.png}")["texts"] if overlap(t["drawn"], shape.view, 0)]
        self._objects = {}
        self._pixels = None

    def obj(self, path):
        if path not in self._objects:
            self._objects[path] = self.game.value(f'get object "{path}"')
        return self._objects[path]

    def shown(self, component):
        return [p for p in self.game.value(f"find component {component}") if self.obj(p)["activeInHierarchy"]]

    def in_front(self, path):
        return self.front is None or under(path, self.front)

    # --- texts -------------------------------------------------------------------------
    def ui_texts(self):
        """[(path, drawn box)] of the UI texts drawn on screen, matched by text and layout box."""
        drawn = [t for t in self.texts if t["box"][0] != t["box"][2]]
        found = []
        for path in self.shown("Text"):
            o = self.obj(path)
            for t in drawn:
                if t["text"] == o["text"] and all(abs(a - b) < 1.0 for a, b in zip(t["box"], o["bounds"])):
                    if t["drawn"][0] < t["drawn"][2]:
                        found.append((path, t["drawn"]))
                    drawn.remove(t)
                    break
        return found

    def world_labels(self):
        """Drawn boxes of the world texts (labels on the canvas) on screen."""
        return [(t["text"], t["drawn"]) for t in self.texts
                if t["box"][0] == t["box"][2] and t["drawn"][0] < t["drawn"][2]]

    def container(self, path, box):
        """The nearest panel or button above a text that holds the text's layout box centre."""
        point = centre(box)
        parts = path.split("/")
        for n in range(len(parts) - 1, 0, -1):
            up = "/".join(parts[:n])
            o = self.obj(up)
            if "bounds" not in o or not ({"Image", "Button"} & set(o["components"])):
                continue
            if contains_point(o["bounds"], point):
                return up, o["bounds"]
        return None, None

    def text_faults(self):
        faults = []
        texts = [(p, d) for p, d in self.ui_texts() if self.in_front(p)]
        for path, ink in texts:
            if not inside(ink, self.shape.safe):
                faults.append(f"{self.name}: '{path}' is drawn off the screen at {fmt(ink)} "
                              f"(the safe area is {fmt(self.shape.safe)})")
                continue
            holder, bounds = self.container(path, self.obj(path)["bounds"])
            if holder and not inside(ink, bounds):
                faults.append(f"{self.name}: '{path}' ({self.obj(path)['text']!r}) drawn at {fmt(ink)} leaves "
                              f"'{holder}' {fmt(bounds)}")
        labels = self.world_labels() if self.front is None else []  # a panel in front hides the canvas
        labelled = texts + [(f"world text {t!r}", d) for t, d in labels]
        for i, (a, box_a) in enumerate(labelled):
            for b, box_b in labelled[i + 1:]:
                if overlap(box_a, box_b):
                    faults.append(f"{self.name}: texts overlap: '{a}' {fmt(box_a)} and '{b}' {fmt(box_b)}")
        return faults

    # --- buttons -----------------------------------------------------------------------
    def button_faults(self):
        faults = []
        for path in self.shown("Button"):
            o = self.obj(path)
            if not self.in_front(path) or not o.get("interactable") or not overlap(o["bounds"], self.shape.view, 0):
                continue
            if o.get("blocked") and "covered by" in o["blocked"]:
                faults.append(f"{self.name}: {o['blocked']}")
            elif not inside(o["bounds"], self.shape.safe) and not inside(self.shape.view, o["bounds"]):
                faults.append(f"{self.name}: the button '{path}' {fmt(o['bounds'])} reaches off the screen "
                              f"(the safe area is {fmt(self.shape.safe)})")
        return faults

    # --- the canvas --------------------------------------------------------------------
    def units_per_world(self):
        camera = self.game.value('get field "Main Camera" Camera.halfHeight')
        return (CANVAS_H / 2) / camera

    def world_box(self, box):
        k = self.units_per_world()
        return [v * k for v in box]

    def canvas_objects(self):
        """[(path, canvas box, is a circle, colour)] of the level's paintable objects, each box
        the drawn shapes of the object and its parts (shadows left out)."""
        sprites = [p for p in self.game.value("find component SpriteRenderer") if p.startswith("Painting/")]
        found = []
        for path in self.game.value("find tag Obstacle"):
            o = self.obj(path)
            if not path.startswith("Painting/") or not o["activeInHierarchy"] or "drawnBounds" not in o:
                continue
            boxes = [o["drawnBounds"]]
            for part in sprites:
                if part.startswith(path + "/") and not part.endswith("/Shadow"):
                    p = self.obj(part)
                    if p["activeInHierarchy"] and p["color"][3] > 0.05:
                        boxes.append(p["drawnBounds"])
            box = [min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                   max(b[3] for b in boxes)]
            circle = "CircleCollider2D" in o["components"] and box == o["drawnBounds"]
            found.append((path, self.world_box(box), circle, o.get("color")))
        return found

    def keep_clear(self):
        """[(what, box)] a canvas object must keep off: the HUD, the labels, the aim strip and
        the cancel zone."""
        zones = []
        for path in self.shown("Image"):
            o = self.obj(path)
            if path.startswith("HUD/") and overlap(o["bounds"], self.shape.view, 0) and o["color"][3] > 0.05:
                zones.append((f"HUD '{path}'", o["bounds"]))
        zones += [(f"HUD '{p}'", d) for p, d in self.ui_texts() if p.startswith("HUD/")]
        zones += [(f"label {t!r}", d) for t, d in self.world_labels()]
        for what, path in (("the aim strip", "AimZone"), ("the cancel zone", "QuitAimingZone")):
            o = self.obj(path)
            if o["activeInHierarchy"] and "bounds" in o:
                zones.append((what, self.world_box(o["bounds"])))
        return zones

    def canvas_faults(self):
        faults = []
        zones = self.keep_clear()
        for path, box, circle, _ in self.canvas_objects():
            if not inside(box, self.shape.view):
                faults.append(f"{self.name}: '{path}' {fmt(box)} lies out of the view {fmt(self.shape.view)}")
            for what, zone in zones:
                if _shape_meets(box, circle, zone):
                    faults.append(f"{self.name}: '{path}' {fmt(box)} over {what} {fmt(zone)}")
        return faults

    # --- colours -----------------------------------------------------------------------
    def pixels(self):
        if self._pixels is None:
            self._pixels = pictures.read_png(self.png)[2]
        return self._pixels

    def pixel(self, x, y):
        px, py = self.shape.pixel_of(x, y)
        if not (0 <= px < self.shape.width and 0 <= py < self.shape.height):
            return None
        row = self.pixels()[py]
        return tuple(row[px * 4 + i] / 255 for i in range(3))

    def background_around(self, box, others):
        """The median colour of the screen just outside a box, away from other objects."""
        margin = 10
        samples = []
        steps = 12
        for i in range(steps + 1):
            x = box[0] + (box[2] - box[0]) * i / steps
            y = box[1] + (box[3] - box[1]) * i / steps
            for point in ((x, box[1] - margin), (x, box[3] + margin), (box[0] - margin, y), (box[2] + margin, y)):
                # Only the canvas's own paper: the backdrop a wider screen shows past its edges
                # is not what an object is painted on.
                if any(contains_point(o, point) for o in others) or not contains_point(FRAME, point):
                    continue
                colour = self.pixel(*point)
                if colour:
                    samples.append(colour)
        if not samples:
            return None
        samples.sort(key=lambda c: lab(c)[0])
        return samples[len(samples) // 2]

    def colour_faults(self, min_delta=MIN_DELTA_E):
        faults = []
        objects = self.canvas_objects()
        for path, box, _, colour in objects:
            if not colour:
                continue
            others = [b for p, b, _, _ in objects if p != path]
            behind = self.background_around(box, others)
            if behind is None:
                continue
            a = colour[3]
            seen = [colour[i] * a + behind[i] * (1 - a) for i in range(3)]
            distance = delta_e(seen, behind)
            if distance < min_delta:
                faults.append(f"{self.name}: '{path}' colour {fmt([c * 255 for c in seen])} is ΔE {distance:.1f} "
                              f"from the background {fmt([c * 255 for c in behind])} (at least {min_delta})")
        return faults

    # --- trails ------------------------------------------------------------------------
    def trail_faults(self):
        """A trail widened at a win must draw beneath the canvas objects, not bury them."""
        objects = [p for p in self.game.value("find tag Obstacle")
                   if p.startswith("Painting/") and self.obj(p)["activeInHierarchy"]]
        if not objects:
            return []
        lowest = min(self.game.value(f'get field "{p}" SpriteRenderer.sortingOrder') for p in objects)
        faults = []
        for path in self.shown("TrailRenderer"):
            if self.obj(path).get("widthMultiplier", 1) <= 1.5:
                continue
            order = self.game.value(f'get field "{path}" TrailRenderer.sortingOrder')
            if order >= lowest:
                faults.append(f"{self.name}: the widened trail '{path}' (×{self.obj(path)['widthMultiplier']:.0f}) "
                              f"draws at order {order}, over the canvas objects (order {lowest} and up)")
        return faults

    # --- bars --------------------------------------------------------------------------
    def bar_faults(self):
        """An edge of the screen drawn wholly in the letterbox colour is a bar."""
        faults = []
        w, h = self.shape.width, self.shape.height
        edges = {"top": [(x, 0) for x in range(w)], "bottom": [(x, h - 1) for x in range(w)],
                 "left": [(0, y) for y in range(h)], "right": [(w - 1, y) for y in range(h)]}
        for edge, points in edges.items():
            barred = 0
            for x, y in points:
                rgb = self.pixels()[y][x * 4:x * 4 + 3]
                barred += all(abs(rgb[i] - LETTERBOX[i]) <= 6 for i in range(3))
            if barred > 0.9 * len(points):
                faults.append(f"{self.name}: the {edge} edge is a letterbox bar")
        return faults

    def all_faults(self, canvas=False):
        faults = self.text_faults() + self.button_faults()
        if self.front is None:  # a panel in front may dim the whole screen darker than a bar
            faults += self.bar_faults()
        if canvas:
            faults += self.canvas_faults()
            # The canvas is the same picture on every shape, only drawn at another scale: its
            # colours are judged once, on the usual screen.
            if self.shape is WIDE:
                faults += self.colour_faults()
        return faults


def _shape_meets(box, circle, zone):
    if circle:
        cx, cy = centre(box)
        r = (box[2] - box[0]) / 2
        nx, ny = min(max(cx, zone[0]), zone[2]), min(max(cy, zone[1]), zone[3])
        return math.hypot(cx - nx, cy - ny) < r - TOUCH
    # A polygon rarely fills its box's corners: judge the box shrunk by a tenth on each side.
    w, h = box[2] - box[0], box[3] - box[1]
    return overlap([box[0] + w / 10, box[1] + h / 10, box[2] - w / 10, box[3] - h / 10], zone)
