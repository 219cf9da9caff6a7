#!/usr/bin/env python3
"""Seeded programs of 3D physics (bodies of every shape the binding tables
make, joints of every kind, gravity, steps of changing length, a body carried
from one scene's world to another's and one refused by the world it is not
in, collision callbacks that count) played through the real `tessaro` and run
on Bullet alone by the oracle program the tests build: every position printed
after every step, every collision callback's count of calls and points, and
every refusal, is the oracle's, bit for bit once narrowed to float as the
binding narrows.

    check_physics3d_programs.py TESSARO DEMO_DIR ORACLE WORK_DIR [SEEDS [FIRST]]

SEEDS is a count (the seeds FIRST.., 1 unless given) or a comma list; a
failing seed prints itself, to be kept in the table below. The seeds played
together must reach every shape maker and joint kind the binding tables
hold (the game names them).
"""

import os
import random
import shutil
import struct
import subprocess
import sys

from script_game import make_script_game, report, run_headless

# The seeds CTest plays: each reaches every kind below, and the check fails
# when the seeds played leave a maker of the binding tables unreached.
SEEDS = [1, 2, 3]

# Every shape maker of jsb.Physics3DShape a dynamic body is made of, with the
# sizes it takes. Sizes and places are short binary fractions, so that the
# script's double narrowed to float and the oracle's float reading agree.
KINDS = {
    "box": lambda r: [r.choice([0.5, 1, 2]), r.choice([0.5, 1]), r.choice([0.5, 1, 2])],
    "sphere": lambda r: [r.choice([0.25, 0.5, 1])],
    "capsule": lambda r: [r.choice([0.25, 0.5]), r.choice([0.5, 1])],
    "cylinder": lambda r: [r.choice([0.5, 1]), r.choice([0.5, 1])],
    "hull": lambda r: [r.choice([0.5, 1])],
}


def mesh_sizes(r):
    """A ramp of two triangles, its corners' heights drawn."""
    h = [r.choice([0, 0.25, 0.5, 1]) for _ in range(4)]
    corners = [(-2, h[0], -2), (2, h[1], -2), (2, h[2], 2), (-2, h[3], 2)]
    out = [2]
    for tri in ((0, 1, 2), (0, 2, 3)):
        for i in tri:
            out += list(corners[i])
    return out


def heightfield_sizes(r):
    """A grid of float heights from 0 to 1: width, length, scale, range, flip,
    diamond, then the heights row by row."""
    w, l = r.choice([3, 4, 5]), r.choice([3, 4, 5])
    return [w, l, 1, 0, 1, r.choice([0, 1]), r.choice([0, 1])] + [
        r.choice([0, 0.125, 0.5, 0.75, 1]) for _ in range(w * l)]


# The makers of bodies that hold still (Bullet's concave shapes take no mass).
STATIC_KINDS = {"mesh": mesh_sizes, "heightfield": heightfield_sizes}

# Every joint kind of the binding tables; each line holds the two bodies and
# a point (a frame's origin) of each, then what the kind adds.
JOINTS = {
    "pin": lambda r: [],
    "hinge": lambda r: r.choice([[1, 0, 0], [0, 1, 0], [0, 0, 1]]),
    "slider": lambda r: [r.choice([0, 1])],
    "cone": lambda r: [],
    "dof": lambda r: [r.choice([0, 1])],
}

MAIN_JS = r"""
var lines = jsb.fileUtils.getStringFromFile("program.txt").split("\n");
var made = {box: "createBox", sphere: "createSphere", capsule: "createCapsule",
            cylinder: "createCylinder", hull: "createConvexHull", mesh: "createMesh",
            heightfield: "createHeightfield"};
var joined = {pin: "Physics3DPointToPointConstraint", hinge: "Physics3DHingeConstraint",
              slider: "Physics3DSliderConstraint", cone: "Physics3DConeTwistConstraint",
              dof: "Physics3D6DofConstraint"};
// Every maker the binding tables hold, for the check to see each reached.
Object.getOwnPropertyNames(jsb.Physics3DShape).forEach(function (m) {
    if (/^create/.test(m)) cc.log("programs check: maker " + m);
});
Object.getOwnPropertyNames(jsb).forEach(function (m) {
    if (/^Physics3D\w+Constraint$/.test(m)) cc.log("programs check: maker " + m);
});
var reached = {};
function reach(m) {
    if (!reached[m]) cc.log("programs check: reached " + m);
    reached[m] = true;
}
// What the generator makes of two worlds: a body moved from the first to the
// second in one frame, and one offered to the world it is not in.
cc.log("programs check: maker world-move");
cc.log("programs check: maker world-refusal");
cc.log("programs check: maker collision-callback");
var scene = new cc.Scene(); scene.initWithPhysics(); scene.retain();
var second = new cc.Scene(); second.initWithPhysics(); second.retain();
var world = scene.getPhysics3DWorld(), world2 = second.getPhysics3DWorld();
var bodies = [], holder = [], heard = [];
function at(x, y, z) { return [1,0,0,0, 0,1,0,0, 0,0,1,0, x,y,z,1]; }
function v3(x, y, z) { return {x: x, y: y, z: z}; }
function points(n) {
    var out = [];
    for (var i = 0; i + 2 < n.length; i += 3) out.push(v3(n[i], n[i + 1], n[i + 2]));
    return out;
}
function shapeOf(k, s) {
    if (k === "hull") {
        return jsb.Physics3DShape.createConvexHull(
            [v3(0, 0, 0), v3(s[0], 0, 0), v3(0, s[0], 0), v3(0, 0, s[0])], 4);
    }
    if (k === "box") return jsb.Physics3DShape.createBox(v3(s[0], s[1], s[2]));
    if (k === "mesh") return jsb.Physics3DShape.createMesh(points(s.slice(1)), s[0]);
    if (k === "heightfield") {
        return jsb.Physics3DShape.createHeightfield(s[0], s[1], s.slice(7), s[2], s[3], s[4],
                                                    true, s[5] === 1, s[6] === 1);
    }
    return jsb.Physics3DShape[made[k]].apply(null, s);
}
function joint(k, a, b, n) {
    var pa = v3(n[0], n[1], n[2]), pb = v3(n[3], n[4], n[5]);
    var fa = at(n[0], n[1], n[2]), fb = at(n[3], n[4], n[5]), C = jsb[joined[k]];
    if (k === "pin") return C.create(a, b, pa, pb);
    if (k === "hinge") {
        var axis = v3(n[6], n[7], n[8]);
        return C.create(a, b, pa, pb, axis, axis);
    }
    if (k === "cone") return C.create(a, b, fa, fb);
    return C.create(a, b, fa, fb, n[6] === 1);
}
lines.forEach(function (line) {
    var w = line.split(" "), k = w[0], n = w.slice(1).map(Number);
    if (k === "gravity") {
        world.setGravity(v3(n[0], n[1], n[2]));
        world2.setGravity(v3(n[0], n[1], n[2]));
    } else if (k === "move") {
        world.removePhysics3DObject(bodies[n[0]]);
        world2.addPhysics3DObject(bodies[n[0]]);
        holder[n[0]] = world2;
        reach("world-move");
    } else if (k === "twice") {
        try {
            (holder[n[0]] === world ? world2 : world).addPhysics3DObject(bodies[n[0]]);
            cc.log("programs check: a body taken by two worlds");
        } catch (e) {
            if (/in another world/.test(String(e))) cc.log("refused " + n[0]);
            else cc.log("programs check: refused otherwise: " + e);
        }
        reach("world-refusal");
    } else if (k === "listen") {
        // Its calls and the contact points they carried, counted.
        var count = heard[n[0]] = {calls: 0, points: 0};
        bodies[n[0]].setCollisionCallback(function (info) {
            count.calls += 1;
            count.points += info.collisionPointList.length;
            reach("collision-callback");
        }, null);
    } else if (k === "step") {
        world.stepSimulate(n[0]);
        world2.stepSimulate(n[0]);
        bodies.forEach(function (b, i) {
            var m = b.getWorldTransform();
            cc.log("body " + i + " " + m[12] + " " + m[13] + " " + m[14]);
        });
        heard.forEach(function (c, i) {
            cc.log("contacts " + i + " " + c.calls + " " + c.points);
        });
    } else if (joined[k]) {
        world.addPhysics3DConstraint(joint(k, bodies[n[0]], bodies[n[1]], n.slice(2)), true);
        reach(joined[k]);
    } else if (made[k]) {
        var b = jsb.Physics3DRigidBody.create({mass: n[0], shape: shapeOf(k, n.slice(4)),
                                               originalTransform: at(n[1], n[2], n[3])});
        world.addPhysics3DObject(b);
        bodies.push(b);
        holder.push(world);
        reach(made[k]);
    }
});
cc.log("programs check: played");
"""


def program(seed):
    r = random.Random(seed)
    out = ["gravity 0 %s 0" % r.choice([-9.8, -4.9, -19.6]), "box 0 0 -0.5 0 40 1 40"]
    statics = sorted(STATIC_KINDS)
    r.shuffle(statics)
    for kind in statics:
        words = [kind, 0, r.choice([-3, 0, 3]), r.choice([0, 0.5]), r.choice([-2, 0, 2])]
        out.append(" ".join(str(v) for v in words + STATIC_KINDS[kind](r)))
    first = 1 + len(statics)
    kinds = sorted(KINDS)
    r.shuffle(kinds)
    kinds += [r.choice(sorted(KINDS)) for _ in range(r.randint(2, 6))]
    places = []
    for i, kind in enumerate(kinds):
        x, y, z = r.choice([-3, -1.5, 0, 1.5, 3]), 2 + 1.5 * i, r.choice([-1, 0, 1])
        places.append((x, y, z))
        words = [kind, r.choice([0.5, 1, 2]), x, y, z] + KINDS[kind](r)
        out.append(" ".join(str(v) for v in words))
    joints = sorted(JOINTS)
    r.shuffle(joints)
    joints += [r.choice(sorted(JOINTS)) for _ in range(r.randint(0, 2))]
    for kind in joints:
        a, b = r.sample(range(len(kinds)), 2)
        pa, pb = places[a], places[b]
        half = [(pb[i] - pa[i]) / 2 for i in range(3)]
        words = [kind, first + a, first + b] + half + [-h for h in half] + JOINTS[kind](r)
        out.append(" ".join(str(v) for v in words))
    # Bodies whose collision callbacks count what they are told.
    for i in sorted(r.sample(range(len(kinds)), r.randint(1, 3))):
        out.append("listen %d" % (first + i))
    steps = ["step %s" % r.choice([1 / 60, 1 / 30, 0.1, 0.25, 0.5, 0.004])
             for _ in range(r.randint(20, 40))]
    # One step past what the world covers in one call (120 sub-steps of 1/60
    # s): the rest of it dropped as Bullet drops it.
    steps.insert(r.randrange(len(steps) + 1), "step 2.5")
    # A dynamic body carried to the second world between two steps (its
    # joints go with its leaving), and one offered to the world it is not in.
    moved = first + r.randrange(len(kinds))
    at_move = r.randrange(len(steps))
    at_twice = r.randrange(len(steps))
    extra = {at_move: ["move %d" % moved]}
    offered = r.choice([moved, first + r.randrange(len(kinds))])
    extra.setdefault(at_twice, []).append("twice %d" % offered)
    for i, step in enumerate(steps):
        out += extra.get(i, []) + [step]
    return "\n".join(out) + "\n"


def narrowed(text):
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def positions(out):
    rows = []
    for line in out.splitlines():
        w = line.split()
        if len(w) == 5 and w[0] == "body":
            rows.append((int(w[1]),) + tuple(narrowed(v) for v in w[2:]))
        elif len(w) == 4 and w[0] == "contacts":
            rows.append(tuple(w))
        elif len(w) == 2 and w[0] == "refused":
            rows.append(("refused", int(w[1])))
    return rows


def main():
    tessaro, _demo, oracle, work = sys.argv[1:5]
    seeds = SEEDS
    if len(sys.argv) > 5:
        arg = sys.argv[5]
        first = int(sys.argv[6]) if len(sys.argv) > 6 else 1
        seeds = ([int(s) for s in arg.split(",")] if "," in arg
                 else list(range(first, first + int(arg))))
    problems, logs = [], []
    makers, reached = set(), set()
    for seed in seeds:
        text = program(seed)
        root = os.path.join(work, "seed-%d" % seed)
        shutil.rmtree(root, ignore_errors=True)
        game = os.path.join(root, "game")
        make_script_game(game, MAIN_JS)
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
        found += [l for l in out.splitlines()
                  if "a body taken by two" in l or "refused otherwise" in l]
        for line in out.splitlines():
            w = line.split()
            if len(w) == 4 and w[:3] == ["programs", "check:", "maker"]:
                makers.add(w[3])
            elif len(w) == 4 and w[:3] == ["programs", "check:", "reached"]:
                reached.add(w[3])
        if got != expected:
            first = next((i for i, (g, e) in enumerate(zip(got, expected)) if g != e),
                         min(len(got), len(expected)))
            found.append("rows differ from Bullet's at row %d of %d/%d: %r against %r" % (
                first, len(got), len(expected), got[first:first + 1], expected[first:first + 1]))
        if found:
            logs.append("== seed %d\n%s\n%s" % (seed, text, out[-2000:]))
            problems += ["seed %d: %s" % (seed, p) for p in found]
        elif not expected:
            problems.append("seed %d: the oracle printed no position" % seed)
    if not makers:
        problems.append("the game named no maker of the binding tables")
    problems += ["no seed of %s reaches %s" % (seeds, m) for m in sorted(makers - reached)]
    return report("\n".join(logs), problems,
                  "programs check: %d seeds played as Bullet plays them, reaching %s" % (
                      len(seeds), " ".join(sorted(reached))))


if __name__ == "__main__":
    sys.exit(main())
