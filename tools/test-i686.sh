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
    for name in win_crash_report_data_tests win_thread_tests win_classlib_tests win_crash_report_watchdog_tests; do
        echo "1 $name"
    done
    for name in win_smoke_tests win_control_tests; do
        echo "2 $name"
    done
    for name in win_sound_tests win_audio_tests win_control_play_tests win_control_file_tests \
        win_mp3_tests win_control_mp3_tests win_crash_report_stack_tests; do
        echo "2 $name SONVELO_PCM_FILE=$results/pcm/$name.raw"
    done
    # The reporter's faults in the control's test build, which it does not register.
    echo "1 win_crash_report_tests SONVELO_PCM_FILE=$results/pcm/win_crash_report_tests.raw"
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
export SONVELO_WINE_ARCH=i686 WINEPREFIX=\${SONVELO_GUEST_PREFIX:-$tree/wineprefix}
source '$root/tools/wine-env.sh'
sonvelo_prefix_ensure
sonvelo_server_start
trap sonvelo_server_stop EXIT
"\$SONVELO_WINE" cmd /c exit >/dev/null 2>&1 </dev/null
start=\$SECONDS
count() { # log, gtest's word: the number on its summary line
    sed -n "s/^\\[  \$2 *\\] \\([0-9]*\\) tests\\{0,1\\}[,.].*/\\1/p" "\$1" | head -1
}
program() { # name, environment...
    local name=\$1 log=$results/\$1.log begin=\$SECONDS rc=0 p f s
    shift
    (cd '$tree/bin' && timeout -k 10 900 env "\$@" "\$SONVELO_WINE" "\$name.exe") </dev/null >"\$log" 2>&1 || rc=\$?
    p=\$(count "\$log" PASSED) f=\$(count "\$log" FAILED) s=\$(count "\$log" SKIPPED)
    if [ "\$rc" != 0 ] && [ -z "\$f" ]; then f=1; fi   # crashed or hung
    echo "\${p:-0} \${f:-0} \${s:-0}" >>$results/counts
    {
        echo "i686: \$name: \${p:-0} passed, \${f:-0} failed, \${s:-0} skipped, exit \$rc, \$((SECONDS - begin)) s"
        if [ "\$rc" != 0 ]; then
            grep -A3 -E 'Failure\$|^\\[  FAILED  \\]' "\$log" | head -60 | sed 's/^/    /'
            echo "    (whole output: \$log)"
        fi
    } >"\$log.summary"
    cat "\$log.summary"
}
EOF
    for lane in 1 2 3; do
        echo "("
        suite | while read -r number name environment; do
            if [ "$number" = "$lane" ] && { [ ${#only[@]} = 0 ] || [[ " ${only[*]} " == *" $name "* ]]; }; then
                echo "program $name $environment"
            fi
        done
        echo ":) &"
    done
    cat <<EOF
wait
echo "i686 suite took \$((SECONDS - start)) s"
touch $results/counts
awk '{ p += \$1; f += \$2; s += \$3 } END { printf "i686: %d passed, %d failed, %d skipped\\n", p, f, s; exit (f > 0) }' $results/counts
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
