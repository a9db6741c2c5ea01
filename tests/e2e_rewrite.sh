#!/usr/bin/env bash
# End to end: the game rewrites a replay in place while the real program exports it to a holding
# folder on another file system, at the slowest moment: its copy is being placed. The program
# must notice, copy the replay again, and leave the new run in the holding folder, the old one
# nowhere, nothing of its own behind, and no warning.
set -euo pipefail
program=$1
. "$2/xvfb-lib.sh"
shim=$3

e2e_prepare "$program"
folder=$TEST_FOLDER
mkdir "$folder/sr2" "$folder/tmp" "$folder/gate"
printf '[Config]\r\nSr2Dir=%s\r\nTmpDir=%s\r\n' "$folder/sr2" "$folder/tmp" >"$folder/mokeran.ini"
{ printf 'old run'; head -c 341 /dev/zero; } >"$folder/sr2/a.sr2"
inode=$(stat -c %i "$folder/sr2/a.sr2")

xvfb_start
MOKERAN_TEST_GATE="$folder/gate" LD_PRELOAD="$shim" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$folder/mokeran" &
PROGRAM_PID=$!
MAIN_WINDOW=$(wait_window 'もけらん')
keys_to "$MAIN_WINDOW" Home space ctrl+e # the replay, selected, exported

for _ in $(seq 200); do [ -e "$folder/gate/reached" ] && break; sleep 0.1; done
[ -e "$folder/gate/reached" ] || fail "the export never placed a copy"
{ printf 'new run'; head -c 393 /dev/zero; } >"$folder/sr2/a.sr2" # the same file, rewritten
[ "$(stat -c %i "$folder/sr2/a.sr2")" = "$inode" ] || fail "the rewrite made a new file"
touch "$folder/gate/go"

for _ in $(seq 200); do [ ! -e "$folder/sr2/a.sr2" ] && break; sleep 0.1; done
keys_to "$MAIN_WINDOW" ctrl+x
wait "$PROGRAM_PID"

[ "$(head -c 7 "$folder/tmp/a.sr2")" = 'new run' ] || fail "the holding folder has not the new run"
[ "$(stat -c %s "$folder/tmp/a.sr2")" = 400 ] || fail "the new run lost bytes"
[ ! -e "$folder/sr2/a.sr2" ] || fail "the replay is still in the SR2 folder"
[ -z "$(ls -A "$folder/sr2")" ] && [ "$(ls -A "$folder/tmp")" = a.sr2 ] ||
    fail "files left behind: $(ls -A "$folder/sr2" "$folder/tmp")"
