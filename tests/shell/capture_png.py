"""Reads the PNG frames the shell writes with --capture-every: 8-bit RGB or
RGBA, every filter type; pixels addressed from the bottom left as GL does."""

import struct
import zlib
from collections import Counter
from itertools import accumulate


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
        if f == 1:
            line = _unfilter_sub(line, bpp)
        elif f == 2:
            line = _add_bytes(line, prev)
        elif f == 3:
            _unfilter_average(line, prev, bpp)
        elif f == 4:
            _unfilter_paeth(line, prev, bpp)
        rows.append(line)
        prev = line
    return width, height, bpp, rows


# The frames are large and most of their rows are filtered "up" or "sub":
# those two are undone a whole row at a time (a per-byte Python loop took
# half a second a frame); "average" and "Paeth" rows, a few, byte by byte.
_MASKS = {}


def _add_bytes(x, y):
    """(x + y) mod 256 byte by byte, as one big-integer sum whose carries
    are kept out of each byte's top bit."""
    n = len(x)
    if n not in _MASKS:
        low = int.from_bytes(b"\x7f" * n, "little")
        _MASKS[n] = (low, int.from_bytes(b"\x80" * n, "little"))
    low, high = _MASKS[n]
    a, b = int.from_bytes(x, "little"), int.from_bytes(y, "little")
    return bytearray((((a & low) + (b & low)) ^ ((a ^ b) & high)).to_bytes(n, "little"))


def _unfilter_sub(line, bpp):
    for channel in range(bpp):
        line[channel::bpp] = bytes(map((0xFF).__and__, accumulate(line[channel::bpp])))
    return line


def _unfilter_average(line, prev, bpp):
    for i in range(bpp):
        line[i] = (line[i] + (prev[i] >> 1)) & 0xFF
    for i in range(bpp, len(line)):
        line[i] = (line[i] + ((line[i - bpp] + prev[i]) >> 1)) & 0xFF


def _unfilter_paeth(line, prev, bpp):
    for i in range(bpp):  # nothing to the left: the byte above predicts
        line[i] = (line[i] + prev[i]) & 0xFF
    for i in range(bpp, len(line)):
        a, b, c = line[i - bpp], prev[i], prev[i - bpp]
        # |p - a|, |p - b|, |p - c| for p = a + b - c
        pa, pb = b - c, a - c
        pc = pa + pb
        if pa < 0:
            pa = -pa
        if pb < 0:
            pb = -pb
        if pc < 0:
            pc = -pc
        if pa <= pb and pa <= pc:
            line[i] = (line[i] + a) & 0xFF
        elif pb <= pc:
            line[i] = (line[i] + b) & 0xFF
        else:
            line[i] = (line[i] + c) & 0xFF


def colour_counts(image):
    """How many pixels have each colour (r, g, b), counted without a Python
    loop over the pixels."""
    width, height, bpp, rows = image
    counts = Counter()
    for row in rows:
        it = iter(row)
        counts.update(zip(*[it] * bpp))
    if bpp == 3:
        return counts
    rgb = Counter()
    for colour, n in counts.items():
        rgb[colour[:3]] += n
    return rgb


def pixel(image, x, y_from_bottom):
    width, height, bpp, rows = image
    row = rows[height - 1 - y_from_bottom]
    return tuple(row[x * bpp:x * bpp + 3])


def near(a, b, tolerance=3):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))
