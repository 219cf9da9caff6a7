#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on a game whose labels use
bitmap fonts as font tools write them: a text ".fnt" of two pages with a
character past U+FFFF (kerned on both sides), a binary one of four pages,
and one whose second page's picture is missing. Every glyph must be drawn
texel for texel from its own page, with its advance and kerning; the glyphs
of the missing page keep their place undrawn, and one line names the font
and the page; a character a font does not hold is said once per label and
font; a label's length counts UTF-16 units.

    check_bitmap_font_pages.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import struct
import sys
import zlib

from capture_png import pixel, read_png
from script_game import capture_headless, make_script_game, report

WIDTH, HEIGHT = 128, 64
PAGE = 16                   # each page is PAGE x PAGE texels
CELL_X, CELL_Y = 3, 2       # every glyph's cell on its page
CELL_W, CELL_H = 8, 10
LINE_HEIGHT, Y_OFFSET = 12, 1
EMOJI = 0x1F600


def texel(page, x, y):
    """Page `page`'s texel (x, y from the top): every texel of every page
    differs, so a glyph drawn from the wrong page, cell or row shows."""
    return (8 + 15 * x, 8 + 15 * y, 30 + 50 * page)


def write_page(path, page):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"".join(bytes(texel(page, x, y) + (255,)) for x in range(PAGE))
                    for y in range(PAGE))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", PAGE, PAGE, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def text_fnt(pages, chars, kernings):
    """chars: (id, page, advance); kernings: (first, second, amount)."""
    lines = ['info face="Pages" size=%d bold=0 italic=0 padding=0,0,0,0 spacing=1,1' % LINE_HEIGHT,
             "common lineHeight=%d base=10 scaleW=%d scaleH=%d pages=%d packed=0" % (
                 LINE_HEIGHT, PAGE, PAGE, len(pages))]
    lines += ['page id=%d file="%s"' % (i, name) for i, name in enumerate(pages)]
    lines.append("chars count=%d" % len(chars))
    lines += [
        "char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=%d xadvance=%d page=%d chnl=15" %
        (
        cid, CELL_X, CELL_Y, CELL_W, CELL_H, Y_OFFSET, advance, page)
              for cid, page, advance in chars]
    lines.append("kernings count=%d" % len(kernings))
    lines += ["kerning first=%d second=%d amount=%d" % k for k in kernings]
    return ("\n".join(lines) + "\n").encode()


def binary_fnt(pages, chars):
    def block(kind, body):
        return bytes([kind]) + struct.pack("<I", len(body)) + body
    info = struct.pack("<hBBHBBBBBBBB", LINE_HEIGHT, 0, 0, 100, 1, 0, 0, 0, 0, 1, 1, 0) + b"Pages\0"
    common = struct.pack("<HHHHHBBBBB", LINE_HEIGHT, 10, PAGE, PAGE, len(pages), 0, 0, 0, 0, 0)
    names = b"".join(name.encode() + b"\0" for name in pages)
    records = b"".join(struct.pack("<IHHHHhhhBB", cid, CELL_X, CELL_Y, CELL_W, CELL_H, 0, Y_OFFSET,
                                   advance, page, 15)
                       for cid, page, advance in chars)
    return b"BMF\x03" + block(1, info) + block(2, common) + block(3, names) + block(4, records)


# The labels: (font, text, page of each drawn glyph, left edge of each).
# "two": A on page 0, B and the emoji on page 1; B-emoji kern -2, emoji-A +1.
LABELS = [
    ("two.fnt", "AB\\uD83D\\uDE00A", "createWithBMFont", [(0, 0), (1, 10), (1, 18), (0, 35)]),
    ("four.fnt", "ABCDA", "LabelBMFont", [(0, 0), (1, 10), (2, 20), (3, 30), (0, 40)]),
    ("gap.fnt", "ABA#", "createWithBMFont", [(0, 0), (None, 10), (0, 20)]),
]
ORIGINS = [(4, 48), (4, 28), (4, 8)]    # each label's bottom-left corner

MAIN_JS = """cc.director.setProjection(cc.Director.PROJECTION_2D);
var scene = new cc.Scene();
var made = [];
var specs = %s;
var origins = %s;
specs.forEach(function (spec, i) {
    var label = spec[2] === "LabelBMFont" ? new cc.LabelBMFont(spec[1], "res/" + spec[0])
                                          : cc.Label.createWithBMFont("res/" + spec[0], spec[1]);
    label.setAnchorPoint(0, 0);
    label.setPosition(origins[i][0], origins[i][1]);
    scene.addChild(label);
    made.push(label);
});
// The same missing character again, and another, each laid out.
made[2].getContentSize();
made[2].setString("ABA##");
made[2].getContentSize();
made[2].setString("ABA#~");
made[2].getContentSize();
cc.log("font pages check: length " + made[0].getStringLength());
cc.director.runWithScene(scene);
"""


def expected_pixels(page, left, bottom):
    """The scene pixels of one glyph and the page texels they must show."""
    top = bottom + LINE_HEIGHT - Y_OFFSET   # the cell's top edge
    for gx in range(CELL_W):
        for gy in range(CELL_H):
            yield left + gx, top - 1 - gy, texel(page, CELL_X + gx,
                                                 CELL_Y + gy) if page is not None else None


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    specs = "[" + ", ".join('["%s", "%s", "%s"]' % (f, t, k) for f, t, k, _ in LABELS) + "]"
    make_script_game(game, MAIN_JS % (specs, [list(o) for o in ORIGINS]))
    res = os.path.join(game, "res")
    for page in range(4):
        write_page(os.path.join(res, "page%d.png" % page), page)
    with open(os.path.join(res, "two.fnt"), "wb") as f:
        f.write(text_fnt(["page0.png", "page1.png"], [(65, 0, 10), (66, 1, 10), (EMOJI, 1, 16)],
                         [(66, EMOJI, -2), (EMOJI, 65, 1)]))
    with open(os.path.join(res, "four.fnt"), "wb") as f:
        f.write(
            binary_fnt(["page%d.png" % p for p in range(4)], [(65 + p, p, 10) for p in range(4)]))
    with open(os.path.join(res, "gap.fnt"), "wb") as f:
        f.write(text_fnt(["page0.png", "no_such_page.png"], [(65, 0, 10), (66, 1, 10)], []))

    code, out, captures = capture_headless(tessaro, game, work, (WIDTH, HEIGHT))
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    if "font pages check: length 5" not in out:
        problems.append("expected the length of \"AB\\uD83D\\uDE00A\" to be 5 UTF-16 units")
    page_lines = [l for l in out.splitlines()
                  if "page 1 of" in l and "gap.fnt" in l and "no_such_page.png" in l]
    if len(page_lines) != 1:
        problems.append("expected one line naming gap.fnt and its page 1, got %d" % len(page_lines))
    for char in ("U+0023", "U+007E"):
        said = [l for l in out.splitlines() if "gap.fnt" in l and char in l]
        if len(said) != 1:
            problems.append("expected %s missing from gap.fnt said once, got %d lines" %
                            (char, len(said)))
    written = sorted(os.listdir(captures)) if os.path.isdir(captures) else []
    if not written:
        problems.append("no capture written")
        return report(out, problems, "")
    image = read_png(os.path.join(captures, written[-1]))
    for (font, _, _, glyphs), (ox, oy) in zip(LABELS, ORIGINS):
        wrong = []
        for page, left in glyphs:
            for x, y, want in expected_pixels(page, ox + left, oy):
                got = pixel(image, x, y)
                if want is None:
                    want = (0, 0, 0)
                if got != want:
                    wrong.append("(%d, %d) shows %s, expected %s" % (x, y, got, want))
        if wrong:
            problems.append("%s: %d pixels differ from the pages, first %s" %
                            (font, len(wrong), wrong[0]))
        # Nothing drawn right of the last glyph.
        last = ox + glyphs[-1][1] + CELL_W
        stray = [x for x in range(last, WIDTH) for y in range(oy, oy + LINE_HEIGHT)
                 if pixel(image, x, y) != (0, 0, 0)]
        if stray:
            problems.append("%s: drawn past its last glyph at x=%d" % (font, stray[0]))
    return report(out, problems,
                  "bitmap font pages check: every glyph from its own page, texel for texel")


if __name__ == "__main__":
    sys.exit(main())
