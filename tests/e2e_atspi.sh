#!/usr/bin/env bash
# End to end through the accessibility bus, as a screen reader (Orca) reads the program: a
# private D-Bus session and AT-SPI bus, the real program on Xvfb, and atspi_check.py.
set -euo pipefail
program=$1
tools=$2
here=$(dirname "$0")
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${MOKERAN_OWN_BUS:-}" ]; then
    exec env MOKERAN_OWN_BUS=1 dbus-run-session -- "$0" "$@"
fi
. "$tools/xvfb-lib.sh"

e2e_prepare "$program"
mkdir "$TEST_FOLDER/sr2"
printf '[Config]\r\nSr2Dir=%s\r\nTmpDir=%s\r\n' "$TEST_FOLDER/sr2" "$TEST_FOLDER/sr2" \
    >"$TEST_FOLDER/mokeran.ini"
for name in a b; do head -c 348 /dev/zero >"$TEST_FOLDER/sr2/$name.sr2"; done

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BUS_PID=$!
trap 'kill "$BUS_PID" 2>/dev/null; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start
xdotool windowfocus --sync "$MAIN_WINDOW"
/usr/bin/python3 "$here/atspi_check.py"
keys_to "$MAIN_WINDOW" ctrl+x
wait "$PROGRAM_PID"
