#!/bin/bash
# Sets up, builds and runs every test: the native unit tests, the whole Windows
# suite under Wine and the checks of the deliverables of both Windows builds.
# The Windows suite runs in the shipped 32-bit build where this machine
# executes 32-bit code; elsewhere in the 64-bit build of the same sources,
# followed by the i686 suite of the 32-bit build in an emulated machine
# (tools/test-i686.sh). SONVELO_WINE_ARCH=x86_64 or i686 chooses the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
source "$root/tools/wine-arch.sh"
wintree=$sonvelo_wine_tree
if [ "$wintree" = win32 ] && ! sonvelo_can_run_i686; then
    echo "test: the 32-bit build's suite needs a machine that executes 32-bit code; this one does not" >&2
    exit 2
fi

"$root/tools/setup.sh"
"$root/tools/build.sh"

export WINEPREFIX=$build/$wintree/wineprefix
source "$root/tools/wine-env.sh"
sonvelo_prefix_ensure
sonvelo_server_start
trap sonvelo_server_stop EXIT
# Wine's background services start with the first program of a session and
# keep its output open: start them here, away from the test runner's pipes.
"$SONVELO_WINE" cmd /c exit >/dev/null 2>&1 </dev/null
# So does the desktop's process, started by the first program that needs the
# desktop and kept while any program uses it: a keeper started here owns it
# for the whole run (a test that started it would not end for the runner).
keeper_ready=$WINEPREFIX/desktop-keeper.ready
rm -f "$keeper_ready"
"$SONVELO_WINE" "$build/$wintree/bin/desktop_keeper.exe" "Z:$keeper_ready" >/dev/null 2>&1 </dev/null &
for _ in $(seq 300); do [ -f "$keeper_ready" ] && break; sleep 0.1; done
[ -f "$keeper_ready" ] || echo "warning: the desktop keeper did not start" >&2

# Every tree has tests: one without any is a fault of the build, not a pass.
status=0 tested=
for tree in native "$wintree" win32 win64; do
    case " $tested " in *" $tree "*) continue ;; esac
    tested+=" $tree"
    echo "== tests: $tree"
    ctest --test-dir "$build/$tree" --output-on-failure --no-tests=error -j "$(nproc)" || status=1
done

# The shipped 32-bit build where it cannot run here: its own suite under
# 32-bit Wine in an emulated machine.
if [ "$wintree" != win32 ]; then
    echo "== tests: i686"
    "$root/tools/test-i686.sh" "$build/win32" || status=1
fi
exit $status
