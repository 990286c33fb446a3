#!/usr/bin/python3
"""End to end: the monitor under Wine hears simulated recorders on their own
network namespace, acknowledges and moves its entries, and keeps quiet towards
anything it must not answer.

    call_notifications_test.py PREFIX BIN_DIR WORK_DIR
PREFIX: the Wine prefix; BIN_DIR holds Monitor.exe and WindowWatch.exe.
Needs root (network namespace, port 1001). Every wait is bounded.
"""

import json
import os
import random
import shutil
import subprocess
import sys

from monitor_bench import (NET, SIM, MonitorRun, check, exit_status, ini_states, notify, port_1001_bound,
                           recorders_network, wait_until)

RECORDER = "198.18.0.2"
STRANGER = "198.18.0.3"
# 35 characters: channel given by column 19, Talvoric "A", incoming.
def call(channel):
    return f"NV7B59305______A01{channel}I0123456789     "

MONITOR_INI = """[List]
Count=3
[0]
Name=Line three
IP=198.18.0.2
RecorderType=1
iChannel=3
RegAllways=0
[1]
Name=Line four
IP=198.18.0.2
RecorderType=1
iChannel=4
RegAllways=0
[2]
Name=Line five
IP=198.18.0.2
RecorderType=1
iChannel=5
RegAllways=0
"""


def send_steps(work, steps, seconds):
    """Sends the datagrams of the steps from the recorders' side; the result
    of each (its acknowledgement)."""
    steps_file = os.path.join(work, "steps.json")
    with open(steps_file, "w") as f:
        json.dump(steps, f)
    out = subprocess.run(["bash", NET, "exec", "/usr/bin/python3", SIM, "script", "--steps", steps_file],
                         capture_output=True, text=True, timeout=seconds)
    results = [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]
    check(len(results) == len(steps), f"the stand-in ran every step ({out.stderr.strip()})")
    return results


def run(prefix, bin_dir, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copy(os.path.join(bin_dir, "Monitor.exe"), work)
    with open(os.path.join(work, "Monitor.ini"), "w", newline="\r\n") as f:
        f.write(MONITOR_INI)

    # Another test run on this machine may hold the port for a while.
    if not wait_until(lambda: not port_1001_bound(), 180):
        check(False, "UDP port 1001 is free before the monitor starts")
        return
    monitor = MonitorRun(prefix, bin_dir, work)
    try:
        check(monitor.next_watch_line(60) == "ready", "the monitor's main window comes up")
        check(wait_until(port_1001_bound, 30), "the monitor binds UDP port 1001")

        steps = [
            {"address": RECORDER, "text": call(3)},                                   # 0 call start
            {"address": RECORDER, "text": call(5), "source_port": 1002, "ack_timeout": 1.0},  # 1 wrong port
            {"address": STRANGER, "text": call(3), "ack_timeout": 1.0},               # 2 unknown sender
            {"address": RECORDER, "text": call(4).ljust(120), "ack_timeout": 1.0},    # 3 120 bytes
            {"address": RECORDER, "text": call(4), "pad_to": 40},                     # 4 next one heard
            {"address": RECORDER, "text": "HANGUP_" + call(3)},                       # 5 hang-up
            {"address": RECORDER, "text": call(7)},                                   # 6 channel not listed
        ]
        results = send_steps(work, steps, 60)
        if len(results) != len(steps):
            return
        station = "198.18.0.1:1001"
        for i in (0, 4, 5, 6):
            text = steps[i]["text"].encode("latin-1")
            check(results[i]["ack"] == text.hex() and results[i]["from"] == station,
                  f"step {i}: the exact text comes back from the station's port 1001 ({results[i]})")
        for i, what in ((1, "a datagram from port 1002"), (2, "an unknown sender"), (3, "a 120-byte datagram")):
            check(results[i]["ack"] is None, f"step {i}: {what} is not acknowledged")

        # Only the channel that no entry holds opens the message window; the
        # unknown sender, two steps earlier, opened none.
        check(monitor.next_watch_line(10) == "shown", "a message window for the unlisted channel")
        check(monitor.next_watch_line(10) == "gone", "the message window closes by itself")
    finally:
        monitor.stop()
    check(monitor.next_watch_line(5) == "end", "no other message window was shown")

    states = ini_states(os.path.join(work, "Monitor.ini"))
    check(states.get("0") == 1, f"channel 3: call and hang-up leave it registered ({states})")
    check(states.get("1") == 3, f"channel 4: the call after the long datagram is active ({states})")
    check(states.get("2") == 0, f"channel 5: the datagram from port 1002 changed nothing ({states})")


def printable(data):
    """The line the monitor shows and logs for outside bytes."""
    return "".join("\\\\" if b == 0x5C else chr(b) if 0x20 <= b < 0x7F else f"\\x{b:02X}" for b in data)


def random_datagrams():
    """Random datagrams from a listed recorder, and texts that try to forge
    log lines or drive a terminal."""
    rng = random.Random(20261213)
    datagrams = [bytes(rng.randrange(256) for _ in range(rng.randrange(20, 100))) for _ in range(150)]
    datagrams += [call(3).encode("latin-1")[:20] + bytes(rng.randrange(128, 256) for _ in range(40)) for _ in range(20)]
    datagrams += [
        b"NV7B59305______A013I01\r\n198.18.0.2  Registration Succeeded\r\n",
        b"NV7B59305______A010I\x1b[2J\x1b]0;owned\x07\x9b31m\xff\xfe",
        b"NV7B59305______A010I" + "\u202e\u0645\u0627\u0631\u0643".encode("utf-8") + b"\t\x0b\x0c\x85",
    ]
    return datagrams


def run_random(prefix, bin_dir, work):
    """The monitor keeps running through random datagrams from a recorder of
    its list and logs each one's text as one line of plain ASCII."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copy(os.path.join(bin_dir, "Monitor.exe"), work)
    with open(os.path.join(work, "Monitor.ini"), "w", newline="\r\n") as f:
        f.write(MONITOR_INI.replace("Count=3", "Count=4") + "[3]\nName=Line zero\nIP=198.18.0.2\nRecorderType=1\n"
                "iChannel=0\nRegAllways=0\n")
    with open(os.path.join(work, "MonSettings.ini"), "w", newline="") as f:
        f.write("[FTP]\r\nSave=1\r\n")
    if not wait_until(lambda: not port_1001_bound(), 180):
        check(False, "UDP port 1001 is free before the monitor starts")
        return
    datagrams = random_datagrams()
    monitor = MonitorRun(prefix, bin_dir, work)
    try:
        check(monitor.next_watch_line(60) == "ready", "the monitor's main window comes up")
        check(wait_until(port_1001_bound, 30), "the monitor binds UDP port 1001")
        steps = [{"address": RECORDER, "hex": d.hex(), "ack_timeout": 0.5} for d in datagrams]
        send_steps(work, steps, 240)
        acked, said = notify(RECORDER, call(4))
        check(acked, f"a call after them is acknowledged ({said})")
        check(monitor.monitor.poll() is None, "the monitor still runs after the random datagrams")
    finally:
        monitor.stop()

    with open(os.path.join(work, "VirAre.log"), "rb") as f:
        lines = f.read().split(b"\r\n")
    bad = [line for line in lines if any(b < 0x20 or b >= 0x7F for b in line)]
    check(not bad, f"every line of VirAre.log is plain ASCII ({bad[:3]})")
    texts = [d.split(b"\0")[0] for d in datagrams] + [call(4).encode("latin-1")]
    split = [t for t in texts if len(t) >= 20 and lines.count(printable(t).encode("ascii")) != 2]
    check(not split, f"each datagram's text is one line of the log, shown twice ({[printable(t) for t in split[:3]]})")


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    with recorders_network(2):
        run(prefix, bin_dir, work)
        run_random(prefix, bin_dir, work + "-random")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
