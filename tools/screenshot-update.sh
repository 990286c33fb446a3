#!/bin/bash
# Shows the update dialog after a check that found an update of two files
# (the dialog test's case, against the update server stand-in, under Wine's
# X11 driver on a virtual display) and keeps its picture for review as a PNG.
#   tools/screenshot-update.sh [OUTPUT.png]    (default: $build/<tree>/update-dialog.png)
#   tools/screenshot-update.sh TEST_PROGRAM OUTPUT.png
# TEST_PROGRAM is a built win_update_dialog_tests.exe; its tree decides the
# Wine prefix (screenshot-prefix beside bin/, drawn on X; the tests' prefixes
# keep the null driver).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
if [ $# -ge 2 ]; then
    program=$(realpath "$1")
    output=$(realpath -m "$2")
else
    tree=$(source "$root/tools/wine-arch.sh" && echo "$sonvelo_wine_tree")
    [ -f "$build/$tree/CMakeCache.txt" ] || "$root/tools/build.sh" >/dev/null
    cmake --build "$build/$tree" --target win_update_dialog_tests -j "$(nproc)" >/dev/null
    program=$build/$tree/bin/win_update_dialog_tests.exe
    output=$(realpath -m "${1:-$build/$tree/update-dialog.png}")
fi
tree=$(dirname "$(dirname "$program")")
case $(basename "$tree") in win32) export SONVELO_WINE_ARCH=i686 ;; *) export SONVELO_WINE_ARCH=x86_64 ;; esac
export WINEPREFIX=$tree/screenshot-prefix SONVELO_DISPLAY=x11
source "$root/tools/wine-env.sh"
source "$root/tools/xvfb.sh"

state=$tree/screenshot-update-server
cleanup() {
    /usr/bin/python3 "$root/tests/win/stand-ins/update_server.py" stop "$state" >/dev/null 2>&1 || true
    sonvelo_server_stop 2>/dev/null || true
    sonvelo_xvfb_stop
}
trap cleanup EXIT

sonvelo_xvfb_start 800x600
/usr/bin/python3 "$root/tests/win/stand-ins/update_server.py" start "$state" >/dev/null
sonvelo_prefix_ensure
sonvelo_server_start
sonvelo_desktop_hold "$(dirname "$program")" || { echo "screenshot: no window can be made on the desktop" >&2; exit 1; }
bmp=${output%.png}.bmp
rm -f "$bmp" "$output"
SONVELO_UPDATE_SERVER=$state SONVELO_UPDATE_SCREENSHOT="Z:${bmp//\//\\}" \
    "$SONVELO_WINE" "$program" --gtest_filter='UpdateDialogTest.ShowsTheUpdateAndDownloadsItWithProgress'
[ -s "$bmp" ] || { echo "screenshot: no picture of the dialog" >&2; exit 1; }
ffmpeg -loglevel error -y -i "$bmp" "$output"
rm -f "$bmp"
# A drawn dialog has its picture, its face and dark text: more than two colours.
colours=$(ffmpeg -loglevel error -i "$output" -f rawvideo -pix_fmt rgb24 - | od -An -v -tx1 -w3 | sort -u | wc -l)
[ "$colours" -gt 2 ] || { echo "screenshot: the picture is blank" >&2; exit 1; }
echo "screenshot: $output"
