#!/usr/bin/python3
"""The soak of the monitor (run by tools/soak.sh): simulated recorders in
their own network place overlapping calls on twelve channels for a number of
minutes (tools/recorder/soak_calls.py: some channels on alert, hang-ups,
short silences, a recorder that refuses every other login, one that goes away
and comes back); the monitor under Wine listens to the calls on alert through
the paced sound card, and every minute the probe beside it asks for Register
All. Every 30 s the probe (SoakProbe.exe) samples the monitor's process:
private bytes, kernel handles, GDI and USER objects as the system counts them,
its windows, threads and the GDI objects of its handle table; from Linux, the
files of the program folder (where the recording is kept) open in the
monitor's process and in the Wine server, and the size of the program's log
files. At the end it prints each figure's first and last value after the
warm-up and its growth per hour (least squares over the samples after it),
and the calls placed, acknowledged and heard. It fails when a figure grows by
more than 1% of its first value per hour, a call or hang-up goes
unacknowledged, a call on alert is not heard, or the program folder holds
other files than the program's.

    soak.py PREFIX BIN_DIR WORK_DIR --paced CARD [--minutes M] [--ftp-log]
CARD is the folder of a running paced card (tools/paced-card.sh). Needs root.
"""

import array
import glob
import json
import os
import queue
import shutil
import subprocess
import sys
import threading
import time

from live_listening_test import PASSWORD, register_control, with_paced_prefix
from monitor_bench import (NET, SIM, WINERUN, MonitorRun, check, exit_status, monitor_ini, monitor_processes,
                           port_1001_bound, recorders_network, wait_until)
import paced_card

RECORDERS = [f"198.18.0.{n}" for n in range(2, 6)]
CHANNELS = 3
ALERT = {(0, 0), (0, 1), (1, 0)}  # as soak_calls.ALERT
SAMPLE_SECONDS = 30
REGISTER_SECONDS = 60
# The main menu's Register All: menu commands are numbered from 0x100 in the
# order the main window makes its items (the menu bar of another process
# cannot be read under Wine). The first one posted must start a registration.
REGISTER_ALL_COMMAND = 0x10B
GROWTH_LIMIT = 1.0  # percent of the first value per hour
CHUNK = 7600  # bytes of A-law per chunk the player gets: one chunk heard is a call heard
PLAY_OUT_SECONDS = 8.0
QUIET_SECONDS = 5.0
FIGURES = ("private", "handles", "gdi", "user", "windows", "threads", "gdi_table", "files", "server_files",
           "log_bytes")
# What the program folder holds by design: the program and its templates, the
# recorder list and settings, the log and the last recording.
PROGRAM_FILES = {"Monitor.exe", "Monitor.ini", "MonSettings.ini", "VirAre.log", "LastRecording.crf", "Reg.fil"}


def wineserver_of(prefix):
    """The pid of the Wine server of a prefix: it works in a folder named
    after the prefix's device and inode."""
    status = os.stat(prefix)
    folder = f"server-{status.st_dev:x}-{status.st_ino:x}"
    for entry in glob.glob("/proc/[0-9]*/comm"):
        try:
            with open(entry) as f:
                if not f.read().strip().startswith("wineserver"):
                    continue
            if os.path.basename(os.readlink(os.path.join(os.path.dirname(entry), "cwd"))) == folder:
                return int(entry.split("/")[2])
        except OSError:
            continue
    return None


def files_open_in(pid, folder):
    """How many descriptors of process pid name files in folder."""
    if not pid:
        return -1
    count = 0
    for fd in glob.glob(f"/proc/{pid}/fd/*"):
        try:
            if os.readlink(fd).startswith(folder + "/"):
                count += 1
        except OSError:
            continue
    return count


def station_ftp_sessions():
    """The station's TCP connections to the recorders' FTP port, open or
    opening."""
    station = "010012C6"  # 198.18.0.1 as /proc/net/tcp shows it
    with open("/proc/net/tcp") as f:
        rows = [line.split() for line in f.readlines()[1:]]
    return sum(1 for row in rows if row[1].startswith(station + ":") and row[2].endswith(":0015")
               and row[3] in ("01", "02"))


class Probe:
    """SoakProbe.exe in the monitor's prefix, asked one line at a time."""

    def __init__(self, prefix, bin_dir):
        self.process = subprocess.Popen([WINERUN, prefix, os.path.join(bin_dir, "SoakProbe.exe")],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def ask(self, command, seconds=60):
        try:
            self.process.stdin.write(command + "\n")
            self.process.stdin.flush()
            return self.lines.get(timeout=seconds)
        except (OSError, queue.Empty):
            return None

    def stop(self):
        self.ask("quit", 5)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Soak:
    def __init__(self, prefix, bin_dir, work, card, minutes, ftp_log):
        self.prefix, self.bin_dir, self.work, self.card = prefix, bin_dir, work, card
        self.minutes, self.ftp_log = minutes, ftp_log
        self.folder = os.path.join(work, "monitor")
        self.state = os.path.join(work, "recorders")
        self.samples = []  # (seconds since the start, {figure: value})
        self.events = []
        self.done = threading.Event()
        self.registrations = 0
        self.handles = None  # at the last sample
        self.handle_lists = []  # (seconds since the start, [handle])

    def prepare(self):
        os.makedirs(self.folder)
        for path in ["Monitor.exe"] + [os.path.basename(p) for p in glob.glob(os.path.join(self.bin_dir, "dummy*.wav"))]:
            shutil.copy(os.path.join(self.bin_dir, path), self.folder)
        entries = [(address, channel, 2 if (n, channel) in ALERT else 1)
                   for n, address in enumerate(RECORDERS) for channel in range(CHANNELS)]
        with open(os.path.join(self.folder, "Monitor.ini"), "w", newline="") as f:
            f.write(monitor_ini(entries, PASSWORD))
        with open(os.path.join(self.folder, "MonSettings.ini"), "w", newline="") as f:
            f.write(f"[FTP]\r\nSave={1 if self.ftp_log else 0}\r\nRetries=1\r\nTimeOut=30\r\n[Audio]\r\nBuffers=3\r\n")

    def run(self):
        if not register_control(self.prefix, self.bin_dir):
            return
        self.prepare()
        with recorders_network(len(RECORDERS)):
            if not check(wait_until(lambda: not port_1001_bound(), 180), "UDP port 1001 is free"):
                return
            # The FTP servers' own log goes to a file.
            recorders_log = open(os.path.join(self.work, "recorders.log"), "w")
            recorders = subprocess.Popen(
                ["bash", NET, "exec", "/usr/bin/python3", SIM, "soak", "--state", self.state, "--password", PASSWORD,
                 "--channels", str(CHANNELS), "--seconds", str(self.minutes * 60)]
                + [a for address in RECORDERS for a in ("--recorder", address)],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=recorders_log, text=True)
            threading.Thread(target=self._read_events, args=(recorders,), daemon=True).start()
            try:
                with_paced_prefix(self.prefix, self.card, self.listen)
            finally:
                if recorders.poll() is None:
                    recorders.terminate()
                recorders.wait(timeout=60)

    def _read_events(self, recorders):
        for line in recorders.stdout:
            try:
                event = json.loads(line)
            except ValueError:
                continue
            if event.get("event") == "done":
                self.done.set()
            else:
                self.events.append(event)
        self.done.set()

    def listen(self):
        capture = paced_card.Capture(self.card, os.path.join(self.work, "capture.raw"))
        monitor = MonitorRun(self.prefix, self.bin_dir, self.folder, paced_card.environment(self.card))
        probe = None
        try:
            if not check(monitor.next_watch_line(90) == "ready", "the monitor's main window comes up"):
                return
            probe = Probe(self.prefix, self.bin_dir)
            self.sample_until_done(probe)
        finally:
            if probe:
                probe.stop()
            monitor.stop()
            capture.stop()
        self.report(capture)

    def sample_until_done(self, probe):
        """A sample every 30 s, at a quiet moment where one comes within 20 s:
        no session with a recorder for 5 s (a listening session's threads and
        open recording come and go with it)."""
        start = time.monotonic()
        next_sample, next_register = start, start + REGISTER_SECONDS
        limit = start + self.minutes * 60 + 300
        busy_at = start
        while time.monotonic() < limit:
            now = time.monotonic()
            if station_ftp_sessions():
                busy_at = now
            quiet = now - busy_at >= QUIET_SECONDS
            if now >= next_sample and (quiet or now >= next_sample + 20):
                self.sample(probe, now - start, quiet)
                next_sample += SAMPLE_SECONDS
            # As the menu would: not while a session with a recorder runs.
            if now >= next_register and not self.done.is_set() and not station_ftp_sessions():
                self.register(probe)
                next_register = now + REGISTER_SECONDS
            if self.done.wait(0.5):
                # The last calls have played out: one sample more.
                time.sleep(PLAY_OUT_SECONDS)
                self.sample(probe, time.monotonic() - start, not station_ftp_sessions())
                return
        check(False, "the recorders end their calls in time")

    def register(self, probe):
        logins = self.registration_logins()
        answer = probe.ask(f"command {REGISTER_ALL_COMMAND}")
        self.registrations += 1
        if self.registrations == 1:
            check(answer == "command posted" and wait_until(lambda: self.registration_logins() > logins, 30),
                  f"Register All starts a registration ({answer})")

    def registration_logins(self):
        """The directory listings the station asked the recorders for: one per
        registration that logged in."""
        try:
            with open(os.path.join(self.state, "ftp.log"), encoding="latin-1") as f:
                return sum(1 for line in f if "\tcommand\tLIST" in line)
        except FileNotFoundError:
            return 0

    def wineserver(self):
        return wineserver_of(self.prefix)

    def sample(self, probe, at, quiet):
        answer = probe.ask("sample") or ""
        figures = dict(item.split("=", 1) for item in answer.split()[1:] if "=" in item)
        if not answer.startswith("sample ") or "private" not in figures:
            print(f"     {at:6.0f} s: no sample ({answer!r})", flush=True)
            return
        values = {name: int(value) for name, value in figures.items()}
        folder = os.path.abspath(self.folder)
        monitors = monitor_processes(self.folder)
        values["files"] = files_open_in(monitors[0] if monitors else None, folder)
        values["server_files"] = files_open_in(self.wineserver(), folder)
        values["log_bytes"] = sum(os.path.getsize(p) for p in glob.glob(os.path.join(self.folder, "*.log")))
        values["quiet"] = int(quiet)
        self.samples.append((at, values))
        self.note_handles(probe, at)
        print(f"     {at:6.0f} s{' ' if quiet else '*'}: " + " ".join(f"{name}={values.get(name)}" for name in FIGURES)
              + f"; {len(self.events)} calls; load {os.getloadavg()[0]:.1f}", flush=True)

    def note_handles(self, probe, at):
        """The monitor's kernel handles, each "VALUE:TYPE:NAME"; prints the
        ones that came or went since the last sample."""
        answer = (probe.ask("handles") or "").split()
        if len(answer) < 2 or answer[0] != "handles" or not answer[1].isdigit():
            return
        handles = answer[2:]
        if self.handles is not None:
            came = sorted(set(handles) - set(self.handles))
            went = sorted(set(self.handles) - set(handles))
            if came or went:
                print(f"     {at:6.0f} s: handles " + " ".join(["+" + h for h in came] + ["-" + h for h in went]),
                      flush=True)
        self.handles = handles
        self.handle_lists.append((at, handles))

    def heard(self, capture, calls):
        """The alert calls of which at least one chunk was played in the
        call's time (from its notification to the end of its play-out)."""
        data = capture.data()
        samples = array.array("h", data[:len(data) // 2 * 2])
        start = capture.played_at(0)
        heard = []
        for call in calls:
            first = max(0, int((call["notified"] - start) * 8000))
            last = min(len(samples), int((call["hangup"] + PLAY_OUT_SECONDS - 0.5 - start) * 8000))
            audible = sum(1 for x in samples[first:last] if x)
            call["heard_seconds"] = audible / 8000
            if audible >= CHUNK:
                heard.append(call)
        return heard

    def report(self, capture):
        calls = self.events_of("call")
        alert = [c for c in calls if c["alert"]]
        heard = self.heard(capture, alert)
        acked = [c for c in calls if c["acked"] and c["hangup_acked"]]
        # The pane fills to its bound in about six minutes of calls, and the
        # heap settles at its high-water mark after it.
        warm_up = min(600, self.minutes * 60 / 3)
        after = [(at, values) for at, values in self.samples if at >= warm_up]
        # The samples at quiet moments, when there are enough of them.
        quiet = [(at, values) for at, values in after if values["quiet"]]
        if len(quiet) >= max(2, len(after) // 2):
            after = quiet
        with open(os.path.join(self.work, "samples.json"), "w") as f:
            json.dump({"samples": self.samples, "events": self.events, "handles": self.handle_lists}, f)
        print(f"soak of {self.minutes} minutes: {len(self.samples)} samples, {len(after)} after the warm-up of "
              f"{warm_up:.0f} s; load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores", flush=True)
        for name in FIGURES:
            series = [(at, values[name]) for at, values in after if values.get(name, -1) >= 0]
            if len(series) < 2:
                print(f"  {name:12} no samples", flush=True)
                continue
            if name in ("gdi", "user") and not any(v for _, v in series):
                print(f"  {name:12} not counted here (GetGuiResources answers 0 under Wine: see windows and "
                      f"gdi_table)", flush=True)
                continue
            slope = growth_per_hour(series)
            first, last = series[0][1], series[-1][1]
            percent = 100 * slope / first if first else (0.0 if slope == 0 else float("inf"))
            check(percent <= GROWTH_LIMIT, f"{name:12} first {first:>12} last {last:>12} growth {slope:+12.1f}/h "
                  f"({percent:+.2f}%/h)")
        lists = [handles for at, handles in self.handle_lists if at >= warm_up]
        if len(lists) >= 2:
            came, went = sorted(set(lists[-1]) - set(lists[0])), sorted(set(lists[0]) - set(lists[-1]))
            print("  handles of the last sample not in the first after the warm-up: " + (" ".join(came) or "none")
                  + "; gone since: " + (" ".join(went) or "none"), flush=True)
        away = self.events_of("away")
        print(f"calls placed {len(calls)} ({len(alert)} on alert), acknowledged {len(acked)}, heard {len(heard)} "
              f"of {len(alert)} on alert ({sum(c['heard_seconds'] for c in alert):.0f} s of sound for "
              f"{sum(c['seconds'] for c in alert):.0f} s recorded); the roaming recorder went away {len(away)} "
              f"times", flush=True)
        print(f"Register All asked for {self.registrations} times; per recorder, logins / listings (registrations) "
              f"/ downloads (listening): " + ", ".join(f"{server} {counts.get('PASS', 0)}/{counts.get('LIST', 0)}/"
                                                       f"{counts.get('RETR', 0)}"
                                                       for server, counts in sorted(self.ftp_counts().items())),
              flush=True)
        check(calls and len(acked) == len(calls), f"every call and hang-up is acknowledged ({len(acked)} of "
              f"{len(calls)})")
        check(alert and len(heard) == len(alert), "every call on alert is heard: "
              + (", ".join(f"{c['recorder']}/{c['channel']} at {c['notified']:.0f} ({c['heard_seconds']:.1f} s)"
                           for c in alert if c not in heard) or "all"))
        kept = set(os.listdir(self.folder)) - {os.path.basename(p) for p in glob.glob(os.path.join(self.folder,
                                                                                               "dummy*.wav"))}
        check(kept <= PROGRAM_FILES, f"the program folder holds only the program's files ({sorted(kept)})")

    def ftp_counts(self):
        """{server: {command word: how many}} of the recorders' FTP log."""
        counts = {}
        try:
            with open(os.path.join(self.state, "ftp.log"), encoding="latin-1") as f:
                for line in f:
                    fields = line.rstrip("\n").split("\t")
                    if len(fields) >= 5 and fields[3] == "command":
                        word = fields[4].split(" ")[0]
                        counts.setdefault(fields[1], {}).setdefault(word, 0)
                        counts[fields[1]][word] += 1
        except FileNotFoundError:
            pass
        return counts

    def events_of(self, kind):
        return [e for e in self.events if e.get("event") == kind]


def growth_per_hour(series):
    """The least-squares slope of (seconds, value) pairs, per hour."""
    n = len(series)
    mean_t = sum(t for t, _ in series) / n
    mean_v = sum(v for _, v in series) / n
    spread = sum((t - mean_t) ** 2 for t, _ in series)
    if spread == 0:
        return 0.0
    return 3600 * sum((t - mean_t) * (v - mean_v) for t, v in series) / spread


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    card = sys.argv[sys.argv.index("--paced") + 1]
    minutes = float(sys.argv[sys.argv.index("--minutes") + 1]) if "--minutes" in sys.argv else 30.0
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    Soak(prefix, bin_dir, work, card, minutes, "--ftp-log" in sys.argv).run()
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
