#!/bin/bash
# Builds the native tree's fuzz harnesses and runs each long: a million inputs by default, a
# count, or a time budget per harness. One line per harness; fails on the first finding, whose
# input stays in build/native/fuzz/<harness>/finding.bin.
#   tools/fuzz.sh [RUNS|--seconds S] [--seed N] [HARNESS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}/native

budget=(--runs 1000000)
seed=1
harnesses=()
while [ $# -gt 0 ]; do
    case $1 in
    --seconds) budget=(--seconds "$2"); shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    [0-9]*) budget=(--runs "$1"); shift ;;
    *) harnesses+=("$1"); shift ;;
    esac
done

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j4 --target fuzz_harnesses >/dev/null
if [ ${#harnesses[@]} -eq 0 ]; then
    mapfile -t harnesses < "$build/fuzz/harnesses.txt"
fi

for harness in "${harnesses[@]}"; do
    program=$build/bin/fuzz_$harness
    if [ ! -x "$program" ]; then
        echo "fuzz: no harness $harness (see $build/fuzz/harnesses.txt)" >&2
        exit 2
    fi
    log=$build/fuzz/$harness/log.txt
    mkdir -p "$(dirname "$log")"
    if ! "$program" "${budget[@]}" --seed "$seed" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "fuzz_$harness: FINDING (input in $build/fuzz/$harness/finding.bin, log in $log)"
        exit 1
    fi
    tail -n 1 "$log"
done
