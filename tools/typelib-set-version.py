#!/usr/bin/python3
"""Sets the version of one type in a compiled type library (MSFT format).

widl accepts no version attribute on a dispinterface, but the format stores
one for every type:  typelib-set-version.py TLB TYPE-NAME MAJOR.MINOR
"""

import struct
import sys

HEADER_SIZE = 0x54
HELP_DLL_FLAG = 0x100
SEGMENT_SIZE = 16
TYPEINFO_TABLE, NAME_TABLE = 0, 7
NAME_OFFSET, VERSION = 0x34, 0x38


def set_version(data, name, major, minor):
    varflags, = struct.unpack_from("<i", data, 0x14)
    count, = struct.unpack_from("<i", data, 0x20)
    pos = HEADER_SIZE + (4 if varflags & HELP_DLL_FLAG else 0)
    offsets = struct.unpack_from(f"<{count}i", data, pos)
    segments = pos + 4 * count
    typeinfos, = struct.unpack_from("<i", data, segments + TYPEINFO_TABLE * SEGMENT_SIZE)
    names, = struct.unpack_from("<i", data, segments + NAME_TABLE * SEGMENT_SIZE)
    for offset in offsets:
        base = typeinfos + offset
        name_offset, = struct.unpack_from("<i", data, base + NAME_OFFSET)
        length = data[names + name_offset + 8]
        start = names + name_offset + 12
        if data[start:start + length].decode("ascii") == name:
            struct.pack_into("<i", data, base + VERSION, major | (minor << 16))
            return
    raise SystemExit(f"{name}: no such type in the type library")


def main():
    path, name, version = sys.argv[1:4]
    major, minor = (int(part) for part in version.split("."))
    data = bytearray(open(path, "rb").read())
    if data[:4] != b"MSFT":
        raise SystemExit(f"{path}: not a type library")
    set_version(data, name, major, minor)
    open(path, "wb").write(data)


if __name__ == "__main__":
    main()
