#!/usr/bin/env bash
# Plays the same 8-note chord of 24 unison saws through a low-pass in Lumivox and in
# ZynAddSubFX, both as LV2 plug-ins in one small host: CPU time first (alternating one second
# at a time), then, where valgrind is installed, the instructions each executes per second of
# audio (slow: about two minutes).
#   scripts/run-peer-bench.sh [build-dir] [seconds]
set -euo pipefail
build_dir="${1:-build}"
seconds="${2:-20}"
host="$build_dir/bench/peer/lumivox-peer-bench"
bundle="$build_dir/Lumivox_artefacts/Release/LV2/Lumivox.lv2"
for needed in "$host" "$bundle/libLumivox.so"; do
    if [ ! -e "$needed" ]; then
        echo "error: not built: $needed (make bench-peer builds it)" >&2
        exit 1
    fi
done

pin() { if command -v taskset >/dev/null 2>&1; then taskset -c 0 "$@"; else "$@"; fi; }

# ZynAddSubFX talks on stdout and stderr while it starts and stops: keep our own lines, and
# show everything if the host fails.
run() {
    local out err
    out="$(mktemp)"
    err="$(mktemp)"
    if ! "$@" >"$out" 2>"$err"; then
        cat "$out" "$err" >&2
        rm -f "$out" "$err"
        echo "error: the peer benchmark failed" >&2
        exit 1
    fi
    grep -E '^(peer|8 notes|rendered)' "$out" || true
    rm -f "$out" "$err"
}

run pin "$host" "$bundle" --seconds "$seconds"

if ! command -v valgrind >/dev/null 2>&1; then
    echo "(valgrind is not installed: no instruction counts)"
    exit 0
fi

count() {
    local out rendered total
    out="$(mktemp)"
    rendered="$(run valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*renderMeasured*' \
        "$host" "$bundle" --only "$1" --seconds 3 | awk '/^rendered/ { print $2 }')"
    total="$(awk '/^summary:/ { print $2 }' "$out")"
    rm -f "$out"
    awk -v t="$total" -v s="$rendered" 'BEGIN { printf "%.1f\n", t / s / 1e6 }'
}
lumivox="$(count lumivox)"
zyn="$(count zyn)"
echo "peer-lumivox: $lumivox million instructions per second of audio"
echo "peer-zynaddsubfx: $zyn million instructions per second of audio"
awk -v l="$lumivox" -v z="$zyn" 'BEGIN { printf "peer: Lumivox executes %.2fx fewer instructions than ZynAddSubFX\n", z / l }'
