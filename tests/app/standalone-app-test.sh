#!/usr/bin/env bash
# Runs the built standalone app under a private virtual display, as a user would: start it,
# wait for its window, quit it with the window's close button, and read what it stored.
#
#   standalone-app-test.sh <case> <app> <lumivox-state>
#
# Cases:
#   first-start   a fresh HOME: the app stores a state that the processor accepts
#   restore       a stored non-default state comes back and is stored again unchanged
#   jack          started against a JACK server, the app's outputs reach the playback ports
#   negative-count, huge-count
#                 a stored state whose byte count cannot be trusted: the app starts at the
#                 defaults, quits cleanly and stores a good default state
#   self-referring-entity, broken-utf8-state
#                 a settings file the framework's reader must not see: the app moves it aside
#                 unchanged (Lumivox.settings.damaged), starts at the defaults and stores a
#                 fresh settings file
#
# Exits 77 (skipped) where no virtual display, or for "jack" no JACK server, can be had.
set -euo pipefail

readonly CASE="${1:?case}"
readonly APP="${2:?path of the standalone app}"
readonly STATE_TOOL="${3:?path of lumivox-state}"

source "$(dirname "${BASH_SOURCE[0]}")/app-test-lib.sh"

# A state far from the defaults, over every kind of parameter (int, float, skewed, choice).
readonly CHOSEN_VALUES=(
    voices=19 detune=61.5 width=-35 tilt=-42.5 mode=2 filter_type=0 filter_cutoff=1234.5
    amp_attack=0.4321 amp_release=7.25 lfo_rate=13.5 lfo_waveform=3 lfo_destination=1
    output_gain=-12.25
)

check_prerequisites() {
    [ -x "$APP" ] || fail "the app was not built: $APP"
    [ -x "$STATE_TOOL" ] || fail "lumivox-state was not built: $STATE_TOOL"
    require_tools xdotool xwininfo import
    # No JACK server is to be found unless a case starts its own.
    export JACK_DEFAULT_SERVER="lumivox-test-none-$$"
    export JACK_NO_START_SERVER=1
}

# The state lines of a processor that has the given values and defaults elsewhere.
state_lines_for() {
    local settings="$work_dir/expected-$RANDOM.settings" text
    text="$("$STATE_TOOL" encode "$@")"
    write_settings "$settings" "$text"
    decoded_state "$settings"
}

# True if the state lines hold id=value, up to the float rounding of the parameter's step.
state_holds() {
    awk -F= -v id="${2%%=*}" -v want="${2#*=}" '
        $1 == id { found = 1; d = $2 - want; if (d < 0) d = -d; ok = d <= 1e-5 * (1 + (want < 0 ? -want : want)) }
        END { exit !(found && ok) }' <<<"$1"
}

expect_same_state() {
    local what="$1" expected="$2" actual="$3"
    if [ "$expected" != "$actual" ]; then
        diff <(echo "$expected") <(echo "$actual") | sed 's/^/  /' >&2 || true
        fail "$what"
    fi
}

case_first_start() {
    local home settings stored defaults
    home="$(fresh_home)"
    settings="$(settings_file_of "$home")"
    run_app_until_closed "$home"

    [ -f "$settings" ] || fail "the app wrote no settings file at $settings"
    grep -q 'name="filterState"' "$settings" || fail "the settings file holds no \"filterState\""
    stored="$(decoded_state "$settings")"
    defaults="$(state_lines_for)"
    expect_same_state "a first start stored something other than the default state" "$defaults" "$stored"
    log "stored keys: $(grep -o 'name="[^"]*"' "$settings" | cut -d'"' -f2 | tr '\n' ' ')"
    log "\"filterState\" decodes to the 25 default values"
}

case_restore() {
    local home settings chosen defaults stored value
    home="$(fresh_home)"
    settings="$(settings_file_of "$home")"

    chosen="$(state_lines_for "${CHOSEN_VALUES[@]}")"
    defaults="$(state_lines_for)"
    for value in "${CHOSEN_VALUES[@]}"; do
        state_holds "$chosen" "$value" || fail "the chosen state does not hold $value"
    done
    [ "$chosen" != "$defaults" ] || fail "the chosen state equals the default state"

    write_settings "$settings" "$("$STATE_TOOL" encode "${CHOSEN_VALUES[@]}")"
    run_app_until_closed "$home"

    stored="$(decoded_state "$settings")"
    expect_same_state "the app did not bring back the stored state" "$chosen" "$stored"
    log "the stored state came back: ${CHOSEN_VALUES[*]}"
}

# The framework's decoder sizes its buffer from the byte count before the "." without a check;
# the app must drop such a state before it is decoded and start at the defaults.
case_untrusted_count() {
    local filter_state="$1" home settings stored defaults
    home="$(fresh_home)"
    settings="$(settings_file_of "$home")"
    write_settings "$settings" "$filter_state"
    run_app_until_closed "$home"

    grep -q 'name="filterState"' "$settings" || fail "the app stored no \"filterState\" after a bad one"
    grep -qF "val=\"$filter_state\"" "$settings" && fail "the app kept the bad \"filterState\" $filter_state"
    stored="$(decoded_state "$settings")"
    defaults="$(state_lines_for)"
    expect_same_state "after \"filterState\" $filter_state the app stored something other than the defaults" \
        "$defaults" "$stored"
    log "\"filterState\" $filter_state was dropped; the stored state decodes to the 25 defaults"
}

# The framework's reader once crashed on such files before any of our code ran.
damaged_settings_text() {
    case "$1" in
        self-referring-entity)
            printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
                '<!DOCTYPE PROPERTIES [<!ENTITY v "&&v;">]>' \
                '<PROPERTIES><VALUE name="filterState" val="&v;"/></PROPERTIES>' ;;
        broken-utf8-state)
            printf '<PROPERTIES>\n  <VALUE name="filterState" val="3.AB'
            for _ in $(seq 200); do printf '\xF0\x9F\x98x'; done
            printf '"/>\n</PROPERTIES>\n' ;;
    esac
}

case_damaged_settings() {
    local kind="$1" home settings original stored defaults
    home="$(fresh_home)"
    settings="$(settings_file_of "$home")"
    original="$work_dir/original.settings"
    damaged_settings_text "$kind" >"$original"
    cp "$original" "$settings"
    run_app_until_closed "$home"

    [ -f "$settings.damaged" ] || fail "the damaged settings file was not kept as $settings.damaged"
    cmp -s "$original" "$settings.damaged" || fail "the damaged settings file was not kept byte for byte"
    [ -f "$settings" ] || fail "the app wrote no fresh settings file"
    stored="$(decoded_state "$settings")"
    defaults="$(state_lines_for)"
    expect_same_state "after a damaged settings file the app stored something other than the defaults" \
        "$defaults" "$stored"
    log "the damaged settings file ($kind) was moved aside unchanged; the fresh one holds the defaults"
}

# The app's two output ports must exist and each be connected to a system playback port.
check_jack_ports() {
    local ports connections port
    ports="$(timeout 5 jack_lsp)" || fail "jack_lsp failed"
    connections="$(timeout 5 jack_lsp -c)" || fail "jack_lsp -c failed"
    echo "$connections" | sed 's/^/  jack_lsp -c: /'

    for port in Lumivox:out_1 Lumivox:out_2; do
        grep -qx "$port" <<<"$ports" || fail "the app has no JACK port $port"
        awk -v p="$port" '$0 == p { take = 1; next } /^[^ ]/ { take = 0 } take' <<<"$connections" |
            grep -q 'system:playback_' || fail "$port is not connected to a system playback port"
    done
    log "Lumivox:out_1 and Lumivox:out_2 are connected to the system playback ports"
}

case_jack() {
    require_tools jackd jack_lsp
    start_jack_server || skip "jackd could not be started with the dummy backend here"

    local home settings
    home="$(fresh_home)"
    settings="$(settings_file_of "$home")"
    write_settings "$settings" "$("$STATE_TOOL" encode)" \
        '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="" audioDeviceRate="48000" audioDeviceBufferSize="512"/>'

    start_app "$home"
    wait_for_app_window
    wait_until 10 app_ports_present || { show_app_log; fail "the app opened no JACK ports"; }
    check_jack_ports
    click_close_button
    wait_for_clean_exit
    grep -q 'deviceType="JACK"' "$settings" || fail "the app did not store the JACK device setup"
}

app_ports_present() { timeout 5 jack_lsp 2>/dev/null | grep -q '^Lumivox:out_'; }

main() {
    check_prerequisites
    start_virtual_display
    case "$CASE" in
        first-start) case_first_start ;;
        restore)     case_restore ;;
        jack)        case_jack ;;
        negative-count) case_untrusted_count "-8.ABCDEFGHIJK" ;;
        huge-count)  case_untrusted_count "4000000000.ABCD" ;;
        self-referring-entity | broken-utf8-state) case_damaged_settings "$CASE" ;;
        *)           fail "unknown case \"$CASE\"" ;;
    esac
    log "passed"
}

main
