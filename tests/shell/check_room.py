#!/usr/bin/env python3
"""Grows, in the real `tessaro` headless, each kind of thing a script makes,
by each road that makes or grows one (every such name of its binding table is
a road or is said not to be one), and every making of every bound class
(tests/js/lib/makings.js, which finds them from the binding tables), by ten
times a step (10, 100, 1,000, ...) under an address-space limit and a thread
limit, or in a memory group, until the engine refuses one: every kind ends in
a line and a refusal the script catches, the game then ends with status 0,
never with a signal or an uncaught exception, and the process's resident
memory stays within 1.5 times what the account said all content may hold
(with what the process holds before any content), and where the account
refuses a row it holds at least half of it. A bound class a script can
make that no row grows is a failure, unless it is left out with its reason.

    check_room.py TESSARO DEMO_DIR [--short] [--kinds=A,B] [--rooms=KB,KB] [--seconds=S]
                  [--groups=MIB,MIB] [--jobs=N] [--seed=N] WORK_DIR

--short plays the short table (a few kinds and a seeded sample of the
makings under 1 GB; --seed replays a sample), --kinds=A,B (a kind, each of
its roads, or one road as kind.road; "makings" is every making, "makings.NAME"
one) and --rooms=KB,KB / --groups=MIB,MIB play the kinds and rooms named;
without them every road of every kind and every making is played under 1, 2
and 4 GB and in memory groups of 512 MiB and 1 GiB (where this machine lets a
process make one). --jobs plays that many rows at once (the cores by
default), as many as the memory they may take leaves room for.
"""

import json
import os
import random
import re
import resource
import shutil
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

from check_content_memory_limit import armature_files, bmfont_files, sprite_files, write_png
from script_game import make_script_game, report, start_peer

PEERS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "network", "peers")

# Distinct pictures a game loads one by one, as many as its loop may reach
# (they share one file's bytes: the engine keeps each name's texture).
TEXTURE_FILES = 10000


def texture_files(game):
    first = os.path.join(game, "t0.png")
    write_png(first, 256, 256, (40, 160, 220, 255))
    for i in range(1, TEXTURE_FILES):
        os.link(first, os.path.join(game, "t%d.png" % i))


def skeleton_files(res):
    """A skeleton of 20 bones and 20 slots, each showing the one region of
    its atlas, and a looping animation that turns every bone."""
    write_png(os.path.join(res, "sk.png"), 16, 16)
    with open(os.path.join(res, "sk.atlas"), "w") as f:
        f.write("\nsk.png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                "part\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n"
                "  offset: 0, 0\n  index: -1\n")
    bones = [{"name": "root"}] + [{"name": "b%d" % i, "parent": "root", "x": i}
                                  for i in range(1, 20)]
    slots = [{"name": "s%d" % i, "bone": bones[i]["name"], "attachment": "part"} for i in range(20)]
    skins = {"default": {"s%d" % i: {"part": {"width": 16, "height": 16}} for i in range(20)}}
    turns = {bone["name"]: {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}
             for bone in bones}
    with open(os.path.join(res, "sk.json"), "w") as f:
        json.dump({"bones": bones, "slots": slots, "skins": skins,
                   "animations": {"turn": {"bones": turns}}}, f)


def particle_script_files(res):
    """A 3D particle system's script: a technique of 1,000 billboards, all
    emitted at once and long lived."""
    with open(os.path.join(res, "fx.pu"), "w") as f:
        f.write("system room_fx\n{\n technique t\n {\n  visual_particle_quota 1000\n"
                "  default_particle_width 2\n  default_particle_height 2\n  renderer Billboard\n"
                "  {\n  }\n  emitter Point e\n  {\n   emission_rate 1e9\n   time_to_live 100\n"
                "   velocity 0\n  }\n }\n}\n")


def label_files(res):
    bmfont_files(res)
    shutil.copy(TTF_FONT, os.path.join(res, "font.ttf"))


# The font every system has here (fonts-dejavu-core, a dependency of the tree).
TTF_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# A kind's roads: each way a script makes an object of the kind or grows one,
# as its binding table names them (road: how the script takes it once more,
# into `made`, from its index i). Each road is a row of its own, so that a
# charge taken off any one of them fails its row.
DRAW_NODE = ("if (!made.node) { made.node = new cc.DrawNode(); scene.addChild(made.node); }"
             " var n = made.node;")
DRAW_AT = "var x = i % 640, y = (i >> 6) % 480, red = cc.color(255, 0, 0, 255);"
DRAW_POINTS = "[cc.p(x, y), cc.p(x + 4, y), cc.p(x + 4, y + 4), cc.p(x, y + 4)]"
DRAW_NODE_ROADS = {road: " ".join((DRAW_NODE, DRAW_AT, call, "made.push(i);")) for road, call in {
    "drawSegment": "n.drawSegment(cc.p(x, y), cc.p(x + 4, y + 4), 1, red);",
    "drawTriangle": "n.drawTriangle(cc.p(x, y), cc.p(x + 4, y), cc.p(x, y + 4), red);",
    "drawDot": "n.drawDot(cc.p(x, y), 2, red);",
    "drawPoint": "n.drawPoint(cc.p(x, y), 2, red);",
    "drawPoints": "n.drawPoints(%s, 4, 2, red);" % DRAW_POINTS,
    "drawLine": "n.drawLine(cc.p(x, y), cc.p(x + 4, y + 4), red);",
    "drawRect": "n.drawRect(cc.p(x, y), cc.p(x + 4, y + 4), red);",
    "drawSolidRect": "n.drawSolidRect(cc.p(x, y), cc.p(x + 4, y + 4), red);",
    "drawPolygon": "n.drawPolygon(%s, 4, red, 1, red);" % DRAW_POINTS,
    "drawSolidPoly": "n.drawSolidPoly(%s, 4, red);" % DRAW_POINTS,
    "drawCircle": "n.drawCircle(cc.p(x, y), 4, 0, 8, false, red);",
    "drawSolidCircle": "n.drawSolidCircle(cc.p(x, y), 4, 0, 8, red);",
    "drawQuadBezier": "n.drawQuadBezier(cc.p(x, y), cc.p(x + 2, y + 4), cc.p(x + 4, y), 8, red);",
    "drawCubicBezier": "n.drawCubicBezier(cc.p(x, y), cc.p(x + 1, y + 4), cc.p(x + 3, y + 4),"
                       " cc.p(x + 4, y), 8, red);",
}.items()}
LETTERS = "'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"
KEPT = " if (!l) throw new Error('no label'); scene.addChild(l); made.push(l);"
LABEL_ROADS = {
    "createWithBMFont": "var l = cc.Label.createWithBMFont('grid.fnt', %s);" % LETTERS + KEPT,
    "createWithTTF": "var l = cc.Label.createWithTTF({fontFilePath: 'font.ttf', fontSize: 12}, %s);"
                     % LETTERS + KEPT,
    # A char map's label is made empty: its letters come with setString.
    "createWithCharMap": "var l = cc.Label.createWithCharMap('grid.png', 8, 10, 32);"
                         " if (!l) throw new Error('no label'); l.setString(%s); scene.addChild(l);"
                         " made.push(l);" % LETTERS,
    # A thousand labels, each grown by setString a word at a time: nothing
    # else is made after the first thousand, and the texts are made once (a
    # heap of spent strings is the script's, outside the account).
    "setString": "if (!made.labels) { made.labels = []; made.texts = []; for (var k = 0; k < 1000; "
                 "++k) { var l = cc.Label.createWithBMFont('grid.fnt', ''); scene.addChild(l); "
                 "made.labels.push(l); } } var words = Math.floor(i / 1000) + 1; var text = "
                 "made.texts[words] || (made.texts[words] = %s.repeat(words)); made.labels[i %% "
                 "1000].setString(text); made.push(i);" % LETTERS,
}
# What the binding tables name that makes or grows an object of a kind
# (the names of the object that match), and those of them that are no road,
# each with its reason. Every other name must be a road of the kind.
BINDING_ROADS = {
    "draw_node": (("cc.DrawNode.prototype", "^draw"),),
    "label_letters": (("cc.Label", "^create"), ("cc.Label.prototype", "^setString$")),
}
NOT_ROADS = {
    "draw_node": {
        "drawCardinalSpline": "takes a native point array, which no binding makes: a script draws "
                              "nothing with it",
        "drawCatmullRom": "takes a native point array, which no binding makes: a script draws "
                          "nothing with it",
    },
    "label_letters": {
        "create": "makes an empty label: its letters come with setString, a road",
        "createWithSystemFont": "a system font's label is one texture of its text, not a quad a "
                                "letter: its letters are weighed, not charged",
    },
}

# Each kind: how the script makes one more (into `made`, from its index i),
# or its roads, and the files the game needs.
KINDS = {
    "nodes": ("made.push(new cc.Node());", None),
    "nesting_depth": ("var n = new cc.Node(); (made.length ? made[made.length - 1] : "
                      "scene).addChild(n); made.push(n);", None),
    "sprites": ("var s = new cc.Sprite('part.png'); scene.addChild(s); made.push(s);",
                sprite_files),
    "label_letters": (LABEL_ROADS, label_files),
    "draw_node": (DRAW_NODE_ROADS, None),
    "actions": ("made.push(cc.moveBy(1, cc.p(1, 1)));", None),
    "listeners": ("var l = cc.EventListener.create({event: cc.EventListener.CUSTOM,"
                  " eventName: 'e' + (i % 100), callback: function () {}});"
                  " cc.eventManager.addListener(l, 1); made.push(l);", None),
    "timers": ("made.push(setTimeout(function () {}, 1e9));", None),
    # Systems as a game makes them: textured, of particles 16 pixels wide
    # spread over the view, so each is drawn.
    "particles_2d": ("var p = new cc.ParticleSystem(1000); p.setTexture(cc.textureCache.addImage("
                     "'part.png')); p.setStartSize(16); p.setEndSize(16); p.setPosition(480, 320);"
                     " p.setPosVar(cc.p(400, 300)); p.setDuration(-1); p.setLife(100);"
                     " p.setEmissionRate(1e6); scene.addChild(p); made.push(p);", sprite_files),
    "render_textures": ("var r = new cc.RenderTexture(256, 256); scene.addChild(r); made.push(r);",
                        None),
    "armatures": ("if (!made.read) { made.read = true; cc.spriteFrameCache.addSpriteFrame("
                  "new cc.SpriteFrame('part.png', cc.rect(0, 0, 8, 8)), 'part.png');"
                  " ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('a.json'); }"
                  " var a = new ccs.Armature('a'); if (!a) throw new Error('no armature');"
                  " scene.addChild(a); made.push(a);", armature_files),
    "textures": ("var t = cc.textureCache.addImage('t' + i + '.png'); if (!t) throw new Error('no "
                 "texture'); var s = new cc.Sprite(t); s.setPosition(i % 640, 320); "
                 "scene.addChild(s); made.push(s);",
                 texture_files),
    "physics_bodies": ("if (!made.space) made.space = new cp.Space(); var b = "
                       "made.space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 4, {x: 0, y: "
                       "0}))); b.setPosition({x: (i % 1000) * 10, y: Math.floor(i / 1000) * 10}); "
                       "made.space.addShape(new cp.CircleShape(b, 4, {x: 0, y: 0})); "
                       "made.push(b);", None),
    "skeletons": ("var k = new sp.SkeletonAnimation('sk.json', 'sk.atlas');"
                  " k.setAnimation(0, 'turn', true); scene.addChild(k); made.push(k);",
                  skeleton_files),
    # A quota raised past what the file asked, on each new system: refused
    # where raised, the old quota kept.
    "particles_3d_quotas": ("var p = jsb.PUParticleSystem3D.create('fx.pu'); if (!p) throw new "
                            "Error('no system'); var t = p.getChildren()[0]; "
                            "t.setParticleQuota(20000); if (t.getParticleQuota() !== 20000) throw "
                            "new Error('quota ' + t.getParticleQuota()); scene.addChild(p); "
                            "p.startParticleSystem(); made.push(p);",
                            particle_script_files),
    "particles_3d": ("var p = jsb.PUParticleSystem3D.create('fx.pu'); if (!p) throw new Error('no "
                     "system'); scene.addChild(p); p.startParticleSystem(); "
                     "made.push(p);", particle_script_files),
    # Copies of one system a script keeps, as a game fills a screen with one effect.
    "particles_3d_copies": ("if (!made.first) { made.first = "
                            "jsb.PUParticleSystem3D.create('fx.pu'); made.first.retain(); } var p "
                            "= made.first.clone(); if (!p) throw new Error('no copy'); "
                            "scene.addChild(p); p.startParticleSystem(); made.push(p);",
                            particle_script_files),
    # Sent to a loopback peer (PEER), every other one held there: a few
    # run at once, the rest wait their turn. Each request and each exchange
    # it sends is charged where made, so a game that has a million waiting
    # is told at `new XMLHttpRequest` or `open` (or `send`, for a body),
    # as it is for any other kind past the account.
    "requests": ("var x = new XMLHttpRequest(); x.open('GET', 'http://PEER/' + (i % 2 ? 'hello' : "
                 "'slow?ms=20000')); x.onerror = function () {}; x.send(); made.push(x);", None),
    # Held open with a loopback peer (PEER): those past the most a game may
    # have open get an error and a close.
    "sockets": ("var w = new WebSocket('ws://PEER/'); w.onerror = function () {}; made.push(w);",
                None),
    "local_storage": ("sys.localStorage.setItem('k' + i, 'v'.repeat(10000)); made.push(i);", None),
    # A leaderboard: texts of ten letters of the system font in a list
    # view, the most of them past its view.
    "texts_in_list": ("if (!made.list) { made.list = new ccui.ListView(); made.list.setContentSize("
                      "cc.size(400, 600)); scene.addChild(made.list); } var t = new ccui.Text("
                      "'Player' + (1000 + i % 9000), 'Arial', 20); made.list.pushBackCustomItem(t);"
                      " made.push(t);", None),
}

# The loopback peer a kind's game talks to (tests/network/peers), started
# for each game; PEER in its script is the peer's address.
PEERS = {"requests": "http_peer.py", "sockets": "ws_raw_peer.py"}
# What else a kind's log says on its way to the line: the bound it met
# before the account's.
KIND_LINES = {"sockets": "sockets are open or opening, the most a game may have at once"}

GAME = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var made = [], refusal = null;
function makeOne(i) { %s }
try {
    for (var step = 10; step <= 10000000 && refusal === null; step *= 10) {
        while (made.length < step) makeOne(made.length);
        cc.log("room: %s reached " + step);
    }
} catch (e) {
    refusal = String(e);
}
cc.log("room: %s stopped at " + made.length + ": " + refusal);
"""

# What the engine says when the account of all content refuses a kind.
ACCOUNT_LINE = "for all content; left out"
# What a row refused at the account holds, at least, of the account beside
# its empty game (its kind's or the makings'): a charge past twice the cost
# takes room the game could have used.
LEAST_HELD_OF_ACCOUNT = 0.5
# A making's row is held to that only where the makings' list (the forms,
# the list and what its first calls load) holds at most this share of the
# account beside an empty game: what a row makes takes the room of the
# list's spent garbage, so that where the list holds 60 MiB of an account of
# 73 to 193 MiB (under 1 GB, in a group of 512 MiB) plain nodes held 0.45 to
# 0.50 of it, and rows a tenth either side of half fell on either side by
# the run; under 2 and 4 GB and in a group of 1 GiB it is 0.13 to 0.16.
MOST_LIST_SHARE_OF_ACCOUNT = 0.25
# Rows whose content holds less than that where the account refuses them,
# each with the room it was measured in and the share held there (the least
# of the rooms a making is held to it in), and why it is so in every room:
# a row excused that holds its half in that room, past the runs' spread of
# a few hundredths, fails, so that its excuse is taken off.
PARTICLE_POOL = ("a system's pool fills over its emission, for seconds: the row's three frames "
                 "hold its arrays and the few born, its charge the pool full and drawn")
NO_STENCIL = ("charged the draws of its stencil over the view where made: with none set and "
              "nothing to clip it draws none")
# A switch is a clipping node: its first hundred or so hold the driver's bins
# of their stencils' draws over the view (0.87 MB each of 119 under 1 GB,
# 1.35 of the account), while thousands hold 0.11 to 0.13 MB each (0.34 to
# 0.41 under 2 and 4 GB and in a group of 1 GiB): no one charge a switch
# holds both sides in every room.
SWITCH_BINS = ("a clipping node's first hundreds hold the driver's bins of their stencils' "
               "draws, the thousands after them a seventh as much each: its charge keeps the "
               "1.35 of the account under 1 GB within the 1.5")
UNDER_HALF = {
    "makings.cc.ClippingNode.create": ("2000000kB", "0.01, " + NO_STENCIL),
    "makings.cc.ControlSwitch.create": ("2000000kB", "0.34, " + SWITCH_BINS),
    "makings.cc.ParticleExplosion.create": ("4000000kB", "0.37, " + PARTICLE_POOL),
    "makings.cc.ParticleFire.create": ("group1024MiB", "0.24, " + PARTICLE_POOL),
    "makings.cc.ParticleFireworks.create": ("group1024MiB", "0.23, " + PARTICLE_POOL),
    "makings.cc.ParticleFlower.create": ("2000000kB", "0.24, " + PARTICLE_POOL),
    "makings.cc.ParticleGalaxy.create": ("group1024MiB", "0.24, " + PARTICLE_POOL),
    "makings.cc.ParticleMeteor.create": ("group1024MiB", "0.24, " + PARTICLE_POOL),
    "makings.cc.ParticleRain.create": ("2000000kB", "0.18, " + PARTICLE_POOL),
    "makings.cc.ParticleSmoke.create": ("group1024MiB", "0.22, " + PARTICLE_POOL),
    "makings.cc.ParticleSnow.create": ("4000000kB", "0.19, " + PARTICLE_POOL),
    "makings.cc.ParticleSpiral.create": ("2000000kB", "0.22, " + PARTICLE_POOL),
    "makings.cc.ParticleSun.create": ("4000000kB", "0.23, " + PARTICLE_POOL),
    "makings.new cc.ClippingNode": ("group1024MiB", "0.00, " + NO_STENCIL),
    "makings.new cc.ControlSwitch": ("2000000kB", "0.37, " + SWITCH_BINS),
    "makings.new cc.ParticleExplosion": ("group1024MiB", "0.36, " + PARTICLE_POOL),
    "makings.new cc.ParticleFire": ("4000000kB", "0.24, " + PARTICLE_POOL),
    "makings.new cc.ParticleFireworks": ("group1024MiB", "0.23, " + PARTICLE_POOL),
    "makings.new cc.ParticleFlower": ("2000000kB", "0.25, " + PARTICLE_POOL),
    "makings.new cc.ParticleGalaxy": ("group1024MiB", "0.23, " + PARTICLE_POOL),
    "makings.new cc.ParticleMeteor": ("4000000kB", "0.26, " + PARTICLE_POOL),
    "makings.new cc.ParticleRain": ("group1024MiB", "0.18, " + PARTICLE_POOL),
    "makings.new cc.ParticleSmoke": ("2000000kB", "0.23, " + PARTICLE_POOL),
    "makings.new cc.ParticleSnow": ("group1024MiB", "0.19, " + PARTICLE_POOL),
    "makings.new cc.ParticleSpiral": ("2000000kB", "0.22, " + PARTICLE_POOL),
    "makings.new cc.ParticleSun": ("2000000kB", "0.23, " + PARTICLE_POOL),
}
# The spread of one row's share from run to run, which a row excused passes
# before its excuse is said to be stale.
STALE_MARGIN = 0.05
# What the engine says when it refuses a kind, and what the script is told.
LINES = ("past the limit of", "past the most of", "script heap ran out of memory")
TOLD = ("Refused:", "out of memory")

# Of the draw node, its segments, its triangles and its points (`make room`
# takes every road); of the label, the road that grows one.
SHORT_KINDS = ("nodes", "nesting_depth", "sprites", "draw_node.drawSegment",
               "draw_node.drawTriangle",
               "draw_node.drawPoint", "label_letters.setString", "actions", "listeners", "timers",
               "render_textures", "armatures", "sockets", "local_storage", "texts_in_list")
# Threads the game's user may start beyond those it runs now, a game: the
# engine's own threads (the GL driver's, the audio's, the network's) fit it.
THREAD_ROOM = 256
# A room ends in seconds when its kind meets the account where it is made;
# one that does not may run on for many minutes before the process runs out.
ROOM_SECONDS = 180

# The makings of every bound class: the module that lists them, and the
# runner's files its makings read, are put in each such game.
JS_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "js")
MAKINGS = "makings"


# The forms of the toolkit's functions, which the list reads to build a
# making's arguments: the script test runner answers them (bindingForms), so
# the harness has it write them down once for the games, each of which is
# given a bindingForms that answers them (the file, made by forms_file).
FORMS = r"""var forms = {}, found = 0;
Object.getOwnPropertyNames(globalThis).forEach(function (space) {
    var d = Object.getOwnPropertyDescriptor(globalThis, space), ns = d && d.value;
    if (!ns || typeof ns !== "object" || ns === globalThis) return;
    Object.getOwnPropertyNames(ns).forEach(function (name) {
        var c = Object.getOwnPropertyDescriptor(ns, name), cls = c && c.value;
        if (typeof cls !== "function") return;
        Object.getOwnPropertyNames(cls).forEach(function (fnName) {
            var f = Object.getOwnPropertyDescriptor(cls, fnName), fn = f && f.value;
            var said = typeof fn === "function" ? bindingForms(fn) : null;
            if (said) { forms[space + "." + name + "." + fnName] = said; ++found; }
        });
    });
});
var path = jsb.fileUtils.getWritablePath() + "forms.json";
assert(jsb.fileUtils.writeStringToFile(JSON.stringify(forms), path) && found > 0,
       "the toolkit's forms were written down");
"""
FORMS_GIVEN = r"""(function () {
    var forms = %s, of = new Map();
    Object.keys(forms).forEach(function (path) {
        var fn = path.split(".").reduce(function (o, k) { return o ? o[k] : undefined; },
                                        globalThis);
        if (typeof fn === "function") of.set(fn, forms[path]);
    });
    globalThis.bindingForms = function (fn) { return of.get(fn) || null; };
})();
"""
FORMS_NAME = "binding_forms.js"


def forms_file(runner, work):
    """The file that gives a game the toolkit's forms (FORMS_GIVEN), from
    what the test runner said of them."""
    folder = os.path.join(work, "forms")
    os.makedirs(os.path.join(folder, "writable"))
    with open(os.path.join(folder, "forms.js"), "w") as f:
        f.write(FORMS)
    run = subprocess.run([runner, "--root", folder, "--writable", os.path.join(folder, "writable"),
                          os.path.join(folder, "forms.js")], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=120)
    if run.returncode != 0:
        raise SystemExit("room: the test runner did not write the toolkit's forms down "
                         "(status %d): %s"
                         % (run.returncode, run.stdout.decode("utf-8", "replace")[-3000:]))
    with open(os.path.join(folder, "writable", "forms.json")) as f:
        said = f.read()
    path = os.path.join(folder, FORMS_NAME)
    with open(path, "w") as f:
        f.write(FORMS_GIVEN % said)
    return path


def makings_files(game, forms):
    for folder in ("lib", "assets"):
        shutil.copytree(os.path.join(JS_TESTS, folder), os.path.join(game, folder),
                        copy_function=os.link)
    os.link(forms, os.path.join(game, FORMS_NAME))


# A making's row: the one at its place in the list, each made kept (held by
# the scene, or by the script if it is no node). The list's use() is the
# failure walk's: here it would time how a node that was used in a scene not
# running is moved to the running one, not the making.
# It is found by its name and its place among makings of that name: a
# making whose arguments make nothing in a small room is not in its list.
# A making that hands back the object it made first (a cache's: the engine
# keeps one of each file) grows nothing: its row ends there, and passes.
CACHED = "the making hands back the object it made first, one the engine keeps"
MAKING = ("if (!made.making) { require('%s'); made.making = require('lib/makings.js').list.filter("
          "function (m) { return m[0] === %s; })[%d];"
          " if (!made.making) throw new Error('the list has no such making here'); }"
          " var o = made.making[1]();"
          " if (o === null || o === undefined) throw new Error('made nothing');"
          " if (made.length && o === made[0]) throw new Error(%s);"
          " if (o instanceof cc.Node && !o.getParent()) scene.addChild(o); made.push(o);")

# A bound class a script can make that the list does not reach (its walk
# takes the classes of the tables; a hand-bound native, the shell's own
# classes, are found here) is grown by `new` with the arguments below, or
# none: each of its rows makes one so.
FOUND = ("var o = new %s(%s); if (o === null || o === undefined) throw new Error('made nothing');"
         " if (o instanceof cc.Node && !o.getParent()) scene.addChild(o); made.push(o);")
FOUND_ARGUMENTS = {"cc.EventKeyboard": "1, true"}
# Bound classes a script can make that no making grows, each with its
# reason (beside those the module itself leaves out).
LEFT_OUT = {}
# Makings that make nothing here at their first call, each with its reason
# (a class that refuses `new` makes nothing by rule: its objects come from
# the engine).
NOT_GROWN = {}
REFUSED_NEW = "cannot be constructed with new"

# Rows that fail today in a room through a fault of the engine, not of the
# harness, each with what was seen: their failures are said, not failed; one
# that passes fails, so that it is taken off. The short table samples none.
from room_known_failures import KNOWN_FAILURES  # noqa: E402

# The rooms: an address-space limit in kB, or a memory group of MiB.
ALL_ROOMS_KB = (1000000, 2000000, 4000000)
ALL_GROUPS_MIB = (512, 1024)
# The short table plays in the smallest room, where a kind reaches its line
# soonest (the larger rooms are `make room`'s).
SHORT_ROOM_KB = 1000000
# The discovery game makes every making once in one game: under 1 GB the
# watch of the process's use may refuse some before its end, and from 3 GB
# the script JIT (and with it the language's WebAssembly classes) is on.
DISCOVER_ROOM_KB = 2000000
# Makings the short table grows beside its kinds, drawn by its seed.
SHORT_MAKINGS = 4

# The discovery game: every bound class (a function of a namespace whose
# prototype has its own _className, or a namespace's native constructor),
# whether a script can make one (a create
# of its own, or `new` not refused), and the makings' names, each made once.
DISCOVER = r"""(function () {
var FOUND_ARGUMENTS = %s;
var bound = [], seen = [];
[""].concat(Object.getOwnPropertyNames(globalThis)).forEach(function (space) {
    var d = Object.getOwnPropertyDescriptor(globalThis, space);
    var ns = space ? d && d.value : globalThis;
    // The language's own namespaces (Intl) say what they are.
    if (!ns || typeof ns !== "object" || (space && ns === globalThis)
        || Object.prototype.toString.call(ns) !== "[object Object]") return;
    Object.getOwnPropertyNames(ns).forEach(function (name) {
        var c = Object.getOwnPropertyDescriptor(ns, name), cls = c && c.value;
        if (typeof cls !== "function" || !cls.prototype) return;
        // The tables' classes carry their name; the hand-bound ones of a
        // namespace (the physics space's) are native constructors.
        if (!Object.prototype.hasOwnProperty.call(cls.prototype, "_className")
            && !(space && /\[native code\]/.test(Function.prototype.toString.call(cls)))) return;
        var at = seen.indexOf(cls);
        if (at < 0) { at = seen.length; seen.push(cls); bound.push({paths: [], makes: false}); }
        bound[at].paths.push(space ? space + "." + name : name);
    });
});
bound.forEach(function (b, at) {
    var cls = seen[at];
    b.makes = typeof cls.create === "function"
        && Object.prototype.hasOwnProperty.call(cls, "create");
    var made = "";
    try {
        var args = FOUND_ARGUMENTS[b.paths[0]];
        args = args ? eval("[" + args + "]") : [];
        made = new (Function.prototype.bind.apply(cls, [null].concat(args)))()
            ? "" : "made nothing";
    } catch (e) {
        made = String(e);
    }
    b.makes = b.makes || made.indexOf("%s") < 0;
    if (b.makes) cc.log("room class: " + b.paths.join(" ") + (made ? " :: " + made : ""));
});
require("%s");
var module = require("lib/makings.js");
var left = module.leftOut || {};
(Array.isArray(left) ? left : Object.keys(left).map(function (k) { return [k, left[k]]; }))
    .forEach(function (l) { cc.log("room left out: " + l[0] + ": " + l[1]); });
module.list.forEach(function (m, at) {
    var said = "";
    try {
        var o = m[1]();
        if (o === null || o === undefined) said = "made nothing";
    } catch (e) {
        said = String(e);
    }
    cc.log("room making " + at + ": " + m[0] + (said ? " :: " + said : ""));
});
})();
""" % (json.dumps(FOUND_ARGUMENTS), REFUSED_NEW, FORMS_NAME)


class Room:
    """Where a game plays: under an address-space limit (kb), or in a memory
    group of `group` bytes."""

    def __init__(self, kb=None, group=None):
        self.kb, self.group = kb, group
        self.name = "under %d kB" % kb if kb else "in a %d MiB memory group" % (group >> 20)
        self.key = "%dkB" % kb if kb else "group%dMiB" % (group >> 20)
        # What the account says at start when it is fitted to the room.
        self.fitted = "by its address-space limit" if kb else "by its control group's memory limit"

    def weight(self):
        """The most memory a game in this room may take."""
        return self.kb * 1024 if self.kb else self.group


def own_memory_group():
    """The folder of this process's memory group and its limit's file name,
    where a process may make a child of it (cgroup v2, or v1's memory
    hierarchy), or (None, why not)."""
    with open("/proc/self/cgroup") as f:
        lines = f.read().splitlines()
    found = []
    for line in lines:
        _id, controllers, path = line.split(":", 2)
        if controllers == "":
            found.append((os.path.join("/sys/fs/cgroup", path.lstrip("/")), "memory.max"))
        elif "memory" in controllers.split(","):
            found.append((os.path.join("/sys/fs/cgroup/memory", path.lstrip("/")),
                          "memory.limit_in_bytes"))
    for folder, limit in reversed(found):
        probe = os.path.join(folder, "room-probe-%d" % os.getpid())
        try:
            os.mkdir(probe)
        except OSError:
            continue
        try:
            if os.path.exists(os.path.join(probe, limit)):
                return folder, limit
        finally:
            os.rmdir(probe)
    return None, "no memory group this process may make a child of (%s)" % "; ".join(lines)


def user_threads():
    total = 0
    uid = os.getuid()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/status" % pid) as f:
                status = f.read()
        except OSError:
            continue
        uid_line = re.search(r"^Uid:\s+(\d+)", status, re.M)
        threads = re.search(r"^Threads:\s+(\d+)", status, re.M)
        if uid_line and threads and int(uid_line.group(1)) == uid:
            total += int(threads.group(1))
    return total


def play(tessaro, game, root, room, threads, groups=None, seconds=ROOM_SECONDS):
    """Plays the game in its room: the exit status, the log and the most
    resident memory."""
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"))
    args = [tessaro, "--resources", game, "--writable", os.path.join(root, "writable"),
            "--headless",
            "--fixed-step", "--frames", "3"]
    # The limits are set by prlimit, and the group joined by a shell that
    # then becomes the game: no Python runs between fork and exec beside
    # the other rows' threads.
    limits = ["--nproc=%d" % threads] + (["--as=%d" % (room.kb * 1024)] if room.kb else [])
    args = ["prlimit"] + limits + ["--"] + args
    group = None
    if room.group:
        assert groups[0].startswith("/sys/fs/cgroup/"), groups
        group = os.path.join(groups[0], "room-%d-%d" % (os.getpid(), threading.get_ident()))
        os.mkdir(group)
        with open(os.path.join(group, groups[1]), "w") as f:
            f.write(str(room.group))
        procs = os.path.join(group, "cgroup.procs")
        args = ["sh", "-c", 'echo $$ > "$0" && exec "$@"', procs] + args
    try:
        run = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        # A game that runs on past its room is ended, and said, not waited for.
        watchdog = threading.Timer(seconds, run.kill)
        watchdog.start()
        out = run.stdout.read().decode("utf-8", "replace")
        _pid, status, usage = os.wait4(run.pid, 0)
        ran_out = not watchdog.is_alive()
        watchdog.cancel()
        run.returncode = os.waitstatus_to_exitcode(status)
    finally:
        if group:
            leave_group(group)
    if ran_out:
        out += "\nroom: still running after %d s, ended\n" % seconds
    return run.returncode, out, usage.ru_maxrss * 1024


def leave_group(group):
    # The kernel lets a group go once its last process is reaped.
    for _ in range(50):
        try:
            os.rmdir(group)
            return
        except OSError:
            time.sleep(0.1)
    os.rmdir(group)


def rows(kinds, makings=None, forms=None):
    """The rows of the kinds named (a kind, or one road of it as
    "kind.road"; "makings" every making, "makings.NAME" one): (row, kind,
    script, files) for each road."""
    found = []
    for name in kinds:
        kind, _, only = name.partition(".")
        if kind == MAKINGS:
            make, files = makings, lambda game: makings_files(game, forms)
        else:
            make, files = KINDS[kind]
        roads = make if isinstance(make, dict) else {"": make}
        for road, script in roads.items():
            if not only or road == only:
                found.append((kind + "." + road if road else kind, kind, script, files))
        if only and only not in roads:
            raise SystemExit("room: %s has no road %r" % (kind, only))
    return found


def discover(tessaro, work, threads, forms):
    """What the binding tables name that makes or grows an object of a kind
    and is neither a road of it nor said not to be one; the makings that
    make something, [(their place in the list, their row's name)]; and each
    bound class a script can make that no making grows and none left out."""
    game = os.path.join(work, "discover", "game")
    script = "cc.director.runWithScene(new cc.Scene());\n"
    for kind, names in BINDING_ROADS.items():
        for holder, pattern in names:
            script += ("cc.log('room roads: %s ' + Object.getOwnPropertyNames(%s).filter(function "
                       "(n) { return /%s/.test(n); }).join(' '));\n" % (kind, holder, pattern))
    make_script_game(game, script + DISCOVER + "cc.log('room: discovered');\n")
    makings_files(game, forms)
    code, out, _resident = play(tessaro, game, os.path.join(work, "discover"),
                                Room(kb=DISCOVER_ROOM_KB), threads)
    with open(os.path.join(work, "discover", "log.txt"), "w") as f:
        f.write(out)
    problems = []
    if code != 0 or "room: discovered" not in out:
        problems.append("the discovery game ended with status %d before its end: %s"
                        % (code, out[-3000:]))
    for kind in BINDING_ROADS:
        said = re.findall(r"^room roads: %s (.*)$" % kind, out, re.M)
        if len(said) != len(BINDING_ROADS[kind]):
            problems.append("%s: the binding tables' names were not read: %s" % (kind, out[-2000:]))
        roads = KINDS[kind][0]
        for name in " ".join(said).split():
            if name not in roads and name not in NOT_ROADS.get(kind, {}):
                problems.append("%s: the binding's %s makes or grows one and is no road of the room"
                                % (kind, name))
    makings, named = {}, {}
    for _at, name, said in re.findall(r"^room making (\d+): (.*?)(?: :: (.*))?$", out, re.M):
        row = name
        while row in makings or row in NOT_GROWN:
            row += " #%d" % (len(row.split(" #")) + 1)
        place = named[name] = named.get(name, -1) + 1
        if not said:
            makings[row] = MAKING % (FORMS_NAME, json.dumps(name), place, json.dumps(CACHED))
        elif REFUSED_NEW not in said and name not in NOT_GROWN:
            problems.append("makings.%s makes nothing at its first call: %s" % (name, said))
    if not makings and not problems:
        problems.append("the makings' list was not read: %s" % out[-3000:])
    left = dict(re.findall(r"^room left out: (\S+): (.*)$", out, re.M), **LEFT_OUT)
    classes = []
    for paths, said in re.findall(r"^room class: (.*?)(?: :: (.*))?$", out, re.M):
        paths = paths.split()
        classes.append((paths, said))
        if not said and not any(covers(name, path) for name in makings for path in paths):
            makings["new " + paths[0]] = FOUND % (paths[0], FOUND_ARGUMENTS.get(paths[0], ""))
    found = [name for name, script in makings.items() if "require(" not in script]
    print("room: %d makings grown (%d found here: %s), %d bound classes left out"
          % (len(makings), len(found), ", ".join(found), len(left)), flush=True)
    return problems, makings, classes, left


def ungrown(classes, left, grown):
    """The bound classes a script can make that no row of `grown` (the
    makings' rows) grows and none left out."""
    problems = []
    for paths, said in classes:
        if not any(covers(row[len(MAKINGS) + 1:], path) for row in grown for path in paths) \
                and not any(p in left for p in paths):
            tried = " (new %s: %s)" % (paths[0], said) if said else ""
            problems.append("%s: a bound class a script can make that no making grows and none "
                            "left out%s" % (" = ".join(paths), tried))
    return problems


def covers(making, path):
    """Whether a making's row ("new cc.Sprite", "cc.Label.createWithTTF",
    "ccui.RichText with an element") grows the class of path."""
    return re.search(r"(^|[ (])%s($|[ .(])" % re.escape(path), making) is not None


def account_bytes(out):
    """What the account said all content may hold, in bytes."""
    said = re.search(r"all loaded content may hold ([0-9.]+) (KiB|MiB|GiB)", out)
    if not said:
        return 1536 << 20
    return int(float(said.group(1)) *
               {"KiB": 1 << 10, "MiB": 1 << 20, "GiB": 1 << 30}[said.group(2)])


def row_problems(row, kind, room, code, out, resident, baseline, listed=0):
    """What is wrong with a row's game in its room (`listed`: what the
    makings' list holds beside an empty game, for a making's row)."""
    where = "%s %s" % (row, room.name)
    stopped = re.search(r"room: %s stopped at (\d+): (.*)" % re.escape(row), out)
    problems = []
    if "room: still running after" in out:
        problems.append("%s: still running after its time" % where)
    if code != 0:
        problems.append("%s: exit status %d" % (where, code))
    if not stopped:
        return problems + ["%s: the game did not run to its end" % where]
    refusal = stopped.group(2)
    cached = CACHED in refusal and stopped.group(1) == "1"
    if not cached and not any(told in refusal for told in TOLD):
        problems.append("%s: the script was not told of a refusal: %s" % (where, refusal))
    if not cached and not any(line in out for line in LINES):
        problems.append("%s: no line of the limit that was met" % where)
    if room.fitted not in out:
        problems.append("%s: the account was not fitted to the room (no %r)" % (where, room.fitted))
    if kind in KIND_LINES and KIND_LINES[kind] not in out:
        problems.append("%s: no line of %r" % (where, KIND_LINES[kind]))
    for fault in ("uncaught exception", "terminate called", "MOZ_CRASH", "bad_alloc"):
        if fault in out:
            problems.append("%s: %r" % (where, fault))
    allowed = baseline + account_bytes(out) * 3 // 2
    if resident > allowed:
        problems.append("%s: %d MiB resident, past 1.5 times the account beside the %d MiB "
                        "of an empty game" % (where, resident >> 20, baseline >> 20))
    # The other side: refused at the account, a kind's or a making's content
    # holds half of it at least, or its charge takes room the game could have
    # used.
    held = held_of_account(out, resident, baseline)
    if held is not None and listed > account_bytes(out) * MOST_LIST_SHARE_OF_ACCOUNT:
        held = None
    measured, excuse = UNDER_HALF.get(row, (None, None))
    if held is not None and held < LEAST_HELD_OF_ACCOUNT and not excuse:
        problems.append("%s: refused at the account with %d MiB resident, %.2f of it beside the "
                        "%d MiB of an empty game, less than %.2f: its charge is past twice its "
                        "cost" % (where, resident >> 20, held, baseline >> 20,
                                  LEAST_HELD_OF_ACCOUNT))
    if measured == room.key and held is not None \
            and held >= LEAST_HELD_OF_ACCOUNT + STALE_MARGIN:
        problems.append("%s: holds %.2f of the account now: take its excuse (%s) off"
                        % (where, held, excuse))
    return problems


def held_of_account(out, resident, baseline):
    """What a game refused at the account held of it beside its empty game's
    resident memory (None where the account refused nothing)."""
    if ACCOUNT_LINE not in out:
        return None
    return float(resident - baseline) / account_bytes(out)


class Slots:
    """Rows at once: at most `jobs`, and as many as the memory their rooms
    may take fits in `budget` bytes (one at least)."""

    def __init__(self, jobs, budget):
        self.jobs, self.budget = jobs, budget
        self.running, self.taken = 0, 0
        self.changed = threading.Condition()

    def take(self, weight):
        with self.changed:
            self.changed.wait_for(lambda: self.running == 0 or (
                self.running < self.jobs and self.taken + weight <= self.budget))
            self.running += 1
            self.taken += weight

    def give(self, weight):
        with self.changed:
            self.running -= 1
            self.taken -= weight
            self.changed.notify_all()


def available_memory():
    with open("/proc/meminfo") as f:
        said = re.search(r"^MemAvailable:\s+(\d+) kB", f.read(), re.M)
    return int(said.group(1)) * 1024


def options(flags):
    """The options of the command line, by name (their defaults for the
    short table when --short is given)."""
    short = "--short" in flags
    found = {"kinds": None, "rooms": None, "groups": None, "jobs": str(os.cpu_count() or 1),
             "memory": None,
             "runner": None, "seconds": str(ROOM_SECONDS),
             "seed": str(random.SystemRandom().randrange(1 << 31))}
    for flag in flags:
        name, _, value = flag[2:].partition("=")
        if name not in found and flag != "--short":
            raise SystemExit("room: unknown option %s" % flag)
        if value:
            found[name] = value
    if found["rooms"] is None and found["groups"] is None:
        found["rooms"] = str(SHORT_ROOM_KB) if short else ",".join(map(str, ALL_ROOMS_KB))
        found["groups"] = "" if short else ",".join(map(str, ALL_GROUPS_MIB))
    return short, found


def main():
    # Absolute: the runner and the games take their paths from their own roots.
    tessaro, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[-1])
    short, given = options(sys.argv[3:-1])
    rooms = [Room(kb=int(kb)) for kb in (given["rooms"] or "").split(",") if kb]
    folder, limit = own_memory_group()
    groups = (folder, limit) if folder else None
    asked_groups = [int(mib) << 20 for mib in (given["groups"] or "").split(",") if mib]
    if asked_groups and not groups:
        print("room: the memory groups are not played: %s" % limit, flush=True)
    rooms += [Room(group=bytes_) for bytes_ in asked_groups if groups]
    threads = user_threads() + THREAD_ROOM * int(given["jobs"])
    shutil.rmtree(work, ignore_errors=True)
    runner = os.path.abspath(given["runner"] or os.path.join(os.path.dirname(tessaro), "tests",
                                                             "mosaic_js_runner"))
    forms = forms_file(runner, work)
    problems, makings, classes, left = discover(tessaro, work, threads, forms)
    problems += ungrown(classes, left, [r[0] for r in rows((MAKINGS,), makings, forms)])
    if given["kinds"]:
        kinds = tuple(given["kinds"].split(","))
    elif short:
        known_rows = {row for row, _room in KNOWN_FAILURES}
        # The same sample for the same seed, so that a failing one is played
        # again by its seed.
        sample = random.Random(int(given["seed"])).sample(
            sorted(name for name in makings if MAKINGS + "." + name not in known_rows),
            min(SHORT_MAKINGS, len(makings)))
        print("room: the short table's makings by seed %s: %s" % (given["seed"], ", ".join(sample)),
              flush=True)
        kinds = SHORT_KINDS + tuple(MAKINGS + "." + name for name in sample)
    else:
        kinds = tuple(KINDS) + (MAKINGS,)
    slots = Slots(int(given["jobs"]), int(given.get("memory") or available_memory() * 3 // 4))
    lock = threading.Lock()

    def played(row, kind, script, files, room, name):
        """Plays one game in its room, as soon as there is room for it."""
        slots.take(room.weight())
        try:
            root = os.path.join(work, name, room.key)
            game = os.path.join(root, "game")
            peer = start_peer(PEERS_DIR, PEERS[kind]) if kind in PEERS else None
            try:
                if peer:
                    script = script.replace("PEER", "127.0.0.1:%d" % int(peer.stdout.readline()))
                make_script_game(game, GAME % (script, row, row) if row else script)
                if files:
                    files(game)
                code, out, resident = play(tessaro, game, root, room, threads, groups,
                                           int(given["seconds"]))
                with open(os.path.join(root, "log.txt"), "w") as f:
                    f.write(out)
                return code, out, resident
            finally:
                if peer:
                    peer.kill()
                    peer.wait()
        finally:
            slots.give(room.weight())

    # What the process holds before any content, in each room: an empty
    # game's, and for the makings a game that has built their list (the
    # forms and the list, and what the list's first calls load, are the
    # harness's, not a making's).
    empty = "cc.director.runWithScene(new cc.Scene());"
    listed = empty + (" require('%s'); require('lib/makings.js');" % FORMS_NAME)
    starts = [(room, kind, script, files) for room in rooms for kind, script, files in (
        (None, empty, None), (MAKINGS, listed, lambda game: makings_files(game, forms)))]
    with ThreadPoolExecutor(len(starts)) as pool:
        baseline = dict(zip(((room.key, kind) for room, kind, _s, _f in starts), pool.map(
            lambda start: played(None, None, start[2], start[3], start[0],
                                 "empty-%s" % (start[1] or "game"))[2], starts)))
    for (key, kind), held in sorted(baseline.items(), key=lambda b: (b[0][0], b[0][1] or "")):
        print("room: an empty game%s %s: %d MiB resident"
              % (" with the makings' list" if kind else "", key, held >> 20), flush=True)

    logs, known = [], []

    def grown(row, kind, script, files, room):
        code, out, resident = played(row, kind, script, files, room, row.replace(" ", "_"))
        making = FORMS_NAME in script
        empty = baseline[room.key, MAKINGS if making else None]
        listed = empty - baseline[room.key, None] if making else 0
        found = row_problems(row, kind, room, code, out, resident, empty, listed)
        stopped = re.search(r"room: %s stopped at (\d+): (.*)" % re.escape(row), out)
        why = KNOWN_FAILURES.get((row, room.key))
        excused = found if why else []
        held = held_of_account(out, resident, empty)
        with lock:
            print("room: %s %s: status %d, %d MiB resident%s, %s" % (
                row, room.name, code, resident >> 20,
                "" if held is None else " (%.2f of the account)" % held,
                stopped.group(0) if stopped else "no end"), flush=True)
            if found:
                logs.append("--- %s %s (status %d, %d MiB resident)\n%s" % (
                    row, room.name, code, resident >> 20, out[-3000:]))
            # Each row's end, a line of JSON, for whoever keeps the table of
            # known failures.
            with open(os.path.join(work, "rows.jsonl"), "a") as f:
                f.write(json.dumps({"row": row, "room": room.key, "status": code,
                                    "resident": resident, "held_of_account": held,
                                    "problems": found}) + "\n")
            problems.extend(p for p in found if p not in excused)
            known.extend("%s (known: %s)" % (p, why) for p in excused)
            if why and not excused:
                problems.append("%s %s: passes now: take its known failure (%s) off" % (
                    row, room.name, why))

    started = time.monotonic()
    with ThreadPoolExecutor(int(given["jobs"])) as pool:
        jobs = [(r, room) for r in rows(kinds, makings, forms) for room in rooms]
        for _ in pool.map(lambda job: grown(*job[0], job[1]), jobs):
            pass
    for line in known:
        print("room: " + line)
    return report("\n".join(logs), problems,
                  "room: %s grown to the engine's line %s, each refusal caught (%d s)"
                  % (", ".join(kinds), ", ".join(room.name for room in rooms),
                     time.monotonic() - started))


if __name__ == "__main__":
    sys.exit(main())
