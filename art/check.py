#!/usr/bin/env python3
# Checks the rendered art and sounds against what the game loads.
"""Checks the rendered art against what the game loads.

Every piece of the piece table must have its icon and its kind's background, every widget
sprite the code names must exist, the board cell must be see-through in its corners (taps
there test the alpha) and solid in its middle, neighbouring levels of the plain pieces must
differ in lightness once turned grey (for players who cannot tell the colours apart), and the
sounds must be WAV files SDL can play.
Exits non-zero with a list of problems. Standard library only.
"""

import os
import re
import struct
import sys
import wave
import xml.etree.ElementTree as ElementTree
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
RESOURCES = os.path.join(ROOT, "resources")
SOURCES = os.path.join(ROOT, "src")
SPRITE_LITERAL = re.compile(r'"(Texture_Game/UI/[A-Za-z_0-9]+)"')
SOUNDS = ["BGM", "Btn_default", "Eff_fangxia", "Eff_hecheng"]
GUIDE_PAGES = 4
# How far apart in grey (of 255) two neighbouring levels of the plain pieces must be.
LIGHTNESS_GAP = 24
PLAIN_KIND = "1"


def table_sprites():
    config = ElementTree.parse(os.path.join(RESOURCES, "Configer", "Config.xml")).getroot()
    kinds = {row.get("value"): row for row in config.iter("pieceType")}
    paths = {"Texture_Game/BackGround/" + row.get("backGround") for row in kinds.values()}
    for piece in config.iter("piece"):
        kind = kinds[piece.get("type")]
        paths.add(f"Texture_Game/Icon/{kind.get('icoFolder')}/{piece.get('ico')}")
    return paths


def code_sprites():
    found = set()
    for folder, _, files in os.walk(SOURCES):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as handle:
                    found.update(SPRITE_LITERAL.findall(handle.read()))
    return found


def read_png(path):
    """Width, height, bytes per pixel and rows of an 8-bit RGB or RGBA non-interlaced PNG."""
    with open(path, "rb") as handle:
        data = handle.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("expected 8-bit RGB or RGBA without interlace")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - bpp] if x >= bpp else 0
            up = previous[x]
            corner = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[x] = (line[x] + pred) & 0xFF
        rows.append(line)
        previous = line
    return width, height, bpp, rows


def alpha_at(bpp, rows, x, y):
    return rows[y][bpp * x + 3] / 255.0 if bpp == 4 else 1.0


def check_cell(problems):
    width, height, bpp, rows = read_png(os.path.join(RESOURCES, "Texture_Game/UI/Cell.png"))
    corners = [(2, 2), (width - 3, 2), (2, height - 3), (width - 3, height - 3),
               (width // 5, 4), (width - width // 5, height - 5)]
    for x, y in corners:
        if alpha_at(bpp, rows, x, y) >= 0.1:
            problems.append(f"Cell.png: corner ({x}, {y}) is not transparent")
    for x, y in ((width // 2, height // 2), (8, height // 2), (width - 9, height // 2)):
        if alpha_at(bpp, rows, x, y) < 0.9:
            problems.append(f"Cell.png: inside point ({x}, {y}) is not opaque")


def grey_lightness(path):
    """The mean grey (Rec. 601 luma, 0 to 255) of the pixels that are at least half opaque."""
    width, _, bpp, rows = read_png(path)
    total, count = 0.0, 0
    for row in rows:
        for x in range(width):
            if bpp == 4 and row[bpp * x + 3] < 128:
                continue
            red, green, blue = row[bpp * x:bpp * x + 3]
            total += 0.299 * red + 0.587 * green + 0.114 * blue
            count += 1
    return total / count if count else 0.0


def lightness_problems(levels, gap=LIGHTNESS_GAP):
    """`levels`: (name, grey) from the lowest level up; every neighbouring pair closer than
    `gap` is a problem."""
    problems = []
    for (low, low_grey), (high, high_grey) in zip(levels, levels[1:]):
        if abs(high_grey - low_grey) < gap:
            problems.append(f"{low} ({low_grey:.0f}) and {high} ({high_grey:.0f}) are less than "
                            f"{gap} apart in grey")
    return problems


def plain_piece_icons():
    """The icon paths of the plain pieces, lowest level first (the table lists them so)."""
    config = ElementTree.parse(os.path.join(RESOURCES, "Configer", "Config.xml")).getroot()
    folder = next(row.get("icoFolder") for row in config.iter("pieceType")
                  if row.get("value") == PLAIN_KIND)
    return [os.path.join(RESOURCES, "Texture_Game", "Icon", folder, piece.get("ico") + ".png")
            for piece in config.iter("piece") if piece.get("type") == PLAIN_KIND]


def check_level_lightness(problems):
    levels = [(os.path.basename(path), grey_lightness(path)) for path in plain_piece_icons()]
    problems.extend(lightness_problems(levels))


def check_sounds(problems):
    for name in SOUNDS:
        path = os.path.join(RESOURCES, "Sound", name + ".wav")
        try:
            with wave.open(path) as handle:
                if handle.getsampwidth() != 2 or handle.getnframes() == 0:
                    problems.append(f"{path}: expected non-empty 16-bit PCM")
        except (OSError, wave.Error) as error:
            problems.append(f"{path}: {error}")


# The page's compressed music and the first bytes each of its forms starts with.
WEB_MUSIC = {"BGM.ogg": (b"OggS",), "BGM.mp3": (b"ID3", b"\xff\xfb", b"\xff\xf3", b"\xff\xf2")}


def check_web_music(problems):
    """The page's music is there in both forms."""
    for name, starts in WEB_MUSIC.items():
        path = os.path.join(HERE, "..", "web", "music", name)
        try:
            with open(path, "rb") as handle:
                head = handle.read(4)
        except OSError as error:
            problems.append(f"{path}: {error}")
            continue
        if not head.startswith(starts):
            problems.append(f"{path}: not a {name.rsplit('.', 1)[1]} file (python3 art/sounds.py makes it)")


def main():
    problems = []
    wanted = table_sprites() | code_sprites() | {"Texture_Game/Icon/Buff/trap"}
    wanted |= {f"Texture_Game/Guide/Page{n}" for n in range(1, GUIDE_PAGES + 1)}
    for sprite in sorted(wanted):
        path = os.path.join(RESOURCES, sprite + ".png")
        if not os.path.isfile(path):
            problems.append(f"missing {sprite}.png")
            continue
        try:
            read_png(path)
        except (ValueError, zlib.error) as error:
            problems.append(f"{sprite}.png: {error}")
    for icon in ("icons/hexmerge.svg", "icons/hexmerge-48.png", "icons/hexmerge-256.png"):
        if not os.path.isfile(os.path.join(RESOURCES, icon)):
            problems.append(f"missing {icon}")
    check_cell(problems)
    check_level_lightness(problems)
    check_sounds(problems)
    check_web_music(problems)
    for problem in problems:
        print(problem)
    print(f"checked {len(wanted)} sprites, the application icon and {len(SOUNDS)} sounds: "
          f"{'OK' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
