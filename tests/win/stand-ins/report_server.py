#!/usr/bin/python3
"""Stand-ins for the servers a crash report is delivered to, for the tests.

    report_server.py start STATE_DIR   serve in the background
    report_server.py stop STATE_DIR    end the servers started for STATE_DIR

On 127.0.0.1, ports in STATE_DIR/http_port, https_port and ftp_port:
  HTTP and HTTPS (a self-signed certificate made at start) over HTTP/1.1:
    POST /upload     stores every file part as uploads/<part name>=<file name>, 200
    POST /moved      302 to /landing;  GET /refresh: 200 with "Refresh: 0; url=/landing"
    GET  /landing    200;  anything else: 404 Not Found
    GET  /challenge  401 with a Basic challenge unless the request carries credentials, then 200
    GET  /flood      200 with a body of 4 MiB;  POST /upload-flood: stores as /upload, then
                     answers 200 with a body of 4 MiB
  A proxy on the port in STATE_DIR/proxy_port: a request without a Proxy-Authorization header
    gets 407 with a Basic challenge (realm "relay"); one with it is answered as the HTTP server
    above would answer its path, whatever host it names.
  HTTPS again on the port in STATE_DIR/trusted_port, with a certificate for 127.0.0.1 issued by
    a test authority made at start (STATE_DIR/authority.pem): trusted only where a test lays
    that authority beside the system's (run-trusting.sh).
  Every request is logged to STATE_DIR/requests.log as
  "<scheme> <method> <path> <Authorization header or ->"; the proxy's as
  "proxy <method> <URL> <Proxy-Authorization header or ->".
  FTP (pyftpdlib): user "reporter", password "secret", home STATE_DIR/ftp (with "reports").
"""
import email.parser
import email.policy
import http.server
import os
import ssl
import subprocess
import threading
import urllib.parse

import standin


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def log_request_line(self):
        self.server.owner.log(self.server.owner.state, "%s %s %s %s" % (
            self.server.scheme, self.command, self.path, self.headers.get("Authorization", "-")))

    def body(self):
        length = int(self.headers.get("Content-Length", "0"))
        return self.rfile.read(length) if length else b""

    def reply(self, status, text=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        self.wfile.write(text)

    def flood(self, size=4 * 1024 * 1024):
        """200 with SIZE bytes of text; a client that stops reading ends it."""
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        line = b"x" * 1023 + b"\n"
        try:
            for _ in range(size // len(line)):
                self.wfile.write(line)
        except OSError:
            self.close_connection = True

    def do_GET(self):
        self.log_request_line()
        self.answer_get(self.path)

    def answer_get(self, target):
        path = target.split("?")[0]
        if path == "/refresh":
            self.reply(200, b"<html>moving</html>", [("Refresh", "0; url=/landing")])
        elif path == "/landing":
            self.reply(200, b"<html>landed</html>")
        elif path == "/challenge":
            if "Authorization" in self.headers:
                self.reply(200, b"<html>welcome</html>")
            else:
                self.reply(401, b"", [("WWW-Authenticate", 'Basic realm="reports"')])
        elif path == "/flood":
            self.flood()
        else:
            self.reply(404)

    def do_POST(self):
        data = self.body()
        self.log_request_line()
        self.answer_post(self.path, data)

    def answer_post(self, path, data):
        if path == "/upload":
            self.store_parts(data)
            self.reply(200, b"stored")
        elif path == "/upload-flood":
            self.store_parts(data)
            self.flood()
        elif path == "/moved":
            self.reply(302, b"", [("Location", "/landing")])
        else:
            self.reply(404)

    def store_parts(self, data):
        head = "Content-Type: %s\r\n\r\n" % self.headers.get("Content-Type", "")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head.encode() + data)
        folder = os.path.join(self.server.owner.state, "uploads")
        os.makedirs(folder, exist_ok=True)
        for part in message.iter_parts():
            name = part.get_param("name", header="content-disposition")
            filename = part.get_param("filename", header="content-disposition")
            payload = part.get_payload(decode=True) or b""
            target = "%s=%s" % (name, filename if filename is not None else "")
            with open(os.path.join(folder, os.path.basename(target)), "wb") as f:
                f.write(payload)


class ProxyHandler(Handler):
    """A proxy that wants Basic credentials, then answers for the server named in the URL."""

    def log_request_line(self):
        self.server.owner.log(self.server.owner.state, "proxy %s %s %s" % (
            self.command, self.path, self.headers.get("Proxy-Authorization", "-")))

    def admitted(self):
        if "Proxy-Authorization" in self.headers:
            return True
        self.reply(407, b"", [("Proxy-Authenticate", 'Basic realm="relay"')])
        return False

    def target(self):
        url = urllib.parse.urlsplit(self.path)
        return (url.path or "/") + ("?" + url.query if url.query else "")

    def do_GET(self):
        self.log_request_line()
        if self.admitted():
            self.answer_get(self.target())

    def do_POST(self):
        data = self.body()
        self.log_request_line()
        if self.admitted():
            self.answer_post(self.target(), data)


class Servers(standin.Activity):
    def __init__(self, state):
        super().__init__()
        self.state = state


def authority_context(state):
    """A test authority (authority.pem) and a server certificate for 127.0.0.1 it issued."""
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    authority, authority_key = os.path.join(state, "authority.pem"), os.path.join(state, "authority-key.pem")
    key, request, cert = (os.path.join(state, name) for name in ("trusted-key.pem", "trusted.csr", "trusted.pem"))
    extensions = os.path.join(state, "trusted.ext")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Sonvelo Test Authority",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
            "-keyout", authority_key, "-out", authority)
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", request)
    with open(extensions, "w") as f:
        f.write("subjectAltName=DNS:127.0.0.1,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n"
                "basicConstraints=CA:FALSE\n")
    openssl("x509", "-req", "-in", request, "-CA", authority, "-CAkey", authority_key, "-CAcreateserial",
            "-days", "2", "-extfile", extensions, "-out", cert)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.maximum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    return context


def serve(state):
    owner = Servers(state)
    http_server = standin.ThreadingServer(("127.0.0.1", 0), Handler)
    http_server.owner, http_server.scheme = owner, "http"
    https_server = standin.ThreadingServer(("127.0.0.1", 0), Handler)
    https_server.owner, https_server.scheme = owner, "https"
    cert = os.path.join(state, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-keyout", cert, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert)
    https_server.socket = context.wrap_socket(https_server.socket, server_side=True)

    proxy_server = standin.ThreadingServer(("127.0.0.1", 0), ProxyHandler)
    proxy_server.owner, proxy_server.scheme = owner, "proxy"

    trusted_server = standin.ThreadingServer(("127.0.0.1", 0), Handler)
    trusted_server.owner, trusted_server.scheme = owner, "https"
    trusted_server.socket = authority_context(state).wrap_socket(trusted_server.socket, server_side=True)

    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import ThreadedFTPServer
    home = os.path.join(state, "ftp")
    os.makedirs(os.path.join(home, "reports"), exist_ok=True)
    authorizer = DummyAuthorizer()
    authorizer.add_user("reporter", "secret", home, perm="elradfmw")
    handler = type("ReportFtpHandler", (FTPHandler,), {"authorizer": authorizer, "permit_foreign_addresses": True})
    ftp_server = ThreadedFTPServer(("127.0.0.1", 0), handler)

    for target in (http_server.serve_forever, https_server.serve_forever, trusted_server.serve_forever,
                   proxy_server.serve_forever, ftp_server.serve_forever):
        threading.Thread(target=target, daemon=True).start()
    standin.record_pid(state)
    standin.write_port(state, "https_port", https_server.server_address[1])
    standin.write_port(state, "ftp_port", ftp_server.address[1])
    standin.write_port(state, "trusted_port", trusted_server.server_address[1])
    standin.write_port(state, "proxy_port", proxy_server.server_address[1])
    standin.write_port(state, "http_port", http_server.server_address[1])
    owner.wait_idle()


if __name__ == "__main__":
    standin.main(__file__, serve, ready="http_port", clear=("https_port", "trusted_port", "proxy_port", "ftp_port", "requests.log"),
                 label="report servers")
