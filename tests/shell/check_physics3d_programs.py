#!/usr/bin/env python3
"""Seeded programs of 3D physics (bodies of every shape the binding tables
make, joints of every kind, gravity, steps of changing length, a body carried
from one scene's world to another's, a body and a joint refused by the world
they are not of, collision callbacks that count, bodies and joints taken out,
a world emptied, the second scene's world let go, scene changes and
collections between steps, and the host ended at a random step by the game's
exit, "restartGame", __restartVM or a collection) played through the real
`tessaro` and run on Bullet alone by the oracle program the tests build: every
position printed after every step, every collision callback's count of calls
and points, and every refusal, is the oracle's, bit for bit once narrowed to
float as the binding narrows; nothing of the old worlds prints after the end,
and no end ends in a signal. Each program is played again in the tests' script
host (RUNNER), which reads the content account: what each step charged is the
pairs Bullet's own worlds made and let go in it at the pair's cost, and once
the scenes go the account holds what it held before them.

    check_physics3d_programs.py TESSARO DEMO_DIR ORACLE RUNNER WORK_DIR [SEEDS [FIRST]]

SEEDS is a count (the seeds FIRST.., 1 unless given) or a comma list; a
failing seed prints itself, to be kept in the table below. The seeds played
together must reach every shape maker and joint kind the binding tables
hold (the game names them).
"""

import os
import random
import re
import shutil
import struct
import subprocess
import sys

from script_game import make_script_game, play_in_script_host, report, run_headless

HERE = os.path.dirname(os.path.abspath(__file__))
BUDGET = os.path.join(HERE, "..", "..", "engine", "foundation", "ContentBudget.h")

# The seeds CTest plays: each reaches every kind below, and the check fails
# when the seeds played leave a maker of the binding tables unreached.
SEEDS = [3, 18, 19, 26]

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
// Played by tessaro a frame at a time (each frame's lines up to its step),
// or whole at once by the tests' script host, which reads the account.
var RUNNER = typeof accountBytes === "function";
var boots = 1;
if (!RUNNER) {
    boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
    sys.localStorage.setItem("boots", String(boots));
}
var lines = jsb.fileUtils.getStringFromFile(RUNNER ? program : "program.txt").split("\n");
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
// What the generator makes of two worlds and of the host's ends.
["world-move", "world-refusal", "joint-refusal", "collision-callback", "remove", "unjoin",
 "clear", "drop", "gc", "scene", "end-exit", "end-restartGame", "end-__restartVM",
 "end-collect"].forEach(function (m) { cc.log("programs check: maker " + m); });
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
var scene = null, second = null, world = null, world2 = null;
var bodies = [], holder = [], heard = [], joints = [];
var baseline = 0, ended = false, next = 0;
function refusal(word, fn, said) {
    try {
        fn();
        cc.log("programs check: not refused: " + said);
    } catch (e) {
        if (String(e).indexOf(word) >= 0) cc.log(said);
        else cc.log("programs check: refused otherwise: " + e);
    }
}
function end(how) {
    ended = true;
    reach("end-" + how);
    cc.log("programs check: played");
    if (RUNNER) return;
    if (how === "exit") cc.director.end();
    else if (how === "restartGame") cc.eventManager.dispatchCustomEvent("restartGame");
    else if (how === "__restartVM") __restartVM();
    else {
        // Everything the game held let go, then collected.
        scene.release(); if (second) second.release();
        scene = second = world = world2 = null;
        bodies = holder = heard = joints = [];
        __jsc__.garbageCollect();
        cc.log("programs check: collected");
    }
}
function play(line) {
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
        refusal("in another world", function () {
            (holder[n[0]] === world ? world2 : world).addPhysics3DObject(bodies[n[0]]);
        }, "refused " + n[0]);
        reach("world-refusal");
    } else if (k === "refjoint") {
        // A joint of a body of each world, offered to the first.
        var c = joint("pin", bodies[n[0]], bodies[n[1]], n.slice(2));
        refusal("a body of the constraint is in another world", function () {
            world.addPhysics3DConstraint(c, true);
        }, "refused joint " + n[0] + " " + n[1]);
        reach("joint-refusal");
    } else if (k === "listen") {
        // Its calls and the contact points they carried, counted.
        var count = heard[n[0]] = {calls: 0, points: 0};
        bodies[n[0]].setCollisionCallback(function (info) {
            count.calls += 1;
            count.points += info.collisionPointList.length;
            reach("collision-callback");
        }, null);
    } else if (k === "remove") {
        holder[n[0]].removePhysics3DObject(bodies[n[0]]);
        bodies[n[0]] = holder[n[0]] = null;
        reach("remove");
    } else if (k === "unjoin") {
        world.removePhysics3DConstraint(joints[n[0]]);
        joints[n[0]] = null;
        reach("unjoin");
    } else if (k === "clear") {
        world.removeAllPhysics3DObjects();
        bodies.forEach(function (b, i) { if (holder[i] === world) bodies[i] = holder[i] = null; });
        joints = [];
        reach("clear");
    } else if (k === "drop") {
        // The second scene goes, its world with it.
        second.release();
        bodies.forEach(function (b, i) { if (holder[i] === world2) bodies[i] = holder[i] = null; });
        second = world2 = null;
        __jsc__.garbageCollect();
        reach("drop");
    } else if (k === "gc") {
        __jsc__.garbageCollect();
        reach("gc");
    } else if (k === "scene") {
        if (!RUNNER) cc.director.replaceScene(shown());
        reach("scene");
    } else if (k === "end") {
        end(w[1]);
    } else if (k === "step") {
        var before = RUNNER ? accountBytes() : 0;
        world.stepSimulate(n[0]);
        if (world2) world2.stepSimulate(n[0]);
        if (RUNNER) cc.log("account " + before + " " + accountBytes());
        bodies.forEach(function (b, i) {
            if (!b) return;
            var m = b.getWorldTransform();
            cc.log("body " + i + " " + m[12] + " " + m[13] + " " + m[14]);
        });
        heard.forEach(function (c, i) {
            if (bodies[i]) cc.log("contacts " + i + " " + c.calls + " " + c.points);
        });
    } else if (joined[k]) {
        var made3 = joint(k, bodies[n[0]], bodies[n[1]], n.slice(2));
        world.addPhysics3DConstraint(made3, true);
        joints.push(made3);
        reach(joined[k]);
    } else if (made[k]) {
        var b = jsb.Physics3DRigidBody.create({mass: n[0], shape: shapeOf(k, n.slice(4)),
                                               originalTransform: at(n[1], n[2], n[3])});
        world.addPhysics3DObject(b);
        bodies.push(b);
        holder.push(world);
        reach(made[k]);
    }
}
// A frame's lines: up to its step (or the end).
function frame() {
    while (!ended && next < lines.length) {
        var line = lines[next++];
        if (!line) continue;
        play(line);
        if (/^step /.test(line)) return;
    }
    if (!ended) end("exit");
}
// The frames run on a node carried from scene to scene (the physics scenes
// are never run: a running scene steps its own world).
var Player = cc.Node.extend({
    ctor: function () { this._super(); this.scheduleUpdate(); },
    update: function () { frame(); }
});
var player = null;
function shown() {
    var s = new cc.Scene();
    player.removeFromParent(false);
    s.addChild(player);
    return s;
}
if (RUNNER) {
    // Made and let go once first: what the first scene of physics makes
    // once for good is no charge of the program's.
    (function () { var s = new cc.Scene(); s.initWithPhysics(); })();
    settle();
    baseline = accountBytes();
}
if (boots === 1) {
    scene = new cc.Scene(); scene.initWithPhysics(); scene.retain();
    second = new cc.Scene(); second.initWithPhysics(); second.retain();
    world = scene.getPhysics3DWorld(); world2 = second.getPhysics3DWorld();
}
if (RUNNER) {
    // In a function of its own: what the frames left in the running frame's
    // slots is no longer held once it returns.
    (function () { while (!ended) frame(); })();
    if (scene) scene.release();
    if (second) second.release();
    scene = second = world = world2 = null;
    bodies = holder = heard = joints = [];
    settle();
    assertEqual(accountBytes(), baseline, "the account once the program's scenes are gone");
    cc.log("programs check: given back");
} else {
    player = new Player();
    player.retain();
    if (boots === 1) cc.director.runWithScene(shown());
    else {
        cc.log("programs check: boot " + boots);
        cc.director.runWithScene(new cc.Scene());
    }
}
"""


# The host's ends a program takes at a random step.
ENDS = ["exit", "restartGame", "__restartVM", "collect"]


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

    def halves(a, b):
        pa, pb = places[a], places[b]
        half = [(pb[i] - pa[i]) / 2 for i in range(3)]
        return half + [-h for h in half]

    joints = sorted(JOINTS)
    r.shuffle(joints)
    joints += [r.choice(sorted(JOINTS)) for _ in range(r.randint(0, 2))]
    joined = []
    for kind in joints:
        a, b = r.sample(range(len(kinds)), 2)
        joined.append([first + a, first + b])
        words = [kind, first + a, first + b] + halves(a, b) + JOINTS[kind](r)
        out.append(" ".join(str(v) for v in words))
    # Bodies whose collision callbacks count what they are told.
    for i in sorted(r.sample(range(len(kinds)), r.randint(1, 3))):
        out.append("listen %d" % (first + i))
    steps = ["step %s" % r.choice([1 / 60, 1 / 30, 0.1, 0.25, 0.5, 0.004])
             for _ in range(r.randint(20, 40))]
    # One step past what the world covers in one call (120 sub-steps of 1/60
    # s): the rest of it dropped as Bullet drops it.
    steps.insert(r.randrange(len(steps) + 1), "step 2.5")
    count = len(steps)
    # The lines before each step, drawn in order: a body carried to the
    # second world (its joints go with its leaving), one offered to the
    # world it is not in, a joint of a body of each offered to the first;
    # bodies and joints taken out, the first world emptied, the second let
    # go; collections and scene changes; the host's end.
    at_move = r.randrange(count // 2)
    at_twice = r.randrange(count // 2)
    at_refjoint = r.randrange(at_move + 1, count // 2 + 1)
    ending = r.choice(ENDS)
    at_end = r.randrange(count // 2, count + 1)
    at_drop = r.randrange(count // 2, count + 1) if r.random() < 0.4 else None
    at_clear = r.randrange(count // 2, count + 1) if r.random() < 0.25 else None
    removals = r.sample(range(count), r.randint(0, 2))
    unjoins = r.sample(range(count), r.randint(0, 2))
    gcs = r.sample(range(count), r.randint(1, 3))
    scenes = r.sample(range(count), r.randint(0, 2))
    dynamic = range(first, first + len(kinds))
    where = {i: 1 for i in dynamic}  # 1 or 2: the world a body is in; gone: absent
    joint_in = [True] * len(joined)
    for i in range(count + 1):
        extra = []
        if i == at_move:
            moved = r.choice(sorted(b for b in where if where[b] == 1))
            extra.append("move %d" % moved)
            where[moved] = 2
            for j, pair in enumerate(joined):
                if moved in pair:
                    joint_in[j] = False
        if i == at_twice:
            extra.append("twice %d" % r.choice(sorted(where)))
        if i == at_refjoint:
            seconds = sorted(b for b in where if where[b] == 2)
            firsts = sorted(b for b in where if where[b] == 1)
            if seconds and firsts:
                a, b = r.choice(seconds), r.choice(firsts)
                extra.append(" ".join(str(v) for v in ["refjoint", a, b] +
                                      halves(a - first, b - first)))
        if i in removals and where:
            gone = r.choice(sorted(where))
            extra.append("remove %d" % gone)
            del where[gone]
            for j, pair in enumerate(joined):
                if gone in pair:
                    joint_in[j] = False
        if i in unjoins and any(joint_in):
            j = r.choice([j for j, held in enumerate(joint_in) if held])
            extra.append("unjoin %d" % j)
            joint_in[j] = False
        if i == at_clear:
            # A body dropped where the first world's bodies were: it falls
            # alone, Bullet holding nothing of theirs.
            extra += ["clear", "sphere 1 %s 3 0 0.5" % r.choice([-1.5, 0, 1.5])]
            where = {b: w for b, w in where.items() if w == 2}
            where[first + len(kinds)] = 1
            joint_in = [False] * len(joined)
        if i == at_drop and at_drop > max(at_move, at_twice, at_refjoint):
            extra.append("drop")
            where = {b: w for b, w in where.items() if w == 1}
        if i in gcs:
            extra.append("gc")
        if i in scenes:
            extra.append("scene")
        if i == at_end:
            extra.append("end %s" % ending)
        out += extra
        if i == at_end:
            break
        if i < count:
            out.append(steps[i])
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
        elif len(w) == 4 and w[:2] == ["refused", "joint"]:
            rows.append(tuple(w))
    return rows


def pair_bytes():
    """What the account charges a 3D pair (ContentCosts::kPhysics3DPairBytes)."""
    with open(BUDGET, encoding="utf-8") as f:
        return int(re.search(r"kPhysics3DPairBytes = (\d+);", f.read()).group(1))


def account_problems(runner, game, root, expected_out):
    """The program played whole in the tests' script host: each step's
    charge is the pairs Bullet's worlds made and let go in it at a pair's
    cost, and the account once the scenes are gone is what it was before."""
    out, problems = play_in_script_host(
        runner, root, game, "--global",
        "program=" + os.path.abspath(os.path.join(game, "program.txt")), last_lines=4)
    charges = [tuple(int(v) for v in l.split()[1:]) for l in out.splitlines()
               if re.match(r"account \d+ \d+$", l)]
    counts = [tuple(int(v) for v in l.split()[1:]) for l in expected_out.splitlines()
              if l.startswith("pairs ")]
    if len(charges) != len(counts):
        problems.append("the script host stepped %d times, Bullet %d" % (len(charges),
                                                                          len(counts)))
    cost = pair_bytes()
    for i, ((before, after), (had, has)) in enumerate(zip(charges, counts)):
        if after - before != (has - had) * cost:
            problems.append("step %d charged %d bytes to the account; Bullet's pairs went from "
                            "%d to %d, at %d bytes a pair" % (i + 1, after - before, had, has,
                                                             cost))
            break
    if "programs check: given back" not in out:
        problems.append("the account did not come back once the scenes went: %s" % " | ".join(
            l for l in out.splitlines() if "account" in l.lower())[-300:])
    return problems, sum(1 for had, has in counts if has != had)


def main():
    tessaro, _demo, oracle, runner, work = sys.argv[1:6]
    seeds = SEEDS
    if len(sys.argv) > 6:
        arg = sys.argv[6]
        first = int(sys.argv[7]) if len(sys.argv) > 7 else 1
        seeds = ([int(s) for s in arg.split(",")] if "," in arg
                 else list(range(first, first + int(arg))))
    problems, logs = [], []
    makers, reached = set(), set()
    charged_steps = 0
    for seed in seeds:
        text = program(seed)
        root = os.path.join(work, "seed-%d" % seed)
        shutil.rmtree(root, ignore_errors=True)
        game = os.path.join(root, "game")
        make_script_game(game, MAIN_JS)
        with open(os.path.join(game, "program.txt"), "w") as f:
            f.write(text)
        told = subprocess.run([oracle, os.path.join(game, "program.txt")],
                              stdout=subprocess.PIPE, check=True).stdout.decode()
        expected = positions(told)
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"), ALSOFT_DRIVERS="null")
        frames = text.count("\nstep ") + 30
        code, out = run_headless(tessaro, game, os.path.join(root, "writable"), frames, env=env)
        got = positions(out)
        found = []
        ending = re.search(r"^end (\S+)$", text, re.M).group(1)
        if code != 0:
            found.append("exit status %d at the end by %s" % (code, ending))
        if "programs check: played" not in out:
            found.append("the program did not play to its end")
        if ending in ("restartGame", "__restartVM") and "programs check: boot 2" not in out:
            found.append("the second boot after %s did not run" % ending)
        if ending == "collect" and "programs check: collected" not in out:
            found.append("the collection at the end did not run")
        found += [l for l in out.splitlines() if "not refused" in l or "refused otherwise" in l]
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
        account, charged = account_problems(runner, game, root, told)
        found += account
        charged_steps += charged
        if found:
            logs.append("== seed %d\n%s\n%s" % (seed, text, out[-2000:]))
            problems += ["seed %d: %s" % (seed, p) for p in found]
        elif not expected:
            problems.append("seed %d: the oracle printed no position" % seed)
    if not makers:
        problems.append("the game named no maker of the binding tables")
    if not charged_steps:
        problems.append("no step of the seeds %s made or let go a pair" % seeds)
    problems += ["no seed of %s reaches %s" % (seeds, m) for m in sorted(makers - reached)]
    return report("\n".join(logs), problems,
                  "programs check: %d seeds played as Bullet plays them, their pairs charged "
                  "and given back, reaching %s" % (len(seeds), " ".join(sorted(reached))))


if __name__ == "__main__":
    sys.exit(main())
