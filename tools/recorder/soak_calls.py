"""The recorders of a soak (recorder_sim.py soak): several recorders, each with
its FTP server and its channels, place calls on every channel until the time is
up, overlapping across channels: a few seconds to a minute each (most of them
short), a short silence between two calls of a channel. The calls of the
channels on alert follow one another (the station listens to one call at a
time), each with time after its hang-up for the station to play it out.

One recorder refuses every other login (the station's registration fails now
and then); another goes away now and then (its FTP server stops and it places
no calls) and comes back.

Prints one JSON line per event on standard output:
    {"event": "call", "recorder": A, "channel": C, "alert": bool, "seconds": S,
     "notified": T, "acked": bool, "hangup": T, "hangup_acked": bool}
    {"event": "away", "recorder": A, "at": T}, {"event": "back", ...}
    {"event": "done"} once every call has ended.
Times are wall-clock seconds. A notification is sent again every 2 seconds,
three times at most, until acknowledged.
"""

import itertools
import json
import os
import random
import select
import socket
import threading
import time

import recorder_ftp
import recording_audio
from recorder_sim import call_text

NOTIFY_PORT = 1001
# After an alert call's hang-up: time for the station to play out what it
# holds and end its session before the next one.
PLAY_OUT_SECONDS = 8.0
# The channels the station keeps on alert, by recorder index and channel.
ALERT = {(0, 0), (0, 1), (1, 0)}
FLAKY_RECORDER = 2  # refuses every other login
ROAMING_RECORDER = 3  # goes away now and then


def call_seconds(rng, shortest, longest):
    """Most calls are short; one in four lasts up to the longest."""
    if rng.random() < 0.75:
        return rng.uniform(shortest, min(longest, 2 * shortest))
    return rng.uniform(min(longest, 2 * shortest), longest)


class Recorder:
    """One recorder: its notification socket (acknowledgements matched to
    the notification they echo) and its FTP server."""

    def __init__(self, index, address, root, log, password, station):
        self.index, self.address, self.root, self.log = index, address, root, log
        self.password, self.station = password, station
        self.fault = "pass-530-alternate" if index == FLAKY_RECORDER else "none"
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((address, NOTIFY_PORT))
        self._waiting = {}
        self._lock = threading.Lock()
        self._closed = False
        self.present = threading.Event()
        self.present.set()
        self.server = None
        self.start_server()
        threading.Thread(target=self._receive, daemon=True).start()

    def start_server(self):
        self.server = recorder_ftp.make_server(self.address, 21, self.password, self.root, self.log, self.fault)
        recorder_ftp.serve_in_background(self.server)

    def stop_server(self):
        recorder_ftp.stop(self.server)
        self.server = None

    def _receive(self):
        while not self._closed:
            ready, _, _ = select.select([self.sock], [], [], 0.2)
            if not ready:
                continue
            try:
                data = self.sock.recvfrom(2048)[0]
            except OSError:
                return
            with self._lock:
                event = self._waiting.get(data)
            if event:
                event.set()

    def exchange(self, payload):
        """Sends a notification until acknowledged (three tries, 2 s
        apart); True when it was."""
        event = threading.Event()
        with self._lock:
            self._waiting[payload] = event
        try:
            for _ in range(3):
                self.sock.sendto(payload, (self.station, NOTIFY_PORT))
                if event.wait(2.0):
                    return True
            return False
        finally:
            with self._lock:
                del self._waiting[payload]

    def close(self):
        self._closed = True
        self.stop_server()
        self.sock.close()


class Soak:
    def __init__(self, args):
        self.args = args
        self.deadline = time.monotonic() + args.seconds + 180
        self.out_lock = threading.Lock()
        self.alert_lock = threading.Lock()
        self.numbers = itertools.count(1)
        tune = recording_audio.tone_sequence([523, 659, 784, 1047, 784, 659], 0.2) + recording_audio.tone(0, 0.6)
        self.audio = tune * int(args.longest / 1.8 + 2)
        state = os.path.abspath(args.state)
        os.makedirs(state, exist_ok=True)
        self.log_path = os.path.join(state, "ftp.log")
        log = recorder_ftp.CommandLog(self.log_path)
        self.recorders = []
        for index, address in enumerate(args.recorder):
            root = os.path.join(state, f"root-{index}")
            os.makedirs(root, exist_ok=True)
            self.recorders.append(Recorder(index, address, root, log, args.password, args.station))

    def say(self, **event):
        with self.out_lock:
            print(json.dumps(event), flush=True)

    def running(self):
        return time.monotonic() < self.deadline

    def channel(self, recorder, channel, rng):
        alert = (recorder.index, channel) in ALERT
        while self.running():
            if not recorder.present.wait(1.0):
                continue
            seconds = call_seconds(rng, self.args.shortest, self.args.longest)
            if alert:
                with self.alert_lock:
                    if self.running():
                        self.call(recorder, channel, seconds, True)
                        time.sleep(PLAY_OUT_SECONDS)
            else:
                self.call(recorder, channel, seconds, False)
            time.sleep(rng.uniform(0.5, 3.0))

    def call(self, recorder, channel, seconds, alert):
        number = next(self.numbers)
        text = call_text(channel, f"0301{number % 1000000:06d}").encode("latin-1")
        recording = recorder_ftp.StreamedRecording.g711(recorder.root, channel,
                                                        self.audio[:int(seconds * recording_audio.RATE)])
        notified = time.time()
        acked = recorder.exchange(text)
        recording.finished.wait(recording.seconds + 10)
        time.sleep(1.0)  # the recorder tells of the hang-up once the call has ended
        hangup = time.time()
        hangup_acked = recorder.exchange(b"HANGUP_" + text)
        recording.end()
        self.say(event="call", recorder=recorder.address, channel=channel, alert=alert, seconds=round(seconds, 2),
                 notified=notified, acked=acked, hangup=hangup, hangup_acked=hangup_acked)

    def roam(self, recorder, rng):
        """Away for 30 to 60 s every 3 to 5 minutes."""
        while True:
            if self._sleep(rng.uniform(180, 300)):
                return
            recorder.present.clear()
            # Its calls in progress end first.
            time.sleep(self.args.longest + 12)
            recorder.stop_server()
            self.say(event="away", recorder=recorder.address, at=time.time())
            away = self._sleep(rng.uniform(30, 60))
            recorder.start_server()
            recorder.present.set()
            self.say(event="back", recorder=recorder.address, at=time.time())
            if away:
                return

    def _sleep(self, seconds):
        """Sleeps; True when the soak's time ran out meanwhile."""
        time.sleep(max(0.0, min(seconds, self.deadline - time.monotonic())))
        return not self.running()

    def registered(self):
        """Whether the station's start-up registration has ended a session
        with every recorder."""
        try:
            with open(self.log_path, encoding="latin-1") as f:
                closed = {fields[1] for fields in (line.split("\t") for line in f)
                          if len(fields) > 3 and fields[3] == "close"}
        except FileNotFoundError:
            return False
        return all(f"{recorder.address}:21" in closed for recorder in self.recorders)

    def run(self):
        # The first calls once the station has registered with every recorder
        # (or after three minutes): before, it would not listen.
        while not self.registered() and self.running():
            time.sleep(0.5)
        time.sleep(1.0)
        self.deadline = time.monotonic() + self.args.seconds
        self.say(event="start", at=time.time())
        rng = random.Random(self.args.seed)
        threads = []
        for recorder in self.recorders:
            for channel in range(self.args.channels):
                threads.append(threading.Thread(target=self.channel,
                                                args=(recorder, channel, random.Random(rng.random())), daemon=True))
        if len(self.recorders) > ROAMING_RECORDER:
            threading.Thread(target=self.roam, args=(self.recorders[ROAMING_RECORDER], random.Random(rng.random())),
                             daemon=True).start()
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.say(event="done")
        for recorder in self.recorders:
            recorder.close()


def soak(args):
    Soak(args).run()
