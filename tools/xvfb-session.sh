#!/usr/bin/env bash
# Usage: xvfb-session.sh PROGRAM [SCREENSHOT]
# Starts PROGRAM on a private Xvfb display, waits for its main window, optionally saves a
# screenshot of it, then closes it from the keyboard with Ctrl+X and waits for it to end.
set -euo pipefail
. "$(dirname "$0")/xvfb-lib.sh"
program=$1
screenshot=${2:-}

xvfb_start
"$program" &
PROGRAM_PID=$!
window=$(wait_window 'もけらん') || { kill "$PROGRAM_PID"; exit 1; }

if [ -n "$screenshot" ]; then
    xdotool windowfocus --sync "$window"
    sleep 0.5 # the first paint follows the map
    import -window "$window" "$screenshot"
fi
keys_to "$window" ctrl+x
wait "$PROGRAM_PID"
