#!/usr/bin/python3
"""Writes the crash reporter's send picture, a 32 x 32 envelope with a green arrow on a
magenta ground, as a 24-bit BMP.

The send window draws it transparently: the top-left pixel's colour is the transparent one.
"""
import struct
import sys

SIZE = 32
GROUND = (0xFF, 0x00, 0xFF)
PAPER = (0xF4, 0xF0, 0xE0)
EDGE = (0x50, 0x50, 0x60)
FOLD = (0x90, 0x90, 0xA0)
ARROW = (0x20, 0x90, 0x30)
ARROW_EDGE = (0x10, 0x50, 0x18)

# The envelope's body and the arrow's shaft and head.
LEFT, TOP, RIGHT, BOTTOM = 1, 7, 24, 24


def in_arrow(x: int, y: int) -> bool:
    shaft = 17 <= x <= 24 and 20 <= y <= 24
    head = 24 <= x <= 31 and abs(y - 22) <= 31 - x
    return shaft or head


def pixel(x: int, y: int) -> tuple:
    if in_arrow(x, y):
        inner = in_arrow(x - 1, y) and in_arrow(x + 1, y) and in_arrow(x, y - 1) and in_arrow(x, y + 1)
        return ARROW if inner else ARROW_EDGE
    if not (LEFT <= x <= RIGHT and TOP <= y <= BOTTOM):
        return GROUND
    if x in (LEFT, RIGHT) or y in (TOP, BOTTOM):
        return EDGE
    # The flap: two lines from the top corners to the middle.
    middle = (LEFT + RIGHT) / 2
    depth = (middle - LEFT) * 0.75
    flap_y = TOP + depth * (1 - abs(x - middle) / (middle - LEFT))
    if abs(y - flap_y) <= 0.6:
        return FOLD
    return PAPER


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
