#!/usr/bin/env bash
# End to end: with the mouse, the two replays of the holding folder (right list), selected from
# the keyboard, are dragged onto the left list and imported; a replay of the left list dragged
# and dropped back on its own list stays where it is.
set -euo pipefail
program=$1
. "$2/xvfb-lib.sh"

# Presses the mouse at ($1, $2) of the main window, moves in steps to ($3, $4) and releases.
drag() {
    local x0=$(($1 + X)) y0=$(($2 + Y)) x1=$(($3 + X)) y1=$(($4 + Y))
    xdotool mousemove "$x0" "$y0" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((x0 + (x1 - x0) * step / 8)) $((y0 + (y1 - y0) * step / 8))
        sleep 0.05
    done
    xdotool mouseup 1
}

e2e_prepare "$program"
folder=$TEST_FOLDER
mkdir "$folder/sr2" "$folder/tmp"
printf '[Config]\r\nSr2Dir=%s\r\nTmpDir=%s\r\n' "$folder/sr2" "$folder/tmp" >"$folder/mokeran.ini"
for name in a b; do { printf 'new %s' "$name"; head -c 343 /dev/zero; } >"$folder/tmp/$name.sr2"; done

e2e_start
eval "$(xdotool getwindowgeometry --shell "$MAIN_WINDOW")" # X, Y: the client area's corner
keys_to "$MAIN_WINDOW" Tab Home shift+End
# From the first replay of the right list (x 320–529) to the left list (x 8–217).
drag 340 52 100 90
for _ in $(seq 50); do [ -e "$folder/sr2/b.sr2" ] && break; sleep 0.1; done
[ -e "$folder/sr2/a.sr2" ] && [ -e "$folder/sr2/b.sr2" ] || fail "the drag imported nothing"
[ -z "$(ls "$folder/tmp")" ] || fail "replays are left in the holding folder"

# Back onto its own list: nothing moves.
drag 40 52 60 120
sleep 0.5
[ -e "$folder/sr2/a.sr2" ] && [ -z "$(ls "$folder/tmp")" ] || fail "a drop on its own list moved a replay"

keys_to "$MAIN_WINDOW" ctrl+x
keys_to "$(wait_window '警告')" Return # imported without a backup: the reminder asks
wait "$PROGRAM_PID"
