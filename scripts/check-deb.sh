#!/usr/bin/env bash
# Installs the package that scripts/deb.sh built, checks that every part landed where Debian and
# the desktops look for it, and plays a recorded game with the installed driver on its installed
# resources: its output must be byte for byte what the build tree's driver prints for the same
# game on the source tree's resources. A package that was not installed before is removed again.
#   HEXMERGE_REFERENCE_CLI  the build tree's driver (default build-ci/app/hexmerge-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
REFERENCE="${HEXMERGE_REFERENCE_CLI:-build-ci/app/hexmerge-cli}"
APP_ID=io.github.hexmerge.Hexmerge
GAME=tests/web/games/items-and-creatures.txt

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
mapfile -t packages < <(ls build-deb/hexmerge_*.deb 2>/dev/null)
if [ ${#packages[@]} -ne 1 ]; then
    echo "check-deb: build the package first (bash scripts/deb.sh)" >&2
    exit 1
fi
if [ ! -x "$REFERENCE" ]; then
    echo "check-deb: no reference driver at $REFERENCE" >&2
    exit 1
fi

scratch="$(mktemp -d)"
installed_before=0
if dpkg-query -W -f='${Status}' hexmerge 2>/dev/null | grep -q "install ok installed"; then
    installed_before=1
fi
cleanup() {
    if [ "$installed_before" -eq 0 ]; then
        $SUDO dpkg --purge hexmerge >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
# apt resolves the package's dependencies, as a player's install would.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "./${packages[0]}" >/dev/null

failures=0
fail() {
    echo "check-deb: $*" >&2
    failures=$((failures + 1))
}

dpkg -L hexmerge >"$scratch/files"
for file in /usr/games/hexmerge /usr/games/hexmerge-cli \
    /usr/share/games/hexmerge/Configer/Config.xml \
    /usr/share/applications/$APP_ID.desktop /usr/share/metainfo/$APP_ID.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/$APP_ID.png \
    /usr/share/icons/hicolor/256x256/apps/$APP_ID.png \
    /usr/share/icons/hicolor/scalable/apps/$APP_ID.svg \
    /usr/share/man/man6/hexmerge.6.gz /usr/share/man/man6/hexmerge-cli.6.gz; do
    grep -qx "$file" "$scratch/files" || fail "not in the package: $file"
    [ -s "$file" ] || fail "not installed: $file"
done

# The recorded game's options name the source tree's resources; the installed driver runs
# without them, so it must find its own.
read -r -a options < <(sed -n '1s/^# options: //p' "$GAME")
installed_options=()
skip=0
for option in "${options[@]}"; do
    if [ "$skip" -eq 1 ]; then
        skip=0
    elif [ "$option" = "--resources" ]; then
        skip=1
    else
        installed_options+=("$option")
    fi
done
status=0
(cd "$scratch" && /usr/games/hexmerge-cli "${installed_options[@]}") <"$GAME" \
    >"$scratch/installed.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installed driver exited with $status"
"$REFERENCE" "${options[@]}" <"$GAME" >"$scratch/reference.out" 2>&1 || true
grep -q '"score"' "$scratch/installed.out" || fail "the installed driver printed no state"
cmp -s "$scratch/installed.out" "$scratch/reference.out" ||
    fail "the installed driver played $GAME unlike the build tree's driver"

# The window game starts on its installed resources and fonts and draws a frame.
if ! (cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/games/hexmerge \
    --prefs :memory: --seed 1 --screenshot "$scratch/screen.png" >/dev/null 2>&1); then
    fail "the installed game did not draw its screen"
elif [ "$(head -c 4 "$scratch/screen.png" | od -An -c | tr -d ' ')" != "211PNG" ]; then
    fail "the installed game's screenshot is no PNG"
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "check-deb: the package installs, and its driver and game play on the installed resources"
