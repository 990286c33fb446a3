#!/usr/bin/python3
"""End to end: the monitor under Wine registers with simulated recorders in
their own network namespace over FTP at start-up, and a call on an entry on
alert starts the download of its channel's growing recording, which the
hang-up ends with ABOR and QUIT.

    ftp_sessions_test.py PREFIX BIN_DIR WORK_DIR
PREFIX: the Wine prefix; BIN_DIR holds Monitor.exe and WindowWatch.exe.
Needs root (network namespace, ports 21 and 1001). Every wait is bounded.
"""

import os
import queue
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NET = os.path.join(ROOT, "tools", "recorder", "recorder-net.sh")
SIM = os.path.join(ROOT, "tools", "recorder", "recorder_sim.py")
WINERUN = os.path.join(ROOT, "tools", "winerun")
sys.path.insert(0, os.path.join(ROOT, "tools", "recorder"))
import recorder_ftp  # noqa: E402

STATION = "198.18.0.1"
RECORDER = "198.18.0.2"   # serves; a stranger tries its data connections first
REFUSING = "198.18.0.3"   # refuses the password
STRANGER = "198.18.0.4"
PASSWORD = "secret7"
# 67 bytes: channel by column 19 in base 36 ("B" = 11), Talvoric "A".
CALL_B = "NV7B59305CARD01A01BI301             0201234567      302            "


def scrambled(password):
    """The keyless form older "Monitor.ini" files hold: character i + 2i."""
    return "".join(chr((ord(c) + 2 * i) % 256) for i, c in enumerate(password))


def monitor_ini():
    entries = [
        (RECORDER, 0, 0), (RECORDER, 11, 2), (RECORDER, 2, 0), (REFUSING, 0, 0),
    ]
    lines = ["[List]", f"Count={len(entries)}"]
    for n, (address, channel, prev_state) in enumerate(entries):
        lines += [f"[{n}]", f"Name=Line {n}", f"IP={address}", f"Pass={scrambled(PASSWORD)}", "Port=21",
                  "RecorderType=1", f"iChannel={channel}", "RegAllways=1", f"PrevState={prev_state}"]
    return "\r\n".join(lines) + "\r\n"


failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def wait_until(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def port_1001_bound():
    with open("/proc/net/udp") as f:
        return any(line.split()[1].endswith(":03E9") for line in f.readlines()[1:])


def read_lines(stream, lines):
    for line in stream:
        lines.put(line.strip())


def log_events(state, server):
    path = os.path.join(state, "ftp.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="latin-1") as f:
        events = [line.rstrip("\n").split("\t") for line in f]
    return [(e[3], e[4]) for e in events if len(e) >= 5 and e[1] == server]


def commands(state, server):
    return [detail for event, detail in log_events(state, server) if event == "command"]


def words(lines):
    return [line.split(" ")[0] for line in lines]


def notify(text):
    """Sends a notification from the recorder; true when the station acknowledged it."""
    out = subprocess.run(["bash", NET, "exec", "/usr/bin/python3", SIM, "notify", "--address", RECORDER,
                          "--text", text], capture_output=True, text=True, timeout=30)
    return out.stdout.startswith("ack "), (out.stdout + out.stderr).strip()


def ini_states(path):
    states, section = {}, None
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line[1:-1]
            elif line.startswith("State=") and section is not None:
                states[section] = int(line[len("State="):])
    return states


def run(prefix, bin_dir, work, state):
    shutil.copy(os.path.join(bin_dir, "Monitor.exe"), work)
    with open(os.path.join(work, "Monitor.ini"), "w", newline="") as f:
        f.write(monitor_ini())
    # Something for the registration's listing.
    with open(os.path.join(state, "root-0", "0"), "wb") as f:
        f.write(b"\0" * 28)
    with open(os.path.join(work, "MonSettings.ini"), "w", newline="") as f:
        f.write("[FTP]\r\nSave=1\r\nRetries=0\r\n")
    recorder = f"{RECORDER}:21"
    refusing = f"{REFUSING}:21"

    monitor = subprocess.Popen([WINERUN, prefix, os.path.join(work, "Monitor.exe")],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watch = subprocess.Popen([WINERUN, prefix, os.path.join(bin_dir, "WindowWatch.exe")],
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    watch_lines = queue.Queue()
    threading.Thread(target=read_lines, args=(watch.stdout, watch_lines), daemon=True).start()
    recording = None
    try:
        # The start-up registration: one session per recorder address.
        registered = wait_until(lambda: "QUIT" in words(commands(state, recorder))
                                and "QUIT" in words(commands(state, refusing)), 90)
        check(registered, "the start-up registration reaches both recorders")
        if not registered:
            return
        sent = commands(state, recorder)
        check(words(sent) == ["USER", "PASS", "TYPE", "PORT", "LIST", "QUIT"], f"registration commands ({sent})")
        check(sent[0] == "USER [PVJD]" and sent[1] == f"PASS {PASSWORD}", "the recorders' user and the password")
        check(sent[3].startswith("PORT 198,18,0,1,"), "PORT names the station's address")
        events = log_events(state, recorder)
        check([e for e in events if e[0] == "connect"] == [("connect", "")],
              "Register All on a four-channel recorder: exactly one session")
        check(("thief", "refused") in events, "a stranger at the data port first is turned away")
        listing = open(os.path.join(work, "Reg.fil"), "rb").read()
        check(b" 0\r\n" in listing, f"Reg.fil holds the listing ({listing[:200]!r})")
        refused = words(commands(state, refusing))
        check(refused[-1:] == ["QUIT"] and set(refused[:-1]) == {"USER", "PASS"},
              f"the refusing recorder: logins, then QUIT ({refused})")

        # A call on channel 11 (on alert after its registration).
        recording = recorder_ftp.GrowingRecording(os.path.join(state, "root-0"), 11)
        start = len(log_events(state, recorder))
        acked, said = notify(CALL_B)
        check(acked, f"the station acknowledges the call ({said})")
        local = os.path.join(work, "LastRecording.crf")
        check(wait_until(lambda: os.path.exists(local) and os.path.getsize(local) > 2000, 30),
              "the recording arrives in LastRecording.crf")
        if not os.path.exists(local):
            return
        first = os.path.getsize(local)
        check(wait_until(lambda: os.path.getsize(local) > first + 1000, 30), "and keeps growing")
        listen = [d for e, d in log_events(state, recorder)[start:] if e == "command"]
        check(words(listen)[:5] == ["USER", "PASS", "TYPE", "PORT", "RETR"] and listen[4] == "RETR B",
              f"the listening session retrieves channel file B ({listen})")
        acked, said = notify("HANGUP_" + CALL_B)
        check(acked, f"the station acknowledges the hang-up ({said})")
        check(wait_until(lambda: "QUIT" in words(commands(state, recorder)[len(sent):]), 30),
              "the hang-up ends the session")
        listen = [d for e, d in log_events(state, recorder)[start:] if e == "command"]
        check(words(listen)[5:] == ["ABOR", "QUIT"], f"with ABOR and QUIT ({listen})")
        recording.end()
        got = open(local, "rb").read()
        whole = open(recording.path, "rb").read()
        check(len(got) > 0 and whole.startswith(got), f"byte for byte what the recorder wrote ({len(got)} bytes)")
    finally:
        if recording is not None and not os.path.exists(recording.path + ".end"):
            recording.end()
        subprocess.run([WINERUN, prefix, "taskkill", "/im", "Monitor.exe"], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        try:
            monitor.wait(timeout=60)
        except subprocess.TimeoutExpired:
            subprocess.run([WINERUN, prefix, "taskkill", "/f", "/im", "Monitor.exe"], timeout=60)
            monitor.wait(timeout=30)
            check(False, "the monitor closes on WM_CLOSE")
        watch.wait(timeout=60)

    log = open(os.path.join(work, "VirAre.log"), encoding="latin-1", newline="").read()
    for line in ("198.18.0.2  Registration Succeeded", "198.18.0.3  Registration Failed",
                 "198.18.0.3 Password not known", "  Reg>> PASS", "198.18.0.2    Monitoring started"):
        check(line + "\r\n" in log, f"VirAre.log: {line!r}")
    check(PASSWORD not in log, "the password is not in VirAre.log")
    states = ini_states(os.path.join(work, "Monitor.ini"))
    check(states == {"0": 1, "1": 2, "2": 1, "3": 0}, f"states after the run ({states})")


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    state = os.path.join(work, "recorders")
    # Another test run on this machine may hold the port, and the recorders'
    # network, for a while.
    if not wait_until(lambda: not port_1001_bound(), 180):
        check(False, "UDP port 1001 is free before the test starts")
        return 1
    subprocess.run(["bash", NET, "up", "3"], check=True, timeout=60)
    try:
        started = subprocess.run(
            ["bash", NET, "exec", "/usr/bin/python3", SIM, "ftp", "--state", state, "--password", PASSWORD,
             "--thief-address", STRANGER, "--server", f"{RECORDER}:21:thief", "--server", f"{REFUSING}:21:pass-530",
             "--background"], timeout=60)
        check(started.returncode == 0, "the recorders' FTP servers start")
        if started.returncode == 0:
            run(prefix, bin_dir, work, state)
    finally:
        subprocess.run(["/usr/bin/python3", SIM, "ftp", "--state", state, "--stop"], timeout=60)
        subprocess.run(["bash", NET, "down"], timeout=60)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
