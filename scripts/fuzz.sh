#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30) on a working
# copy of its seed corpus; fails when a target finds a crash. Prints each target's executions
# per second and coverage.
#   scripts/fuzz.sh [SECONDS]
#   HEXMERGE_FUZZ_DIR  build tree (default build-fuzz); findings land in it under findings/
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-30}"
BUILD_DIR="${HEXMERGE_FUZZ_DIR:-build-fuzz}"

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHEXMERGE_FUZZ=ON -DHEXMERGE_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for seeds in fuzz/corpus/*/; do
    target="$(basename "$seeds")"
    corpus="$BUILD_DIR/corpus/$target"
    findings="$BUILD_DIR/findings/$target"
    mkdir -p "$corpus" "$findings"
    log="$BUILD_DIR/$target.log"
    # The seeds go in first; what the fuzzer adds stays in the build tree for the next run.
    if "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -timeout=10 -rss_limit_mb=1024 -artifact_prefix="$findings/" "$corpus" "$seeds" \
        >"$log" 2>&1; then
        status=ok
    else
        status=CRASH
        failed+=("$target")
    fi
    execs="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    coverage="$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -1)"
    printf '%-22s %-5s %8s execs/s  %s\n' "$target" "$status" "${execs:-?}" "${coverage:-?}"
done

if [ ${#failed[@]} -gt 0 ]; then
    for target in "${failed[@]}"; do
        echo "--- $target ($BUILD_DIR/$target.log)"
        grep -A30 -E 'ERROR: |runtime error|deadly signal' "$BUILD_DIR/$target.log" | head -40
    done
    exit 1
fi
