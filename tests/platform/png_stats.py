#!/usr/bin/env python3
"""Reads a PNG with Python's own zlib (independent of the encoder under test)
and prints one JSON line: width, height, the number of distinct colours, and
for each region given as x,y,w,h:r,g,b,tolerance the count of pixels within
tolerance of that colour; for a region given as x,y,w,h alone, its mean
brightness (0..255).

    png_stats.py shot.png [x,y,w,h[:r,g,b,tol] ...]
"""
import json
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG: bad signature")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise SystemExit("bad CRC in chunk %r" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour_type = header[:4]
    if depth != 8 or colour_type not in (2, 6):
        raise SystemExit("unsupported PNG format")
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)  # checks the Adler-32 too
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    colours = set()
    for row in rows:
        for x in range(0, len(row), channels):
            colours.add(row[x:x + 3])
    regions = []
    for arg in sys.argv[2:]:
        box, _, colour = arg.partition(":")
        x0, y0, w, h = (int(v) for v in box.split(","))
        if not colour:
            total, count = 0, 0
            for y in range(max(0, y0), min(height, y0 + h)):
                row = rows[y]
                for x in range(max(0, x0), min(width, x0 + w)):
                    p = row[x * channels:x * channels + 3]
                    total += (p[0] + p[1] + p[2]) / 3.0
                    count += 1
            regions.append(round(total / count) if count else 0)
            continue
        r, g, b, tol = (int(v) for v in colour.split(","))
        hits = 0
        for y in range(max(0, y0), min(height, y0 + h)):
            row = rows[y]
            for x in range(max(0, x0), min(width, x0 + w)):
                p = row[x * channels:x * channels + 3]
                if abs(p[0] - r) <= tol and abs(p[1] - g) <= tol and abs(p[2] - b) <= tol:
                    hits += 1
        regions.append(hits)
    print(json.dumps({"width": width, "height": height, "colours": len(colours), "regions": regions}))


if __name__ == "__main__":
    main()
