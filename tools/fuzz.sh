#!/bin/bash
# Builds the native tree's fuzz harnesses and runs each long: a million inputs by default, a
# count, or a time budget per harness; --jobs N runs N harnesses at a time (1 by default). One
# line per harness; a finding's input stays in build/native/fuzz/<harness>/finding.bin. With one
# job it stops at the first finding, with more it runs every harness; either way it fails on one.
# Stopped (SIGTERM, SIGINT), a harness says how many inputs it got through.
#   tools/fuzz.sh [RUNS|--seconds S] [--seed N] [--jobs N] [HARNESS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}/native

budget=(--runs 1000000)
seed=1
jobs=1
harnesses=()
while [ $# -gt 0 ]; do
    case $1 in
    --seconds) budget=(--seconds "$2"); shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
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
    if [ ! -x "$build/bin/fuzz_$harness" ]; then
        echo "fuzz: no harness $harness (see $build/fuzz/harnesses.txt)" >&2
        exit 2
    fi
done

# One harness; its last line, or its log's end and FINDING. A stop is the harness's to report:
# the shells here ignore SIGTERM and SIGINT, the harnesses catch them.
trap '' TERM INT
run_one() {
    local harness=$1 status=0
    local log=$build/fuzz/$harness/log.txt
    mkdir -p "$(dirname "$log")"
    "$build/bin/fuzz_$harness" "${budget[@]}" --seed "$seed" >"$log" 2>&1 || status=$?
    if [ $status -eq 0 ] || [ $status -eq 3 ]; then
        tail -n 1 "$log"
        return $status
    fi
    tail -n 40 "$log" >&2
    echo "fuzz_$harness: FINDING (input in $build/fuzz/$harness/finding.bin, log in $log)"
    return 1
}

failed=0 stopped=0
note() { # a finished harness's status
    case $1 in 0) ;; 3) stopped=1 ;; *) failed=1 ;; esac
}
for harness in "${harnesses[@]}"; do
    [ $stopped -eq 0 ] || break
    if [ "$jobs" -le 1 ]; then
        status=0
        run_one "$harness" || status=$?
        note $status
        [ $failed -eq 0 ] || exit 1
        continue
    fi
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        status=0
        wait -n || status=$?
        note $status
    done
    [ $stopped -eq 0 ] || break
    run_one "$harness" &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do
    status=0
    wait -n || status=$?
    note $status
done
[ $failed -eq 0 ] || exit 1
[ $stopped -eq 0 ] || exit 3
