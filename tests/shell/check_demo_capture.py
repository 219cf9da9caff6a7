#!/usr/bin/env python3
"""Plays the demo headless with the real `tessaro` executable and checks its
capture: the table colour around the cards, card pixels where the five cards
were dealt.

    check_demo_capture.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib

TABLE = (20, 110, 60)
WIDTH, HEIGHT = 960, 640


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6):
        raise ValueError("%s: unexpected PNG format %d/%d" % (path, depth, colour))
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def pixel(image, x, y_from_bottom):
    width, height, bpp, rows = image
    row = rows[height - 1 - y_from_bottom]
    return tuple(row[x * bpp:x * bpp + 3])


def near(a, b, tolerance=3):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def main():
    tessaro, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    captures = os.path.join(work, "captures")
    run = subprocess.run([tessaro, "--resources", demo, "--writable", os.path.join(work, "writable"), "--headless",
                          "--size", "%dx%d" % (WIDTH, HEIGHT), "--frames", "60", "--fixed-step", "--capture-every",
                          "60", "--capture-dir", captures], capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        print("tessaro exited with %d" % run.returncode)
        return 1
    if "failed" in run.stdout:
        print(run.stdout)
        print("a start-up script failed")
        return 1
    path = os.path.join(captures, "frame_000060.png")
    image = read_png(path)
    if image[:2] != (WIDTH, HEIGHT):
        print("%s is %dx%d" % (path, image[0], image[1]))
        return 1
    problems = []
    for x, y in ((10, 10), (WIDTH - 10, HEIGHT - 10), (WIDTH // 2, 70), (10, HEIGHT // 2)):
        if not near(pixel(image, x, y), TABLE):
            problems.append("table colour expected at (%d, %d), got %s" % (x, y, pixel(image, x, y)))
    for i in range(5):
        x = WIDTH // 2 + (i - 2) * 112
        if near(pixel(image, x, HEIGHT // 2), TABLE):
            problems.append("no card at (%d, %d)" % (x, HEIGHT // 2))
    for p in problems:
        print(p)
    if not problems:
        print("%s shows the card table" % path)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
