#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   HEXMERGE_BUILD_DIR  build tree (default build-test)
#   HEXMERGE_CMAKE_ARGS extra options for cmake (e.g. -DHEXMERGE_SANITIZE=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR="${HEXMERGE_BUILD_DIR:-build-test}"
# shellcheck disable=SC2086
scripts/build.sh "$BUILD_DIR" ${HEXMERGE_CMAKE_ARGS:-}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
