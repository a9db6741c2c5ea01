#!/usr/bin/env bash
# End to end: the real program under a session manager of the least kind ($3), after a replay
# was imported without a backup (so that closing asks first). A checkpoint asks nothing; a
# log-off asks, and once cancelled leaves the program as before (the next close asks again);
# a log-off without leave to ask ends the program quietly, writing no settings.
set -euo pipefail
program=$1
. "$2/xvfb-lib.sh"
manager=$3

e2e_prepare "$program"
folder=$TEST_FOLDER
e2e_two_folders
cp "$folder/mokeran.ini" "$folder/settings-before"
{ printf 'a run'; head -c 343 /dev/zero; } >"$folder/tmp/a.sr2" # a whole header

mkfifo "$folder/commands"
"$manager" <"$folder/commands" >"$folder/said" &
MANAGER_PID=$!
exec 4>"$folder/commands"
trap 'exec 4>&-; kill "$MANAGER_PID" ${PROGRAM_PID:-} 2>/dev/null || true; cleanup' EXIT

# Waits up to 20 s for the manager's next line and checks that it is $1.
heard=0
next_said() {
    local line
    for _ in $(seq 200); do
        line=$(sed -n "$((heard + 1))p" "$folder/said")
        if [ -n "$line" ]; then
            heard=$((heard + 1))
            [ "$line" = "$1" ] || fail "The session manager heard '$line' where '$1' was due."
            return 0
        fi
        sleep 0.1
    done
    fail "The session manager did not hear '$1'."
}
for _ in $(seq 200); do
    [ -s "$folder/said" ] && break
    sleep 0.1
done
SESSION_MANAGER=$(head -n 1 "$folder/said")
export SESSION_MANAGER
heard=1

e2e_start
next_said registered
keys_to "$MAIN_WINDOW" Tab Home space ctrl+i
for _ in $(seq 200); do
    [ -e "$folder/sr2/a.sr2" ] && break
    sleep 0.1
done
[ -e "$folder/sr2/a.sr2" ] || fail "The replay was not imported."

echo checkpoint >&4
next_said "save-done 1" # with no question before it
echo complete >&4

echo logoff >&4
next_said interact-request
keys_to "$(wait_window '警告')" Return
next_said "interact-done 0"
next_said "save-done 1"
echo cancel >&4

keys_to "$MAIN_WINDOW" ctrl+x
keys_to "$(wait_window '警告')" alt+n # the program stays
wait_window_gone '警告'
kill -0 "$PROGRAM_PID" || fail "The program ended although closing was refused."

echo logoff-quiet >&4
next_said "save-done 1"
echo die >&4
for _ in $(seq 200); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$PROGRAM_PID" 2>/dev/null && fail "The program did not end with the session."
wait "$PROGRAM_PID"
cmp -s "$folder/settings-before" "$folder/mokeran.ini" || fail "Settings were written at the log-off."
