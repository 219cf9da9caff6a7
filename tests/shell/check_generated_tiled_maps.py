#!/usr/bin/env python3
"""Draws maps made by tiled_map_generator.py with the real `tessaro`
headless and with Tiled's own tmxrasterizer, and holds the engine to them:
a map the engine says nothing about is drawn pixel for pixel as Tiled draws
it, at the size Tiled gives it; a map holding what the engine does not draw
gets one line a kind, each naming the map's file.

    check_generated_tiled_maps.py TESSARO DEMO_DIR FIXTURES_DIR WORK_DIR
        [--seeds N[,N...] | --count N [--first S]] [--jobs J] [--record] [--keep]
        [--committed]

Without --seeds or --count the seeds are those of the folders in
FIXTURES_DIR ("seed-<N>-<what it shows>"): each is made again, saved by
Tiled and drawn by tmxrasterizer where Tiled is installed, and otherwise
taken as committed there (the map as Tiled saved it and tiled.png, Tiled's
picture), as they are with --committed. A seed that fails prints itself;
with --record it is kept in FIXTURES_DIR as a fixture of its own (--keep
keeps every seed checked).
"""

import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from capture_png import read_png
from script_game import make_script_game, run_headless
from tiled_map_generator import generate, rasterize, save_with_tiled

MAIN_JS = """var scene = new cc.Scene();
var map = new cc.TMXTiledMap("res/map/map.tmx");
var size = map.getContentSize();
cc.log("generated map: " + map.getChildrenCount() + " layers, " + size.width + "x" + size.height);
scene.addChild(map);
cc.director.runWithScene(scene);
"""


# The smallest side of the view the maps are drawn in (a view a few pixels
# high draws nothing).
VIEW = 64


def have_tiled():
    return "--committed" not in sys.argv and all(shutil.which(tool)
                                                 for tool in ("tiled", "tmxrasterizer"))


def fixture_seeds(fixtures):
    found = {}
    for name in sorted(os.listdir(fixtures)) if os.path.isdir(fixtures) else []:
        match = re.match(r"seed-(\d+)-", name)
        if match:
            found[int(match.group(1))] = os.path.join(fixtures, name)
    return found


def prepare(seed, folder, fixture):
    """The map of the seed in folder/map, Tiled's picture in folder/tiled.png;
    the name of what it shows and what the generator put in that the engine
    does not draw (None when taken from a fixture)."""
    shutil.rmtree(folder, ignore_errors=True)
    if fixture and not have_tiled():
        shutil.copytree(fixture, os.path.join(folder, "map"))
        shutil.move(os.path.join(folder, "map", "tiled.png"), os.path.join(folder, "tiled.png"))
        return os.path.basename(fixture).split("-", 2)[2], None
    made = generate(seed, os.path.join(folder, "map"))
    save_with_tiled(made)
    rasterize(made, os.path.join(folder, "tiled.png"))
    return made.name, made.undrawn


def composite(rgba, background):
    """A pixel of Tiled's picture (drawn on nothing) over the view's colour."""
    r, g, b, a = rgba
    return tuple((c * a + k * (255 - a) + 127) // 255 for c, k in zip((r, g, b), background))


def compare(capture, tiled, tolerance, reach=(0, 0), shift=(0, 0)):
    """The pixels that differ by more than the tolerance: (x, y from the top,
    engine's, Tiled's). The view is cleared to black. With a reach (across,
    down), a pixel of Tiled's is matched by any of the engine's that far from
    it: a tile turned by 60 or 120 degrees is sampled a pixel apart where its
    picture's pixels are cut slantwise, and columns on half pixels are
    rounded by Tiled's painter one way or the other. Tiled's picture is read
    `shift` pixels further on (right, down) than the engine's."""
    cw, ch, cbpp, crows = capture
    tw, th, tbpp, trows = tiled
    background = (0, 0, 0)

    def engine(x, y):
        row = crows[ch - th + y]  # the map stands at the view's bottom left
        return tuple(row[x * cbpp:x * cbpp + 3])

    def tiled_at(x, y):
        return composite(tuple(trows[y][x * tbpp:x * tbpp + 4]), background)

    differ = []
    for y in range(max(0, -shift[1]), min(th, th - shift[1])):
        for x in range(max(0, -shift[0]), min(tw, tw - shift[0])):
            tx, ty = x + shift[0], y + shift[1]
            want = tiled_at(tx, ty)
            if all(abs(p - q) <= tolerance for p, q in zip(engine(x, y), want)):
                continue
            # Either picture's pixel found near the same place in the other.
            around = [(dx, dy) for dy in range(-reach[1], reach[1] + 1)
                      for dx in range(-reach[0], reach[0] + 1)
                      if 0 <= x + dx < tw and 0 <= y + dy < th and 0 <= tx + dx < tw and
                         0 <= ty + dy < th]
            got = engine(x, y)
            if any(all(abs(p - q) <= tolerance for p, q in zip(engine(x + dx, y + dy), want)) or
                   all(abs(p - q) <= tolerance for p, q in zip(got, tiled_at(tx + dx, ty + dy)))
                   for dx, dy in around):
                continue
            differ.append((x, y, got, want))
    return differ


# A map's drawn pixels over those that may differ beyond the reach where
# tiles are turned by 60 or 120 degrees.
TURNED_SHARE = 30


def drawn_pixels(picture):
    _w, _h, bpp, rows = picture
    return sum(1 for row in rows for i in range(3, len(row), bpp) if row[i])


def play_map(tessaro, game, folder, tiled):
    """Plays the game headless in a view the size of Tiled's picture (VIEW at
    least), its saves and user data in folder: the exit status, the log and
    the captures' folder."""
    captures = os.path.join(folder, "captures")
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(folder, "xdg"))
    code, out = run_headless(tessaro, game, os.path.join(folder, "writable"), 2,
                             ["--size", "%dx%d" % (max(tiled[0], VIEW), max(tiled[1], VIEW)),
                              "--capture-every", "2",
                              "--capture-dir", captures], env=env, timeout=60)
    return code, out, captures


def differ_from_tiled(capture, tiled, tolerance, turned, halves, shift=(0, 0)):
    """The pixels of the capture that differ from Tiled's picture: a pixel
    aside where cells are turned or columns fall on half pixels (across), and
    where cells are turned, nothing while few differ beyond that. A turned
    tile's slanted edges are cut a pixel apart here and there, further than
    the reach finds (up to 1 in 58 of the pixels drawn in 600 seeds); a turn
    the wrong way or about the wrong centre moves most of them."""
    differ = compare(capture, tiled, tolerance, (int(turned or halves), int(turned)), shift)
    if turned and len(differ) <= drawn_pixels(tiled) // TURNED_SHARE:
        return []
    return differ


def check_seed(tessaro, work, seed, fixture):
    folder = os.path.join(work, "seed-%d" % seed)
    name, undrawn = prepare(seed, folder, fixture)
    tiled = read_png(os.path.join(folder, "tiled.png"))
    game = os.path.join(folder, "game")
    make_script_game(game, MAIN_JS)
    shutil.copytree(os.path.join(folder, "map"), os.path.join(game, "res", "map"))
    code, out, captures = play_map(tessaro, game, folder, tiled)
    problems = []
    if code != 0:
        problems.append("exit status %d" % code)
    map_file = os.path.join(game, "res", "map", "map.tmx")
    lines = [line for line in out.splitlines() if line.startswith("TMX")]
    for line in lines:
        if not line.startswith("TMX: %s: " % map_file) and not line.startswith("TMX %s" % map_file):
            problems.append("a line that does not name the map's file: %s" % line)
    if len(set(lines)) != len(lines):
        problems.append("a line said twice: %r" % lines)
    if undrawn and not lines:
        problems.append("the map holds %s, which the engine does not draw, and nothing is said"
                        % ", ".join(sorted(undrawn)))
    said = re.search(r"generated map: (\d+) layers, (\d+)x(\d+)", out)
    if not said:
        problems.append("the script did not report the map")
    elif not lines:
        # Said nothing: every feature drawn, as Tiled draws it.
        layers, width, height = (int(v) for v in said.groups())
        if layers and (width, height) != (tiled[0], tiled[1]):
            problems.append("the map's size is %dx%d, Tiled gives %dx%d" %
                            (width, height, tiled[0], tiled[1]))
        written = sorted(os.listdir(captures)) if os.path.isdir(captures) else []
        if not written:
            problems.append("no capture written")
        else:
            # The editor blends a translucent layer in steps of 1/256, the
            # engine of 1/255: a level apart for each translucent tile over a
            # pixel (tall tiles of a staggered map overlap three deep).
            text = open(map_file).read()
            translucent = any(float(v) < 1 for v in re.findall(r'opacity="([0-9.]+)"', text))
            differ = differ_from_tiled(read_png(os.path.join(captures, written[-1])), tiled,
                                       3 if translucent else 0, "turned" in name,
                                       "half-pixel" in name)
            if differ:
                x, y, got, want = differ[0]
                problems.append(
                    "%d pixels differ from Tiled's; the first at %d,%d (from the top left): %s, "
                    "Tiled %s"
                                % (len(differ), x, y, got, want))
    return seed, name, folder, problems, out


def unreached(names):
    """What the committed seeds must show among them and do not: every stagger
    axis and index of staggered and hexagonal maps, hexagonal columns on half
    pixels for either index, hexagonal cells turned by 60 or 120 degrees."""
    wanted = ["%s-%s-%s" % (o, a, i) for o in ("staggered", "hexagonal") for a in ("x", "y")
              for i in ("odd", "even")]
    missing = [w for w in wanted if not any(n.startswith(w + "-") for n in names)]
    for index in ("odd", "even"):
        if not any(n.startswith("hexagonal-x-%s-" % index) and "-half-pixel-" in n for n in names):
            missing.append("hexagonal-x-%s-...-half-pixel" % index)
    if not any(n.startswith("hexagonal-") and n.endswith("-turned") for n in names):
        missing.append("hexagonal-...-turned")
    return missing


def keep(fixtures, seed, name, folder):
    kept = os.path.join(fixtures, "seed-%d-%s" % (seed, name))
    shutil.copytree(os.path.join(folder, "map"), kept)
    shutil.copy(os.path.join(folder, "tiled.png"), os.path.join(kept, "tiled.png"))
    return kept


def main():
    tessaro, _demo, fixtures, work = (os.path.abspath(arg) for arg in sys.argv[1:5])
    options = sys.argv[5:]

    def option(flag, default=None):
        return options[options.index(flag) + 1] if flag in options else default

    known = fixture_seeds(fixtures)
    if option("--seeds"):
        seeds = [int(s) for s in option("--seeds").split(",")]
    elif option("--count"):
        first = int(option("--first", "1"))
        seeds = list(range(first, first + int(option("--count"))))
    else:
        seeds = sorted(known)
    if not have_tiled() and any(seed not in known for seed in seeds):
        print("Tiled is not installed: only the committed seeds can be checked")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    jobs = int(option("--jobs", "1"))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda s: check_seed(tessaro, work, s, known.get(s)), seeds))
    failed = 0
    said = sum(1 for result in results if "TMX" in result[4])
    if not option("--seeds") and not option("--count"):
        missing = unreached([os.path.basename(known[seed]).split("-", 2)[2] for seed in seeds])
        if missing:
            failed += 1
            print("the committed seeds show no map of %s" % ", ".join(missing))
    for seed, name, folder, problems, out in results:
        if "--keep" in options and seed not in known:
            keep(fixtures, seed, name, folder)
        if not problems:
            continue
        failed += 1
        print("seed %d (%s) fails:" % (seed, name))
        for line in out.splitlines():
            if line.startswith("TMX") or line.startswith("generated map"):
                print("    " + line)
        for problem in problems:
            print("  FAIL: " + problem)
        if "--record" in options and seed not in known:
            print("  kept as %s" % keep(fixtures, seed, name, folder))
    print("generated Tiled maps: %d of %d seeds pass, %d drawn as Tiled draws them, %d with what "
          "is not drawn said (%s)" % (len(seeds) - failed, len(seeds), len(seeds) - said, said,
                                      "made and saved by Tiled" if have_tiled() else "committed"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
