#!/usr/bin/python3
"""Writes the pictures of the crash reporter's tree lists as 24-bit BMPs into a folder: the
row images (16 x 16: library, package, program, source unit) and the fold signs (13 x 13:
plus, minus), each on a magenta ground.

The lists draw them transparently: the top-left pixel's colour is the transparent one.
"""
import os
import struct
import sys

GROUND = (0xFF, 0x00, 0xFF)
BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
GREY = (0x80, 0x80, 0x80)
LIGHT = (0xC0, 0xC0, 0xC0)
NAVY = (0x00, 0x00, 0x80)
BLUE = (0x40, 0x70, 0xD0)
BROWN = (0xA0, 0x70, 0x30)
TAN = (0xE0, 0xC0, 0x80)
GREEN = (0x20, 0x80, 0x20)


def library(x, y):
    # A grey page with a folded corner and a blue gear band.
    if not (3 <= x <= 12 and 1 <= y <= 14):
        return GROUND
    if x == 3 or x == 12 or y == 1 or y == 14:
        return GREY
    if 6 <= y <= 9 and 5 <= x <= 10:
        return BLUE if (x + y) % 2 else NAVY
    return LIGHT


def package(x, y):
    # A box with its lid.
    if not (1 <= x <= 14 and 3 <= y <= 14):
        return GROUND
    if x in (1, 14) or y in (3, 14) or y == 6:
        return BROWN
    if 7 <= x <= 8:
        return BROWN
    return TAN


def program(x, y):
    # A window: navy title bar, white client.
    if not (0 <= x <= 15 and 2 <= y <= 13):
        return GROUND
    if x in (0, 15) or y == 13:
        return GREY
    if y <= 4:
        return NAVY
    return WHITE


def source(x, y):
    # A white page with green lines of text.
    if not (2 <= x <= 13 and 0 <= y <= 15):
        return GROUND
    if x in (2, 13) or y in (0, 15):
        return GREY
    if y % 3 == 0 and 4 <= x <= 11 - (y % 4):
        return GREEN
    return WHITE


def sign(plus):
    def draw(x, y):
        if x in (0, 12) and y in (0, 12):
            return GROUND  # rounded corners, and the transparent colour
        if x in (0, 12) or y in (0, 12):
            return GREY
        if y == 6 and 3 <= x <= 9:
            return BLACK
        if plus and x == 6 and 3 <= y <= 9:
            return BLACK
        return WHITE
    return draw


def bitmap(size, pixel):
    rows = []
    for y in reversed(range(size)):  # bottom-up
        row = b"".join(bytes(reversed(pixel(x, y))) for x in range(size))  # BGR
        rows.append(row + b"\x00" * (-len(row) % 4))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


PICTURES = {
    "QzlDll.bmp": (16, library),
    "QzlBpl.bmp": (16, package),
    "QzlVcl.bmp": (16, program),
    "QzlPas.bmp": (16, source),
    "QzlPlus.bmp": (13, sign(True)),
    "QzlMinus.bmp": (13, sign(False)),
}

if __name__ == "__main__":
    folder = sys.argv[1]
    for name, (size, pixel) in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(bitmap(size, pixel))
