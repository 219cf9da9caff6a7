#!/usr/bin/env python3
"""Plays, in the real `tessaro` headless under an address-space limit, games
whose scripts grow their heap in one shape each (objects, strings, closures,
promises, small typed arrays, maps, arrays of objects, one object's distinct
keys) until they are refused. Each play ends in the script's catchable "out
of memory", after which it lets go of what it kept and plays on, or in the
engine's line that the script's run ends; never in a signal, whatever the
collector was doing when the room ran out.

    check_script_heap_shapes.py TESSARO DEMO_DIR WORK_DIR [--plays N]
        [--rooms KB,KB] [--shapes A,B] [--jobs N]

The test run plays each shape once under 1 GB; `make room` plays them 20
times under 1, 2 and 4 GB and prints what each room's plays ended in.
"""

import argparse
import collections
import concurrent.futures
import os
import resource
import shutil
import subprocess
import sys

from script_game import make_script_game

# What each shape's script does with n = 0, 1, 2 ... until it is refused.
SHAPES = {
    "objects": "kept.push({i: n, a: [n]});",
    "strings": "kept.push('s' + n + 'abcdefghijklmnopqrstuvwxyz'.slice(n % 20));",
    "closures": "kept.push((function (k) { return function () { return k; }; })(n));",
    "promises": "kept.push(new Promise(function () {}));",
    "typed_arrays": "kept.push(new Uint8Array(16));",
    "maps": "kept.push(new Map([[n, n]]));",
    "arrays_of_objects": "kept.push([{a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}, "
                         "{a: 1}, {a: 1}, {a: 1}]);",
    "distinct_keys": "keys['k' + n] = n;",
}

MAIN_JS = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var kept = [], keys = {}, frames = 0;
scene.schedule(function () {
    if (++frames != 3) return;
    var n = 0;
    try {
        for (;; ++n) %s
    } catch (e) {
        kept = null;
        keys = null;
        cc.log("heap check: caught " + e + " after " + n);
    }
    var after = [];
    for (var i = 0; i < 1000; ++i) after.push({i: i});
    cc.log("heap check: still running with " + after.length + " objects");
}, 0);
"""

ENDS = "the script's run ends"
FRAMES = 8
PLAY_SECONDS = 300


def play(tessaro, work, shape, kb, index):
    root = os.path.join(work, "%s_%d_%d" % (shape, kb, index))
    shutil.rmtree(root, ignore_errors=True)
    make_script_game(os.path.join(root, "game"), MAIN_JS % SHAPES[shape])
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(root, "xdg"))
    try:
        run = subprocess.run([tessaro, "--resources", os.path.join(root, "game"), "--writable",
                              os.path.join(root, "writable"), "--headless", "--fixed-step",
                              "--frames", str(FRAMES)],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             timeout=PLAY_SECONDS,
                             preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS,
                                                                   (kb * 1024, kb * 1024)))
    except subprocess.TimeoutExpired:
        return "no end within %d s" % PLAY_SECONDS, ""
    code, out = run.returncode, run.stdout.decode("utf-8", "replace")
    if code != 0 or "MOZ_CRASH" in out:
        return "signal or status %d" % code, out
    if ENDS in out:
        return "the run ended", out
    if "heap check: caught out of memory" in out and "still running with 1000" in out:
        return "caught", out
    return "neither caught nor ended", out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tessaro")
    parser.add_argument("demo")
    parser.add_argument("work")
    parser.add_argument("--plays", type=int, default=1)
    parser.add_argument("--rooms", default="1000000")
    parser.add_argument("--shapes", default=",".join(SHAPES))
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    rooms = [int(kb) for kb in args.rooms.split(",")]
    plays = [(shape, kb, i) for shape in args.shapes.split(",") for kb in rooms
             for i in range(args.plays)]
    ended = collections.defaultdict(collections.Counter)
    problems = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for (shape, kb, i), (how, out) in zip(
                plays, pool.map(lambda p: play(args.tessaro, args.work, *p), plays)):
            ended[(shape, kb)][how] += 1
            if how not in ("caught", "the run ended"):
                problems.append("%s under %d kB, play %d: %s\n%s" %
                                (shape, kb, i, how, out[-3000:]))
    for (shape, kb), hows in sorted(ended.items()):
        print("%-18s %8d kB: %s" % (shape, kb, ", ".join("%d %s" % (n, how)
                                                        for how, n in sorted(hows.items()))))
    for problem in problems:
        print(problem)
    print("heap shapes: %d plays, %d neither caught nor ended" % (len(plays), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
