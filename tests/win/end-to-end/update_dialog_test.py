#!/usr/bin/python3
"""End to end: the monitor's Update command under Wine against the update
server stand-in. The monitor, its Wine server and the stand-in run in a
network namespace of their own, whose hosts file maps the update server's host
to the stand-in on the namespace's loopback (port 80): the program keeps its
own address. UpdateDialogDriver.exe works the dialog as an operator would.
  - no update: no description lines, Cancel closes, the monitor goes on;
  - an update of two files: its lines; Download closes the dialog and the
    monitor, the copier stand-in gets exactly the command line of the update,
    puts the files in place and starts the monitor again;
  - a tampered file: "Download failed" and Cancel, the installed files
    unchanged, no copier;
  - a description signed with another key: no update;
  - a server that takes the connection and never answers: no update after
    the client's time-out, the window answering all the while.

    update_dialog_test.py BIN_DIR WORK_DIR
BIN_DIR holds Monitor.exe, FileCopy.exe and UpdateDialogDriver.exe. Needs
root (network namespace, port 80); without it the test is skipped (exit 77).
"""

import contextlib
import fcntl
import hashlib
import os
import shutil
import socket
import subprocess
import sys
import time

from monitor_bench import ROOT, WINERUN, check, end_wine_server, exit_status, fresh_namespace, wait_until

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.utils import decode_dss_signature

NS = "sonvelo-update"
HOST = "updates.tarnholm.example"
SERVER = os.path.join(ROOT, "tests", "win", "stand-ins", "update_server.py")
LOCK = "/tmp/sonvelo-update-net.lock"
VERSION = "1.0.0.0"  # Monitor.exe's own


def in_ns(*command):
    return ["ip", "netns", "exec", NS, *command]


@contextlib.contextmanager
def namespace():
    """The namespace with its hosts file, for this test alone."""
    with open(LOCK, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        etc = f"/etc/netns/{NS}"
        os.makedirs(etc, exist_ok=True)
        with open(os.path.join(etc, "hosts"), "w") as f:
            f.write(f"127.0.0.1 localhost\n127.0.0.1 {HOST}\n")
        try:
            with fresh_namespace(NS):
                yield
        finally:
            shutil.rmtree(etc, ignore_errors=True)


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Signer:
    def __init__(self):
        self.key = ec.generate_private_key(ec.SECP256R1())
        point = self.key.public_key().public_bytes(serialization.Encoding.X962,
                                                   serialization.PublicFormat.UncompressedPoint)
        self.public_hex = point.hex()

    def sign(self, text):
        r, s = decode_dss_signature(self.key.sign(text.encode("latin-1"), ec.ECDSA(hashes.SHA256())))
        return text + "[Signature]\r\nEcdsaP256Sha256=" + r.to_bytes(32, "big").hex() + s.to_bytes(32, "big").hex() \
            + "\r\n"


def description(files, latest="1.8.0.0"):
    """files: (name, content, use_temp) on the server under /softwupd/."""
    lines = ["[General]", f"LatestVersion={latest}", "VersionCount=1", "VersionSection0=Current", "[Current]",
             "Mask=1.*", f"FileCount={len(files)}", "DescriptionCount=2", "Description0=Faster lists",
             "Description1=German texts"]
    lines += [f"FileSection{i}=File{i}" for i in range(len(files))]
    for i, (name, content, use_temp) in enumerate(files):
        lines += [f"[File{i}]", f"Source=http://{HOST}/softwupd/{name}", f"Target=%MAIN_DIR%\\{name}",
                  f"Size={len(content)}", f"Sha256={hashlib.sha256(content).hexdigest()}",
                  f"UseTemp={int(use_temp)}", "NeedRestart=0"]
    return "\r\n".join(lines) + "\r\n"


class Bench:
    def __init__(self, bin_dir, work):
        self.bin_dir, self.work = bin_dir, work
        self.prefix = os.path.join(work, "prefix")
        self.state = os.path.join(work, "server")
        self.signer = Signer()
        self.env = dict(os.environ, WINEPREFIX=self.prefix)

    def wine(self, *arguments, timeout=120):
        """Runs a Windows program in the namespace; (exit code, its output). The
        output goes through a file: Wine's own helper processes may keep a pipe open."""
        output = os.path.join(self.work, "wine-output.txt")
        with open(output, "w") as f:
            code = subprocess.run(in_ns(WINERUN, self.prefix, *arguments), env=self.env, stdin=subprocess.DEVNULL,
                                  stdout=f, stderr=subprocess.DEVNULL, timeout=timeout).returncode
        with open(output, errors="replace") as f:
            return code, f.read()

    def start(self):
        # The prefix's Wine server must live in the namespace: its sockets are the programs'.
        end_wine_server(self.prefix)
        self.wine("cmd", "/c", "exit", timeout=300)  # creates the prefix
        subprocess.run(["/usr/bin/wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(in_ns("/usr/bin/wineserver", "-p", "600"), env=self.env, check=True)

    def stop(self):
        subprocess.run(["/usr/bin/wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(in_ns("/usr/bin/python3", SERVER, "stop", self.state))

    def serve(self):
        subprocess.run(in_ns("/usr/bin/python3", SERVER, "start", self.state, "127.0.0.1:80"), check=True,
                       stdout=subprocess.DEVNULL)

    def publish(self, files, served=None, signer=None, latest="1.8.0.0"):
        www = os.path.join(self.state, "www", "softwupd")
        shutil.rmtree(www, ignore_errors=True)
        os.makedirs(www)
        for name, content, _ in files:
            with open(os.path.join(www, name), "wb") as f:
                f.write((served or {}).get(name, content))
        with open(os.path.join(www, "mntr.ini"), "w", encoding="latin-1", newline="") as f:
            f.write((signer or self.signer).sign(description(files, latest)))

    def requests(self):
        path = os.path.join(self.state, "requests.log")
        return open(path).read() if os.path.exists(path) else ""

    def program_folder(self, name):
        folder = os.path.join(self.work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name in os.listdir(self.bin_dir):
            if name in ("Monitor.exe", "FileCopy.exe") or name.endswith(".lng"):
                shutil.copy(os.path.join(self.bin_dir, name), folder)
        # The update replaces two language files the monitor does not read (it reads Lng_US.lng).
        for language in ("Lng_DE.lng", "Lng_NL.lng"):
            with open(os.path.join(folder, language), "wb") as f:
                f.write(b"old " + language.encode())
        with open(os.path.join(folder, "MonSettings.ini"), "w") as f:
            f.write(f"[Update]\r\nPublicKey={self.signer.public_hex}\r\n")
        return folder

    def monitor(self, folder):
        return subprocess.Popen(in_ns(WINERUN, self.prefix, os.path.join(folder, "Monitor.exe")), env=self.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def driver(self, step, timeout=240):
        code, out = self.wine(os.path.join(self.bin_dir, "UpdateDialogDriver.exe"), step, timeout=timeout)
        facts = {}
        for line in out.splitlines():
            name, _, value = line.strip().partition("=")
            facts.setdefault(name, []).append(value)
        check(code == 0, f"driver {step} ({out.strip()})")
        return facts

    def end_monitors(self, *runs):
        self.wine("taskkill", "/im", "Monitor.exe", timeout=60)
        for run in runs:
            try:
                run.wait(timeout=60)
            except subprocess.TimeoutExpired:
                run.kill()

    def open_and_check(self, folder):
        """A monitor of the folder with its dialog checked: (run, facts of open, facts of check)."""
        run = self.monitor(folder)
        opened = self.driver("open")
        check(opened.get("caption") == [f"Current version {VERSION}"], f"the caption names the version {opened}")
        checked = self.driver("check")
        check(checked.get("hung") == ["0"], f"the window answered during the check {checked.get('hung')}")
        return run, opened, checked


def case_no_update(bench):
    bench.publish([("Lng_DE.lng", b"new German texts", True)], latest=VERSION)
    folder = bench.program_folder("no-update")
    run, _, checked = bench.open_and_check(folder)
    check("memo" not in checked, f"no update: no description lines {checked}")
    check(f"/softwupd/mntr.ini {HOST}" in bench.requests(), "the description was asked of the program's own host")
    check("closed" in bench.driver("cancel"), "Cancel closes the dialog")
    check(run.poll() is None and "pid" in bench.driver("main"), "the monitor goes on")
    bench.end_monitors(run)


def case_update(bench):
    files = [("Lng_DE.lng", b"German texts, new" * 200, False), ("Lng_NL.lng", b"Dutch texts, new" * 900, True)]
    bench.publish(files)
    folder = bench.program_folder("update")
    run, opened, checked = bench.open_and_check(folder)
    check(checked.get("memo") == ["Faster lists", "German texts"], f"the update's lines {checked.get('memo')}")
    pressed = bench.driver("download")
    check("closed" in pressed and "box" not in pressed, f"Download closes the dialog without a box {pressed}")
    try:
        code = run.wait(timeout=60)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, f"the monitor ends (exit code {code})")

    log_path = os.path.join(folder, "FileCopy.log")
    read_log = lambda: open(log_path, encoding="utf-8").read() if os.path.exists(log_path) else ""
    wait_until(lambda: "restarted: " in read_log(), 90)
    log = read_log()
    updates = opened["updates"][0]
    expected = (f"args: -id {opened['pid'][0]} -p \"{wine_path(folder)}\\Monitor.exe -u\""
                f" -f \"{updates}Lng_DE.lng\" -f \"{updates}Lng_NL.lng\"")
    check(log.split("\n")[0] == expected, f"the copier's command line:\n  {log.splitlines()[:1]}\n  [{expected!r}]")
    for name, content, _ in files:
        with open(os.path.join(folder, name), "rb") as f:
            check(f.read() == content, f"{name} is in place")
    check(f"restarted: {wine_path(folder)}\\Monitor.exe" in log, f"the copier started the monitor again ({log!r})")
    again = bench.driver("main")
    check(again.get("pid", [opened["pid"][0]])[0] != opened["pid"][0], "a new monitor runs")
    bench.end_monitors()


def expect_untouched(folder):
    for language in ("Lng_DE.lng", "Lng_NL.lng"):
        with open(os.path.join(folder, language), "rb") as f:
            check(f.read() == b"old " + language.encode(), f"{language} unchanged")
    check(not os.path.exists(os.path.join(folder, "FileCopy.log")), "no copier")


def case_tampered(bench):
    files = [("Lng_DE.lng", b"German texts, new" * 200, True), ("Lng_NL.lng", b"Dutch texts, new", False)]
    bench.publish(files, served={"Lng_DE.lng": b"German texts, bad" * 200})
    folder = bench.program_folder("tampered")
    run, _, checked = bench.open_and_check(folder)
    check(checked.get("memo") == ["Faster lists", "German texts"], "the update is offered")
    pressed = bench.driver("download")
    check(pressed.get("box") == ["Download failed"], f"the box says the download failed {pressed}")
    check("closed" in pressed, "the dialog closes")
    check(run.poll() is None, "the monitor goes on")
    expect_untouched(folder)
    bench.end_monitors(run)


def case_other_key(bench):
    bench.publish([("Lng_DE.lng", b"German texts, new", True)], signer=Signer())
    folder = bench.program_folder("other-key")
    run, _, checked = bench.open_and_check(folder)
    check("memo" not in checked, "a description signed with another key offers nothing")
    bench.driver("cancel")
    expect_untouched(folder)
    bench.end_monitors(run)


def case_silent_server(bench):
    subprocess.run(in_ns("/usr/bin/python3", SERVER, "stop", bench.state))
    silent = subprocess.Popen(in_ns("/usr/bin/python3", "-c", "import socket, time\n"
                                    "s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
                                    "s.bind(('127.0.0.1', 80)); s.listen(8); time.sleep(300)"))
    try:
        folder = bench.program_folder("silent")
        started = time.monotonic()
        run, _, checked = bench.open_and_check(folder)
        check("memo" not in checked, "a server that does not answer: no update")
        check(time.monotonic() - started > 20, "the check waited for the server")
        bench.driver("cancel")
        bench.end_monitors(run)
    finally:
        silent.kill()
        silent.wait()


def main():
    if os.geteuid() != 0:
        print("SKIPPED: the update end-to-end test needs root for its network namespace")
        return 77
    bin_dir, work = sys.argv[1:3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with namespace():
        bench = Bench(bin_dir, work)
        try:
            bench.start()
            bench.serve()
            for case in (case_no_update, case_update, case_tampered, case_other_key, case_silent_server):
                print(f"-- {case.__name__}", flush=True)
                case(bench)
        finally:
            bench.stop()
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
