#!/bin/bash
# Runs every benchmark of the project in one go and prints each figure beside
# what it is compared with:
#   decoders       the speech decoders' speed (decoders_bench of the Windows
#                  build under Wine), against real time
#   recorder list  start and close of the main window with 0, 5,000 and 50,000
#                  recorders in Monitor.ini (monitor_list_bench), against the
#                  empty start plus 1 s and a close under 0.5 s; and the close
#                  as the user meets it, of a file whose passwords are in the
#                  legacy form after the start-up registration (minutes with
#                  50,000 recorders), from the close request until the process
#                  has ended, against 0.5 s. On the i686 build where this
#                  machine cannot run it, in the emulated guest without the
#                  registration (tools/guest-i686.sh; figures inflated by the
#                  emulation)
#   listening      live listening on the paced card (tools/listening-bench.sh):
#                  the first sample against the design's latency, the monitor's
#                  CPU time against a bare player's
#   crash report   the time from a fault to its report in the log file
#                  (crash_report_bench in the control library's test build),
#                  against the control's start in the same host and a throw
#                  caught in the same member
# The machine's load average is printed before and after: the figures depend
# on it. Run as root (the listening benchmark uses a network namespace and
# real-time scheduling); nothing else should use the recorders' network
# meanwhile. Naming parts (decoders, list, listening, crash) runs only those.
# SONVELO_RUN_PREBUILT=1 runs what build/ holds without setting up and building.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}

if [ "${SONVELO_RUN_PREBUILT:-}" != 1 ]; then
    "$root/tools/setup.sh"
    "$root/tools/build.sh" >/dev/null
fi
export SONVELO_WINE_ARCH=${SONVELO_WINE_ARCH:-x86_64}
source "$root/tools/wine-arch.sh"
[ "$SONVELO_WINE_ARCH" = i686 ] && tree=win32 || tree=win64
parts=${*:-decoders list listening crash}
wanted() { [[ " $parts " == *" $1 "* ]]; }
load() { echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }
echo "benchmarks of the $tree build, $(date -u '+%Y-%m-%d %H:%M UTC'); $(load)"

# A Windows program of the build under Wine, its output kept in a file: the
# prefix's server and services start first, away from that output.
wine_run() { # output-file program arguments...
    local output=$1
    shift
    (
        export WINEPREFIX=$build/$tree/wineprefix
        source "$root/tools/wine-env.sh"
        sonvelo_prefix_ensure
        sonvelo_server_start
        "$SONVELO_WINE" cmd /c exit >/dev/null 2>&1 </dev/null
        status=0
        "$SONVELO_WINE" "$@" >"$output" 2>/dev/null </dev/null || status=$?
        sonvelo_server_stop
        exit $status
    )
}
output=$(mktemp)
trap 'rm -f "$output"' EXIT

if wanted decoders; then
    echo "decoders (decoding speed; compared with real time, 1x):"
    wine_run "$output" "$build/$tree/bin/decoders_bench.exe"
    sed 's/^/  /' "$output"
fi

# A Windows program of the i686 build in the emulated guest, where this machine
# cannot run it; its output kept in a file as wine_run keeps it.
guest_run() { # output-file program arguments...
    local output=$1 job status=0
    shift
    job=$(mktemp -d)
    {
        echo "export SONVELO_WINE_ARCH=i686 WINEPREFIX=\${SONVELO_GUEST_PREFIX:-$build/$tree/wineprefix}"
        echo "source '$root/tools/wine-env.sh'"
        echo 'sonvelo_prefix_ensure && sonvelo_server_start'
        echo '"$SONVELO_WINE" cmd /c exit >/dev/null 2>&1 </dev/null'
        echo "status=0"
        echo "\"\$SONVELO_WINE\" $* >'$job/output' 2>/dev/null </dev/null || status=\$?"
        echo 'sonvelo_server_stop'
        echo 'exit $status'
    } >"$job/job.sh"
    local shares=("$root" "$job")
    case "$build/" in "$root"/*) ;; *) shares+=("$build") ;; esac
    "$root/tools/guest-i686.sh" run "$job/job.sh" "${shares[@]}" >/dev/null || status=$?
    cp "$job/output" "$output" 2>/dev/null || : >"$output"
    rm -rf "$job"
    return $status
}

if wanted list; then
echo "recorder list (start: shown and past its start-up timer; goals: start within 1 s of the empty start, close under 0.5 s):"
list_bench=$build/$tree/tests/win/bench/monitor_list_bench.exe
if [ "$tree" = win32 ] && ! sonvelo_can_run_i686; then
    # The 32-bit tree builds only what runs here unless asked for more.
    [ "${SONVELO_RUN_PREBUILT:-}" = 1 ] || cmake --build "$build/$tree" --target monitor_list_bench >/dev/null
    # The start-up registration of 50,000 recorders would take hours in the guest.
    echo "  (in the emulated guest, without the start-up registration: its figures are inflated by the emulation;" \
        "compare them only with each other)"
    guest_run "$output" "$list_bench" --no-registration 0 5000 50000 || echo "  the list benchmark failed in the guest"
else
    wine_run "$output" "$list_bench" 0 5000 50000
fi
tr -d '\r' <"$output" | awk '
    /Monitor.ini of/ { print "  " $0; next }
    /process close/ {
        printf "  %s\n", $0
        printf "  %6d entries: close of the process %.2f s against 0.50 s: %s\n", $1, $5, $5 < 0.5 ? "met" : "missed"
        next
    }
    / start / {
        entries = $1; started = $4; closed = $11
        if (entries == 0) empty = started
        printf "  %s\n", $0
        printf "  %6d entries: start %.2f s against %.2f s (empty start + 1 s): %s; close %.2f s against 0.50 s: %s\n",
            entries, started, empty + 1, started <= empty + 1 ? "met" : "missed", closed, closed < 0.5 ? "met" : "missed"
    }'
fi

if wanted listening; then
echo "listening (first sample against the design latency; monitor CPU against a bare player):"
SONVELO_RUN_PREBUILT=1 "$root/tools/listening-bench.sh" | sed 's/^/  /'
fi

if wanted crash; then
    echo "crash report (an access violation in a COM member of the control's test build, no dialog; compared with the control's start and a caught throw in the same run):"
    dll=$build/$tree/bin/faults/SonveloXControl1.dll
    status=0
    wine_run "$output" "$build/$tree/tests/win/bench/crash_report_bench.exe" "Z:${dll//\//\\}" 10 || status=$?
    tr -d '\r' <"$output" | sed 's/^/  /'
    [ $status = 0 ] || echo "  the crash report benchmark failed (exit code $status)"
fi
echo "done; $(load)"
