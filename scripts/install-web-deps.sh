#!/usr/bin/env bash
# Installs what the web build and its tests need (Debian 12), and unpacks pugixml's Debian source
# package under DEPS_DIR: scripts/install-web-deps.sh DEPS_DIR. DEPS_DIR/pugixml-dir then names
# the unpacked tree.
set -euo pipefail
cd "$(dirname "$0")/.."
DEPS_DIR="$1"
mkdir -p "$DEPS_DIR"
DEPS_DIR="$(cd "$DEPS_DIR" && pwd)"

PACKAGES=(emscripten binaryen nodejs npm chromium dpkg-dev nlohmann-json3-dev cmake)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
# node may come from elsewhere than Debian's package; what counts is that node and npm run.
if command -v node >/dev/null && command -v npm >/dev/null; then
    missing=("${missing[@]/nodejs/}")
    missing=("${missing[@]/npm/}")
fi
read -r -a missing <<<"${missing[*]:-}"
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# pugixml from Debian's source package. The source entries are the machine's own binary entries
# with their type changed, in a private apt state under DEPS_DIR, so the system's lists stay as
# they are.
if [ ! -f "$DEPS_DIR/pugixml-dir" ] || [ ! -f "$(cat "$DEPS_DIR/pugixml-dir")/src/pugixml.cpp" ]; then
    APT_DIR="$DEPS_DIR/apt"
    rm -rf "$APT_DIR"
    mkdir -p "$APT_DIR/sources" "$APT_DIR/lists/partial" "$DEPS_DIR/source"
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ { gsub(/Types:[^\n]*/, "Types: deb-src"); print }' \
            "$sources" >"$APT_DIR/sources/$(basename "$sources")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
            >"$APT_DIR/sources/list.list"
    fi
    APT_OPTIONS=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$APT_DIR/sources"
        -o "Dir::State::Lists=$APT_DIR/lists")
    apt-get "${APT_OPTIONS[@]}" update -qq 2>/dev/null
    (cd "$DEPS_DIR/source" && apt-get "${APT_OPTIONS[@]}" source -qq --download-only pugixml 2>/dev/null)
    dsc="$(ls "$DEPS_DIR"/source/pugixml_*.dsc | head -n 1)"
    rm -rf "$DEPS_DIR/source/pugixml"
    dpkg-source --no-check -x "$dsc" "$DEPS_DIR/source/pugixml" >/dev/null
    echo "$DEPS_DIR/source/pugixml" >"$DEPS_DIR/pugixml-dir"
fi

# puppeteer-core for the browser tests, exactly as package-lock.json pins it; it brings no
# browser of its own.
if [ ! -d node_modules/puppeteer-core ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
