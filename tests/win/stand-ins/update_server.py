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
A missing file gives 404. Requests in absolute form (as sent to a proxy) are
served too. Every request is logged to STATE_DIR/requests.log as
"<request target> <Host header>".
"""
import http.server
import os
import signal
import socketserver
import subprocess
import sys
import threading
import time
import urllib.parse

BLOCK = 4096
IDLE_LIMIT_S = 3600  # a server left behind ends by itself


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.server.last_request = time.monotonic()
        with self.server.log_lock:
            with open(os.path.join(self.server.state, "requests.log"), "a") as log:
                log.write("%s %s\n" % (self.path, self.headers.get("Host", "")))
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


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def serve(state, bind="127.0.0.1:0"):
    address, port = bind.rsplit(":", 1)
    server = Server((address, int(port)), Handler)
    server.state = state
    server.log_lock = threading.Lock()
    server.last_request = time.monotonic()

    def watch_idle():
        while time.monotonic() - server.last_request < IDLE_LIMIT_S:
            time.sleep(5)
        server.shutdown()

    threading.Thread(target=watch_idle, daemon=True).start()
    with open(os.path.join(state, "pid"), "w") as f:
        f.write(str(os.getpid()))
    port_file = os.path.join(state, "port")
    with open(port_file + ".new", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".new", port_file)
    server.serve_forever()


def start(state, bind="127.0.0.1:0"):
    stop(state)
    os.makedirs(os.path.join(state, "www"), exist_ok=True)
    for name in ("port", "requests.log"):
        if os.path.exists(os.path.join(state, name)):
            os.remove(os.path.join(state, name))
    # Detached, with no handle on the caller's output, so the caller can end.
    subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", state, bind],
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                     start_new_session=True)
    for _ in range(200):
        if os.path.exists(os.path.join(state, "port")):
            print("update server on port", open(os.path.join(state, "port")).read())
            return 0
        time.sleep(0.05)
    print("update server did not start", file=sys.stderr)
    return 1


def stop(state, *_):
    pid_file = os.path.join(state, "pid")
    if os.path.exists(pid_file):
        try:
            os.kill(int(open(pid_file).read()), signal.SIGTERM)
        except (ProcessLookupError, ValueError):
            pass
        os.remove(pid_file)
    return 0


if __name__ == "__main__":
    command, state, options = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    if command == "serve":
        serve(state, *options)
    else:
        sys.exit({"start": start, "stop": stop}[command](state, *options))
