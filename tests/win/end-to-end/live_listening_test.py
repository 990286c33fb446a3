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
With --paced CARD the calls are heard through the paced sound card of that
folder (tools/paced-card.sh, its daemon running), which plays in real time:
a steady A-law call and a steady Talvoric call, each written at the
recorder's rate: the player never runs dry (it would stop) before the
hang-up, and the card plays the queued audio once, in order and whole, its
end included (see Bench.heard_in_time).

    live_listening_test.py PREFIX BIN_DIR WORK_DIR [--paced CARD]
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
import time

from monitor_bench import (ROOT, WINERUN, MonitorRun, check, commands, desktop_held, exit_status, in_own_network,
                           ini_states, monitor_ini, notify, prefix_ready, wait_until, with_recorders, words)
import paced_card
import recorder_ftp
import recording_audio

RECORDER = "198.18.0.2"
SERVER = f"{RECORDER}:21"
PASSWORD = "secret7"
ALAW_CHUNK = 7600
TALVORIC_CHUNK = 1008
BYTES_PER_SECOND = paced_card.BYTES_PER_SECOND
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
        self.size, self.since = None, 0.0  # the log's size when last seen grown (quiet_for)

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

    def start_pending(self):
        """A "Need bytes" line after the last "Stop": the player may start
        again (the session's last data can complete it while the session
        ends) or the start is dropped with the session."""
        lines = self.lines()
        last_stop = max((i for i, line in enumerate(lines) if line == "Stop"), default=-1)
        return any(line.startswith("Need bytes ") for line in lines[last_stop + 1:])

    def quiet_for(self, seconds):
        """The log has not grown for `seconds` (polled)."""
        size, now = len(read_bytes(self.path)), time.monotonic()
        if size != self.size:
            self.size, self.since = size, now
        return now - self.since >= seconds

    def settled(self):
        """Played out, and a start pending at the session's end made or
        dropped."""
        return self.played_out() and (not self.start_pending() or self.quiet_for(5))

    def opened_at(self):
        """The chunk counts at which the player was opened (and told how
        much to wait for)."""
        return [queued for line, queued in self.events()[0] if line.startswith("Need bytes ")]


class FileCard:
    """ALSA's file card: every opening of the device adds to the folder's
    capture file, byte for byte and faster than real time."""

    def __init__(self, work):
        self.path = os.path.join(work, "capture.raw")

    def environment(self):
        return {"SONVELO_PCM_FILE": self.path,
                "SONVELO_ASOUND_CONF": os.path.join(ROOT, "tools", "asound-append.conf")}

    def begin_call(self):
        self.start = len(read_bytes(self.path))

    def played(self):
        return read_bytes(self.path, self.start)

    def end(self):
        pass


class PacedCard:
    """The paced card of folder card: a capture of what it plays for each
    call, kept in the folder."""

    def __init__(self, card, work):
        self.card, self.work = card, work
        self.capture, self.calls = None, 0

    def environment(self):
        return paced_card.environment(self.card)

    def begin_call(self):
        self.end()
        self.calls += 1
        self.capture = paced_card.Capture(self.card, os.path.join(self.work, f"capture-{self.calls}.raw"))

    def played(self):
        return self.capture.data()

    def end(self):
        if self.capture:
            self.capture.stop()
            self.capture = None


def align(played, expected):
    """Follows expected through played, both 16-bit PCM, from the first
    sample of played that is not zero, passing over silence that played
    inserts where expected goes on with sound. (offset in played where
    expected starts, samples of expected found in order, lengths in samples
    of the silences passed over, samples of sound in played after the last
    one found)."""
    got, want = array.array("h", played[:len(played) // 2 * 2]), array.array("h", expected[:len(expected) // 2 * 2])
    lead = next((j for j, x in enumerate(want) if x), len(want))
    i = next((i for i, x in enumerate(got) if x), len(got)) - lead
    if i < 0 or got[i:i + lead] != want[:lead]:
        return None, 0, [], sum(1 for x in got if x)
    start, j, silences = i, 0, []
    while j < len(want) and i < len(got):
        if got[i] == want[j]:
            i, j = i + 1, j + 1
        elif got[i] == 0:
            silent = i
            while i < len(got) and got[i] == 0:
                i += 1
            if i < len(got):
                silences.append(i - silent)
        else:
            break
    return 2 * start, j, silences, sum(1 for x in got[i:] if x)


class Bench:
    """One monitor run per call, in a program folder of its own, with a
    sound card: ALSA's file card, or the paced card of folder paced."""

    def __init__(self, prefix, bin_dir, work, state, paced=None, environment=None):
        self.prefix, self.bin_dir, self.state, self.paced = prefix, bin_dir, state, paced
        self.environment = environment or {}  # for the monitor, beside the sound card's
        self.root = os.path.join(state, "root-0")
        self.folders = iter(os.path.join(work, f"monitor-{n}") for n in range(1, 100))

    def listen(self, scenario):
        self.work = next(self.folders)
        os.makedirs(self.work)
        self.card = PacedCard(self.paced, self.work) if self.paced else FileCard(self.work)
        for path in ["Monitor.exe"] + glob.glob(os.path.join(self.bin_dir, "dummy*.wav")):
            shutil.copy(os.path.join(self.bin_dir, path), self.work)
        entries = [(RECORDER, channel, 2) for channel in (TONE_CHANNEL, TALVORIC_CHANNEL, STALL_CHANNEL)]
        with open(os.path.join(self.work, "Monitor.ini"), "w", newline="") as f:
            f.write(monitor_ini(entries, PASSWORD))
        with open(os.path.join(self.work, "MonSettings.ini"), "w", newline="") as f:
            # A time-out beyond the stall: the download waits for the recording to go on.
            f.write("[FTP]\r\nSave=1\r\nRetries=3\r\nTimeOut=30\r\n[Audio]\r\nBuffers=3\r\n")
        monitor = self.monitor = MonitorRun(self.prefix, self.bin_dir, self.work,
                                                    dict(self.card.environment(), **self.environment))
        try:
            log = os.path.join(self.work, "VirAre.log")
            if (check(monitor.next_watch_line(90) == "ready", "the monitor's main window comes up")
                    and check(wait_until(lambda: b"198.18.0.2  Registration Succeeded" in read_bytes(log), 90),
                              "the start-up registration puts the channels on alert")):
                scenario()
        finally:
            monitor.stop()
            self.card.end()
        states = ini_states(os.path.join(self.work, "Monitor.ini"))
        check(states == {"0": 2, "1": 2, "2": 2}, f"every channel is back on alert ({states})")

    def call(self, name, channel, encoding, recording, chunk, wanted, hang_up_dry=False, steady=False):
        """One call: the recording is written, the monitor queues its chunks
        (at least `wanted` of them), the hang-up ends the session (when
        hang_up_dry, once the player has run dry) and the player plays out;
        when steady, the player must not have stopped before the hang-up.
        A recording held back begins as the notification is sent. The bytes
        of the queued chunks, and the call's log; notified_at is when the
        notification was sent (wall clock), or None."""
        log = Listening(self.work)
        self.card.begin_call()
        ftp_start = len(commands(self.state, SERVER))
        try:
            acked, said = notify(RECORDER, call_text(channel, encoding), ["--print-time"])
            self.notified_at = float(said.rsplit(" sent ", 1)[1]) if acked else None
            if not recording.began.is_set():
                recording.begin(self.notified_at)
            check(acked, f"{name}: the station acknowledges the call ({said})")
            check(recording.finished.wait(recording.seconds + 60), f"{name}: the recorder writes the whole recording")
            # On the fast card the player runs dry between chunks and starts
            # again once two more are on disk.
            wait_until(lambda: log.queued() >= wanted, 60)
            if steady:
                check(log.marks() == ["Play"], f"{name}: the player plays without running dry until the hang-up "
                      f"({log.marks()})")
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
        check(wait_until(log.settled, 60), f"{name}: the player plays out: \"Stop\" after \"Play\" "
              f"({log.marks()})")
        if steady:
            check(log.marks() == ["Play", "Stop"], f"{name}: one start and one stop ({log.marks()})")
        queued, whole = log.queued(), len(recording.data) // chunk
        check(wanted <= queued <= whole, f"{name}: {queued} chunks queued, at least {wanted}, "
              f"and whole ones only: at most {whole}")
        return recording.data[:queued * chunk], log

    def heard(self, name, expected):
        if self.paced:
            return self.heard_in_time(name, expected)
        wanted = audible(expected)
        got = lambda: audible(self.card.played())  # noqa: E731
        same = wait_until(lambda: got() == wanted, 30)
        heard = got()
        first = next((i for i, (a, b) in enumerate(zip(heard, wanted)) if a != b), min(len(heard), len(wanted)))
        check(same and wanted, f"{name}: the sound card played what was queued ({len(heard)} audible bytes, "
              f"{len(wanted)} expected, alike up to byte {first})")

    def heard_in_time(self, name, expected):
        """The paced card: what was queued is played once, in order and
        whole, to its last sample. On a loaded machine Wine's sound driver
        falls behind the daemon now and then though the player holds audio
        (it has not stopped, see call()): the card then plays silence and
        goes on where it stopped; such silences are reported. After such a
        silence the driver reports buffers done before it has handed them
        to the card, so a player that closed the device once its last
        buffer was done lost the end. The offsets in the capture of the
        first and past the last sample that is not zero, or None."""
        # The card goes on playing silence: a second of it after the end.
        wait_until(lambda: audible(self.card.played()[-BYTES_PER_SECOND:]) == b""
                   and len(audible(self.card.played())) >= len(audible(expected)), 30)
        played = self.card.played()
        at, found, silences, after = align(played, expected)
        missing = len(expected) // 2 - found
        check(expected and at is not None and missing == 0 and after == 0,
              f"{name}: the sound card played what was queued once, in order and whole "
              f"({len(expected) // 2} samples expected, {found} found in order from "
              f"{'sample ' + str(at // 2) if at is not None else 'nowhere'}, {missing / 8:.0f} ms of the end "
              f"missing, {after} more samples of sound after them)")
        print(f"     {name}: the card played {len(silences)} silences while the player held audio "
              f"({', '.join(f'{n / 8:.0f}' for n in silences) or 'none'} ms; load average "
              f"{os.getloadavg()[0]:.0f})", flush=True)
        samples = array.array("h", played[:len(played) // 2 * 2])
        sound = [i for i, x in enumerate(samples) if x]
        return (2 * sound[0], 2 * sound[-1] + 2) if sound else None

    def tone_call(self, steady=False):
        """Where the call's audio starts and ends in the capture (paced card
        only)."""
        # A tone sequence of six whole chunks, then two chunks of another
        # tone: every chunk of the sequence is on disk with more after it.
        # A steady call waits for all eight before the hang-up.
        tones = recording_audio.tone_sequence([440, 660, 550, 880, 330, 770], 0.95)
        data = tones + recording_audio.tone(1000, 2 * 0.95)
        recording = recorder_ftp.StreamedRecording.g711(self.root, TONE_CHANNEL, data, held=steady)
        wanted = len(data if steady else tones) // ALAW_CHUNK
        played, _ = self.call("A-law tone", TONE_CHANNEL, "N", recording, ALAW_CHUNK, wanted, steady=steady)
        return self.heard("A-law tone", recording_audio.expand_alaw(played))

    def talvoric_call(self, hang_up_dry=False, steady=False):
        # Ten chunks of frames and a tail of 17 frames: random frames of a
        # high energy, which decode to few zero samples. The first eight are
        # heard for sure, the last two when the player did not run dry
        # before them (a steady call waits for all ten).
        frames = bytearray(random.Random(1077).randbytes(10 * TALVORIC_CHUNK + 17 * 28))
        for frame in range(0, len(frames), 28):
            frames[frame] = (20 << 2) | (frames[frame] & 0x03)
        recording = recorder_ftp.StreamedRecording.talvoric(self.root, TALVORIC_CHANNEL, frames, held=steady)
        played, log = self.call("Talvoric", TALVORIC_CHANNEL, "A", recording, TALVORIC_CHUNK, 10 if steady else 8,
                                hang_up_dry, steady)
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


def register_control(prefix, bin_dir):
    """The prefix ready, its desktop held and the player control registered."""
    if not (prefix_ready(prefix) and desktop_held(prefix, bin_dir)):
        return False
    registered = subprocess.run([WINERUN, prefix, "regsvr32", "/s",
                                 wine_path(os.path.join(bin_dir, "SonveloXControl1.dll"))],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    return check(registered.returncode == 0, "the player control is registered")


def with_paced_prefix(prefix, card, body):
    """Runs body() with the prefix switched to the paced card of folder card
    (every Wine program of this process's children plays through it) and
    its server running; this process and its children run in real time
    where allowed."""
    os.environ.update(paced_card.environment(card))
    paced_card.realtime()
    try:
        if (check(paced_card.running(card), f"the paced sound card's daemon runs ({card})")
                and check(paced_card.prefix_start(prefix, card), "the Wine prefix plays through the paced card")):
            body()
    finally:
        paced_card.prefix_stop(prefix, card)


def run(prefix, bin_dir, work, state, paced):
    if not register_control(prefix, bin_dir):
        return
    bench = Bench(prefix, bin_dir, work, state, paced)
    if paced:
        scenarios = (lambda: bench.tone_call(steady=True), lambda: bench.talvoric_call(steady=True))
    else:
        scenarios = (bench.tone_call, bench.talvoric_call, bench.stalled_call, bench.calls_in_a_row)
    for scenario in scenarios:
        bench.listen(scenario)


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    status = in_own_network([prefix])
    if status is not None:
        return status
    paced = sys.argv[sys.argv.index("--paced") + 1] if "--paced" in sys.argv else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    state = os.path.join(work, "recorders")
    listen = lambda: run(prefix, bin_dir, work, state, paced)  # noqa: E731
    with_recorders(1, ["--state", state, "--password", PASSWORD, "--server", f"{SERVER}"],
                   (lambda: with_paced_prefix(prefix, paced, listen)) if paced else listen)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
