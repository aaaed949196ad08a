# Draws the application icon: a gem on a board cell, ringed by the first gems of its line.
"""The application icon: the top piece of the gem line on a board cell, with the first three
gems of the line around it. It must still read at 48 pixels."""

from gen import pieces
from gen.svg import OUTLINE, flat_hex, group, lighter, polygon, rect, regular, star

SIZE = 256
# A maskable icon is cut to any shape that holds the circle of 40 % of its size round its centre:
# the drawing shrinks into that circle on a backdrop that fills the whole square.
MASKABLE_SCALE = 0.8
MASKABLE_BACKDROP = "#1c2538"


def app_icon(doc):
    c = SIZE / 2
    outer = flat_hex(124, c, c)
    doc.add(polygon([(x, y + 6) for x, y in outer], "#000000", opacity=0.3))
    doc.add(polygon(outer, "#2f3a86", OUTLINE, 5))
    doc.add(polygon(flat_hex(108, c, c), "#26306f"))
    doc.add(polygon(flat_hex(116, c, c), "none", lighter("#2f3a86", 0.4), 6))
    body = star(5, 86, 38, c, c + 8)
    doc.add(group(pieces.faceted(body, (c, c + 8), "#ffaa22", table=0, width=6)))
    gems = [(regular(3, 22, 48, 62), "#44c463"),
            ([(208, 36), (224, 62), (208, 88), (192, 62)], "#3cc3ec"),
            (regular(5, 18, 128, 214), "#f0506c")]
    for shape, colour in gems:
        cx = sum(x for x, _ in shape) / len(shape)
        cy = sum(y for _, y in shape) / len(shape)
        doc.add(group(pieces.faceted(shape, (cx, cy), colour, table=0.45, width=4)))
    doc.add(pieces.sparkle(100, 104, 12))


class _Fragments:
    """Collects what a drawing adds, while its gradients and clips still go to the document."""

    def __init__(self, doc):
        self.doc = doc
        self.fragments = []

    def add(self, *fragments):
        self.fragments.extend(fragments)

    def __getattr__(self, name):
        return getattr(self.doc, name)


def maskable_icon(doc):
    doc.add(rect(0, 0, SIZE, SIZE, MASKABLE_BACKDROP))
    icon = _Fragments(doc)
    app_icon(icon)
    shift = SIZE / 2 * (1 - MASKABLE_SCALE)
    doc.add(group(icon.fragments, transform=f"translate({shift} {shift}) scale({MASKABLE_SCALE})"))
