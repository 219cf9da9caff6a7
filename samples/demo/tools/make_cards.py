#!/usr/bin/env python3
"""Writes the demo's card sprite sheet (res/cards.png + res/cards.plist) and
its loading picture (res/login/z_loading.png). Standard library only; the
outputs are committed, run this again after changing it."""

import os
import plistlib
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "res")

CARD_W, CARD_H = 48, 64
BACK = (40, 60, 150, 255)
BACK_PATTERN = (70, 95, 190, 255)
FACE = (245, 245, 235, 255)
EDGE = (255, 255, 255, 255)
RED = (200, 30, 40, 255)
BLACK = (25, 25, 25, 255)
# Each face: its name, its pip colour and how many pips (a simple pattern).
FACES = [("card_A.png", RED, 1), ("card_K.png", BLACK, 2), ("card_Q.png", RED, 3), ("card_J.png", BLACK, 4),
         ("card_10.png", RED, 5)]


def png(path, width, height, pixels):
    """pixels: rows top first, each a list of RGBA tuples."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def card_back():
    rows = []
    for y in range(CARD_H):
        row = []
        for x in range(CARD_W):
            if x < 2 or y < 2 or x >= CARD_W - 2 or y >= CARD_H - 2:
                row.append(EDGE)
            elif (x // 6 + y // 6) % 2 == 0 and 6 <= x < CARD_W - 6 and 6 <= y < CARD_H - 6:
                row.append(BACK_PATTERN)
            else:
                row.append(BACK)
        rows.append(row)
    return rows


def card_face(colour, pips):
    rows = [[EDGE if x < 1 or y < 1 or x >= CARD_W - 1 or y >= CARD_H - 1 else FACE for x in range(CARD_W)]
            for y in range(CARD_H)]
    # Pips in a column down the middle, each a small diamond.
    for i in range(pips):
        cy = int((i + 1) * CARD_H / (pips + 1))
        cx = CARD_W // 2
        for dy in range(-5, 6):
            for dx in range(-5, 6):
                if abs(dx) + abs(dy) <= 5:
                    rows[cy + dy][cx + dx] = colour
    return rows


def main():
    os.makedirs(os.path.join(RES, "login"), exist_ok=True)
    cards = [("card_back.png", card_back())] + [(name, card_face(c, n)) for name, c, n in FACES]
    sheet_w, sheet_h = CARD_W * len(cards), CARD_H
    sheet = [[(0, 0, 0, 0)] * sheet_w for _ in range(sheet_h)]
    frames = {}
    for i, (name, pixels) in enumerate(cards):
        for y in range(CARD_H):
            sheet[y][i * CARD_W:(i + 1) * CARD_W] = pixels[y]
        frames[name] = {
            "frame": "{{%d,0},{%d,%d}}" % (i * CARD_W, CARD_W, CARD_H),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (CARD_W, CARD_H),
            "sourceSize": "{%d,%d}" % (CARD_W, CARD_H),
        }
    png(os.path.join(RES, "cards.png"), sheet_w, sheet_h, sheet)
    meta = {"format": 2, "textureFileName": "cards.png", "realTextureFileName": "cards.png",
            "size": "{%d,%d}" % (sheet_w, sheet_h)}
    with open(os.path.join(RES, "cards.plist"), "wb") as f:
        plistlib.dump({"frames": frames, "metadata": meta}, f)
    # The restart's loading picture: the table colour with a lighter band.
    lw, lh = 64, 40
    loading = [[(30, 130, 75, 255) if 16 <= y < 24 else (20, 110, 60, 255) for x in range(lw)] for y in range(lh)]
    png(os.path.join(RES, "login", "z_loading.png"), lw, lh, loading)


if __name__ == "__main__":
    main()
