#!/usr/bin/python3
"""Writes the control set's glyph strip, eight 13 x 14 images side by side on
olive (104 x 14, 4 bits per pixel): ellipsis, file, folder, calculator,
calendar, search, colour, font.

The set carries it as bitmap resource 16546 (controls/common/XktGlyphKinds.bmp).
"""
import struct
import sys

CELL_W, CELL_H = 13, 14
# The 16 colours of the standard palette; olive is index 3.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Picture characters to palette indices; anything else is the olive ground.
INK = {"#": 0, "w": 15, "y": 11, "r": 9, "g": 10, "b": 12, "s": 8}
CELLS = [
    [  # ellipsis
        "             ", "             ", "             ", "             ", "             ", "             ",
        "             ", "             ", "             ", " ##  ##  ##  ", " ##  ##  ##  ", "             ",
        "             ", "             ",
    ],
    [  # file
        "  ######     ", "  #wwww##    ", "  #wwww#w#   ", "  #wwww####  ", "  #wwwwwww#  ", "  #w####ww#  ",
        "  #wwwwwww#  ", "  #w#####w#  ", "  #wwwwwww#  ", "  #w#####w#  ", "  #wwwwwww#  ", "  #wwwwwww#  ",
        "  #########  ", "             ",
    ],
    [  # folder
        "             ", "             ", "  ####       ", " #yyyy#      ", " #yyyyy##### ", " #yyyyyyyyy# ",
        " #yyyyyyyyy# ", " #yyyyyyyyy# ", " #yyyyyyyyy# ", " #yyyyyyyyy# ", " #yyyyyyyyy# ", " ########### ",
        "             ", "             ",
    ],
    [  # calculator
        " ########### ", " #sssssssss# ", " #s#######s# ", " #s#ggggg#s# ", " #s#######s# ", " #sssssssss# ",
        " #s#s#s#s#s# ", " #sssssssss# ", " #s#s#s#s#s# ", " #sssssssss# ", " #s#s#s#s#s# ", " #sssssssss# ",
        " ########### ", "             ",
    ],
    [  # calendar
        " ########### ", " #rrrrrrrrr# ", " #rrrrrrrrr# ", " ########### ", " #wwwwwwwww# ", " #w#w#w#w#w# ",
        " #wwwwwwwww# ", " #w#w#w#w#w# ", " #wwwwwwwww# ", " #w#w#w#w#w# ", " #wwwwwwwww# ", " ########### ",
        "             ", "             ",
    ],
    [  # search
        "   ####      ", "  #wwww#     ", " #wwwwww#    ", " #wwwwww#    ", " #wwwwww#    ", " #wwwwww#    ",
        "  #wwww#     ", "   #####     ", "       ###   ", "        ###  ", "         ### ", "          ## ",
        "             ", "             ",
    ],
    [  # colour
        "             ", " ########### ", " #rrr#ggg#b# ", " #rrr#ggg#b# ", " #rrr#ggg#b# ", " ########### ",
        " #yyy#bbb#w# ", " #yyy#bbb#w# ", " #yyy#bbb#w# ", " ########### ", "             ", "             ",
        "             ", "             ",
    ],
    [  # font
        "             ", "     ###     ", "     ###     ", "    ## ##    ", "    ## ##    ", "   ##   ##   ",
        "   ##   ##   ", "   #######   ", "  ##     ##  ", "  ##     ##  ", " ####   #### ", "             ",
        "             ", "             ",
    ],
]


def main(path):
    width, height = CELL_W * len(CELLS), CELL_H
    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up rows
        row = []
        for cell in CELLS:
            line = cell[y]
            assert len(line) == CELL_W, (cell, y)
            row += [INK.get(ch, 3) for ch in line]
        packed = bytearray((row[x] << 4) | (row[x + 1] if x + 1 < width else 0) for x in range(0, width, 2))
        pixels += packed + bytes(stride - len(packed))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    with open(path, "wb") as out:
        out.write(header + info + colours + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "controls/common/XktGlyphKinds.bmp")
