#!/usr/bin/python3
"""Refuses raw release calls and demangling outside their owners.

Handles are released by the owners in classlib/support/WinHandles.h (or an owner class of its own
kind), names are demangled in one place: a call of one of the functions below in any other
product source fails the check. Each allowed file says why. An entry with no folder matches
the file wherever it stands.
Usage: check-owners.py [ROOT]   (the checkout's root by default)
"""
import re
import sys

from source_files import checkout_root, sources

RELEASES = [
    "CloseHandle", "ReleaseDC", "DeleteObject", "DeleteDC", "InternetCloseHandle", "FindClose",
    "RegCloseKey", "UnmapViewOfFile", "FreeLibrary", "DestroyMenu", "LocalFree", "ImageList_Destroy",
]
DEMANGLE = ["__cxa_demangle"]

# file -> (calls it may make, why)
ALLOWED = {
    "classlib/support/WinHandles.h": (RELEASES, "the owners themselves"),
    "classlib/graphics/ImageList.cpp": (["ImageList_Destroy"], "defines the image list owner's release"),
    "crashreport/delivery/WinInet.h": (["InternetCloseHandle"], "the WinInet handle owner, bound at run time"),
    "CrashReporter.cpp": (["CloseHandle", "FreeLibrary"],
                          "uninstall closes the module state's thread handle; a pool callback "
                          "that never ran gives back its module reference"),
    "classlib/support/Demangle.cpp": (DEMANGLE, "the one demangling routine"),
}

PRODUCT = ("classlib", "controls", "crashreport", "monitor", "net", "player")
CALL = re.compile(r"(?<![\w.>:])(?:::)?(%s)\s*\(" % "|".join(map(re.escape, RELEASES + DEMANGLE)))
# String and character literals, then comments, go before the search.
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def allowed(path, name):
    for entry, (names, _) in ALLOWED.items():
        if (path == entry or path.endswith("/" + entry)) and name in names:
            return True
    return False


def main():
    root = checkout_root()
    faults = 0
    for path, text in sources(root, PRODUCT):
        # Blanked, not removed: line numbers stay.
        text = LITERAL.sub(lambda m: re.sub(r"[^\n]", " ", m.group()), text)
        text = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group()), text)
        for match in CALL.finditer(text):
            name = match.group(1)
            if allowed(path, name):
                continue
            line = text.count("\n", 0, match.start()) + 1
            owner = "one demangling routine" if name in DEMANGLE else "an owner of classlib/support/WinHandles.h"
            print(f"{path}:{line}: raw {name}: use {owner}")
            faults += 1
    if faults:
        print(f"check-owners: {faults} raw call(s); an owner releases, or the file is allowed with a reason")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
