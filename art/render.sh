#!/bin/sh
# Renders the game's sprites: regenerates the SVG sources from the Python drawings, then turns
# every SVG under art/svg/ into the PNG of the same path under resources/.
#   art/render.sh            regenerate the SVGs and render them
#   art/render.sh --no-generate   render the SVGs as they are (after editing one by hand)
#   art/render.sh [--no-generate] SPRITE...   render only these sprites, named by resource path
#                                             (Texture_Game/Icon/Basics/gem), the rest left as is
# Needs python3 and rsvg-convert (Debian package librsvg2-bin, installed when missing).
set -eu

art_dir=$(cd "$(dirname "$0")" && pwd)
resources="$(cd "$art_dir/.." && pwd)/resources"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo=sudo
    fi
    $sudo apt-get install -y librsvg2-bin || {
        echo "rsvg-convert not found: apt-get install librsvg2-bin" >&2
        exit 1
    }
fi

if [ "${1:-}" = "--no-generate" ]; then
    shift
else
    python3 -B "$art_dir/generate.py"
fi

cd "$art_dir/svg"
if [ "$#" -gt 0 ]; then
    for sprite in "$@"; do
        mkdir -p "$(dirname "$resources/$sprite.png")"
        rsvg-convert --format=png --output="$resources/$sprite.png" "$sprite.svg"
        python3 -B "$art_dir/repack.py" "$resources/$sprite.png" >/dev/null
    done
    echo "rendered $# sprites into $resources"
    exit 0
fi

count=0
for svg in $(find Texture_Game -name '*.svg' | sort); do
    png="$resources/${svg%.svg}.png"
    mkdir -p "$(dirname "$png")"
    rsvg-convert --format=png --output="$png" "$svg"
    count=$((count + 1))
done

# The large pictures also get a copy at half their size, which a window of the default size shows
# one pixel per pixel: drawn again from the vector source, it is sharp, and it reads in a quarter
# of the time of the full picture. The window takes the full picture when it needs more pixels.
for svg in Texture_Game/UI/Loading.svg Texture_Game/UI/Panel.svg Texture_Game/Guide/Page*.svg; do
    rsvg-convert --format=png --zoom=0.5 --output="$resources/${svg%.svg}@0.5x.png" "$svg"
    count=$((count + 1))
done

# Stored again without row filters, the same pixels: the window reads them faster.
python3 -B "$art_dir/repack.py" $(find "$resources/Texture_Game" -name '*.png' | sort) >/dev/null

# The application icon: scalable source as is, plus the two bitmap sizes desktops look for; and
# for the browser page's manifest (web/icons/) 192 and 512 pixels, and the maskable one that
# phones cut to their own shape.
mkdir -p "$resources/icons"
cp icons/hexmerge.svg "$resources/icons/hexmerge.svg"
for size in 48 256; do
    rsvg-convert --format=png --width=$size --height=$size \
        --output="$resources/icons/hexmerge-$size.png" icons/hexmerge.svg
done
web_icons="$(cd "$art_dir/.." && pwd)/web/icons"
mkdir -p "$web_icons"
for size in 192 512; do
    rsvg-convert --format=png --width=$size --height=$size \
        --output="$web_icons/hexmerge-$size.png" icons/hexmerge.svg
done
rsvg-convert --format=png --width=512 --height=512 \
    --output="$web_icons/hexmerge-maskable-512.png" icons/hexmerge-maskable.svg

echo "rendered $count sprites and the application icon into $resources"
