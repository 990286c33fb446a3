#!/usr/bin/python3
"""Stand-ins for the mail servers a crash report goes to, for the tests.

    mail_server.py start STATE_DIR   serve in the background
    mail_server.py stop STATE_DIR    end the servers started for STATE_DIR

On 127.0.0.1, ports in STATE_DIR/<name>_port:
  SMTP sinks, each writing its conversation to transcript-<name>.log ("C: " and "S: " lines,
  "<TLS>" where TLS starts) and every message to messages/<name>-<n>.eml:
    smtp_tls      greeting 220, EHLO offers STARTTLS (a certificate made at start, cert.pem)
                  and AUTH LOGIN (334, 334, 235); replies come in two pieces 0.3 s apart
    smtp_plain    greeting 220, EHLO offers AUTH LOGIN but no STARTTLS
    smtp_reject   greeting "554 No service here"
    smtp_flood    a greeting of "220-" lines without end (up to 4 MiB)
    smtp_trickle  a greeting of one byte every 0.2 s without end (up to 10 minutes)
  dns (UDP): MX answers, each datagram logged to dns.log as "<question name>":
    <x>.mx.test       MX "127.0.0.1"
    <x>.loop.test     the exchanger's name is a compression pointer to itself
    <x>.wrongid.test  first an answer with another identifier naming 10.255.255.1, then the right one
    anything else     no answer
"""
import os
import socket
import socketserver
import ssl
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import standin  # noqa: E402


class SmtpHandler(socketserver.StreamRequestHandler):
    def setup(self):
        super().setup()
        self.conn = self.request
        self.buffer = b""

    def note(self, line):
        with self.server.owner.lock:
            with open(os.path.join(self.server.owner.state, "transcript-%s.log" % self.server.name), "a") as log:
                log.write(line + "\n")

    def reply(self, text):
        self.note("S: " + text.replace("\r\n", "\\r\\n"))
        data = text.encode()
        if self.server.split and len(data) > 4:
            self.conn.sendall(data[:4])
            time.sleep(0.3)
            self.conn.sendall(data[4:])
        else:
            self.conn.sendall(data)

    def line(self):
        while b"\r\n" not in self.buffer:
            chunk = self.conn.recv(65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        return line.decode("latin-1")

    def handle(self):
        self.server.owner.touch()
        if self.server.name == "smtp_reject":
            self.reply("554 No service here\r\n")
            return
        try:
            if self.server.name == "smtp_flood":
                line = b"220-" + b"f" * 94 + b"\r\n"
                for _ in range(4 * 1024 * 1024 // len(line)):
                    self.conn.sendall(line)
                return
            if self.server.name == "smtp_trickle":
                for _ in range(3000):
                    self.conn.sendall(b"2")
                    time.sleep(0.2)
                return
        except OSError:
            return
        self.reply("220 sink.test ESMTP ready\r\n")
        tls = False
        while True:
            line = self.line()
            if line is None:
                return
            self.note("C: " + line)
            verb = line.split(" ")[0].upper()
            if verb == "EHLO":
                offers = ["250-sink.test"]
                if self.server.name == "smtp_tls" and not tls:
                    offers.append("250-STARTTLS")
                offers.append("250 AUTH LOGIN")
                self.reply("\r\n".join(offers) + "\r\n")
            elif verb in ("HELO", "RSET", "MAIL", "RCPT"):
                self.reply("250 OK\r\n")
            elif verb == "STARTTLS" and self.server.name == "smtp_tls" and not tls:
                self.reply("220 Go ahead\r\n")
                self.conn = self.server.tls.wrap_socket(self.conn, server_side=True)
                self.buffer = b""
                tls = True
                self.note("<TLS>")
            elif verb == "AUTH":
                self.reply("334 VXNlcm5hbWU6\r\n")
                self.note("C: " + (self.line() or ""))
                self.reply("334 UGFzc3dvcmQ6\r\n")
                self.note("C: " + (self.line() or ""))
                self.reply("235 Authenticated\r\n")
            elif verb == "DATA":
                self.reply("354 End with .\r\n")
                lines = []
                while True:
                    data = self.line()
                    if data is None:
                        return
                    if data == ".":
                        break
                    lines.append(data[1:] if data.startswith("..") else data)
                self.store("\r\n".join(lines) + "\r\n")
                self.note("C: <message of %d lines>" % len(lines))
                self.reply("250 Queued\r\n")
            elif verb == "QUIT":
                self.reply("221 Bye\r\n")
                return
            else:
                self.reply("502 Unknown\r\n")

    def store(self, text):
        folder = os.path.join(self.server.owner.state, "messages")
        os.makedirs(folder, exist_ok=True)
        with self.server.owner.lock:
            self.server.owner.count += 1
            name = "%s-%d.eml" % (self.server.name, self.server.owner.count)
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write(text)


class SmtpServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True


def question(packet):
    labels, at = [], 12
    while at < len(packet) and packet[at]:
        labels.append(packet[at + 1:at + 1 + packet[at]].decode("latin-1"))
        at += 1 + packet[at]
    return ".".join(labels), at + 5


def mx_answer(query, ident, exchanger):
    name, end = question(query)
    header = struct.pack(">HHHHHH", ident, 0x8180, 1, 1, 0, 0)
    head = header + query[12:end]
    data_at = len(head) + 12 + 2  # the exchanger's name, after the record head and preference
    if exchanger is None:
        data = struct.pack(">H", 10) + struct.pack(">H", 0xC000 | data_at)
    else:
        data = struct.pack(">H", 10) + b"".join(bytes([len(p)]) + p.encode() for p in exchanger.split(".")) + b"\0"
    return head + struct.pack(">HHHIH", 0xC00C, 15, 1, 3600, len(data)) + data


def serve_dns(owner, sock):
    while True:
        query, peer = sock.recvfrom(4096)
        owner.touch()
        if len(query) < 17:
            continue
        ident = struct.unpack(">H", query[:2])[0]
        name, _ = question(query)
        with owner.lock:
            with open(os.path.join(owner.state, "dns.log"), "a") as log:
                log.write(name + "\n")
        if name.endswith(".mx.test"):
            sock.sendto(mx_answer(query, ident, "127.0.0.1"), peer)
        elif name.endswith(".loop.test"):
            sock.sendto(mx_answer(query, ident, None), peer)
        elif name.endswith(".wrongid.test"):
            sock.sendto(mx_answer(query, ident ^ 0x5A5A, "10.255.255.1"), peer)
            time.sleep(0.1)
            sock.sendto(mx_answer(query, ident, "127.0.0.1"), peer)


class Owner(standin.Activity):
    def __init__(self, state):
        super().__init__()
        self.state = state
        self.count = 0


def serve(state):
    owner = Owner(state)
    cert = os.path.join(state, "cert.pem")
    key = os.path.join(state, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=DNS:127.0.0.1,IP:127.0.0.1",
                    "-addext", "extendedKeyUsage=serverAuth",
                    "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.maximum_version = ssl.TLSVersion.TLSv1_2
    tls.load_cert_chain(cert, key)
    ports = {}
    for name in ("smtp_tls", "smtp_plain", "smtp_reject", "smtp_flood", "smtp_trickle"):
        server = SmtpServer(("127.0.0.1", 0), SmtpHandler)
        server.owner, server.name, server.tls, server.split = owner, name, tls, name == "smtp_tls"
        threading.Thread(target=server.serve_forever, daemon=True).start()
        ports[name] = server.server_address[1]
    dns = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    dns.bind(("127.0.0.1", 0))
    threading.Thread(target=serve_dns, args=(owner, dns), daemon=True).start()
    standin.record_pid(state)
    for name, port in ports.items():
        standin.write_port(state, name + "_port", port)
    standin.write_port(state, "dns_port", dns.getsockname()[1])
    owner.wait_idle()


if __name__ == "__main__":
    standin.main(__file__, serve, ready="dns_port",
                 clear=("smtp_tls_port", "smtp_plain_port", "smtp_reject_port", "smtp_flood_port",
                        "smtp_trickle_port", "dns.log"), label="mail server")
