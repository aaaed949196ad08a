#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metainfo, then installs a build into a scratch
# prefix and checks that every file lands where desktops and software centres look for it.
#   HEXMERGE_BUILD_DIR  build tree to install from (default build-ci; built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."

APP_ID=io.github.hexmerge.Hexmerge
DESKTOP=packaging/$APP_ID.desktop
METAINFO=packaging/$APP_ID.metainfo.xml
BUILD_DIR="${HEXMERGE_BUILD_DIR:-build-ci}"

scripts/install-deps.sh
desktop-file-validate "$DESKTOP"
appstreamcli validate --no-net "$METAINFO"

if [ ! -f "$BUILD_DIR/cmake_install.cmake" ]; then
    scripts/build.sh "$BUILD_DIR"
fi
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "check-desktop: $*" >&2
    failures=$((failures + 1))
}

expected=(
    "bin/hexmerge"
    "share/applications/$APP_ID.desktop"
    "share/metainfo/$APP_ID.metainfo.xml"
    "share/icons/hicolor/48x48/apps/$APP_ID.png"
    "share/icons/hicolor/256x256/apps/$APP_ID.png"
    "share/icons/hicolor/scalable/apps/$APP_ID.svg"
)
for file in "${expected[@]}"; do
    [ -s "$prefix/$file" ] || fail "missing after install: $file"
done
if [ -x "$prefix/bin/hexmerge" ]; then
    "$prefix/bin/hexmerge" --help >/dev/null || fail "the installed hexmerge does not start"
else
    fail "bin/hexmerge is not executable"
fi

# Every resource of the game, under the data directory the executable searches.
while IFS= read -r resource; do
    cmp -s "resources/$resource" "$prefix/share/hexmerge/$resource" ||
        fail "resource not installed as is: share/hexmerge/$resource"
done < <(cd resources && find . -type f -printf '%P\n')

# The width and height of a PNG file, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for size in 48x48 256x256; do
    icon="$prefix/share/icons/hicolor/$size/apps/$APP_ID.png"
    if [ -s "$icon" ] && [ "$(png_size "$icon")" != "$size" ]; then
        fail "the $size icon is $(png_size "$icon")"
    fi
done

# The entry must start the installed program, show the installed icon, and be the launchable
# the metainfo names.
desktop_value() { sed -n "s/^$1=//p" "$DESKTOP" | head -n 1; }
[ "$(desktop_value Exec | cut -d' ' -f1)" = "hexmerge" ] || fail "Exec does not start hexmerge"
[ "$(desktop_value Icon)" = "$APP_ID" ] || fail "Icon is not $APP_ID"
grep -q "<id>$APP_ID</id>" "$METAINFO" || fail "the metainfo id is not $APP_ID"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$METAINFO" ||
    fail "the metainfo does not launch $APP_ID.desktop"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "check-desktop: desktop entry, metainfo and installed files are in order"
