#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game on the player's own saved game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DHEXMERGE_BUILD_TESTS=OFF -DHEXMERGE_BUILD_BENCH=OFF
exec build/app/hexmerge "$@"
