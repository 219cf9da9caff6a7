#!/usr/bin/env python3
"""Plays, in the real `tessaro`, a game that sets every value of every node
class of the widget set and the scene graph before its first frame: each
setter with a getter is called on a node before it is added to the scene,
after it is added, and after `runWithScene` in the same frame, and on a
control node some frames later; once the first layout, `onEnter` and the
texture loads have run, each reads back what the control reads. The table
is made by the game from the classes the engine binds, not listed here.
What an image view shows of its sheet is read from a capture: a texture
rectangle set at any of those moments is drawn, not the whole sheet.

    check_setters_kept.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import struct
import subprocess
import sys
import zlib

from capture_png import near, pixel, read_png
from script_game import make_script_game, report

FRAMES = 9
WIDTH, HEIGHT = 400, 200

MAIN_JS = r"""
var spaces = {ccui: ccui, cc: cc};
// Classes whose nodes are not plain scene content (a scene, a transition) or
// that put a platform control over the view.
var skipClasses = /^(Scene|Director|Transition|EditBox|WebView|VideoPlayer)/;
// Values the engine derives from the scene by rule, so that a later layout
// rightly writes them: the order of arrival addChild stamps, and the inner
// container a list or page view lays out from its items.
var derived = [
    {setter: "setOrderOfArrival", moment: 0, why: "addChild stamps the order of arrival"},
    {setter: "setInnerContainerSize", classes: /^(ListView|PageView)$/,
     why: "laid out from the items"},
    {setter: "setInnerContainerPosition", classes: /^(ListView|PageView)$/,
     why: "laid out from the items"},
];
// Setters that end the node's life: a particle system that removes itself
// once it has finished.
var ending = {setAutoRemoveOnFinish: true};
// What a setter needs in force for its value to be the game's own: percents
// count while the widget is sized or placed by percent, a content size while
// the widget does not take its content's.
var prepare = {
    setSizePercent: function (n) { n.setSizeType(ccui.Widget.SIZE_PERCENT); },
    setPositionPercent: function (n) { n.setPositionType(ccui.Widget.POSITION_PERCENT); },
    setContentSize: function (n) {
        if (n.ignoreContentAdaptWithSize) n.ignoreContentAdaptWithSize(false);
    },
};
function changed(v) {
    if (typeof v === "number") return v + 3;
    if (typeof v === "boolean") return !v;
    if (typeof v === "string") return v + "kept";
    if (v && typeof v === "object") {
        if ("r" in v && "g" in v && "b" in v)
            return cc.color((v.r + 40) % 256, (v.g + 80) % 256, (v.b + 120) % 256,
                            "a" in v ? v.a : 255);
        if ("width" in v && "height" in v && "x" in v)
            return cc.rect(v.x + 1, v.y + 2, v.width + 5, v.height + 6);
        if ("width" in v && "height" in v) return cc.size(v.width + 7, v.height + 9);
        if ("x" in v && "y" in v && "z" in v && "w" in v) return undefined;
        if ("x" in v && "y" in v && "z" in v) return {x: v.x + 3, y: v.y + 4, z: v.z + 5};
        if ("x" in v && "y" in v) return cc.p(v.x + 3, v.y + 4);
    }
    return undefined;
}
function make(C) { try { return new C(); } catch (e) { return null; } }
function isDerived(c, moment) {
    return derived.some(function (d) {
        return d.setter === c.setter && (d.moment === undefined || d.moment === moment) &&
               (!d.classes || d.classes.test(c.name));
    });
}
// One row a class: its setters with a getter, and the value each is given.
var rows = [];
Object.keys(spaces).forEach(function (ns) {
    Object.getOwnPropertyNames(spaces[ns]).forEach(function (name) {
        var C = spaces[ns][name];
        if (typeof C !== "function" || !C.prototype || skipClasses.test(name)) return;
        if (C !== cc.Node && !(C.prototype instanceof cc.Node)) return;
        var probe = make(C);
        if (!probe) return;
        var keys = {};
        for (var p = Object.getPrototypeOf(probe); p && p !== Object.prototype;
             p = Object.getPrototypeOf(p))
            Object.getOwnPropertyNames(p).forEach(function (k) { keys[k] = true; });
        var setters = [];
        Object.keys(keys).sort().forEach(function (key) {
            if (!/^set[A-Z]/.test(key) || typeof probe[key] !== "function" || ending[key]) return;
            var base = key.slice(3);
            var getter = typeof probe["get" + base] === "function" ? "get" + base :
                         typeof probe["is" + base] === "function" ? "is" + base : null;
            if (!getter) return;
            var now;
            try { now = probe[getter](); } catch (e) { return; }
            var value = changed(now);
            if (value !== undefined)
                setters.push({name: name, setter: key, getter: getter, value: value});
        });
        // A setter that needs something in force goes in a row of its own,
        // so that what it puts in force does not change the other values.
        var plain = setters.filter(function (c) { return !prepare[c.setter]; });
        if (plain.length) rows.push({ns: ns, name: name, C: C, setters: plain, nodes: []});
        setters.forEach(function (c) {
            if (prepare[c.setter]) rows.push({ns: ns, name: name, C: C, setters: [c], nodes: []});
        });
    });
});
// Every node of a row gets the same calls in the same order, only at
// another moment: what they read afterwards must be the same.
function setAll(row, node) {
    row.setters.forEach(function (c) {
        try {
            if (prepare[c.setter]) prepare[c.setter](node);
            node[c.setter](c.value);
        } catch (e) {}
    });
}
var scene = new cc.Scene();
var moments = ["before adding", "after adding", "after runWithScene"];
rows.forEach(function (row) {
    var a = make(row.C), b = make(row.C);
    if (!a || !b) return;
    setAll(row, a);
    scene.addChild(a);
    scene.addChild(b);
    setAll(row, b);
    row.nodes = [a, b];
});

// The image views (above the rows' nodes, some of which fill the screen):
// the right (blue) half of the sheet, set at each moment
// and on a control after the first frame, each in a cell of its own.
function imageView(x) {
    var view = new ccui.ImageView("halves.png");
    view.ignoreContentAdaptWithSize(false);
    view.setContentSize(cc.size(40, 40));
    view.setPosition(cc.p(x, 100));
    return view;
}
var blueHalf = cc.rect(20, 0, 20, 20);
var views = [imageView(60), imageView(140), imageView(220), imageView(300)];
views[0].setTextureRect(blueHalf);
scene.addChild(views[0], 100);
scene.addChild(views[1], 100);
views[1].setTextureRect(blueHalf);
scene.addChild(views[3], 100);

cc.director.runWithScene(scene);
rows.forEach(function (row) {
    if (row.nodes.length !== 2) return;
    var d = make(row.C), control = make(row.C);
    if (!d || !control) return;
    scene.addChild(d);
    setAll(row, d);
    scene.addChild(control);
    row.nodes.push(d, control);
});
scene.addChild(views[2], 100);
views[2].setTextureRect(blueHalf);

function same(a, b) { return JSON.stringify(a) === JSON.stringify(b); }
var frame = 0;
var ticker = new cc.Node();
scene.addChild(ticker);
ticker.update = function () {
    frame += 1;
    if (frame === 2) {
        rows.forEach(function (row) { if (row.nodes.length === 4) setAll(row, row.nodes[3]); });
        views[3].setTextureRect(blueHalf);
    }
    if (frame === 6) {
        var lost = 0, checked = 0, classes = {};
        rows.forEach(function (row) {
            if (row.nodes.length !== 4) return;
            classes[row.ns + "." + row.name] = true;
            row.setters.forEach(function (c) {
                var want;
                try { want = row.nodes[3][c.getter](); } catch (e) { return; }
                for (var i = 0; i < 3; ++i) {
                    if (isDerived(c, i)) continue;
                    checked += 1;
                    var got;
                    try { got = row.nodes[i][c.getter](); } catch (e) { got = "threw " + e; }
                    if (!same(got, want)) {
                        lost += 1;
                        cc.log("setters: lost " + row.ns + "." + row.name + "." + c.setter +
                               " set " + moments[i] +
                               ": reads " + JSON.stringify(got) + ", set after the first frame " +
                               JSON.stringify(want));
                    }
                }
            });
        });
        cc.log("setters: " + checked + " checked over " + Object.keys(classes).length +
               " classes, " + lost + " lost; ImageView " + ("ccui.ImageView" in classes) +
               ", Sprite " + ("cc.Sprite" in classes) +
               ", Button " + ("ccui.Button" in classes) + ", Label " + ("cc.Label" in classes));
    }
};
ticker.scheduleUpdate();
"""


def write_halves_png(path):
    """40 x 20: the left half red, the right half blue."""
    rows = b""
    for _ in range(20):
        rows += b"\x00" + (b"\xff\x00\x00\xff" * 20) + (b"\x00\x00\xff\xff" * 20)

    def chunk(kind, body):
        crc = zlib.crc32(kind + body)
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    with open(path, "wb") as f:
        header = struct.pack(">IIBBBBB", 40, 20, 8, 6, 0, 0, 0)
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main():
    tessaro, _demo, work = sys.argv[1], sys.argv[2], sys.argv[3]
    game = os.path.join(work, "game")
    captures = os.path.join(work, "captures")
    if os.path.isdir(work):
        subprocess.run(["rm", "-rf", work], check=True)
    make_script_game(game, MAIN_JS)
    write_halves_png(os.path.join(game, "halves.png"))
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    args = [tessaro, "--resources", game, "--writable", os.path.join(work, "writable"),
            "--headless",
            "--fixed-step", "--frames", str(FRAMES), "--size", "%dx%d" % (WIDTH, HEIGHT),
            "--capture-every", str(FRAMES - 1), "--capture-dir", captures]
    run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                         timeout=150)
    out = run.stdout.decode("utf-8", "replace")
    problems = []
    if run.returncode != 0:
        problems.append("exit status %d" % run.returncode)
    summary = [l for l in out.splitlines() if l.startswith("setters: ") and " checked over " in l]
    if len(summary) != 1:
        problems.append("no summary line")
    else:
        words = summary[0].split()
        checked, classes, lost = int(words[1]), int(words[4]), int(words[6])
        # The table is the game's own: it must reach the classes a game uses
        # and thousands of setters, or the check would pass on nothing.
        if checked < 3000 or classes < 60:
            problems.append("the table is too small: " + summary[0])
        if "ImageView true, Sprite true, Button true, Label true" not in summary[0]:
            problems.append("a class a game uses is missing: " + summary[0])
        if lost:
            problems.append("%d values set before the first frame were lost" % lost)
    capture = os.path.join(captures, "frame_%06d.png" % (FRAMES - 1))
    if not os.path.isfile(capture):
        problems.append("no capture at %s" % capture)
    else:
        image = read_png(capture)
        names = ["before adding", "after adding", "after runWithScene", "after the first frame"]
        for name, x in zip(names, (60, 140, 220, 300)):
            for dx in (-15, 15):
                seen = pixel(image, x + dx, 100)
                if not near(seen, (0, 0, 255)):
                    problems.append(
                        "image view with its rectangle set %s: %s at x %d, expected blue" %
                                    (name, seen, x + dx))
    return report(out, problems, "setters kept: " + (summary[0] if summary else ""))


if __name__ == "__main__":
    sys.exit(main())
