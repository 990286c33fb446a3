#!/usr/bin/python3
"""End to end: the control's crash reports as the monitor's operator meets
them. The monitor runs under Wine on a virtual X display, hosting the test
build of the player control (bin/faults, registered in a prefix of this test),
armed through SONVELO_FAULTS; a simulated recorder in its own network
namespace places the calls; CrashDialogDriver.exe works the dialogs.
  - a fault on the wave output's thread in a live call: the classic dialog
    (access violation, no Send, a right-hand "&OK", the link; a picture is
    kept), while it is open the monitor answers, paints and takes a
    notification; after OK the log holds the report and the next call is
    heard;
  - reports 1 to 3 offer no restart, the 4th does ("Restart application.");
    the first report's link opens the detailed dialog (six tabs, pictures of
    the General and Call Stack pages kept), whose copy box puts the report of
    the log on the clipboard; the checked restart starts a new monitor with
    the same command line, the old one ends with exit code 1 and Monitor.ini
    is left as it was;
  - the anti-freeze watchdog on and the monitor's thread held in QueueBuffer:
    a frozen report, with that thread's stack in the log;
  - web delivery by HTTP to the report server stand-in: the dialog offers
    Send, and once pressed the fault's "BugReport.zip" arrives as qzl_upload_file_0 with the log copy, a valid
    "Screenshot.png" of the screen and a well-formed XML copy, and no
    temporary file is left.

    crash_report_hosted_test.py PREFIX BIN_DIR WORK_DIR
PREFIX: a Wine prefix of this test (drawn on X); BIN_DIR holds Monitor.exe,
faults/SonveloXControl1.dll, the codec templates, WindowWatch.exe and
CrashDialogDriver.exe. Needs root.
"""

import glob
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.dom.minidom
import zipfile
import zlib

from monitor_bench import (ROOT, WINERUN, check, commands, exit_status, in_own_network, notify, port_1001_bound,
                           prefix_ready, wait_until, with_recorders, words)
from live_listening_test import PASSWORD, RECORDER, SERVER, STALL_CHANNEL, TALVORIC_CHANNEL, Bench, Listening, \
    call_text, read_bytes, wine_path
import recorder_ftp
import recording_audio

SCREEN = (1024, 768)
REPORT_SERVER = os.path.join(ROOT, "tests", "win", "stand-ins", "report_server.py")
# The classic dialog only; no end of the monitor by the reporter's own rule.
CLASSIC = "Dialog=2;AutoCrash=0"


class Display:
    """A virtual X display for this test; Wine draws on it."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                                        "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.name = ":" + f.readline().strip()

    def stop(self):
        self.server.terminate()
        self.server.wait(timeout=30)


def wine(prefix, *arguments, timeout=180):
    """Runs a Windows program of the prefix; (exit code, its "key=value" lines). The output goes
    through a file: Wine's own helper processes may keep a pipe open."""
    output = os.path.join(os.path.dirname(os.path.abspath(prefix)), f"wine-output-{os.getpid()}.txt")
    with open(output, "w") as f:
        code = subprocess.run([WINERUN, prefix, *arguments], stdin=subprocess.DEVNULL, stdout=f,
                              stderr=subprocess.DEVNULL, timeout=timeout).returncode
    said = {}
    with open(output, errors="replace") as f:
        for line in f.read().splitlines():
            key, _, value = line.rstrip("\r").partition("=")
            said[key] = value
    os.remove(output)
    return code, said


def to_png(bmp):
    """Converts a kept BMP picture to PNG; whether it shows more than two colours (it was drawn)."""
    png = bmp[:-4] + ".png"
    if not os.path.exists(bmp) or subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", bmp, png]).returncode:
        return False
    os.remove(bmp)
    raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", png, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         capture_output=True).stdout
    colours = {raw[i:i + 3] for i in range(0, len(raw) - 2, 3)}
    print(f"     picture kept: {png}", flush=True)
    return len(colours) > 2


def reports_in_log(profile):
    """The reports of the control's log in the profile folder ("" when none), newest last."""
    text = ""
    for path in sorted(glob.glob(os.path.join(profile, "QuenzelLog", "**", "*.qzf"), recursive=True)):
        text += read_bytes(path).decode("latin-1")
    return text


class Hosted(Bench):
    """The live-listening bench with the control's test build armed by `faults`."""

    def __init__(self, prefix, bin_dir, work, state):
        super().__init__(prefix, bin_dir, work, state)
        self.driver = os.path.join(bin_dir, "CrashDialogDriver.exe")
        self.work_root = work

    def run(self, name, faults, scenario):
        """scenario() in a monitor run whose reports go to a profile folder of their own."""
        self.name = name
        self.profile = os.path.join(self.work_root, "profile-" + re.sub(r"\W+", "-", name))
        os.makedirs(self.profile)
        self.environment = {"SONVELO_FAULTS": faults + ";Profile=" + wine_path(self.profile)}
        self.listen(scenario)
        # A monitor the run restarted is closed with it, by name: the next run needs the port.
        check(wait_until(lambda: not port_1001_bound(), 120), f"{name}: every monitor of the run has ended")

    def drive(self, *arguments, timeout=300):
        return wine(self.prefix, self.driver, *arguments, timeout=timeout)

    def fault_call(self, channel, during, hang_up=True):
        """A call whose playing raises the armed fault: during() deals with the report's dialogs
        while the call goes on; then the hang-up ends the download."""
        session_start = len(commands(self.state, SERVER))
        data = recording_audio.tone_sequence([500, 600, 700, 800, 900, 1000], 0.95)
        recording = recorder_ftp.StreamedRecording.g711(self.root, channel, data)
        try:
            acked, said = notify(RECORDER, call_text(channel, "N"))
            check(acked, f"{self.name}: the station acknowledges the call ({said})")
            during()
            if hang_up:
                # The monitor's thread may still be held (the frozen report's case).
                acked, said = notify(RECORDER, "HANGUP_" + call_text(channel, "N"), ["--ack-timeout", "20"])
                check(acked, f"{self.name}: the station acknowledges the hang-up ({said})")
                session = lambda: commands(self.state, SERVER)[session_start:]  # noqa: E731
                check(wait_until(lambda: "QUIT" in words(session()), 90),
                      f"{self.name}: the download ends ({session()})")
        finally:
            recording.end()

    def classic(self, *options, seconds=180):
        code, said = self.drive("classic", str(seconds), *options)
        check(code == 0, f"{self.name}: the classic dialog \"Error occurred\" (#32770) comes up in the monitor")
        return said


def access_violation_shown(name, said):
    message = said.get("message", "")
    check(message.startswith("Access violation at address ")
          and "in module 'SonveloXControl1.dll'. Read of address " in message,
          f"{name}: the dialog shows the access violation ({message})")
    check(said.get("send") == "0" and said.get("right") == "&OK" and said.get("okOnTheRight") == "1",
          f"{name}: no Send, a right-hand \"&OK\" ({said})")
    check(said.get("seeDetails") == "To see what data the error report contains, ",
          f"{name}: the link's sentence ({said.get('seeDetails')})")
    check(said.get("topmost") == "0", f"{name}: the dialog is not top-most")


def fault_line(source, text):
    """The number of the line of player/SOURCE that holds TEXT (the fault switch's point)."""
    with open(os.path.join(ROOT, "player", source), encoding="utf-8") as f:
        return next((number for number, line in enumerate(f, 1) if text in line), 0)


def wave_fault(bench):
    """The classic dialog of a fault on the wave output's thread; the monitor goes on."""
    name = "wave-output fault"
    shot = os.path.join(bench.work, "classic-dialog.bmp")
    pane = Listening(bench.work)

    def during():
        said = bench.classic(f"shot={wine_path(shot)}", "host", "press=none")
        access_violation_shown(name, said)
        check(said.get("restart") == "0", f"{name}: the first report offers no restart")
        check(said.get("sameThreadAsMonitor") == "0", f"{name}: the dialog is the wave output thread's")
        check(said.get("hostAnswers") == "1" and said.get("hostPaints") == "1",
              f"{name}: the monitor's window answers and paints while the dialog is open ({said})")
        check(to_png(shot), f"{name}: a drawn picture of the dialog is kept")
        lines = len(pane.lines())
        acked, what = notify(RECORDER, call_text(TALVORIC_CHANNEL, "A"))
        check(acked and wait_until(lambda: any(RECORDER in line for line in pane.lines()[lines:]), 30),
              f"{name}: the monitor takes another call's notification while the dialog is open ({what})")
        said = bench.classic("press=ok", seconds=60)
        check(said.get("closed") == "1", f"{name}: OK closes the dialog")
        acked, what = notify(RECORDER, "HANGUP_" + call_text(TALVORIC_CHANNEL, "A"))
        check(acked, f"{name}: the other call's hang-up is acknowledged ({what})")

    bench.fault_call(STALL_CHANNEL, during)
    # The report is written to the log once its dialog closed.
    wait_until(lambda: "Access violation at address " in reports_in_log(bench.profile), 60)
    log = reports_in_log(bench.profile)
    check("Access violation at address " in log and "SonveloXControl1.dll" in log,
          f"{name}: the log holds the report ({len(log)} bytes)")
    # The faulting thread's stack begins at the fault's own source line.
    thread = log[log.find("|Exception Thread:"):]
    first = re.search(r"^\|(?:[0-9A-F]{8}){1,2}\|SonveloXControl1\.dll *\|([^|]*)\|([^|]*)\|([^|]*)\|([^|]*)\|", thread, re.M)
    row = tuple(field.strip() for field in first.groups()) if first else ()
    line = fault_line("audio/WaveOutThread.cpp", '"WaveThreadNullRead"')
    check(row[:3] == ("WaveOutThread.cpp", "TWaveOutThread", "Execute") and row[3].startswith(f"{line}["),
          f"{name}: the stack's first row names the fault's file, class, procedure and line {line} ({row})")
    # The next call is heard.
    bench.tone_call()


def fourth_report(bench):
    """Reports 1 to 3 without the restart box (the first through the link to the detailed
    dialog), the 4th with it; the checked restart starts the monitor again."""
    name = "reports of a run"
    old_code, old = bench.drive("monitor", "60")
    check(old_code == 0 and old.get("commandline"), f"{name}: the monitor's command line ({old})")

    def first():
        said = bench.classic("press=link")
        access_violation_shown(name, said)
        check(said.get("restart") == "0", f"{name}: report 1 offers no restart")
        general = os.path.join(bench.work, "detail-general.bmp")
        callstack = os.path.join(bench.work, "detail-callstack.bmp")
        clipboard = os.path.join(bench.work, "clipboard.txt")
        code, said = bench.drive("detailed", "60", f"general={wine_path(general)}", f"callstack={wine_path(callstack)}",
                                 f"clipboard={wine_path(clipboard)}")
        check(code == 0, f"{name}: the link opens the detailed dialog")
        check(said.get("tabs") == "6" and said.get("tabsShown") == "1" and said.get("details") == "0"
              and said.get("send") == "0" and said.get("ok") == "&OK" and said.get("copy") == "&Copy to Clipboard"
              and said.get("restart") == "0",
              f"{name}: expanded at once with six tabs, no Details, no Send, \"&OK\" and the copy box ({said})")
        check(said.get("callStackShown") == "1" and int(said.get("callStackRows") or 0) > 0,
              f"{name}: the Call Stack tab shows its rows ({said.get('callStackRows')})")
        check(said.get("closed") == "1", f"{name}: OK closes the detailed dialog")
        check(to_png(general) and to_png(callstack), f"{name}: pictures of the General and Call Stack pages are kept")
        copied = read_bytes(clipboard).decode("latin-1").rstrip("\r\n")
        check(wait_until(lambda: copied and copied in reports_in_log(bench.profile), 30),
              f"{name}: the clipboard holds the report stored in the log ({len(copied)} bytes)")

    def later(number):
        def during():
            said = bench.classic("press=ok")
            check(said.get("restart") == "0", f"{name}: report {number} offers no restart")
            check(said.get("closed") == "1", f"{name}: OK closes report {number}'s dialog")
        return during

    ini = os.path.join(bench.work, "Monitor.ini")
    exited = {}

    def fourth():
        said = bench.classic("press=none")
        check(said.get("restart") == "1" and said.get("restartText") == "Restart application.",
              f"{name}: report 4 offers \"Restart application.\" ({said})")
        before = read_bytes(ini)
        said = bench.classic("press=restart", seconds=60)
        check(said.get("restartChecked") == "1", f"{name}: the restart box is checked")
        try:
            exited["code"] = bench.monitor.monitor.wait(timeout=120)
        except subprocess.TimeoutExpired:
            exited["code"] = None
        check(exited["code"] == 1, f"{name}: the monitor ends with exit code 1 ({exited['code']})")
        check(read_bytes(ini) == before, f"{name}: Monitor.ini is left as it was")
        code, new = bench.drive("monitor", "120", old.get("process", "0"))
        check(code == 0 and new.get("process") != old.get("process"), f"{name}: a new monitor comes up ({new})")
        check(new.get("commandline") == old.get("commandline"),
              f"{name}: with the same command line ({new.get('commandline')!r})")

    bench.fault_call(STALL_CHANNEL, first)
    bench.fault_call(STALL_CHANNEL, later(2))
    bench.fault_call(STALL_CHANNEL, later(3))
    bench.fault_call(STALL_CHANNEL, fourth, hang_up=False)


def frozen(bench):
    """The watchdog reports the monitor's thread held in QueueBuffer, with its stack."""
    name = "frozen monitor"

    def during():
        said = bench.classic("press=ok")
        check(said.get("message") == "The application seems to be frozen.",
              f"{name}: the dialog tells of the freeze ({said.get('message')})")
        check(said.get("sameThreadAsMonitor") == "0", f"{name}: shown by the watchdog's thread")

    bench.fault_call(STALL_CHANNEL, during)
    wait_until(lambda: "QueueBuffer" in reports_in_log(bench.profile), 60)
    log = reports_in_log(bench.profile)
    check("The application seems to be frozen." in log and "QueueBuffer" in log,
          f"{name}: the log holds the frozen report with the held thread's stack in QueueBuffer")


def png_facts(data):
    """(chunk CRCs valid, ends with the IEND chunk, width, height) of a PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False, False, 0, 0
    at, crcs_ok, width, height = 8, True, 0, 0
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
        crcs_ok &= zlib.crc32(kind + body) == crc
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        at += 12 + length
    return crcs_ok, data.endswith(b"\x00\x00\x00\x00IEND\xaeB`\x82"), width, height


def temp_leftovers(prefix):
    names = ("BugReport.zip", "Screenshot.png", "SonveloXControl1.qzf", "SonveloXControl1.xml")
    return [path for path in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "**", "Temp", "*"), recursive=True)
            if os.path.basename(path) in names]


def upload(bench, server_state):
    """The fault's report goes to the report server stand-in by HTTP."""
    name = "report upload"
    stored = os.path.join(server_state, "uploads", "qzl_upload_file_0=BugReport.zip")

    def during():
        said = bench.classic("press=none")
        check(said.get("send") == "1", f"{name}: with delivery set the dialog offers Send ({said})")
        said = bench.classic("press=send", seconds=60)
        check(said.get("closed") == "1", f"{name}: Send closes the dialog")
        check(wait_until(lambda: os.path.exists(stored), 120), f"{name}: the server stores BugReport.zip")

    bench.fault_call(STALL_CHANNEL, during)
    if not os.path.exists(stored):
        return
    with zipfile.ZipFile(io.BytesIO(read_bytes(stored))) as archive:
        names = archive.namelist()
        check(sorted(names) == ["Screenshot.png", "SonveloXControl1.qzf", "SonveloXControl1.xml"],
              f"{name}: the archive holds the log copy, the screenshot and the XML copy ({names})")
        check(archive.testzip() is None, f"{name}: every entry is intact")
        files = {n: archive.read(n) for n in names}
    log = files.get("SonveloXControl1.qzf", b"").decode("latin-1")
    check("Access violation at address " in log, f"{name}: the log copy holds the report")
    crcs, iend, width, height = png_facts(files.get("Screenshot.png", b""))
    check(crcs and iend and (width, height) == SCREEN,
          f"{name}: Screenshot.png has valid chunks, the IEND bytes and the screen's size ({width}x{height})")
    try:
        document = xml.dom.minidom.parseString(files.get("SonveloXControl1.xml", b""))
        logs = document.getElementsByTagName("Log")
        reports = len(re.findall(r"Access violation at address ", log))
        check(len(logs) == reports and reports >= 1,
              f"{name}: the XML copy is well-formed with one Log per report ({len(logs)} for {reports})")
    except Exception as error:  # noqa: BLE001 - any parse error fails the check
        check(False, f"{name}: the XML copy is well-formed ({error})")
    check(wait_until(lambda: not temp_leftovers(bench.prefix), 30),
          f"{name}: no temporary file is left ({temp_leftovers(bench.prefix)})")


def register_fault_build(prefix, bin_dir):
    if not prefix_ready(prefix):
        return False
    code, _ = wine(prefix, "regsvr32", "/s", wine_path(os.path.join(bin_dir, "faults", "SonveloXControl1.dll")))
    return check(code == 0, "the control's test build is registered")


def run(prefix, bin_dir, work, state):
    if not register_fault_build(prefix, bin_dir):
        return
    bench = Hosted(prefix, bin_dir, work, state)

    server_state = os.path.join(work, "report-server")
    subprocess.run(["/usr/bin/python3", REPORT_SERVER, "start", server_state], check=True, timeout=120,
                   stdout=subprocess.DEVNULL)
    try:
        port = read_bytes(os.path.join(server_state, "http_port")).decode().strip()
        scenarios = [
            ("wave-output fault", "WaveThreadNullRead;" + CLASSIC, wave_fault),
            ("reports of a run", "WaveThreadNullRead*4;" + CLASSIC, fourth_report),
            ("frozen monitor", "QueueBufferBlocks;BlockMs=8000;Freeze=3;" + CLASSIC, frozen),
            ("report upload", "WaveThreadNullRead;WebSendMode=1;WebURL=http://127.0.0.1/upload;WebPort=" + port
             + ";SendOptions=25;" + CLASSIC, lambda b: upload(b, server_state)),
        ]
        only = os.environ.get("SONVELO_HOSTED_ONLY")
        for title, faults, scenario in scenarios:
            if only and not any(word in title for word in only.split(",")):
                continue
            bench.run(title, faults, lambda scenario=scenario: scenario(bench))
    finally:
        subprocess.run(["/usr/bin/python3", REPORT_SERVER, "stop", server_state], timeout=60)


def main():
    prefix, bin_dir, work = sys.argv[1:4]
    status = in_own_network([prefix])
    if status is not None:
        return status
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    display = Display()
    os.environ.update({"DISPLAY": display.name, "SONVELO_DISPLAY": "x11"})
    try:
        state = os.path.join(work, "recorders")
        with_recorders(1, ["--state", state, "--password", PASSWORD, "--server", SERVER],
                       lambda: run(prefix, bin_dir, work, state))
    finally:
        subprocess.run(["/usr/bin/wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                       stderr=subprocess.DEVNULL)
        display.stop()
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
