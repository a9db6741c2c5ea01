#!/usr/bin/env bash
# End to end under a real window manager (openbox): the replay table opened over the main
# window; Return on a row brings the main window, with that replay shown, in front of the
# table and makes it the active window.
set -euo pipefail
program=$1
. "$2/xvfb-lib.sh"

e2e_prepare "$program"
folder=$TEST_FOLDER
e2e_two_folders
for name in a b c; do
    { printf 'run'; head -c 345 /dev/zero; } >"$folder/tmp/$name.sr2"
done

xvfb_start
wm_start
"$TEST_FOLDER/mokeran" &
PROGRAM_PID=$!
MAIN_WINDOW=$(wait_window 'もけらん')
keys_to "$MAIN_WINDOW" ctrl+l
table=$(wait_window 'リプレイ一覧')
# Stacked from the bottom up: prints whether window $1 stands above window $2.
above() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',')
    local first=-1 second=-1 index=0
    for window in $stacking; do
        [ "$((window))" = "$(($1))" ] && first=$index
        [ "$((window))" = "$(($2))" ] && second=$index
        index=$((index + 1))
    done
    [ "$first" -gt "$second" ]
}
above "$table" "$MAIN_WINDOW" || fail "The table did not open over the main window."

# A row of the table: below the filter row and the column titles.
xdotool windowfocus --sync "$table"
xdotool mousemove --window "$table" 200 80 click 1
xdotool key --clearmodifiers Return
for _ in $(seq 100); do
    [ "$(xdotool getactivewindow)" = "$MAIN_WINDOW" ] && above "$MAIN_WINDOW" "$table" && break
    sleep 0.1
done
[ "$(xdotool getactivewindow)" = "$MAIN_WINDOW" ] || fail "The main window is not the active one."
above "$MAIN_WINDOW" "$table" || fail "The main window stays behind the table."

keys_to "$MAIN_WINDOW" ctrl+x
wait "$PROGRAM_PID"
