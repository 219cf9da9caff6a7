#!/usr/bin/env python3
"""Plays, in the real `tessaro`, a scene a game nests 100,000 nodes deep:
it is entered, visited and drawn for frames, searched, taken out of the
scene, and freed when the game ends, all without the recursion of a visit,
an entry, an exit, a search or a destruction running past the main thread's
stack. A node one level deeper is refused where it is added, a catchable
error with one line, and the game plays on.

    check_deep_scene.py TESSARO DEMO_DIR WORK_DIR
"""

import sys

from script_game import deep_check

DEPTH = 100000

MAIN_JS = r"""
var scene = new cc.Scene();
var top = new cc.Node(), parent = top;
for (var i = 1; i < %d; ++i) {
    var sprite = new cc.Sprite();
    parent.addChild(sprite);
    parent = sprite;
}
scene.addChild(top);
var refusals = [];
for (var i = 0; i < 1000; ++i) {
    try { parent.addChild(new cc.Node()); } catch (e) { refusals.push(String(e)); }
}
cc.log("deep scene: " + refusals.length + " deeper refused: " + refusals[0]);
var found = 0;
top.enumerateChildren("//.*", function () { ++found; return false; });
cc.log("deep scene: " + found + " found below the top");
var frames = 0;
var ticker = new cc.Node();
ticker.update = function () {
    frames += 1;
    if (frames === 3) {
        top.removeFromParent();
        top = null;
        cc.log("deep scene: taken out after " + frames + " frames");
    }
    if (frames === 5) {
        cc.log("deep scene: ending");
        cc.director.end();
    }
};
ticker.scheduleUpdate();
scene.addChild(ticker);
cc.director.runWithScene(scene);
""" % DEPTH


def deep_scene_problems(out):
    problems = []
    if out.count("levels below its scene, past the most of %d" % DEPTH) != 1:
        problems.append("not one line for the refused nodes")
    for line in ("deep scene: 1000 deeper refused: Error: js_mosaic_Node_addChild : Refused: the "
                 "child would be nested past the most levels",
                 "deep scene: %d found below the top" % (DEPTH - 1),
                 "deep scene: taken out after 3 frames", "deep scene: ending"):
        if line not in out:
            problems.append("no line %r" % line)
    return problems, ("deep scene: %d nested nodes entered, drawn, searched, taken out and freed; "
                      "one level deeper refused" % DEPTH)


def main():
    return deep_check("deep scene", MAIN_JS, 20, deep_scene_problems)


if __name__ == "__main__":
    sys.exit(main())
