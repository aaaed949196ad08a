# Draws the piece icons and the background of each piece kind.
"""Piece icons (128 x 128) and kind backgrounds (140 x 140).

Every kind has its own background silhouette and pattern, and every icon its own outline, so
that pieces stay apart without relying on colour. The gem line grows in facets and size from
level to level. Icons carry a dark outline and a soft drop shadow to read on any background.
"""

import math

from gen.svg import (OUTLINE, circle, darker, ellipse, flat_hex, group, lighter, line, path,
                     pointy_hex, polygon, rect, regular, scaled, smooth_closed, star,
                     stroke_path)

ICON = 128
BACKGROUND = 140
C = ICON / 2
LIGHT = (-0.55, -0.83)  # light comes from the upper left
SHADOW = "#000000"


def shadow_of(shape_points, dy=5, opacity=0.3):
    return polygon([(x, y + dy) for x, y in shape_points], SHADOW, opacity=opacity)


def faceted(outer, centre, base, table=0.5, width=3.5):
    """A flat-shaded cut stone: one facet per edge, lit by its direction from the centre."""
    cx, cy = centre
    inner = scaled(outer, table, cx, cy)
    out = [shadow_of(outer)]
    n = len(outer)
    for i in range(n):
        a, b = outer[i], outer[(i + 1) % n]
        mx, my = (a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy
        length = math.hypot(mx, my) or 1
        light = (mx * LIGHT[0] + my * LIGHT[1]) / length
        colour = lighter(base, 0.5 * light) if light > 0 else darker(base, -0.38 * light)
        quad = [a, b, inner[(i + 1) % n], inner[i]]
        out.append(polygon(quad, colour, colour, 0.6))
    if table > 0:
        out.append(polygon(inner, lighter(base, 0.22)))
    out.append(polygon(outer, "none", OUTLINE, width))
    return out


def sparkle(x, y, r, colour="#ffffff", opacity=0.95):
    return polygon(star(4, r, r * 0.28, x, y), colour, opacity=opacity)


# --- the gem line ---------------------------------------------------------------------------

def glint():
    body = star(4, 36, 11, C, C)
    out = faceted(body, (C, C), "#fff3b8", table=0)
    out += [sparkle(97, 33, 10), sparkle(30, 96, 7, "#fff6c8")]
    return out


def shard():
    body = regular(3, 46, C, C + 8)
    out = faceted(body, (C, C + 8), "#23803d", table=0.42)
    out.append(sparkle(54, 58, 6))
    return out


def crystal():
    body = [(C, 12), (C + 34, C), (C, 116), (C - 34, C)]
    out = faceted(body, (C, C), "#9ee8ff", table=0.45)
    out.append(sparkle(54, 50, 7))
    return out


def gem():
    body = regular(5, 50, C, C + 4)
    out = faceted(body, (C, C + 4), "#b5243f", table=0.5)
    out.append(sparkle(52, 50, 7))
    return out


def jewel():
    body = regular(8, 54, C, C, -90 + 22.5)
    out = faceted(body, (C, C), "#dcc4ff", table=0.55)
    out += [sparkle(50, 46, 8), sparkle(88, 84, 5, opacity=0.7)]
    return out


def crown():
    base = "#b57d12"
    outline = [(14, 44), (38, 64), (64, 26), (90, 64), (114, 44), (104, 98), (24, 98)]
    band = [(24, 88), (104, 88), (101, 106), (27, 106)]
    out = [shadow_of(outline + [(27, 106), (101, 106)])]
    out.append(polygon(outline, base, OUTLINE, 3.5))
    out.append(polygon([(14, 44), (38, 64), (30, 92), (24, 98)], lighter(base, 0.25)))
    out.append(polygon([(64, 26), (90, 64), (64, 80), (38, 64)], lighter(base, 0.35)))
    out.append(polygon([(114, 44), (104, 98), (96, 92), (90, 64)], darker(base, 0.15)))
    out.append(polygon(outline, "none", OUTLINE, 3.5))
    out.append(polygon(band, darker(base, 0.12), OUTLINE, 3.5))
    for x, colour in ((44, "#ef4f6a"), (64, "#3cc3ec"), (84, "#44c463")):
        out.append(polygon(regular(4, 7, x, 97), colour, OUTLINE, 2))
    for x, y in ((14, 44), (64, 24), (114, 44)):
        out.append(circle(x, y, 6.5, lighter(base, 0.4), OUTLINE, 3))
    return out


def star_piece():
    rays = []
    for i in range(10):
        a = math.radians(-90 + 18 + 36 * i)
        rays.append(line(C + 46 * math.cos(a), C + 4 + 46 * math.sin(a),
                         C + 62 * math.cos(a), C + 4 + 62 * math.sin(a), "#fff0a8", 5, 0.9))
    body = star(5, 58, 25, C, C + 4)
    out = rays + faceted(body, (C, C + 4), "#ffe07a", table=0)
    out.append(sparkle(50, 46, 8))
    return out


# --- creatures ------------------------------------------------------------------------------

def fox():
    orange, dark = "#f0862e", "#a94d17"
    head = "M 18 50 Q 64 20 110 50 Q 102 84 64 110 Q 26 84 18 50 Z"
    out = [path(head, SHADOW, opacity=0.3, extra='transform="translate(0 5)"')]
    for side in (1, -1):
        ear = [(C - side * 42, 12), (C - side * 10, 36), (C - side * 36, 58)]
        inner = [(C - side * 38, 22), (C - side * 18, 38), (C - side * 34, 50)]
        out.append(polygon(ear, orange, OUTLINE, 3.5))
        out.append(polygon(inner, "#3a2230"))
    out.append(path(head, orange, OUTLINE, 3.5))
    out.append(path("M 64 34 Q 74 50 64 70 Q 54 50 64 34 Z", lighter(orange, 0.3)))
    out.append(path("M 24 62 Q 46 60 64 84 Q 82 60 104 62 Q 94 88 64 110 Q 34 88 24 62 Z",
                    "#fff6ea"))
    out.append(path(head, "none", OUTLINE, 3.5))
    for x in (46, 82):
        out.append(ellipse(x, 62, 5.5, 7, "#1c1a24"))
        out.append(circle(x + 1.8, 59.5, 1.8, "#ffffff"))
    out.append(path("M 56 98 Q 64 92 72 98 Q 68 106 64 106 Q 60 106 56 98 Z", "#1c1a24"))
    out.append(stroke_path("M 30 40 L 40 46", dark, 3, 0.6))
    return out


def crow():
    body, sheen = "#2e3250", "#4b5282"
    tail = polygon([(8, 92), (38, 74), (42, 90), (14, 104)], body)
    trunk = ellipse(0, 0, 36, 18, body, extra='transform="translate(64 82) rotate(-14)"')
    head = circle(96, 66, 15, body)
    wing = ("M 44 78 Q 36 46 56 16 L 64 30 L 70 14 L 78 32 L 88 22 L 92 40 L 100 36 "
            "Q 94 62 78 76 Z")
    parts = [tail, trunk, head]
    out = [group([p.replace(f'fill="{body}"', 'fill="#000000"') for p in parts], "translate(0 5)",
                 0.3)]
    out += [p.replace(f'fill="{body}"', f'fill="{body}" stroke="{OUTLINE}" stroke-width="7"')
            for p in parts]
    out += parts
    out.append(polygon([(107, 61), (124, 67), (107, 73)], "#f6b52c", OUTLINE, 3))
    out.append(path(wing, sheen, OUTLINE, 3.5))
    out.append(stroke_path("M 56 38 Q 58 56 68 66 M 70 34 Q 72 50 80 60", lighter(sheen, 0.3),
                           3, 0.8))
    out.append(circle(99, 63, 4.2, "#ffffff"))
    out.append(circle(100, 63, 2, OUTLINE))
    return out


# --- graves ---------------------------------------------------------------------------------

def grave():
    wood, earth = "#d8a764", "#8b6446"
    out = [ellipse(C, 108, 50, 6, SHADOW, opacity=0.3)]
    out.append(rect(57, 24, 14, 62, wood, 2, OUTLINE, 3.5))
    out.append(rect(40, 38, 48, 13, wood, 2, OUTLINE, 3.5))
    out.append(line(64, 28, 64, 80, lighter(wood, 0.3), 3))
    mound = "M 14 106 Q 22 70 64 70 Q 106 70 114 106 Z"
    out.append(path(mound, earth, OUTLINE, 3.5))
    out.append(path("M 26 90 Q 40 76 64 76 Q 52 82 46 94 Z", lighter(earth, 0.22)))
    for x, y in ((44, 96), (78, 88), (90, 99), (62, 98)):
        out.append(ellipse(x, y, 4, 2.6, darker(earth, 0.25)))
    return out


def headstone():
    stone = "#b9b6cc"
    slab = "M 34 104 L 34 52 Q 34 22 64 22 Q 94 22 94 52 L 94 104 Z"
    out = [ellipse(C, 108, 48, 6, SHADOW, opacity=0.3)]
    out.append(path(slab, stone, OUTLINE, 3.5))
    out.append(path("M 40 100 L 40 52 Q 40 30 62 28 Q 48 40 48 56 L 48 100 Z",
                    lighter(stone, 0.35)))
    out.append(path("M 86 100 L 86 54 Q 86 38 78 32 Q 94 42 90 60 L 90 100 Z",
                    darker(stone, 0.15)))
    engraving = darker(stone, 0.35)
    out.append(stroke_path("M 64 40 L 64 76 M 52 52 L 76 52", engraving, 5))
    out.append(stroke_path("M 48 88 L 80 88", engraving, 3, 0.7))
    out.append(rect(20, 100, 88, 10, "#5aa04c", 5, OUTLINE, 3.5))
    for x in (28, 46, 86, 100):
        out.append(path(f"M {x - 5} 102 L {x} 92 L {x + 5} 102 Z", "#6dbb5b"))
    return out


def crypt():
    wall, roof = "#a4a9c2", "#767c9c"
    out = [ellipse(C, 110, 52, 6, SHADOW, opacity=0.3)]
    out.append(rect(28, 56, 72, 50, wall, 2, OUTLINE, 3.5))
    out.append(rect(32, 60, 14, 42, lighter(wall, 0.3)))
    out.append(polygon([(18, 60), (64, 22), (110, 60)], roof, OUTLINE, 3.5))
    out.append(polygon([(28, 56), (64, 28), (64, 40), (40, 58)], lighter(roof, 0.25)))
    out.append(path("M 52 106 L 52 82 Q 52 70 64 70 Q 76 70 76 82 L 76 106 Z", "#2a2438",
                    OUTLINE, 3))
    out.append(stroke_path("M 64 4 L 64 22 M 57 10 L 71 10", "#e4e1ef", 4.5))
    out.append(stroke_path("M 64 4 L 64 22 M 57 10 L 71 10", OUTLINE, 1.2, 0.5))
    out.append(circle(64, 46, 5, "#2a2438"))
    return out


def mausoleum():
    marble, gold = "#d6cdea", "#f2c14a"
    out = [ellipse(C, 114, 58, 6, SHADOW, opacity=0.3)]
    out.append(path("M 40 48 Q 40 20 64 20 Q 88 20 88 48 Z", lighter(marble, 0.1), OUTLINE, 3.5))
    out.append(path("M 46 46 Q 46 28 60 24 Q 52 34 54 46 Z", "#ffffff", opacity=0.6))
    out.append(stroke_path("M 64 20 L 64 8", OUTLINE, 6))
    out.append(stroke_path("M 64 20 L 64 8", gold, 3))
    out.append(circle(64, 7, 4, gold, OUTLINE, 2.5))
    out.append(polygon([(14, 60), (64, 42), (114, 60)], marble, OUTLINE, 3.5))
    out.append(rect(18, 60, 92, 8, darker(marble, 0.1), 1, OUTLINE, 3))
    for x in (24, 44, 74, 94):
        out.append(rect(x, 68, 10, 32, lighter(marble, 0.25), 1, OUTLINE, 3))
    out.append(rect(56, 76, 16, 24, "#2a2438", 2, OUTLINE, 2.5))
    out.append(rect(14, 100, 100, 7, marble, 1, OUTLINE, 3))
    out.append(rect(8, 107, 112, 7, darker(marble, 0.12), 1, OUTLINE, 3))
    return out


# --- stones ---------------------------------------------------------------------------------

def rock():
    outline = [(38, 96), (32, 82), (40, 66), (58, 58), (80, 60), (94, 72), (96, 88), (84, 98),
               (58, 100)]
    out = [ellipse(C, 102, 34, 5, SHADOW, opacity=0.3)]
    out.append(path(smooth_closed(outline), "#9a9fa8", OUTLINE, 3.5))
    out.append(path("M 42 80 Q 48 66 62 64 Q 54 72 52 82 Z", "#d3d6dc"))
    out.append(path("M 70 94 Q 88 92 90 80 Q 94 92 82 96 Z", "#6d727c"))
    return out


def boulder():
    base = "#8e877b"
    outline = [(20, 100), (16, 74), (28, 48), (52, 30), (80, 30), (102, 44), (114, 70),
               (110, 98), (90, 108), (46, 110)]
    out = [ellipse(C, 110, 52, 6, SHADOW, opacity=0.3)]
    out += faceted(outline, (60, 72), base, table=0.55)[1:]
    out.append(stroke_path("M 66 52 L 74 68 L 68 80 M 74 68 L 88 74", darker(base, 0.45), 3))
    out.append(path("M 40 40 Q 58 24 80 30 Q 70 38 56 38 Q 46 44 40 40 Z", "#6fb356",
                    OUTLINE, 2.5))
    return out


def geode():
    crust = "#7f7468"
    outline = [(18, 70), (24, 40), (48, 20), (80, 20), (104, 38), (112, 68), (102, 98),
               (74, 112), (44, 110), (22, 96)]
    out = [ellipse(C, 112, 50, 6, SHADOW, opacity=0.3)]
    out.append(path(smooth_closed(outline), crust, OUTLINE, 3.5))
    cavity = [(32, 68), (38, 44), (58, 32), (82, 36), (98, 56), (96, 84), (78, 100), (52, 100),
              (36, 88)]
    out.append(path(smooth_closed(cavity), "#f1ecf7", OUTLINE, 2.5))
    out.append(path(smooth_closed(scaled(cavity, 0.78, 66, 68)), "#3d2466"))
    teeth = []
    for i in range(14):
        a = 2 * math.pi * i / 14
        rx, ry = 30, 28
        bx, by = 66 + rx * math.cos(a), 68 + ry * math.sin(a)
        tx, ty = 66 + 12 * math.cos(a + 0.1), 68 + 11 * math.sin(a + 0.1)
        side = 0.2
        p1 = (66 + rx * math.cos(a - side), 68 + ry * math.sin(a - side))
        p2 = (66 + rx * math.cos(a + side), 68 + ry * math.sin(a + side))
        shade = "#b886f5" if i % 2 else "#8a52d8"
        teeth.append(polygon([p1, (tx, ty), p2], shade))
        teeth.append(polygon([p1, (tx, ty), (bx, by)], lighter(shade, 0.3)))
    out += teeth
    out.append(sparkle(54, 52, 7))
    out.append(path("M 28 52 Q 34 32 54 24 Q 40 38 36 56 Z", lighter(crust, 0.3)))
    return out


# --- items ----------------------------------------------------------------------------------

WOOD = "#c98c4e"
STEEL = "#c6ced9"


def axe():
    handle = rect(58, 22, 13, 94, WOOD, 5, OUTLINE, 3.5)
    grain = line(62, 34, 62, 108, lighter(WOOD, 0.3), 2.5)
    blade = "M 68 26 L 98 14 Q 116 42 100 74 L 68 60 Z"
    parts = [handle, grain, path(blade, STEEL, OUTLINE, 3.5),
             stroke_path("M 100 20 Q 112 42 102 68", "#f4f7fb", 4),
             path("M 70 32 L 90 24 L 88 58 L 70 52 Z", darker(STEEL, 0.12)),
             rect(54, 24, 20, 36, "#6c7380", 3, OUTLINE, 3)]
    return [ellipse(C, 116, 30, 5, SHADOW, opacity=0.3),
            group(parts, f"rotate(24 {C} {C})")]


def bow():
    red = "#e4513f"
    parts = [stroke_path("M 44 14 Q 112 64 44 114", OUTLINE, 13),
             stroke_path("M 44 14 Q 112 64 44 114", WOOD, 7),
             stroke_path("M 48 20 Q 100 64 48 108", lighter(WOOD, 0.35), 2),
             line(44, 14, 44, 114, "#f2eee6", 2.5),
             line(16, 64, 104, 64, OUTLINE, 7),
             line(16, 64, 104, 64, "#e7d3b0", 3.5),
             polygon([(100, 56), (120, 64), (100, 72)], STEEL, OUTLINE, 3),
             polygon([(12, 54), (28, 60), (28, 68), (12, 74), (18, 64)], red, OUTLINE, 3)]
    return [ellipse(C, 118, 30, 4, SHADOW, opacity=0.25), group(parts, f"rotate(-20 {C} {C})")]


def shovel():
    spade = "M 48 70 L 80 70 L 80 96 Q 80 114 64 122 Q 48 114 48 96 Z"
    parts = [rect(58, 20, 12, 56, WOOD, 4, OUTLINE, 3.5),
             line(62, 26, 62, 70, lighter(WOOD, 0.3), 2.5),
             path("M 46 8 L 82 8 L 82 22 L 46 22 Z", WOOD, OUTLINE, 3.5),
             rect(56, 62, 16, 12, "#6c7380", 2, OUTLINE, 3),
             path(spade, STEEL, OUTLINE, 3.5),
             path("M 52 76 L 62 76 L 62 110 Q 52 104 52 96 Z", "#eef2f6", opacity=0.9)]
    return [ellipse(C, 118, 28, 5, SHADOW, opacity=0.3),
            group(parts, f"rotate(-28 {C} {C}) translate(0 -4)")]


def seed_shape(x, y, scale=1.0):
    return (f"M {x} {y - 22 * scale} Q {x + 22 * scale} {y - 4 * scale} {x + 16 * scale} "
            f"{y + 12 * scale} Q {x} {y + 26 * scale} {x - 16 * scale} {y + 12 * scale} "
            f"Q {x - 22 * scale} {y - 4 * scale} {x} {y - 22 * scale} Z")


def seed():
    green, brown = "#5ecb52", "#b07338"
    out = [ellipse(C, 114, 30, 5, SHADOW, opacity=0.3)]
    out.append(stroke_path("M 64 76 Q 62 50 64 36", OUTLINE, 9))
    out.append(stroke_path("M 64 76 Q 62 50 64 36", green, 4.5))
    out.append(path("M 64 42 Q 40 18 20 32 Q 38 54 64 42 Z", green, OUTLINE, 3.5))
    out.append(path("M 64 38 Q 84 8 108 22 Q 94 48 64 38 Z", lighter(green, 0.15), OUTLINE,
                    3.5))
    out.append(stroke_path("M 60 40 Q 42 32 30 33 M 68 36 Q 86 24 98 23", darker(green, 0.3),
                           2.5))
    out.append(path(seed_shape(64, 88, 1.1), brown, OUTLINE, 3.5))
    out.append(path("M 52 84 Q 54 72 62 68 Q 58 78 58 90 Z", lighter(brown, 0.35)))
    return out


def trap_drawing(steel="#a9b3c1", jaw_teeth=14):
    out = [ellipse(C, 104, 52, 9, SHADOW, opacity=0.3)]
    out.append(rect(6, 58, 116, 12, "#6f7887", 6, OUTLINE, 3.5))
    out.append(circle(C, C, 44, "none", OUTLINE, 16))
    out.append(circle(C, C, 44, "none", steel, 9))
    teeth = []
    for i in range(jaw_teeth):
        a = 2 * math.pi * i / jaw_teeth
        p1 = (C + 40 * math.cos(a - 0.16), C + 40 * math.sin(a - 0.16))
        p2 = (C + 40 * math.cos(a + 0.16), C + 40 * math.sin(a + 0.16))
        tip = (C + 26 * math.cos(a), C + 26 * math.sin(a))
        teeth.append(polygon([p1, tip, p2], "#eef2f6", OUTLINE, 2.5))
    out += teeth
    out.append(circle(C, C, 15, "#d9a13c", OUTLINE, 3.5))
    out.append(circle(C - 4, C - 4, 5, "#f7d67c"))
    out.append(stroke_path("M 36 24 Q 64 14 92 24", lighter(steel, 0.5), 3, 0.8))
    return out


def trap():
    return trap_drawing()


def watch():
    gold, face = "#f0b93a", "#fbfaf5"
    out = [ellipse(C, 118, 34, 5, SHADOW, opacity=0.3)]
    out.append(rect(55, 8, 18, 14, gold, 3, OUTLINE, 3.5))
    out.append(rect(49, 16, 30, 9, darker(gold, 0.1), 3, OUTLINE, 3))
    out.append(polygon([(92, 26), (104, 18), (110, 28), (100, 36)], gold, OUTLINE, 3))
    out.append(circle(C, 70, 46, gold, OUTLINE, 3.5))
    out.append(circle(C, 70, 37, face, OUTLINE, 2.5))
    out.append(path("M 64 70 L 64 33 A 37 37 0 0 1 96.04 51.5 Z", "#7fd36a", opacity=0.85))
    for i in range(12):
        a = math.radians(30 * i)
        r1 = 30 if i % 3 else 26
        out.append(line(C + r1 * math.sin(a), 70 - r1 * math.cos(a), C + 34 * math.sin(a),
                        70 - 34 * math.cos(a), "#4a4f60", 3 if i % 3 == 0 else 2))
    out.append(line(C, 70, C, 42, OUTLINE, 4.5))
    out.append(line(C, 70, 86, 82, "#e4513f", 3.5))
    out.append(circle(C, 70, 4.5, OUTLINE))
    out.append(path("M 30 58 Q 36 36 56 28", "none", "#ffffff", 4, 0.7))
    return out


def bomb():
    body = "#2b3042"
    out = [ellipse(C - 4, 118, 36, 5, SHADOW, opacity=0.3)]
    out.append(stroke_path("M 84 36 Q 96 12 112 18", OUTLINE, 8))
    out.append(stroke_path("M 84 36 Q 96 12 112 18", "#e7c68c", 4))
    out.append(circle(58, 74, 42, body, OUTLINE, 3.5))
    out.append(rect(70, 30, 22, 16, "#6b7384", 3, OUTLINE, 3.5,
                    extra='transform="rotate(40 81 38)"'))
    out.append(path("M 28 70 Q 30 44 54 38 Q 40 52 38 74 Z", "#5c6480"))
    out.append(circle(44, 52, 5, "#9aa3c2"))
    out.append(polygon(star(8, 15, 6, 113, 16), "#ffd23a", OUTLINE, 2.5))
    out.append(polygon(star(8, 7, 3, 113, 16), "#fff6c8"))
    return out


def _arc_arrow(cx, cy, r, start_deg, end_deg):
    """A clockwise arc with an arrowhead at its end: the outline and fill parts separately."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    arc = f"M {p0[0]:.2f} {p0[1]:.2f} A {r} {r} 0 0 1 {p1[0]:.2f} {p1[1]:.2f}"
    tangent = (-math.sin(a1), math.cos(a1))
    normal = (math.cos(a1), math.sin(a1))
    tip = (p1[0] + tangent[0] * 20, p1[1] + tangent[1] * 20)
    wing_a = (p1[0] + normal[0] * 17 - tangent[0] * 2, p1[1] + normal[1] * 17 - tangent[1] * 2)
    wing_b = (p1[0] - normal[0] * 17 - tangent[0] * 2, p1[1] - normal[1] * 17 - tangent[1] * 2)
    return arc, [wing_a, tip, wing_b]


def refresh():
    mint = "#4fd6b4"
    out = [ellipse(C, 116, 34, 5, SHADOW, opacity=0.3)]
    arrows = [_arc_arrow(C, C, 38, 200, 318), _arc_arrow(C, C, 38, 20, 138)]
    for arc, head in arrows:
        out.append(stroke_path(arc, OUTLINE, 19))
        out.append(polygon(head, OUTLINE, OUTLINE, 7))
    for arc, head in arrows:
        out.append(stroke_path(arc, mint, 12))
        out.append(polygon(head, mint, mint, 1))
    out.append(stroke_path("M 32 52 A 34 34 0 0 1 58 31", "#c9fff0", 3.5, 0.9))
    return out


def lucky_charm():
    green = "#4cc25a"
    out = [ellipse(C, 118, 30, 5, SHADOW, opacity=0.3)]
    out.append(stroke_path("M 64 68 Q 74 96 90 116", OUTLINE, 9))
    out.append(stroke_path("M 64 68 Q 74 96 90 116", darker(green, 0.15), 4.5))
    for k in range(4):
        a = -45 + 90 * k
        leaf = "M 0 0 C -6 -10 -30 -20 -26 -36 C -22 -48 -4 -46 0 -34 " \
               "C 4 -46 22 -48 26 -36 C 30 -20 6 -10 0 0 Z"
        shade = green if k % 2 == 0 else lighter(green, 0.15)
        out.append(group([path(leaf, shade, OUTLINE, 3.5),
                          stroke_path("M 0 -4 L 0 -28", darker(green, 0.3), 2.5)],
                         f"translate(64 64) rotate({a})"))
    out.append(circle(64, 64, 5, darker(green, 0.2)))
    out.append(sparkle(104, 24, 10, "#ffe47a"))
    return out


def seed_pouch():
    sack, string = "#d2a463", "#c8453a"
    body = "M 44 42 Q 14 70 22 98 Q 30 120 64 120 Q 98 120 106 98 Q 114 70 84 42 Z"
    out = [ellipse(C, 120, 42, 5, SHADOW, opacity=0.3)]
    out.append(path(body, sack, OUTLINE, 3.5))
    out.append(path("M 40 56 Q 24 76 30 98 Q 34 108 44 112 Q 34 88 48 58 Z",
                    lighter(sack, 0.3)))
    out.append(path("M 46 42 L 34 16 Q 50 24 56 14 Q 64 26 72 14 Q 78 24 94 16 L 82 42 Z",
                    lighter(sack, 0.12), OUTLINE, 3.5))
    out.append(rect(40, 36, 48, 11, string, 5, OUTLINE, 3))
    out.append(path(seed_shape(64, 86, 0.62), "#8a5526", OUTLINE, 2.5))
    out.append(path("M 64 72 Q 54 58 44 64 Q 52 74 64 72 Z M 64 72 Q 74 58 84 62 Q 76 74 64 72 Z",
                    "#5ecb52", OUTLINE, 2))
    for x, y in ((100, 110), (112, 102)):
        out.append(path(seed_shape(x, y, 0.3), "#b07338", OUTLINE, 1.8))
    return out


def trap_buff():
    """The set trap on an empty cell: the item's jaws inside a dashed warning ring."""
    out = [circle(C, C, 58, "#f2b233", OUTLINE, 0, 0.18),
           circle(C, C, 58, "none", "#f2b233", 4, extra='stroke-dasharray="10 8"')]
    out.append(group(trap_drawing("#b9a48a", 12), f"translate({C} {C}) scale(0.78) "
                     f"translate({-C} {-C})"))
    return out


# --- kind backgrounds -----------------------------------------------------------------------

B = BACKGROUND / 2


def _rounded_hex(r, radius):
    """A flat-topped hexagon like the board cell, its corners rounded off by `radius`."""
    corners = flat_hex(r, B, B)
    parts = []
    for i, (x, y) in enumerate(corners):
        before, after = corners[i - 1], corners[(i + 1) % 6]
        into = [(x + (px - x) * radius / r, y + (py - y) * radius / r) for px, py in (before, after)]
        parts.append((into[0], (x, y), into[1]))
    d = f"M {parts[0][0][0]:.2f} {parts[0][0][1]:.2f}"
    for start, corner, end in parts:
        d += (f" L {start[0]:.2f} {start[1]:.2f} Q {corner[0]:.2f} {corner[1]:.2f} "
              f"{end[0]:.2f} {end[1]:.2f}")
    return d + " Z"


def _hollow_hex(r, depth):
    """A flat-topped hexagon whose sides curve inwards by `depth`, like spread feathers."""
    corners = flat_hex(r, B, B)
    d = f"M {corners[0][0]:.2f} {corners[0][1]:.2f}"
    for i in range(6):
        a, b = corners[i], corners[(i + 1) % 6]
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        length = math.hypot(mx - B, my - B)
        cx, cy = mx - (mx - B) * depth / length, my - (my - B) * depth / length
        d += f" Q {cx:.2f} {cy:.2f} {b[0]:.2f} {b[1]:.2f}"
    return d + " Z"


def _poly_d(points):
    return "M " + " L ".join(f"{x:.2f} {y:.2f}" for x, y in points) + " Z"


KINDS = {
    # name: (base colour, outline path data, pattern)
    "bg_basics": ("#2f3a86", _poly_d(flat_hex(68, B, B)), "facets"),
    "bg_animal": ("#3f7d34", _rounded_hex(68, 18), "dots"),
    "bg_bird": ("#2f86b8", _hollow_hex(69, 9), "waves"),
    "bg_tomb": ("#433a5c", _poly_d(pointy_hex(68, B, B)), "hatch"),
    "bg_stone": ("#6e5a43", _poly_d(regular(8, 67, B, B, -90 + 22.5)), "pebbles"),
    "bg_skill": ("#86346f", _poly_d(star(12, 68, 60, B, B)), "rings"),
    "bg_neutral": ("#4f5666", _poly_d(regular(4, 68, B, B)), "grid"),
}


def _pattern(kind, colour):
    pale = lighter(colour, 0.5)
    out = []
    if kind == "facets":
        for i in range(12):
            a1, a2 = math.radians(30 * i), math.radians(30 * i + 15)
            ray = [(B, B), (B + 90 * math.cos(a1), B + 90 * math.sin(a1)),
                   (B + 90 * math.cos(a2), B + 90 * math.sin(a2))]
            out.append(polygon(ray, pale, opacity=0.12))
    elif kind == "dots":
        for row in range(8):
            for col in range(8):
                x = 6 + col * 19 + (9 if row % 2 else 0)
                y = 8 + row * 19
                out.append(circle(x, y, 3.2, pale, opacity=0.2))
    elif kind == "waves":
        for row in range(9):
            y = 10 + row * 16
            out.append(stroke_path(f"M -10 {y} Q 7.5 {y - 7} 25 {y} T 60 {y} T 95 {y} T 130 {y} "
                                   f"T 165 {y}", pale, 2.5, 0.2))
    elif kind == "hatch":
        for k in range(-10, 12):
            x = k * 14
            out.append(line(x, 0, x + 140, 140, pale, 2.5, 0.16))
    elif kind == "pebbles":
        spots = [(24, 30, 9, 6), (60, 18, 7, 5), (100, 28, 10, 6), (30, 70, 6, 4),
                 (112, 66, 8, 5), (22, 108, 9, 6), (66, 118, 10, 6), (108, 106, 7, 5),
                 (46, 46, 5, 3), (90, 48, 5, 3), (50, 94, 6, 4), (88, 90, 6, 4)]
        for x, y, rx, ry in spots:
            out.append(ellipse(x, y, rx, ry, pale, opacity=0.18))
    elif kind == "rings":
        for r in range(14, 80, 14):
            out.append(circle(B, B, r, "none", pale, 3, 0.16))
    elif kind == "grid":
        for k in range(0, 150, 20):
            out.append(line(k, 0, k, 140, pale, 2, 0.14))
            out.append(line(0, k, 140, k, pale, 2, 0.14))
    return out


def background(doc, name):
    colour, outline, pattern = KINDS[name]
    clip = doc.clip(path(outline, "#ffffff"))
    out = [path(outline, SHADOW, opacity=0.35, extra='transform="translate(0 4)"'),
           path(outline, colour)]
    out.append(group(_pattern(pattern, colour), extra=clip))
    out.append(group([ellipse(B - 16, B - 40, 60, 36, "#ffffff", opacity=0.08)], extra=clip))
    out.append(path(outline, "none", lighter(colour, 0.35), 5))
    out.append(path(outline, "none", darker(colour, 0.45), 1.5))
    return out


ICONS = {
    "Basics/glint": glint, "Basics/shard": shard, "Basics/crystal": crystal, "Basics/gem": gem,
    "Basics/jewel": jewel, "Basics/crown": crown, "Basics/star": star_piece,
    "Animal/fox": fox, "Bird/crow": crow,
    "Tomb/grave": grave, "Tomb/headstone": headstone, "Tomb/crypt": crypt,
    "Tomb/mausoleum": mausoleum,
    "Stone/rock": rock, "Stone/boulder": boulder, "Stone/geode": geode,
    "Skill/axe": axe, "Skill/bow": bow, "Skill/shovel": shovel, "Skill/seed": seed,
    "Skill/trap": trap, "Skill/watch": watch, "Skill/bomb": bomb, "Skill/refresh": refresh,
    "Skill/lucky_charm": lucky_charm, "Skill/seed_pouch": seed_pouch,
    "Buff/trap": trap_buff,
}

# The background each icon folder sits on, for pictures that show whole pieces.
FOLDER_BACKGROUND = {"Basics": "bg_basics", "Animal": "bg_animal", "Bird": "bg_bird",
                     "Tomb": "bg_tomb", "Stone": "bg_stone", "Skill": "bg_skill"}


def icon(name):
    return "".join(ICONS[name]())


def piece(doc, name, size):
    """A whole piece (background and icon) centred on the origin, `size` wide like a cell."""
    folder = name.split("/")[0]
    bg_scale = size * 0.86 / BACKGROUND
    icon_scale = size * 0.6 / ICON
    return group([
        group(background(doc, FOLDER_BACKGROUND[folder]),
              f"scale({bg_scale:.4f}) translate({-B} {-B})"),
        group([icon(name)], f"scale({icon_scale:.4f}) translate({-C} {-C})"),
    ])

