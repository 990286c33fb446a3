#!/usr/bin/python3
"""Benchmark of live listening on the paced sound card (run by
tools/listening-bench.sh): the simulated recorder places steady G.711 A-law
calls on a channel on alert, writing each at the recorder's rate; the monitor
under Wine listens to them. Prints one line: the time from the call's
notification to its first played sample, the latency the monitor's design
implies, and the CPU time of the monitor's process per second of listening
(medians over the calls, with their range). In the same run a bare player
(BarePlayer.exe: 8 kHz 16-bit mono through the wave output, 8 buffers of
100 ms, a look every 50 ms) plays in the same prefix through the same card;
the second line gives its CPU time, the monitor's excess over it, and the
threads of both that used the most, each with how often it was woken.

    listening_bench.py PREFIX BIN_DIR WORK_DIR --paced CARD [--calls N]
CARD is the folder of a running paced card (tools/paced-card.sh). Needs root.
"""

import glob
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

import paced_card
from live_listening_test import (ALAW_CHUNK, PASSWORD, SERVER, Bench, register_control, with_paced_prefix)
from monitor_bench import WINERUN, check, exit_status, with_recorders

# What the monitor waits for before the first sample of a call (the timers
# of monitor/main/Monitormain.cpp, the rule of monitor/network/LiveListening.cpp): the
# start timer from the download's first data, two chunks on disk at the
# recorder's rate, and at most one tick of the play timer until Play.
START_PLAY_TIMER = 1.0
PLAY_TIMER = 0.5
NEED_BYTES = 2 * ALAW_CHUNK
RECORDER_BYTES_PER_SECOND = 8000
INHERENT = START_PLAY_TIMER + NEED_BYTES / RECORDER_BYTES_PER_SECOND + PLAY_TIMER


TICKS = os.sysconf("SC_CLK_TCK")
BARE_SECONDS = 12


def cpu_seconds(stat_path):
    """(name, user + system CPU seconds) of a /proc stat file."""
    with open(stat_path) as f:
        text = f.read()
    fields = text.rsplit(")", 1)[1].split()
    return text[text.index("(") + 1:text.rindex(")")], (int(fields[11]) + int(fields[12])) / TICKS


def context_switches(status_path):
    """The voluntary context switches of a thread (its waits that ended: how
    often it was woken) from its /proc status file."""
    with open(status_path) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def thread_times(pid):
    """{thread id: (name, CPU seconds, wakes)} of a process's threads."""
    times = {}
    for task in glob.glob(f"/proc/{pid}/task/[0-9]*"):
        try:
            name, cpu = cpu_seconds(os.path.join(task, "stat"))
            times[int(os.path.basename(task))] = (name, cpu, context_switches(os.path.join(task, "status")))
        except (OSError, ValueError):
            pass
    return times


class CpuSampler:
    """The CPU time (user and system) of a process, read every 50 ms with
    the wall-clock time, and of each of its threads."""

    def __init__(self, pid):
        self.pid, self.samples, self.threads = pid, [], []
        self._stopped = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)
        self._thread.start()

    def _sample(self):
        while not self._stopped.wait(0.05):
            try:
                now = time.time()
                self.samples.append((now, cpu_seconds(f"/proc/{self.pid}/stat")[1]))
                self.threads.append((now, thread_times(self.pid)))
            except (OSError, ValueError):
                return

    def at(self, moment):
        """The CPU time used by moment (the sample nearest to it)."""
        return min(self.samples, key=lambda sample: abs(sample[0] - moment))[1]

    def busiest_threads(self, first, last, count=6):
        """The count threads that used the most CPU between the two moments:
        [(name, share of one core, wakes per second)]; the process's first
        thread (its main thread under Wine) is named "main"."""
        begin = min(self.threads, key=lambda sample: abs(sample[0] - first))[1]
        end = min(self.threads, key=lambda sample: abs(sample[0] - last))[1]
        used = []
        for tid, (name, cpu, wakes) in end.items():
            _, cpu_before, wakes_before = begin.get(tid, (name, 0.0, 0))
            used.append(("main" if tid == self.pid else name, (cpu - cpu_before) / (last - first),
                         (wakes - wakes_before) / (last - first)))
        return sorted(used, key=lambda thread: -thread[1])[:count]

    def stop(self):
        self._stopped.set()
        self._thread.join()


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return None


def steady_calls(bench, count, results, threads):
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
            threads.append(sampler.busiest_threads(first, last))
    finally:
        sampler.stop()


def bare_player(prefix, bin_dir, card):
    """The bare player's CPU share of one core while it plays (from 2 s after
    its start to 1 s before its end), with its busiest threads; None when it
    does not play."""
    player = subprocess.Popen([WINERUN, prefix, os.path.join(bin_dir, "BarePlayer.exe"), str(BARE_SECONDS)],
                              env=dict(os.environ, **paced_card.environment(card)), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        if not check(player.stdout.readline().strip() == "playing", "the bare player plays"):
            return None
        sampler = CpuSampler(player.pid)
        start = time.time()
        time.sleep(BARE_SECONDS - 1)
        sampler.stop()
        first, last = start + 2, start + BARE_SECONDS - 1.5
        share = (sampler.at(last) - sampler.at(first)) / (last - first)
        return share, sampler.busiest_threads(first, last)
    finally:
        player.wait(timeout=60)


def thread_text(threads):
    return ", ".join(f"{name} {share * 100:.2f}% ({wakes:.0f}/s)" for name, share, wakes in threads)


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    card = sys.argv[sys.argv.index("--paced") + 1]
    calls = int(sys.argv[sys.argv.index("--calls") + 1]) if "--calls" in sys.argv else 3
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    state = os.path.join(work, "recorders")
    results, threads, bare = [], [], []

    def run():
        if register_control(prefix, bin_dir):
            bench = Bench(prefix, bin_dir, work, state, card)
            bench.listen(lambda: steady_calls(bench, calls, results, threads))
            measured = bare_player(prefix, bin_dir, card)
            if measured:
                bare.append(measured)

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
    if bare:
        share, bare_threads = bare[0]
        median_call = sorted(range(len(load)), key=lambda i: load[i])[len(load) // 2]
        print(f"live listening beside a bare player: bare player {share * 100:.2f}% of one core, monitor excess "
              f"{statistics.median(load) - share * 100:.2f}% (goal under 0.50%); busiest threads (CPU, wakes per "
              f"second): monitor "
              f"{thread_text(threads[median_call])}; bare player {thread_text(bare_threads)}", flush=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
