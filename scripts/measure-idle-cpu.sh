#!/usr/bin/env bash
# Measures what the standalone app costs while its editor is open and nobody touches it: the
# app's own CPU time (user + system, from /proc/<pid>/stat) over windows of wall time, as a share
# of one core. The app runs under a private virtual display with a fresh HOME, so no stored state
# or device setup changes the figure. CPU time is counted, not wall time, so other work on the
# machine does not inflate the figure (it only makes it a little noisier).
#
#   measure-idle-cpu.sh <app> [seconds per window (20)] [windows (3)]
#
# Prints one line per window and the median, first with the window open, then with the window
# minimised (when python3 is there to mark it minimised as a window manager would). The X
# server's share is printed beside each figure for information. The machine's other work shows
# in the figures (more cache misses, more costly task switches): compare figures measured
# under similar load.
set -euo pipefail

readonly APP="${1:?path of the standalone app}"
readonly SECONDS_PER_WINDOW="${2:-20}"
readonly WINDOWS="${3:-3}"
readonly SETTLE_SECONDS=5
readonly SCREEN="1280x1024x24"

work_dir="$(mktemp -d "${TMPDIR:-/tmp}/lumivox-idle-cpu.XXXXXX")"
started_pids=()

log() { echo "[$(date +%H:%M:%S)] $*"; }
fail() { echo "error: $*" >&2; exit 1; }
process_gone() { ! kill -0 "$1" 2>/dev/null; }

# Ends what this script started, newest first, and removes its files.
cleanup() {
    local i
    for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do
        kill "${started_pids[i]}" 2>/dev/null || true
        wait "${started_pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work_dir"
}
trap cleanup EXIT

[ -x "$APP" ] || fail "the app was not built: $APP"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is not installed (run scripts/install-deps.sh)"
done

# A private virtual display. Numbers start well above 0: GUI programs run with no DISPLAY set
# (headless tests elsewhere on the machine) fall back to ":0" and would die with this server.
start_virtual_display() {
    local number number_file="$work_dir/display-number" i
    for ((number = 64; number <= 191; number++)); do
        [ -e "/tmp/.X${number}-lock" ] && continue
        : >"$number_file"
        Xvfb ":$number" -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp -noreset 3>"$number_file" \
            >"$work_dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        started_pids+=("$xvfb_pid")
        for ((i = 0; i < 150; i++)); do
            [ -s "$number_file" ] || process_gone "$xvfb_pid" && break
            sleep 0.1
        done
        if [ -s "$number_file" ]; then
            export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
            log "virtual display $DISPLAY ($SCREEN)"
            return 0
        fi
        # Another server may have taken the number first; try the next one.
        process_gone "$xvfb_pid" || break
    done
    tail -5 "$work_dir/xvfb.log" >&2
    fail "Xvfb could not be started"
}

start_app() {
    local home="$work_dir/home" i
    mkdir -p "$home/.config"
    # No sound card here, and no JACK server to be found: the app runs without an audio device.
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" JACK_NO_START_SERVER=1 \
        JACK_DEFAULT_SERVER="lumivox-idle-none-$$" "$APP" >"$work_dir/app.log" 2>&1 &
    app_pid=$!
    started_pids+=("$app_pid")
    for ((i = 0; i < 200; i++)); do
        window_id="$(xdotool search --onlyvisible --name '^Lumivox$' 2>/dev/null | head -1)" || true
        [ -n "$window_id" ] && break
        process_gone "$app_pid" && { tail -20 "$work_dir/app.log" >&2; fail "the app ended at start"; }
        sleep 0.1
    done
    [ -n "$window_id" ] || fail "no \"Lumivox\" window within 20 s"
    log "app started (pid $app_pid), window $window_id"
}

readonly TICKS_PER_SECOND="$(getconf CLK_TCK)"

# utime + stime of a process (all its threads), in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# Shares of one core used by the app and by the X server over one window of wall time.
measure_window() {
    local app0 x0 app1 x1 t0 t1
    app0="$(cpu_ticks "$app_pid")"; x0="$(cpu_ticks "$xvfb_pid")"; t0="$(date +%s.%N)"
    sleep "$SECONDS_PER_WINDOW"
    app1="$(cpu_ticks "$app_pid")"; x1="$(cpu_ticks "$xvfb_pid")"; t1="$(date +%s.%N)"
    process_gone "$app_pid" && fail "the app ended while it was measured"
    awk -v a="$((app1 - app0))" -v x="$((x1 - x0))" -v hz="$TICKS_PER_SECOND" -v t0="$t0" -v t1="$t1" \
        'BEGIN { s = t1 - t0; printf "%.2f %.2f %.1f\n", 100 * a / hz / s, 100 * x / hz / s, s }'
}

measure_windows() {
    local what="$1" i app_share x_share wall figures=()
    for ((i = 1; i <= WINDOWS; i++)); do
        read -r app_share x_share wall < <(measure_window)
        printf '  %s, window %d: app %5.2f %% of one core (X server %5.2f %%) over %s s\n' \
            "$what" "$i" "$app_share" "$x_share" "$wall"
        figures+=("$app_share")
    done
    printf '%s\n' "${figures[@]}" | sort -g | awk -v what="$what" \
        '{ v[NR] = $1 } END { printf "%s: median %.2f %% of one core (app process, %d windows)\n", what, v[int((NR + 1) / 2)], NR }'
}

# Talks to the X server through libX11 (python3's ctypes, nothing to install):
#   x11 intern-wm-atoms     creates WM_STATE, the one window manager atom the framework's
#                           minimised check needs, as any desktop has it before programs start
#                           (the framework looks atoms up only if they exist; the server runs
#                           with -noreset so that it outlives this connection)
#   x11 minimise <window>   marks the window minimised the way a window manager does (ICCCM
#                           WM_STATE = IconicState) and takes it off the screen
x11() {
    python3 - "$@" <<'EOF_PYTHON'
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                              ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
wm_state = x.XInternAtom(display, b"WM_STATE", 0)
if sys.argv[1] == "minimise":
    window = int(sys.argv[2])
    iconic = (ctypes.c_long * 2)(3, 0)  # IconicState, no icon window
    x.XChangeProperty(display, window, wm_state, wm_state, 32, 0, iconic, 2)
    x.XUnmapWindow(display, window)
x.XCloseDisplay(display)
EOF_PYTHON
}

start_virtual_display
can_minimise=false
if command -v python3 >/dev/null 2>&1 && x11 intern-wm-atoms; then
    can_minimise=true
fi
start_app
log "letting start-up work settle for $SETTLE_SECONDS s"
sleep "$SETTLE_SECONDS"

measure_windows "editor open and idle"

if $can_minimise; then
    x11 minimise "$window_id" || fail "could not mark the window minimised"
    sleep 1
    measure_windows "window minimised"
else
    log "no python3 with libX11 here: the minimised window is not measured"
fi
