#!/usr/bin/env bash
# End to end: the real program with an SR2 folder and a holding folder. From the keyboard:
# Tab to the right list, select all its replays, Ctrl+I; one name clashes, and its warning is
# answered with Enter; closing with Ctrl+X brings the backup reminder, answered with Enter
# (Yes). The files must have moved, the clashing pair be untouched, the settings be saved.
set -euo pipefail
program=$1
. "$2/xvfb-lib.sh"

e2e_prepare "$program"
folder=$TEST_FOLDER
e2e_two_folders
# A replay: a five-byte mark, then zeros to the header's full length.
replay() { { printf '%s' "$1"; head -c 343 /dev/zero; } >"$2"; }
mark() { head -c 5 "$1"; }
replay 'new a' "$folder/tmp/a.sr2"
replay 'new b' "$folder/tmp/b.sr2"
replay 'old b' "$folder/sr2/b.sr2"

e2e_start
keys_to "$MAIN_WINDOW" Tab Home shift+End ctrl+i
warning=$(wait_window '警告')
keys_to "$warning" Return
wait_window_gone '警告'

keys_to "$MAIN_WINDOW" ctrl+x
reminder=$(wait_window '警告')
keys_to "$reminder" Return
wait "$PROGRAM_PID"

[ "$(mark "$folder/sr2/a.sr2")" = 'new a' ] || fail "a.sr2 was not imported"
[ ! -e "$folder/tmp/a.sr2" ] || fail "a.sr2 is still in the holding folder"
[ "$(mark "$folder/sr2/b.sr2")" = 'old b' ] || fail "the SR2 folder's b.sr2 changed"
[ "$(mark "$folder/tmp/b.sr2")" = 'new b' ] || fail "the holding folder's b.sr2 changed"
[ "$(stat -c %s "$folder/sr2/a.sr2")" = 348 ] || fail "a.sr2 lost bytes"
grep -q "^TmpDir=$folder/tmp" "$folder/mokeran.ini" || fail "settings not saved"
