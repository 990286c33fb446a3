"""The checks' walk over the checkout's sources (tools/check-owners.py, tools/check-includes.py)."""
import os
import re
import subprocess
import sys

SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp|inc)$")


def checkout_root():
    """The root given on the command line, or the checkout this script is in."""
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def sources(root, folders):
    """(path, text) of each C and C++ source under the folders, tracked or new, as git lists them."""
    files = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "--",
                            *folders], check=True, capture_output=True, text=True).stdout.split("\n")
    for path in files:
        if not SOURCE.search(path) or not os.path.isfile(os.path.join(root, path)):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            yield path, source.read()
