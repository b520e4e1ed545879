#!/usr/bin/env bash
# lumivox-state, which the app tests read stored states with, must refuse what it cannot read
# or make (one message on stderr, a non-zero exit, nothing on stdout) instead of printing a
# state that is not there.
#
#   state-tool-test.sh <lumivox-state>
set -uo pipefail

readonly TOOL="$(realpath "${1:?path of lumivox-state}")"
dir="$(mktemp -d "${TMPDIR:-/tmp}/lumivox-state-test.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
failures=0

settings_with() {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  %s\n</PROPERTIES>\n' "$2" >"$dir/$1"
}

make_fixtures() {
    local good
    good="$("$TOOL" encode)" || { echo "FAIL: encode with no values failed"; exit 1; }
    settings_with good.settings "<VALUE name=\"filterState\" val=\"$good\"/>"
    settings_with no-state.settings '<VALUE name="windowX" val="10"/>'
    settings_with not-base64.settings '<VALUE name="filterState" val="no dot here"/>'
    settings_with huge-count.settings '<VALUE name="filterState" val="4000000000.ABCD"/>'
    settings_with negative-count.settings '<VALUE name="filterState" val="-8.ABCDEFGHIJK"/>'
    # The framework's text is "<byte count>.<6 bits per character>".
    settings_with short-text.settings "<VALUE name=\"filterState\" val=\"${good%%.*}.${good:5:10}\"/>"
    local characters="${good#*.}"
    settings_with truncated.settings "<VALUE name=\"filterState\" val=\"20.${characters:0:27}\"/>"
    # Four bytes that are not the magic: decodes, but the processor ignores it.
    settings_with not-a-state.settings '<VALUE name="filterState" val="4.ABCDEF"/>'
    head -c 3000 /dev/urandom >"$dir/binary.settings"
    # Files that once crashed the framework's reader, or our check through its string functions.
    settings_with entity.settings '<!DOCTYPE PROPERTIES [<!ENTITY v "&&v;">]><VALUE name="filterState" val="&v;"/>'
    settings_with broken-utf8.settings "<VALUE name=\"filterState\" val=\"3.AB$(for _ in $(seq 200); do printf '\xF0\x9F\x98x'; done)\"/>"
    settings_with deep.settings "$(for _ in $(seq 30000); do printf '<a>'; done)"
}

# expect <exit code> <stderr fragment> <arguments...>
expect() {
    local code="$1" message="$2"; shift 2
    local status=0
    "$TOOL" "$@" >"$dir/out" 2>"$dir/err" || status=$?

    if [ "$status" -ne "$code" ] || ! grep -qF -- "$message" "$dir/err" || [ -s "$dir/out" ] ||
        [ "$(wc -l <"$dir/err")" -ne 1 ]; then
        echo "FAIL: lumivox-state $* -> exit $status (want $code and \"$message\")"
        sed 's/^/  stderr: /' "$dir/err"
        sed 's/^/  stdout: /' "$dir/out" | head -3
        failures=$((failures + 1))
    fi
}

make_fixtures
cd "$dir"

expect 2 "usage:"                          # no command
expect 2 "usage:"         play
expect 2 "usage:"         decode
expect 1 "no settings file"                 decode missing.settings
expect 1 "not a settings file"              decode binary.settings
expect 1 "not a settings file"              decode entity.settings
expect 1 "not a settings file"              decode broken-utf8.settings
expect 1 "not a settings file"              decode deep.settings
expect 1 "holds no \"filterState\""         decode no-state.settings
expect 1 "not the base-64 text"             decode not-base64.settings
expect 1 "not the base-64 text"             decode huge-count.settings
expect 1 "not the base-64 text"             decode negative-count.settings
expect 1 "not the base-64 text"             decode short-text.settings
expect 1 "the processor ignores"            decode not-a-state.settings
expect 1 "the processor ignores"            decode truncated.settings
expect 2 "not of the form id=value"         encode voices
expect 2 "not of the form id=value"         encode =7
expect 2 "no parameter is called \"nope\""  encode nope=1
expect 2 "not a finite number"             encode detune=abc
expect 2 "not a finite number"             encode detune=nan
expect 2 "not a finite number"             encode detune=1e999
expect 2 "not a finite number"             encode detune=
expect 2 "outside the range of voices"      encode voices=30
expect 2 "outside the range of output_gain" encode output_gain=-24.5

# The one good fixture reads back as 25 lines, so the refusals above are not the tool failing
# on everything.
if [ "$("$TOOL" decode good.settings | grep -c '=')" -ne 25 ]; then
    echo "FAIL: a state made by encode does not decode into 25 values"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "lumivox-state refused every bad input"
