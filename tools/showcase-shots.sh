#!/bin/bash
# Screenshots of a showcase program's form, themed and classic, drawn under
# Wine on a virtual X display (a prefix of its own that draws on X, with
# Wine's own visual style switched on in its registry for the themed look;
# the tests' prefixes keep the null driver):
#   tools/showcase-shots.sh TARGET TITLE WIDTHxHEIGHT NAME [OUTPUT-DIR]
# runs bin/TARGET.exe of the win64 build with "themed" and "classic", waits
# for the window "TITLE (themed)" / "TITLE (classic)" and writes
# OUTPUT-DIR/NAME-themed.png and NAME-classic.png (default: $build/win64).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
target=$1 title=$2 size=$3 name=$4
out=$(realpath -m "${5:-$build/win64}")
mkdir -p "$out"

export SONVELO_WINE_ARCH=x86_64
[ -f "$build/win64/CMakeCache.txt" ] || "$root/tools/build.sh" >/dev/null
cmake --build "$build/win64" --target "$target" -j 2 >/dev/null
export WINEPREFIX=$build/win64/screenshot-prefix SONVELO_DISPLAY=x11
source "$root/tools/wine-env.sh"
source "$root/tools/xvfb.sh"

program=
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    sonvelo_xvfb_stop
    sonvelo_server_stop 2>/dev/null || true
}
trap cleanup EXIT

sonvelo_xvfb_start "$size"
sonvelo_prefix_ensure
sonvelo_server_start
theme='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
for look in themed classic; do
    if [ "$look" = themed ]; then
        sonvelo_reg "$theme" /v ThemeActive /t REG_SZ /d 1
        sonvelo_reg "$theme" /v DllName /t REG_SZ /d 'C:\windows\resources\themes\light\light.msstyles'
        sonvelo_reg "$theme" /v ColorName /t REG_SZ /d Blue
        sonvelo_reg "$theme" /v SizeName /t REG_SZ /d NormalSize
    else
        sonvelo_reg "$theme" /v ThemeActive /t REG_SZ /d 0
    fi
    ("$SONVELO_WINE" "$build/win64/bin/$target.exe" "$look" 120 >/dev/null 2>&1) &
    program=$!
    # Until the form is on the display (start-up is slow on a loaded
    # machine), then time to paint.
    for _ in $(seq 200); do
        xwininfo -root -tree 2>/dev/null | grep -q "$title ($look)" && break
        sleep 0.3
    done
    sleep 3
    rm -f "$out/$name-$look.png"
    ffmpeg -loglevel error -f x11grab -video_size "$size" -i "$DISPLAY" -frames:v 1 "$out/$name-$look.png"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=
    "$SONVELO_WINE" taskkill /f /im "$target.exe" >/dev/null 2>&1 || true
    echo "screenshot: $out/$name-$look.png"
done
