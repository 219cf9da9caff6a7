#!/usr/bin/env python3
"""Plays, in the real `tessaro`, a main.js written as README's "First steps"
tells a newcomer to: a node kept only in a variable is used in a later
frame, as `this` and as an argument (the error names its class and says
why it went; a retained one still answers), `scheduleUpdate()` calls the
node's `update(dt)` every frame, `schedule(fn, interval)` calls fn(dt)
until `unschedule(fn)`, the mouse callbacks of a listener get the events
dispatched to them, and `cc.director.end()` ends the run before the frames
asked for.

    check_first_steps.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import sys

from script_game import play_scratch_game, report

MAIN_JS = r"""
var scene = new cc.Scene();
var kept = new cc.Node();
var held = new cc.Node();
held.retain();
held.setTag(7);
var frames = 0, intervals = 0;
var ticker = new cc.Node();
ticker.update = function (dt) {
    frames += 1;
    if (frames === 3) {
        try { kept.getTag();
            cc.log("freed: no error"); } catch (e) { cc.log("freed: " + e.message); }
        try { kept.scheduleUpdate(); cc.log("freed schedule: no error"); } catch (e) {
            cc.log("freed schedule: " + e.message);
        }
        try { ticker.addChild(kept); cc.log("freed argument: no error"); } catch (e) {
            cc.log("freed argument: " + e.message);
        }
        cc.log("held: tag " + held.getTag());
        // What a game retains it releases once done with it.
        held.release();
        [cc.EventMouse.MOUSE_DOWN, cc.EventMouse.MOUSE_MOVE, cc.EventMouse.MOUSE_UP,
         cc.EventMouse.MOUSE_SCROLL]
            .forEach(function (type) { cc.eventManager.dispatchEvent(new cc.EventMouse(type)); });
    }
    if (frames === 12) {
        atTwelve = intervals;
        ticker.unschedule(every);
    }
    if (frames === 20) {
        cc.log("ending: " + frames + " frames, " + atTwelve + " intervals, then " +
               (intervals - atTwelve) +
               ", dt " + dt.toFixed(4) + ", interval dt " + intervalDt.toFixed(4));
        cc.director.end();
    }
    if (frames > 21) cc.log("still running at frame " + frames);
};
ticker.scheduleUpdate();
var atTwelve = 0, intervalDt = 0;
function every(dt) { intervals += 1; intervalDt = dt; }
ticker.schedule(every, 0.05);
scene.addChild(ticker);
function heard(name) { return function () { cc.log("heard " + name); }; }
cc.eventManager.addListener({event: cc.EventListener.MOUSE, onMouseDown: heard("onMouseDown"),
                             onMouseMove: heard("onMouseMove"), onMouseUp: heard("onMouseUp"),
                             onMouseScroll: heard("onMouseScroll")}, ticker);
cc.director.runWithScene(scene);
"""


def main():
    tessaro, _demo, work = sys.argv[1:4]
    _game, code, out = play_scratch_game(tessaro, work, MAIN_JS, 300)
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    freed = ("js_mosaic_Node_getTag : Invalid Native Object (a cc.Node whose native object was "
             "freed: an object kept only in a variable is freed at the end of the frame it was "
             "made in unless retained")
    if "freed: " + freed not in out:
        problems.append("the freed node's error does not name its class and the reason")
    if not re.search(
        r"freed schedule: .*Invalid Native Object \(a cc\.Node whose native object was freed", out):
        problems.append("scheduleUpdate on the freed node does not say what happened")
    if "freed argument: Invalid Native Object (a cc.Node whose native object was freed" not in out:
        problems.append("addChild of the freed node does not say what happened")
    if "held: tag 7" not in out:
        problems.append("the retained node does not answer in a later frame")
    for name in ("onMouseDown", "onMouseMove", "onMouseUp", "onMouseScroll"):
        if "heard " + name not in out:
            problems.append("the listener's %s was not called" % name)
    ending = re.search(
        r"ending: 20 frames, (\d+) intervals, then (\d+), dt (\S+), interval dt (\S+)", out)
    if not ending:
        problems.append("update(dt) did not run 20 frames")
    else:
        # 12 frames of 1/60 s: the 0.05 s interval fires three or four times.
        if not 2 <= int(ending.group(1)) <= 4:
            problems.append("schedule(fn, 0.05) fired %s times in 12 frames" % ending.group(1))
        if int(ending.group(2)) != 0:
            problems.append("fn fired %s times after unschedule(fn)" % ending.group(2))
        if abs(float(ending.group(3)) - 1 / 60) > 0.001:
            problems.append("update's dt is %s, not the frame's 1/60 s" % ending.group(3))
        if abs(float(ending.group(4)) - 0.05) > 0.02:
            problems.append("fn's dt is %s, not about the 0.05 s interval" % ending.group(4))
    if "still running" in out:
        problems.append("cc.director.end() did not end the run")
    return report(out, problems, "first steps: each claim holds in tessaro")


if __name__ == "__main__":
    sys.exit(main())
