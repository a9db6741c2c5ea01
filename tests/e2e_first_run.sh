#!/usr/bin/env bash
# End to end: a copy installed as `cmake --install` does, started for the first time with a
# home folder holding a Wine prefix with the game, opens its left list on the game's folder
# and its right one on the home folder; closing it stores them in the configuration folder.
set -euo pipefail
build=$3
. "$2/xvfb-lib.sh"

e2e_prepare "$1"
cmake --install "$build" --prefix "$TEST_FOLDER/usr" >/dev/null
export HOME="$TEST_FOLDER/home"
unset XDG_CONFIG_HOME WINEPREFIX
game="$HOME/.local/share/wineprefixes/sega/drive_c/Program Files/SEGA/SEGA Rally 2"
mkdir -p "$game" "$HOME/.wine/drive_c/windows/system32"
printf 'save' >"$game/SR2_SAVE.DAT"
printf 'replay' >"$game/best.sr2"

xvfb_start
"$TEST_FOLDER/usr/bin/mokeran" &
PROGRAM_PID=$!
MAIN_WINDOW=$(wait_window 'もけらん')
settings="$HOME/.config/mokeran/mokeran.ini"
[ ! -e "$settings" ] || fail "The settings were written before the close."
keys_to "$MAIN_WINDOW" ctrl+x
wait "$PROGRAM_PID"

grep -qx "Sr2Dir=$game"$'\r' "$settings" || fail "The left list did not start on the game: $(cat -A "$settings")"
grep -qx "TmpDir=$HOME"$'\r' "$settings" || fail "The right list did not start at home: $(cat -A "$settings")"
