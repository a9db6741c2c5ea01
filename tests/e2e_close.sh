#!/usr/bin/env bash
# End to end: the real program, copied into a fresh folder with two replays, runs on a
# virtual X display and is closed with Ctrl+X from the keyboard; the settings file it leaves
# must hold the window position and that folder for both lists.
set -euo pipefail
program=$1
. "$2/xvfb-lib.sh"

e2e_prepare "$program"
folder=$TEST_FOLDER
printf 'replay one' >"$folder/a.sr2"
printf 'replay two' >"$folder/B.SR2"

cd / # the lists must default to the executable's folder, not the working one
e2e_start
keys_to "$MAIN_WINDOW" ctrl+x
wait "$PROGRAM_PID"

expected=$(printf '[Form]\r\nTop=0\r\nLeft=0\r\n[Config]\r\nSr2Dir=%s\r\nTmpDir=%s\r\n' \
    "$folder" "$folder")
actual=$(cat "$folder/mokeran.ini")
if [ "$actual" != "$expected" ]; then
    echo "Unexpected settings file:" >&2
    cat -A "$folder/mokeran.ini" >&2
    exit 1
fi
cmp -s <(printf 'replay one') "$folder/a.sr2"
cmp -s <(printf 'replay two') "$folder/B.SR2"
