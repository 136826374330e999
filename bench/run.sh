#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its figures.
#   bash bench/run.sh [build-dir]     (default: build-release)
# The programs run from the build's bin folder, beside the circuit pictures. Without a
# display they use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build-release}/bin"
if [ ! -d "$bin" ]; then
    echo "bench/run.sh: no folder $bin; build first" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
found=0
for program in "$bin"/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    found=1
    echo "== $(basename "$program")"
    (cd "$bin" && "./$(basename "$program")")
    echo
done
if [ "$found" -eq 0 ]; then
    echo "bench/run.sh: no benchmark programs in $bin" >&2
    exit 1
fi
