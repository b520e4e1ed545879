#!/usr/bin/env bash
# Runs lumivox-hostcheck on one built plug-in bundle, as a host would load it, under a private
# virtual display so that its editor part runs too. Without Xvfb the host check still runs and
# says that it skipped the editor.
#
#   hostcheck-test.sh <lumivox-hostcheck> <bundle.vst3 | bundle.lv2>
set -euo pipefail

source "$(dirname "$0")/../app/app-test-lib.sh"

hostcheck="$1"
bundle="$(cd "$2" && pwd)"

# A Lumivox installed in the user's own plug-in folders must not stand in for the built one.
HOME="$(mktemp -d "$work_dir/home.XXXXXX")"
export HOME

if ! try_start_virtual_display; then
    log "no virtual display (Xvfb) here: the host check skips the editor"
    unset DISPLAY
fi

"$hostcheck" "$bundle"
