#!/bin/bash
# Runs one benchmark program of two builds in turns (which goes first alternates) and prints,
# for each benchmark it runs, the median of a figure in each build, their ratio and the
# lowest and highest ratio of a single pair: how a change moves a figure.
#
#   bench/compare_builds.sh OLD_BUILD NEW_BUILD PROGRAM FILTER [FIGURE] [ROUNDS]
#   e.g. bench/compare_builds.sh /tmp/old/build build transfer_bench Import program_ms 5
# FIGURE is a counter of the benchmark, or real_time (the default).
set -euo pipefail
old=$1 new=$2 program=$3 filter=$4 figure=${5:-real_time} rounds=${6:-5}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for round in $(seq "$rounds"); do
    order=(old new)
    ((round % 2)) || order=(new old)
    for build in "${order[@]}"; do
        folder=$old
        [ "$build" = new ] && folder=$new
        "$folder/bench/$program" --benchmark_filter="$filter" --benchmark_out_format=json \
            --benchmark_out="$results/$build-$round.json" >/dev/null 2>&1
    done
done
python3 - "$results" "$figure" "$rounds" <<'PY'
import json, statistics, sys
results, figure, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
def figures(build, round):
    with open(f"{results}/{build}-{round}.json") as f:
        return {b["name"]: b[figure] for b in json.load(f)["benchmarks"] if figure in b}
pairs = {}
for round in range(1, rounds + 1):
    old, new = figures("old", round), figures("new", round)
    for name in old.keys() & new.keys():
        pairs.setdefault(name, []).append((old[name], new[name]))
for name, values in sorted(pairs.items()):
    old = statistics.median(o for o, _ in values)
    new = statistics.median(n for _, n in values)
    ratios = [n / o for o, n in values]
    print(f"{name}: {figure} old {old:.4g}, new {new:.4g}: {new / old:.3g}x "
          f"({min(ratios):.3g}-{max(ratios):.3g} by pair, {len(values)} pairs)")
PY
