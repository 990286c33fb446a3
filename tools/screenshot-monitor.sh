#!/bin/bash
# Takes a screenshot of the monitor's main window: the monitor runs under Wine
# on a virtual X display with two recorders in its list, one of them in a
# call, and the display is saved as a PNG.
#   tools/screenshot-monitor.sh [OUTPUT.png]     (default: $build/monitor.png)
# The call comes from a simulated recorder in the recorders' network
# namespace, which needs root; without it the window shows no call.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
output=$(realpath -m "${1:-$build/monitor.png}")

if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    export SONVELO_WINE_ARCH=i686 tree=win32
else
    export SONVELO_WINE_ARCH=x86_64 tree=win64
fi

"$root/tools/setup.sh"
# Only the program is needed: the trees are configured once, then it is built.
[ -f "$build/$tree/CMakeCache.txt" ] || "$root/tools/build.sh" >/dev/null
cmake --build "$build/$tree" --target Monitor SonveloXControl1 -j "$(nproc)" >/dev/null
# A prefix of its own that draws on X; the tests' prefixes keep the null driver.
export WINEPREFIX=$build/$tree/screenshot-prefix SONVELO_DISPLAY=x11
source "$root/tools/wine-env.sh"
source "$root/tools/xvfb.sh"

# A fresh program folder: two single-line recorders, the monitor pane shown.
run=$build/$tree/screenshot
rm -rf "$run"
mkdir -p "$run"
cp "$build/$tree/bin/Monitor.exe" "$build/$tree/bin/SonveloXControl1.dll" "$run/"
cp "$build/$tree/bin"/Lng_*.lng "$run/" 2>/dev/null || true
printf '%s\r\n' '[List]' 'Count=2' \
    '[0]' 'Name=Office(1)' 'IP=198.18.0.2' 'RecorderType=0' 'iChannel=0' 'Port=21' 'RegAllways=0' \
    '[1]' 'Name=Sales(1)' 'IP=198.18.0.3' 'RecorderType=0' 'iChannel=0' 'Port=21' 'RegAllways=0' \
    '[MainForm]' 'Left=20' 'Top=20' 'Width=960' 'Height=600' 'Panel1W=300' 'ListView1H=200' '[Tools]' 'ToolBHeight=72' > "$run/Monitor.ini"
printf '%s\r\n' '[ViewList]' 'ViewMonList=1' '[ColumnsList]' 'ListIP=1' > "$run/MonSettings.ini"

monitor= network=
cleanup() {
    [ -z "$monitor" ] || kill "$monitor" 2>/dev/null || true
    [ -n "$network" ] && "$root/tools/recorder/recorder-net.sh" down
    sonvelo_xvfb_stop
    sonvelo_server_stop 2>/dev/null || true
}
trap cleanup EXIT

sonvelo_xvfb_start 1024x700

sonvelo_prefix_ensure
sonvelo_server_start
sonvelo_desktop_hold "$build/$tree/bin" || { echo "screenshot: no window can be made on the desktop" >&2; exit 1; }
# The monitor creates the player control by its class.
(cd "$run" && "$SONVELO_WINE" regsvr32 /s SonveloXControl1.dll)
(cd "$run" && exec "$SONVELO_WINE" Monitor.exe >/dev/null 2>&1) &
monitor=$!

if [ "$(id -u)" = 0 ]; then
    "$root/tools/recorder/recorder-net.sh" up 2
    network=1
    text=$(cd "$root/tools/recorder" && /usr/bin/python3 -c 'import recorder_sim; print(recorder_sim.call_text(0, "0301555123"))')
    # The window answers once it is up; until then the datagram goes unanswered.
    answered=
    for _ in $(seq 60); do
        reply=$("$root/tools/recorder/recorder-net.sh" exec /usr/bin/python3 "$root/tools/recorder/recorder_sim.py" \
            notify --address 198.18.0.2 --text "$text" --ack-timeout 1)
        case $reply in ack*) answered=1; break ;; esac
    done
    [ -n "$answered" ] || echo "screenshot: the monitor did not answer the call notification" >&2
else
    echo "screenshot: not root, so no simulated recorder and no call" >&2
    sleep 10
fi
# Time to draw the lists after the notification.
sleep 3
rm -f "$output"
ffmpeg -loglevel error -f x11grab -video_size 1024x700 -i "$DISPLAY" -frames:v 1 "$output"
echo "screenshot: $output"
