#!/usr/bin/python3
"""Refuses an include that does not name the folder of the file it includes.

A product header is named from its component ("audio/WaveOut.h", or "crashreport/CrashReporter.h"
at a component's root), a test's header from tests/ ("win/support/TestFiles.h"), so that an
include line says where the file is. The compiler would find a header beside the includer
without its folder, so the build alone does not refuse one. Headers the build writes have no
folder in the sources and are named bare.
Usage: check-includes.py [ROOT]   (the checkout's root by default)
"""
import re
import sys

from source_files import checkout_root, sources

GENERATED = {"SonveloXControl1_h.h", "QzReporterUnits.inc"}
FOLDERS = ("classlib", "controls", "crashreport", "monitor", "net", "player", "tests")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)"', re.M)


def main():
    root = checkout_root()
    faults = 0
    for path, text in sources(root, FOLDERS):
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
