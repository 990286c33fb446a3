#!/usr/bin/python3
"""A simulated recorder: sends notification datagrams from its own address,
port 1001, to the station's port 1001, and records the acknowledgements.

Runs inside the recorders' network namespace (see recorder-net.sh):
    recorder_sim.py notify --address 198.18.0.2 --text "..." [--station 198.18.0.1]
                           [--source-port 1001] [--ack-timeout 3] [--pad-to N]
Prints one line per acknowledgement: "ack <hex bytes> from <address>:<port>",
or "no-ack" when none arrived in time. Exit status 0 either way.
"""

import argparse
import socket
import sys

NOTIFY_PORT = 1001


def notify(args):
    payload = args.text.encode("latin-1")
    if args.pad_to:
        payload = payload.ljust(args.pad_to, b"\0")
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        sock.bind((args.address, args.source_port))
        sock.settimeout(args.ack_timeout)
        sock.sendto(payload, (args.station, NOTIFY_PORT))
        if args.ack_timeout <= 0:
            return
        try:
            data, (host, port) = sock.recvfrom(2048)
        except socket.timeout:
            print("no-ack", flush=True)
            return
        print(f"ack {data.hex()} from {host}:{port}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    sub = parser.add_subparsers(dest="command", required=True)
    n = sub.add_parser("notify")
    n.add_argument("--address", required=True, help="this recorder's address")
    n.add_argument("--station", default="198.18.0.1")
    n.add_argument("--text", required=True, help="notification text (latin-1)")
    n.add_argument("--source-port", type=int, default=NOTIFY_PORT)
    n.add_argument("--ack-timeout", type=float, default=3.0)
    n.add_argument("--pad-to", type=int, default=0, help="pad the datagram with bytes 0")
    args = parser.parse_args()
    if args.command == "notify":
        notify(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
