#!/usr/bin/env python3
"""Draws the program's own icon, the tray's "on" key, at the sizes the system asks an
icon for (the caption's and the taskbar's 16 and 24, the desktop's and the file
list's 32 and 48), and writes it with a resource script naming it MAINICON, the
name the forms load their window class's icon by.

Run by CMake at configure time: draw_program_icon.py OUTPUT_DIR writes
OUTPUT_DIR/Qorn.ico and OUTPUT_DIR/icon.rc; a file that would not change is left
alone, so a warm run rebuilds nothing.
"""
import os
import struct
import sys

from draw_tray_pictures import KEY_ON, key

SIZES = (16, 24, 32, 48)


def icon_image(picture):
    """One image of an icon file: a 32-bit bitmap with alpha, rows from the bottom,
    then the 1-bit mask (set where the picture is fully transparent)."""
    n = picture.size
    header = struct.pack("<IiiHHIIiiII", 40, n, n * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(picture.px) for (r, g, b, a) in row)
    mask_stride = (n + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(picture.px):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colours + bytes(mask)


def icon_file(pictures):
    images = [icon_image(p) for p in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for picture, image in zip(pictures, images):
        out += struct.pack("<BBBBHHII", picture.size, picture.size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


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
    ico = os.path.join(out, "Qorn.ico")
    write_if_changed(ico, icon_file([key(KEY_ON, "Q", pixels=n) for n in SIZES]))
    # Forward slashes: the resource compiler reads a backslash as an escape.
    write_if_changed(os.path.join(out, "icon.rc"), ('MAINICON ICON "%s"\n' % ico.replace("\\", "/")).encode())


if __name__ == "__main__":
    main()
