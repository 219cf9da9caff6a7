#!/usr/bin/env python3
"""A seeded generator of 2D physics programs, each played twice: as a game
through the real `tessaro` (the script's `cp` classes) and directly on
Chipmunk by the oracle program (physics2d_oracle, built by the tests against
the same library), every number narrowed to a float as the binding narrows
them. Every printed place, angle, velocity and handler count must be equal
bit for bit, every refusal the program provokes must be caught by the script
with its word, and the game must end without a signal at whatever end the
program chose (its last frame, "restartGame", __restartVM, or a collection
after its objects are dropped). With --runner the program plays again,
frame after frame at once, in the tests' script host, which reads the
content account: each body and shape made is charged at least its cost, and
once the program's spaces go the account holds what it held before them.

The bodies' shapes and the joints come from the binding's own tables: every
class the constructor table makes (and the hand-written polygon) is drawn,
and a class this generator has no form for fails the run.

    gen_physics2d.py TESSARO ORACLE WORK_DIR --seeds 1,2,3
    gen_physics2d.py TESSARO ORACLE WORK_DIR --seeds-file seeds.txt --require-every-kind
    gen_physics2d.py TESSARO ORACLE WORK_DIR --count 50 --first 100 --record seeds.txt
    gen_physics2d.py TESSARO ORACLE WORK_DIR --seeds 1 --runner mosaic_js_runner
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CLASSES = os.path.join(ROOT, "engine", "scripting", "js-bindings", "auto",
                       "js_bindings_chipmunk_auto_classes.cpp")
MANUAL = os.path.join(ROOT, "engine", "scripting", "js-bindings", "manual", "chipmunk",
                      "js_bindings_chipmunk_manual.cpp")
BUDGET = os.path.join(ROOT, "engine", "foundation", "ContentBudget.h")
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from script_game import play_in_script_host  # noqa: E402

# The arguments after the bodies of each joint constructor, by its Chipmunk
# function: v a vector, f a number (with its range), as Chipmunk 7 takes them.
JOINT_FORMS = {
    "cpGrooveJointNew": ["v", "v", "v"],
    "cpSimpleMotorNew": [("f", -2, 2)],
    "cpPivotJointNew": ["v"],
    "cpPinJointNew": ["v", "v"],
    "cpSlideJointNew": ["v", "v", ("f", 0, 2), ("f", 2, 8)],
    "cpGearJointNew": [("f", -1, 1), ("f", 0.5, 2)],
    "cpDampedRotarySpringNew": [("f", -1, 1), ("f", 5, 50), ("f", 0.5, 5)],
    "cpDampedSpringNew": ["v", "v", ("f", 2, 10), ("f", 5, 50), ("f", 0.5, 5)],
    "cpRatchetJointNew": [("f", -1, 1), ("f", 0.2, 1)],
    "cpRotaryLimitJointNew": [("f", -1, 0), ("f", 0, 1)],
}
SHAPE_FORMS = {"cpCircleShapeNew", "cpSegmentShapeNew", "cpPolyShapeNew"}
# The script's constructor of each shape, by its Chipmunk function.
SHAPE_CLASSES = {"cpCircleShapeNew": "CircleShape", "cpSegmentShapeNew": "SegmentShape",
                 "cpPolyShapeNew": "PolyShape"}

ENDS = ["exit", "restartGame", "__restartVM", "collect"]


def binding_tables():
    """The joint and shape classes of the binding: (joints, shapes), each a
    list of (script class, Chipmunk constructor)."""
    with open(CLASSES, encoding="utf-8") as f:
        text = f.read()
    made = dict(re.findall(r"C\((\w+), (cp\w+), CpOpts", text))
    with open(MANUAL, encoding="utf-8") as f:
        rows = re.findall(r'\{"(\w+)", kCp(\w+)\}', f.read())
    joints, shapes = [], []
    for name, parent in rows:
        if parent == "Constraint" and name != "Constraint":
            fn = made.get(name)
            if fn not in JOINT_FORMS:
                raise SystemExit("gen_physics2d: no form for the joint class cp.%s (%s)"
                                 % (name, fn))
            joints.append((name, fn))
        elif parent == "Shape" and name != "Shape":
            fn = made.get(name, "cp%sNew" % name)
            if fn not in SHAPE_FORMS:
                raise SystemExit("gen_physics2d: no form for the shape class cp.%s" % name)
            shapes.append((name, fn))
    if not joints or not shapes:
        raise SystemExit("gen_physics2d: the binding tables were not found")
    return joints, shapes


def num(x):
    return format(x, ".6g")


class Program:
    """One program: its frames of (script lines, oracle lines)."""

    def __init__(self, seed, joints, shapes):
        self.rng = random.Random(seed)
        self.seed = seed
        self.joints = joints
        self.shapes = shapes
        self.setup_js, self.setup_ops = [], []
        self.frames = []
        self.kinds = set()

    def f(self, lo, hi):
        return round(self.rng.uniform(lo, hi), 3)

    def v(self, lo=-3, hi=3):
        return (self.f(lo, hi), self.f(lo, hi))

    def build(self):
        rng = self.rng
        js, ops = self.setup_js, self.setup_ops
        spaces = 2
        for s in range(spaces):
            g = (self.f(-2, 2), self.f(-60, -20))
            iterations = rng.randint(5, 15)
            sleep = rng.choice([0, 0.5, 1.0])
            ops.append("space %d %s %s %d %s" % (s, num(g[0]), num(g[1]), iterations, num(sleep)))
            js.append("var space%d = new cp.Space(); space%d.setGravity({x: %s, y: %s});"
                      " space%d.setIterations(%d);" % (s, s, num(g[0]), num(g[1]), s, iterations))
            if sleep:
                js.append("space%d.setSleepTimeThreshold(%s);" % (s, num(sleep)))
            js.append("spaces.push(space%d);" % s)
            self.shape("SegmentShape", "cpSegmentShapeNew", "s%d" % s, s,
                       ["v", (-200, 0), (200, 0), 1], friction=1, elasticity=0.2, ctype=0)
        self.bodies = []
        for b in range(rng.randint(2, 8)):
            s = rng.randrange(spaces)
            m, i = self.f(0.5, 5), self.f(1, 50)
            p, angle = (self.f(-40, 40), self.f(3, 25)), self.f(-3, 3)
            vel, w = self.v(-5, 5), self.f(-2, 2)
            ops.append("body %d %d %s %s %s %s %s %s %s %s" % (
                b, s, num(m), num(i), num(p[0]), num(p[1]), num(angle), num(vel[0]),
                num(vel[1]), num(w)))
            js.append("bodies[%d] = space%d.addBody(new cp.Body(%s, %s));" % (b, s, num(m), num(i)))
            js.append("bodies[%d].setPosition({x: %s, y: %s}); bodies[%d].setAngle(%s);"
                      % (b, num(p[0]), num(p[1]), b, num(angle)))
            js.append("bodies[%d].setVelocity({x: %s, y: %s}); bodies[%d].setAngularVelocity(%s);"
                      % (b, num(vel[0]), num(vel[1]), b, num(w)))
            self.bodies.append({"space": s, "shapes": [], "joints": 0})
            for _ in range(rng.randint(1, 2)):
                name, fn = rng.choice(self.shapes)
                self.shape(name, fn, str(b), s, None, body_index=b)
        for _ in range(rng.randint(0, 5)):
            name, fn = rng.choice(self.joints)
            a = rng.randrange(len(self.bodies))
            s = self.bodies[a]["space"]
            mates = [k for k, bd in enumerate(self.bodies) if bd["space"] == s and k != a]
            other = "s%d" % s if not mates or rng.random() < 0.3 else str(rng.choice(mates))
            args = []
            for form in JOINT_FORMS[fn]:
                args.append(self.v() if form == "v" else self.f(form[1], form[2]))
            jid = len(self.kinds_of("joint"))
            self.kinds.add(("joint", jid, name))
            self.bodies[a]["joints"] += 1
            if not other.startswith("s"):
                self.bodies[int(other)]["joints"] += 1
            flat_ops = " ".join(num(x) for arg in args for x in (arg if isinstance(arg, tuple)
                                                                 else (arg,)))
            ops.append("joint %d %s %d %d %s %s" % (jid, fn, s, a, other, flat_ops))
            js_args = ", ".join("{x: %s, y: %s}" % (num(arg[0]), num(arg[1]))
                                if isinstance(arg, tuple) else num(arg) for arg in args)
            js.append("space%d.addConstraint(new cp.%s(bodies[%d], %s, %s));" % (
                s, name, a, self.body_js(other), js_args))
        for s in range(spaces):
            for types in [(1, 2), (0, 1), (0, 2)]:
                if rng.random() < 0.7:
                    reject = rng.choice([0, 0, 3])
                    h = len(self.kinds_of("handler"))
                    self.kinds.add(("handler", h, "%d-%d" % types))
                    ops.append("handler %d %d %d %d" % (s, types[0], types[1], reject))
                    js.append("handler(space%d, %d, %d, %d);" % (s, types[0], types[1], reject))

    def kinds_of(self, what):
        return [k for k in self.kinds if k[0] == what]

    def body_js(self, ref):
        return "space%s.getStaticBody()" % ref[1:] if ref.startswith("s") else "bodies[%s]" % ref

    def shape(self, name, fn, body, space, fixed, body_index=None, friction=None,
              elasticity=None, ctype=None):
        rng = self.rng
        sid = len(self.kinds_of("shape"))
        self.kinds.add(("shape", sid, name))
        friction = self.f(0, 1) if friction is None else friction
        elasticity = self.f(0, 0.8) if elasticity is None else elasticity
        ctype = rng.randint(0, 2) if ctype is None else ctype
        if fn == "cpCircleShapeNew":
            r, off = self.f(0.5, 4), self.v(-1, 1)
            op_args = "%s %s %s" % (num(r), num(off[0]), num(off[1]))
            js_args = "%s, {x: %s, y: %s}" % (num(r), num(off[0]), num(off[1]))
        elif fn == "cpSegmentShapeNew":
            a, b, r = (fixed[1], fixed[2], fixed[3]) if fixed else (
                self.v(-4, 0), self.v(0, 4), self.f(0.1, 1))
            op_args = "%s %s %s %s %s" % (num(a[0]), num(a[1]), num(b[0]), num(b[1]), num(r))
            js_args = "{x: %s, y: %s}, {x: %s, y: %s}, %s" % (num(a[0]), num(a[1]), num(b[0]),
                                                              num(b[1]), num(r))
        else:
            w, h, off = self.f(1, 8), self.f(1, 8), self.v(-1, 1)
            verts = [(-w / 2, -h / 2), (-w / 2, h / 2), (w / 2, h / 2), (w / 2, -h / 2)]
            op_args = "4 %s %s %s" % (" ".join("%s %s" % (num(x), num(y)) for x, y in verts),
                                     num(off[0]), num(off[1]))
            js_args = "[%s], {x: %s, y: %s}" % (", ".join("%s, %s" % (num(x), num(y))
                                                          for x, y in verts),
                                                num(off[0]), num(off[1]))
        self.setup_ops.append("shape %d %s %s %d %s %s %s %d" % (
            sid, fn, body, space, op_args, num(friction), num(elasticity), ctype))
        body_js = self.body_js("s%d" % space if body.startswith("s") else body)
        self.setup_js.append(
            "shapes[%d] = space%d.addShape(new cp.%s(%s, %s)); shapes[%d].setFriction(%s);"
            " shapes[%d].setElasticity(%s); shapes[%d].setCollisionType(%d);" % (
                sid, space, name, body_js, js_args, sid, num(friction), sid, num(elasticity),
                sid, ctype))
        if body_index is not None:
            self.bodies[body_index]["shapes"].append(sid)

    def play(self):
        rng = self.rng
        count = rng.randint(30, 90)
        self.end = rng.choice(ENDS)
        self.end_frame = rng.randint(count // 2, count)
        dts = [1 / 60.0, 1 / 120.0, 1 / 30.0]
        for frame in range(count):
            js, ops = [], []
            if frame == self.end_frame:
                self.frames.append((["end();"], []))
                break
            roll = rng.random()
            loose = [k for k, b in enumerate(self.bodies) if not b["joints"]]
            if roll < 0.08 and loose:
                # A body carried to the other space with its shapes.
                k = rng.choice(loose)
                to = 1 - self.bodies[k]["space"]
                ops.append("move %d %d" % (k, to))
                js.append("move(%d, space%d, [%s]);" % (k, to, ", ".join(
                    str(s) for s in self.bodies[k]["shapes"])))
                self.bodies[k]["space"] = to
                self.kinds.add(("move", 0, "move"))
            elif roll < 0.14:
                k = rng.randrange(len(self.bodies))
                other = 1 - self.bodies[k]["space"]
                js.append("refuse('the body is in another cp.Space', function () {"
                          " space%d.addBody(bodies[%d]); });" % (other, k))
                ops.append("say refused the body is in another cp.Space")
                self.kinds.add(("refusal", 0, "second space"))
            elif roll < 0.2:
                k = rng.randrange(len(self.bodies))
                js.append("refuse('NaN or infinite', function () {"
                          " bodies[%d].setVelocity({x: NaN, y: 0}); });" % k)
                ops.append("say refused NaN or infinite")
                self.kinds.add(("refusal", 1, "NaN"))
            elif roll < 0.25:
                js.append("forceGC();")
            dt = rng.choice(dts)
            for s in range(2):
                ops.append("step %d %s" % (s, num(dt)))
                js.append("space%d.step(%s);" % (s, num(dt)))
            shown = sorted(rng.sample(range(len(self.bodies)), min(3, len(self.bodies))))
            ops.append("print %s" % " ".join(str(k) for k in shown))
            js.append("show([%s]);" % ", ".join(str(k) for k in shown))
            self.frames.append((js, ops))
        else:
            self.end = "exit"
        self.frames.append((["printCounts();"], ["counts"]))
        self.kinds.add(("end", 0, self.end))

    def script(self):
        frames = ",\n".join("function () { %s }" % " ".join(js) for js, _ in self.frames)
        return GAME % {"setup": "\n".join(self.setup_js), "frames": frames, "end": self.end,
                       "seed": self.seed}

    def oracle_ops(self):
        lines = list(self.setup_ops)
        ended = False
        for js, ops in self.frames:
            if js == ["end();"]:
                ended = True
                continue
            if ended and ops != ["counts"]:
                continue
            lines.extend(ops)
        if self.end in ("restartGame", "__restartVM"):
            lines.append("say boot 2")
        if self.end == "collect":
            lines.append("say collected")
        return "\n".join(lines) + "\n"


# The game: frame by frame it runs the program's frames; at its end it ends
# the host as the program says. A second boot only says so.
GAME = r"""
// Played by tessaro a frame at a time, or all at once by the tests' script
// host, which reads the content account.
var RUNNER = typeof accountBytes === "function";
var baseline = 0;
if (RUNNER) {
    settle();
    baseline = accountBytes();
}
var boots = 1;
if (!RUNNER) {
    boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
    sys.localStorage.setItem("boots", String(boots));
}
var f32 = new Float32Array(1), u32 = new Uint32Array(f32.buffer);
function hex(v) { f32[0] = v; return ("00000000" + u32[0].toString(16)).slice(-8); }
function say(text) { cc.log("gen: " + text); }
var spaces = [], bodies = [], shapes = [], counts = [], steppedInside = 0;
function handler(space, a, b, reject) {
    var c = {begin: 0, pre: 0, post: 0, separate: 0, later: 0};
    counts.push(c);
    space.addCollisionHandler(a, b, function (arb, sp) {
        ++c.begin;
        // Every second begin takes the second shape out of the space after
        // the step (a shape on a body of the program's).
        if (c.begin %% 2 == 0) {
            var gone = arb.getShapes()[1];
            sp.addPostStepCallback(function () {
                ++c.later;
                if (gone.getSpace() === sp && gone.getBody().getType() == cp.BODY_TYPE_DYNAMIC)
                    sp.removeShape(gone);
            });
        }
        if (!steppedInside++) {
            try { sp.step(1 / 60); say("NOT refused: a step inside a step"); }
            catch (e) { if (String(e).indexOf("already stepping") >= 0) say("refused in step"); }
        }
        return reject == 0 || c.begin %% reject != 0;
    }, function () { ++c.pre; return true; }, function () { ++c.post; },
       function () { ++c.separate; });
}
function show(list) {
    list.forEach(function (k) {
        var b = bodies[k], p = b.getPosition(), v = b.getVelocity();
        say("body " + k + " " + [p.x, p.y, b.getAngle(), v.x, v.y,
                                  b.getAngularVelocity()].map(hex).join(" "));
    });
}
function move(k, to, list) {
    var from = bodies[k].getSpace();
    // A shape a post-step callback took out stays out.
    list = list.filter(function (s) { return shapes[s].getSpace() === from; });
    list.forEach(function (s) { from.removeShape(shapes[s]); });
    from.removeBody(bodies[k]);
    to.addBody(bodies[k]);
    list.forEach(function (s) { to.addShape(shapes[s]); });
}
function refuse(word, fn) {
    try { fn(); say("NOT refused: " + word); }
    catch (e) { say(String(e).indexOf(word) >= 0 ? "refused " + word : "refused otherwise: " + e); }
}
function printCounts() {
    counts.forEach(function (c, i) {
        say("handler " + i + " " + [c.begin, c.pre, c.post, c.separate, c.later].join(" "));
    });
}
var END = "%(end)s", frames = null;
function end() {
    frames = null;
    if (RUNNER) return;
    if (END == "restartGame") cc.eventManager.dispatchCustomEvent("restartGame");
    if (END == "__restartVM") __restartVM();
    if (END == "collect") {
        spaces = bodies = shapes = [];
        space0 = space1 = null;
        forceGC();
        say("collected");
    }
}
var Player = cc.Layer.extend({
    ctor: function () {
        this._super();
        this.frame = 0;
        this.scheduleUpdate();
    },
    update: function () {
        if (!frames || this.frame >= frames.length) return;
        frames[this.frame++]();
    }
});
if (boots == 1) {
%(setup)s
    frames = [
%(frames)s
    ];
} else {
    say("boot 2");
}
if (RUNNER) {
    cc.log("account made " + (accountBytes() - baseline) + " " + bodies.length + " " +
           shapes.length);
    // In a function of its own: what the frames left in the running frame's
    // slots is no longer held once it returns.
    (function () {
        for (var f = 0; frames && f < frames.length; ++f) frames[f]();
    })();
    spaces = bodies = shapes = [];
    space0 = space1 = null;
    settle();
    assertEqual(accountBytes(), baseline, "the account once the program's spaces are gone");
    cc.log("account given back");
} else {
    var scene = new cc.Scene();
    scene.addChild(new Player());
    cc.director.runWithScene(scene);
}
"""


def costs():
    """What the account charges a body and a shape (ContentCosts)."""
    with open(BUDGET, encoding="utf-8") as f:
        text = f.read()
    return [int(re.search(r"k%sBytes = (\d+);" % name, text).group(1))
            for name in ("PhysicsBody", "PhysicsShape")]


def account_problems(runner, root, game):
    """The program's play in the tests' script host: what its bodies and
    shapes charge, and the account once its spaces go."""
    out, problems = play_in_script_host(runner, root, game)
    made = re.search(r"account made (\d+) (\d+) (\d+)", out)
    body, shape = costs()
    if not made:
        problems.append("the script host's play said nothing of the account")
    elif int(made.group(1)) < int(made.group(2)) * body + int(made.group(3)) * shape:
        problems.append("%s bodies and %s shapes were charged %s bytes, below their cost" % (
            made.group(2), made.group(3), made.group(1)))
    if "account given back" not in out:
        problems.append("the account was not given back once the spaces went")
    return problems


def run_seed(tessaro, oracle, work, seed, joints, shapes, runner=None):
    """The problems of one seed (empty when it held) and the kinds it reached."""
    program = Program(seed, joints, shapes)
    program.build()
    program.play()
    # The end stops the frames: the counts go before it.
    ends = [i for i, (js, _) in enumerate(program.frames) if js == ["end();"]]
    if ends:
        program.frames.insert(ends[0], program.frames.pop())
    root = os.path.join(work, "seed-%d" % seed)
    shutil.rmtree(root, ignore_errors=True)
    game = os.path.join(root, "game")
    os.makedirs(os.path.join(game, "res"))
    with open(os.path.join(game, "res", "project.manifest"), "w") as f:
        f.write('{"version": "1.0.0"}')
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write(program.script())
    ops = program.oracle_ops()
    with open(os.path.join(root, "program.ops"), "w") as f:
        f.write(ops)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"), ALSOFT_DRIVERS="null")
    run = subprocess.run([tessaro, "--resources", game, "--writable", os.path.join(root, "w"),
                          "--headless", "--fixed-step", "--frames",
                          str(len(program.frames) + 90)],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=180)
    out = run.stdout.decode("utf-8", "replace")
    played = [l.split("gen: ", 1)[1] for l in out.splitlines() if "gen: " in l]
    want = subprocess.run([oracle], input=ops.encode(), stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=60)
    told = want.stdout.decode("utf-8", "replace").splitlines()
    expected = [l.split("gen: ", 1)[1] for l in told if l.startswith("gen: ")]
    # The oracle says where Chipmunk first met a begin that stepped inside.
    problems = []
    if run.returncode != 0:
        problems.append("exit status %d" % run.returncode)
    if want.returncode != 0:
        problems.append("the oracle failed: %s" % "\n".join(told[-3:]))
    played_physics = [l for l in played if l != "refused in step"]
    if "refused in step" not in played and any(l.startswith("handler") and
                                               l.split()[2] != "0" for l in played):
        problems.append("a step inside a collision callback was not refused with its word")
    for i, (a, b) in enumerate(zip(played_physics, expected)):
        if a != b:
            problems.append("line %d: tessaro %r, Chipmunk %r" % (i + 1, a, b))
            break
    if len(played_physics) != len(expected):
        problems.append("tessaro printed %d lines, Chipmunk %d" % (len(played_physics),
                                                                   len(expected)))
    if "NOT refused" in out or "refused otherwise" in out:
        problems.append("a refusal without its word")
    if runner:
        problems += account_problems(runner, root, game)
    # What the play reached beyond the program's own choices.
    for line in played_physics:
        fields = line.split()
        if fields[0] == "handler" and int(fields[2]) > 0:
            program.kinds.add(("callback", 0, "begin"))
        if fields[0] == "handler" and int(fields[6]) > 0:
            program.kinds.add(("callback", 1, "post-step"))
        if fields[0] == "handler" and int(fields[5]) > 0:
            program.kinds.add(("callback", 2, "separate"))
    if problems:
        problems = ["seed %d (%s): %s (the program: %s)" % (seed, program.end, p, root)
                    for p in problems]
    return problems, program.kinds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tessaro")
    parser.add_argument("oracle")
    parser.add_argument("work")
    parser.add_argument("--seeds", default="")
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--count", type=int, default=0)
    parser.add_argument("--seeds-file", help="a file of seeds, one a line (# comments)")
    parser.add_argument("--record", help="the seeds file a failing seed is added to")
    parser.add_argument("--require-every-kind", action="store_true")
    parser.add_argument("--runner", help="the tests' script host, to read the account")
    args = parser.parse_args()
    joints, shapes = binding_tables()
    seeds = [int(s) for s in args.seeds.split(",") if s]
    if args.seeds_file:
        with open(args.seeds_file) as f:
            seeds += [int(l.split("#")[0]) for l in f if l.split("#")[0].strip()]
    seeds = seeds or list(range(args.first, args.first + args.count))
    os.makedirs(args.work, exist_ok=True)
    problems, reached = [], set()
    for seed in seeds:
        found, kinds = run_seed(args.tessaro, args.oracle, args.work, seed, joints, shapes,
                                args.runner)
        problems += found
        reached |= {(k[0], k[2]) for k in kinds}
        if found:
            print("\n".join(found))
            if args.record:
                with open(args.record, "a") as f:
                    f.write("%d  # %s\n" % (seed, found[0].split(": ", 1)[1][:60]))
    if args.require_every_kind:
        wanted = {("joint", n) for n, _ in joints} | {("shape", n) for n, _ in shapes} | {
            ("end", e) for e in ENDS} | {("move", "move"), ("refusal", "second space"),
                                        ("refusal", "NaN"), ("callback", "begin"),
                                        ("callback", "post-step"), ("callback", "separate")}
        missing = sorted(wanted - reached)
        if missing:
            problems.append("the seeds reach no %s" % ", ".join("%s %s" % m for m in missing))
    for p in problems[-1:]:
        print("FAIL: " + p)
    if problems:
        return 1
    print("physics2d generator: %d seeds equal to Chipmunk, %d kinds reached" % (len(seeds),
                                                                                 len(reached)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
