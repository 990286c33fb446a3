#!/bin/bash
# Sets up, builds and starts the monitor under Wine (on an X display: the
# current one, or a virtual one when there is none). Run as root, it also
# starts a simulated recorder (two channels at 198.18.0.2 in a network
# namespace of its own) that places and hangs up calls while the monitor runs;
# both channels are on alert, so the monitor listens to every call. Sound goes
# to the machine's sound card when it has one, else to $WINEPREFIX/capture.raw.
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
# A machine with a sound card plays through it.
if compgen -G '/dev/snd/pcmC*p' >/dev/null; then
    unset ALSA_CONFIG_PATH
fi

# The monitor keeps its files next to its program: run it from a folder of its own.
run=$build/$tree/run
mkdir -p "$run"
cp "$build/$tree/bin/Monitor.exe" "$build/$tree/bin/SonveloXControl1.dll" "$build/$tree/bin/mp3decdr.dll" "$build/$tree/bin"/dummy*.wav "$build/$tree/bin"/Lng_*.lng "$run/"
if [ ! -f "$run/Monitor.ini" ]; then
    printf '%s\r\n' '[List]' 'Count=2' \
        '[0]' 'Name=Simulated(0)' 'IP=198.18.0.2' 'RecorderType=1' 'iChannel=0' 'RegAllways=1' 'PrevState=2' \
        '[1]' 'Name=Simulated(1)' 'IP=198.18.0.2' 'RecorderType=1' 'iChannel=1' 'RegAllways=1' 'PrevState=2' \
        > "$run/Monitor.ini"
fi

cleanup() {
    [ -n "${recorder:-}" ] && kill "$recorder" 2>/dev/null
    [ -n "${recorder:-}" ] && "$root/tools/recorder/recorder-net.sh" down
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:77
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp &
    xvfb=$!
    sleep 1
fi
sonvelo_prefix_ensure
# The monitor creates the player control by its class: register the run folder's copy.
(cd "$run" && "$SONVELO_WINE" regsvr32 /s SonveloXControl1.dll)

if [ "$(id -u)" = 0 ]; then
    "$root/tools/recorder/recorder-net.sh" up 1
    "$root/tools/recorder/recorder-net.sh" exec /usr/bin/python3 "$root/tools/recorder/recorder_sim.py" \
        demo --address 198.18.0.2 --channels 0 1 &
    recorder=$!
else
    echo "run-monitor: not root, so no simulated recorder" >&2
fi

cd "$run"
"$SONVELO_WINE" Monitor.exe
