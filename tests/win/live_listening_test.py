#!/usr/bin/python3
"""End to end: live listening. A simulated recorder in its own network
namespace places calls on channels on alert and writes each call's recording
at the recorder's byte rate; the monitor under Wine downloads the growing
file and feeds its player control chunk by chunk; what the sound card played
is compared with what the recording holds, for the chunks the monitor queued
(the "B" markers of VirAre.log):
  - G.711 A-law: a tone sequence comes out as its expansion, from the start,
    in whole chunks of 7600 bytes; the hang-up ends the download (ABOR, QUIT)
    and the player plays out and stops;
  - Talvoric: frames come out as the decoder decodes them, in whole chunks of
    1008 bytes, without gaps or repeats, a tail shorter than a chunk never;
  - a download that stalls longer than the queued audio is heard again when
    the recording goes on;
  - a call after one that ended while its player had run dry is heard as
    well (nothing of the earlier session's state carries over).

    live_listening_test.py PREFIX BIN_DIR WORK_DIR
PREFIX: the Wine prefix; BIN_DIR holds Monitor.exe, SonveloXControl1.dll, the
codec templates, WindowWatch.exe and TalvoricChunks.exe. Each call is heard
by a monitor started for it, in a folder of its own under WORK_DIR that also
holds what its sound card played. Needs root.
"""

import array
import glob
import os
import random
import re
import shutil
import subprocess
import sys

from monitor_bench import (ROOT, WINERUN, MonitorRun, check, commands, exit_status, ini_states, monitor_ini,
                           notify, wait_until, with_recorders, words)
import recorder_ftp
import recording_audio

RECORDER = "198.18.0.2"
SERVER = f"{RECORDER}:21"
PASSWORD = "secret7"
ALAW_CHUNK = 7600
TALVORIC_CHUNK = 1008
# Channels on alert: one call each.
TONE_CHANNEL, TALVORIC_CHANNEL, STALL_CHANNEL = 1, 2, 3


def call_text(channel, encoding):
    """35 characters: channel in column 19, the encoding in column 16."""
    return f"NV7B59305______{encoding}01{channel}I0123456789     "


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def audible(pcm):
    """The samples of 16-bit PCM that are not zero: the sound card's driver
    adds silence whenever the audio comes late, which the test card, faster
    than real time, makes common, and between openings of the device."""
    samples = array.array("h", pcm[:len(pcm) // 2 * 2])
    return array.array("h", (x for x in samples if x)).tobytes()


def read_bytes(path, start=0):
    if not os.path.exists(path):
        return b""
    with open(path, "rb") as f:
        f.seek(start)
        return f.read()


class Listening:
    """What VirAre.log tells from a given point on: the pane lines, and the
    chunks queued ("B", appended without line breaks at the start of the
    next line) before each of them."""

    def __init__(self, work):
        self.path = os.path.join(work, "VirAre.log")
        self.start = len(read_bytes(self.path))

    def events(self):
        """(text, chunks queued before it) for each line, in order, and the
        chunks queued in all."""
        text = read_bytes(self.path, self.start).decode("latin-1")
        queued, events = 0, []
        for line in text.split("\r\n"):
            markers = re.match(r"[RB]*", line).group(0)
            queued += markers.count("B")
            if line[len(markers):]:
                events.append((line[len(markers):], queued))
        return events, queued

    def lines(self):
        return [line for line, _ in self.events()[0]]

    def marks(self):
        return [line for line in self.lines() if line in ("Play", "Stop")]

    def queued(self):
        return self.events()[1]

    def played_out(self):
        """A "Play", and a "Stop" after the last "Play"."""
        marks = self.marks()
        return "Play" in marks and marks[-1] == "Stop"

    def opened_at(self):
        """The chunk counts at which the player was opened (and told how
        much to wait for)."""
        return [queued for line, queued in self.events()[0] if line.startswith("Need bytes ")]


class Bench:
    """One monitor run per call, in a program folder of its own, with a
    sound card whose every opening adds to the folder's capture file."""

    def __init__(self, prefix, bin_dir, work, state):
        self.prefix, self.bin_dir, self.state = prefix, bin_dir, state
        self.root = os.path.join(state, "root-0")
        self.folders = iter(os.path.join(work, f"monitor-{n}") for n in range(1, 100))

    def listen(self, scenario):
        self.work = next(self.folders)
        self.capture = os.path.join(self.work, "capture.raw")
        os.makedirs(self.work)
        for path in ["Monitor.exe"] + glob.glob(os.path.join(self.bin_dir, "dummy*.wav")):
            shutil.copy(os.path.join(self.bin_dir, path), self.work)
        entries = [(RECORDER, channel, 2) for channel in (TONE_CHANNEL, TALVORIC_CHANNEL, STALL_CHANNEL)]
        with open(os.path.join(self.work, "Monitor.ini"), "w", newline="") as f:
            f.write(monitor_ini(entries, PASSWORD))
        with open(os.path.join(self.work, "MonSettings.ini"), "w", newline="") as f:
            # A time-out beyond the stall: the download waits for the recording to go on.
            f.write("[FTP]\r\nSave=1\r\nRetries=3\r\nTimeOut=30\r\n[Audio]\r\nBuffers=3\r\n")
        monitor = MonitorRun(self.prefix, self.bin_dir, self.work, {
            "SONVELO_PCM_FILE": self.capture,
            "SONVELO_ASOUND_CONF": os.path.join(ROOT, "tools", "asound-append.conf"),
        })
        try:
            log = os.path.join(self.work, "VirAre.log")
            if (check(monitor.next_watch_line(90) == "ready", "the monitor's main window comes up")
                    and check(wait_until(lambda: b"198.18.0.2  Registration Succeeded" in read_bytes(log), 90),
                              "the start-up registration puts the channels on alert")):
                scenario()
        finally:
            monitor.stop()
        states = ini_states(os.path.join(self.work, "Monitor.ini"))
        check(states == {"0": 2, "1": 2, "2": 2}, f"every channel is back on alert ({states})")

    def call(self, name, channel, encoding, recording, chunk, wanted, hang_up_dry=False):
        """One call: the recording is written, the monitor queues its chunks
        (at least `wanted` of them), the hang-up ends the session (when
        hang_up_dry, once the player has run dry) and the player plays out.
        The bytes of the queued chunks, and the call's log."""
        log = Listening(self.work)
        self.capture_start = len(read_bytes(self.capture))
        ftp_start = len(commands(self.state, SERVER))
        try:
            acked, said = notify(RECORDER, call_text(channel, encoding))
            check(acked, f"{name}: the station acknowledges the call ({said})")
            check(recording.finished.wait(recording.seconds + 60), f"{name}: the recorder writes the whole recording")
            # The sound card plays faster than real time: the player runs dry
            # between chunks and starts again once two more are on disk.
            wait_until(lambda: log.queued() >= wanted, 60)
            if hang_up_dry:
                check(wait_until(lambda: log.marks()[-1:] == ["Stop"], 60), f"{name}: the player runs dry")
            acked, said = notify(RECORDER, "HANGUP_" + call_text(channel, encoding))
            check(acked, f"{name}: the station acknowledges the hang-up ({said})")
            session = lambda: commands(self.state, SERVER)[ftp_start:]  # noqa: E731
            ended = wait_until(lambda: "QUIT" in words(session()), 60)
            check(ended and words(session()) == ["USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"]
                  and session()[4] == f"RETR {recorder_ftp.channel_file_name(channel)}",
                  f"{name}: the download of the channel's file ends with ABOR and QUIT ({session()})")
            local = read_bytes(os.path.join(self.work, "LastRecording.crf"))
            check(len(local) >= log.queued() * chunk and recording.data.startswith(local),
                  f"{name}: the download holds the recording byte for byte ({len(local)} bytes)")
        finally:
            recording.end()
        check(wait_until(log.played_out, 60), f"{name}: the player plays out: \"Stop\" after \"Play\" "
              f"({log.marks()})")
        queued, whole = log.queued(), len(recording.data) // chunk
        check(wanted <= queued <= whole, f"{name}: {queued} chunks queued, at least {wanted}, "
              f"and whole ones only: at most {whole}")
        return recording.data[:queued * chunk], log

    def heard(self, name, expected):
        wanted = audible(expected)
        got = lambda: audible(read_bytes(self.capture, self.capture_start))  # noqa: E731
        same = wait_until(lambda: got() == wanted, 30)
        heard = got()
        first = next((i for i, (a, b) in enumerate(zip(heard, wanted)) if a != b), min(len(heard), len(wanted)))
        check(same and wanted, f"{name}: the sound card played what was queued ({len(heard)} audible bytes, "
              f"{len(wanted)} expected, alike up to byte {first})")

    def tone_call(self):
        # A tone sequence of six whole chunks, then two chunks of another
        # tone: every chunk of the sequence is on disk with more after it.
        tones = recording_audio.tone_sequence([440, 660, 550, 880, 330, 770], 0.95)
        data = tones + recording_audio.tone(1000, 2 * 0.95)
        recording = recorder_ftp.StreamedRecording.g711(self.root, TONE_CHANNEL, data)
        played, _ = self.call("A-law tone", TONE_CHANNEL, "N", recording, ALAW_CHUNK, len(tones) // ALAW_CHUNK)
        self.heard("A-law tone", recording_audio.expand_alaw(played))

    def talvoric_call(self, hang_up_dry=False):
        # Ten chunks of frames and a tail of 17 frames: random frames of a
        # high energy, which decode to few zero samples. The first eight are
        # heard for sure, the last two when the player did not run dry
        # before them.
        frames = bytearray(random.Random(1077).randbytes(10 * TALVORIC_CHUNK + 17 * 28))
        for frame in range(0, len(frames), 28):
            frames[frame] = (20 << 2) | (frames[frame] & 0x03)
        recording = recorder_ftp.StreamedRecording.talvoric(self.root, TALVORIC_CHANNEL, frames)
        played, log = self.call("Talvoric", TALVORIC_CHANNEL, "A", recording, TALVORIC_CHUNK, 8, hang_up_dry)
        frames_file = os.path.join(self.work, "talvoric.frames")
        pcm_file = os.path.join(self.work, "talvoric.pcm")
        with open(frames_file, "wb") as f:
            f.write(played)
        opened = [str(n) for n in log.opened_at() if n > 0]
        decoded = subprocess.run([WINERUN, self.prefix, os.path.join(self.bin_dir, "TalvoricChunks.exe"),
                                  wine_path(frames_file), wine_path(pcm_file), *opened],
                                 capture_output=True, text=True, timeout=120)
        if check(decoded.returncode == 0, f"Talvoric: the decoder stand-in runs ({decoded.stderr.strip()})"):
            self.heard("Talvoric", read_bytes(pcm_file))

    def stalled_call(self):
        # Six chunks of tones with a stall of 8 s in the fourth, longer than
        # the three buffers the player holds; two chunks more after them.
        tones = recording_audio.tone_sequence([500, 600, 700, 800, 900, 1000], 0.95)
        data = tones + recording_audio.tone(400, 2 * 0.95)
        recording = recorder_ftp.StreamedRecording.g711(self.root, STALL_CHANNEL, data,
                                                        stall_at=3 * ALAW_CHUNK + 1000, stall_seconds=8)
        played, log = self.call("stalled download", STALL_CHANNEL, "N", recording, ALAW_CHUNK,
                                len(tones) // ALAW_CHUNK)
        # Chunk 3 holds the stall: with four chunks queued the player has
        # data from after it.
        check(any(line == "Play" and queued >= 4 for line, queued in log.events()[0]),
              "stalled download: the player starts again with data from after the stall")
        self.heard("stalled download", recording_audio.expand_alaw(played))


    def calls_in_a_row(self):
        self.talvoric_call(hang_up_dry=True)
        self.tone_call()


def run(prefix, bin_dir, work, state):
    registered = subprocess.run([WINERUN, prefix, "regsvr32", "/s",
                                 wine_path(os.path.join(bin_dir, "SonveloXControl1.dll"))],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    if check(registered.returncode == 0, "the player control is registered"):
        bench = Bench(prefix, bin_dir, work, state)
        for scenario in (bench.tone_call, bench.talvoric_call, bench.stalled_call, bench.calls_in_a_row):
            bench.listen(scenario)


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    state = os.path.join(work, "recorders")
    with_recorders(1, ["--state", state, "--password", PASSWORD, "--server", f"{SERVER}"],
                   lambda: run(prefix, bin_dir, work, state))
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
