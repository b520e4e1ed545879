# Helpers for driving the standalone app from outside: a private virtual display, a private
# JACK server, a fresh HOME per start, and a user's click on the window's close button.
# Sourced by the app test scripts; every wait has a deadline, so a hang fails instead of blocking.

readonly SKIP=77                      # ctest's SKIP_RETURN_CODE for these tests
readonly WINDOW_TITLE="Lumivox"
readonly CLOSE_BUTTON_RED="#9A131D"   # the framework's own title bar draws its close button in this red
readonly SCREEN="1280x1024x24"

work_dir="$(mktemp -d "${TMPDIR:-/tmp}/lumivox-app-test.XXXXXX")"
started_pids=()

log() { echo "[$(date +%H:%M:%S)] $*"; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

skip() {
    echo "SKIP: $*"
    exit "$SKIP"
}

# Ends what this script started (by pid, newest first) and removes its files.
cleanup() {
    local i
    for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do
        kill "${started_pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do
        wait "${started_pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work_dir"
}
trap cleanup EXIT

# Real ImageMagick (a stand-in `convert` may come first in PATH).
image_tool() {
    if [ -x /usr/bin/convert ]; then /usr/bin/convert "$@"; else convert "$@"; fi
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 ||
            skip "'$tool' is not installed (run scripts/install-deps.sh, or apt-get install it)"
    done
}

# Waits until "$@" succeeds; gives up after $1 seconds, or at once when "$@" returns 2
# (what it waits for can no longer happen).
wait_until() {
    local seconds="$1"; shift
    local deadline=$((SECONDS + seconds)) status
    while true; do
        status=0
        "$@" || status=$?
        [ "$status" -ne 0 ] || return 0
        [ "$status" -ne 2 ] && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

process_gone() { ! kill -0 "$1" 2>/dev/null; }
display_ready() { [ -s "$1" ] || { process_gone "$xvfb_pid" && return 2; }; }

# Starts a private Xvfb on a free display number and exports DISPLAY; skips the test if no
# virtual display can be had here. Numbers start well above 0: a GUI program with no DISPLAY set
# (the headless editor tests, running alongside) falls back to ":0", and would die with this
# server when it quits.
readonly FIRST_DISPLAY=64
readonly LAST_DISPLAY=191

start_virtual_display() {
    require_tools Xvfb
    try_start_virtual_display || skip "Xvfb could not be started here"
}

# The same, for a test that can go on without a display: returns non-zero instead of skipping.
try_start_virtual_display() {
    command -v Xvfb >/dev/null 2>&1 || return 1
    local number_file="$work_dir/display-number" number
    for ((number = FIRST_DISPLAY; number <= LAST_DISPLAY; number++)); do
        [ -e "/tmp/.X${number}-lock" ] && continue
        : >"$number_file"
        timeout -k 2 150 Xvfb ":$number" -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp \
            3>"$number_file" >"$work_dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        started_pids+=("$xvfb_pid")
        if wait_until 15 display_ready "$number_file"; then
            export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
            log "virtual display $DISPLAY ($SCREEN)"
            return 0
        fi
        # Another test may have taken the same number first: that server quits at once, and
        # the next number is tried. One that neither comes up nor quits will not do better.
        process_gone "$xvfb_pid" || break
    done
    sed 's/^/  xvfb: /' "$work_dir/xvfb.log" | tail -5
    return 1
}

# Starts a private JACK server with the dummy backend and points every client started from here
# at it (JACK_DEFAULT_SERVER); returns non-zero if jackd does not come up.
start_jack_server() {
    export JACK_DEFAULT_SERVER="lumivox-test-$$-$RANDOM"
    export JACK_NO_AUDIO_RESERVATION=1
    export JACK_NO_START_SERVER=1
    timeout -k 2 150 jackd --no-realtime -d dummy -r 48000 -p 512 >"$work_dir/jackd.log" 2>&1 &
    jackd_pid=$!
    started_pids+=("$jackd_pid")

    if ! wait_until 15 jack_server_answers; then
        sed 's/^/  jackd: /' "$work_dir/jackd.log" | tail -5
        return 1
    fi
    log "JACK server \"$JACK_DEFAULT_SERVER\" (dummy backend, 48000 Hz, 512 frames)"
}

jack_server_answers() { process_gone "$jackd_pid" && return 2; timeout 5 jack_lsp >/dev/null 2>&1; }

# A new, empty HOME for one start of the app; prints its path.
fresh_home() {
    local home
    home="$(mktemp -d "$work_dir/home.XXXXXX")"
    mkdir -p "$home/.config"
    echo "$home"
}

settings_file_of() { echo "$1/.config/Lumivox.settings"; }

# Writes a settings file of the framework's XML properties form holding "filterState" and,
# if given, an "audioSetup" device element.
write_settings() {
    local file="$1" filter_state="$2" audio_setup="${3:-}"
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<PROPERTIES>'
        echo "  <VALUE name=\"filterState\" val=\"$filter_state\"/>"
        [ -z "$audio_setup" ] || echo "  <VALUE name=\"audioSetup\">$audio_setup</VALUE>"
        echo '</PROPERTIES>'
    } >"$file"
}

# Starts the app with the given HOME; sets app_pid and app_log. A start that never ends is
# killed by its own timeout too, so nothing outlives the test.
start_app() {
    local home="$1"
    app_log="$work_dir/app-$(basename "$home").log"
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" \
        timeout -k 2 90 "$APP" >"$app_log" 2>&1 &
    app_pid=$!
    started_pids+=("$app_pid")
    log "app started (pid $app_pid, HOME=$home)"
}

show_app_log() { [ -s "$app_log" ] && sed 's/^/  app: /' "$app_log" | tail -20; return 0; }

find_app_window() {
    window_id="$(xdotool search --onlyvisible --name "^${WINDOW_TITLE}\$" 2>/dev/null | head -1)"
    [ -n "$window_id" ]
}

# Waits for the visible top-level window titled "Lumivox" and reads its geometry into
# win_x, win_y, win_w, win_h (screen pixels).
wait_for_app_window() {
    local deadline=$((SECONDS + 20))
    until find_app_window; do
        if process_gone "$app_pid"; then
            show_app_log
            fail "the app ended before its window appeared"
        fi
        [ "$SECONDS" -lt "$deadline" ] || { show_app_log; fail "no \"$WINDOW_TITLE\" window within 20 s"; }
        sleep 0.2
    done

    local info
    info="$(xwininfo -id "$window_id")"
    win_x="$(awk -F: '/Absolute upper-left X/ {print $2+0}' <<<"$info")"
    win_y="$(awk -F: '/Absolute upper-left Y/ {print $2+0}' <<<"$info")"
    win_w="$(awk -F: '/^ *Width/ {print $2+0}' <<<"$info")"
    win_h="$(awk -F: '/^ *Height/ {print $2+0}' <<<"$info")"
    log "window \"$WINDOW_TITLE\" ($window_id) at ${win_x},${win_y} size ${win_w}x${win_h}"
}

# Share of pixels in the close button's area that have the close button's red: the cross alone
# when the pointer is elsewhere, nearly the whole button when the pointer is over it.
close_button_red_share() {
    # The framework's title bar is 26 px high inside a 1 to 4 px border, its close button the
    # rightmost 31 px (1.2 x the bar height); this box lies inside the button for any border.
    local x=$((win_x + win_w - 30)) y=$((win_y + 6))
    import -silent -window root "$work_dir/screen.png" 2>/dev/null || return 1
    image_tool "$work_dir/screen.png" -crop "22x20+${x}+${y}" +repage \
        -fill black +opaque "$CLOSE_BUTTON_RED" -fill white -opaque "$CLOSE_BUTTON_RED" \
        -colorspace gray -format '%[fx:mean]' info:
}

red_share_between() {
    local share
    share="$(close_button_red_share)" || return 1
    last_red_share="$share"
    awk -v s="$share" -v lo="$1" -v hi="$2" 'BEGIN { exit !(s >= lo && s <= hi) }'
}

# Quits the app as a user does: a click on the close button in the window's own title bar.
# Before clicking it checks that the button is drawn there and lights up under the pointer, so
# the click that follows is known to land on it.
click_close_button() {
    local close_x=$((win_x + win_w - 20)) close_y=$((win_y + 17))

    xdotool mousemove "$((win_x + win_w / 2))" "$((win_y + 13))"
    wait_until 10 red_share_between 0.01 0.3 ||
        fail "no close button (red cross) at the right end of the title bar (red share ${last_red_share:-none})"

    xdotool mousemove "$close_x" "$close_y"
    wait_until 10 red_share_between 0.6 1.0 ||
        fail "the close button did not light up under the pointer at ${close_x},${close_y} (red share $last_red_share)"

    process_gone "$app_pid" && fail "the app ended before the close button was clicked"
    log "pointer on the close button at ${close_x},${close_y}: clicking"
    xdotool click 1
}

# The app must end by itself, successfully, soon after the click.
wait_for_clean_exit() {
    if ! wait_until 15 process_gone "$app_pid"; then
        show_app_log
        fail "the app was still running 15 s after its close button was clicked"
    fi
    local status=0
    wait "$app_pid" || status=$?
    [ "$status" -ne 124 ] || fail "the app hung and was stopped by its time limit"
    if [ "$status" -ne 0 ]; then
        show_app_log
        fail "the app exited with status $status"
    fi
    log "app exited cleanly after the click"
}

# One start of the app with the given HOME, ended through the close button.
run_app_until_closed() {
    start_app "$1"
    wait_for_app_window
    click_close_button
    wait_for_clean_exit
}

# The 25 "id=value" lines that a new processor holds after loading the settings file's state.
decoded_state() {
    "$STATE_TOOL" decode "$1" || fail "the \"filterState\" in $1 is not a state the processor accepts"
}
