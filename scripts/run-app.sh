#!/usr/bin/env bash
# Starts the standalone app; without a display it runs under a virtual one (Xvfb).
set -euo pipefail
app="$1"
if [ ! -x "$app" ]; then
    echo "error: the app was not built: $app" >&2
    exit 1
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$app"
fi
echo "No display: starting Lumivox under Xvfb (invisible). Set DISPLAY to see its window."
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$app"
