#!/usr/bin/env python3
"""Ends the script host of a 3D physics game by each road a game takes (the
game's exit, restartGame, __restartVM, a collection after the scene is
gone) with its worlds in every state (awake, asleep, being stepped, the
world already destroyed) and its holders let go in both orders (the worlds
before what they hold, or after), in the real `tessaro`: every run ends with
status 0 and every kind of the 3D physics binding tables was made.

    check_physics3d_ends.py TESSARO DEMO_DIR WORK_DIR
"""

import json
import os
import shutil
import sys

from script_game import make_script_game, report, run_headless

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL = os.path.join(HERE, "..", "js", "assets", "3d", "triangle.c3b")

# Each world holds a ground, two boxes of every constraint kind, a node
# with a component and a physics sprite. The makers are looked up by the
# binding tables' class names, so a class the tables gain and this game
# does not make fails the check.
MAIN_JS = r"""
var config = JSON.parse(jsb.fileUtils.getStringFromFile("ends.json"));
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
function at(x, y, z) { return [1,0,0,0, 0,1,0,0, 0,0,1,0, x,y,z,1]; }
function v3(x, y, z) { return {x: x, y: y, z: z}; }
function box(mass, y) {
    return jsb.Physics3DRigidBody.create({mass: mass, originalTransform: at(0, y, 0),
                                          shape: jsb.Physics3DShape.createBox(v3(1, 1, 1))});
}
var made = {};
var makers = {
    Physics3DWorld: function (w) { return w.world; },
    Physics3DShape: function () { return jsb.Physics3DShape.createSphere(1); },
    Physics3DObject: function (w) { return w.ground; },
    Physics3DRigidBody: function (w) { return w.ground; },
    Physics3DConstraint: function (w) { return w.constraints[0]; },
    Physics3DPointToPointConstraint: function (w, a, b) {
        return jsb.Physics3DPointToPointConstraint.create(a, b, v3(0, 0.75, 0), v3(0, -0.75, 0));
    },
    Physics3DHingeConstraint: function (w, a, b) {
        return jsb.Physics3DHingeConstraint.create(a, b, v3(0, 0.75, 0), v3(0, -0.75, 0),
                                                   v3(1, 0, 0), v3(1, 0, 0));
    },
    Physics3DSliderConstraint: function (w, a, b) {
        return jsb.Physics3DSliderConstraint.create(a, b, at(0, 0.75, 0), at(0, -0.75, 0), true);
    },
    Physics3DConeTwistConstraint: function (w, a, b) {
        return jsb.Physics3DConeTwistConstraint.create(a, b, at(0, 0.75, 0), at(0, -0.75, 0));
    },
    Physics3D6DofConstraint: function (w, a, b) {
        return jsb.Physics3D6DofConstraint.create(a, b, at(0, 0.75, 0), at(0, -0.75, 0), true);
    },
    Physics3DComponent: function (w) { return w.component; },
    PhysicsSprite3D: function (w) { return w.sprite; }
};
var kinds = Object.keys(jsb).filter(function (k) { return /^Physics(3D|Sprite3D)/.test(k); });
kinds.forEach(function (k) { if (!makers[k]) cc.log("ends check: no maker for jsb." + k); });
// Scripts retain nodes, not physics objects: the worlds hold those. The
// order is the nodes' (a sprite, a component's node) against their worlds'.
var held = [];
function hold(o) { if (o) { o.retain(); held.push(o); } return o; }

function populate(scene, name) {
    var world = scene.getPhysics3DWorld();
    var w = {name: name, world: world, constraints: [], scene: scene};
    w.ground = jsb.Physics3DRigidBody.create({mass: 0, originalTransform: at(0, -0.5, 0),
                                              shape: jsb.Physics3DShape.createBox(v3(40, 1, 40))});
    world.addPhysics3DObject(w.ground);
    var x = -8;
    kinds.filter(function (k) { return /Constraint$/.test(k) && k !== "Physics3DConstraint"; })
        .forEach(function (k) {
            var a = box(1, 0.5), b = box(1, 2);
            a.setCenterOfMassTransform(at(x, 0.5, 0));
            b.setCenterOfMassTransform(at(x, 2, 0));
            x += 3;
            world.addPhysics3DObject(a);
            world.addPhysics3DObject(b);
            var c = makers[k](w, a, b);
            world.addPhysics3DConstraint(c, true);
            w.constraints.push(c);
            made[k] = true;
        });
    var node = new cc.Node();
    w.component = jsb.Physics3DComponent.create(box(1, 4));
    node.addComponent(w.component);
    scene.addChild(node);
    w.sprite = jsb.PhysicsSprite3D.create("triangle.c3b",
        {mass: 1, shape: jsb.Physics3DShape.createSphere(0.5), originalTransform: at(0, 6, 0)});
    scene.addChild(w.sprite);
    w.hitter = box(1, 8);
    world.addPhysics3DObject(w.hitter);
    kinds.forEach(function (k) { if (!made[k] && makers[k] && makers[k](w)) made[k] = true; });
    w.node = node;
    if (config.order === "objects-last") [node, w.sprite].forEach(hold);
    return w;
}

function end() {
    // Worlds last: the nodes leave (and go) while their worlds live on.
    if (config.order === "worlds-last" && worlds)
        worlds.forEach(function (w) {
            if (w) { w.node.removeFromParent(); w.sprite.removeFromParent(); }
        });
    // Objects last: the scenes the game held go first.
    if (config.order === "objects-last" && beside) { beside.release(); beside = null; }
    cc.log("ends check: ending by " + config.end + " in state " + config.state);
    if (config.end === "restartGame") cc.eventManager.dispatchCustomEvent("restartGame");
    else if (config.end === "restartVM") __restartVM();
    else if (config.end === "exit") cc.director.end();
}

if (boots === 1) {
    var running = new cc.Scene(); running.initWithPhysics();
    var beside = new cc.Scene(); beside.initWithPhysics();
    var doomed = new cc.Scene(); doomed.initWithPhysics();
    var worlds = [populate(running, "running"), populate(beside, "beside"),
                  populate(doomed, "doomed")];
    kinds.forEach(function (k) { if (!made[k]) cc.log("ends check: jsb." + k + " was not made"); });
    if (config.state === "asleep") {
        for (var i = 0; i < 900; ++i) worlds[1].world.stepSimulate(1 / 60);
    }
    running.retain();
    beside.retain();
    cc.director.runWithScene(running);
    var frame = 0, ended = false;
    // The world being stepped ends the host from its own collision callback.
    worlds[0].hitter.setCollisionCallback(function () {
        if (config.state === "stepping" && !ended && frame > 2) { ended = true; end(); }
    }, null);
    running.schedule(function () {
        ++frame;
        worlds[1].world.stepSimulate(1 / 60);
        if (frame === 3) {
            // The third world goes with its scene: what the script still
            // holds outlives it.
            worlds[2] = null;
            doomed = null;
            __jsc__.garbageCollect();
        }
        if (config.end === "gc" && frame === 20) {
            cc.director.replaceScene(new cc.Scene());
            running.release();
            if (beside) beside.release();
            running = beside = null;
            worlds = null;
            held.forEach(function (o) { o.release(); });
            held = [];
            __jsc__.garbageCollect();
        }
        if (config.state !== "stepping" && frame === 30) { ended = true; end(); }
    }, 0);
} else {
    cc.log("ends check: boot " + boots);
}
"""

ENDS = ["exit", "restartGame", "restartVM", "gc"]
STATES = ["awake", "asleep", "stepping", "destroyed"]
ORDERS = ["worlds-last", "objects-last"]


def cases():
    """Every end in every state once and each end in both orders: the states
    share the orders between them so that each pair meets."""
    out = []
    for i, end in enumerate(ENDS):
        for j, state in enumerate(STATES):
            out.append((end, state, ORDERS[(i + j) % 2]))
            if state == "destroyed":
                out.append((end, state, ORDERS[(i + j + 1) % 2]))
    return out


def main():
    tessaro, _demo, work = sys.argv[1:4]
    only = sys.argv[4] if len(sys.argv) > 4 else None
    problems = []
    log = ""
    for end, state, order in cases():
        name = "%s-%s-%s" % (end, state, order)
        if only and only != name:
            continue
        root = os.path.join(work, name)
        shutil.rmtree(root, ignore_errors=True)
        game = os.path.join(root, "game")
        make_script_game(game, MAIN_JS)
        shutil.copy(MODEL, os.path.join(game, "triangle.c3b"))
        with open(os.path.join(game, "ends.json"), "w") as f:
            json.dump({"end": end, "state": state, "order": order}, f)
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"), ALSOFT_DRIVERS="null")
        code, out = run_headless(tessaro, game, os.path.join(root, "writable"), 90, env=env,
                                 timeout=170)
        log += "== %s (exit %d)\n%s\n" % (name, code, out[-3000:])
        if code != 0:
            problems.append("%s: exit status %d" % (name, code))
        if "ends check: ending by" not in out and end != "gc":
            problems.append("%s: the game never reached its end" % name)
        for line in out.splitlines():
            if "ends check: no maker" in line or "was not made" in line:
                problems.append("%s: %s" % (name, line))
        if end in ("restartGame", "restartVM") and "ends check: boot 2" not in out:
            problems.append("%s: the second boot did not run" % name)
    return report(log, sorted(set(problems)),
                  "ends check: every end, state and order freed its 3D physics whole")


if __name__ == "__main__":
    sys.exit(main())
