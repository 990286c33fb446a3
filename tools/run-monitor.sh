#!/bin/bash
# Sets up, builds and starts the monitor under Wine (on an X display: the
# current one, or a virtual one when there is none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}

"$root/tools/setup.sh"
"$root/tools/build.sh"

if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    export SONVELO_WINE_ARCH=i686 tree=win32
else
    export SONVELO_WINE_ARCH=x86_64 tree=win64
fi
export WINEPREFIX=$build/$tree/run-prefix SONVELO_DISPLAY=x11
source "$root/tools/wine-env.sh"

if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:77
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    sleep 1
fi
sonvelo_prefix_ensure
cd "$build/$tree/bin"
"$SONVELO_WINE" Monitor.exe
