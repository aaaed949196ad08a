#!/usr/bin/env bash
# Renders the pictures of docs/: the menu with the odds panel open, and the end-of-game panel of a
# game that beat the best score. Build first (scripts/build.sh build); no display is needed.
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
echo "wrote docs/menu-odds-panel.png and docs/end-of-game-panel.png"
