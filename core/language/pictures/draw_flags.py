#!/usr/bin/env python3
"""Draws the flag pictures of the languages Qorn ships (NAME.png beside NAME.lng in
the program folder's "lang"), which the first run's language chooser shows. Run at
configure time: OUT/English.png, OUT/Russian.png. A file that would not change is
left untouched."""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 24, 16
WHITE = (255, 255, 255)
BLUE = (0, 57, 166)
RED = (213, 43, 30)
NAVY = (1, 33, 105)
UK_RED = (200, 16, 46)
EDGE = (96, 96, 96)


def png(width, height, pixels):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def framed(colour_at):
    """The flag with a thin grey frame, so a white stripe stands off the list."""
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            edge = x in (0, WIDTH - 1) or y in (0, HEIGHT - 1)
            row.append(EDGE if edge else colour_at(x + 0.5, y + 0.5))
        rows.append(row)
    return rows


def russian(x, y):
    band = int(y * 3 / HEIGHT)
    return (WHITE, BLUE, RED)[min(band, 2)]


def english(x, y):
    # The union flag: crosses upright and along the diagonals.
    cx, cy = WIDTH / 2, HEIGHT / 2
    if abs(x - cx) < 1.6 or abs(y - cy) < 1.6:
        return UK_RED
    if abs(x - cx) < 3 or abs(y - cy) < 3:
        return WHITE
    # Distance from the two diagonals, in pixels across.
    slope = HEIGHT / WIDTH
    d1 = abs(y - slope * x) / (1 + slope * slope) ** 0.5
    d2 = abs(y - (HEIGHT - slope * x)) / (1 + slope * slope) ** 0.5
    d = min(d1, d2)
    if d < 0.9:
        return UK_RED
    if d < 2.2:
        return WHITE
    return NAVY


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
    for name, colour_at in (("English", english), ("Russian", russian)):
        write_if_changed(os.path.join(out, name + ".png"), png(WIDTH, HEIGHT, framed(colour_at)))


if __name__ == "__main__":
    main()
