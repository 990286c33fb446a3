#!/bin/bash
# Shows the crash reporter's classic dialog on a virtual X display (the dialog test's shipped
# case, under Wine's X11 driver) and keeps its picture for review as a PNG; then the detailed
# dialog its link opens, its General and Call Stack tabs as OUTPUT-general.png and
# OUTPUT-callstack.png.
#   tools/screenshot-crash-dialog.sh TEST_PROGRAM OUTPUT.png
# TEST_PROGRAM is the built win_crash_report_dialog_tests.exe (the detailed dialog's test
# program beside it); its tree decides the Wine prefix (screenshot-prefix beside bin/, drawn on
# X; the tests' prefixes keep the null driver).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "$1")
output=$(realpath -m "$2")
tree=$(dirname "$(dirname "$program")")
case $(basename "$tree") in win32) export SONVELO_WINE_ARCH=i686 ;; *) export SONVELO_WINE_ARCH=x86_64 ;; esac
export WINEPREFIX=$tree/screenshot-prefix SONVELO_DISPLAY=x11
source "$root/tools/wine-env.sh"
source "$root/tools/xvfb.sh"

cleanup() {
    sonvelo_server_stop 2>/dev/null || true
    sonvelo_xvfb_stop
}
trap cleanup EXIT

sonvelo_xvfb_start 800x600

sonvelo_prefix_ensure
sonvelo_server_start
sonvelo_desktop_hold "$(dirname "$program")" || { echo "screenshot: no window can be made on the desktop" >&2; exit 1; }
bmp=${output%.png}.bmp
rm -f "$bmp" "$output"
SONVELO_DIALOG_SCREENSHOT="Z:${bmp//\//\\}" \
    "$SONVELO_WINE" "$program" --gtest_filter='CrashReportDialog.ShippedClassicDialog*'
[ -s "$bmp" ] || { echo "screenshot: no picture of the dialog" >&2; exit 1; }
ffmpeg -loglevel error -y -i "$bmp" "$output"
rm -f "$bmp"
# A drawn dialog has its white band, its grey face and dark text: more than two colours.
colours=$(ffmpeg -loglevel error -i "$output" -f rawvideo -pix_fmt rgb24 - | od -An -v -tx1 -w3 | sort -u | wc -l)
[ "$colours" -gt 2 ] || { echo "screenshot: the picture is blank" >&2; exit 1; }
echo "screenshot: $output"

# The detailed dialog's General and Call Stack tabs.
detail=$(dirname "$program")/win_crash_report_detail_dialog_tests.exe
general=${output%.png}-general
callstack=${output%.png}-callstack
rm -f "$general.bmp" "$callstack.bmp" "$general.png" "$callstack.png"
SONVELO_DETAIL_SCREENSHOT_GENERAL="Z:${general//\//\\}.bmp" \
SONVELO_DETAIL_SCREENSHOT_CALLSTACK="Z:${callstack//\//\\}.bmp" \
    "$SONVELO_WINE" "$detail" \
    --gtest_filter='CrashReportDetailDialog.LinkOpensIt*:CrashReportDetailDialog.CallStackHeadings*'
for picture in "$general" "$callstack"; do
    [ -s "$picture.bmp" ] || { echo "screenshot: no picture of $picture" >&2; exit 1; }
    ffmpeg -loglevel error -y -i "$picture.bmp" "$picture.png"
    rm -f "$picture.bmp"
    echo "screenshot: $picture.png"
done
# The call stack's headings: the exception thread's in maroon, a running thread's in navy.
pixels=$(ffmpeg -loglevel error -i "$callstack.png" -f rawvideo -pix_fmt rgb24 - | od -An -v -tx1 -w3 | sort -u)
for colour in "80 00 00" "00 00 80"; do
    grep -q " $colour\$" <<<"$pixels" || { echo "screenshot: no heading in $colour" >&2; exit 1; }
done

