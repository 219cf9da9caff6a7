#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on a game that loads maps
saved by Tiled 1.8 (tests/fixtures/tmx): the tiles of a map with image layers
are drawn from the tile set's sheet as Tiled draws them, a tile's collision
shapes are not among the map's object groups, multi-line text properties
reach the script whole, and what the reader does not read is said once a
map and a kind, naming the map's file.

    check_tiled_maps.py TESSARO DEMO_DIR FIXTURES_DIR WORK_DIR
"""

import json
import os
import shutil
import sys

from capture_png import near, pixel, read_png
from script_game import capture_headless, make_script_game, report

SCALE = 4
WIDTH, HEIGHT = 32 * SCALE, 24 * SCALE
FILES = ("image-layers-beside-tiles.tmx", "tiles.png", "sky.png", "wide.png", "crate.tx",
         "tile-collision-shapes.tmx", "multi-line-properties.tmx", "unread-kinds.tmx")

MAIN_JS = """var scene = new cc.Scene();
var drawn = new cc.TMXTiledMap("res/image-layers-beside-tiles.tmx");
drawn.setScale(%d);
scene.addChild(drawn);
var shapes = new cc.TMXTiledMap("res/tile-collision-shapes.tmx");
var groups = shapes.getObjectGroups().map(function (g) {
    return [g.getGroupName(), g.getObjects().length];
});
cc.log("tiled check: groups " + JSON.stringify(groups));
var tile = shapes.getPropertiesForGID(2);
cc.log("tiled check: tile " +
       JSON.stringify(Object.keys(tile).map(function (k) { return [k, tile[k]]; })));
var text = new cc.TMXTiledMap("res/multi-line-properties.tmx");
cc.log("tiled check: texts " + JSON.stringify([text.getProperty("intro"),
    text.getLayer("ground").getProperty("note"), text.getObjectGroup("people").getObject(
        "sage").speech,
    text.getPropertiesForGID(3).lore]));
new cc.TMXTiledMap("res/unread-kinds.tmx");
new cc.TMXTiledMap("res/unread-kinds.tmx");
cc.director.runWithScene(scene);
""" % SCALE

TEXTS = ["Once upon\na time", "first line\nsecond line", "Hello,\ntraveller.", "red\nand old"]
# One line a kind for each load of the map.
UNREAD = ["draws its tiles offset by", "is animated", "is a collection of images", "is offset by",
          "image layer \"sky\"", "comes from the template", "is a text object",
          "draws from tile set"]

# The other maps' lines: the file and what it holds.
OTHERS = ["image-layers-beside-tiles.tmx: image layer \"sky\" (and 1 more like it)",
          "tile-collision-shapes.tmx: tile 1 of tile set \"colours\" has collision shapes"]


def main():
    tessaro, _demo, fixtures, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    for name in FILES:
        shutil.copy(os.path.join(fixtures, name), os.path.join(game, "res", name))
    code, out, captures = capture_headless(tessaro, game, work, (WIDTH, HEIGHT))
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    expected = {
        "groups": '[["walls",1]]',
        "tile": '[["kind","wall"]]',
        "texts": json.dumps(TEXTS, separators=(",", ":")),
    }
    for key, value in expected.items():
        if "tiled check: %s %s" % (key, value) not in out:
            problems.append("expected the script to read %s %s" % (key, value))
    lines = [line for line in out.splitlines() if line.startswith("TMX: ")]
    unread = [line for line in lines if "/unread-kinds.tmx: " in line]
    for start in UNREAD:
        said = [line for line in unread if start in line]
        if len(said) != 2:
            problems.append("expected one line a load of unread-kinds.tmx for %r, got %r" %
                            (start, said))
    others = sorted(line.split(": ")[1].rsplit("/", 1)[-1] + ": " + line.split(": ")[2]
                    for line in lines if line not in unread)
    if len(unread) != 2 * len(UNREAD) or others != OTHERS:
        problems.append("expected %d lines about unread-kinds.tmx and %r, got %r" %
                        (2 * len(UNREAD), OTHERS, lines))
    written = sorted(os.listdir(captures)) if os.path.isdir(captures) else []
    if not written:
        problems.append("no capture written")
    else:
        image = read_png(os.path.join(captures, written[-1]))
        tiled = read_png(os.path.join(fixtures, "image-layers-beside-tiles.tiles-by-tiled.png"))
        tw, th, tbpp, trows = tiled
        # The middle of each quarter of each tile, Tiled's picture scaled up.
        for ty in range(th // 2):
            for tx in range(tw // 2):
                x, y = 2 * tx + 1, 2 * ty + 1
                if trows[y][x * tbpp + 3] == 0:
                    continue  # an empty cell
                want = tuple(trows[y][x * tbpp:x * tbpp + 3])
                got = pixel(image, x * SCALE + SCALE // 2, HEIGHT - 1 - (y * SCALE + SCALE // 2))
                if not near(got, want):
                    problems.append("map pixel %d,%d shows %s, Tiled draws %s" % (x, y, got, want))
    return report(out, problems, "Tiled maps check: tiles from their sheet, shapes kept apart, "
                                 "texts whole, what is not read said once a map and a kind")


if __name__ == "__main__":
    sys.exit(main())
