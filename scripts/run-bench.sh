#!/usr/bin/env bash
# Runs the speed benchmark on one core; its last lines are the "x real time" figures.
set -euo pipefail
build_dir="${1:-build}"
bench="$build_dir/bench/lumivox-bench"
if [ ! -x "$bench" ]; then
    echo "error: the benchmark was not built: $bench" >&2
    exit 1
fi
if command -v taskset >/dev/null 2>&1; then
    exec taskset -c 0 "$bench" --benchmark_min_time=2 "${@:2}"
fi
exec "$bench" --benchmark_min_time=2 "${@:2}"
