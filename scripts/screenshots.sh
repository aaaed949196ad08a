#!/usr/bin/env bash
# Renders the pictures of docs/: a game in progress with the bomb chosen (in a portrait and in a
# wide window), the menu with the odds panel open, and the end-of-game panel of a game that beat
# the best score. Build first (scripts/build.sh build); no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_GB.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A returning player at the start of a game.
echo quit | "$BUILD_DIR/app/hexmerge-cli" --prefs "$work/start.sqlite3" --pref-int IsNewPlayer=0 \
    >/dev/null 2>&1
"$BUILD_DIR/app/hexmerge" --prefs "$work/start.sqlite3" --seed 3 \
    --screenshot docs/menu-odds-panel.png --press 6 --press 12 --press menu --press weight \
    2>/dev/null

# A board of stars with one cell left, a score above the kept best: the last piece ends the game.
board=$(for tag in $(seq 1 37); do
    if [ "$tag" -lt 37 ]; then printf '%s,107,%s,100;' "$tag" "$tag"; else printf '37,0,0,100'; fi
done)
echo quit | "$BUILD_DIR/app/hexmerge-cli" --prefs "$work/end.sqlite3" --pref-int IsNewPlayer=0 \
    --pref-int Version=1 --pref-int HasData=1 --pref "BaseData=4820,0,605,1,606,1,607,0,608,0" \
    --pref "NewAndSavePiece=102,0" --pref "Checkerboard=$board" \
    --pref "Statis=1;48;30;101,30,102,14;103,9,104,4,105,2,106,1,107,36;9,1" \
    --pref-int BestScore=3000 >/dev/null 2>&1
"$BUILD_DIR/app/hexmerge" --prefs "$work/end.sqlite3" --seed 3 \
    --screenshot docs/end-of-game-panel.png --press 37 --press no 2>/dev/null

# Every level of the plain line, creatures, a grave and a stone, with the bomb chosen.
board="1,107,1,100;2,101,2,100;3,102,3,100;4,103,4,100;5,104,5,100;6,105,6,100;7,106,7,100"
board="$board;9,201,9,100;14,301,14,100;20,401,20,100;27,501,27,100;30,101,30,100;33,102,33,100"
echo quit | "$BUILD_DIR/app/hexmerge-cli" --prefs "$work/play.sqlite3" --pref-int IsNewPlayer=0 \
    --pref-int Version=1 --pref-int HasData=1 --pref "BaseData=1250,0,605,1,606,1,607,1,608,1" \
    --pref "NewAndSavePiece=101,0" --pref "Checkerboard=$board" --pref-int BestScore=2400 \
    >/dev/null 2>&1
for shot in "screenshot.png" "wide-window.png --size 1480x832"; do
    # shellcheck disable=SC2086
    "$BUILD_DIR/app/hexmerge" --prefs "$work/play.sqlite3" --seed 3 --screenshot docs/$shot \
        --press lib2 2>/dev/null
done
echo "wrote docs/screenshot.png, docs/wide-window.png, docs/menu-odds-panel.png and" \
    "docs/end-of-game-panel.png"
