#!/bin/bash
# Sets up, builds and starts the monitor under Wine (on an X display: the
# current one, or a virtual one when there is none). Run as root, it also
# starts a simulated recorder (two channels at 198.18.0.2 in a network
# namespace of its own) that places and hangs up calls while the monitor runs;
# both channels are on alert, so the monitor listens to every call. Sound goes
# to the machine's sound card when it has one, else through a paced sound card
# (tools/paced-card.sh, in real time) into $WINEPREFIX/capture.raw: the whole
# run as heard, silence included (16-bit mono at 8 kHz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}

# SONVELO_RUN_PREBUILT=1 runs what build/ holds without setting up and building.
if [ "${SONVELO_RUN_PREBUILT:-}" != 1 ]; then
    "$root/tools/setup.sh"
    "$root/tools/build.sh"
fi

source "$root/tools/wine-arch.sh"
tree=$sonvelo_wine_tree
export WINEPREFIX=$build/$tree/run-prefix SONVELO_DISPLAY=x11
sound_card=
compgen -G '/dev/snd/pcmC*p' >/dev/null && sound_card=1
# Without one, the paced card of the run (the prefix is switched to it).
unset SONVELO_PACED_CARD
[ -z "$sound_card" ] && export SONVELO_PACED_CARD=$build/$tree/run-card
source "$root/tools/wine-env.sh"
[ -n "$sound_card" ] && unset ALSA_CONFIG_PATH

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
    [ -n "${capture:-}" ] && kill "$capture" 2>/dev/null
    [ -n "${SONVELO_PACED_CARD:-}" ] && "$root/tools/paced-card.sh" stop "$SONVELO_PACED_CARD"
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
# The capture file holds this run alone, from the start of its card on.
if [ -z "$sound_card" ]; then
    "$root/tools/paced-card.sh" start "$SONVELO_PACED_CARD"
    "$root/tools/paced-card.sh" capture "$SONVELO_PACED_CARD" >"$WINEPREFIX/capture.raw" &
    capture=$!
fi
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
