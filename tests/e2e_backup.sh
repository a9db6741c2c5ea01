#!/usr/bin/env bash
# End to end: the real program on an SR2 folder holding the game's three files. From the
# keyboard: Ctrl+B, Enter (Yes) at the question, Enter at the result; then Ctrl+X closes at
# once. The three backups must stand beside the game files with the same bytes.
set -euo pipefail
program=$1
. "$2/xvfb-lib.sh"

e2e_prepare "$program"
folder=$TEST_FOLDER
mkdir "$folder/sr2"
printf '[Config]\r\nSr2Dir=%s\r\n' "$folder/sr2" >"$folder/mokeran.ini"
for name in SR2.CFG SR2_SAVE.DAT SG_RALLY2CAR; do
    head -c 4096 /dev/urandom >"$folder/sr2/$name"
done

e2e_start
keys_to "$MAIN_WINDOW" ctrl+b
keys_to "$(wait_window '確認')" Return
keys_to "$(wait_window '情報')" Return
wait_window_gone '情報'
keys_to "$MAIN_WINDOW" ctrl+x
wait "$PROGRAM_PID"

for name in SR2.CFG SR2_SAVE.DAT SG_RALLY2CAR; do
    cmp "$folder/sr2/$name" "$folder/sr2/$name.BAK.MOKRN"
done
