#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh BUILD_DIR [extra cmake options...]
# A new tree is made for Ninja when it is installed: it starts a one-file rebuild at once, where
# make first spends about two seconds visiting every target. A tree made earlier keeps its
# generator (CMake refuses to change it).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="$1"
shift
generator=()
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
cmake -S . -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
