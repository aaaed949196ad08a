# Draws the four guide pictures, which carry no words.
"""The four guide pictures. They carry no words: the page text below each picture explains it,
in the player's language."""

import math

from gen import pieces
from gen.svg import OUTLINE, circle, group, place, polygon, rect, regular, stroke_path
from gen.widgets import cell_shape

SIZE = 800
YELLOW = "#ffd23a"
ROOT3 = math.sqrt(3) / 2


def frame(doc):
    doc.add(rect(0, 0, SIZE, SIZE, "#26324a", 44))
    doc.add(rect(6, 6, SIZE - 12, SIZE - 12, "none", 40, "#3b4a68", 4))


def neighbour(x, y, d, direction):
    """The centre of the neighbouring cell, directions clockwise from straight up."""
    a = math.radians(-90 + 60 * direction)
    return x + d * math.cos(a), y + d * math.sin(a)


def put_cell(doc, x, y, size, name=None, opacity=1.0):
    doc.add(place(cell_shape(size), x, y))
    if name:
        doc.add(group([place(pieces.piece(doc, name, size), x, y)], opacity=opacity))


def tap(doc, x, y):
    doc.add(circle(x, y, 44, "none", YELLOW, 4, 0.35), circle(x, y, 30, "none", YELLOW, 5, 0.7),
            circle(x, y, 15, YELLOW, OUTLINE, 3))


def arrow(doc, x1, y, x2, colour=YELLOW):
    head = 34
    shape = [(x1, y - 10), (x2 - head, y - 10), (x2 - head, y - 24), (x2, y), (x2 - head, y + 24),
             (x2 - head, y + 10), (x1, y + 10)]
    doc.add(polygon(shape, colour, OUTLINE, 4))


def curved_arrow(doc, start, control, end, dashed=False, colour=YELLOW):
    d = f"M {start[0]} {start[1]} Q {control[0]} {control[1]} {end[0]} {end[1]}"
    dash = 'stroke-dasharray="14 12"' if dashed else ""
    doc.add(stroke_path(d, OUTLINE, 13, extra=dash), stroke_path(d, colour, 7, extra=dash))
    tx, ty = end[0] - control[0], end[1] - control[1]
    length = math.hypot(tx, ty)
    tx, ty = tx / length, ty / length
    nx, ny = -ty, tx
    tip = (end[0] + tx * 18, end[1] + ty * 18)
    doc.add(polygon([(end[0] + nx * 18, end[1] + ny * 18), tip,
                     (end[0] - nx * 18, end[1] - ny * 18)], colour, OUTLINE, 4))


def sparkles(doc, x, y, r):
    for k, (dx, dy, s) in enumerate(((-r, -r * 0.6, 14), (r, -r * 0.8, 10), (r * 0.9, r * 0.7, 12),
                                     (-r * 0.8, r * 0.8, 8))):
        doc.add(pieces.sparkle(x + dx, y + dy, s, "#fff1a8" if k % 2 else "#ffffff"))


def page1(doc):
    """Placing a piece next to two equal ones merges the three into the next level."""
    frame(doc)
    d = 150
    for ox, result in ((130, False), (540, True)):
        a = (ox, 240)
        b = (ox + d * ROOT3, 240 - d / 2)
        c = (ox + d * ROOT3, 240 + d / 2)
        if result:
            put_cell(doc, *a, d, "Basics/crystal")
            put_cell(doc, *b, d)
            put_cell(doc, *c, d)
            sparkles(doc, a[0], a[1], 62)
        else:
            put_cell(doc, *a, d, "Basics/shard")
            put_cell(doc, *b, d, "Basics/shard")
            put_cell(doc, *c, d, "Basics/shard")
            tap(doc, a[0] + 34, a[1] + 40)
    arrow(doc, 372, 240, 448)
    doc.add(rect(40, 480, SIZE - 80, 170, "#1b2436", 30))
    ladder = ["glint", "shard", "crystal", "gem", "jewel", "crown", "star"]
    step = (SIZE - 120) / 6
    for i, name in enumerate(ladder):
        x = 60 + step * i
        scale = 0.62 + 0.06 * i
        doc.add(place(pieces.piece(doc, "Basics/" + name, 104 * scale + 20), x, 565))
        if i < 6:
            doc.add(stroke_path(f"M {x + step / 2 - 6} 555 L {x + step / 2 + 4} 565 "
                                f"L {x + step / 2 - 6} 575", YELLOW, 5))
    for i in range(3):
        doc.add(polygon(regular(3, 16, 300 + 34 * i, 712), "#44c463", OUTLINE, 3))
    arrow(doc, 410, 712, 460)
    doc.add(polygon([(500, 684), (520, 712), (500, 740), (480, 712)], "#3cc3ec", OUTLINE, 3))


def page2(doc):
    """Creatures move each turn; shut one in and it becomes a tomb."""
    frame(doc)
    d = 140
    fox_at = (120, 190)
    fox_to = neighbour(*fox_at, d, 2)
    put_cell(doc, *fox_at, d, "Animal/fox")
    put_cell(doc, *fox_to, d, "Animal/fox", 0.4)
    for k in range(3):
        t = (k + 1) / 4
        x = fox_at[0] + (fox_to[0] - fox_at[0]) * t
        y = fox_at[1] + (fox_to[1] - fox_at[1]) * t
        for side in (-1, 1):
            doc.add(circle(x + side * 6, y - 6 * side, 5, "#fff6ea", OUTLINE, 2))
    crow_at = (470, 170)
    crow_to = (690, 330)
    put_cell(doc, *crow_at, d, "Bird/crow")
    put_cell(doc, *crow_to, d, "Bird/crow", 0.4)
    curved_arrow(doc, (crow_at[0] + 50, crow_at[1] - 50), (660, 40), (crow_to[0], crow_to[1] - 80),
                 dashed=True)
    small = 104
    ring = ["Stone/rock", "Basics/shard", "Basics/gem", "Stone/boulder", "Basics/crystal",
            "Basics/glint"]
    for cx, centre in ((195, "Animal/fox"), (605, "Tomb/grave")):
        cy = 590
        put_cell(doc, cx, cy, small, centre)
        for k, name in enumerate(ring):
            put_cell(doc, *neighbour(cx, cy, small, k), small, name)
    arrow(doc, 362, 590, 438)


def page3(doc):
    """Items act on the cell they are used on; the item bar holds more of them."""
    frame(doc)
    d = 150
    rows = [(170, "Skill/axe", "Basics/gem", None), (410, "Skill/bow", "Bird/crow", "Tomb/grave")]
    for y, item, target, result in rows:
        doc.add(place(pieces.piece(doc, item, d), 110, y))
        arrow(doc, 200, y, 262)
        put_cell(doc, 340, y, d, target)
        tap(doc, 370, y + 36)
        arrow(doc, 430, y, 492)
        put_cell(doc, 590, y, d, result)
        if result is None:
            for dx, dy, s in ((-30, -20, 12), (26, -30, 9), (32, 24, 11), (-24, 30, 8)):
                doc.add(polygon(regular(3, s, 590 + dx, y + dy, 20 * dx), "#f0506c",
                                OUTLINE, 2.5))
    slot = 132
    items = ["Skill/trap", "Skill/watch", "Skill/bomb", "Skill/refresh"]
    left = (SIZE - 4 * slot - 3 * 24) / 2
    for k, name in enumerate(items):
        x = left + k * (slot + 24)
        y = 600
        doc.add(rect(x, y, slot, slot, "#5a6b8c", 26), rect(x + 9, y + 9, slot - 18, slot - 18,
                                                            "#1b2332", 20))
        empty = k == 3
        doc.add(group([place(pieces.icon(name), x + slot / 2 - 48, y + slot / 2 - 48, 0.75)],
                      opacity=0.35 if empty else 1.0))
        if empty:
            plus = f"M {x + slot / 2} {y + 36} V {y + slot - 36} M {x + 36} {y + slot / 2} " \
                   f"H {x + slot - 36}"
            doc.add(stroke_path(plus, OUTLINE, 20), stroke_path(plus, "#6ee07a", 12))


def page4(doc):
    """The stored-piece cell swaps with the current piece; a full board ends the game."""
    frame(doc)
    put_cell(doc, 230, 220, 190, "Basics/jewel")
    put_cell(doc, 580, 220, 150, "Basics/crown")
    tap(doc, 610, 256)
    curved_arrow(doc, (300, 120), (405, 40), (510, 118))
    curved_arrow(doc, (510, 322), (405, 400), (300, 324))
    board = []
    names = ["Basics/glint", "Stone/rock", "Basics/shard", "Tomb/grave", "Basics/gem",
             "Animal/fox", "Basics/crystal", "Stone/boulder", "Bird/crow", "Basics/shard",
             "Tomb/headstone", "Basics/jewel", "Basics/glint", "Basics/crystal", "Stone/rock",
             "Basics/gem", "Basics/shard", "Tomb/grave", "Basics/glint"]
    d = 74
    cx, cy = 260, 600
    for q in range(-2, 3):
        for r in range(-2, 3):
            if abs(q + r) <= 2:
                board.append((cx + d * ROOT3 * q, cy + d * (r + q / 2)))
    for (x, y), name in zip(board, names):
        put_cell(doc, x, y, d, name)
    arrow(doc, 460, 600, 530)
    put_cell(doc, 640, 600, 150)
    cross = "M 600 560 L 680 640 M 680 560 L 600 640"
    doc.add(stroke_path(cross, OUTLINE, 30), stroke_path(cross, "#ffffff", 24),
            stroke_path(cross, "#e5483c", 15))


PAGES = [page1, page2, page3, page4]
