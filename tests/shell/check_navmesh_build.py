"""The nav-mesh files a game makes with mosaic_navmesh_build: built from the
example's world.obj they are the example's own files byte for byte, and the
example game, played by tessaro, walks its agent round the wall to the far
side. An off-mesh link given on the command line is a "c" row of the
geometry set, and an OBJ that is wrong is refused with a line saying where.

    check_navmesh_build.py TESSARO DEMO NAVMESH_BUILD EXAMPLE_DIR WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from script_game import run_headless  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def build(tool, *args):
    run = subprocess.run([tool] + list(args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=60)
    return run.returncode, run.stdout.decode("utf-8", "replace")


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    tessaro, _demo, tool, example, work = argv
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    shutil.copytree(example, game)

    # Rebuilt from the OBJ: the same two files as the example's.
    code, out = build(tool, os.path.join(game, "world.obj"), os.path.join(work, "rebuilt"))
    if code != 0:
        fail("the example's world did not build (%d): %s" % (code, out))
    for ending in (".bin", ".gset"):
        with open(os.path.join(work, "rebuilt" + ending), "rb") as a, \
                open(os.path.join(example, "world" + ending), "rb") as b:
            if a.read() != b.read():
                fail("world%s is not what mosaic_navmesh_build writes from world.obj" % ending)
    print("ok: " + out.strip())

    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    code, log = run_headless(tessaro, game, os.path.join(work, "writable"), 400, env=env)
    found = re.search(r"arrived after ([0-9.]+) s, ([0-9.]+) from the middle", log)
    if code != 0 or not found:
        fail("the example's agent did not arrive (exit %d):\n%s" % (code, log[-2000:]))
    if float(found.group(2)) <= 6.0:
        fail("the agent arrived without going round the wall (%s from the middle)"
             % found.group(2))
    print("ok: the agent " + found.group(0))

    # A link from the command line.
    code, out = build(tool, "--link", "-5,0,-8,5,0,-8,0.6,1", os.path.join(game, "world.obj"),
                      os.path.join(work, "linked"))
    with open(os.path.join(work, "linked.gset")) as f:
        rows = [r for r in f.read().splitlines() if r.startswith("c ")]
    if code != 0 or rows != ["c -5 0 -8  5 0 -8 0.6 1 0 1"]:
        fail("a link was written as %s (exit %d, %s)" % (rows, code, out))
    print("ok: a link is the row " + rows[0])

    # Wrong worlds and wrong options: a line saying what, and no files.
    broken = os.path.join(work, "broken.obj")
    rows = [
        ("v 0 0 0\nv 1 0 0\nf 1 2 7\n", [], "broken.obj:3: a face names vertex 7 of 2"),
        ("v 0 0\n", [], "broken.obj:1: a vertex needs x y z"),
        ("v 0 0 0\n", [], "broken.obj has no faces"),
        ("v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n", ["--agent-radius", "0"],
         "sizes must be above 0"),
    ]
    for text, options, says in rows:
        with open(broken, "w") as f:
            f.write(text)
        out_base = os.path.join(work, "refused")
        code, out = build(tool, *(options + [broken, out_base]))
        if code == 0 or says not in out or os.path.exists(out_base + ".bin"):
            fail("%r %s: exit %d, said %r; wanted a refusal saying %r"
                 % (text, options, code, out, says))
        print("ok: refused: " + out.strip())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
