#!/usr/bin/python3
"""The FTP half of a simulated recorder: one FTP server per recorder address
and port, with the recorders' login, a listing for the registration and the
channel files ("0".."9", "A".."V") that grow while a call is recorded.

A channel file in the server's folder is a call in progress until a file of
the same name plus ".end" appears: a RETR sends what the file holds, then
follows it as it grows, and ends once the ".end" marker exists and all bytes
are sent. Every command is logged, one line each, fields separated by tabs:
    <seconds> <server A:P> <peer A:P> command <the command line>
Other events: "connect", "close", "data" (the server's data connection to
the station: its address), "thief" (a stranger tried the station's data port
first: "refused" when the station closed it unread, else "taken"), "fault".

Faults (one per server): refuse (nothing listens), no-banner (accepts, never
answers), slow-banner (answers after 0.6 s), endless-reply (greets with a
multi-line reply that never ends), user-530, pass-530, retr-550,
close-mid-transfer (drops the control connection after --close-after bytes of
a RETR), thief (before each PORT, a connection from --thief-address to the
announced port sends bytes), huge-list (LIST sends 200 MB of listing),
pass-530-alternate (refuses every other login with 530: the first
is accepted), silent-data (RETR opens the data connection and sends nothing), hostile-530
(refuses USER with a reply holding control bytes), flood (RETR sends 200 MB as
fast as it can, whatever the file holds), long-reply-mid-transfer and
endless-reply-mid-transfer (once a RETR has sent its first block, the control
connection gets a reply line of 5000 bytes without end, or a multi-line reply
of 300 lines without end), reply-flood (after the login, answers TYPE with
"200 x" lines as fast as they go, for a minute at most), reply-flood-mid-transfer
(the same flood once a RETR has sent its first block), drip (greets with "220-",
then one byte every DRIP_SECONDS, a new "220-" line every DRIP_LINE bytes,
never a last line), drip-list (LIST sends its listing one byte every
DRIP_SECONDS, without end): a drip never leaves the station a second of
silence, and never ends; slow-list (LIST sends a listing of SLOW_LISTING
bytes one byte every DRIP_SECONDS, and ends).
Listings that end otherwise: type-silent (never answers TYPE), type-504,
port-501, list-550 (refuse TYPE, PORT or LIST), list-silent (never answers
LIST), list-no-data (takes PORT without connecting, answers LIST with 150 and
never opens the data connection), list-pause (LIST sends a line, then one byte
every PAUSE_SECONDS), list-cut (the data connection ends after a line, with
"426 Listing cut short"), list-drop (closes the control connection in the
middle of the listing), drip-list-close, drip-list-mute and drip-list-stall (a
listing that drips one byte every CUT_DRIP_SECONDS; once the station cuts it,
the server closes the control connection, never answers LIST, or drips its
answer without ever ending the line; each logs the fault "<fault>: cut").
unanswered-connect: a connection is never accepted (the queue is full), so a
connect waits for good.
Any server drops the session (closes the control connection) in the middle of
a RETR once the channel file's ".drop" marker exists: the recorder ending a
listening session.
"""

import itertools
import os
import select
import socket
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import logger
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import ThreadedFTPServer

RECORDER_USER = "[PVJD]"
FAULTS = ("none", "refuse", "no-banner", "slow-banner", "endless-reply", "user-530", "pass-530", "pass-530-alternate",
          "retr-550",
          "close-mid-transfer", "thief", "huge-list", "silent-data", "hostile-530", "flood",
          "long-reply-mid-transfer", "endless-reply-mid-transfer", "reply-flood", "reply-flood-mid-transfer",
          "drip", "drip-list", "slow-list", "type-silent", "type-504", "port-501", "list-550", "list-silent",
          "list-no-data", "list-pause", "list-cut", "list-drop", "drip-list-close", "drip-list-mute",
          "drip-list-stall", "unanswered-connect")
HOSTILE_REPLY = "530 \x1b[2Jgone\x07\tbell"
HUGE_LISTING = 200 << 20
FLOOD = 200 << 20
DRIP_SECONDS = 0.25
DRIP_LINE = 64
SLOW_LISTING = 40
PAUSE_SECONDS = 3.0
CUT_DRIP_SECONDS = 0.05
# What the server does once the station cut a dripping listing, instead of answering LIST.
CUT_LISTING_FAULTS = ("drip-list-close", "drip-list-mute", "drip-list-stall")
LISTING_LINE = b"-rw-r--r--   1 recorder recorder       28 Dec 13 00:00 0\r\n"
# What the control connection gets in the middle of a transfer, per fault.
MID_TRANSFER_REPLIES = {
    "long-reply-mid-transfer": b"226 " + b"x" * 5000,
    "endless-reply-mid-transfer": b"226-The recorder has more to say\r\n" * 300,
}


class CommandLog:
    def __init__(self, path):
        self._path = path
        self._lock = threading.Lock()

    def write(self, server, peer, event, detail=""):
        fields = [f"{time.time():.3f}", server, peer, event, detail.replace("\t", " ")]
        with self._lock, open(self._path, "a", encoding="latin-1", newline="\n") as f:
            f.write("\t".join(fields) + "\n")


class FollowProducer:
    """Sends a channel file as it grows, until its ".end" marker exists.
    While it waits for more, the connection's commands wait too (its loop is
    busy here): a command arriving meanwhile (ABOR, QUIT) ends the transfer."""

    buffer_size = 65536

    def __init__(self, file, path, handler):
        self.file = file
        self.path = path
        self.handler = handler
        self.sent = 0

    def more(self):
        if self.handler.fault == "reply-flood-mid-transfer" and self.sent and not self.handler.flooded:
            # The first block is on its way: the control connection floods from here.
            self.handler.flooded = True
            self.handler.reply_flood()
        while True:
            data = self.file.read(self.buffer_size)
            if data:
                return self._count(data)
            if os.path.exists(self.path + ".end"):
                # Whatever came before the marker.
                data = self.file.read(self.buffer_size)
                return self._count(data) if data else b""
            if os.path.exists(self.path + ".drop") and not self.handler.closed_by_fault:
                self.handler.fault_close("drop")
            if self.handler.closed_by_fault or self._command_waiting():
                return b""
            time.sleep(0.02)

    def _command_waiting(self):
        try:
            waiting, _, _ = select.select([self.handler.socket], [], [], 0)
        except (OSError, ValueError):
            return True
        return bool(waiting)

    def _count(self, data):
        reply = MID_TRANSFER_REPLIES.get(self.handler.fault)
        if reply and self.sent == 0 and data:
            self.handler.send_raw(reply)
        limit = self.handler.close_after
        if limit is not None and self.sent + len(data) >= limit:
            data = data[: max(0, limit - self.sent)]
            self.handler.fault_close("close-mid-transfer")
        self.sent += len(data)
        return data


class SilentProducer(FollowProducer):
    """Keeps the data connection open and sends nothing until a command arrives."""

    def more(self):
        while not self._command_waiting():
            time.sleep(0.02)
        return b""


class FloodProducer(FollowProducer):
    """FLOOD bytes at once, whatever the channel file holds, until a command arrives."""

    def more(self):
        if self.sent >= FLOOD or self.handler.closed_by_fault or self._command_waiting():
            return b""
        block = bytes(range(256)) * (self.buffer_size // 256)
        block = block[:FLOOD - self.sent]
        self.sent += len(block)
        return block


class DripProducer(FollowProducer):
    """One byte every `seconds` and no end, until a command arrives or the connection closes."""

    def __init__(self, handler, seconds=DRIP_SECONDS):
        super().__init__(None, None, handler)
        self.seconds = seconds

    def more(self):
        if self.handler.closed_by_fault or self._command_waiting():
            return b""
        time.sleep(self.seconds)
        return b"-"


class SlowListing(DripProducer):
    """SLOW_LISTING bytes, one every DRIP_SECONDS, then the end of the listing."""

    def __init__(self, handler):
        super().__init__(handler)
        self.left = SLOW_LISTING

    def more(self):
        if self.left == 0:
            return b""
        self.left -= 1
        return super().more()


class PausedListing(DripProducer):
    """A line at once, then one byte every PAUSE_SECONDS, and no end."""

    def __init__(self, handler):
        super().__init__(handler, PAUSE_SECONDS)
        self.first = True

    def more(self):
        if self.first:
            self.first = False
            return LISTING_LINE
        return super().more()


class CutListing:
    """A line, then the data connection ends early and LIST is answered with 426."""

    def __init__(self, handler):
        self.handler = handler
        self.first = True

    def more(self):
        if self.first:
            self.first = False
            return LISTING_LINE
        data = self.handler.data_channel
        # What the data connection answers once closed (as pyftpdlib's own time-out does).
        data._resp = ("426 Listing cut short; transfer aborted.", logger.info)
        data.close()
        return b""


class DroppedListing(DripProducer):
    """A line, then the server closes the control connection while the listing drips on."""

    def __init__(self, handler):
        super().__init__(handler, CUT_DRIP_SECONDS)
        self.first = True

    def more(self):
        if self.first:
            self.first = False
            self.handler.fault_close(self.handler.fault)
            return LISTING_LINE
        # Until the close, which takes the data connection with it.
        time.sleep(self.seconds)
        return b"-"


class HugeListing:
    """A listing of HUGE_LISTING bytes: the same file over and over."""

    line = LISTING_LINE

    def __init__(self):
        self.left = HUGE_LISTING

    def more(self):
        block = self.line * (65536 // len(self.line))
        block = block[:self.left]
        self.left -= len(block)
        return block


class RecorderHandler(FTPHandler):
    # Set per server by make_server().
    command_log = None
    fault = "none"
    close_after = None
    thief_address = None
    closed_by_fault = False
    flooded = False
    auth_failed_timeout = 0.1
    # The follow producer sends a growing file; sendfile would stop at its end.
    use_sendfile = False
    # Longer than one line: the greeting is a multi-line reply.
    banner = "Simulated recorder of the call monitor's test bench, FTP service for registration and listening."

    def _server_name(self):
        # Kept from the start: the socket may be closed by the time of the last entry.
        if not getattr(self, "_server", None):
            host, port = self.socket.getsockname()[:2]
            self._server = f"{host}:{port}"
        return self._server

    def _peer(self):
        return f"{self.remote_ip}:{self.remote_port}"

    def on_connect(self):
        self.command_log.write(server=self._server_name(), peer=self._peer(), event="connect")
        if self.fault == "slow-banner":
            time.sleep(0.6)

    def on_disconnect(self):
        self.command_log.write(server=self._server_name(), peer=self._peer(), event="close")

    def pre_process_command(self, line, cmd, arg):
        self.command_log.write(server=self._server_name(), peer=self._peer(), event="command", detail=line)
        return super().pre_process_command(line, cmd, arg)

    def ftp_USER(self, line):
        if self.fault == "user-530":
            self.respond("530 User not known.")
            return
        if self.fault == "hostile-530":
            self.respond(HOSTILE_REPLY)
            return
        return super().ftp_USER(line)

    def ftp_PASS(self, line):
        if self.fault == "pass-530" or (self.fault == "pass-530-alternate" and next(self.logins) % 2):
            self.respond("530 Login incorrect.")
            return
        return super().ftp_PASS(line)

    def ftp_TYPE(self, line):
        if self.fault == "reply-flood":
            self.reply_flood()
            return
        if self.fault == "type-silent":
            return
        if self.fault == "type-504":
            self.respond("504 Type not known.")
            return
        return super().ftp_TYPE(line)

    def respond(self, resp, *args, **kwargs):
        # A dripping listing the station cut: the data connection's end would answer LIST with 426.
        if self.fault in CUT_LISTING_FAULTS and resp.startswith("426 "):
            self.command_log.write(server=self._server_name(), peer=self._peer(), event="fault",
                                   detail=f"{self.fault}: cut")
            if self.fault == "drip-list-close":
                self.ioloop.call_later(0, self.close, _errback=self.handle_error)
            elif self.fault == "drip-list-stall":
                self._drip_answer()
            return
        return super().respond(resp, *args, **kwargs)

    def _drip_answer(self):
        """An answer that starts and never ends its line (a minute at most, or until the station leaves)."""
        end = time.time() + 60
        try:
            self.socket.send(b"426")
            while time.time() < end:
                time.sleep(CUT_DRIP_SECONDS)
                self.socket.send(b".")
        except OSError:
            pass

    def reply_flood(self):
        """Replies without end, as fast as the station takes them (a minute at most)."""
        self.command_log.write(server=self._server_name(), peer=self._peer(), event="fault", detail=self.fault)
        block = b"200 x\r\n" * 1000
        offset = 0
        end = time.time() + 60
        while time.time() < end:
            try:
                offset = (offset + self.socket.send(block[offset:])) % len(block)
            except BlockingIOError:
                select.select([], [self.socket], [], 1)
            except OSError:
                break

    def ftp_PORT(self, line):
        if self.fault == "port-501":
            self.respond("501 Port not allowed.")
            return
        if self.fault == "list-no-data":
            # Taken, and never connected: as if a firewall stood between.
            self.respond("200 PORT command successful.")
            return
        if self.fault == "thief" and self.thief_address:
            self._thief(line)
        return super().ftp_PORT(line)

    def _make_eport(self, ip, port):
        self.command_log.write(server=self._server_name(), peer=self._peer(), event="data", detail=f"{ip}:{port}")
        return super()._make_eport(ip, port)

    def _thief(self, line):
        """A stranger connects to the station's data port before the server does."""
        parts = [int(x) for x in line.split(",")]
        target = (".".join(map(str, parts[:4])), parts[4] * 256 + parts[5])
        refused = False
        try:
            with socket.create_connection(target, timeout=3, source_address=(self.thief_address, 0)) as s:
                s.sendall(b"THIEF" * 100)
                s.settimeout(3)
                try:
                    refused = s.recv(1) == b""
                except ConnectionResetError:
                    refused = True
                except socket.timeout:
                    refused = False
        except OSError:
            refused = True
        self.command_log.write(server=self._server_name(), peer=self._peer(), event="thief", detail="refused" if refused else "taken")

    def ftp_LIST(self, path):
        if self.fault == "huge-list":
            self.push_dtp_data(HugeListing(), isproducer=True, cmd="LIST")
            return path
        if self.fault == "list-silent":
            return path
        if self.fault == "list-550":
            self.respond("550 No listing.")
            return path
        if self.fault == "list-no-data":
            self.respond("150 Here comes the directory listing.")
            return path
        producers = {
            "drip-list": lambda: DripProducer(self),
            "slow-list": lambda: SlowListing(self),
            "list-pause": lambda: PausedListing(self),
            "list-cut": lambda: CutListing(self),
            "list-drop": lambda: DroppedListing(self),
        }
        for cut in CUT_LISTING_FAULTS:
            producers[cut] = lambda: DripProducer(self, CUT_DRIP_SECONDS)
        if self.fault in producers:
            self.command_log.write(server=self._server_name(), peer=self._peer(), event="fault", detail=self.fault)
            self.push_dtp_data(producers[self.fault](), isproducer=True, cmd="LIST")
            return path
        return super().ftp_LIST(path)

    def ftp_RETR(self, file):
        if self.fault == "retr-550":
            self.respond("550 No such channel.")
            return
        try:
            fd = self.run_as_current_user(self.fs.open, file, "rb")
        except OSError as err:
            self.respond(f"550 {err.strerror}.")
            return
        producer = {"silent-data": SilentProducer, "flood": FloodProducer}.get(self.fault, FollowProducer)
        self.push_dtp_data(producer(fd, file, self), isproducer=True, file=fd, cmd="RETR")
        return file

    def send_raw(self, data):
        """Bytes straight onto the control connection, outside the reply rules."""
        self.command_log.write(server=self._server_name(), peer=self._peer(), event="fault", detail=self.fault)
        try:
            self.socket.sendall(data)
        except OSError:
            pass

    def fault_close(self, detail):
        self.closed_by_fault = True
        self.command_log.write(server=self._server_name(), peer=self._peer(), event="fault", detail=detail)
        # From the transfer's thread: the connection's own loop closes it.
        self.ioloop.call_later(0.05, self.close, _errback=self.handle_error)


class SilentServer:
    """Accepts connections and never says a word."""

    def __init__(self, address, port, log):
        self.sock = socket.create_server((address, port))
        self.log = log
        self.held = []
        self.closed = False

    def serve_forever(self):
        self.sock.settimeout(0.2)
        while not self.closed:
            try:
                conn, peer = self.sock.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            self.held.append(conn)
            self.log.write(server=f"{self.sock.getsockname()[0]}:{self.sock.getsockname()[1]}",
                           peer=f"{peer[0]}:{peer[1]}", event="connect")
            self.greet(conn)

    def greet(self, conn):
        pass

    def close_all(self):
        self.closed = True
        for conn in self.held:
            conn.close()
        self.sock.close()


class EndlessReplyServer(SilentServer):
    """Greets every connection with a multi-line reply that never ends, until
    the connection closes."""

    def greet(self, conn):
        threading.Thread(target=self._talk, args=(conn,), daemon=True).start()

    @staticmethod
    def _talk(conn):
        lines = b"220-The recorder has more to say\r\n" * 100
        try:
            while True:
                conn.sendall(lines)
        except OSError:
            pass


class DripServer(SilentServer):
    """Greets every connection with "220-" and then drips: one byte every
    DRIP_SECONDS, a new "220-" line every DRIP_LINE bytes, never a last line,
    until the connection closes."""

    def greet(self, conn):
        threading.Thread(target=self._drip, args=(conn,), daemon=True).start()

    @staticmethod
    def _drip(conn):
        try:
            conn.sendall(b"220-")
            for sent in itertools.count(1):
                time.sleep(DRIP_SECONDS)
                conn.sendall(b"\r\n220-" if sent % DRIP_LINE == 0 else b".")
        except OSError:
            pass


class UnansweredServer(SilentServer):
    """Never accepts: one connection of its own fills the queue of a listen(0), so the kernel drops
    every other connection's SYN, and a connect waits until it gives up."""

    def __init__(self, address, port, log):
        super().__init__(address, port, log)
        self.sock.listen(0)
        self.held.append(socket.create_connection(self.sock.getsockname()[:2]))

    def serve_forever(self):
        while not self.closed:
            time.sleep(0.2)


class AnyPasswordAuthorizer(DummyAuthorizer):
    """The recorder's user with whatever password (the demo recorder)."""

    def validate_authentication(self, username, password, handler):
        if username != RECORDER_USER:
            super().validate_authentication(username, password, handler)


def make_server(address, port, password, root, log, fault="none", close_after=None, thief_address=None):
    """A server for one recorder address and port; None for the fault "refuse".
    The password None takes any password."""
    if fault == "refuse":
        return None
    if fault == "no-banner":
        return SilentServer(address, port, log)
    if fault == "endless-reply":
        return EndlessReplyServer(address, port, log)
    if fault == "drip":
        return DripServer(address, port, log)
    if fault == "unanswered-connect":
        return UnansweredServer(address, port, log)
    authorizer = AnyPasswordAuthorizer() if password is None else DummyAuthorizer()
    authorizer.add_user(RECORDER_USER, password or "", root, perm="elr")
    handler = type("Handler", (RecorderHandler,), {
        "authorizer": authorizer,
        "command_log": log,
        "fault": fault,
        "close_after": close_after if fault == "close-mid-transfer" else None,
        "thief_address": thief_address,
        "logins": itertools.count(),
        "permit_privileged_ports": True,
    })
    # A loop of its own: servers run side by side on threads of their own.
    server = ThreadedFTPServer((address, port), handler, ioloop=IOLoop())
    # pyftpdlib keeps the threaded servers' stop flag on the class: stopping
    # one server would end the sessions of all, and stop them taking new ones.
    server._exit = threading.Event()
    return server


def serve_in_background(server):
    """Serves on a thread of its own (no signal handlers: not the main thread)."""
    if server is None:
        return None
    if isinstance(server, SilentServer):
        target = server.serve_forever
    else:
        def target():
            server.serve_forever(handle_exit=False)
    thread = threading.Thread(target=target, daemon=True)
    thread.start()
    return thread


def server_port(server):
    """The port a server listens on (it may have been given 0)."""
    sock = server.sock if isinstance(server, SilentServer) else server.socket
    return sock.getsockname()[1]


def stop(server):
    if server is not None:
        server.close_all()


def channel_file_name(channel):
    """The recording file of a channel: "0".."9", then "A" (10) to "V" (31)."""
    return str(channel) if channel < 10 else chr(55 + channel)


class GrowingRecording:
    """Writes a channel's recording while its call lasts: frames at the
    recorder's own rate, then the ".end" marker."""

    FRAME = 28
    FRAME_SECONDS = 0.026

    def __init__(self, root, channel):
        self.path = os.path.join(root, channel_file_name(channel))
        for name in (self.path, self.path + ".end"):
            if os.path.exists(name):
                os.remove(name)
        open(self.path, "wb").close()
        self._done = threading.Event()
        self._thread = threading.Thread(target=self._write, daemon=True)
        self._thread.start()

    def _write(self):
        frame = 0
        while not self._done.wait(self.FRAME_SECONDS * 10):
            with open(self.path, "ab") as f:
                for _ in range(10):
                    f.write(bytes((frame + i) & 0xFF for i in range(self.FRAME)))
                    frame += 1

    def end(self):
        self._done.set()
        self._thread.join()
        open(self.path + ".end", "wb").close()


class StreamedRecording:
    """Writes the given bytes into a channel's recording at a recorder's byte
    rate, a small step at a time, optionally pausing once (a stall: at byte
    stall_at for stall_seconds). finished is set once every byte is written;
    end() stops the writing if it still runs and sets the ".end" marker.
    With held, the writing waits for begin()."""

    def __init__(self, root, channel, data, step, step_seconds, stall_at=None, stall_seconds=0.0, held=False):
        self.path = os.path.join(root, channel_file_name(channel))
        for name in (self.path, self.path + ".end"):
            if os.path.exists(name):
                os.remove(name)
        open(self.path, "wb").close()
        self.data = bytes(data)
        self.written = 0
        self.finished = threading.Event()
        self._step = step
        self._step_seconds = step_seconds
        self._stall_at = stall_at
        self._stall_seconds = stall_seconds
        self._stopped = threading.Event()
        self.began = threading.Event()
        self._thread = threading.Thread(target=self._write, daemon=True)
        self._thread.start()
        if not held:
            self.begin()

    def begin(self, since=None):
        """Starts the writing as if it had begun at wall-clock time since
        (now when None): what is due by now is written at once."""
        self._start = time.monotonic() - (time.time() - since if since is not None else 0.0)
        self.began.set()

    @classmethod
    def g711(cls, root, channel, data, **options):
        """One byte per sample at 8000 samples a second."""
        return cls(root, channel, data, 400, 0.05, **options)

    @classmethod
    def talvoric(cls, root, channel, data, **options):
        """A 28-byte frame every 26 ms."""
        return cls(root, channel, data, 2 * 28, 2 * 0.026, **options)

    @property
    def seconds(self):
        """How long the writing takes."""
        return len(self.data) / self._step * self._step_seconds + self._stall_seconds

    def _write(self):
        while not self.began.wait(0.05):
            if self._stopped.is_set():
                return
        due = self._start
        while self.written < len(self.data):
            end = min(self.written + self._step, len(self.data))
            stall = self._stall_at is not None and self.written < self._stall_at <= end
            if stall:
                end = self._stall_at
            due += self._step_seconds * (end - self.written) / self._step
            if self._stopped.wait(max(0.0, due - time.monotonic())):
                return
            with open(self.path, "ab") as f:
                f.write(self.data[self.written:end])
            self.written = end
            if stall:
                if self._stopped.wait(self._stall_seconds):
                    return
                due = time.monotonic()
        self.finished.set()

    def end(self):
        self._stopped.set()
        self._thread.join()
        open(self.path + ".end", "wb").close()
