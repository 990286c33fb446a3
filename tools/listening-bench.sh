#!/bin/bash
# Benchmark of live listening (tests/win/end-to-end/listening_bench.py): steady calls of a
# simulated recorder heard by the monitor under Wine through a paced sound card
# of its own (tools/paced-card.sh). Prints one line: the time from the call
# notification to the first played sample, the latency the design implies, and
# the monitor's CPU time per second of listening. Run as root; extra arguments
# go to the benchmark (--calls N).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}

# SONVELO_RUN_PREBUILT=1 runs what build/ holds without setting up and building.
if [ "${SONVELO_RUN_PREBUILT:-}" != 1 ]; then
    "$root/tools/setup.sh"
    "$root/tools/build.sh" >/dev/null
fi
export SONVELO_WINE_ARCH=${SONVELO_WINE_ARCH:-x86_64}
[ "$SONVELO_WINE_ARCH" = i686 ] && tree=win32 || tree=win64
work=$build/$tree/listening-bench
card=$work-card

"$root/tools/paced-card.sh" start "$card"
trap '"$root/tools/paced-card.sh" stop "$card"' EXIT
/usr/bin/python3 -B "$root/tests/win/end-to-end/listening_bench.py" "$build/$tree/wineprefix-paced" "$build/$tree/bin" "$work" \
    --paced "$card" "$@" | grep -E "^(live listening|FAIL|listening benchmark)"
