#!/bin/bash
# The paced test sound card: a private PulseAudio daemon whose one null sink
# (8 kHz, 16-bit mono) plays in real time; its monitor source gives back
# every sample played. A Wine prefix plays through it when SONVELO_PACED_CARD
# names the card's folder (wine-env.sh switches the prefix's driver).
#   paced-card.sh start DIR     starts the daemon (PID in DIR/pid, log in DIR/daemon.log)
#   paced-card.sh stop DIR      stops it
#   paced-card.sh capture DIR   writes what the card plays to stdout (raw s16le,
#                               8000 Hz mono, silence included) until killed
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
command=${1:?paced-card.sh start|stop|capture DIR}
mkdir -p "${2:?paced-card.sh $command DIR}"
export SONVELO_PACED_CARD=$(cd "$2" && pwd)
source "$tools/paced-card-env.sh"
card=$SONVELO_PACED_CARD

running() {
    [ -f "$card/pid" ] && kill -0 "$(cat "$card/pid")" 2>/dev/null
}

stop() {
    if running; then
        local pid
        pid=$(cat "$card/pid")
        kill "$pid"
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$card/pid"
}

case $command in
start)
    stop
    rm -rf "$card/run" "$card/state"
    mkdir -p "$card/run" "$card/state" "$card/conf" "$card/home"
    chmod 700 "$card/run"
    sed "s|RUNTIME_DIR|$card/run|" "$tools/paced-card/default.pa" >"$card/conf/default.pa"
    cp "$tools/paced-card/daemon.conf" "$tools/paced-card/client.conf" "$card/conf/"
    # Away from the caller's terminal and pipes: it outlives this script.
    HOME=$card/home setsid pulseaudio --daemonize=no --system=false -n -F "$card/conf/default.pa" \
        --use-pid-file=no --log-target="file:$card/daemon.log" </dev/null >/dev/null 2>&1 &
    echo $! >"$card/pid"
    for _ in $(seq 100); do
        if pactl info >/dev/null 2>&1; then exit 0; fi
        running || break
        sleep 0.2
    done
    echo "paced-card: the sound daemon does not answer (log: $card/daemon.log)" >&2
    stop
    exit 1
    ;;
stop)
    stop
    ;;
capture)
    exec parec -d nsink.monitor --format=s16le --rate=8000 --channels=1 --raw --latency-msec=20
    ;;
*)
    echo "paced-card.sh: unknown command $command" >&2
    exit 2
    ;;
esac
