#!/usr/bin/env python3
"""Plays, in the real `tessaro` headless under an address-space limit, games
whose scripts fill the process's room with what the script heap's limit does
not hold (array buffers' bytes, long strings' characters) a few frames in.
SpiderMonkey could not survive its collector's next chunk finding no room:
the script's run ends instead with one line, the frames go on and show the
error screen. A script that meets "out of memory" where the process still has
room (one buffer larger than the process) catches it and plays on.

    check_script_out_of_memory.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import resource
import shutil
import subprocess
import sys

from capture_png import near, pixel, read_png
from script_game import make_script_game, report_checks, run_problems

MAIN_JS = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
scene.addChild(new cc.LayerColor(cc.color(200, 20, 20, 255)));
var kept = [], frames = 0;
scene.schedule(function () {
    if (++frames != %d) return;
%s
    kept = [];
    cc.log("memory check: still running");
}, 0);
"""
# Each maker is run until it fails, the failure caught.
GROW = '    try { for (;;) kept.push(%s); } catch (e) { cc.log("memory check: caught " + e); }'

GROW_FRAME = 12
EVERY, FRAMES = 10, 30
WIDTH, HEIGHT = 160, 120
GAME_COLOUR = (200, 20, 20)
# The error screen's background (StartupErrorStyle).
ERROR_COLOUR = (38, 76, 132)
ENDS = "the script's run ends"

# name, what the script keeps making (in turn, each until it fails), whether
# the run ends, the rooms (kB of address space).
CASES = (
    ("array_buffers", ("new Float64Array(1 << 23)", "new Float64Array(1 << 14)"), True,
     (1000000, 2000000)),
    ("strings", ("'z'.repeat(1 << 24).toUpperCase()", "'y'.repeat(1 << 16).toUpperCase()"), True,
     (1000000,)),
    # Buffers among objects: the nursery is full of live ones when the room
    # runs out, and the collector needs chunks to move them.
    ("buffers_among_objects", ("[new Float64Array(1 << 14), {i: kept.length}, [kept.length]]",),
     True, (1000000,)),
    ("one_buffer_past_the_process", ("new ArrayBuffer(4 * 1024 * 1024 * 1024)",), False,
     (1000000,)),
    # Content to the account's line, then the script heap to its limit: the
    # two shares and the collector's room fit what the process has.
    ("content_then_heap", ("new cc.RenderTexture(512, 512)", "{i: kept.length, a: [kept.length]}"),
     False, (1000000,)),
)


def play(tessaro, root, kb):
    captures = os.path.join(root, "captures")
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(root, "xdg"))
    args = [tessaro, "--resources", os.path.join(root, "game"), "--writable",
            os.path.join(root, "writable"), "--headless", "--fixed-step", "--frames", str(FRAMES),
            "--size", "%dx%d" % (WIDTH, HEIGHT), "--capture-every", str(EVERY), "--capture-dir",
            captures]
    run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                         timeout=120,
                         preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS,
                                                               (kb * 1024, kb * 1024)))
    return run.returncode, run.stdout.decode("utf-8", "replace"), captures


def check(tessaro, work, name, makers, ends, kb):
    where = "%s under %d kB" % (name, kb)
    root = os.path.join(work, "%s_%d" % (name, kb))
    shutil.rmtree(root, ignore_errors=True)
    make_script_game(os.path.join(root, "game"),
                     MAIN_JS % (GROW_FRAME, "\n".join(GROW % m for m in makers)))
    code, out, captures = play(tessaro, root, kb)
    problems = run_problems(code, out,
                            ("MOZ_CRASH", "terminate called", "bad_alloc", "uncaught exception"))
    if out.count(ENDS) != (1 if ends else 0):
        problems.append("%d lines saying the run ends" % out.count(ENDS))
    if ("memory check: still running" in out) == ends:
        problems.append("the script %s on" % ("went" if ends else "did not go"))
    # The frames go on to the last, the game's own before it grew, the
    # error screen (or the game still) after.
    expected = ["frame_%06d.png" % n for n in range(EVERY, FRAMES + 1, EVERY)]
    written = sorted(os.listdir(captures)) if os.path.isdir(captures) else []
    if written != expected:
        problems.append("captures %s, expected %s" % (written, expected))
    else:
        for frame, colour in ((expected[0], GAME_COLOUR),
                              (expected[-1], ERROR_COLOUR if ends else GAME_COLOUR)):
            got = pixel(read_png(os.path.join(captures, frame)), 2, 2)
            if not near(got, colour):
                problems.append("%s shows %s, expected %s" % (frame, got, colour))
    return out, ["%s: %s" % (where, p) for p in problems]


def main():
    tessaro, _demo, work = sys.argv[1:4]
    return report_checks((check(tessaro, work, name, makers, ends, kb)
                          for name, makers, ends, rooms in CASES for kb in rooms),
                         "script memory: a script that fills the process ends its run with a "
                         "line and the error screen, the frames going on; one that meets the "
                         "heap's limit plays on")


if __name__ == "__main__":
    sys.exit(main())
