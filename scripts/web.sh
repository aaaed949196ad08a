#!/usr/bin/env bash
# The game in the browser.
#   bash scripts/web.sh [serve] [PORT]  installs what is missing, builds into build-web/ and serves
#                                       the game on http://127.0.0.1:PORT/ (default 8080)
#   bash scripts/web.sh build           installs what is missing and builds only
#   HEXMERGE_WEB_BUILD_DIR              build tree (default build-web)
# The build makes build-web/site/ (the page) and build-web/cli/hexmerge-cli.js (the headless
# driver, run with node --no-experimental-fetch).
set -euo pipefail
cd "$(dirname "$0")/.."

MODE="${1:-serve}"
PORT="${2:-${HEXMERGE_WEB_PORT:-8080}}"
if [ "$MODE" != "build" ] && [ "$MODE" != "serve" ]; then
    PORT="$MODE"
    MODE=serve
fi
BUILD_DIR="${HEXMERGE_WEB_BUILD_DIR:-build-web}"
mkdir -p "$BUILD_DIR"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"

scripts/install-web-deps.sh "$BUILD_DIR/deps"
PUGIXML_DIR="$(cat "$BUILD_DIR/deps/pugixml-dir")"

# Debian's emscripten finds its node modules there, and its own node must not fetch.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DHEXMERGE_BUILD_TESTS=OFF \
    -DHEXMERGE_BUILD_BENCH=OFF -DHEXMERGE_PUGIXML_SOURCE_DIR="$PUGIXML_DIR" \
    ${HEXMERGE_WEB_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

if [ "$MODE" = "serve" ]; then
    echo "Serving the game on http://127.0.0.1:$PORT/ (Ctrl+C stops)"
    exec node scripts/serve-web.mjs "$BUILD_DIR/site" "$PORT"
fi
