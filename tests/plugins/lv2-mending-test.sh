#!/usr/bin/env bash
# The build mends the LV2 description that the framework writes (lumivox-lv2-ttl). This test
# has the framework write a fresh description of the built binary beside a copy of it, and
# checks that mending it gives exactly the bundle's files, that mending twice changes nothing,
# and that a description the step does not know is refused with nothing written.
#
#   lv2-mending-test.sh <lumivox-lv2-ttl> <juce_lv2_helper> <bundle.lv2>
set -euo pipefail

mend="$1"
describe="$2"
bundle="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/lumivox-lv2-mending.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

files=(dsp.ttl manifest.ttl ui.ttl)
fresh="$work/Lumivox.lv2"
mkdir "$fresh"
cp "$bundle"/*.so "$fresh/"
"$describe" "$fresh"/*.so >/dev/null || fail "the framework's description tool failed"

for f in "${files[@]}"; do
    [ -s "$fresh/$f" ] || fail "the framework wrote no $f"
    ! cmp -s "$fresh/$f" "$bundle/$f" || fail "the bundle's $f is the framework's own: it was not mended"
done
grep -q 'rdf:value 0.5 ;' "$fresh/dsp.ttl" || fail "the framework's dsp.ttl no longer has the misvalued menu entries this step mends"

"$mend" "$fresh" || fail "mending the framework's description failed"
for f in "${files[@]}"; do
    cmp "$fresh/$f" "$bundle/$f" || fail "mending gives another $f than the build's"
done

"$mend" "$fresh" || fail "mending a mended description failed"
for f in "${files[@]}"; do
    cmp "$fresh/$f" "$bundle/$f" || fail "mending twice changes $f"
done

# A description the step does not know: a parameter without its block.
"$describe" "$fresh"/*.so >/dev/null
sed -i 's/^plug:detune$/plug:detuned/' "$fresh/dsp.ttl"
cp "$fresh/dsp.ttl" "$work/damaged-dsp.ttl"
cp "$fresh/ui.ttl" "$work/framework-ui.ttl"

status=0
message="$("$mend" "$fresh" 2>&1)" || status=$?
echo "$message"
[ "$status" -eq 1 ] || fail "an unknown description gave exit code $status, not 1"
grep -q 'detune' <<<"$message" || fail "the message does not name the parameter it misses"
cmp -s "$fresh/dsp.ttl" "$work/damaged-dsp.ttl" && cmp -s "$fresh/ui.ttl" "$work/framework-ui.ttl" ||
    fail "a refused description was written to"

echo "ok: the build's mending is exact, repeatable and strict"
