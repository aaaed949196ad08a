#!/usr/bin/env python3
# Tests of the grey-lightness rule of the art check, on the old and the new piece colours.
"""Tests of the art check's grey-lightness rule: python3 -m unittest art/test_check.py."""

import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check  # noqa: E402

# The fill colours of the plain pieces from the lowest level up, as they were when two
# neighbouring levels turned into nearly the same grey, and as they are drawn now.
OLD_FILLS = ["#ffe47a", "#44c463", "#3cc3ec", "#f0506c", "#a468f2", "#f6c23e", "#ffaa22"]
NEW_FILLS = ["#fff3b8", "#23803d", "#9ee8ff", "#b5243f", "#dcc4ff", "#b57d12", "#ffe07a"]


def write_png(path, pixels, width, height):
    """An 8-bit RGBA PNG of `pixels` (rows of (r, g, b, a)), unfiltered."""
    raw = b"".join(b"\x00" + bytes(value for pixel in row for value in pixel) for row in pixels)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as handle:
        handle.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


class GreyLightnessTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def flat_icon(self, name, colour, size=4):
        path = os.path.join(self.folder.name, name + ".png")
        write_png(path, [[rgb(colour) + (255,)] * size] * size, size, size)
        return path

    def levels(self, fills):
        return [(f"level {n}", check.grey_lightness(self.flat_icon(f"level{n}", colour)))
                for n, colour in enumerate(fills, start=1)]

    def test_old_fills_fail_where_the_greys_met(self):
        problems = check.lightness_problems(self.levels(OLD_FILLS))
        self.assertTrue(any(p.startswith("level 4 ") and "level 5 " in p for p in problems),
                        problems)

    def test_new_fills_are_apart_at_every_step(self):
        self.assertEqual(check.lightness_problems(self.levels(NEW_FILLS)), [])

    def test_transparent_pixels_do_not_count(self):
        path = os.path.join(self.folder.name, "half.png")
        white, clear_black = (255, 255, 255, 255), (0, 0, 0, 0)
        write_png(path, [[white, clear_black], [clear_black, white]], 2, 2)
        self.assertAlmostEqual(check.grey_lightness(path), 255, places=3)

    def test_the_rendered_plain_pieces_pass(self):
        levels = [(os.path.basename(p), check.grey_lightness(p))
                  for p in check.plain_piece_icons()]
        self.assertGreater(len(levels), 1)
        self.assertEqual(check.lightness_problems(levels), [])


if __name__ == "__main__":
    unittest.main()
