#!/usr/bin/env python3
"""Plays, in the real `tessaro`, a game that nests nodes of a script class
whose entry, exit and cleanup call this._super(): the walk through each of
them runs through the script's frames, so a line of them is refused where
it is made, past the most the script's stack holds, with a catchable error
and one line naming the reason, whichever of the hooks the class has. A line
at the most, below a line of plain nodes that fills the tree's nesting, is
entered, left and cleaned up at every level (the game counts each call), and
nothing is stopped for too much recursion. A class that hooks none of them
nests as plain nodes do.

    check_script_depth.py TESSARO DEMO_DIR WORK_DIR
"""

import re
import sys

from script_game import deep_check

NODE_DEPTH = 100000
HOOKS = ("onEnter", "onExit", "onEnterTransitionDidFinish", "onExitTransitionDidStart", "cleanup")

MAIN_JS = r"""
var HOOKS = %s;
var calls = {};
HOOKS.forEach(function (name) { calls[name] = 0; });
function hooking(names) {
    var members = {};
    names.forEach(function (name) {
        members[name] = function () { this._super(); calls[name] += 1; };
    });
    return cc.Node.extend(members);
}
// A line of `cls` made from the top until the tree refuses one more.
function lineOf(cls, most) {
    var top = new cls(), parent = top, made = 1, refused = null;
    while (made < most) {
        var next = new cls();
        try { parent.addChild(next); } catch (e) { refused = String(e); break; }
        parent = next;
        made += 1;
    }
    return {top: top, deepest: parent, made: made, refused: refused};
}
var line = lineOf(hooking(HOOKS), %d);
cc.log("script depth: all hooks: " + line.made + " made, then " + line.refused);
HOOKS.forEach(function (name) {
    var alone = lineOf(hooking([name]), %d);
    cc.log("script depth: " + name + " alone: " + alone.made + " made, then " + alone.refused);
});
var unhooked = lineOf(cc.Node.extend({update: function () {}}), 20000);
cc.log("script depth: no hook: " + unhooked.made + " made, then " + unhooked.refused);

// Plain levels above the line fill the tree's nesting.
var scene = new cc.Scene();
var plainTop = new cc.Node(), plain = plainTop;
for (var i = 2; i < %d - line.made; ++i) {
    var below = new cc.Node();
    plain.addChild(below);
    plain = below;
}
plain.addChild(line.top);
scene.addChild(plainTop);
var frames = 0;
var ticker = new cc.Node();
ticker.update = function () {
    frames += 1;
    if (frames === 2) {
        cc.log("script depth: entered " + calls.onEnter + ", " + calls.onEnterTransitionDidFinish +
               " told the entry finished");
        plainTop.removeFromParent();
        cc.log("script depth: left " + calls.onExit + ", " + calls.onExitTransitionDidStart +
               " told the exit started, " + calls.cleanup + " cleaned up");
    }
    if (frames === 4) cc.director.end();
};
ticker.scheduleUpdate();
scene.addChild(ticker);
cc.director.runWithScene(scene);
"""

REFUSED = ("Error: js_mosaic_Node_addChild : Refused: the child would nest past the most levels "
           "whose entry and exit run through the script")


# Far more than the script's stack could hold: the tree must refuse first.
ASKED = 50000


def script_depth_problems(out):
    problems = []
    found = re.search(r"script depth: all hooks: (\d+) made, then (.*)", out)
    most = int(found.group(1)) if found else 0
    if not found or not found.group(2).startswith(REFUSED):
        problems.append("the line of hooking nodes was not refused with its reason")
    # A game nests tens of such levels; the sanitizers' frames are larger,
    # so their bound is a quarter of the release build's 1,170.
    if not 200 <= most < ASKED:
        problems.append("a line of %d hooking nodes made" % most)
    said = re.findall(r"Node::addChild: the child would put (\d+) nodes whose script class hooks "
                      r"entry, exit or cleanup in one line below its scene, past the most of "
                      r"(\d+)", out)
    if said != [(str(most + 1), str(most))] * (len(HOOKS) + 1):
        problems.append("not one line for each refused line at %d: %r" % (most + 1, said))
    for hook in HOOKS:
        if "script depth: %s alone: %d made, then %s" % (hook, most, REFUSED) not in out:
            problems.append("a line of nodes hooking %s alone was not held to %d" % (hook, most))
    if "script depth: no hook: 20000 made, then null" not in out:
        problems.append("a class hooking no walk was held as one that does")
    for counted in ("entered %d, %d told the entry finished" % (most, most),
                    "left %d, %d told the exit started, %d cleaned up" % (most, most, most)):
        if "script depth: " + counted not in out:
            problems.append("not %r" % counted)
    if "too much recursion" in out:
        problems.append("a walk was stopped for too much recursion %d times" %
                        out.count("too much recursion"))
    return problems, ("script depth: a line of %d nodes whose script class hooks the walks, "
                      "below plain levels to the most, entered, left and cleaned up at every "
                      "level; one more refused with its reason, for each hook" % most)


def main():
    js = MAIN_JS % ("[%s]" % ", ".join('"%s"' % h for h in HOOKS), ASKED, ASKED, NODE_DEPTH)
    return deep_check("script depth", js, 10, script_depth_problems)


if __name__ == "__main__":
    sys.exit(main())
