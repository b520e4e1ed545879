#!/bin/sh
# Renders the demo phrase (demo/phrase.mid) through a few factory presets into <build>/demo/.
# Called by `make demo` with the build folder as $1.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tool="$build/src/tools/lumivox-render"
phrase="$root/demo/phrase.mid"
out="$build/demo"

if [ ! -x "$tool" ]; then
    echo "render-demo: $tool is missing; build first (make build)" >&2
    exit 1
fi

mkdir -p "$out"

render() {
    file=$1
    shift
    "$tool" "$phrase" -o "$out/$file" --seed 1 "$@"
}

# Each part of the phrase through a preset of its own (channel 1 chords, 2 bass, 3 lead),
# then the whole phrase through a pluck.
render chords-warm-analog-pad.wav --channels 1 --preset "Warm Analog Pad"
render bass-analog-fat-bass.wav   --channels 2 --preset "Analog Fat Bass"
render lead-trance-lead.wav       --channels 3 --preset "Trance Lead"
render phrase-trance-pluck.wav    --preset "Trance Pluck" --set output_gain=-14

echo "demo files are in $out"
