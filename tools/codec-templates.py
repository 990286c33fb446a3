#!/usr/bin/python3
"""Writes the codec template files of the player control into a folder.

A template is a RIFF/WAVE file whose format chunk names a codec's wave
format; the control reads only that chunk. Each file also holds one block of
data (about a second of the codec's silence), as a wave file of that format
would.
"""
import struct
import sys
from pathlib import Path

# name: (format tag, average bytes per second, block align, bits per sample,
#        extra format bytes, one byte of silence)
TEMPLATES = {
    "GSM": (0x0031, 1625, 65, 0, struct.pack("<H", 320), b"\x00"),
    "G723": (0x0042, 800, 24, 0, b"", b"\x03"),    # 6.3 kbit/s G.723.1
    "G723L": (0x0042, 666, 20, 0, b"", b"\x03"),   # 5.3 kbit/s G.723.1
    "G711A": (0x0006, 8000, 1, 8, b"", b"\xd5"),
    "G711U": (0x0007, 8000, 1, 8, b"", b"\xff"),
}


def chunk(fourcc: bytes, body: bytes) -> bytes:
    padded = body + (b"\x00" if len(body) % 2 else b"")
    return fourcc + struct.pack("<I", len(body)) + padded


def template(tag, average, align, bits, extra, silence) -> bytes:
    fmt = struct.pack("<HHIIHH", tag, 1, 8000, average, align, bits) + struct.pack("<H", len(extra)) + extra
    blocks = max(1, average // align)
    data = silence * (blocks * align)
    body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"data", data)
    return chunk(b"RIFF", body)


def main() -> None:
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, fields in TEMPLATES.items():
        (folder / f"dummy{name}.wav").write_bytes(template(*fields))


if __name__ == "__main__":
    main()
