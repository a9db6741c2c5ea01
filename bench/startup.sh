#!/bin/bash
# Start-up to the first painting of the main window, on a private Xvfb display: もけらん
# against a bare Qt window of the same size, menu and two lists (bench/bare_window.cpp), with
# empty folders and with 100,000 replays in each folder. The two run in turns, the first of
# each pair alternating; prints each one's median, the ratio of the medians and the lowest
# and highest ratio of a single pair.
#
#   bench/startup.sh [ROUNDS [OTHER_BUILD]]     (after ./test.sh has built build/)
# With OTHER_BUILD (another build folder, of an older commit say) its もけらん takes the bare
# window's place.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
bench=$PWD/build/bench
baseline=("$bench/bare_window")
baseline_name=bare
if [ -n "${2:-}" ]; then
    baseline=("$(realpath "$2")/bench/mokeran_first_paint")
    baseline_name=other
fi
for program in "$bench/mokeran_first_paint" "${baseline[0]}"; do
    [ -x "$program" ] || { echo "Build first: ./test.sh ($program)" >&2; exit 1; }
done
source tools/xvfb-lib.sh
xvfb_start
TEST_FOLDER=$(mktemp -d)
export XDG_RUNTIME_DIR=$TEST_FOLDER/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No session bus: neither program starts one of its own for each run (a desktop has one).
export DBUS_SESSION_BUS_ADDRESS=unix:path=$TEST_FOLDER/no-bus
settings=("$bench/mokeran_first_paint.ini")
[ "$baseline_name" = other ] && settings+=("${baseline[0]}.ini")
trap 'rm -f "${settings[@]}"; cleanup' EXIT

# Nanoseconds from starting the program to the end of its first painting.
start_to_paint() {
    local start painted
    start=$(date +%s%N)
    painted=$("$@")
    echo $((painted - start))
}

# Makes folders $1/sr2 and $1/tmp holding $2 replays each.
make_folders() {
    mkdir -p "$1/sr2" "$1/tmp"
    for side in sr2 tmp; do
        (cd "$1/$side" && seq -f "replay%07g.sr2" 1 "$2" | xargs -r touch)
    done
}

measure() {
    local label=$1 folders=$2
    for file in "${settings[@]}"; do
        printf '[Config]\r\nSr2Dir=%s\r\nTmpDir=%s\r\n' "$folders/sr2" "$folders/tmp" >"$file"
    done
    local times=$TEST_FOLDER/$label.times
    : >"$times"
    cd "$folders/sr2" # started from the game's folder, as a launcher there does
    for round in $(seq "$rounds"); do
        local program bare
        if ((round % 2)); then
            bare=$(start_to_paint "${baseline[@]}" "$folders/sr2" "$folders/tmp")
            program=$(start_to_paint "$bench/mokeran_first_paint")
        else
            program=$(start_to_paint "$bench/mokeran_first_paint")
            bare=$(start_to_paint "${baseline[@]}" "$folders/sr2" "$folders/tmp")
        fi
        echo "$bare $program" >>"$times"
    done
    python3 - "$label" "$times" "$baseline_name" <<'PY'
import statistics, sys
label, path, baseline_name = sys.argv[1:]
pairs = [tuple(map(int, line.split())) for line in open(path)]
bare = statistics.median(b for b, _ in pairs) / 1e6
program = statistics.median(p for _, p in pairs) / 1e6
ratios = [p / b for b, p in pairs]
print(f"{label:>16}: {baseline_name} {bare:6.1f} ms  もけらん {program:6.1f} ms  "
      f"ratio {program / bare:.2f} ({min(ratios):.2f}-{max(ratios):.2f} by pair, {len(pairs)} pairs)")
PY
}

make_folders "$TEST_FOLDER/empty" 0
make_folders "$TEST_FOLDER/full" 100000
measure "empty folders" "$TEST_FOLDER/empty"
measure "100,000 each" "$TEST_FOLDER/full"
