#!/usr/bin/env python3
"""Writes an XPM picture (one character a pixel, colours as #RRGGBB or None)
as an RGBA PNG: xpm_to_png.py IN.xpm OUT.png"""
import re
import struct
import sys
import zlib


def read_xpm(path):
    strings = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, count, per_pixel = map(int, strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + count]:
        key, words = line[:per_pixel], line[per_pixel:].split()
        value = words[words.index("c") + 1]
        colours[key] = (0, 0, 0, 0) if value == "None" else \
            tuple(int(value[i:i + 2], 16) for i in (1, 3, 5)) + (255,)
    return [[colours[row[i:i + per_pixel]] for i in range(0, width * per_pixel, per_pixel)]
            for row in strings[1 + count:1 + count + height]]


def write_png(path, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                  chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png(sys.argv[2], read_xpm(sys.argv[1]))
