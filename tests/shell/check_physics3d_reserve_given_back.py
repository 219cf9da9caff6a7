#!/usr/bin/env python3
"""Plays, in the real `tessaro` headless under a player's address-space
limit, a 3D level whose pile of balls (held in place, so that it keeps its
pairs) grows Bullet's reserve to some half of the process's room for its
step, then lets the level go as a game does (its bodies removed, or its
world destroyed with its scene) and loads a 2D level that fills most of the
room with array buffers: that fits only if the pile's reserve gave its
address space back. A level kept with its pile keeps its reserve, so there
the same fill does not fit (the pile's step did take the room).

    check_physics3d_reserve_given_back.py TESSARO DEMO_DIR WORK_DIR
"""

import json
import math
import os
import re
import shutil
import sys

from script_game import make_script_game, play_under_address_limit, report_checks

ROOM_KB = 4000000
# ContentLimits::kShareOfProcessRoomPercent: the account's line says its
# limit, this share of the room the process had once started.
ACCOUNT_SHARE = 0.40
# The reserve a step takes: half as much again as its bound, which is
# ContentLimits::kPhysics3DStepPairBytes a pair.
RESERVE_A_PAIR = 1.5 * 8192
# The pile's reserve as a share of the room: below the process's own use
# the content watch lets a game's makings reach (56 % of it), so that the
# next level's scene is made.
PILE_SHARE = 0.45
# The 2D level's fill as a share of the room: past what is left beside the
# pile's reserve, within what is left once it is given back (an empty game
# fills some 93 % of the room).
FILL_SHARE = 0.85
STEP_MIB = 16

MAIN_JS = r"""
var config = JSON.parse(jsb.fileUtils.getStringFromFile("reserve.json"));
function at(x, y, z) { return [1,0,0,0, 0,1,0,0, 0,0,1,0, x,y,z,1]; }
var level = new cc.Scene();
level.initWithPhysics();
level.retain();
cc.director.runWithScene(level);
var world = level.getPhysics3DWorld();
var shape = jsb.Physics3DShape.createSphere(1);
for (var i = 0; i < config.balls; ++i) {
    var ball = jsb.Physics3DRigidBody.create(
        {mass: 1, shape: shape, originalTransform: at(0.001 * i, 0.002 * i, 0)});
    // Held in place: the pile keeps every pair through its steps.
    ball.setLinearFactor({x: 0, y: 0, z: 0});
    world.addPhysics3DObject(ball);
}
cc.log("reserve check: " + config.balls + " balls piled");

function fill() {
    var kept = [], filled = 0;
    try {
        for (; filled + config.step <= config.fill; filled += config.step)
            kept.push(new ArrayBuffer(config.step << 20));
        cc.log("reserve check: filled " + filled + " MiB");
    } catch (e) {
        cc.log("reserve check: caught " + e + " at " + filled + " MiB");
    }
    kept.length = 0;
}

var frames = 0;
level.schedule(function () {
    // Two steps of the pile (the scene steps its world each frame).
    if (++frames < 3) return;
    level.unscheduleAllCallbacks();
    if (config.letGo === "removed") world.removeAllPhysics3DObjects();
    if (config.letGo === "destroyed") {
        // The scene goes as the next one replaces it, its world with it.
        level.release();
        world = null;
    }
    level = shape = null;
    var next = new cc.Scene();
    cc.director.replaceScene(next);
    var later = 0;
    next.schedule(function () {
        ++later;
        // A world kept steps on beside the 2D level.
        if (world) world.stepSimulate(1 / 60);
        if (later === 2) __jsc__.garbageCollect();
        if (later === 4) {
            fill();
            __jsc__.garbageCollect();
            cc.log("reserve check: the 2D level ends");
            cc.director.end();
        }
    }, 0);
}, 0);
"""

# How the level is let go, and whether the fill fits after it.
CASES = [("removed", True), ("destroyed", True), ("kept", False)]
FAULTS = ("MOZ_CRASH", "terminate called", "bad_alloc", "Refused", "holds still")


def room_mib(tessaro, work):
    """The room the process has under the limit, from the account's line of
    a game that does nothing."""
    root = os.path.join(work, "room")
    shutil.rmtree(root, ignore_errors=True)
    make_script_game(os.path.join(root, "game"), "")
    _, out = play_under_address_limit(tessaro, root, ROOM_KB, 1)
    said = re.search(r"all loaded content may hold ([0-9.]+) MiB", out)
    return (float(said.group(1)) / ACCOUNT_SHARE if said else None), out


def check(tessaro, work, room, case):
    let_go, fits = case
    root = os.path.join(work, let_go)
    shutil.rmtree(root, ignore_errors=True)
    pairs = PILE_SHARE * room * (1 << 20) / RESERVE_A_PAIR
    balls = int(math.ceil((1 + math.sqrt(1 + 8 * pairs)) / 2))
    fill = int(FILL_SHARE * room) // STEP_MIB * STEP_MIB
    game = os.path.join(root, "game")
    make_script_game(game, MAIN_JS)
    with open(os.path.join(game, "reserve.json"), "w") as f:
        json.dump({"balls": balls, "letGo": let_go, "fill": fill, "step": STEP_MIB}, f)
    code, out = play_under_address_limit(tessaro, root, ROOM_KB, 20)
    problems = [] if code == 0 else ["exit status %d" % code]
    problems += ["%r in the log" % fault for fault in FAULTS if fault in out]
    if "reserve check: %d balls piled" % balls not in out:
        problems.append("the pile was not made")
    filled = "reserve check: filled %d MiB" % fill in out
    if fits and not filled:
        problems.append("%d MiB of %d did not fit once the pile was %s: its reserve kept the "
                        "room" % (fill, room, let_go))
    if fits and "reserve check: the 2D level ends" not in out:
        problems.append("the 2D level did not end")
    if not fits and filled:
        problems.append("%d MiB of %d fit beside a kept pile of %d balls: its step did not grow "
                        "the reserve, so the check sees nothing" % (fill, room, balls))
    return out, ["%s: %s" % (let_go, p) for p in problems]


def main():
    tessaro, _demo, work = sys.argv[1:4]
    room, out = room_mib(tessaro, work)
    if room is None:
        print(out)
        print("FAIL: no line says the account's limit under %d kB" % ROOM_KB)
        return 1
    return report_checks((check(tessaro, work, room, case) for case in CASES),
                         "physics3d reserve: a level's pile let go (bodies removed, world "
                         "destroyed) gives its reserve's room to the next level; one kept keeps it")


if __name__ == "__main__":
    sys.exit(main())
