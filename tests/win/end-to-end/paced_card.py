"""The paced sound card of the tests (tools/paced-card.sh): a private sound
daemon whose null sink plays in real time (8 kHz, 16-bit mono). A Wine
prefix plays through it when its programs run with environment(card); a
Capture keeps what it played, silence included, and tells when each sample
was played."""

import os
import subprocess
import threading
import time

from monitor_bench import ROOT

PACED_CARD = os.path.join(ROOT, "tools", "paced-card.sh")
WINE_ENV = os.path.join(ROOT, "tools", "wine-env.sh")
BYTES_PER_SECOND = 2 * 8000


def environment(card):
    """What a Wine program started through tools/winerun needs to play
    through the card of folder card (its prefix is switched to it)."""
    return {"SONVELO_PACED_CARD": os.path.abspath(card)}


def start(card):
    """Starts the card's daemon; True when it answers."""
    return subprocess.run(["bash", PACED_CARD, "start", card], stdin=subprocess.DEVNULL, timeout=60).returncode == 0


def stop(card):
    subprocess.run(["bash", PACED_CARD, "stop", card], stdin=subprocess.DEVNULL, timeout=60)


def _prefix_command(prefix, card, commands):
    env = dict(os.environ, WINEPREFIX=os.path.abspath(prefix), **environment(card))
    return subprocess.run(["bash", "-c", f'source "{WINE_ENV}"; {commands}'], env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600).returncode == 0


def prefix_start(prefix, card):
    """Creates the prefix if need be, switched to the card, and starts its
    server and Wine's background services away from the caller's pipes."""
    return _prefix_command(prefix, card, 'sonvelo_prefix_ensure && sonvelo_server_start && '
                                         '"$SONVELO_WINE" cmd /c exit')


def prefix_stop(prefix, card):
    _prefix_command(prefix, card, "sonvelo_server_stop")


class Capture:
    """What the card plays from now on, kept in memory and in the file path,
    with the wall-clock time of every read of it; stop() ends it."""

    def __init__(self, card, path):
        self._file = open(path, "wb")
        self._process = subprocess.Popen(["bash", PACED_CARD, "capture", card], stdin=subprocess.DEVNULL,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._data = bytearray()
        self._reads = []  # (time.time() of a read, bytes read so far)
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        source = self._process.stdout.fileno()
        while True:
            data = os.read(source, 4096)
            now = time.time()
            if not data:
                break
            self._file.write(data)
            with self._lock:
                self._data += data
                self._reads.append((now, len(self._data)))

    def data(self):
        with self._lock:
            return bytes(self._data)

    def played_at(self, offset):
        """When the byte at offset of the capture was played (wall clock):
        every byte a read returns was played by the time of the read, and
        the card plays at its exact rate, so the earliest read bounds them
        all (to within the capture's latency of 20 ms)."""
        with self._lock:
            start = min(t - size / BYTES_PER_SECOND for t, size in self._reads)
        return start + offset / BYTES_PER_SECOND

    def stop(self):
        self._process.terminate()
        self._process.wait(timeout=30)
        self._thread.join(timeout=30)
        self._file.close()


def running(card):
    """Whether the card's daemon runs (its PID is kept in the folder)."""
    try:
        with open(os.path.join(card, "pid")) as f:
            os.kill(int(f.read()), 0)
        return True
    except (OSError, ValueError):
        return False


def realtime():
    """Real-time scheduling (round robin, lowest priority) for this process
    and the children it starts from now on, where allowed: as the daemon's,
    their audio keeps time on a loaded machine. True when granted."""
    try:
        os.sched_setscheduler(0, os.SCHED_RR, os.sched_param(1))
        return True
    except (OSError, AttributeError):
        return False
