#!/usr/bin/env python3
"""Times, in the real `tessaro` headless at a fixed step, what each kind a
script makes costs as the count grows: the making of n, K frames of them and
their removal, at n = N, 10N and 100N, on the script's own clock (Date.now).
A cost in proportion to the work grows tenfold from 10N to 100N; a row whose
100N costs more than RATIO times its 10N (beyond NOISE_MS) fails.

The kinds are the room's (check_room.py: its `rows` and `KINDS`), the shapes
below whose walks once cost more than their count (schedules on one node and
one schedule on many, nested parallax nodes, scroll views and protected
nodes, 3D sprites of one file), each making of tests/js/lib/makings.js, and
calibration rows of a known cost that the check must call right.

    room_costs.py TESSARO DEMO_DIR [--short] [--kinds=A,B] WORK_DIR

--short plays the short table, --kinds=A,B the rows named (a room kind, a
shape, "makings" or one making as "makings.NAME", "calibration"); without
them every row is played.
"""

import os
import re
import shutil
import subprocess
import sys

import check_room
from script_game import make_script_game, report, start_peer

HERE = os.path.dirname(os.path.abspath(__file__))
MAKINGS_JS = os.path.join(HERE, "..", "js", "lib", "makings.js")

# A linear cost grows 10x from 10N to 100N, n log n about 12x, a quadratic
# one 100x: 30x leaves room for the caches and the allocator growing with the
# count and still calls n^1.5 (31.6x) failing.
RATIO = 30
# Below this the clock (whole milliseconds), a collection and the other
# processes of a shared machine say more than the cost: a row's 100N must
# pass RATIO times its 10N by this much to fail.
NOISE_MS = 60
# Plays again of a row whose finding is not the one expected of it.
REPLAYS = 2
# Frames timed after the making, each a visit and draw of what was made.
FRAMES = 3
# A play of one size ends in seconds when its costs are in proportion; one
# quadratic at 100N may run for minutes, and is ended and said.
PLAY_SECONDS = 120

# The room's kinds take one more of the kind into `made`; these are the
# sizes their N starts at (the default for a kind not named), so that 100N
# fits the account with room to spare.
ROOM_BASE = {
    "nodes": 1000, "nesting_depth": 500, "sprites": 1000, "actions": 1000, "listeners": 1000,
    "timers": 1000, "draw_node": 1000, "label_letters": 100, "particles_2d": 10,
    "render_textures": 10, "armatures": 5, "textures": 10, "physics_bodies": 500,
    "skeletons": 20, "particles_3d": 5, "particles_3d_quotas": 1, "particles_3d_copies": 5,
    "requests": 10, "sockets": 1, "local_storage": 10,
}
DEFAULT_BASE = 100

# How a kind's objects are removed when taking them out of the scene and
# dropping them is not all (the script's `made` and `scene` as they are).
ROOM_REMOVALS = {
    "timers": "made.forEach(function (t) { clearTimeout(t); });",
    "local_storage": "made.forEach(function (i) { sys.localStorage.removeItem('k' + i); });",
    "draw_node": "if (made.node) made.node.clear();",
    "physics_bodies": "if (made.space) made.forEach(function (b) { made.space.removeBody(b); });",
}
# Every kind's objects: out of the scene one by one from the last made (a
# chain's deepest first), listeners off the dispatcher, requests and sockets
# ended; the rest dropped.
REMOVE_EACH = """for (var r = made.length - 1; r >= 0; --r) {
    var x = made[r];
    if (x instanceof cc.Node) { if (__isObjectValid(x) && x.getParent()) x.removeFromParent(true); }
    else if (x instanceof cc.EventListener) cc.eventManager.removeListener(x);
    else if (typeof XMLHttpRequest !== "undefined" && x instanceof XMLHttpRequest) x.abort();
    else if (typeof WebSocket !== "undefined" && x instanceof WebSocket) x.close();
}
scene.removeAllChildren(true);"""

# The shapes whose walks once cost more than their count: (N, making of one
# more into `made`, removal, files).
ONE_NODE = "if (!made.node) { made.node = new cc.Node(); scene.addChild(made.node); }"
PARENT = "var parent = made.length ? made[made.length - 1] : scene;"
SHAPES = {
    # Distinct closures on one node, each unscheduled one by one.
    "schedule_closures": (1000, ONE_NODE + " var f = function () {}; made.node.schedule(f, 1e6);"
                          " made.push(f);",
                          "made.forEach(function (f) { made.node.unschedule(f); });", None),
    # One method of the nodes' prototype on each of n nodes.
    "schedule_one_method": (500, "var n = new cc.Node(); n.tick = tick; scene.addChild(n);"
                            " n.schedule(n.tick, 1e6); made.push(n);",
                            "made.forEach(function (n) { n.unschedule(n.tick); });" + REMOVE_EACH,
                            None),
    # Every node's schedules go with it when it is removed.
    "scheduled_nodes_removed": (500, "var n = new cc.Node(); scene.addChild(n);"
                                " n.schedule(function () {}, 1e6); made.push(n);", REMOVE_EACH,
                                None),
    "parallax_chain": (100, PARENT + " var p = new cc.ParallaxNode();"
                       " if (parent === scene) scene.addChild(p);"
                       " else parent.addChild(p, 0, cc.p(0.5, 0.5), cc.p(1, 1)); made.push(p);",
                       REMOVE_EACH, None),
    "scroll_view_nest": (20, PARENT + " var s = new ccui.ScrollView(); s.setContentSize(64, 64);"
                         " parent.addChild(s); made.push(s);", REMOVE_EACH, None),
    "protected_chain": (100, PARENT + " var p = new cc.ProtectedNode();"
                        " if (parent === scene) scene.addChild(p);"
                        " else parent.addProtectedChild(p);"
                        " made.push(p);", REMOVE_EACH, None),
    # Nodes whose parts are linked below a part before each is added to the
    # scene, as a widget's making links its own: the scene's records of the
    # levels below it are then stale at every add.
    "parts_then_scene": (200, "var w = new cc.Node(), part = new cc.Node(); w.addChild(part);"
                         " part.addChild(new cc.Node()); scene.addChild(w); made.push(w);",
                         REMOVE_EACH, None),
    # A chain made from the bottom up, each new node the parent of the last
    # one, the top added to the scene at the end.
    "chain_from_the_bottom": (500, "var n = new cc.Node();"
                              " if (made.length) n.addChild(made[i - 1]);"
                              " made.push(n); if (i === N - 1) scene.addChild(n);",
                              REMOVE_EACH, None),
    # Text fields, each a delegate of the on-screen keyboard while it lives.
    "text_fields": (200, "var t = new ccui.UICCTextField(); scene.addChild(t); made.push(t);",
                    REMOVE_EACH, None),
    "sprite3d": (300, "var s = jsb.Sprite3D.create('tri.obj');"
                 " if (!s) throw new Error('no sprite');"
                 " s.setPosition(i % 64, 0); scene.addChild(s); made.push(s);",
                 REMOVE_EACH, lambda game: triangle_obj(game)),
}
# Calibration rows, timed: the i-th making takes steps * (i + 1)^p turns of
# a script loop, so that a row costs n^(p+1); (p, whether the check must
# call it failing, N, steps). Each N and steps make 10N cost tens of
# milliseconds, past the noise, and 100N a second or two.
CALIBRATION = {"linear": (0.0, False, 20000, 40), "quadratic": (1.0, True, 100, 20)}
# Rows of known times (one phase at 10N and 100N, in ms) and whether the
# check must call them out of line, judged before any play: a time ratio
# near the bound is too noisy to be played, so these hold the bound itself
# (a ratio loosened to twice RATIO lets n^1.65 through, a noise floor
# dropped calls the clock's own step a cost).
KNOWN_VERDICTS = (
    ("linear", 100, 1000, False),
    ("n log n", 100, 1200, False),
    ("10N within the clock's step", 1, 80, False),
    ("n^1.65, between RATIO and twice it", 100, 4470, True),
    ("quadratic", 100, 10000, True),
)
# The loop is warmed before the clock starts, so that the script engine's
# optimizing compiler, which the larger sizes would reach sooner, costs
# every size the same.
CALIBRATION_PRELUDE = """function work(steps) {
    var sum = 0;
    for (var k = 0; k < steps; ++k) sum += k & 7;
    return sum;
}
for (var w = 0; w < 2000; ++w) work(20000);"""

MAKINGS_BASE = 100
# Makings whose 100N at MAKINGS_BASE would pass a count the engine bounds,
# by a word of their name: a transition holds three scenes' cameras, of
# the 4,096 a game may have alive (ContentLimits::kMostCameras).
MAKINGS_BASES = (("Transition", 10),)

SHORT = ("calibration", "schedule_closures", "parallax_chain", "protected_chain",
         "scroll_view_nest", "sprite3d", "parts_then_scene", "text_fields", "sprites")

GAME = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var made = [], n = %(n)d, N = n, frame = 0, marks = {};
function tick() {}
%(prelude)s
function makeOne(i) { %(make)s }
function removeAll() { %(remove)s }
function say(text) { cc.log("costs: %(row)s " + n + " " + text); }
var clock = {update: function () {
    frame += 1;
    try {
        if (frame === 1) {
            var t = Date.now();
            for (var i = 0; i < n; ++i) makeOne(i);
            marks.make = Date.now() - t;
            marks.frames = Date.now();
        } else if (frame === 1 + %(frames)d) {
            marks.frame = Date.now() - marks.frames;
            marks.remove = Date.now();
            removeAll();
            made = [];
        } else if (frame === 2 + %(frames)d) {
            marks.remove = Date.now() - marks.remove;
            say("make " + marks.make + " frames " + marks.frame + " remove " + marks.remove);
            cc.director.getScheduler().unscheduleUpdate(clock);
        }
    } catch (e) {
        say("refused at frame " + frame + " with " + made.length + " made: " + e);
        cc.director.getScheduler().unscheduleUpdate(clock);
    }
}};
cc.director.getScheduler().scheduleUpdateForTarget(clock, 0, false);
"""
PHASES = ("make", "frames", "remove")


def triangle_obj(game):
    with open(os.path.join(game, "tri.obj"), "w") as f:
        f.write("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n")


# The file that gives a game the toolkit's forms, which the makings' list
# reads (check_room.forms_file writes it once a run).
FORMS = {}


def makings_files(game):
    check_room.makings_files(game, FORMS["file"])


def makings_prelude():
    return "require('%s'); var makings = require('lib/makings.js');" % check_room.FORMS_NAME


def calibration_make(p, steps):
    return "made.push(work(Math.floor(%d * Math.pow(i + 1, %r))));" % (steps, p)


class Row:
    def __init__(self, name, base, make, remove, files=None, prelude="", peer=None,
                 expect_fail=False):
        self.name, self.base, self.make, self.remove = name, base, make, remove
        self.files, self.prelude, self.peer, self.expect_fail = files, prelude, peer, expect_fail


def room_rows(kinds):
    """The rows of the room's kinds: check_room.rows gives each road of a
    kind as (row, kind, script, files)."""
    peers = getattr(check_room, "PEERS", {})
    found = []
    for row, kind, script, files in check_room.rows(kinds):
        remove = ROOM_REMOVALS.get(kind, "") + REMOVE_EACH
        found.append(Row(row, ROOM_BASE.get(kind, DEFAULT_BASE), script, remove, files,
                         peer=peers.get(kind)))
    return found


def making_names(tessaro, work):
    """The names of tests/js/lib/makings.js's makings, as a game reads them."""
    root = os.path.join(work, "makings-names")
    shutil.rmtree(root, ignore_errors=True)
    game = os.path.join(root, "game")
    # A name a line: one line of them all would pass what a log line holds.
    make_script_game(game, makings_prelude() +
                     "\ncc.director.runWithScene(new cc.Scene());\n"
                     "makings.list.forEach(function (m) { cc.log('costs making: ' + m[0]); });\n"
                     "cc.log('costs makings: ' + makings.list.length);\n")
    makings_files(game)
    _code, out = play(tessaro, game, root, 3)
    said = re.search(r"^costs makings: (\d+)$", out, re.M)
    names = re.findall(r"^costs making: (.*)$", out, re.M)
    if not said or len(names) != int(said.group(1)):
        raise SystemExit("costs: the makings' names were not read:\n" + out[-3000:])
    return names


def making_rows(names, only=None):
    found = []
    for index, name in enumerate(names):
        if only is not None and name != only:
            continue
        make = ("var m = makings.list[%d][1](); if (!m) throw new Error('made nothing');"
                " if (m instanceof cc.Node) scene.addChild(m); made.push(m);" % index)
        base = next((b for word, b in MAKINGS_BASES if word in name), MAKINGS_BASE)
        found.append(Row("makings." + name, base, make, REMOVE_EACH, makings_files,
                         prelude=makings_prelude()))
    if only is not None and not found:
        raise SystemExit("costs: makings.js has no making %r" % only)
    return found


def named_rows(tessaro, work, names):
    rows, room, makings = [], [], []
    for name in names:
        kind, _, only = name.partition(".")
        if kind == "calibration":
            for cal, (p, fails, base, steps) in CALIBRATION.items():
                if not only or only == cal:
                    rows.append(Row("calibration." + cal, base, calibration_make(p, steps), "",
                                    prelude=CALIBRATION_PRELUDE, expect_fail=fails))
        elif kind == "makings":
            if os.path.exists(MAKINGS_JS):
                if "file" not in FORMS:
                    runner = os.path.join(os.path.dirname(tessaro), "tests", "mosaic_js_runner")
                    FORMS["file"] = check_room.forms_file(runner, work)
                makings = makings or making_names(tessaro, work)
                rows += making_rows(makings, only or None)
        elif kind in SHAPES:
            base, make, remove, files = SHAPES[kind]
            rows.append(Row(kind, base, make, remove, files))
        else:
            room.append(name)
    return rows + (room_rows(room) if room else [])


def play(tessaro, game, root, frames):
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"), ALSOFT_DRIVERS="null")
    args = [tessaro, "--resources", game, "--writable", os.path.join(root, "writable"),
            "--headless", "--fixed-step", "--frames", str(frames)]
    try:
        run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             timeout=PLAY_SECONDS)
    except subprocess.TimeoutExpired as e:
        return None, (e.stdout or b"").decode("utf-8", "replace") + \
            "\ncosts: still running after %d s, ended\n" % PLAY_SECONDS
    return run.returncode, run.stdout.decode("utf-8", "replace")


class Refused(Exception):
    """The row's making was refused by the engine at a size, caught by the
    script (a file the fixture lacks, a class that cannot be made alone, the
    account's line): the row is named with the refusal, not timed."""


def time_size(tessaro, row, n, work):
    """(make, frames, remove) in milliseconds for n of the row, or a
    problem."""
    root = os.path.join(work, row.name, str(n))
    shutil.rmtree(root, ignore_errors=True)
    game = os.path.join(root, "game")
    peer = start_peer(check_room.PEERS_DIR, row.peer) if row.peer else None
    try:
        make = row.make
        if peer:
            make = make.replace("PEER", "127.0.0.1:%d" % int(peer.stdout.readline()))
        make_script_game(game, GAME % {"n": n, "prelude": row.prelude, "make": make,
                                       "remove": row.remove, "row": row.name, "frames": FRAMES})
        if row.files:
            row.files(game)
        code, out = play(tessaro, game, root, FRAMES + 4)
    finally:
        if peer:
            peer.kill()
            peer.wait()
    said = re.search(r"^costs: %s %d make (\d+) frames (\d+) remove (\d+)$"
                     % (re.escape(row.name), n), out, re.M)
    refused = re.search(r"^costs: %s %d (refused at .*)$" % (re.escape(row.name), n), out, re.M)
    if code == 0 and refused:
        raise Refused("at %d: %s" % (n, refused.group(1)))
    if code != 0 or not said:
        return None, "%s at %d: status %s, %s" % (row.name, n, code, out[-1500:])
    return tuple(int(v) for v in said.groups()), None


def verdict_problems():
    """Where the check would call a row of known times wrongly."""
    problems = []
    for name, t10, t100, fails in KNOWN_VERDICTS:
        if bool(out_of_line([(0, 0, 0), (t10, 0, 0), (t100, 0, 0)])) != fails:
            problems.append("the check calls the %s cost (%d ms at 10N, %d at 100N) %s" % (
                name, t10, t100, "in proportion" if fails else "out of line"))
    return problems


def out_of_line(times):
    """The phases whose 100N costs more than RATIO times their 10N beyond
    the noise."""
    return [phase for k, phase in enumerate(PHASES)
            if times[2][k] > RATIO * times[1][k] + NOISE_MS]


def time_row(tessaro, row, work):
    """The row's times at N, 10N and 100N, the phases out of line, and a
    problem. A row whose finding is not the one expected of it is played
    again at 10N and 100N and the faster of each kept, so that a busy moment
    of the machine is not called a cost (nor hides a calibration's)."""
    sizes = (row.base, 10 * row.base, 100 * row.base)
    times = []
    for n in sizes:
        t, problem = time_size(tessaro, row, n, work)
        if problem:
            return sizes, times, [], problem
        times.append(t)
    for _again in range(REPLAYS):
        if bool(out_of_line(times)) == row.expect_fail:
            break
        for k in (1, 2):
            again, problem = time_size(tessaro, row, sizes[k], work)
            if problem:
                return sizes, times, [], problem
            times[k] = tuple(min(a, b) for a, b in zip(times[k], again))
    return sizes, times, out_of_line(times), None


def main():
    tessaro, work = sys.argv[1], sys.argv[-1]
    flags = sys.argv[3:-1]
    names = SHORT if "--short" in flags else \
        ("calibration",) + tuple(SHAPES) + ("makings",) + tuple(check_room.KINDS)
    for flag in flags:
        if flag.startswith("--kinds="):
            names = tuple(flag[len("--kinds="):].split(","))
    os.makedirs(work, exist_ok=True)
    problems, lines, untimed = verdict_problems(), [], []
    for row in named_rows(tessaro, work, names):
        try:
            sizes, times, late, problem = time_row(tessaro, row, work)
        except Refused as refusal:
            line = "costs: %-40s not timed, its making refused %s" % (row.name, refusal)
            print(line, flush=True)
            untimed.append(line)
            if row.expect_fail or row.name.startswith("calibration."):
                problems.append(line)
            continue
        shown = "  ".join("%d: %s" % (n, "/".join(map(str, t))) for n, t in zip(sizes, times))
        line = "costs: %-40s make/frames/remove ms  %s%s" % (
            row.name, shown, ("  OUT OF LINE: " + ", ".join(late)) if late else "")
        print(line, flush=True)
        lines.append(line)
        if problem:
            problems.append(problem)
        elif late and not row.expect_fail:
            problems.append("%s: %s grow faster than the count (more than %dx from %d to %d)"
                            % (row.name, ", ".join(late), RATIO, sizes[1], sizes[2]))
        elif row.expect_fail and not late:
            problems.append("%s: a cost known to grow faster than the count was not called out of "
                            "line" % row.name)
    return report("\n".join(lines + untimed), problems,
                  "costs: %d rows in proportion to their count%s" % (
                      len(lines), "".join("\n" + line for line in untimed)))


if __name__ == "__main__":
    sys.exit(main())
