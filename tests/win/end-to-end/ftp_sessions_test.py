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
import shutil
import sys

from monitor_bench import (MonitorRun, check, commands, exit_status, log_events, monitor_ini, ini_states,
                           wait_until, with_recorders, words)
import monitor_bench
import recorder_ftp

RECORDER = "198.18.0.2"   # serves; a stranger tries its data connections first
REFUSING = "198.18.0.3"   # refuses the password
STRANGER = "198.18.0.4"
PASSWORD = "secret7"
# 67 bytes: channel by column 19 in base 36 ("B" = 11), Talvoric "A".
CALL_B = "NV7B59305CARD01A01BI301             0201234567      302            "
ENTRIES = [(RECORDER, 0, 0), (RECORDER, 11, 2), (RECORDER, 2, 0), (REFUSING, 0, 0)]


def notify(text):
    return monitor_bench.notify(RECORDER, text)


def run(prefix, bin_dir, work, state):
    shutil.copy(os.path.join(bin_dir, "Monitor.exe"), work)
    with open(os.path.join(work, "Monitor.ini"), "w", newline="") as f:
        f.write(monitor_ini(ENTRIES, PASSWORD))
    # Something for the registration's listing.
    with open(os.path.join(state, "root-0", "0"), "wb") as f:
        f.write(b"\0" * 28)
    with open(os.path.join(work, "MonSettings.ini"), "w", newline="") as f:
        f.write("[FTP]\r\nSave=1\r\nRetries=0\r\n")
    recorder = f"{RECORDER}:21"
    refusing = f"{REFUSING}:21"

    monitor = MonitorRun(prefix, bin_dir, work)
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
        monitor.stop()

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
    with_recorders(3, ["--state", state, "--password", PASSWORD, "--thief-address", STRANGER,
                       "--server", f"{RECORDER}:21:thief", "--server", f"{REFUSING}:21:pass-530"],
                   lambda: run(prefix, bin_dir, work, state))
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
