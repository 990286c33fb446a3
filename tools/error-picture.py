#!/usr/bin/python3
"""Writes the crash reporter's error picture, a 32 x 32 red disc with a white cross on a
magenta ground, as a 24-bit BMP.

The dialogs draw it transparently: the top-left pixel's colour is the transparent one.
"""
import struct
import sys

SIZE = 32
GROUND = (0xFF, 0x00, 0xFF)
RED = (0xD0, 0x20, 0x20)
RIM = (0x80, 0x10, 0x10)
WHITE = (0xFF, 0xFF, 0xFF)


def pixel(x: int, y: int) -> tuple:
    cx = cy = (SIZE - 1) / 2
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if d2 > 15.5 ** 2:
        return GROUND
    if d2 > 14 ** 2:
        return RIM
    u, v = x - cx, y - cy
    if abs(u) <= 8 and (abs(u - v) <= 2 or abs(u + v) <= 2):
        return WHITE
    return RED


def bitmap() -> bytes:
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        row = b"".join(bytes(reversed(pixel(x, y))) for x in range(SIZE))  # BGR
        rows.append(row + b"\x00" * (-len(row) % 4))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(bitmap())
