#!/bin/bash
# The i686 suite: tests of the shipped 32-bit build under 32-bit Wine, in one
# run; directly where this machine executes 32-bit code, else in the emulated
# guest of tools/guest-i686.sh (one boot). Ends with the suite's summary line;
# fails when a test fails.
#   test-i686.sh [WIN32_BUILD_TREE [PROGRAM...]]   (default build/win32, the whole suite)
#   test-i686.sh --programs                        the suite's programs, one a line
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# One program a line: its lane, its name in the tree's bin/, then the
# environment it runs in. The three lanes run side by side, each program after
# the other in its lane: lane 2 holds the programs that bind the monitor's UDP
# port or register the control and most that play sound, lane 3 the programs of
# the platform-neutral code, lane 1 the rest. The sound
# tests write what they play to a file of their own (under $results, set
# before it is called).
suite() {
    local name
    for name in unit_tests classlib_tests graphics_format_tests decoder_tests update_tests net_tests mp3_tests \
        crashreport_tests controls_tests; do
        echo "3 $name"
    done
    for name in win_crash_report_data_tests win_thread_tests win_classlib_tests win_crash_report_watchdog_tests \
        win_crash_report_dispatch_tests; do
        echo "1 $name"
    done
    for name in win_smoke_tests win_control_tests; do
        echo "2 $name"
    done
    for name in win_sound_tests win_audio_tests win_control_play_tests win_control_file_tests \
        win_mp3_tests win_control_mp3_tests win_crash_report_stack_tests; do
        echo "2 $name SONVELO_PCM_FILE=$results/pcm/$name.raw"
    done
    # The reporter's faults and the player's in the control's test build, which they do not register.
    for name in win_crash_report_tests win_control_fault_tests; do
        echo "1 $name SONVELO_PCM_FILE=$results/pcm/$name.raw"
    done
}

if [ "${1:-}" = --programs ]; then
    results= suite | cut -d" " -f2
    exit 0
fi
tree=$(cd "${1:-${SONVELO_BUILD:-$root/build}/win32}" && pwd)
shift $(($# > 0))
only=("$@")
results=$tree/i686-suite

# The job, the same here and in the guest: runs each program, keeps its output
# in $results/NAME.log, prints one line per program and the summary.
job=$results/job.sh
rm -rf "$results"
mkdir -p "$results/pcm"
{
    cat <<EOF
set -u
results='$results' tree='$tree' root='$root'
export SONVELO_WINE_ARCH=i686 WINEPREFIX=\${SONVELO_GUEST_PREFIX:-$tree/wineprefix}
source '$root/tools/wine-env.sh'
EOF
    cat <<'EOF'
sonvelo_prefix_ensure
# When the server crashes, its clients end or wait for it for ever. The watcher
# ends them and starts another server; a program that ran while the server
# ended runs once more. In the guest a crashed server leaves its core in
# $results.
server_file=$results/server-pid
if [ -n "${SONVELO_GUEST_PREFIX:-}" ]; then
    ulimit -c unlimited
    echo "$results/core.%e.%p" >/proc/sys/kernel/core_pattern
fi
prefix_wine() { # the Wine processes of this prefix
    local pid
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        case $(readlink "/proc/$pid/exe" 2>/dev/null) in */wine*) ;; *) continue ;; esac
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"
        fi
    done
}
server() { # a persistent server, its process number in $server_file
    local pid found=0
    sonvelo_server_start
    for pid in $(prefix_wine); do
        case $(readlink "/proc/$pid/exe") in */wineserver*) found=$pid ;; esac
    done
    echo "$found" >"$server_file"
}
alive() { [ "$1" != 0 ] && [ -r "/proc/$1/stat" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat")" != Z ]; }
server_now() { cat "$server_file"; }
await_server() { until alive "$(server_now)"; do sleep 1; done; }
watch_server() {
    local gone pid
    while sleep 1; do
        gone=$(server_now)
        alive "$gone" && continue
        echo "i686: the wineserver ($gone) ended while the suite ran: its programs are ended and run again" >&2
        for pid in $(prefix_wine); do kill -9 "$pid" 2>/dev/null; done
        server
        services
    done
}
# As on the host: Wine's background services start away from the programs'
# output, and a keeper holds the desktop's process for the server's life.
services() {
    "$SONVELO_WINE" cmd /c exit >/dev/null 2>&1 </dev/null
    sonvelo_desktop_hold "$tree/bin" || echo "i686: warning: the desktop keeper did not start" >&2
}
server
trap sonvelo_server_stop EXIT
alive "$(server_now)" || { echo "i686: no wineserver could be started" >&2; exit 2; }
services
watch_server &
watcher=$!
start=$SECONDS
count() { # log, gtest's word: the number on its summary line
    sed -n "s/^\[  $2 *\] \([0-9]*\) tests\{0,1\}[,.].*/\1/p" "$1" | head -1
}
program() { # name, environment...
    local name=$1 log=$results/$1.log begin=$SECONDS rc p f s used runs=0 crashed=
    shift
    while :; do
        await_server
        used=$(server_now) rc=0 runs=$((runs + 1))
        # As on the host, through tools/winerun: each program on a desktop of
        # its own (the lanes' windows do not take the activation from each
        # other), Wine's errors in its output, and its own verdict when Wine
        # does not end it after its summary.
        (cd "$tree/bin" && timeout -k 10 900 env "$@" "$root/tools/winerun" "$WINEPREFIX" "$tree/bin/$name.exe" \
            --gtest_filter='*') </dev/null >"$log" 2>&1 || rc=$?
        alive "$used" && [ "$(server_now)" = "$used" ] && break
        crashed="the wineserver ended while it ran (run $runs)${crashed:+; $crashed}"
        [ "$runs" -lt 2 ] || break
    done
    p=$(count "$log" PASSED) f=$(count "$log" FAILED) s=$(count "$log" SKIPPED)
    # crashed, hung or ended without gtest's summary
    if [ -z "$f" ] && { [ "$rc" != 0 ] || [ -z "$p" ]; }; then f=1; fi
    echo "${p:-0} ${f:-0} ${s:-0}" >>"$results/counts"
    {
        echo "i686: $name: ${p:-0} passed, ${f:-0} failed, ${s:-0} skipped, exit $rc, $((SECONDS - begin)) s"
        [ -z "$crashed" ] || echo "    $crashed"
        if [ "${f:-0}" != 0 ]; then
            [ -n "$p" ] || echo "    no summary of gtest's in its output"
            grep -A3 -E 'Failure$|^\[  FAILED  \]' "$log" | head -60 | sed 's/^/    /'
            echo "    (whole output: $log)"
        fi
    } >"$log.summary"
    cat "$log.summary"
}
lanes=()
EOF
    for lane in 1 2 3; do
        echo "("
        suite | while read -r number name environment; do
            if [ "$number" = "$lane" ] && { [ ${#only[@]} = 0 ] || [[ " ${only[*]} " == *" $name "* ]]; }; then
                echo "program $name $environment"
            fi
        done
        echo ':) &'
        echo 'lanes+=($!)'
    done
    cat <<'EOF'
wait "${lanes[@]}"
kill "$watcher" 2>/dev/null
echo "i686 suite took $((SECONDS - start)) s"
touch "$results/counts"
awk '{ p += $1; f += $2; s += $3 } END { printf "i686: %d passed, %d failed, %d skipped\n", p, f, s; exit (f > 0) }' "$results/counts"
EOF
} >"$job"

export SONVELO_WINE_ARCH=i686 WINEPREFIX=$tree/wineprefix
source "$root/tools/wine-env.sh"
if sonvelo_can_run_i686; then
    bash "$job"
else
    shares=("$root")
    case "$tree/" in "$root"/*) ;; *) shares+=("$tree") ;; esac
    "$root/tools/guest-i686.sh" run "$job" "${shares[@]}"
fi
