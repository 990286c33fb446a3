#!/usr/bin/python3
"""A simulated recorder: sends notification datagrams from its own address,
port 1001, to the station's port 1001, and records the acknowledgements.

Runs inside the recorders' network namespace (see recorder-net.sh):
    recorder_sim.py notify --address 198.18.0.2 --text "..." [--station 198.18.0.1]
                           [--source-port 1001] [--ack-timeout 3] [--pad-to N] [--print-time]
Prints one line per acknowledgement: "ack <hex bytes> from <address>:<port>"
(with --print-time followed by " sent <wall-clock seconds of the sending>"),
or "no-ack" when none arrived in time. Exit status 0 either way.

    recorder_sim.py script --steps FILE [--station 198.18.0.1]
FILE holds a JSON list of datagrams to send in order, each
{"address": A, "text": T, "source_port": 1001, "pad_to": 0, "hex": H,
 "ack_timeout": 3}; "hex" (raw bytes) replaces "text". Every address keeps one
socket on port 1001 for the whole run, so an acknowledgement is seen whatever
port the datagram left from. Prints one JSON line per step:
{"step": i, "ack": <hex> or null, "from": "host:port" or null}.

    recorder_sim.py demo [--address 198.18.0.2] [--channels 0 1]
                         [--call-seconds 15] [--pause-seconds 10]
                         [--ftp-port 21] [--ftp-root DIR]
Calls on the given channels in turn, each hung up after a while, until
stopped; the first call once the station has registered with the recorder
(its notification sent again every 2 seconds until acknowledged). Prints one line per notification:
"NV call channel C: acknowledged" (or "no acknowledgement"), likewise
"HANGUP channel C: ...". Its FTP server (user "[PVJD]", any password) serves the listing and
the channel file of each call while it grows. The calls are recorded in
G.711 A-law at its real byte rate: a few spoken words (espeak-ng and ffmpeg;
left out without them), then a tune.

    recorder_sim.py soak --state DIR --recorder ADDRESS [...] [--channels 3]
                         [--seconds 1800] [--shortest 3] [--longest 60]
                         [--password PW] [--seed N]
The recorders of a soak, calling on every channel until the time is up (see
soak_calls.py); one JSON line per event.

    recorder_sim.py ftp --state DIR --server ADDRESS:PORT[:FAULT] [...]
                        [--password PW] [--thief-address A] [--close-after N]
                        [--background | --stop]
FTP servers of recorders (see recorder_ftp.py for the faults), one per
--server; port 0 takes a free port. DIR/servers.txt lists them, one line
each: "<fault> <address> <port> <folder>", the folder (under DIR) holding
what the server serves; every server logs to DIR/ftp.log. DIR/full-disk holds
a station's "Reg.fil" that cannot be written: it leads to /dev/full, a disk
that is always full. Runs until stopped; --background
returns once every server listens (DIR/ready), --stop ends the one started
for DIR.
"""

import argparse
import itertools
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import recorder_ftp
import recording_audio

NOTIFY_PORT = 1001


def notify(args):
    payload = args.text.encode("latin-1")
    if args.pad_to:
        payload = payload.ljust(args.pad_to, b"\0")
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        sock.bind((args.address, args.source_port))
        sock.settimeout(args.ack_timeout)
        sent = time.time()
        sock.sendto(payload, (args.station, NOTIFY_PORT))
        if args.ack_timeout <= 0:
            return
        try:
            data, (host, port) = sock.recvfrom(2048)
        except socket.timeout:
            print("no-ack", flush=True)
            return
        print(f"ack {data.hex()} from {host}:{port}" + (f" sent {sent:.3f}" if args.print_time else ""), flush=True)


def payload_of(step):
    if "hex" in step:
        payload = bytes.fromhex(step["hex"])
    else:
        payload = step["text"].encode("latin-1")
    return payload.ljust(step.get("pad_to", 0), b"\0")


def script(args):
    with open(args.steps, encoding="utf-8") as f:
        steps = json.load(f)
    listeners = {}
    try:
        for step in steps:
            if step["address"] not in listeners:
                sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                sock.bind((step["address"], NOTIFY_PORT))
                listeners[step["address"]] = sock
        for i, step in enumerate(steps):
            listener = listeners[step["address"]]
            port = step.get("source_port", NOTIFY_PORT)
            if port == NOTIFY_PORT:
                listener.sendto(payload_of(step), (args.station, NOTIFY_PORT))
            else:
                with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sender:
                    sender.bind((step["address"], port))
                    sender.sendto(payload_of(step), (args.station, NOTIFY_PORT))
            ready, _, _ = select.select([listener], [], [], step.get("ack_timeout", 3.0))
            result = {"step": i, "ack": None, "from": None}
            if ready:
                data, (host, from_port) = listener.recvfrom(65536)
                result.update(ack=data.hex(), **{"from": f"{host}:{from_port}"})
            print(json.dumps(result), flush=True)
    finally:
        for sock in listeners.values():
            sock.close()


def call_text(channel, number, encoding="N"):
    """A call notification as a recorder sends it: the current date and time,
    no card, the encoding (G.711 A-law unless told), device 01, incoming."""
    now = time.localtime()
    digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    date = digits[now.tm_year - 2000] + digits[now.tm_mon] + digits[now.tm_mday]
    clock = digits[now.tm_hour] + f"{now.tm_min:02d}" + digits[now.tm_sec // 2]
    return f"NV{date}{clock}______{encoding}01{digits[channel]}I{number:<15.15}"


def call_audio(call, channel, seconds):
    """What the demo recorder records of a call, in A-law: a few words, then
    a tune with a pause after each round."""
    words = recording_audio.speech(f"Call {call} on channel {channel}. The simulated recorder speaking.") or b""
    tune = recording_audio.tone_sequence([523, 659, 784, 1047, 784, 659], 0.2) + recording_audio.tone(0, 0.6)
    size = int(seconds * recording_audio.RATE)
    audio = words + recording_audio.tone(0, 0.4)
    while len(audio) < size:
        audio += tune
    return audio[:size]


def exchange(sock, payload, station, seconds):
    """Sends a notification and waits up to seconds for its acknowledgement
    (the same bytes back; late acknowledgements of earlier ones are passed
    over). True when it came."""
    sock.sendto(payload, (station, NOTIFY_PORT))
    deadline = time.monotonic() + seconds
    while True:
        ready, _, _ = select.select([sock], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            return False
        if sock.recvfrom(2048)[0] == payload:
            return True


def station_registered(log_path):
    """Whether a session of the station with the FTP server has ended."""
    try:
        with open(log_path, encoding="latin-1") as f:
            return any(line.split("\t")[3:4] == ["close"] for line in f)
    except FileNotFoundError:
        return False


def demo(args):
    """Calls on the recorder's channels in turn, each hung up when its
    recording is written, until stopped. The first call is placed once the
    station has answered: its start-up registration with this recorder has
    ended (before, it would not listen), and the call's notification goes
    again every 2 seconds until acknowledged."""
    root = args.ftp_root or tempfile.mkdtemp(prefix="recorder-")
    log_path = os.path.join(root, "ftp.log")
    log = recorder_ftp.CommandLog(log_path)
    server = recorder_ftp.make_server(args.address, args.ftp_port, None, root, log)
    recorder_ftp.serve_in_background(server)
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        sock.bind((args.address, NOTIFY_PORT))
        for round_ in itertools.count():
            channel = args.channels[round_ % len(args.channels)]
            text = call_text(channel, f"0301{round_ % 10000:06d}").encode("latin-1")
            audio = call_audio(round_ + 1, channel, args.call_seconds)
            if round_ == 0:
                print(f"NV call channel {channel}: waiting for the station", flush=True)
                while not station_registered(log_path):
                    time.sleep(0.5)
                time.sleep(1.0)  # the station ends its registration run after the session
            recording = recorder_ftp.StreamedRecording.g711(root, channel, audio)
            acknowledged = exchange(sock, text, args.station, 2.0)
            while round_ == 0 and not acknowledged:
                acknowledged = exchange(sock, text, args.station, 2.0)
            print(f"NV call channel {channel}: {'acknowledged' if acknowledged else 'no acknowledgement'}",
                  flush=True)
            recording.finished.wait(recording.seconds + 10)
            acknowledged = exchange(sock, b"HANGUP_" + text, args.station, 2.0)
            print(f"HANGUP channel {channel}: {'acknowledged' if acknowledged else 'no acknowledgement'}",
                  flush=True)
            recording.end()
            time.sleep(args.pause_seconds)


def ftp(args):
    state = os.path.abspath(args.state)
    pid_file = os.path.join(state, "pid")
    if args.stop:
        if os.path.exists(pid_file):
            try:
                os.kill(int(open(pid_file).read()), signal.SIGTERM)
            except (ProcessLookupError, ValueError):
                pass
            os.remove(pid_file)
        return 0
    os.makedirs(state, exist_ok=True)
    ready = os.path.join(state, "ready")
    if args.background:
        if os.path.exists(ready):
            os.remove(ready)
        argv = [os.path.abspath(__file__)] + [a for a in sys.argv[1:] if a != "--background"]
        # Detached, with no handle on the caller's output, so the caller can end.
        subprocess.Popen([sys.executable] + argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, start_new_session=True)
        for _ in range(200):
            if os.path.exists(ready):
                return 0
            time.sleep(0.05)
        print("recorder FTP servers did not start", file=sys.stderr)
        return 1

    full_disk = os.path.join(state, "full-disk")
    shutil.rmtree(full_disk, ignore_errors=True)
    os.makedirs(full_disk)
    os.symlink("/dev/full", os.path.join(full_disk, "Reg.fil"))
    log_path = os.path.join(state, "ftp.log")
    if os.path.exists(log_path):
        os.remove(log_path)
    log = recorder_ftp.CommandLog(log_path)
    servers = []
    listed = []
    for n, listed_server in enumerate(args.server):
        address, port, *fault = listed_server.split(":")
        fault = fault[0] if fault else "none"
        root = os.path.join(state, f"root-{n}")
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root)
        server = recorder_ftp.make_server(address, int(port), args.password, root, log, fault,
                                          args.close_after, args.thief_address)
        port = recorder_ftp.server_port(server) if server else int(port)
        recorder_ftp.serve_in_background(server)
        servers.append(server)
        listed.append(f"{fault} {address} {port} root-{n}\n")
    with open(os.path.join(state, "servers.txt"), "w") as f:
        f.writelines(listed)
    with open(pid_file, "w") as f:
        f.write(str(os.getpid()))
    open(ready, "w").close()
    stopped = []
    signal.signal(signal.SIGTERM, lambda *_: stopped.append(True))
    # A server left behind ends by itself after an hour.
    deadline = time.monotonic() + 3600
    while not stopped and time.monotonic() < deadline:
        time.sleep(0.2)
    for server in servers:
        recorder_ftp.stop(server)
    return 0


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
    n.add_argument("--print-time", action="store_true", help="tell when the datagram was sent")
    s = sub.add_parser("script")
    s.add_argument("--steps", required=True, help="JSON file of the datagrams to send")
    s.add_argument("--station", default="198.18.0.1")
    d = sub.add_parser("demo")
    d.add_argument("--address", default="198.18.0.2")
    d.add_argument("--station", default="198.18.0.1")
    d.add_argument("--channels", type=int, nargs="+", default=[0, 1])
    d.add_argument("--call-seconds", type=float, default=15.0)
    d.add_argument("--pause-seconds", type=float, default=10.0)
    d.add_argument("--ftp-port", type=int, default=21)
    d.add_argument("--ftp-root", help="folder of the channel files (default: a new temporary one)")
    k = sub.add_parser("soak")
    k.add_argument("--state", required=True, help="folder of the servers' roots and log")
    k.add_argument("--recorder", action="append", default=[], help="a recorder's address")
    k.add_argument("--station", default="198.18.0.1")
    k.add_argument("--channels", type=int, default=3, help="channels per recorder")
    k.add_argument("--seconds", type=float, default=1800.0, help="how long calls are placed")
    k.add_argument("--shortest", type=float, default=3.0, help="seconds of the shortest call")
    k.add_argument("--longest", type=float, default=60.0, help="seconds of the longest call")
    k.add_argument("--password", default="")
    k.add_argument("--seed", type=int, default=1)
    f = sub.add_parser("ftp")
    f.add_argument("--state", required=True, help="folder of the servers' roots, log and pid")
    f.add_argument("--server", action="append", default=[], help="ADDRESS:PORT[:FAULT]")
    f.add_argument("--password", default="", help="the recorders' password")
    f.add_argument("--thief-address", help="address the fault 'thief' connects from")
    f.add_argument("--close-after", type=int, default=4000, help="bytes of a RETR before close-mid-transfer")
    f.add_argument("--background", action="store_true")
    f.add_argument("--stop", action="store_true")
    args = parser.parse_args()
    if args.command == "demo":
        demo(args)
    elif args.command == "notify":
        notify(args)
    elif args.command == "script":
        script(args)
    elif args.command == "ftp":
        return ftp(args)
    elif args.command == "soak":
        import soak_calls
        soak_calls.soak(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
