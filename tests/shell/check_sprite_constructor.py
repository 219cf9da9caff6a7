#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on a game whose main.js
makes its sprite and its backdrop with `new X(args)`, as a newcomer writes
them: the sprite has the picture's size and is drawn in its colour over the
backdrop's.

    check_sprite_constructor.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import struct
import sys
import zlib

from capture_png import near, pixel, read_png
from script_game import capture_headless, make_script_game, report

WIDTH, HEIGHT = 160, 120
CARD_W, CARD_H = 24, 16
CARD, BACKDROP = (230, 180, 30), (20, 40, 160)

MAIN_JS = """var scene = new cc.Scene();
scene.addChild(new cc.LayerColor(cc.color(%d, %d, %d, 255), %d, %d));
var card = new cc.Sprite("res/card.png");
card.setPosition(%d, %d);
scene.addChild(card);
var size = card.getContentSize();
cc.log("sprite check: card " + size.width + "x" + size.height);
cc.director.runWithScene(scene);
""" % (BACKDROP + (WIDTH, HEIGHT, WIDTH // 2, HEIGHT // 2))


def write_png(path, width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    write_png(os.path.join(game, "res", "card.png"), CARD_W, CARD_H, CARD)
    code, out, captures = capture_headless(tessaro, game, work, (WIDTH, HEIGHT))
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    if "sprite check: card %dx%d" % (CARD_W, CARD_H) not in out:
        problems.append("expected the sprite to have the picture's size %dx%d" % (CARD_W, CARD_H))
    written = sorted(os.listdir(captures)) if os.path.isdir(captures) else []
    if not written:
        problems.append("no capture written")
    else:
        image = read_png(os.path.join(captures, written[-1]))
        # Inside the card, and beside it on the backdrop.
        for label, x, y, colour in (("the card", WIDTH // 2, HEIGHT // 2, CARD),
                                    ("the backdrop", WIDTH // 2 + CARD_W, HEIGHT // 2, BACKDROP)):
            got = pixel(image, x, y)
            if not near(got, colour):
                problems.append("%s shows %s at (%d, %d), expected %s" % (label, got, x, y, colour))
    return report(out, problems,
                  "sprite constructor check: new cc.Sprite(file) is drawn at its picture's size")


if __name__ == "__main__":
    sys.exit(main())
