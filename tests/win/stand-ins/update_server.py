#!/usr/bin/python3
"""Stand-in for the maker's update web server, for the tests.

    update_server.py start STATE_DIR [ADDRESS:PORT]
                                       serve in the background; the port goes to STATE_DIR/port
    update_server.py stop STATE_DIR    end the server started for STATE_DIR

Serves the files under STATE_DIR/www on 127.0.0.1 (a free port), or on the
address and port given, over HTTP/1.1, each body in several blocks. The query string of a request asks for a scenario:
    status=N     reply with status N and a small HTML page instead of the file
    truncate=N   announce the file's full length but send only N bytes, then close
    chunked=1    send the body with chunked transfer coding
    delay=MS     wait before replying
    endless=1    send the file, then more bytes without end (chunked)
    trickle=MS   send the body a byte at a time, one every MS milliseconds
A missing file gives 404. Requests in absolute form (as sent to a proxy) are
served too. Every request is logged to STATE_DIR/requests.log as
"<request target> <Host header>".
"""
import http.server
import os
import threading
import time
import urllib.parse

import standin

BLOCK = 4096


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.server.activity.log(self.server.state, "%s %s" % (self.path, self.headers.get("Host", "")))
        parsed = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parsed.query)
        option = lambda name: query.get(name, [None])[0]
        if option("delay"):
            time.sleep(int(option("delay")) / 1000.0)

        if option("status"):
            self.send_page(int(option("status")))
            return
        relative = urllib.parse.unquote(parsed.path).lstrip("/")
        root = os.path.realpath(os.path.join(self.server.state, "www"))
        path = os.path.realpath(os.path.join(root, relative))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            self.send_page(404)
            return
        with open(path, "rb") as f:
            body = f.read()

        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if option("endless"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            block = body + b"\0" * BLOCK
            try:
                while True:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
                    self.wfile.flush()
                    block = b"\0" * BLOCK
            except OSError:
                self.close_connection = True
            return
        if option("chunked"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for start in range(0, len(body), BLOCK):
                block = body[start:start + BLOCK]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
                self.wfile.flush()
            self.wfile.write(b"0\r\n\r\n")
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if option("truncate"):
            body = body[:int(option("truncate"))]
            self.close_connection = True
        if option("trickle"):
            try:
                for byte in body:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                    time.sleep(int(option("trickle")) / 1000.0)
            except OSError:
                self.close_connection = True
            return
        for start in range(0, len(body), BLOCK):
            self.wfile.write(body[start:start + BLOCK])
            self.wfile.flush()
            time.sleep(0.002)

    def send_page(self, status):
        page = b"<html><body>Status %d</body></html>" % status
        self.send_response(status)
        if status == 401:
            self.send_header("WWW-Authenticate", 'Basic realm="updates"')
        if status == 407:
            self.send_header("Proxy-Authenticate", 'Basic realm="proxy"')
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)


def serve(state, bind="127.0.0.1:0"):
    address, port = bind.rsplit(":", 1)
    server = standin.ThreadingServer((address, int(port)), Handler)
    server.state = state
    server.activity = standin.Activity()

    def watch_idle():
        server.activity.wait_idle()
        server.shutdown()

    threading.Thread(target=watch_idle, daemon=True).start()
    standin.record_pid(state)
    standin.write_port(state, "port", server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    standin.main(__file__, serve, ready="port", label="update server",
                 prepare=lambda state: os.makedirs(os.path.join(state, "www"), exist_ok=True))
