#!/bin/bash
# The simulated recorders' own network: a namespace joined to the station by a
# veth pair. The station (the monitor under Wine) stays in the caller's
# namespace (the main one, or a test's own) at 198.18.0.1; recorder N has
# 198.18.0.(N+1). SONVELO_RECORDER_NS names the recorders' namespace.
#   recorder-net.sh up [COUNT]   create (idempotent), COUNT recorder addresses (default 4)
#   recorder-net.sh down         remove
#   recorder-net.sh exec CMD...  run a command inside the recorders' namespace
# Needs root.
set -euo pipefail
ns=${SONVELO_RECORDER_NS:-sonvelo-rec}
station_if=sv-station
recorder_if=sv-recorder
station=198.18.0.1

case ${1:-} in
up)
    count=${2:-4}
    if [ ! -e "/run/netns/$ns" ]; then
        ip netns add "$ns"
        ip link add "$station_if" type veth peer name "$recorder_if"
        ip link set "$recorder_if" netns "$ns"
        ip addr add "$station/24" dev "$station_if"
        ip link set "$station_if" up
        ip netns exec "$ns" ip link set lo up
        ip netns exec "$ns" ip link set "$recorder_if" up
    fi
    for ((n = 1; n <= count; n++)); do
        ip netns exec "$ns" ip addr replace "198.18.0.$((n + 1))/24" dev "$recorder_if"
    done
    ;;
down)
    ip link del "$station_if" 2>/dev/null || true
    ip netns del "$ns" 2>/dev/null || true
    ;;
exec)
    shift
    exec ip netns exec "$ns" "$@"
    ;;
*)
    echo "usage: $0 up [COUNT] | down | exec CMD..." >&2
    exit 2
    ;;
esac
