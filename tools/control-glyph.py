#!/usr/bin/python3
"""Writes the player control's glyph, a 16 x 16 loudspeaker, as a 24-bit BMP.

The control library carries it as bitmap resource 1: the toolbox picture of
its registration and the picture of its about box.
"""
import struct
import sys

SIZE = 16
# Rows from the top; '#' dark, 'o' light, anything else the face colour.
PICTURE = [
    "                ",
    "       #        ",
    "      ##    #   ",
    "     #o#  #  #  ",
    "    #oo#   #  # ",
    " ####oo#  #  #  ",
    " #ooooo# #  #  #",
    " #ooooo# #  #  #",
    " #ooooo# #  #  #",
    " #ooooo# #  #  #",
    " ####oo#  #  #  ",
    "    #oo#   #  # ",
    "     #o#  #  #  ",
    "      ##    #   ",
    "       #        ",
    "                ",
]
COLOURS = {"#": (0x40, 0x40, 0x40), "o": (0xF0, 0xC8, 0x40)}
FACE = (0xC0, 0xC0, 0xC0)


def bitmap() -> bytes:
    rows = []
    for line in reversed(PICTURE):  # bottom-up
        row = b"".join(bytes(reversed(COLOURS.get(c, FACE))) for c in line)  # BGR
        rows.append(row + b"\x00" * (-len(row) % 4))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(bitmap())
