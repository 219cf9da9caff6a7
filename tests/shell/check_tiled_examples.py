#!/usr/bin/env python3
"""Draws the hexagonal example maps Debian's tiled package ships (copied to
FIXTURES_DIR) with the real `tessaro` headless and holds them to Tiled's own
pictures (tmxrasterizer's, made again where it is installed, else the
committed <map>.tiled.png): the map's size and its pixels.

hexagonal-mini.tmx is staggered along y with sides 6 pixels long, its 18 x 18
tiles overlapping their 14 x 12 cells; its tile set draws its tiles a pixel
down (a tile offset), which the engine says it does not draw, so Tiled's
picture is read a pixel further down. test_hexagonal_tile_60x60x30.tmx is
staggered along x and holds one cell of every mirror and turn of a hexagonal
tile.

    check_tiled_examples.py TESSARO DEMO_DIR FIXTURES_DIR WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys

from capture_png import read_png
from check_generated_tiled_maps import differ_from_tiled, play_map
from script_game import make_script_game
from tiled_map_generator import tiled_env

# The map, the pictures it needs, Tiled's picture read (right, down) further
# on, the tolerance of a pixel's levels, whether its cells are turned. The
# 60 x 60 tile's outline is translucent: the engine blends it premultiplied,
# a level apart from Tiled's.
MAPS = [
    ("hexagonal-mini.tmx", ["hexmini.png"], (0, 1), 0, False),
    ("test_hexagonal_tile_60x60x30.tmx", ["test_hexagonal_tile_60x60x30.png"], (0, 0), 1, True),
]

MAIN_JS = """var scene = new cc.Scene();
var map = new cc.TMXTiledMap("res/%s");
var size = map.getContentSize();
cc.log("example map: " + size.width + "x" + size.height);
scene.addChild(map);
cc.director.runWithScene(scene);
"""


def tiled_picture(fixtures, name, work):
    if shutil.which("tmxrasterizer"):
        picture = os.path.join(work, "tiled.png")
        subprocess.run(["tmxrasterizer", "--no-smoothing", os.path.join(fixtures, name), picture],
                       env=tiled_env(),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        return read_png(picture)
    return read_png(os.path.join(fixtures, name.replace(".tmx", ".tiled.png")))


def check_map(tessaro, fixtures, work, name, pictures, shift, tolerance, turned):
    os.makedirs(work)
    tiled = tiled_picture(fixtures, name, work)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS % name)
    for file in [name] + pictures:
        shutil.copy(os.path.join(fixtures, file), os.path.join(game, "res", file))
    code, out, captures = play_map(tessaro, game, work, tiled)
    problems = []
    if code != 0:
        problems.append("exit status %d" % code)
    said = re.search(r"example map: (\d+)x(\d+)", out)
    if not said:
        return problems + ["the script did not report the map"], out
    if (int(said.group(1)), int(said.group(2))) != (tiled[0], tiled[1]):
        problems.append("the map's size is %sx%s, Tiled gives %dx%d" %
                        (said.group(1), said.group(2), tiled[0],
                         tiled[1]))
    written = sorted(os.listdir(captures)) if os.path.isdir(captures) else []
    if not written:
        return problems + ["no capture written"], out
    differ = differ_from_tiled(read_png(os.path.join(captures, written[-1])), tiled, tolerance,
                               turned, False,
                               shift)
    if differ:
        x, y, got, want = differ[0]
        problems.append(
            "%d pixels differ from Tiled's; the first at %d,%d (from the top left): %s, Tiled %s"
                        % (len(differ), x, y, got, want))
    return problems, out


def main():
    tessaro, _demo, fixtures, work = (os.path.abspath(arg) for arg in sys.argv[1:5])
    shutil.rmtree(work, ignore_errors=True)
    failed = 0
    for name, pictures, shift, tolerance, turned in MAPS:
        problems, out = check_map(tessaro, fixtures, os.path.join(work, name), name, pictures,
                                  shift, tolerance,
                                  turned)
        if problems:
            failed += 1
            print("%s fails:" % name)
            for line in out.splitlines():
                if line.startswith("TMX") or line.startswith("example map"):
                    print("    " + line)
            for problem in problems:
                print("  FAIL: " + problem)
    print("Tiled's hexagonal examples: %d of %d drawn as Tiled draws them (%s)"
          % (len(MAPS) - failed, len(MAPS), "tmxrasterizer"
             if shutil.which("tmxrasterizer") else "committed"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
