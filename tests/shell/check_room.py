#!/usr/bin/env python3
"""Grows, in the real `tessaro` headless, each kind of thing a script makes,
by each road that makes or grows one (every such name of its binding table is
a road or is said not to be one), by ten times a step (10, 100, 1,000, ...)
under an address-space limit and a thread limit, until the engine refuses
one: every kind ends in a line and a
refusal the script catches, the game then ends with status 0, never with a
signal or an uncaught exception, and the process's resident memory stays
within 1.5 times what the account said all content may hold (with what the
process holds before any content).

    check_room.py TESSARO DEMO_DIR [--short] [--kinds=A,B] [--rooms=KB,KB] WORK_DIR

--short plays the short table (a few kinds under 2 GB), --kinds=A,B (a kind,
each of its roads, or one road as kind.road) and --rooms=KB,KB play the kinds
and rooms named; without them every road of every kind is played under 1, 2
and 4 GB.
"""

import json
import os
import re
import resource
import shutil
import subprocess
import sys
import threading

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
    "setString": "if (!made.labels) { made.labels = []; made.texts = [];"
                 " for (var k = 0; k < 1000; ++k) { var l = cc.Label.createWithBMFont('grid.fnt', '');"
                 " scene.addChild(l); made.labels.push(l); } } var words = Math.floor(i / 1000) + 1;"
                 " var text = made.texts[words] || (made.texts[words] = %s.repeat(words));"
                 " made.labels[i %% 1000].setString(text); made.push(i);" % LETTERS,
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
    "nesting_depth": ("var n = new cc.Node(); (made.length ? made[made.length - 1] : scene).addChild(n);"
                      " made.push(n);", None),
    "sprites": ("var s = new cc.Sprite('part.png'); scene.addChild(s); made.push(s);", sprite_files),
    "label_letters": (LABEL_ROADS, label_files),
    "draw_node": (DRAW_NODE_ROADS, None),
    "actions": ("made.push(cc.moveBy(1, cc.p(1, 1)));", None),
    "listeners": ("var l = cc.EventListener.create({event: cc.EventListener.CUSTOM,"
                  " eventName: 'e' + (i % 100), callback: function () {}});"
                  " cc.eventManager.addListener(l, 1); made.push(l);", None),
    "timers": ("made.push(setTimeout(function () {}, 1e9));", None),
    "particles_2d": ("var p = new cc.ParticleSystem(1000); p.setDuration(-1); p.setLife(100);"
                     " p.setEmissionRate(1e6); scene.addChild(p); made.push(p);", None),
    "render_textures": ("var r = new cc.RenderTexture(256, 256); scene.addChild(r); made.push(r);", None),
    "armatures": ("if (!made.read) { made.read = true; cc.spriteFrameCache.addSpriteFrame("
                  "new cc.SpriteFrame('part.png', cc.rect(0, 0, 8, 8)), 'part.png');"
                  " ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('a.json'); }"
                  " var a = new ccs.Armature('a'); if (!a) throw new Error('no armature');"
                  " scene.addChild(a); made.push(a);", armature_files),
    "textures": ("var t = cc.textureCache.addImage('t' + i + '.png'); if (!t) throw new Error('no texture');"
                 " var s = new cc.Sprite(t); s.setPosition(i % 640, 320); scene.addChild(s); made.push(s);",
                 texture_files),
    "physics_bodies": ("if (!made.space) made.space = new cp.Space();"
                       " var b = made.space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 4, {x: 0, y: 0})));"
                       " b.setPosition({x: (i % 1000) * 10, y: Math.floor(i / 1000) * 10});"
                       " made.space.addShape(new cp.CircleShape(b, 4, {x: 0, y: 0})); made.push(b);", None),
    "skeletons": ("var k = new sp.SkeletonAnimation('sk.json', 'sk.atlas');"
                  " k.setAnimation(0, 'turn', true); scene.addChild(k); made.push(k);",
                  skeleton_files),
    # A quota raised past what the file asked, on each new system: refused
    # where raised, the old quota kept.
    "particles_3d_quotas": ("var p = jsb.PUParticleSystem3D.create('fx.pu'); if (!p) throw new Error('no system');"
                            " var t = p.getChildren()[0]; t.setParticleQuota(20000);"
                            " if (t.getParticleQuota() !== 20000) throw new Error('quota ' + t.getParticleQuota());"
                            " scene.addChild(p); p.startParticleSystem(); made.push(p);",
                            particle_script_files),
    "particles_3d": ("var p = jsb.PUParticleSystem3D.create('fx.pu'); if (!p) throw new Error('no system');"
                     " scene.addChild(p); p.startParticleSystem(); made.push(p);", particle_script_files),
    # Copies of one system a script keeps, as a game fills a screen with one effect.
    "particles_3d_copies": ("if (!made.first) { made.first = jsb.PUParticleSystem3D.create('fx.pu');"
                            " made.first.retain(); } var p = made.first.clone();"
                            " if (!p) throw new Error('no copy');"
                            " scene.addChild(p); p.startParticleSystem(); made.push(p);",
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
    "sockets": ("var w = new WebSocket('ws://PEER/'); w.onerror = function () {}; made.push(w);", None),
    "local_storage": ("sys.localStorage.setItem('k' + i, 'v'.repeat(10000)); made.push(i);", None),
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

# What the engine says when it refuses a kind, and what the script is told.
LINES = ("past the limit of", "past the most of", "script heap ran out of memory")
TOLD = ("Refused:", "out of memory")

ALL_ROOMS_KB = (1000000, 2000000, 4000000)
SHORT_ROOM_KB = 2000000
# Of the draw node, its segments, its triangles and its points (`make room`
# takes every road); of the label, the road that grows one.
SHORT_KINDS = ("nodes", "nesting_depth", "sprites", "draw_node.drawSegment", "draw_node.drawTriangle",
               "draw_node.drawPoint", "label_letters.setString", "actions", "listeners", "timers",
               "render_textures", "armatures", "sockets", "local_storage")
# Threads the game's user may start beyond those it runs now: the engine's
# own threads (the GL driver's, the audio's, the network's) fit it.
THREAD_ROOM = 256
# A room ends in seconds when its kind meets the account where it is made;
# one that does not may run on for many minutes before the process runs out.
ROOM_SECONDS = 180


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


def play(tessaro, game, root, kb, threads):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (kb * 1024, kb * 1024))
        resource.setrlimit(resource.RLIMIT_NPROC, (threads, threads))
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"))
    args = [tessaro, "--resources", game, "--writable", os.path.join(root, "writable"), "--headless",
            "--fixed-step", "--frames", "3"]
    run = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                           preexec_fn=limit)
    # A game that runs on past its room is ended, and said, not waited for.
    watchdog = threading.Timer(ROOM_SECONDS, run.kill)
    watchdog.start()
    out = run.stdout.read().decode("utf-8", "replace")
    _pid, status, usage = os.wait4(run.pid, 0)
    ran_out = not watchdog.is_alive()
    watchdog.cancel()
    run.returncode = os.waitstatus_to_exitcode(status)
    if ran_out:
        out += "\nroom: still running after %d s, ended\n" % ROOM_SECONDS
    return run.returncode, out, usage.ru_maxrss * 1024


def rows(kinds):
    """The rows of the kinds named (a kind, or one road of it as
    "kind.road"): (row, kind, script, files) for each road."""
    found = []
    for name in kinds:
        kind, _, only = name.partition(".")
        make, files = KINDS[kind]
        roads = make if isinstance(make, dict) else {"": make}
        for road, script in roads.items():
            if not only or road == only:
                found.append((kind + "." + road if road else kind, kind, script, files))
        if only and only not in roads:
            raise SystemExit("room: %s has no road %r" % (kind, only))
    return found


def unlisted_roads(tessaro, work, threads):
    """What the binding tables name that makes or grows an object of a kind
    and is neither a road of it nor said not to be one."""
    game = os.path.join(work, "roads", "game")
    script = "cc.director.runWithScene(new cc.Scene());\n"
    for kind, names in BINDING_ROADS.items():
        for holder, pattern in names:
            script += ("cc.log('room roads: %s ' + Object.getOwnPropertyNames(%s).filter(function (n)"
                       " { return /%s/.test(n); }).join(' '));\n" % (kind, holder, pattern))
    make_script_game(game, script)
    _code, out, _resident = play(tessaro, game, os.path.join(work, "roads"), SHORT_ROOM_KB, threads)
    problems = []
    for kind in BINDING_ROADS:
        said = re.findall(r"^room roads: %s (.*)$" % kind, out, re.M)
        if len(said) != len(BINDING_ROADS[kind]):
            problems.append("%s: the binding tables' names were not read: %s" % (kind, out[-2000:]))
        roads = KINDS[kind][0]
        for name in " ".join(said).split():
            if name not in roads and name not in NOT_ROADS.get(kind, {}):
                problems.append("%s: the binding's %s makes or grows one and is no road of the room"
                                % (kind, name))
    return problems


def account_bytes(out):
    """What the account said all content may hold, in bytes."""
    said = re.search(r"all loaded content may hold ([0-9.]+) (KiB|MiB|GiB)", out)
    if not said:
        return 1536 << 20
    return int(float(said.group(1)) * {"KiB": 1 << 10, "MiB": 1 << 20, "GiB": 1 << 30}[said.group(2)])


def main():
    tessaro, work = sys.argv[1], sys.argv[-1]
    flags = sys.argv[3:-1]
    short = "--short" in flags
    kinds = SHORT_KINDS if short else tuple(KINDS)
    rooms = (SHORT_ROOM_KB,) if short else ALL_ROOMS_KB
    for flag in flags:
        if flag.startswith("--kinds="):
            kinds = tuple(flag[len("--kinds="):].split(","))
        if flag.startswith("--rooms="):
            rooms = tuple(int(kb) for kb in flag[len("--rooms="):].split(","))
    threads = user_threads() + THREAD_ROOM
    problems, logs = [], []
    # What the process holds before any content, under each room.
    shutil.rmtree(work, ignore_errors=True)
    empty = os.path.join(work, "empty", "game")
    make_script_game(empty, "cc.director.runWithScene(new cc.Scene());")
    baseline = {}
    for kb in rooms:
        _code, _out, baseline[kb] = play(tessaro, empty, os.path.join(work, "empty", str(kb)), kb,
                                         threads)
    problems += unlisted_roads(tessaro, work, threads)
    for row, kind, make, files in rows(kinds):
        for kb in rooms:
            where = "%s under %d kB" % (row, kb)
            game = os.path.join(work, row, str(kb), "game")
            peer = start_peer(PEERS_DIR, PEERS[kind]) if kind in PEERS else None
            try:
                if peer:
                    make = make.replace("PEER", "127.0.0.1:%d" % int(peer.stdout.readline()))
                make_script_game(game, GAME % (make, row, row))
                if files:
                    files(game)
                code, out, resident = play(tessaro, game, os.path.join(work, row, str(kb)), kb, threads)
            finally:
                if peer:
                    peer.kill()
                    peer.wait()
            logs.append("--- %s (status %d, %d MiB resident)\n%s" % (where, code, resident >> 20,
                                                                     out[-3000:]))
            stopped = re.search(r"room: %s stopped at (\d+): (.*)" % re.escape(row), out)
            print("room: %s: status %d, %d MiB resident, %s" % (
                where, code, resident >> 20, stopped.group(0) if stopped else "no end"), flush=True)
            if "room: still running after" in out:
                problems.append("%s: still running after %d s" % (where, ROOM_SECONDS))
            if code != 0:
                problems.append("%s: exit status %d" % (where, code))
            if not stopped:
                problems.append("%s: the game did not run to its end" % where)
                continue
            refusal = stopped.group(2)
            if not any(told in refusal for told in TOLD):
                problems.append("%s: the script was not told of a refusal: %s" % (where, refusal))
            if not any(line in out for line in LINES):
                problems.append("%s: no line of the limit that was met" % where)
            if kind in KIND_LINES and KIND_LINES[kind] not in out:
                problems.append("%s: no line of %r" % (where, KIND_LINES[kind]))
            for fault in ("uncaught exception", "terminate called", "MOZ_CRASH", "bad_alloc"):
                if fault in out:
                    problems.append("%s: %r" % (where, fault))
            allowed = baseline[kb] + account_bytes(out) * 3 // 2
            if resident > allowed:
                problems.append("%s: %d MiB resident, past 1.5 times the account beside the %d MiB "
                                "of an empty game" % (where, resident >> 20, baseline[kb] >> 20))
    return report("\n".join(logs), problems,
                  "room: %s grown to the engine's line under %s kB, each refusal caught"
                  % (", ".join(kinds), ", ".join(map(str, rooms))))


if __name__ == "__main__":
    sys.exit(main())
