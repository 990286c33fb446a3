"""The bench of the end-to-end tests: the monitor under Wine in a work folder
of its own, simulated recorders in their network namespace (FTP servers and
notifications), and checks that report and count their failures. Needs root
(network namespace, ports 21 and 1001); every wait is bounded."""

import contextlib
import fcntl
import glob
import os
import queue
import subprocess
import sys
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
NET = os.path.join(ROOT, "tools", "recorder", "recorder-net.sh")
SIM = os.path.join(ROOT, "tools", "recorder", "recorder_sim.py")
WINERUN = os.path.join(ROOT, "tools", "winerun")
WINE_ENV = os.path.join(ROOT, "tools", "wine-env.sh")
sys.path.insert(0, os.path.join(ROOT, "tools", "recorder"))

STATION = "198.18.0.1"
# Held while a test uses the machine's recorders' network: one test at a time
# on this machine, whichever build tree runs it.
NETWORK_LOCK = "/tmp/sonvelo-recorder-net.lock"

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def exit_status():
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


def wait_until(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def end_wine_server(prefix):
    """Ends the Wine server of the prefix, if one runs, and waits until it has."""
    env = dict(os.environ, WINEPREFIX=prefix)
    subprocess.run(["/usr/bin/wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    subprocess.run(["/usr/bin/wineserver", "-w"], env=env, stderr=subprocess.DEVNULL)


@contextlib.contextmanager
def fresh_namespace(ns):
    """A network namespace of that name with its loopback up, made anew (one left
    from an earlier run goes first) and removed afterwards."""
    subprocess.run(["ip", "netns", "del", ns], stderr=subprocess.DEVNULL)
    subprocess.run(["ip", "netns", "add", ns], check=True)
    try:
        subprocess.run(["ip", "netns", "exec", ns, "ip", "link", "set", "lo", "up"], check=True)
        yield
    finally:
        subprocess.run(["ip", "netns", "del", ns])


def in_own_network(prefixes):
    """Runs this script again in a network namespace of its own: the station's
    loopback, UDP port 1001 and link to a recorders' namespace of its own, so
    that the test runs beside others that use theirs. The Wine servers of the
    prefixes are ended before and after: a server's sockets are in its own
    namespace. The script's exit status; None inside the namespace, or
    without root (the machine's network then)."""
    if os.environ.get("SONVELO_STATION_NS") or os.geteuid() != 0:
        return None
    ns, recorders = f"sonvelo-st{os.getpid()}", f"sonvelo-rec{os.getpid()}"

    def end_servers():
        for prefix in prefixes:
            if os.path.isdir(prefix):
                end_wine_server(prefix)

    end_servers()
    try:
        with fresh_namespace(ns):
            env = dict(os.environ, SONVELO_STATION_NS=ns, SONVELO_RECORDER_NS=recorders)
            return subprocess.run(["ip", "netns", "exec", ns, sys.executable, *sys.argv], env=env).returncode
    finally:
        end_servers()
        subprocess.run(["ip", "netns", "del", recorders], stderr=subprocess.DEVNULL)


def prefix_ready(prefix, seconds=600):
    """Makes the Wine prefix if need be (minutes on a busy machine) and starts
    Wine's services in it; whether that worked (with Wine's error messages
    when not)."""
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all,err+all")
    done = subprocess.run([WINERUN, prefix, "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=seconds)
    said = done.stdout.decode("latin-1").strip().splitlines()[-20:]
    why = f"; exit {done.returncode}" + "".join("\n  | " + line for line in said) if done.returncode else ""
    return check(done.returncode == 0, f"the Wine prefix is ready ({prefix}{why})")


def desktop_held(prefix, bin_dir):
    """Holds the prefix's desktop with bin_dir's keeper (sonvelo_desktop_hold
    of tools/wine-env.sh) until its Wine server ends: the programs of a test
    then never race the desktop's set-up for their first window. Whether it
    holds it."""
    held = subprocess.run(["bash", "-c", 'source "$1" && sonvelo_desktop_hold "$2"', "desktop_held", WINE_ENV,
                           bin_dir], env=dict(os.environ, WINEPREFIX=prefix), stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=300)
    why = held.stderr.strip()
    return check(held.returncode == 0, "a window can be made on the Wine desktop" + (f" ({why})" if why else ""))


def port_1001_bound():
    with open("/proc/net/udp") as f:
        return any(line.split()[1].endswith(":03E9") for line in f.readlines()[1:])


def scrambled(password):
    """The keyless form older "Monitor.ini" files hold: character i + 2i."""
    return "".join(chr((ord(c) + 2 * i) % 256) for i, c in enumerate(password))


def monitor_ini(entries, password):
    """A recorder list of (address, channel, previous state) entries on port
    21, all registered at start-up (previous state 2: on alert afterwards)."""
    lines = ["[List]", f"Count={len(entries)}"]
    for n, (address, channel, prev_state) in enumerate(entries):
        lines += [f"[{n}]", f"Name=Line {n}", f"IP={address}", f"Pass={scrambled(password)}", "Port=21",
                  "RecorderType=1", f"iChannel={channel}", "RegAllways=1", f"PrevState={prev_state}"]
    return "\r\n".join(lines) + "\r\n"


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


def log_events(state, server):
    """(event, detail) of one server's lines in the recorders' FTP log."""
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


def notify(address, text, options=()):
    """Sends a notification from a recorder (recorder_sim.py notify with
    options); (acknowledged, what the sender said)."""
    out = subprocess.run(["bash", NET, "exec", "/usr/bin/python3", SIM, "notify", "--address", address,
                          "--text", text, *options], capture_output=True, text=True, timeout=30)
    return out.stdout.startswith("ack "), (out.stdout + out.stderr).strip()


@contextlib.contextmanager
def network_lock(seconds=600):
    """The recorders' network for this test alone (waiting up to seconds for
    another test to finish with it)."""
    if os.environ.get("SONVELO_STATION_NS"):
        yield  # the test's own (in_own_network)
        return
    with open(NETWORK_LOCK, "w") as lock:
        deadline = time.monotonic() + seconds
        while True:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > deadline:
                    raise TimeoutError("the recorders' network stays busy")
                time.sleep(0.5)
        yield


@contextlib.contextmanager
def recorders_network(count, seconds=600):
    """The recorders' network with count addresses, for this test alone
    (see network_lock); taken down afterwards."""
    with network_lock(seconds):
        subprocess.run(["bash", NET, "up", str(count)], check=True, timeout=60)
        try:
            yield
        finally:
            subprocess.run(["bash", NET, "down"], timeout=60)


def with_recorders(count, ftp_arguments, body):
    """Runs body() with the recorders' network of count addresses and their
    FTP servers (recorder_sim.py ftp with ftp_arguments; its state folder
    follows --state), and takes both down afterwards."""
    state = ftp_arguments[ftp_arguments.index("--state") + 1]
    # Another test run on this machine may hold the port, and the recorders'
    # network, for a while.
    with recorders_network(count):
        if not wait_until(lambda: not port_1001_bound(), 180):
            check(False, "UDP port 1001 is free before the test starts")
            return
        try:
            started = subprocess.run(["bash", NET, "exec", "/usr/bin/python3", SIM, "ftp", *ftp_arguments,
                                      "--background"], timeout=60)
            if check(started.returncode == 0, "the recorders' FTP servers start"):
                body()
        finally:
            subprocess.run(["/usr/bin/python3", SIM, "ftp", "--state", state, "--stop"], timeout=60)


def monitor_processes(work):
    """Linux pids of the Monitor.exe processes of a work folder."""
    folder = os.path.abspath(work).replace("/", "\\").lower()
    pids = []
    for entry in glob.glob("/proc/[0-9]*/cmdline"):
        try:
            with open(entry, "rb") as f:
                text = f.read().replace(b"\0", b" ").decode("latin-1").lower()
        except OSError:
            continue
        if "monitor.exe" in text and (folder in text or os.path.abspath(work).lower() in text):
            pids.append(int(entry.split("/")[2]))
    return pids


class MonitorRun:
    """Monitor.exe of a work folder under Wine, with WindowWatch.exe telling
    when its main window is up; stop() closes it as Windows would."""

    def __init__(self, prefix, bin_dir, work, environment=None):
        self.prefix, self.work = prefix, work
        env = dict(os.environ, **(environment or {}))
        self.monitor = subprocess.Popen([WINERUN, prefix, os.path.join(work, "Monitor.exe")], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.watch = subprocess.Popen([WINERUN, prefix, os.path.join(bin_dir, "WindowWatch.exe")],
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                      text=True)
        self.watch_lines = queue.Queue()
        threading.Thread(target=self._read_watch, daemon=True).start()

    def _read_watch(self):
        for line in self.watch.stdout:
            self.watch_lines.put(line.strip())

    def next_watch_line(self, seconds):
        try:
            return self.watch_lines.get(timeout=seconds)
        except queue.Empty:
            return None

    def stop(self):
        subprocess.run([WINERUN, self.prefix, "taskkill", "/im", "Monitor.exe"], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        try:
            self.monitor.wait(timeout=60)
        except subprocess.TimeoutExpired:
            subprocess.run([WINERUN, self.prefix, "taskkill", "/f", "/im", "Monitor.exe"], timeout=60)
            self.monitor.wait(timeout=30)
            check(False, "the monitor closes on WM_CLOSE")
        # A monitor the first one restarted got the same close: it ends once Monitor.ini is written.
        check(wait_until(lambda: not monitor_processes(self.work), 60), "every monitor of the folder ends")
        self.watch.wait(timeout=150)
