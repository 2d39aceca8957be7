#!/usr/bin/env python3
"""Draws "NoIco.png", the picture the plug-in chooser shows for a plug-in that
brings none of its own (NAME.png beside NAME.dll in the program folder's
"plugins"). Run at configure time: OUT/NoIco.png. A file that would not change is
left untouched."""
import os
import struct
import sys
import zlib

SIZE = 24
BODY = (120, 132, 150, 255)
EDGE = (70, 80, 96, 255)
PIN = (170, 176, 186, 255)
CLEAR = (0, 0, 0, 0)


def png(width, height, pixels):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    # Truecolour with alpha: the plug drawn on a transparent ground.
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plug(x, y):
    """A mains plug seen from the side: two pins on top, a body, a cable below."""
    if 7 <= x <= 9 and 2 <= y <= 7 or 14 <= x <= 16 and 2 <= y <= 7:
        return PIN
    if 4 <= x <= 19 and 8 <= y <= 16:
        edge = x in (4, 19) or y in (8, 16)
        return EDGE if edge else BODY
    if 7 <= x <= 16 and 17 <= y <= 18:
        return EDGE
    if 11 <= x <= 12 and 19 <= y <= 22:
        return EDGE
    return CLEAR


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    pixels = [[plug(x, y) for x in range(SIZE)] for y in range(SIZE)]
    write_if_changed(os.path.join(out, "NoIco.png"), png(SIZE, SIZE, pixels))


if __name__ == "__main__":
    main()
