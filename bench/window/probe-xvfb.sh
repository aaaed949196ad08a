#!/usr/bin/env bash
# Runs the window probe RUNS times on a fresh Xvfb display (X on the processor, as on a machine
# without a graphics processor), with presenting counted; extra arguments go to the probe
# (--renderer=software|accelerated).
#   bash bench/window/probe-xvfb.sh [BUILD_DIR] [RUNS] [probe options...]
set -euo pipefail
BUILD_DIR="${1:-build}"
RUNS="${2:-5}"
shift $(($# < 2 ? $# : 2))
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: apt-get install xvfb" >&2
    exit 1
fi
for _ in $(seq "$RUNS"); do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/bench/hexmerge_window_probe" --display "$@" 2>/dev/null
done
