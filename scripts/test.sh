#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the native suite, then the web build's
# tests (the wasm driver against the native one, and the page in Debian's chromium: loading,
# a slow first visit with its progress, resuming and working offline, an update from a host that
# sends no cache headers, the phone's manners (a hidden page's sound, density, full screen,
# vibration, manifest), pinch zoom and the screen reader's turn texts, then keyboard play, sound
# and language, then the saved game under faults, in two tabs, exported and imported).
#   HEXMERGE_BUILD_DIR      build tree (default build-test)
#   HEXMERGE_CMAKE_ARGS     extra options for cmake (e.g. -DHEXMERGE_SANITIZE=ON)
#   HEXMERGE_WEB_TESTS      0: leave the web build and its tests out
#   HEXMERGE_WEB_CMAKE_ARGS extra options for the web build's cmake
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR="${HEXMERGE_BUILD_DIR:-build-test}"
# shellcheck disable=SC2086
scripts/build.sh "$BUILD_DIR" ${HEXMERGE_CMAKE_ARGS:-}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"

if [ "${HEXMERGE_WEB_TESTS:-1}" != "0" ]; then
    WEB_BUILD_DIR="${HEXMERGE_WEB_BUILD_DIR:-build-web}"
    HEXMERGE_WEB_BUILD_DIR="$WEB_BUILD_DIR" bash scripts/web.sh build
    node tests/web/same-games.mjs "$BUILD_DIR/app/hexmerge-cli" "$WEB_BUILD_DIR/cli/hexmerge-cli.js"
    node tests/web/browser.mjs "$WEB_BUILD_DIR/site" "$WEB_BUILD_DIR/artefacts"
    node tests/web/first-visit.mjs "$WEB_BUILD_DIR/site" "$WEB_BUILD_DIR/artefacts"
    node tests/web/update.mjs "$WEB_BUILD_DIR/site" "$WEB_BUILD_DIR/artefacts"
    node tests/web/manners.mjs "$WEB_BUILD_DIR/site" "$WEB_BUILD_DIR/artefacts"
    node tests/web/accessibility.mjs "$WEB_BUILD_DIR/site" "$WEB_BUILD_DIR/artefacts"
    node tests/web/play.mjs "$WEB_BUILD_DIR/site" "$WEB_BUILD_DIR/artefacts"
    node tests/web/storage.mjs "$WEB_BUILD_DIR/site" "$WEB_BUILD_DIR/artefacts" "$BUILD_DIR/app/hexmerge-cli"
    node tests/web/page-seed.mjs "$BUILD_DIR/app/hexmerge-cli" "$WEB_BUILD_DIR/site"
fi
