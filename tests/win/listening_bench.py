#!/usr/bin/python3
"""Benchmark of live listening on the paced sound card (run by
tools/listening-bench.sh): the simulated recorder places steady G.711 A-law
calls on a channel on alert, writing each at the recorder's rate; the monitor
under Wine listens to them. Prints one line: the time from the call's
notification to its first played sample, the latency the monitor's design
implies, and the CPU time of the monitor's process per second of listening
(medians over the calls, with their range).

    listening_bench.py PREFIX BIN_DIR WORK_DIR --paced CARD [--calls N]
CARD is the folder of a running paced card (tools/paced-card.sh). Needs root.
"""

import os
import shutil
import statistics
import sys
import threading
import time

from live_listening_test import (ALAW_CHUNK, PASSWORD, SERVER, Bench, register_control, with_paced_prefix)
from monitor_bench import check, exit_status, with_recorders

# What the monitor waits for before the first sample of a call (the timers
# of monitor/Monitormain.cpp, the rule of monitor/LiveListening.cpp): the
# start timer from the download's first data, two chunks on disk at the
# recorder's rate, and at most one tick of the play timer until Play.
START_PLAY_TIMER = 1.0
PLAY_TIMER = 0.5
NEED_BYTES = 2 * ALAW_CHUNK
RECORDER_BYTES_PER_SECOND = 8000
INHERENT = START_PLAY_TIMER + NEED_BYTES / RECORDER_BYTES_PER_SECOND + PLAY_TIMER


class CpuSampler:
    """The CPU time (user and system) of a process, read every 50 ms with
    the wall-clock time."""

    def __init__(self, pid):
        self.pid, self.samples = pid, []
        self._stopped = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)
        self._thread.start()

    def _sample(self):
        ticks = os.sysconf("SC_CLK_TCK")
        while not self._stopped.wait(0.05):
            try:
                with open(f"/proc/{self.pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                return
            self.samples.append((time.time(), (int(fields[11]) + int(fields[12])) / ticks))

    def at(self, moment):
        """The CPU time used by moment (the sample nearest to it)."""
        return min(self.samples, key=lambda sample: abs(sample[0] - moment))[1]

    def stop(self):
        self._stopped.set()
        self._thread.join()


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return None


def steady_calls(bench, count, results):
    pid = bench.monitor.monitor.pid
    if not check(process_name(pid) == "Monitor.exe", f"the monitor's process is {pid} ({process_name(pid)})"):
        return
    sampler = CpuSampler(pid)
    try:
        for _ in range(count):
            heard = bench.tone_call(steady=True)
            if heard is None or bench.notified_at is None:
                continue
            first, last = (bench.card.capture.played_at(offset) for offset in heard)
            cpu = sampler.at(last) - sampler.at(first)
            results.append((first - bench.notified_at, cpu / (last - first)))
    finally:
        sampler.stop()


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    card = sys.argv[sys.argv.index("--paced") + 1]
    calls = int(sys.argv[sys.argv.index("--calls") + 1]) if "--calls" in sys.argv else 3
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    state = os.path.join(work, "recorders")
    results = []

    def run():
        if register_control(prefix, bin_dir):
            bench = Bench(prefix, bin_dir, work, state, card)
            bench.listen(lambda: steady_calls(bench, calls, results))

    with_recorders(1, ["--state", state, "--password", PASSWORD, "--server", SERVER],
                   lambda: with_paced_prefix(prefix, card, run))
    if not results:
        print("listening benchmark: no call was heard", flush=True)
        return 1
    latency = [r[0] for r in results]
    load = [r[1] * 100 for r in results]
    print(f"live listening (G.711 A-law, {len(results)} calls): first sample {statistics.median(latency):.2f} s "
          f"after the call notification ({min(latency):.2f}-{max(latency):.2f}; design {INHERENT:.2f} s = start timer "
          f"{START_PLAY_TIMER:.2f} + 2 chunks {NEED_BYTES / RECORDER_BYTES_PER_SECOND:.2f} + play timer "
          f"{PLAY_TIMER:.2f}); monitor CPU {statistics.median(load):.2f}% of one core while listening "
          f"({min(load):.2f}-{max(load):.2f}); load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores",
          flush=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
