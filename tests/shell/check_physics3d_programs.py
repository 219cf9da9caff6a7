#!/usr/bin/env python3
"""Seeded programs of 3D physics (bodies of every shape the binding tables
make, joints, gravity, steps of changing length) played through the real
`tessaro` and run on Bullet alone by the oracle program the tests build:
every position printed after every step is the oracle's, bit for bit once
narrowed to float as the binding narrows.

    check_physics3d_programs.py TESSARO DEMO_DIR ORACLE WORK_DIR [SEEDS]

SEEDS is a count (the seeds 1..N) or a comma list; a failing seed prints
itself, to be kept in the table below.
"""

import os
import random
import shutil
import struct
import subprocess
import sys

from script_game import make_script_game, report, run_headless

# The seeds CTest plays: each reaches every kind below.
SEEDS = [1, 2, 3]

# Every shape maker of jsb.Physics3DShape that a rigid body is made of, with
# the sizes it takes; the game fails on a maker of the table not here.
KINDS = {
    "box": lambda r: [r.choice([0.5, 1, 2]), r.choice([0.5, 1]), r.choice([0.5, 1, 2])],
    "sphere": lambda r: [r.choice([0.25, 0.5, 1])],
    "capsule": lambda r: [r.choice([0.25, 0.5]), r.choice([0.5, 1])],
    "cylinder": lambda r: [r.choice([0.5, 1]), r.choice([0.5, 1])],
    "hull": lambda r: [r.choice([0.5, 1])],
}
# The makers the programs leave out, and why.
LEFT_OUT = {"createMesh": "a static ground only", "createHeightfield": "a static ground only"}

MAIN_JS = r"""
var lines = jsb.fileUtils.getStringFromFile("program.txt").split("\n");
var made = {box: "createBox", sphere: "createSphere", capsule: "createCapsule",
            cylinder: "createCylinder", hull: "createConvexHull"};
var covered = {}; for (var k in made) covered[made[k]] = true;
LEFT_OUT.forEach(function (m) { covered[m] = true; });
Object.getOwnPropertyNames(jsb.Physics3DShape).forEach(function (m) {
    if (/^create/.test(m) && !covered[m]) cc.log("programs check: no kind for " + m);
});
var scene = new cc.Scene(); scene.initWithPhysics(); scene.retain();
var world = scene.getPhysics3DWorld();
var bodies = [];
function at(x, y, z) { return [1,0,0,0, 0,1,0,0, 0,0,1,0, x,y,z,1]; }
function v3(x, y, z) { return {x: x, y: y, z: z}; }
lines.forEach(function (line) {
    var w = line.split(" "), k = w[0], n = w.slice(1).map(Number);
    if (k === "gravity") world.setGravity(v3(n[0], n[1], n[2]));
    else if (k === "step") {
        world.stepSimulate(n[0]);
        bodies.forEach(function (b, i) {
            var m = b.getWorldTransform();
            cc.log("body " + i + " " + m[12] + " " + m[13] + " " + m[14]);
        });
    } else if (k === "pin") {
        world.addPhysics3DConstraint(jsb.Physics3DPointToPointConstraint.create(
            bodies[n[0]], bodies[n[1]], v3(n[2], n[3], n[4]), v3(n[5], n[6], n[7])), true);
    } else if (made[k]) {
        var s = n.slice(4), shape;
        if (k === "hull") {
            shape = jsb.Physics3DShape.createConvexHull(
                [v3(0, 0, 0), v3(s[0], 0, 0), v3(0, s[0], 0), v3(0, 0, s[0])], 4);
        } else if (k === "box") shape = jsb.Physics3DShape.createBox(v3(s[0], s[1], s[2]));
        else shape = jsb.Physics3DShape[made[k]].apply(null, s);
        var b = jsb.Physics3DRigidBody.create({mass: n[0], shape: shape,
                                               originalTransform: at(n[1], n[2], n[3])});
        world.addPhysics3DObject(b);
        bodies.push(b);
    }
});
cc.log("programs check: played");
"""


def program(seed):
    r = random.Random(seed)
    out = ["gravity 0 %s 0" % r.choice([-9.8, -4.9, -19.6]), "box 0 0 -0.5 0 40 1 40"]
    kinds = sorted(KINDS)
    r.shuffle(kinds)
    kinds += [r.choice(sorted(KINDS)) for _ in range(r.randint(2, 6))]
    places = []
    for i, kind in enumerate(kinds):
        x, y, z = r.choice([-3, -1.5, 0, 1.5, 3]), 1 + 1.5 * i, r.choice([-1, 0, 1])
        places.append((x, y, z))
        words = [kind, r.choice([0.5, 1, 2]), x, y, z] + KINDS[kind](r)
        out.append(" ".join(str(v) for v in words))
    for _ in range(r.randint(1, 3)):
        a, b = r.sample(range(1, len(kinds) + 1), 2)
        pa, pb = places[a - 1], places[b - 1]
        half = [(pb[i] - pa[i]) / 2 for i in range(3)]
        out.append(" ".join(str(v) for v in ["pin", a, b] + half + [-h for h in half]))
    for _ in range(r.randint(20, 40)):
        out.append("step %s" % r.choice([1 / 60, 1 / 30, 0.1, 0.25, 0.5, 0.004]))
    return "\n".join(out) + "\n"


def narrowed(text):
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def positions(out):
    rows = []
    for line in out.splitlines():
        w = line.split()
        if len(w) == 5 and w[0] == "body":
            rows.append((int(w[1]),) + tuple(narrowed(v) for v in w[2:]))
    return rows


def main():
    tessaro, _demo, oracle, work = sys.argv[1:5]
    seeds = SEEDS
    if len(sys.argv) > 5:
        arg = sys.argv[5]
        seeds = [int(s) for s in arg.split(",")] if "," in arg else list(range(1, int(arg) + 1))
    problems, logs = [], []
    for seed in seeds:
        text = program(seed)
        root = os.path.join(work, "seed-%d" % seed)
        shutil.rmtree(root, ignore_errors=True)
        game = os.path.join(root, "game")
        make_script_game(game, MAIN_JS.replace("LEFT_OUT", repr(sorted(LEFT_OUT))))
        with open(os.path.join(game, "program.txt"), "w") as f:
            f.write(text)
        expected = positions(subprocess.run([oracle, os.path.join(game, "program.txt")],
                                            stdout=subprocess.PIPE, check=True).stdout.decode())
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"), ALSOFT_DRIVERS="null")
        code, out = run_headless(tessaro, game, os.path.join(root, "writable"), 2, env=env)
        got = positions(out)
        found = []
        if code != 0:
            found.append("exit status %d" % code)
        if "programs check: played" not in out:
            found.append("the program did not play to its end")
        found += [l for l in out.splitlines() if "programs check: no kind" in l]
        if got != expected:
            first = next((i for i, (g, e) in enumerate(zip(got, expected)) if g != e),
                         min(len(got), len(expected)))
            found.append("positions differ from Bullet's at row %d of %d/%d: %r against %r" % (
                first, len(got), len(expected), got[first:first + 1], expected[first:first + 1]))
        if found:
            logs.append("== seed %d\n%s\n%s" % (seed, text, out[-2000:]))
            problems += ["seed %d: %s" % (seed, p) for p in found]
        elif not expected:
            problems.append("seed %d: the oracle printed no position" % seed)
    return report("\n".join(logs), problems,
                  "programs check: %d seeds played as Bullet plays them" % len(seeds))


if __name__ == "__main__":
    sys.exit(main())
