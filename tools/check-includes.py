#!/usr/bin/python3
"""Refuses an include that does not name the folder of the file it includes.

A product header is named from its component ("audio/WaveOut.h", or "crashreport/CrashReporter.h"
at a component's root), a test's header from tests/ ("win/support/TestFiles.h"), so that an
include line says where the file is. The compiler would find a header beside the includer
without its folder, so the build alone does not refuse one. Headers the build writes have no
folder in the sources and are named bare.
Usage: check-includes.py [ROOT]   (the checkout's root by default)
"""
import os
import re
import subprocess
import sys

GENERATED = {"SonveloXControl1_h.h", "QzReporterUnits.inc"}
FOLDERS = ("classlib", "controls", "crashreport", "monitor", "net", "player", "tests")
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp|inc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)"', re.M)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    files = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "--",
                            *FOLDERS], check=True, capture_output=True, text=True).stdout.split("\n")
    faults = 0
    for path in files:
        if not SOURCE.search(path) or not os.path.isfile(os.path.join(root, path)):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for match in INCLUDE.finditer(text):
            if match.group(1) in GENERATED:
                continue
            line = text.count("\n", 0, match.start()) + 1
            print(f'{path}:{line}: "{match.group(1)}" does not name its folder')
            faults += 1
    if faults:
        print(f"check-includes: {faults} include(s) without their folder", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
