#!/bin/bash
# Saves two screenshots of a form of the control set's progress bars and
# labels, drawn on a virtual X display: classic, and with Wine's own visual
# style switched on in a prefix of its own.
#   tools/screenshot-controls.sh [FOLDER]     (default: $build/win64)
# Writes controls-classic.png and controls-themed.png into FOLDER.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
export SONVELO_WINE_ARCH=x86_64
out=$(realpath -m "${1:-$build/win64}")
mkdir -p "$out"

[ -f "$build/win64/CMakeCache.txt" ] || "$root/tools/build.sh" >/dev/null
cmake --build "$build/win64" --target controls_showcase -j 2 >/dev/null
export WINEPREFIX=$build/win64/showcase-prefix SONVELO_DISPLAY=x11
source "$root/tools/wine-env.sh"
source "$root/tools/xvfb.sh"

cleanup() {
    sonvelo_server_stop 2>/dev/null || true
    sonvelo_xvfb_stop
}
trap cleanup EXIT

sonvelo_xvfb_start 560x380

sonvelo_prefix_ensure
sonvelo_server_start
theme='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
for look in classic themed; do
    if [ "$look" = themed ]; then
        sonvelo_reg "$theme" /v ThemeActive /t REG_SZ /d 1
        sonvelo_reg "$theme" /v DllName /t REG_SZ /d 'C:\windows\resources\themes\light\light.msstyles'
        sonvelo_reg "$theme" /v ColorName /t REG_SZ /d Blue
        sonvelo_reg "$theme" /v SizeName /t REG_SZ /d NormalSize
    else
        sonvelo_reg "$theme" /v ThemeActive /t REG_SZ /d 0
    fi
    "$SONVELO_WINE" "$build/win64/bin/controls_showcase.exe" "$look" 20 >/dev/null 2>&1 &
    program=$!
    # Start-up is slow on a loaded machine.
    sleep 15
    rm -f "$out/controls-$look.png"
    ffmpeg -loglevel error -f x11grab -video_size 560x380 -i "$DISPLAY" -frames:v 1 "$out/controls-$look.png"
    wait "$program" || true
    echo "screenshot: $out/controls-$look.png"
done
