#!/usr/bin/env bash
# Usage: xvfb-session.sh PROGRAM [SCREENSHOT]
# Starts PROGRAM on a private Xvfb display, waits for its main window, optionally saves a
# screenshot of it, then closes it from the keyboard with Ctrl+X and waits for it to end.
set -euo pipefail
program=$1
screenshot=${2:-}

# Xvfb picks a free display itself and writes its number once it is ready.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$display_file")"

"$program" &
program_pid=$!

window=""
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^もけらん$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "The main window did not appear." >&2
    kill "$program_pid" 2>/dev/null || true
    exit 1
fi

xdotool windowfocus --sync "$window"
if [ -n "$screenshot" ]; then
    sleep 0.5 # the first paint follows the map
    import -window "$window" "$screenshot"
fi
xdotool key --clearmodifiers ctrl+x
wait "$program_pid"
