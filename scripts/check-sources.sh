#!/usr/bin/env bash
# Fails when a C++ source file of the project is in no build list: the source lists are written
# out by hand, so a new file that was not added to its folder's CMakeLists.txt would otherwise
# be skipped without a word (a test file would never run).
#   HEXMERGE_BUILD_DIRS  configured build trees that together build every part, separated by
#                        spaces (default "build-ci build-ci-web": the native and the web build)
set -euo pipefail
cd "$(dirname "$0")/.."
databases=()
for build_dir in ${HEXMERGE_BUILD_DIRS:-build-ci build-ci-web}; do
    databases+=("$build_dir/compile_commands.json")
    if [ ! -f "$build_dir/compile_commands.json" ]; then
        echo "check-sources: $build_dir/compile_commands.json is missing; configure it first" >&2
        exit 1
    fi
done

root="$(pwd)"
missing=0
while IFS= read -r source; do
    if ! grep -qF "\"file\": \"$root/$source\"" "${databases[@]}"; then
        echo "check-sources: $source is in no CMakeLists.txt source list" >&2
        missing=$((missing + 1))
    fi
done < <(git ls-files '*.cpp')
if [ "$missing" -ne 0 ]; then
    exit 1
fi
echo "check-sources: every source file is built"
