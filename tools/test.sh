#!/bin/bash
# Sets up, builds and runs every test: the native unit tests, then the Windows
# tests under Wine, then the checks of the shipped deliverables.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}

"$root/tools/setup.sh"
"$root/tools/build.sh"

# The Windows tests run in the 64-bit build unless asked for the 32-bit one
# (which needs a machine that executes 32-bit code).
export SONVELO_WINE_ARCH=${SONVELO_WINE_ARCH:-x86_64}
if [ "$SONVELO_WINE_ARCH" = i686 ]; then wintree=win32; else wintree=win64; fi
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

status=0
for tree in native "$wintree" win32; do
    [ "$tree" = win32 ] && [ "$wintree" = win32 ] && continue
    echo "== tests: $tree"
    ctest --test-dir "$build/$tree" --output-on-failure -j "$(nproc)" || status=1
done

# The shipped 32-bit build under 32-bit Wine: its own suite, in an emulated
# machine where this one cannot execute 32-bit code (tools/test-i686.sh).
if [ "$wintree" != win32 ]; then
    echo "== tests: i686"
    "$root/tools/test-i686.sh" "$build/win32" || status=1
fi
exit $status
