#!/bin/bash
# Screenshots of a form of speed buttons (every face style, a group, a
# disabled, a split and a held button), themed and classic, drawn under Wine
# on a virtual X display:
#   tools/screenshot-buttons.sh [OUTPUT-DIR]   (default: $build; buttons-themed.png, buttons-classic.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
out=$(realpath -m "${1:-$build}")
mkdir -p "$out"

export SONVELO_WINE_ARCH=x86_64 tree=win64
[ -f "$build/$tree/CMakeCache.txt" ] || "$root/tools/build.sh" >/dev/null
cmake --build "$build/$tree" --target ButtonShowcase -j2 >/dev/null
# A prefix of its own that draws on X; the tests' prefixes keep the null driver.
export WINEPREFIX=$build/$tree/screenshot-prefix SONVELO_DISPLAY=x11
source "$root/tools/wine-env.sh"
source "$root/tools/xvfb.sh"

program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    sonvelo_xvfb_stop
    sonvelo_server_stop 2>/dev/null || true
}
trap cleanup EXIT

sonvelo_xvfb_start 640x400

sonvelo_prefix_ensure
sonvelo_server_start
for look in themed classic; do
    arg=; [ "$look" = classic ] && arg=classic
    ("$SONVELO_WINE" "$build/$tree/bin/ButtonShowcase.exe" $arg >/dev/null 2>&1) &
    program=$!
    # Until the form is on the display, then time to paint.
    for _ in $(seq 100); do
        xwininfo -root -tree 2>/dev/null | grep -q "Speed buttons ($look)" && break
        sleep 0.3
    done
    sleep 2
    rm -f "$out/buttons-$look.png"
    ffmpeg -loglevel error -f x11grab -video_size 640x400 -i "$DISPLAY" -frames:v 1 "$out/buttons-$look.png"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=
    "$SONVELO_WINE" taskkill /f /im ButtonShowcase.exe >/dev/null 2>&1 || true
    echo "screenshot: $out/buttons-$look.png"
done
