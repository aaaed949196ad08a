# SVG writing helpers shared by every sprite drawing: shapes, colours and the document.
"""Small SVG writing helpers shared by every sprite generator.

Shapes are plain strings so that a drawing function can be reused inside a bigger picture
(the guide pages and the loading picture reuse the piece icons) by wrapping it in a <g>.
Anything that needs an id (clip paths, gradients) asks the document for a fresh one, so two
drawings placed in one document never collide.
"""

import math

OUTLINE = "#161c2b"


def num(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def points_attr(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def _style(fill, stroke, width, opacity, extra):
    parts = [f'fill="{fill}"']
    if stroke:
        parts.append(f'stroke="{stroke}" stroke-width="{num(width)}" stroke-linejoin="round"')
        parts.append('stroke-linecap="round"')
    if opacity is not None and opacity < 1:
        parts.append(f'opacity="{num(opacity)}"')
    if extra:
        parts.append(extra)
    return " ".join(parts)


def polygon(points, fill, stroke=None, width=0, opacity=None, extra=""):
    style = _style(fill, stroke, width, opacity, extra)
    return f'<polygon points="{points_attr(points)}" {style}/>'


def path(d, fill, stroke=None, width=0, opacity=None, extra=""):
    return f'<path d="{d}" {_style(fill, stroke, width, opacity, extra)}/>'


def circle(cx, cy, r, fill, stroke=None, width=0, opacity=None, extra=""):
    return (f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" '
            f"{_style(fill, stroke, width, opacity, extra)}/>")


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=0, opacity=None, extra=""):
    return (f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" '
            f"{_style(fill, stroke, width, opacity, extra)}/>")


def rect(x, y, w, h, fill, rx=0, stroke=None, width=0, opacity=None, extra=""):
    return (f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" rx="{num(rx)}" '
            f"{_style(fill, stroke, width, opacity, extra)}/>")


def line(x1, y1, x2, y2, stroke, width, opacity=None, extra=""):
    op = f' opacity="{num(opacity)}"' if opacity is not None and opacity < 1 else ""
    return (f'<line x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}" stroke="{stroke}" '
            f'stroke-width="{num(width)}" stroke-linecap="round"{op} {extra}/>')


def stroke_path(d, stroke, width, opacity=None, extra=""):
    return path(d, "none", stroke, width, opacity, extra)


def group(children, transform=None, opacity=None, extra=""):
    attrs = []
    if transform:
        attrs.append(f'transform="{transform}"')
    if opacity is not None and opacity < 1:
        attrs.append(f'opacity="{num(opacity)}"')
    if extra:
        attrs.append(extra)
    head = "<g " + " ".join(attrs) + ">" if attrs else "<g>"
    return head + "".join(children) + "</g>"


def place(fragment, x, y, scale=1.0, rotate=0.0):
    """Puts a drawing made around its own origin at (x, y)."""
    transform = f"translate({num(x)} {num(y)})"
    if rotate:
        transform += f" rotate({num(rotate)})"
    if scale != 1.0:
        transform += f" scale({num(scale)})"
    return group([fragment], transform)


def regular(n, r, cx, cy, rotate_deg=-90.0):
    return [(cx + r * math.cos(math.radians(rotate_deg + 360.0 * i / n)),
             cy + r * math.sin(math.radians(rotate_deg + 360.0 * i / n))) for i in range(n)]


def star(n, outer, inner, cx, cy, rotate_deg=-90.0):
    points = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotate_deg + 180.0 * i / n)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def flat_hex(r, cx, cy):
    return regular(6, r, cx, cy, 0.0)


def pointy_hex(r, cx, cy):
    return regular(6, r, cx, cy, -90.0)


def offset(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


def scaled(points, factor, cx, cy):
    return [(cx + (x - cx) * factor, cy + (y - cy) * factor) for x, y in points]


def smooth_closed(points, tension=0.5):
    """A closed Catmull-Rom curve through the points, as path data."""
    n = len(points)
    d = f"M {num(points[0][0])} {num(points[0][1])} "
    for i in range(n):
        p0, p1, p2, p3 = (points[(i - 1) % n], points[i], points[(i + 1) % n],
                          points[(i + 2) % n])
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += (f"C {num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} "
              f"{num(p2[0])} {num(p2[1])} ")
    return d + "Z"


# --- colour -----------------------------------------------------------------------------------

def _rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ra, rb))


def lighter(colour, t):
    return mix(colour, "#ffffff", t)


def darker(colour, t):
    return mix(colour, "#000000", t)


# --- documents --------------------------------------------------------------------------------

class Doc:
    def __init__(self, width, height, prefix="d"):
        self.width = width
        self.height = height
        self.prefix = prefix
        self.defs = []
        self.body = []
        self._next = 0

    def uid(self, kind):
        self._next += 1
        return f"{self.prefix}-{kind}{self._next}"

    def add(self, *fragments):
        self.body.extend(fragments)

    def clip(self, shape):
        ident = self.uid("clip")
        self.defs.append(f'<clipPath id="{ident}">{shape}</clipPath>')
        return f'clip-path="url(#{ident})"'

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        ident = self.uid("lg")
        body = "".join(f'<stop offset="{num(o)}" stop-color="{c}" stop-opacity="{num(a)}"/>'
                       for o, c, a in stops)
        self.defs.append(f'<linearGradient id="{ident}" x1="{num(x1)}" y1="{num(y1)}" '
                         f'x2="{num(x2)}" y2="{num(y2)}">{body}</linearGradient>')
        return f"url(#{ident})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        ident = self.uid("rg")
        body = "".join(f'<stop offset="{num(o)}" stop-color="{c}" stop-opacity="{num(a)}"/>'
                       for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{ident}" cx="{num(cx)}" cy="{num(cy)}" '
                         f'r="{num(r)}">{body}</radialGradient>')
        return f"url(#{ident})"

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">\n'
                f"{defs}\n" + "\n".join(self.body) + "\n</svg>\n")
