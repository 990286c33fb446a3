#!/usr/bin/python3
"""End to end: the run command (tools/run-monitor.sh) on a machine without a
sound card. Its demo recorder places the first call only once the monitor
acknowledges it, and the capture file of its paced sound card keeps the
audio of every call the monitor listened to.

    run_command_test.py BIN_DIR WORK_DIR
BIN_DIR holds what the build put there (Monitor.exe, the control, the codec
templates, the language files); the run command runs it from a build tree of
its own under WORK_DIR (its Wine prefix is kept between runs). Needs root.
"""

import glob
import os
import queue
import shutil
import subprocess
import sys
import threading

from monitor_bench import (ROOT, WINERUN, check, exit_status, in_own_network, network_lock, port_1001_bound,
                           wait_until)
import recorder_sim
import recording_audio

RUN = os.path.join(ROOT, "tools", "run-monitor.sh")
# Long enough for the first chunks, and within the words each call begins with.
HEARD_BYTES = 4000


def audible(pcm):
    """The samples that are not zero: the card plays silence between calls."""
    samples = memoryview(pcm[:len(pcm) // 2 * 2]).cast("h")
    return b"".join(x.to_bytes(2, "little", signed=True) for x in samples if x)


def virtual_display():
    """An X server of its own for the run: (process, display name)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    return xvfb, ":" + number


def run(bin_dir, work, arch, tree):
    build = os.path.join(work, "build")
    tree_dir = os.path.join(build, tree)
    os.makedirs(tree_dir, exist_ok=True)
    shutil.rmtree(os.path.join(tree_dir, "run"), ignore_errors=True)
    if os.path.lexists(os.path.join(tree_dir, "bin")):
        os.remove(os.path.join(tree_dir, "bin"))
    os.symlink(os.path.abspath(bin_dir), os.path.join(tree_dir, "bin"))
    prefix = os.path.join(tree_dir, "run-prefix")
    capture = os.path.join(prefix, "capture.raw")
    if os.path.exists(capture):
        os.remove(capture)  # what an earlier run heard
    xvfb, display = virtual_display()
    env = dict(os.environ, SONVELO_BUILD=build, SONVELO_RUN_PREBUILT="1", SONVELO_WINE_ARCH=arch, DISPLAY=display)
    for name in ("SONVELO_PCM_FILE", "SONVELO_ASOUND_CONF", "SONVELO_PACED_CARD", "WINEPREFIX", "ALSA_CONFIG_PATH"):
        env.pop(name, None)
    command = subprocess.Popen(["bash", RUN], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    lines = queue.Queue()
    said = []

    def read():
        for line in command.stdout:
            lines.put(line.rstrip("\n"))

    threading.Thread(target=read, daemon=True).start()

    def until(start, seconds):
        """The next line of the run that starts with start, or None (every line read is kept)."""
        while True:
            try:
                line = lines.get(timeout=seconds)
            except queue.Empty:
                return None
            said.append(line)
            if line.startswith(start):
                return line

    try:
        # The monitor's prefix may be set up first.
        first = until("NV", 600)
        if first and first.endswith("waiting for the station"):
            first = until("NV", 180)
        check(first == "NV call channel 0: acknowledged", f"the first call is acknowledged ({first})")
        second = until("HANGUP", 180) and until("HANGUP", 180)
        check(second is not None, f"the recorder hangs up a second call ({second})")
    finally:
        subprocess.run([WINERUN, prefix, "taskkill", "/im", "Monitor.exe"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        try:
            command.wait(timeout=120)
        except subprocess.TimeoutExpired:
            command.kill()
            command.wait(timeout=30)
        xvfb.kill()
        xvfb.wait()
    print("\n".join("  | " + line for line in said), flush=True)

    if glob.glob("/dev/snd/pcmC*p"):
        print("the machine's sound card played the calls: no capture file to check", flush=True)
        return
    with open(capture, "rb") as f:
        heard = audible(f.read())
    for call, channel in ((1, 0), (2, 1)):
        # The demo's default length of a call.
        words = recording_audio.expand_alaw(recorder_sim.call_audio(call, channel, 15.0)[:HEARD_BYTES])
        check(audible(words) in heard, f"the capture file holds the start of call {call} on channel {channel}")


def main():
    bin_dir, work = sys.argv[1:3]
    arch = os.environ.get("SONVELO_WINE_ARCH", "x86_64")
    tree = "win32" if arch == "i686" else "win64"
    status = in_own_network([os.path.join(work, "build", tree, "run-prefix")])
    if status is not None:
        return status
    os.makedirs(work, exist_ok=True)
    with network_lock():
        if check(wait_until(lambda: not port_1001_bound(), 180), "UDP port 1001 is free before the test starts"):
            run(bin_dir, work, arch, tree)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
