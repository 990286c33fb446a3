#!/bin/bash
# The monitor's soak (tests/win/end-to-end/soak.py): simulated recorders place overlapping
# calls on twelve channels for MINUTES (default 30) while the monitor runs under
# Wine and listens through a paced sound card of its own (tools/paced-card.sh);
# a probe beside it samples its memory, handles, GDI and USER objects, threads,
# open files and log files every 30 s. Prints each figure's first and last value
# after the warm-up and its growth per hour, and the calls placed, acknowledged
# and heard; fails when a figure grows by more than 1% per hour. Run as root;
# --ftp-log switches the monitor's FTP log on. A benchmark, run on request.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
minutes=${1:-30}
shift || true

# SONVELO_RUN_PREBUILT=1 runs what build/ holds without setting up and building.
if [ "${SONVELO_RUN_PREBUILT:-}" != 1 ]; then
    "$root/tools/setup.sh"
    "$root/tools/build.sh" >/dev/null
fi
source "$root/tools/wine-arch.sh"
tree=$sonvelo_wine_tree
work=$build/$tree/soak
card=$work-card

"$root/tools/paced-card.sh" start "$card"
trap '"$root/tools/paced-card.sh" stop "$card"' EXIT
/usr/bin/python3 -B "$root/tests/win/end-to-end/soak.py" "$build/$tree/wineprefix-paced" "$build/$tree/bin" "$work" \
    --paced "$card" --minutes "$minutes" "$@"
