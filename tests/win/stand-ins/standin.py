"""Start and stop plumbing shared by the stand-in servers of the tests.

A stand-in script defines serve(state, *args) and ends with
    standin.main(__file__, serve, ready="port")
which gives it the command line
    SCRIPT start STATE_DIR [ARGS...]   serve in the background, detached from the caller
    SCRIPT stop STATE_DIR              end the server started for STATE_DIR
    SCRIPT serve STATE_DIR [ARGS...]   serve in the foreground (what start runs)
serve() records its pid with record_pid(), writes its port files with write_port() (the one
named `ready` last: start waits for it) and returns when its server has been idle for an hour
(Activity.wait_idle), so a server left behind ends by itself.
"""
import http.server
import os
import signal
import socketserver
import subprocess
import sys
import threading
import time

IDLE_LIMIT_S = 3600


class ThreadingServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


class Activity:
    """The time of the last request, and a lock for the state files the handlers write."""

    def __init__(self):
        self.lock = threading.Lock()
        self.last_request = time.monotonic()

    def touch(self):
        self.last_request = time.monotonic()

    def wait_idle(self, limit=IDLE_LIMIT_S):
        while time.monotonic() - self.last_request < limit:
            time.sleep(5)

    def log(self, state, line, name="requests.log"):
        """Appends a line to a log file of STATE_DIR, one writer at a time."""
        self.touch()
        with self.lock:
            with open(os.path.join(state, name), "a") as log:
                log.write(line + "\n")


def write_port(state, name, port):
    """Writes a port file whole, so a reader never sees it half written."""
    path = os.path.join(state, name)
    with open(path + ".new", "w") as f:
        f.write(str(port))
    os.replace(path + ".new", path)


def record_pid(state):
    with open(os.path.join(state, "pid"), "w") as f:
        f.write(str(os.getpid()))


def start(script, state, args=(), ready="port", clear=("requests.log",), label="stand-in server"):
    """Starts SCRIPT serve STATE_DIR ARGS detached; 0 once STATE_DIR/READY exists, 1 otherwise."""
    stop(state)
    os.makedirs(state, exist_ok=True)
    for name in tuple(clear) + (ready,):
        if os.path.exists(os.path.join(state, name)):
            os.remove(os.path.join(state, name))
    # No handle on the caller's output, so the caller can end.
    subprocess.Popen([sys.executable, os.path.abspath(script), "serve", state, *args],
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                     start_new_session=True)
    for _ in range(400):
        if os.path.exists(os.path.join(state, ready)):
            return 0
        time.sleep(0.05)
    print("%s did not start" % label, file=sys.stderr)
    return 1


def stop(state, *_):
    pid_file = os.path.join(state, "pid")
    if os.path.exists(pid_file):
        try:
            os.kill(int(open(pid_file).read()), signal.SIGTERM)
        except (ProcessLookupError, ValueError):
            pass
        os.remove(pid_file)
    return 0


def main(script, serve, ready="port", clear=("requests.log",), label="stand-in server", prepare=None):
    """The command line of a stand-in script; PREPARE(state) runs before a start."""
    command, state, args = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    if command == "serve":
        serve(state, *args)
        return
    if command == "stop":
        sys.exit(stop(state))
    if command != "start":
        print("unknown command: %s" % command, file=sys.stderr)
        sys.exit(2)
    if prepare:
        os.makedirs(state, exist_ok=True)
        prepare(state)
    code = start(script, state, args, ready, clear, label)
    if code == 0 and ready == "port":
        print("%s on port %s" % (label, open(os.path.join(state, ready)).read()))
    sys.exit(code)
