#!/usr/bin/env bash
# Runs one fuzz target of build-fuzz/ over its seeds and then on inputs of its own.
#
#   run-fuzzer.sh <target binary> <tests/fuzz folder> --runs N      a fixed number of inputs from
#                                                                  a fixed seed, with a throw-away
#                                                                  corpus: the same run every time
#   run-fuzzer.sh <target binary> <tests/fuzz folder> --seconds S   a long run that keeps what it
#                                                                  learns in <build>/fuzz-work/
#
# Fails on any crash, sanitizer report, leak, or input that takes longer than 10 s (a hang).
# An input that fails is kept in <build>/fuzz-work/<target>/artifacts/.
set -euo pipefail

readonly BINARY="$(realpath "${1:?target binary}")"
readonly SOURCE_DIR="$(realpath "${2:?tests/fuzz folder}")"
readonly MODE="${3:?--runs or --seconds}"
readonly AMOUNT="${4:?number}"

name="$(basename "$BINARY")"
seeds="$SOURCE_DIR/corpus/$name"
work="$(dirname "$BINARY")/fuzz-work/$name"
mkdir -p "$work/artifacts" "$work/corpus"
[ -d "$seeds" ] || { echo "no seeds for $name in $seeds" >&2; exit 1; }

options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/")
[ -f "$SOURCE_DIR/$name.dict" ] && options+=(-dict="$SOURCE_DIR/$name.dict")

case "$MODE" in
    --runs)
        scratch="$(mktemp -d "${TMPDIR:-/tmp}/lumivox-fuzz.XXXXXX")"
        trap 'rm -rf "$scratch"' EXIT
        options+=(-runs="$AMOUNT" -seed=1)
        corpus=("$scratch" "$seeds") ;;
    --seconds)
        options+=(-max_total_time="$AMOUNT")
        corpus=("$work/corpus" "$seeds") ;;
    *)
        echo "unknown mode $MODE" >&2
        exit 2 ;;
esac

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

status=0
"$BINARY" "${options[@]}" "${corpus[@]}" >"$work/last-run.log" 2>&1 || status=$?

runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/last-run.log" | tail -1)"
seconds="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$work/last-run.log" | tail -1)"

if [ "$status" -ne 0 ]; then
    tail -60 "$work/last-run.log"
    echo "FAIL: fuzz target $name (exit $status); the input is in $work/artifacts/" >&2
    exit 1
fi

echo "$name: ${runs:-?} inputs in ${seconds:-?} s, no crash, hang, leak or sanitizer report (corpus: $(ls "${corpus[0]}" | wc -l) new + $(ls "$seeds" | wc -l) seeds)"
