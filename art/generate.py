#!/usr/bin/env python3
# Writes the SVG source of every sprite under art/svg/, mirroring the resource tree.
"""Writes the SVG source of every sprite under art/svg/, mirroring the resource tree.

Each entry of SPRITES names a resource path (without extension), the picture size in pixels
and the drawing function. render.sh turns every SVG into the PNG of the same path under
resources/. Run from anywhere: paths are relative to this file.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from gen import appicon, guide, pieces, widgets  # noqa: E402
from gen.svg import Doc  # noqa: E402


def icon_drawing(name):
    return lambda doc: doc.add(pieces.icon(name))


def background_drawing(name):
    return lambda doc: doc.add(*pieces.background(doc, name))


def sprites():
    table = {}
    for name in pieces.ICONS:
        table["Texture_Game/Icon/" + name] = (pieces.ICON, pieces.ICON, icon_drawing(name))
    for name in pieces.KINDS:
        table["Texture_Game/BackGround/" + name] = (pieces.BACKGROUND, pieces.BACKGROUND,
                                                    background_drawing(name))
    ui = {
        "Cell": (widgets.CELL, widgets.CELL, widgets.cell),
        "Loading": (widgets.SCREEN_W, widgets.SCREEN_H, widgets.loading),
        "LibSlot": (160, 160, widgets.lib_slot),
        "Menu": (128, 128, widgets.menu),
        "Panel": (900, 1100, widgets.panel),
        "Button": (300, 110, widgets.button),
        "TipsBar": (900, 100, widgets.tips_bar),
        "Icon_Music": (128, 128, widgets.icon_music),
        "Icon_Sound": (128, 128, widgets.icon_sound),
        "Icon_Off": (128, 128, widgets.icon_off),
        "Icon_Steps": (128, 128, widgets.icon_steps),
        "Icon_Best": (128, 128, widgets.icon_best),
        "Mask": (8, 8, widgets.mask),
        "Close": (128, 128, widgets.close),
        "Console": (128, 128, widgets.console),
        "SelectRing": (128, 128, widgets.select_ring),
        "Margins": (960, 540, widgets.margins),
    }
    for name, entry in ui.items():
        table["Texture_Game/UI/" + name] = entry
    for number, page in enumerate(guide.PAGES, start=1):
        table[f"Texture_Game/Guide/Page{number}"] = (guide.SIZE, guide.SIZE, page)
    table["icons/hexmerge"] = (appicon.SIZE, appicon.SIZE, appicon.app_icon)
    table["icons/hexmerge-maskable"] = (appicon.SIZE, appicon.SIZE, appicon.maskable_icon)
    return table


def main():
    out_root = os.path.join(HERE, "svg")
    for resource, (width, height, draw) in sorted(sprites().items()):
        doc = Doc(width, height, prefix=os.path.basename(resource).lower())
        draw(doc)
        target = os.path.join(out_root, resource + ".svg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as handle:
            handle.write(doc.text())
    print(f"wrote {len(sprites())} SVG files under {out_root}")


if __name__ == "__main__":
    main()
