#!/usr/bin/env python3
"""Plays, in the real `tessaro` started under the stack limits a player's
shell gives it (`ulimit -s`, which sets the hard limit too), a game that
nests a line of plain nodes and one of sprites as deep as the tree lets it:
the start's line says what the main stack holds and the nesting that
follows from it, the line stops there with the refusal's catchable error,
and the scene is entered, drawn for frames, taken out and freed, the
process never running past its stack.

    check_nesting_under_stack_limits.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import resource
import shutil
import subprocess
import sys

from script_game import make_script_game, report

MAIN_JS = r"""
var scene = new cc.Scene();
var top = new %(kind)s(), parent = top, made = 1, refused = null;
scene.addChild(top);
while (made < 200000) {
    var next = new %(kind)s();
    try { parent.addChild(next); } catch (e) { refused = String(e); break; }
    parent = next;
    made += 1;
}
cc.log("nesting: " + made + " made, then " + refused);
var frames = 0;
var ticker = new cc.Node();
ticker.update = function () {
    frames += 1;
    if (frames === 3) {
        top.removeFromParent();
        top = parent = null;
        cc.log("nesting: taken out after " + frames + " frames");
    }
    if (frames === 5) {
        cc.log("nesting: ending");
        cc.director.end();
    }
};
ticker.scheduleUpdate();
scene.addChild(ticker);
cc.director.runWithScene(scene);
"""

# (the stack limit in KiB, the kind nested)
CASES = [(8192, "cc.Node"), (8192, "cc.Sprite"), (256, "cc.Node")]
REFUSED = ("Error: js_mosaic_Node_addChild : Refused: the child would be nested past the most "
           "levels")


def play(tessaro, work, kib, kind):
    root = os.path.join(work, "%d-%s" % (kib, kind.replace(".", "_")))
    game = os.path.join(root, "game")
    make_script_game(game, MAIN_JS % {"kind": kind})
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(root, "xdg"))
    limit = kib << 10
    try:
        run = subprocess.run(
            [tessaro, "--resources", game, "--writable", os.path.join(root, "writable"),
             "--headless", "--fixed-step", "--frames", "20"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=120,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_STACK, (limit, limit)))
    except subprocess.TimeoutExpired:
        return "", ["%d KiB, %s: no end in 120 s" % (kib, kind)]
    out = run.stdout.decode("utf-8", "replace")
    where = "%d KiB, %s" % (kib, kind)
    problems = [] if run.returncode == 0 else ["%s: exit status %d" % (where, run.returncode)]
    said = re.search(r"tessaro: the main stack holds ([0-9.]+) (bytes|KiB|MiB) .*a node nests "
                     r"at most (\d+) levels below its scene", out)
    made = re.search(r"nesting: (\d+) made, then (.*)", out)
    if not said:
        problems.append("%s: no line of what the stack holds and the nesting it bounds" % where)
    elif float(said.group(1)) == 0:
        problems.append("%s: the stack said to hold nothing" % where)
    if not made:
        problems.append("%s: the line was never made" % where)
    else:
        if said and int(made.group(1)) != int(said.group(3)):
            problems.append("%s: %s made where the start said %s" % (where, made.group(1),
                                                                     said.group(3)))
        if not made.group(2).startswith(REFUSED):
            problems.append("%s: the line ended with %r" % (where, made.group(2)))
    for line in ("nesting: taken out after 3 frames", "nesting: ending"):
        if line not in out:
            problems.append("%s: no line %r" % (where, line))
    return out, problems


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    hard = resource.getrlimit(resource.RLIMIT_STACK)[1]
    logs, problems = [], []
    for kib, kind in CASES:
        if hard != resource.RLIM_INFINITY and hard < kib << 10:
            continue
        out, found = play(tessaro, work, kib, kind)
        if found:
            logs.append(out)
        problems += found
    return report("\n".join(logs), problems,
                  "nesting under stack limits: lines of nodes and sprites made to the bound the "
                  "stack holds, drawn, taken out and freed under %s" %
                  ", ".join("%d KiB" % kib for kib, _ in CASES))


if __name__ == "__main__":
    sys.exit(main())
