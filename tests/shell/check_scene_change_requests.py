#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on a game that asks the
director for a scene change from inside each callback of a scene change
(onExitTransitionDidStart, onExit and cleanup of the leaving scene, onEnter
and onEnterTransitionDidFinish of the arriving one), with each of replace,
push, pop and popToRoot, plain and through every transition kind the game
finds bound (every cc class that extends cc.TransitionScene with a kind of
its own). Each case must land on the scene asked for with every callback of
every scene called once. The same calls made from a timer while a
transition from the leaving scene runs must wait for it to land and then
enter the scene asked for (before, that scene ran without ever entering).
Then a chain of screens, each asking for the next
through a transition from its own onEnterTransitionDidFinish, must go on to
the end. Before, a transition asked for from an arrival callback never
entered and the game showed it for good; a replace from onExit was lost.

Last, the director's calls that take a scene refuse null catchably.

    check_scene_change_requests.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import sys

from script_game import make_script_game, report, run_headless

CHAIN = 40  # screens of the chain
FRAMES = 30000  # room for every case; the game ends itself when done

MAIN_JS = r"""
var HOOKS = ["onExitTransitionDidStart", "onExit", "cleanup", "onEnter",
             "onEnterTransitionDidFinish"];
var LEAVING = {onExitTransitionDidStart: true, onExit: true, cleanup: true};
var CALLS = ["replace", "push", "pop", "popToRoot"];
// The change's callbacks, and a timer while the change's transition runs.
var SOURCES = HOOKS.concat(["timerWhileTransition"]);
// The bases every kind is made from start nothing of their own.
var BASES = {TransitionScene: true, TransitionSceneOriented: true, TransitionProgress: true};
var CHAIN = %d;

function kinds() {
    var found = [null];
    Object.getOwnPropertyNames(cc).sort().forEach(function (name) {
        var k = cc[name];
        if (typeof k !== "function" || BASES[name] || typeof k.create !== "function") return;
        if (!(k.prototype instanceof cc.TransitionScene)) return;
        found.push(name);
    });
    return found;
}

function makeTransition(kind, scene, duration) {
    duration = duration || 0.05;
    try {
        return cc[kind].create(duration, scene);
    } catch (e) {
        return cc[kind].create(duration, scene, false);  // a kind that takes a direction flag
    }
}

var live = [];  // every scene made, retained until the end
function counted(name) {
    var scene = new cc.Scene();
    scene.retain();
    live.push(scene);
    scene.label = name;
    scene.counts = {};
    scene.hook = null;
    HOOKS.forEach(function (h) {
        scene[h] = function () {
            this.counts[h] = (this.counts[h] || 0) + 1;
            cc.Node.prototype[h].call(this);
            if (this.hook && this.hook.on === h) {
                var fn = this.hook.fn;
                this.hook = null;
                fn();
            }
        };
    });
    return scene;
}

var cases = [];
kinds().forEach(function (kind) {
    SOURCES.forEach(function (hook) {
        CALLS.forEach(function (call) { cases.push({kind: kind, hook: hook, call: call}); });
    });
});
cc.log("scene change check: " + cases.length + " cases over " + (kinds().length - 1) +
       " transition kinds");

var failures = 0;
function fail(c, what) {
    failures++;
    if (failures <= 20) cc.log("scene change check FAIL " + (c.kind || "Plain") + " " + c.hook +
                               " " + c.call + ": " + what);
}

var root = counted("S0");
cc.director.runWithScene(root);

var index = 0, c = null, s = null, waited = 0, phase = "start";
function to(scene) { return c.kind ? makeTransition(c.kind, scene) : scene; }

function startCase() {
    c = cases[index];
    s = {S0: root, R: counted("R"), A: counted("A"), B: counted("B")};
    s.lands = c.call === "replace" || c.call === "push" ? s.B : s.S0;
    cc.director.pushScene(s.R);
    phase = "pushed";
}

function beginChange() {
    [s.S0, s.R, s.A, s.B].forEach(function (x) { x.counts = {}; });
    var asked = 0;
    var request = function () {
        asked++;
        if (c.call === "replace") cc.director.replaceScene(to(s.B));
        else if (c.call === "push") cc.director.pushScene(to(s.B));
        else if (c.call === "pop") cc.director.popScene();
        else cc.director.popToRootScene();
    };
    s.asked = function () { return asked; };
    if (c.hook === "timerWhileTransition") {
        // Asked from a timer once the transition runs (it lasts 12 frames).
        var poll = function () {
            var running = cc.director.getRunningScene();
            if (running instanceof cc.TransitionScene && running.isRunning()) request();
            else if (running !== s.lands) setTimeout(poll, 0);
        };
        setTimeout(poll, 0);
        cc.director.replaceScene(
            c.kind ? makeTransition(c.kind, s.A, 0.2) : cc.TransitionMoveInL.create(0.2, s.A));
    } else {
        (LEAVING[c.hook] ? s.R : s.A).hook = {on: c.hook, fn: request};
        cc.director.replaceScene(to(s.A));
    }
    phase = "changing";
    waited = 0;
}

function checkCase() {
    if (s.asked() !== 1) fail(c, "asked " + s.asked() + " times");
    if (cc.director.getRunningScene() !==
        s.lands) fail(c, "runs " + cc.director.getRunningScene().label);
    ["R", "A", "B", "S0"].forEach(function (n) {
        HOOKS.forEach(function (h) {
            if ((s[n].counts[h] || 0) > 1) fail(c,
                                                n + "." + h + " came " + s[n].counts[h] + " times");
        });
    });
    ["onExitTransitionDidStart", "onExit", "cleanup"].forEach(function (h) {
        if (s.R.counts[h] !== 1) fail(c, "R." + h + " came " + (s.R.counts[h] || 0) + " times");
    });
    ["onEnter", "onEnterTransitionDidFinish"].forEach(function (h) {
        if (s.A.counts[h] !== 1) fail(c, "A." + h + " came " + (s.A.counts[h] || 0) + " times");
        if (s.lands.counts[h] !==
            1) fail(c, s.lands.label + "." + h + " came " + (s.lands.counts[h] || 0) + " times");
    });
    if (!s.lands.isRunning()) fail(c, s.lands.label + " runs without having entered");
}

function tearDownCase() {
    // Back to the root alone for the next case.
    cc.director.popToRootScene();
    phase = "reset";
}

function landed(scene) {
    return cc.director.getRunningScene() === scene &&
           (scene.counts.onEnterTransitionDidFinish || 0) >= 1;
}

// The chain: each screen asks for the next as it arrives.
var chainDone = 0;
function chainScreen(n) {
    var scene = new cc.Scene();
    scene.onEnterTransitionDidFinish = function () {
        cc.Node.prototype.onEnterTransitionDidFinish.call(this);
        chainDone = n;
        if (n < CHAIN) cc.director.replaceScene(cc.TransitionFade.create(0.05, chainScreen(n + 1)));
    };
    return scene;
}

function nullRefusals() {
    ["runWithScene", "pushScene", "replaceScene"].forEach(function (m) {
        try {
            cc.director[m](null);
            cc.log("scene change check: " + m + "(null) was taken");
        } catch (e) {
            cc.log("scene change check: " + m + "(null) refused (" + e.message + ")");
        }
    });
    try {
        cc.director.replaceScene(cc.TransitionFade.create(0.05, cc.director.getRunningScene()));
        cc.log("scene change check: a refused create's null was taken");
    } catch (e) {
        cc.log("scene change check: a refused create's null refused (" + e.message + ")");
    }
}

var chainFrames = 0;
function tick() {
    if (phase === "start") {
        if (index >= cases.length) {
            cc.log("scene change check: " + cases.length + " cases done, " + failures + " failed");
            phase = "chain";
            cc.director.replaceScene(chainScreen(1));
        } else {
            startCase();
        }
    } else if (phase === "pushed") {
        if (cc.director.getRunningScene() === s.R && s.R.isRunning()) beginChange();
    } else if (phase === "changing") {
        waited++;
        // Landed, and still there a few frames on: nothing else was pending.
        if (landed(s.lands)) s.settled = (s.settled || 0) + 1;
        if (s.settled >= 4) {
            checkCase();
            tearDownCase();
        } else if (waited > 120) {
            fail(c, "never landed on " + s.lands.label + " (runs " +
                    cc.director.getRunningScene().label + ")");
            tearDownCase();
        }
    } else if (phase === "reset") {
        if (cc.director.getRunningScene() === root && root.isRunning()) {
            [s.R, s.A, s.B].forEach(function (x) { live.splice(live.indexOf(x), 1); x.release(); });
            index++;
            phase = "start";
        }
    } else if (phase === "chain") {
        chainFrames++;
        if (chainDone === CHAIN || chainFrames > CHAIN * 20) {
            cc.log("scene change check: the chain reached screen " + chainDone + " of " + CHAIN);
            nullRefusals();
            live.forEach(function (x) { x.release(); });
            cc.director.end();
            return;
        }
    }
    setTimeout(tick, 0);
}
setTimeout(tick, 0);
""" % CHAIN


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    code, out = run_headless(tessaro, game, os.path.join(work, "writable"), FRAMES,
                             ["--size", "48x32"], env=env,
                             timeout=240)
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    if "scene change check FAIL" in out:
        problems.append("cases failed (the FAIL lines above)")
    kinds_line = [line for line in out.splitlines() if "cases over" in line]
    if not kinds_line:
        problems.append("the table never started")
    elif " 0 transition kinds" in kinds_line[0]:
        problems.append("no transition kind found bound")
    if ", 0 failed" not in out:
        problems.append("the table did not end with no failures")
    for line in ("the chain reached screen %d of %d" % (CHAIN, CHAIN),
                 "runWithScene(null) refused (js_mosaic_Director_runWithScene : the scene is null",
                 "pushScene(null) refused (js_mosaic_Director_pushScene : the scene is null",
                 "replaceScene(null) refused (js_mosaic_Director_replaceScene : the scene is null",
                 "a refused create's null refused (js_mosaic_Director_replaceScene : the scene is "
                 "null"):
        if "scene change check: " + line not in out:
            problems.append("expected the line: " + line)
    return report(out, problems,
                  "scene change check: every change asked for inside a change lands, once each")


if __name__ == "__main__":
    sys.exit(main())
