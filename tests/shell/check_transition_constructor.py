#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on a game whose main.js
changes scenes with `new cc.TransitionFade(duration, scene)`, as a newcomer
writes it: the director first refuses, catchably, a transition made without
its arguments, then the fade runs and the second scene shows. Before, both
ended the process with SIGSEGV.

    check_transition_constructor.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import sys

from capture_png import near, pixel, read_png
from script_game import make_script_game, report, run_headless

WIDTH, HEIGHT = 160, 120
FIRST, SECOND = (200, 30, 30), (30, 60, 200)
FRAMES = 60  # the 0.3 s fade ends by frame 20 on the fixed 1/60 s step

MAIN_JS = """function coloured(r, g, b) {
    var scene = new cc.Scene();
    scene.addChild(new cc.LayerColor(cc.color(r, g, b, 255), %d, %d));
    return scene;
}
cc.director.runWithScene(coloured(%d, %d, %d));
setTimeout(function () {
    // Made where it is used: a scene nothing holds goes with the frame.
    var second = coloured(%d, %d, %d);
    second.onEnterTransitionDidFinish = function () {
        cc.Node.prototype.onEnterTransitionDidFinish.call(this);
        cc.log("transition check: the second scene is in");
    };
    try {
        cc.director.replaceScene(new cc.TransitionFade());
        cc.log("transition check: an empty transition was taken");
    } catch (e) {
        cc.log("transition check: refused (" + e.message + ")");
    }
    var fade = new cc.TransitionFade(0.3, second);
    cc.log("transition check: fade of " + fade.getDuration().toFixed(2) + " s to " +
           (fade.getInScene() === second ? "the second scene" : "something else"));
    cc.director.replaceScene(fade);
}, 50);
""" % ((WIDTH, HEIGHT) + FIRST + SECOND)


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    captures = os.path.join(work, "captures")
    make_script_game(game, MAIN_JS)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    code, out = run_headless(tessaro, game, os.path.join(work, "writable"), FRAMES,
                             ["--size", "%dx%d" % (WIDTH, HEIGHT), "--capture-every", str(FRAMES),
                              "--capture-dir", captures],
                             env=env, timeout=60)
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    for line in (
        "transition check: refused (js_mosaic_Director_replaceScene : the transition has no scene "
        "to show",
                 "transition check: fade of 0.30 s to the second scene",
                 "transition check: the second scene is in"):
        if line not in out:
            problems.append("expected the line: " + line)
    written = sorted(os.listdir(captures)) if os.path.isdir(captures) else []
    if not written:
        problems.append("no capture written")
    else:
        got = pixel(read_png(os.path.join(captures, written[-1])), WIDTH // 2, HEIGHT // 2)
        if not near(got, SECOND):
            problems.append("the last frame shows %s, expected the second scene's %s" %
                            (got, SECOND))
    return report(out, problems,
                  "transition constructor check: new cc.TransitionFade(d, scene) fades to the "
                  "scene")


if __name__ == "__main__":
    sys.exit(main())
