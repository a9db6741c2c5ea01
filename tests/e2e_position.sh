#!/usr/bin/env bash
# End to end under a real window manager (openbox): a first run puts the window's frame, title
# bar included, at the screen's corner; a stored position puts the frame there, and closing
# without moving the window stores the same numbers again; a stored position that leaves the
# title bar above the screen puts the whole frame on it.
set -euo pipefail
program=$1
. "$2/xvfb-lib.sh"

# Runs the program until its window shows, prints its frame's corner, closes it with Ctrl+X.
run_once() {
    "$TEST_FOLDER/mokeran" &
    PROGRAM_PID=$!
    local window
    window=$(wait_window 'もけらん')
    frame_corner "$window"
    keys_to "$window" ctrl+x
    wait "$PROGRAM_PID"
}
stored() { sed -n "s/^$1=\([^\r]*\)\r\$/\1/p" "$TEST_FOLDER/mokeran.ini"; }

e2e_prepare "$program"
xvfb_start
wm_start

[ "$(run_once)" = "0 0" ] || fail "A first run's frame is not at the screen's corner."
[ "$(stored Top) $(stored Left)" = "0 0" ] || fail "A first run stored $(stored Top), $(stored Left)."

printf '[Form]\r\nTop=100\r\nLeft=200\r\n' >"$TEST_FOLDER/mokeran.ini"
for run in 1 2; do
    corner=$(run_once)
    [ "$corner" = "200 100" ] || fail "Run $run: the frame stood at $corner, not at 200 100."
    [ "$(stored Top) $(stored Left)" = "100 200" ] ||
        fail "Run $run stored Top=$(stored Top), Left=$(stored Left)."
done

# Only the lower part on the screen: the title bar could not be dragged.
printf '[Form]\r\nTop=-300\r\nLeft=200\r\n' >"$TEST_FOLDER/mokeran.ini"
corner=$(run_once)
[ "$corner" = "200 0" ] || fail "A frame with its title bar above the screen stood at $corner."
