#!/usr/bin/env bash
# Counts the instructions one scene of the benchmark executes per second of audio, under
# valgrind's callgrind (deterministic, unlike timings on a shared machine).
#   scripts/count-instructions.sh [build-dir] [scene] [seconds]
# scene: idle, one-note, classic-8x24, worst-case, or worst-case-literal-model.
set -euo pipefail
build_dir="${1:-build}"
scene="${2:-worst-case}"
seconds="${3:-10}"
bench="$build_dir/bench/lumivox-bench"
if [ ! -x "$bench" ]; then
    echo "error: the benchmark was not built: $bench" >&2
    exit 1
fi
if ! command -v valgrind >/dev/null 2>&1; then
    echo "error: valgrind is not installed (Debian package valgrind)" >&2
    exit 1
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*renderForProfile*' \
    "$bench" --profile "$scene" "$seconds" >/dev/null 2>&1
total="$(awk '/^summary:/ { print $2 }' "$out")"
awk -v total="$total" -v seconds="$seconds" -v scene="$scene" \
    'BEGIN { printf "%s: %.1f million instructions per second of audio\n", scene, total / seconds / 1e6 }'
