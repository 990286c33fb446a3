#!/bin/bash
# Sets up, checks the sources (their layout, the owners of handles), builds and runs
# every test: the native unit tests, the whole Windows suite under Wine and the checks
# of the deliverables of both Windows builds.
# The Windows suite runs in the shipped 32-bit build where this machine
# executes 32-bit code; elsewhere in the 64-bit build of the same sources,
# and then the i686 suite of the 32-bit build in an emulated machine
# (tools/test-i686.sh), whose guest is made while the trees build.
# SONVELO_WINE_ARCH=x86_64 or i686 chooses the build.
# The native tree builds from the start, below every other build. The suite's
# tree builds first and its suite starts at once: much of it waits on real time
# (calls, sound cards, time-outs), so the other trees build and test beside it,
# their builds below its priority (nice). Where the i686 suite runs in the
# guest, the 32-bit tree builds first instead (beside the guest's build), so
# that the guest's suite runs while the 64-bit tree builds below its priority.
# Ends with each tree's tests and when each phase began and how long it took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
logs=$build/logs
phases=$build/logs/phases
jobs=$(nproc)

# phase NAME COMMAND...: runs the command, noting when it began and its seconds.
phase() {
    local name=$1 begin=$SECONDS rc=0
    shift
    "$@" || rc=$?
    echo "$name $((begin - start)) $((SECONDS - begin)) $rc" >>"$phases"
    return $rc
}

start=$SECONDS
mkdir -p "$logs"
: >"$phases"

# The compilers, Wine and the emulator touch much fresh memory, and on a virtual
# machine each page fault is dear: with transparent huge pages for every process
# the builds take about a tenth less processor time and the Windows suite half.
# Where the run may (as root), it turns them on for its own length and puts the
# setting back at its end.
huge_pages=/sys/kernel/mm/transparent_hugepage/enabled
huge_pages_before=$(sed -n 's/.*\[\(.*\)\].*/\1/p' "$huge_pages" 2>/dev/null || true)
restore_huge_pages() {
    [ -z "$huge_pages_before" ] || echo "$huge_pages_before" >"$huge_pages" 2>/dev/null || true
}
if [ -n "$huge_pages_before" ] && [ "$huge_pages_before" != always ] &&
    { echo always >"$huge_pages"; } 2>/dev/null; then
    trap restore_huge_pages EXIT
else
    huge_pages_before=
fi

# First what the checks, the emulated machine's build and the choice of the
# Windows build need (32-bit code runs here only once its loader is installed).
phase setup "$root/tools/setup.sh" first
source "$root/tools/wine-arch.sh"
wintree=$sonvelo_wine_tree
if [ "$wintree" = win32 ] && ! sonvelo_can_run_i686; then
    echo "test: the 32-bit build's suite needs a machine that executes 32-bit code; this one does not" >&2
    exit 2
fi
guest=0
[ "$wintree" = win32 ] || guest=1

# The sources' checks come before any build: a fault there ends the run at once.
checks() {
    "$root/tools/format.sh" --check || { echo "test: tools/format.sh would change the files above" >&2; return 1; }
    /usr/bin/python3 "$root/tools/check-owners.py" "$root"
    /usr/bin/python3 "$root/tools/check-includes.py" "$root"
}
phase checks checks || exit 1

# ctest of one tree; every tree has tests: one without any is a fault of the
# build, not a pass.
tests() { # tree
    rm -rf "$build/$1/test-reports"/*.xml "$build/$1/Testing/Temporary/LastTestsFailed.log"
    ctest --test-dir "$build/$1" --output-on-failure --no-tests=error -j "$jobs"
}

# deliverables TREE NICE: builds the tree that is not the suite's (at that
# priority: below what runs beside it in real time) and checks its deliverables.
status=0
deliverables() {
    phase "build-$1" nice -n "$2" "$root/tools/build.sh" "$1" || status=1
    echo "== tests: $1 (deliverables)"
    phase "tests-$1" tests "$1" || status=1
}

# The native tree: its build (below the priority of what runs beside it), then its tests.
native() { # nice level
    local rc=0
    phase build-native nice -n "$1" "$root/tools/build.sh" native || rc=1
    echo "== tests: native"
    phase tests-native tests native || rc=1
    return $rc
}

# The emulated machine is made (or found in its cache) while the rest is
# installed and the trees build. The native tree needs nothing the rest brings:
# it builds from the start, below every other build, on what the installation
# leaves of the machine; the suite's long real-time tests at the end then run
# with the machine to themselves (they take half as long again beside a build).
if [ "$guest" = 1 ]; then
    phase guest-build "$root/tools/guest-i686.sh" build >"$logs/guest-build.log" 2>&1 &
    guest_build=$!
fi
native 15 >"$logs/native.log" 2>&1 &
native_run=$!
# What the 32-bit tree's build needs first; the rest (Wine itself, the display,
# the sound card) installs while that tree builds.
phase setup-build "$root/tools/setup.sh" build
phase setup-rest "$root/tools/setup.sh" >"$logs/setup-rest.log" 2>&1 &
setup_rest=$!
installed() { # waits for the rest of the installation; its failure ends the run
    local rc=0
    wait "$setup_rest" || rc=$?
    cat "$logs/setup-rest.log"
    [ "$rc" = 0 ] || { echo "test: installing the rest failed (status $rc)" >&2; exit 1; }
}

# The shipped 32-bit build where it cannot run here: its own suite under
# 32-bit Wine in the emulated machine (its run waits for the guest's build),
# beside the build of the suite's tree.
if [ "$guest" = 1 ]; then
    # The guest's suite waits for this tree and nothing beside it runs in real
    # time (the guest's build does not): it builds at full priority.
    deliverables win32 0
    phase tests-i686 "$root/tools/test-i686.sh" "$build/win32" >"$logs/tests-i686.log" 2>&1 &
    guest_run=$!
    installed
    phase "build-$wintree" nice "$root/tools/build.sh" "$wintree"
else
    phase "build-$wintree" "$root/tools/build.sh" "$wintree"
    installed
fi

export WINEPREFIX=$build/$wintree/wineprefix
source "$root/tools/wine-env.sh"
sonvelo_prefix_ensure
sonvelo_server_start
trap 'sonvelo_server_stop; restore_huge_pages' EXIT
# Wine's background services start with the first program of a session and
# keep its output open: start them here, away from the test runner's pipes.
"$SONVELO_WINE" cmd /c exit >/dev/null 2>&1 </dev/null
# So does the desktop's process, started by the first program that needs the
# desktop and kept while any program uses it: a keeper started here owns it
# for the whole run (a test that started it would not end for the runner).
sonvelo_desktop_hold "$build/$wintree/bin" || echo "warning: the desktop keeper did not start" >&2

# The whole Windows suite runs in the background while the rest is tested;
# its output follows when it is done.
phase "tests-$wintree" tests "$wintree" >"$logs/tests-$wintree.log" 2>&1 &
suite=$!

[ "$guest" = 1 ] || deliverables win64 10
wait "$native_run" || status=1
cat "$logs/native.log"
if [ "$guest" = 1 ]; then
    wait "$guest_build" || true
    wait "$guest_run" || status=1
    echo "== tests: i686 (the guest's build: $logs/guest-build.log)"
    cat "$logs/tests-i686.log"
fi
wait "$suite" || status=1
echo "== tests: $wintree"
cat "$logs/tests-$wintree.log"

echo "== summary"
trees=("$build/native" "$build/$wintree")
python3 "$root/tools/test-report.py" "${trees[@]}" || status=1
if [ "$guest" = 1 ]; then
    # The i686 suite's totals and its failed programs (its whole log is above).
    awk '/^i686: [0-9]+ passed/ { total = $0; show = 0; next }
         /^i686: [^ ]+: / { show = $0 ~ /failed/ && $0 !~ / 0 failed, / }
         /^[^ ]/ && !/^i686: [^ ]+: / { show = 0 }
         show { failed = failed "  " $0 "\n" }
         END { print (total ? total : "i686: the suite ended without its summary (its log is above)"); printf "%s", failed }' \
        "$logs/tests-i686.log"
fi
echo "phases (minute of the start when each began, minutes it took):"
sort -n -k2 "$phases" | awk '{ printf "  %-14s at %5.1f  took %5.1f%s\n", $1, $2 / 60, $3 / 60, ($4 == 0 ? "" : "  (failed)") }'
awk -v s=$((SECONDS - start)) 'BEGIN { printf "  total %.1f minutes on %d cores\n", s / 60, '"$jobs"' }'
exit $status
