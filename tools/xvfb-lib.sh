# Sourced helpers to run the program on a private Xvfb display and drive it from the keyboard.

XVFB_PID=""
WM_PID=""
TEST_FOLDER=""
cleanup() {
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    [ -n "$TEST_FOLDER" ] && rm -rf "$TEST_FOLDER"
    return 0
}
trap cleanup EXIT

# Says why a test failed and ends it.
fail() {
    echo "$*" >&2
    exit 1
}

# Starts Xvfb on a free display and exports DISPLAY; stopped when the shell exits. Without
# -noreset the server resets whenever its last client leaves (a short-lived xdotool, say) and
# refuses the program that connects meanwhile.
xvfb_start() {
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 300); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        echo "Xvfb did not start." >&2
        exit 1
    fi
    export DISPLAY=":$(head -n 1 "$display_file")"
    rm -f "$display_file"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb on $DISPLAY takes no connections." >&2
    exit 1
}

# Starts the openbox window manager on the display; ended by its PID when the shell exits.
wm_start() {
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not start." >&2
    exit 1
}

# Prints the value of field $2 (as "Width") that xwininfo gives of window $1.
window_field() {
    xwininfo -id "$1" | sed -n "s/.*$2: *//p"
}

# Prints "left right top bottom" of the frame the window manager put around window $1.
frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p')
    echo "${extents:-0, 0, 0, 0}" | tr -d ','
}

# Prints "left top" of the outer frame of window $1: its client area's corner less the
# frame's extents.
frame_corner() {
    local left top
    read -r left _ top _ <<<"$(frame_extents "$1")"
    echo "$(($(window_field "$1" 'Absolute upper-left X') - left))" \
        "$(($(window_field "$1" 'Absolute upper-left Y') - top))"
}

# Prints the id of the visible window titled exactly $1, waiting up to 20 s for it; gives up
# at once when the program (PROGRAM_PID, once started) has ended.
wait_window() {
    local window
    for _ in $(seq 200); do
        if [ -n "${PROGRAM_PID:-}" ] && ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
            echo "The program ended before a window titled '$1' appeared." >&2
            return 1
        fi
        window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        sleep 0.1
    done
    echo "No window titled '$1' appeared." >&2
    return 1
}

# Waits up to 20 s until no visible window is titled exactly $1.
wait_window_gone() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "The window titled '$1' did not close." >&2
    return 1
}

# Focuses window $1 and types the keys that follow (xdotool key names).
keys_to() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$@"
}

# For the end-to-end tests: a fresh TEST_FOLDER (removed at exit) holding a copy of the
# program $1 as mokeran, beside which it keeps its settings.
e2e_prepare() {
    TEST_FOLDER=$(mktemp -d)
    export XDG_DATA_HOME="$TEST_FOLDER/data" # its own desktop trash
    cp "$1" "$TEST_FOLDER/mokeran"
}

# Gives that copy an SR2 folder and a holding folder, $TEST_FOLDER/sr2 and $TEST_FOLDER/tmp,
# and its window the screen's top left corner.
e2e_two_folders() {
    mkdir "$TEST_FOLDER/sr2" "$TEST_FOLDER/tmp"
    printf '[Form]\r\nTop=0\r\nLeft=0\r\n[Config]\r\nSr2Dir=%s\r\nTmpDir=%s\r\n' \
        "$TEST_FOLDER/sr2" "$TEST_FOLDER/tmp" >"$TEST_FOLDER/mokeran.ini"
}

# Starts that copy on a new Xvfb display; sets PROGRAM_PID and MAIN_WINDOW.
e2e_start() {
    xvfb_start
    "$TEST_FOLDER/mokeran" &
    PROGRAM_PID=$!
    MAIN_WINDOW=$(wait_window 'もけらん')
}
