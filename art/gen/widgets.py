# Draws the screen widgets: the board cell, buttons, panels, bars, symbols, loading picture.
"""Screen widgets: the board cell, buttons, panels, bars, small symbols and the loading picture.

The panel, button, tips bar and mask are tinted in code, so they are drawn in whites and light
greys: a tint multiplies them, and their shading survives any colour.
"""

import math

from gen import pieces
from gen.svg import (OUTLINE, circle, darker, flat_hex, group, lighter, line, path, place,
                     polygon, rect, scaled, stroke_path)

CELL = 164
SCREEN_W, SCREEN_H = 1080, 1920
CELL_RIM = "#44557a"
CELL_FACE = "#2c3850"


def cell_shape(size):
    """The board cell, a flat-topped hexagon, centred on the origin. Outside it nothing is
    drawn, so a tap on the transparent corners misses the cell."""
    r = size / 2 - 1.5
    outer = flat_hex(r, 0, 0)
    inner = flat_hex(r - 7, 0, 0)
    out = [polygon(outer, "#1a2231"), polygon(scaled(outer, 0.985, 0, 0), CELL_RIM),
           polygon(inner, CELL_FACE)]
    out.append(polygon([outer[3], outer[4], outer[5], inner[5], inner[4], inner[3]],
                       lighter(CELL_RIM, 0.18)))
    out.append(polygon([outer[0], outer[1], outer[2], inner[2], inner[1], inner[0]],
                       darker(CELL_RIM, 0.25)))
    out.append(polygon(scaled(inner, 0.7, 0, 0), lighter(CELL_FACE, 0.04)))
    return group(out)


def cell(doc):
    doc.add(place(cell_shape(CELL), CELL / 2, CELL / 2))


def mask(doc):
    doc.add(rect(0, 0, doc.width, doc.height, "#ffffff"))


def panel(doc):
    w, h = doc.width, doc.height
    doc.add(rect(6, 14, w - 12, h - 18, "#000000", 56, opacity=0.3))
    doc.add(rect(4, 4, w - 8, h - 14, "#c9ced8", 56))
    doc.add(rect(14, 14, w - 28, h - 36, "#ffffff", 46))
    doc.add(rect(26, 26, w - 52, h - 60, "none", 38, "#e7e9ee", 3))


def button(doc):
    w, h = doc.width, doc.height
    r = (h - 8) / 2
    doc.add(rect(2, 6, w - 4, h - 8, "#000000", r, opacity=0.25))
    doc.add(rect(2, 2, w - 4, h - 8, "#9aa2af", r))
    doc.add(rect(2, 2, w - 4, h - 18, "#e6e9ee", r))
    glow = doc.linear([(0, "#ffffff", 0.9), (1, "#ffffff", 0.0)])
    doc.add(rect(14, 8, w - 28, (h - 18) * 0.5, glow, (h - 18) * 0.25))


def tips_bar(doc):
    w, h = doc.width, doc.height
    fade = doc.linear([(0, "#ffffff", 0), (0.12, "#ffffff", 1), (0.88, "#ffffff", 1),
                       (1, "#ffffff", 0)], 0, 0, 1, 0)
    doc.add(rect(0, 0, w, h, fade))
    edge = doc.linear([(0, "#ffffff", 0), (0.2, "#ffffff", 0.7), (0.8, "#ffffff", 0.7),
                       (1, "#ffffff", 0)], 0, 0, 1, 0)
    doc.add(rect(0, 0, w, 3, edge), rect(0, h - 3, w, 3, edge))


def _glyph(parts_d, width):
    """A white symbol with a dark rim, drawn from stroke paths and filled shapes."""
    strokes = [(d, w) for d, w in parts_d if w > 0]
    fills = [d for d, w in parts_d if w == 0]
    out = [stroke_path(d, OUTLINE, w + width) for d, w in strokes]
    out += [path(d, OUTLINE, OUTLINE, width) for d in fills]
    out += [stroke_path(d, "#ffffff", w) for d, w in strokes]
    out += [path(d, "#ffffff") for d in fills]
    return out


def icon_music(doc):
    parts = [("M 48 88 L 48 30 L 100 20 L 100 78", 10),
             ("M 48 30 L 100 20 L 100 34 L 48 44 Z", 0),
             ("M 22 90 A 17 13 -20 1 0 56 90 A 17 13 -20 1 0 22 90 Z", 0),
             ("M 74 80 A 17 13 -20 1 0 108 80 A 17 13 -20 1 0 74 80 Z", 0)]
    doc.add(*_glyph(parts, 8))


def icon_sound(doc):
    parts = [("M 14 48 L 36 48 L 62 24 L 62 104 L 36 80 L 14 80 Z", 0),
             ("M 78 46 Q 90 64 78 82", 9), ("M 92 32 Q 114 64 92 96", 9)]
    doc.add(*_glyph(parts, 8))


def icon_steps(doc):
    """Two footprints: the step count of the top bar."""
    parts = [("M 30 62 C 18 44 22 16 40 14 C 56 12 60 38 54 60 Z", 0),
             ("M 34 70 C 36 82 52 84 54 70 Z", 0),
             ("M 74 94 C 66 74 72 46 90 46 C 106 46 108 72 98 94 Z", 0),
             ("M 76 102 C 78 116 96 116 98 102 Z", 0)]
    doc.add(*_glyph(parts, 8))


def icon_best(doc):
    """A cup on a stand: the best score of the top bar."""
    gold = "#f2b233"
    cup = "M 34 18 L 94 18 L 90 56 C 86 74 74 80 64 80 C 54 80 42 74 38 56 Z"
    handles = "M 34 28 C 12 28 14 58 40 58 M 94 28 C 116 28 114 58 88 58"
    stand = "M 56 80 L 72 80 L 74 96 L 54 96 Z M 40 98 L 88 98 L 88 112 L 40 112 Z"
    doc.add(stroke_path(handles, OUTLINE, 16), stroke_path(handles, gold, 8))
    doc.add(path(cup, gold, OUTLINE, 7), path(stand, gold, OUTLINE, 6))
    doc.add(path("M 46 26 L 56 26 L 54 58 C 50 54 47 46 46 26 Z", "#ffffff", opacity=0.45))


def icon_off(doc):
    red = "#e5483c"
    cross = "M 22 22 L 106 106 M 106 22 L 22 106"
    doc.add(stroke_path(cross, OUTLINE, 28), stroke_path(cross, "#ffffff", 22),
            stroke_path(cross, red, 14))


def close(doc):
    c = doc.width / 2
    doc.add(circle(c, c + 4, 58, "#000000", opacity=0.3))
    doc.add(circle(c, c, 58, "#ffffff", OUTLINE, 3))
    doc.add(circle(c, c, 50, "#e0554a"))
    doc.add(path(f"M {c - 44} {c - 6} A 44 44 0 0 1 {c + 44} {c - 6} A 50 30 0 0 0 {c - 44} "
                 f"{c - 6} Z", "#ffffff", opacity=0.18))
    cross = f"M {c - 20} {c - 20} L {c + 20} {c + 20} M {c + 20} {c - 20} L {c - 20} {c + 20}"
    doc.add(stroke_path(cross, darker("#e0554a", 0.35), 16, extra='transform="translate(0 3)"'))
    doc.add(stroke_path(cross, "#ffffff", 13))


def console(doc):
    w = doc.width
    doc.add(rect(6, 10, w - 12, w - 14, "#000000", 24, opacity=0.3))
    doc.add(rect(6, 6, w - 12, w - 14, "#222b3a", 24, "#5b6b88", 5))
    doc.add(rect(18, 20, w - 36, 12, "#3a465c", 6))
    for i, colour in enumerate(("#e5483c", "#f2b233", "#6ee07a")):
        doc.add(circle(28 + 14 * i, 26, 3.5, colour))
    doc.add(stroke_path("M 30 54 L 54 72 L 30 90", "#6ee07a", 10))
    doc.add(line(64, 92, 98, 92, "#6ee07a", 10))


def menu(doc):
    w = doc.width
    blue = "#3f7fd0"
    doc.add(rect(6, 12, w - 12, w - 16, "#000000", 30, opacity=0.3))
    doc.add(rect(6, 6, w - 12, w - 12, darker(blue, 0.3), 30))
    doc.add(rect(6, 6, w - 12, w - 22, blue, 30))
    doc.add(rect(16, 12, w - 32, 36, "#ffffff", 18, opacity=0.16))
    for y in (38, 58, 78):
        doc.add(line(36, y + 3, w - 36, y + 3, darker(blue, 0.4), 11))
        doc.add(line(36, y, w - 36, y, "#ffffff", 11))


def lib_slot(doc):
    w = doc.width
    frame = "#5a6b8c"
    doc.add(rect(4, 10, w - 8, w - 12, "#000000", 32, opacity=0.35))
    doc.add(rect(4, 4, w - 8, w - 10, frame, 32))
    doc.add(rect(4, 4, w - 8, w - 10, "none", 32, lighter(frame, 0.3), 3))
    doc.add(rect(14, 14, w - 28, w - 30, "#1b2332", 24))
    doc.add(rect(14, 14, w - 28, 16, "#000000", 10, opacity=0.25))
    doc.add(circle(w - 27, w - 29, 22, "#2b3852", lighter(frame, 0.25), 3))


def loading(doc):
    w, h = doc.width, doc.height
    sky = doc.linear([(0, "#2a3a56", 1), (1, "#141b28", 1)])
    doc.add(rect(0, 0, w, h, sky))
    lattice = []
    pitch = 64  # a hexagon of radius 58 with a thin gap around it
    for col in range(-1, 13):
        for row in range(-1, 19):
            x = col * pitch * 1.5
            y = (row + (0.5 if col % 2 else 0)) * pitch * math.sqrt(3)
            lattice.append(polygon(flat_hex(58, x, y), "none", "#ffffff", 2))
    doc.add(group(lattice, opacity=0.05))
    glow = doc.radial([(0, "#6d8fd8", 0.45), (1, "#6d8fd8", 0)])
    cx, cy = w / 2, 820
    doc.add(circle(cx, cy, 460, glow))
    size = 220
    ring = ["Basics/glint", "Basics/shard", "Basics/crystal", "Basics/gem", "Basics/jewel",
            "Basics/crown"]
    positions = [(0, 0)] + [(size * math.cos(math.radians(-90 + 60 * i)),
                             size * math.sin(math.radians(-90 + 60 * i))) for i in range(6)]
    for x, y in positions:
        doc.add(place(cell_shape(size), cx + x, cy + y))
    for (x, y), name in zip(positions[1:], ring):
        doc.add(place(pieces.piece(doc, name, size), cx + x, cy + y))
    doc.add(place(pieces.piece(doc, "Basics/star", size * 1.15), cx, cy))
    for i in range(3):
        doc.add(circle(cx - 60 + 60 * i, 1420, 14, "#ffffff", opacity=0.35 + 0.25 * i))


def select_ring(doc):
    """The mark of the chosen bar item: a bright ring that stays inside the item's slot, so the
    keyboard's ring around the slot never covers it."""
    c = doc.width / 2
    doc.add(circle(c, c, c - 10, "none", OUTLINE, 16))
    doc.add(circle(c, c, c - 10, "none", "#5fe6ff", 9))
    doc.add(circle(c, c, c - 10, "none", "#e6fbff", 2.5, 0.9))


def margins(doc):
    """Behind the design in windows of another shape: the loading picture's calm lattice, with
    no pieces, dimmer than the board so it never competes with it."""
    w, h = doc.width, doc.height
    sky = doc.linear([(0, "#1d2737", 1), (1, "#0f141d", 1)])
    doc.add(rect(0, 0, w, h, sky))
    lattice = []
    pitch = 64
    for col in range(-1, int(w / (pitch * 1.5)) + 2):
        for row in range(-1, int(h / (pitch * math.sqrt(3))) + 2):
            x = col * pitch * 1.5
            y = (row + (0.5 if col % 2 else 0)) * pitch * math.sqrt(3)
            lattice.append(polygon(flat_hex(58, x, y), "none", "#ffffff", 2))
    doc.add(group(lattice, opacity=0.04))
