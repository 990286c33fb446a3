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
import shutil
import subprocess
import sys

from monitor_bench import (NET, SIM, MonitorRun, check, exit_status, ini_states, port_1001_bound,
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
        steps_file = os.path.join(work, "steps.json")
        with open(steps_file, "w") as f:
            json.dump(steps, f)
        out = subprocess.run(["bash", NET, "exec", "/usr/bin/python3", SIM, "script", "--steps", steps_file],
                             capture_output=True, text=True, timeout=60)
        results = [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]
        check(len(results) == len(steps), f"the stand-in ran every step ({out.stderr.strip()})")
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


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    with recorders_network(2):
        run(prefix, bin_dir, work)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
