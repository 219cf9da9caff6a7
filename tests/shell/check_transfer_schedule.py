#!/usr/bin/env python3
"""Seeded schedules of transfers played through the real `tessaro`, headless,
against loopback peers, with an oracle.

A seed makes a schedule over the roads a game has: XHRs with and without a
`timeout` and an `abort()` at a random moment (some in the very turn they
are sent), remote images (`jsb.loadRemoteImg`, a download each), socket.io
connects and WebSockets, to peer paths that answer at once, trickle, hold,
close, reset or go silent. Three peers: `pinned`, whose six places are taken
by requests held for the whole run; `busy`, the paths that hold or fail;
`fast`, which answers at once. The oracle:
- every request hears its end exactly once (none twice; a held one that is
  never given up, none);
- a request aborted before it was sent (in the turn it was sent, its host's
  places taken) never reaches its peer;
- one aborted or timed out is closed at its peer within a second;
- a request to the fast peer reaches it within a second of being sent,
  whatever the others do; a socket.io connect to the pinned peer hears its
  answer within a second (its handshake does not wait behind XHRs);
- no peer ever holds more than six requests at once (a host's places);
- the process's threads never pass the ones it had before the first
  transfer by more than the transfer engine's one, the image decoder's one,
  the task pool's workers the hot update starts and one a WebSocket (a
  socket.io handshake that is not answered opens none);
- its resident memory grows by less than MEMORY_GROWTH.
Requests as games write them again (exchange_steps, check_exchanges): an
XHR opened and sent again from inside each of its handlers (the handlers of
the binding's own table), one object re-used for a chain of exchanges, from
its onloadend or the turn after, with an abort() after an end between, and
storms of open, send, abort in one turn, each followed by a request to the
fast peer. Their oracle: every exchange hears its events exactly once in
the standard's order (cut only where the game opened it again), an abort()
after an end is heard as nothing, a storm's every cycle one onloadstart,
onabort, onloadend, none of a storm to the pinned peer reaches it, and the
request after it reaches the fast peer within a second. The CTest seeds
must reach every such pattern (exchange_patterns), or the check fails.
A failing seed prints itself and how to replay it; add it to SEEDS.
Before the seeds, a burst of connections to a stopped HTTP peer must all
be taken by its kernel (burst_problems): past its listen backlog a SYN
waits a second to be sent again, which the oracle would take for the
engine's.

    check_transfer_schedule.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
        [--npm NPM_DIR] [--seeds A,B,...] [--count N --first F]

With --npm (where install_npm.sh puts the npm peers) a live socket.io 1.7.4
peer joins: links to it emit echoes, and at a seeded moment it is stopped
(SIGSTOP, as a network cut looks). Each link up then is told within the
heartbeat the peer announces (pingInterval + pingTimeout), and every echo is
heard once, those asked while the peer answered surely. Every seed also
plays a small hot update (cc.AssetsManager) from a loopback https peer at a
seeded moment: it finishes once, each file is told updated once, and the
files land whole.

Every seed also meets crowds of other hosts (crowd_peer.py): tens to
thousands that hold, trickle, fail or redirect to one trickling host, given
their requests in one moment, with socket.io handshakes among them (more to
one held host than its places) and handshakes whose heartbeat no link can
keep; probes to the fast peer follow them. The oracle adds: a probe reaches
the fast peer within a frame of being sent and loads within a second, and
so does every socket.io handshake to it; a host never holds more than its
places of handshakes, and one asked for more holds all of them; a refused
heartbeat is heard as one error within a second. Beside the holding crowd
the game's own server (a fourth peer, `own`) is asked once and, when that
is answered, six times at once, answers that take 0.4 s: all six
reach it within a frame, the places of all being held. The live peer's heartbeat
is seeded. The CTest seeds must reach every crowd, heartbeat and refusal
(the check fails when they stop).
"""

import json
import os
import random
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.request

from check_websocket_threads import sanitized
from script_game import make_script_game, start_peer
from update_files import manifest, start_https_peer, write

# The seeds CTest plays (each a few seconds), failing seeds kept as fixtures.
SEEDS = [1, 2, 3, 7]
# How long a schedule sends for, in ms, and how long the game then waits
# for the ends before it says it is done.
SPAN_MS = 3000
GRACE_MS = 4000
MOST_PER_HOST = 6
# Every road's end within a second of what the oracle times it from.
WITHIN = 1.0
MEMORY_GROWTH = 64 << 20
CLOSE_SEEN = 0.05
RUN_SECONDS = 60

BUSY_PATHS = ["trickle?ms=200", "silent", "close", "reset"]
# A frame, the pipe and a loaded machine beside that limit.
TOLD_MARGIN = 1.0
# An echo asked this long before the peer stops is surely answered.
ECHO_MARGIN = 0.3
# The live peer's namespaces that echo.
SIO_NAMESPACES = ["", "/room"]

MAIN_JS = r"""
var plan = %(plan)s;
var started = Date.now(), next = 0, live = {}, said = false;
function say(s) { cc.log("transfer: " + s); }
function ended(id, what) { say("end " + id + " " + what + " " + Date.now()); }
function xhr(step) {
    var x = new XMLHttpRequest();
    ["onabort", "onerror", "onload", "ontimeout"].forEach(function (n) {
        x[n] = function () {
            delete live[step.id];
            ended(step.id, n.substring(2));
            // The steps sent once this one is answered.
            if (n == "onload") plan.forEach(function (s) { if (s.after == step.id) xhr(s); });
        };
    });
    x.open("GET", step.url);
    if (step.timeout) x.timeout = step.timeout;
    say("sent " + step.id + " " + Date.now());
    x.send();
    if (step.abortNow) { say("gaveup " + step.id + " " + Date.now()); x.abort(); return; }
    if (step.abortAfter >= 0) live[step.id] = {x: x, at: Date.now() - started + step.abortAfter};
}
function launch(step) {
    if (step.after) return;
    if (step.road == "xhr") return xhr(step);
    if (step.road in EXCHANGE_ROADS) return exchanges(step);
    say("sent " + step.id + " " + Date.now());
    if (step.road == "img") {
        jsb.loadRemoteImg(step.url, function (ok) { ended(step.id, ok ? "image" : "noimage"); });
    } else if (step.road == "sio") {
        var s = SocketIO.connect(step.url);
        s.on("connect", function () { ended(step.id, "connect"); });
        s.on("error", function () { ended(step.id, "error"); });
        s.on("disconnect", function () { ended(step.id, "disconnect"); });
    } else if (step.road == "live") {
        var link = SocketIO.connect(step.url), down = false;
        link.on("connect", function () {
            say("up " + step.id + " " + Date.now());
            for (var k = 0; k < step.emits; ++k) setTimeout(function (k) {
                if (down) return;
                say("emit " + step.id + "-" + k + " " + Date.now());
                link.emit("echo", step.id + "-" + k);
            }, k * step.gap, k);
        });
        // A string argument reaches the script as its JSON text.
        link.on("echo", function (data) { say("echo " + JSON.parse(data) + " " + Date.now()); });
        link.on("disconnect", function () { down = true; ended(step.id, "disconnect"); });
    } else if (step.road == "update") {
        var am = new cc.AssetsManager("res/project.manifest",
                                      jsb.fileUtils.getWritablePath() + "update");
        am.retain();
        var ends = {8: "finished", 9: "failed", 0: "nolocal", 1: "nomanifest", 2: "badmanifest",
                    4: "uptodate",
                    10: "undecompressed"};
        var heard = cc.EventListenerAssetsManager.create(am, function (e) {
            var code = e.getEventCode();
            if (code == 5) return;
            say("update " + code + " " + (e.getAssetId() || "-") + " " + Date.now());
            if (code in ends) ended(step.id, ends[code]);
        });
        cc.director.getEventDispatcher().addEventListenerWithFixedPriority(heard, 1);
        am.update();
    } else if (step.road == "silence") {
        say("silence " + Date.now());
    } else if (step.road == "ws") {
        var w = new WebSocket(step.url);
        w.onclose = function () { ended(step.id, "close"); };
    }
}
%(exchanges_js)s
var scene = new cc.Scene();
var frames = 0;
scene.schedule(function () {
    if (++frames == 2) say("ready " + Date.now());
    if (frames < 3) return;
    var now = Date.now() - started;
    while (next < plan.length && plan[next].t <= now) launch(plan[next++]);
    for (var id in live) {
        if (live[id].at <= now) {
            var x = live[id].x;
            delete live[id];
            say("gaveup " + id + " " + Date.now());
            x.abort();
        }
    }
    if (!said && now > %(span)d + %(grace)d) { said = true; say("done " + Date.now()); }
});
cc.director.runWithScene(scene);
"""


# --- Crowds of other hosts beside the one that answers -------------------
# Kept apart from the rest of the schedule: their own random stream (the
# seed's, salted), their own steps and checks.
CROWD_SALT = 0x5EED105
CROWD_KINDS = ["hold", "trickle", "fail", "redirect"]
# Hosts in a crowd by its size class; each kind's classes (a held or
# trickling host costs a connection and its buffers the whole run, a
# failing one nothing once refused).
CROWD_SIZES = {"tens": (10, 40), "hundreds": (100, 200), "thousands": (1000, 1500)}
CROWD_CLASSES = {"hold": ["tens", "hundreds"], "trickle": ["tens", "hundreds"],
                 "fail": ["tens", "hundreds", "thousands"], "redirect": ["tens", "hundreds"]}
# Requests a crowd's host is given: all six of its places while there are
# tens of hosts (eleven such fill the 64 of all), fewer past.
CROWD_REQUESTS = {"tens": 6, "hundreds": 2, "thousands": 1}
# Handshakes sent at once to one held host: more than its places.
HANDSHAKES_AT_A_HOST = (MOST_PER_HOST + 1, MOST_PER_HOST + 3)
# A probe sent this long after its crowd, in ms.
PROBE_AFTER_MS = [0, 30, 400]
# Beside the holding crowd (which holds every place of all for the rest of
# the run) the game's own server, once it has answered, is sent as many
# requests as a host has places in one moment, each answered this long
# after it came: all of them must start within STARTED_WITHIN. Sent one
# at a time, the second would start only as the first ends. Not half a
# second: a wait of the peers' own poll (Python's server loop polls every
# 0.5 s) would look the same as one of the engine's.
OWN_ANSWER_MS = 400
# Within a frame, with the loopback and a loaded machine beside it.
STARTED_WITHIN = 0.25
LOADED_WITHIN = 1.0
# Beside a crowd of hundreds the engine acts only on the sockets that moved,
# but their bytes come in bursts (hundreds of sockets every 200 ms, some
# 50 us each on the transfer thread) and the crowd's peer shares the cores:
# two cores give a probe 0.1 to 0.2 s, a heavily loaded machine up to 0.4.
STARTED_WITHIN_HUNDREDS = 0.5
# Beside a crowd of thousands of failing hosts the engine is busy with their
# refusals (each a socket made, refused, ended and the host's next begun),
# so a probe there is held to starting within a second.
STARTED_WITHIN_THOUSANDS = LOADED_WITHIN
# The sanitizer's build (unoptimised, every access checked) runs the engine
# about this many times slower: the crowds' times are scaled by it there.
SANITIZED_SLOWDOWN = 3
# The live socket.io peer's heartbeats (interval, timeout in ms), one a seed.
LIVE_HEARTBEATS = [(1000, 500), (500, 1000), (300, 700)]


def longest_heartbeat_ms():
    """The longest heartbeat a handshake may ask for, as the engine's
    limits state it."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine",
                          "foundation", "ContentBudget.h")
    with open(header) as f:
        for line in f:
            if "kMostSocketIOHeartbeatMilliseconds =" in line:
                return int(line.split("=")[1].strip(" ;\n"))
    raise RuntimeError("no kMostSocketIOHeartbeatMilliseconds in " + header)


def refused_intervals():
    """pingInterval texts no heartbeat can keep: the bound's next number,
    and what is no positive finite number."""
    return ["0", "-5000", str(longest_heartbeat_ms() + 1), "9007199254740993", "1e400", '"x"',
            "null"]


def open_packet(interval):
    return '0{"sid":"s","upgrades":[],"pingInterval":%s,"pingTimeout":5000}' % interval


def crowd_of(seed):
    """A seed's crowds: {kind: (size class, hosts)}, and its live heartbeat."""
    rng = random.Random(seed ^ CROWD_SALT)
    crowds = {}
    for kind in CROWD_KINDS:
        size = rng.choice(CROWD_CLASSES[kind])
        crowds[kind] = (size, rng.randint(*CROWD_SIZES[size]))
    return crowds, rng.choice(LIVE_HEARTBEATS)


def patterns_of(seed):
    crowds, heartbeat = crowd_of(seed)
    found = {"crowd %s %s" % (kind, size) for kind, (size, _n) in crowds.items()}
    found |= {"heartbeat %d,%d" % heartbeat, "handshakes past a host"}
    found |= {"refused %s" % v for v in refused_intervals()}
    rng = random.Random(seed ^ CROWD_SALT ^ 1)
    found |= {"probe after %d" % rng.choice(PROBE_AFTER_MS) for _kind in CROWD_KINDS}
    return found


def every_pattern():
    found = {"crowd %s %s" % (kind, size) for kind, sizes in CROWD_CLASSES.items()
             for size in sizes}
    found |= {"heartbeat %d,%d" % h for h in LIVE_HEARTBEATS} | {"handshakes past a host"}
    found |= {"refused %s" % v for v in refused_intervals()}
    return found | {"probe after %d" % ms for ms in PROBE_AFTER_MS}


def start_crowd_peer(peers_dir, seed):
    crowds, _heartbeat = crowd_of(seed)
    args = [sys.executable, "-S", os.path.join(peers_dir, "crowd_peer.py"),
            "--lifetime", str(RUN_SECONDS * 2)]
    for kind, (_size, hosts) in crowds.items():
        args += ["--" + kind, str(hosts)]
    for interval in refused_intervals():
        args += ["--open", open_packet(interval)]
    peer = subprocess.Popen(args, stdout=subprocess.PIPE)
    return peer, json.loads(peer.stdout.readline())


def crowd_steps(seed, crowd, fast, own):
    """The crowds' steps: each kind's hosts given their requests in one
    moment (socket.io handshakes among the held ones, more than its places
    to one), probes to the fast peer after each, a request to the game's
    own server beside the held ones and, once it is answered, six more at
    once, and a handshake to each host whose heartbeat is refused."""
    crowds, _heartbeat = crowd_of(seed)
    rng = random.Random(seed ^ CROWD_SALT ^ 1)
    steps = []
    for kind in CROWD_KINDS:
        size, _hosts = crowds[kind]
        t = rng.randint(0, SPAN_MS - 1500)
        after = rng.choice(PROBE_AFTER_MS)
        for h, port in enumerate(crowd[kind]):
            for r in range(CROWD_REQUESTS[size]):
                sid = "c%s%d-%d" % (kind[0], h, r)
                steps.append({"t": t, "road": "xhr", "id": sid, "abortAfter": -1,
                              "url": "http://127.0.0.1:%d/c?id=%s" % (port, sid),
                              "held": kind != "fail", "thousands": size == "thousands",
                              "hundreds": size == "hundreds"})
        if kind == "hold":
            for h, port in enumerate(crowd["hold"][1:4]):
                steps.append({"t": t, "road": "sio", "id": "ch%d" % h, "held": True,
                              "url": "http://127.0.0.1:%d" % port})
            for k in range(rng.randint(*HANDSHAKES_AT_A_HOST)):
                steps.append({"t": t, "road": "sio", "id": "cs%d" % k, "held": True,
                              "url": "http://127.0.0.1:%d" % crowd["hold"][0],
                              "handshakesAt": crowd["hold"][0]})
            steps.append({"t": t, "road": "xhr", "id": "og", "abortAfter": -1,
                          "url": own + "/slow?ms=0&id=og"})
            for k in range(MOST_PER_HOST):
                sid = "o%d" % k
                steps.append({"t": t, "road": "xhr", "id": sid, "abortAfter": -1, "after": "og",
                              "own": True,
                              "url": own + "/slow?ms=%d&id=%s" % (OWN_ANSWER_MS, sid)})
        for n in range(2):
            sid = "p%s%d" % (kind[0], n)
            steps.append({"t": t + after + n * 50, "road": "xhr", "id": sid, "abortAfter": -1,
                          "url": fast + "/slow?ms=0&id=" + sid, "fast": True, "probe": True})
    for n, port in enumerate(crowd["open"]):
        steps.append({"t": rng.randint(0, SPAN_MS), "road": "sio", "id": "cr%d" % n,
                      "url": "http://127.0.0.1:%d" % port, "refused": True})
    return steps


def check_crowds(plan, lines, logs, handshakes_held, fast, slowdown=1):
    """The crowds' problems: probes and handshakes to the fast peer start
    within a frame, probes load within a second; the six requests to the
    game's own server start within a frame of being sent, all at once; a
    host holds at most its places of handshakes, all of them when asked for
    more; a refused heartbeat is one error within a second."""
    problems = []
    # The sanitizers' engine works through a crowd of hundreds as slowly as
    # the release build works through thousands.
    crowds = [s for s in plan if s["id"].startswith("c")]
    if any(s.get("thousands") or (slowdown > 1 and s.get("hundreds")) for s in crowds):
        started_within = STARTED_WITHIN_THOUSANDS * slowdown
    elif any(s.get("hundreds") for s in crowds):
        started_within = STARTED_WITHIN_HUNDREDS
    else:
        started_within = STARTED_WITHIN * slowdown
    loaded_within = LOADED_WITHIN * slowdown
    sent, ends = {}, {}
    for words in (line.split() for line in lines if line.startswith("transfer: ")):
        if words[1] == "sent" and len(words) > 3:
            sent[words[2]] = int(words[3]) / 1000.0
        elif words[1] == "end" and len(words) > 4:
            ends.setdefault(words[2], []).append((words[3], int(words[4]) / 1000.0))
    reached = {}
    for entry in logs["fast"] + logs["own"]:
        for part in entry["path"].partition("?")[2].split("&"):
            if part.startswith("id="):
                reached.setdefault(part[3:], entry["start"])
    for step in plan:
        sid = step["id"]
        # Its places are its own once it has answered: none of the six
        # waits for another to end, whoever holds the places of all.
        if step.get("own"):
            if sid not in sent or sid not in reached or \
                    reached[sid] - sent[sid] > STARTED_WITHIN * slowdown:
                problems.append("the request %s to the server that answers reached it %s after "
                                "it was sent" % (sid, "%.3f s" % (reached[sid] - sent[sid])
                                                 if sid in reached and sid in sent else "never"))
        if step.get("probe"):
            if sid not in reached or reached[sid] - sent[sid] > started_within:
                problems.append("the probe %s reached the fast peer %s after it was sent" %
                                (sid, "%.3f s" % (reached[sid] - sent[sid])
                                 if sid in reached else "never"))
            heard = ends.get(sid, [])
            if not heard or heard[0][0] != "load" or heard[0][1] - sent[sid] > loaded_within:
                problems.append("the probe %s ended %s" % (sid, heard))
        if step.get("refused"):
            heard = ends.get(sid, [])
            if [what for what, _t in heard] != ["error"] or heard[0][1] - sent[sid] > loaded_within:
                problems.append("the refused handshake %s heard %s (sent %.3f)" %
                                (sid, heard, sent.get(sid, 0)))
    connects = sorted(sent[s["id"]] for s in plan
                      if s["road"] == "sio" and s["url"] == fast and s["id"] in sent)
    arrived = sorted(e["start"] for e in logs["fast"] if e["path"].startswith("/socket.io/"))
    for connect, came in zip(connects, arrived):
        if came - connect > started_within:
            problems.append("a socket.io handshake reached the fast peer %.3f s after its "
                            "connect" % (came - connect))
    asked = {}
    for step in plan:
        if step.get("handshakesAt"):
            asked[step["handshakesAt"]] = asked.get(step["handshakesAt"], 0) + 1
    for port, count in asked.items():
        held = handshakes_held.get(str(port), 0)
        if held != min(count, MOST_PER_HOST):
            problems.append("a host asked for %d handshakes held %d at once (its places: %d)" %
                            (count, held, MOST_PER_HOST))
    for port, held in handshakes_held.items():
        if held > MOST_PER_HOST:
            problems.append("the crowd's host %s held %d handshakes at once" % (port, held))
    return problems


# An XHR's handlers, read from its binding's own table (a handler added
# there is played by the exchanges' schedules at once).
XHR_BINDING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine",
                           "scripting", "js-bindings", "manual", "network", "XMLHTTPRequest.cpp")


def xhr_handlers():
    with open(XHR_BINDING) as f:
        return re.findall(r'JS_PSGS\("(on[a-z]+)"', f.read())


# The events of each way an exchange ends, in the standard's order.
EXCHANGE_ENDS = {
    "answer": ["loadstart", "readystatechange", "load", "loadend"],
    "error": ["loadstart", "error", "loadend"],
    "timeout": ["loadstart", "timeout", "loadend"],
    "abort": ["loadstart", "abort", "loadend"],
}
# The ways of a first exchange that reach each handler (a handler none
# reaches stops the generator: it must learn how to reach it).
REACHED_BY = {
    "onloadstart": ["answer", "error", "timeout", "abort"],
    "onreadystatechange": ["answer"],
    "onload": ["answer"],
    "onerror": ["error"],
    "ontimeout": ["timeout"],
    "onabort": ["abort"],
    "onloadend": ["answer", "error", "timeout", "abort"],
}
# Cycles of one storm of open, send, abort in one turn, and the most of its
# turn they may take: a long frame (about 100 us a cycle, ten times that
# under the sanitizers), kept well within the live socket.io peer's
# heartbeat; the oracle counts the cycles the game made.
STORM_CYCLES = (2000, 8000)
STORM_MS = 250

EXCHANGES_JS = r"""
var EXCHANGE_ROADS = {retry: 1, reuse: 1, storm: 1};
var HANDLERS = %(handlers)s;
function exchanges(step) {
    var x = new XMLHttpRequest(), n = -1;
    if (step.road == "storm") {
        var counts = {loadstart: 0, abort: 0, loadend: 0}, other = 0;
        HANDLERS.forEach(function (h) {
            x[h] = function () {
                if (h.substring(2) in counts) counts[h.substring(2)]++;
                else other++;
            };
        });
        var began = Date.now();
        say("sent " + step.id + " " + began);
        var made = 0;
        for (var i = 0; i < step.cycles && Date.now() - began < %(storm_ms)d; ++i, ++made) {
            x.open("GET", step.url + "&n=" + i);
            x.send();
            x.abort();
            if (i %% 3 == 0) x.abort();
        }
        say("storm " + step.id + " " + made + " " + counts.loadstart + " " + counts.abort + " " +
            counts.loadend + " " + other + " in " + (Date.now() - began) + " ms");
        ended(step.id, "storm");
        return;
    }
    var chain = step.chain;
    function send() {
        var e = chain[++n], mine = n;
        x.open("GET", e.url + (e.url.indexOf("?") < 0 ? "?" : "&") + "id=" + step.id + "x" + n);
        x.timeout = e.timeout;
        say("xsent " + step.id + " " + n + " " + Date.now());
        x.send();
        if (e.abortAfter >= 0) setTimeout(function () {
            if (n == mine) { say("xgaveup " + step.id + " " + mine + " " + Date.now()); x.abort(); }
        }, e.abortAfter);
    }
    function again(mine, how) {
        if (chain[mine].lateAbort) x.abort();
        say("reopen " + step.id + " " + mine + " " + how + " " + (chain[mine].lateAbort ? 1 : 0));
        send();
    }
    HANDLERS.forEach(function (h) {
        x[h] = function () {
            var name = h.substring(2), mine = n, e = chain[mine];
            say("ev " + step.id + " " + mine + " " + name + " " + Date.now());
            if (mine + 1 < chain.length && !e.reopened && name == e.at) {
                e.reopened = true;
                if (e.later) setTimeout(function () { again(mine, "later"); }, 0);
                else again(mine, name);
                return;
            }
            if (name == "loadend" && !e.reopened) ended(step.id, "chain" + mine);
        };
    });
    send();
}
"""


def exchange_steps(seed, base):
    """The seed's requests as games write them (their own rng, so they do
    not move the rest of a seed's schedule): one re-sent from each of the
    binding's handlers, chains of exchanges on one object, storms."""
    rng = random.Random("exchanges-%d" % seed)
    steps = []

    def exchange(way):
        # A first exchange that ends `way`, or a later one (way None) that
        # answers or is held until its time-out.
        if way is None:
            way = rng.choice(["answer", "timeout"])
        e = {"timeout": 0, "abortAfter": -1, "way": way}
        if way == "answer":
            e["url"] = base["fast"] + "/slow?ms=0"
        elif way == "error":
            e["url"] = base["busy"] + rng.choice(["/close", "/reset"])
        elif way == "timeout":
            e["url"] = base["busy"] + rng.choice(["/silent", "/trickle?ms=100"])
            e["timeout"] = rng.choice([300, 500, 800])
        else:
            e["url"] = base["busy"] + "/silent"
            e["abortAfter"] = rng.randint(50, 400)
        return e

    for k, handler in enumerate(xhr_handlers()):
        first = exchange(rng.choice(REACHED_BY[handler]))
        first.update(at=handler[2:], later=False, lateAbort=rng.random() < 0.5)
        steps.append({"t": rng.randint(0, SPAN_MS), "road": "retry", "id": "e%d" % k,
                      "chain": [first, exchange(None)]})
    for k in range(rng.randint(2, 4)):
        chain = []
        for _ in range(rng.randint(2, 3)):
            e = exchange(rng.choice(list(EXCHANGE_ENDS)))
            e.update(at="loadend", later=rng.random() < 0.5, lateAbort=rng.random() < 0.5)
            chain.append(e)
        steps.append({"t": rng.randint(0, SPAN_MS), "road": "reuse", "id": "u%d" % k,
                      "chain": chain})
    # To the pinned peer none can begin; to the busy one, which answers its
    # /slow, the engine may begin a few before their abort (as sent), and
    # the fast peer is left to time the request after it.
    for k, target in enumerate(rng.sample(["pinned", "busy"], 2)):
        t = rng.randint(0, SPAN_MS)
        sid = "s%d" % k
        steps.append({"t": t, "road": "storm", "id": sid, "target": target,
                      "url": base[target] + "/slow?ms=0&id=" + sid,
                      "cycles": rng.randint(*STORM_CYCLES), "abortNow": target == "pinned"})
        # Sent in the same turn, after it: the storm costs it nothing.
        steps.append({"t": t, "road": "xhr", "id": sid + "f", "abortAfter": -1, "fast": True,
                      "url": base["fast"] + "/slow?ms=0&id=" + sid + "f"})
    return steps


def exchange_patterns(plan):
    """What a schedule's exchanges reach: a re-send from each handler, chains
    re-used from onloadend and from the turn after, an abort() after an end,
    storms to the pinned and the fast peer."""
    reached = set()
    for step in plan:
        if step["road"] == "retry":
            reached.add(("again from", "on" + step["chain"][0]["at"]))
        elif step["road"] == "reuse":
            for e in step["chain"][:-1]:
                reached.add(("re-used", "the turn after" if e["later"] else "in onloadend"))
                if e["lateAbort"]:
                    reached.add(("abort() after an end", ""))
        elif step["road"] == "storm":
            reached.add(("storm to", step["target"]))
    return reached


def every_exchange_pattern():
    return ({("again from", h) for h in xhr_handlers()} |
            {("re-used", "in onloadend"), ("re-used", "the turn after"),
             ("abort() after an end", ""), ("storm to", "pinned"), ("storm to", "busy")})


def check_exchanges(plan, lines):
    """The exchanges' problems: each exchange's events once in the standard's
    order (cut only where the game opened the object again, an abort there
    heard when it still ran), each storm's cycles heard once each."""
    problems = []
    events, reopened, sent = {}, {}, {}
    for line in lines:
        w = line.split()
        if len(w) < 3 or w[0] != "transfer:":
            continue
        if w[1] == "ev":
            events.setdefault((w[2], int(w[3])), []).append(w[4])
        elif w[1] == "reopen":
            reopened[(w[2], int(w[3]))] = (w[4], w[5] == "1")
        elif w[1] == "xsent":
            sent[w[2]] = max(sent.get(w[2], 0), int(w[3]) + 1)
        elif w[1] == "storm":
            sent[w[2]] = [int(v) for v in w[3:8]]
    for step in plan:
        sid = step["id"]
        if step["road"] == "storm":
            heard = sent.get(sid) or [0]
            made = heard[0]
            if heard[1:] != [made, made, made, 0] or made == 0:
                problems.append("storm %s of %d cycles heard loadstart, abort, loadend, other: %s"
                                % (sid, made, heard[1:]))
            continue
        if step["road"] not in ("retry", "reuse"):
            continue
        for n in range(sent.get(sid, 0)):
            got = events.get((sid, n), [])
            how = reopened.get((sid, n))
            if how and how[0] != "later":
                cut = [ends[:ends.index(how[0]) + 1] for ends in EXCHANGE_ENDS.values()
                       if how[0] in ends]
                if how[1] and how[0] == "loadstart":
                    cut = [c + ["abort", "loadend"] for c in cut]
                ok = got in cut
            else:
                ok = got in EXCHANGE_ENDS.values()
            if not ok:
                problems.append("%s's exchange %d heard %s%s" % (
                    sid, n, got, " (opened again from on%s%s)" % (
                        how[0], ", after an abort()" if how[1] else "") if how else ""))
        # A chain stops early only where an exchange ended before the
        # handler it was to be opened again from (a time-out that answered).
        count = sent.get(sid, 0)
        stopped = [n for n in range(count) if n + 1 < len(step["chain"]) and
                   (sid, n) not in reopened and step["chain"][n]["at"] not in
                   events.get((sid, n), [])]
        if count < len(step["chain"]) and not stopped:
            problems.append("%s sent %d of its %d exchanges" % (sid, count, len(step["chain"])))
    return problems


def make_schedule(seed, ports):
    """The steps of a seed: {t, road, id, url, ...}, in time order. With a
    live socket.io peer ("sio" in ports), links to it that emit echoes, and
    the moment it goes silent."""
    rng = random.Random(seed)
    base = {name: "http://127.0.0.1:%d" % port for name, port in ports.items()
            if name != "crowd"}
    steps = []
    if "update" in ports:
        # A small hot update over https, beside the rest.
        files = {"u%d.bin" % k: rng.randint(1, 200000) for k in range(rng.randint(1, 8))}
        steps.append({"t": rng.randint(0, SPAN_MS), "road": "update", "id": "update",
                      "url": "https://127.0.0.1:%d/files/" % ports["update"], "files": files})
    if "sio" in ports:
        silence = rng.randint(1500, SPAN_MS)
        steps.append({"t": silence, "road": "silence", "id": "silence", "url": base["sio"]})
        # A namespace each (a second connect to one replaces its link),
        # connected well before the silence, emitting on either side of it.
        for n, nsp in enumerate(rng.sample(SIO_NAMESPACES, rng.randint(1, len(SIO_NAMESPACES)))):
            steps.append({"t": rng.randint(0, silence - 1000), "road": "live", "id": "l%d" % n,
                          "url": base["sio"] + nsp, "emits": rng.randint(1, 12),
                          "gap": rng.choice([0, 50, 200])})
    # The pinned peer's places, held for the whole run.
    for i in range(MOST_PER_HOST):
        steps.append({"t": 0, "road": "xhr", "id": "pin%d" % i,
                      "url": base["pinned"] + "/silent?id=pin%d" % i,
                      "pinned": True})
    for n in range(rng.randint(25, 45)):
        step = {"t": rng.randint(0, SPAN_MS), "id": "r%d" % n}
        kind = rng.choice(["fast", "busy", "busy", "never", "img", "sio", "ws"])
        if kind == "fast":
            step.update(road="xhr", url=base["fast"] + "/slow?ms=0&id=" + step["id"], fast=True)
        elif kind == "busy":
            path = rng.choice(BUSY_PATHS)
            step.update(road="xhr",
                        url="%s/%s%sid=%s" % (base["busy"], path, "&" if "?" in path else "?",
                                                         step["id"]))
            if rng.random() < 0.5:
                step["timeout"] = rng.choice([300, 800, 1500])
            # One that would hold past the run is given up one way or the other.
            holds = path.startswith(("silent", "trickle"))
            if rng.random() < 0.5 or (holds and "timeout" not in step):
                step["abortAfter"] = rng.randint(0, 1500)
        elif kind == "never":
            step.update(road="xhr", url=base["pinned"] + "/slow?ms=0&id=" + step["id"],
                        abortNow=True)
        elif kind == "img":
            target = rng.choice(["fast", "busy"])
            path = "slow?ms=0&" if target == "fast" else rng.choice(
                ["close?", "reset?", "trickle?ms=1&"])
            step.update(road="img", url="%s/%s%s" % (base[target], path, "id=" + step["id"]))
        elif kind == "sio":
            # A handshake to the pinned peer: its places are the XHRs'.
            target = rng.choice(["pinned", "fast"])
            step.update(road="sio", url=base[target], handshake=target == "pinned")
        else:
            step.update(road="ws", url=base["fast"].replace("http", "ws") + "/ws?id=" + step["id"])
        step.setdefault("abortAfter", -1)
        steps.append(step)
    if "crowd" in ports:
        steps += crowd_steps(seed, ports["crowd"], base["fast"], base["own"])
    steps += exchange_steps(seed, base)
    steps.sort(key=lambda s: s["t"])
    return steps


def peer_log(port):
    with urllib.request.urlopen("http://127.0.0.1:%d/log" % port, timeout=10) as answer:
        return json.loads(answer.read())["log"]


def status_field(pid, field):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def play(tessaro, work, plan, on_line=None, files=None, env=None):
    """Plays the plan: the log's transfer lines, the most threads and
    resident KiB seen after "ready", and those at "ready"."""
    exchanges_js = EXCHANGES_JS % {"handlers": json.dumps(xhr_handlers()), "storm_ms": STORM_MS}
    return play_game(tessaro, work,
                     MAIN_JS % {"plan": json.dumps(plan), "span": SPAN_MS, "grace": GRACE_MS,
                                "exchanges_js": exchanges_js},
                     on_line, files, env)


def play_game(tessaro, work, main_js, on_line=None, files=None, env=None):
    """Plays the game of main_js (and `files`, by their paths in it) in work,
    with `env` beside the process's own, until it logs "transfer: done" (or
    RUN_SECONDS pass), giving on_line each line as it comes: its log's lines,
    the most threads and resident KiB seen after its "transfer: ready", and
    those at "ready"."""
    game = os.path.join(work, "game")
    shutil.rmtree(work, ignore_errors=True)
    make_script_game(game, main_js)
    for name, data in (files or {}).items():
        write(os.path.join(game, name), data)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"),
               **(env or {}))
    # Frames in real time, as a waiting player's come: the plan is timed by
    # the clock, and a fixed step would draw frames as fast as the machine
    # can for the whole play.
    args = [tessaro, "--resources", game, "--writable", os.path.join(work, "writable"),
            "--headless", "--size", "64x48", "--frames", "100000000"]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    os.set_blocking(proc.stdout.fileno(), False)
    lines, pending, ready, most = [], b"", None, [0, 0]
    deadline = time.time() + RUN_SECONDS
    try:
        while time.time() < deadline and proc.poll() is None:
            chunk = proc.stdout.read() or b""
            pending += chunk
            while b"\n" in pending:
                text, pending = pending.split(b"\n", 1)
                lines.append(text.decode("utf-8", "replace"))
                if on_line:
                    on_line(lines[-1])
                if lines[-1].startswith("transfer: ready"):
                    ready = [status_field(proc.pid, "Threads"), status_field(proc.pid, "VmRSS")]
            if ready:
                most = [max(most[0], status_field(proc.pid, "Threads")),
                        max(most[1], status_field(proc.pid, "VmRSS"))]
            if any(line.startswith("transfer: done") for line in lines):
                break
            if not chunk:
                time.sleep(0.02)
    finally:
        if proc.poll() is None:
            proc.kill()
        proc.wait()
    lines.append((proc.stdout.read() or b"").decode("utf-8", "replace"))
    return lines, ready, most


def check(plan, lines, ready, most, logs, weigh_memory=True):
    """The oracle's problems with one play; the sanitizer's allocator keeps
    what is freed a while (weigh_memory False leaves that row out)."""
    problems = []
    if not any(line.startswith("transfer: done") for line in lines):
        return ["the game never said it was done"]
    sent, gaveup, ends = {}, {}, {}
    for line in lines:
        words = line.split()
        if len(words) < 3 or words[0] != "transfer:":
            continue
        if words[1] == "sent":
            sent[words[2]] = int(words[3]) / 1000.0
        elif words[1] == "gaveup":
            gaveup[words[2]] = int(words[3]) / 1000.0
        elif words[1] == "end":
            ends.setdefault(words[2], []).append((words[3], int(words[4]) / 1000.0))
    seen = {}
    for name, entries in logs.items():
        for entry in entries:
            query = entry["path"].partition("?")[2]
            for part in query.split("&"):
                if part.startswith("id="):
                    seen.setdefault(part[3:], []).append((name, entry))
    for step in plan:
        if step["road"] == "silence":
            continue
        sid, heard = step["id"], ends.get(step["id"], [])
        if len(heard) > 1:
            problems.append("%s heard its end %d times: %s" % (sid, len(heard), heard))
        if not heard and not step.get("pinned") and not step.get("held"):
            problems.append("%s (%s) never heard its end" % (sid, step["url"]))
        if step.get("abortNow") and sid in seen:
            problems.append("%s was aborted before it was sent, yet reached its peer" % sid)
        if sid in gaveup and not step.get("abortNow"):
            for _name, entry in seen.get(sid, []):
                if entry["end"] is None or entry["end"] - gaveup[sid] > WITHIN:
                    problems.append("%s given up at %.3f was closed at the peer at %s" %
                                    (sid, gaveup[sid], entry["end"]))
        timed = heard and heard[0][0] == "timeout"
        if timed:
            for _name, entry in seen.get(sid, []):
                if entry["end"] is None or entry["end"] - heard[0][1] > WITHIN:
                    problems.append("%s timed out at %.3f was closed at the peer at %s" %
                                    (sid, heard[0][1], entry["end"]))
        # A crowd's probe is held to its own times, scaled under the
        # sanitizers (check_crowds).
        if step.get("fast") and not step.get("probe"):
            reached = seen.get(sid, [])
            if not reached or reached[0][1]["start"] - sent[sid] > WITHIN:
                problems.append("%s to the fast peer reached it %s after it was sent" %
                                (sid, "%.3f s" % (reached[0][1]["start"] - sent[sid])
                                 if reached else "never"))
    # Each socket.io handshake to the pinned peer reached it within a second
    # of its connect, its places all taken by XHRs.
    connects = sorted(sent[s["id"]] for s in plan if s.get("handshake") and s["id"] in sent)
    arrived = sorted(e["start"] for e in logs["pinned"]
                     if e["path"].startswith("/socket.io/") and "websocket" not in e["path"])
    if len(arrived) != len(connects):
        problems.append("%d socket.io handshakes reached the pinned peer of %d" %
                        (len(arrived), len(connects)))
    for connect, came in zip(connects, arrived):
        if came - connect > WITHIN:
            problems.append(
                "a socket.io handshake reached the pinned peer %.3f s after its connect" %
                            (came - connect))
    # No peer ever holds more of the requests' places than a host has (a
    # close is seen by the peer a little after the client's, so ends count
    # from CLOSE_SEEN before).
    for name, entries in logs.items():
        spans = [(e["start"], 1) for e in entries if not e["path"].startswith("/socket.io/")]
        spans += [(e["end"] - CLOSE_SEEN if e["end"] is not None else float("inf"), -1)
                  for e in entries if not e["path"].startswith("/socket.io/")]
        held = most_held = 0
        for _when, step in sorted(spans, key=lambda s: (s[0], s[1])):
            held += step
            most_held = max(most_held, held)
        if most_held > MOST_PER_HOST:
            problems.append("the %s peer held %d requests at once" % (name, most_held))
    pinned = [e for e in logs["pinned"] if "id=pin" in e["path"]]
    if len(pinned) != MOST_PER_HOST:
        problems.append("%d of the pinned requests reached their peer" % len(pinned))
    if ready is None:
        problems.append("the game never said it was ready")
    else:
        sockets = sum(1 for s in plan if s["road"] in ("ws", "live"))
        # The hot update checks its files on the task pool, which makes its
        # workers, one a task type, at its first use.
        workers = task_pool_workers() if any(s["road"] == "update" for s in plan) else 0
        bound = ready[0] + 2 + sockets + workers
        if most[0] > bound:
            problems.append("%d threads, past the %d of the bound" % (most[0], bound))
        if weigh_memory and (most[1] - ready[1]) * 1024 > MEMORY_GROWTH:
            problems.append("resident memory grew by %d KiB" % (most[1] - ready[1]))
    return problems


# Connections a schedule's first moment makes to one peer (its pinned six,
# handshakes among them) and past: each must be taken while the peer is slow.
BURST = 32
BURST_TAKEN_WITHIN = 0.5


def burst_problems(peers_dir):
    """The HTTP peer's kernel takes a burst of connections while the peer
    accepts none (stopped, as a loaded machine leaves it): with the server
    class's backlog of 5 the seventh SYN was dropped and sent again a second
    later, which the oracle took for the engine's wait (a socket.io
    handshake in a schedule's first moment, 1.01-1.03 s)."""
    peer = start_peer(peers_dir, "http_peer.py", "--lifetime", "30")
    clients = []
    try:
        port = int(peer.stdout.readline())
        peer.send_signal(signal.SIGSTOP)
        for _ in range(BURST):
            client = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            client.setblocking(False)
            client.connect_ex(("127.0.0.1", port))
            clients.append(client)
        waiting, end = list(clients), time.time() + BURST_TAKEN_WITHIN
        while waiting and time.time() < end:
            _, ready, _ = select.select([], waiting, [], max(0.0, end - time.time()))
            waiting = [c for c in waiting if c not in ready]
        if waiting:
            return ["the HTTP peer's kernel took %d of a burst of %d connections within %.1f s "
                    "while the peer accepted none (its listen backlog)" %
                    (BURST - len(waiting), BURST, BURST_TAKEN_WITHIN)]
        return []
    finally:
        for client in clients:
            client.close()
        peer.send_signal(signal.SIGCONT)
        peer.kill()
        peer.wait()


def task_pool_workers():
    """The task pool's workers, as its header counts its task types."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine",
                          "foundation", "AsyncTaskPool.h")
    with open(header) as f:
        for line in f:
            words = line.replace(",", " ").split()
            if words[:2] == ["TASK_MAX_TYPE", "="]:
                return int(words[2])
    raise RuntimeError("no TASK_MAX_TYPE in " + header)


def update_files(step):
    """The game's manifest at 1.0.0 and the server's files of the update
    step, by their paths under the game and the server."""
    data = {name: bytes((i * 7 + len(name) * 13) & 255 for i in range(size))
            for name, size in step["files"].items()}
    base = step["url"]
    game = {"res/project.manifest": manifest("1.0.0", {}, base, base, [])}
    server = dict(data)
    server["project.manifest"] = manifest("1.0.1", data, base, base, [])
    server["version.manifest"] = b'{"version": "1.0.1"}'
    return game, server


def check_update(plan, lines, writable):
    """The hot update's problems: it finishes, each file is told updated
    once, no failure is told, and the files land whole."""
    problems = []
    for step in (s for s in plan if s["road"] == "update"):
        told = [line.split() for line in lines if line.startswith("transfer: update ")]
        updated = sorted(w[3] for w in told if w[2] == "6")
        if updated != sorted(step["files"]):
            problems.append("the update told its files updated as %s, its files %s" %
                            (updated, sorted(step["files"])))
        failures = [" ".join(w[2:4]) for w in told if w[2] in ("0", "1", "2", "7", "9", "10")]
        if failures:
            problems.append("the update told failures: %s" % failures)
        if sum(1 for w in told if w[2] == "8") != 1:
            problems.append("the update was told finished %d times" %
                            sum(1 for w in told if w[2] == "8"))
        _game, server = update_files(step)
        for name in step["files"]:
            path = os.path.join(writable, "update", name)
            if not os.path.isfile(path) or open(path, "rb").read() != server[name]:
                problems.append("the update's %s did not land whole" % name)
    return problems


def check_links(plan, lines, stopped, heartbeat):
    """The live socket.io links' problems: each up before its peer went
    silent (at `stopped`, or never) is told within the heartbeat, and every
    echo is heard once, those asked while the peer answered surely."""
    problems = []
    words = [line.split() for line in lines if line.startswith("transfer: ")]
    up = {w[2]: int(w[3]) / 1000.0 for w in words if w[1] == "up"}
    emitted = {w[2]: int(w[3]) / 1000.0 for w in words if w[1] == "emit"}
    echoes = {}
    for w in words:
        if w[1] == "echo":
            echoes[w[2]] = echoes.get(w[2], 0) + 1
    told = {w[2]: int(w[4]) / 1000.0 for w in words if w[1] == "end"}
    limit = sum(heartbeat) / 1000.0 + TOLD_MARGIN
    for step in (s for s in plan if s["road"] == "live"):
        sid = step["id"]
        if sid not in up:
            problems.append("the link %s never came up" % sid)
        elif stopped is None:
            problems.append("the socket.io peer was never stopped")
        elif sid in told and not 0 <= told[sid] - stopped <= limit:
            problems.append(
                "the link %s was told %.3f s after its peer went silent (limit %.1f s)" %
                            (sid, told[sid] - stopped, limit))
    for key, count in echoes.items():
        if count > 1 or key not in emitted:
            problems.append("the echo of %s was heard %d times, asked %s" %
                            (key, count, key in emitted))
    for key, when in emitted.items():
        if key not in echoes and stopped is not None and when < stopped - ECHO_MARGIN:
            problems.append("%s, asked %.3f s before its peer went silent, heard no echo" %
                            (key, stopped - when))
    return problems


def start_sio_peer(peers_dir, npm, heartbeat):
    """The live socket.io 1.7.4 peer with its heartbeat, and its port."""
    peer = subprocess.Popen(["node", os.path.join(peers_dir, "sio_peer.js"), os.path.abspath(npm),
                             "%d,%d" % heartbeat],
                            stdout=subprocess.PIPE)
    return peer, int(peer.stdout.readline())


def run_seed(tessaro, peers_dir, work, seed, npm=None):
    peers = {name: start_peer(peers_dir, "http_peer.py", "--lifetime", str(RUN_SECONDS * 2))
             for name in ("pinned", "busy", "fast", "own")}
    sio, stopped = None, []
    seed_work = os.path.join(work, "seed%d" % seed)
    server = os.path.join(work, "server%d" % seed)
    shutil.rmtree(server, ignore_errors=True)
    os.makedirs(server)
    certs = os.path.join(work, "certs")
    https, https_port = start_https_peer(peers_dir, server, certs, RUN_SECONDS * 2)
    crowd, crowd_ports = start_crowd_peer(peers_dir, seed)
    try:
        ports = {name: int(p.stdout.readline()) for name, p in peers.items()}
        ports["crowd"] = crowd_ports
        ports["update"] = https_port
        if npm:
            sio, ports["sio"] = start_sio_peer(peers_dir, npm, crowd_of(seed)[1])

        def on_line(line):
            # Stopped as a network cut looks to the client.
            if sio and line.startswith("transfer: silence") and not stopped:
                sio.send_signal(signal.SIGSTOP)
                stopped.append(time.time())

        plan = make_schedule(seed, ports)
        game_files = {}
        for step in (s for s in plan if s["road"] == "update"):
            game_files, server_files = update_files(step)
            for name, data in server_files.items():
                write(os.path.join(server, name), data)
        env = {"TESSARO_CA_FILE": os.path.join(certs, "ca.pem")}
        lines, ready, most = play(tessaro, seed_work, plan, on_line, game_files, env)
        logs = {name: peer_log(ports[name]) for name in peers}
        problems = check(plan, lines, ready, most, logs, not sanitized(tessaro))
        problems += check_update(plan, lines, os.path.join(seed_work, "writable"))
        held = json.loads(urllib.request.urlopen("http://127.0.0.1:%d/stats" %
                                                 crowd_ports["control"], timeout=10).read())
        problems += check_crowds(plan, lines, logs, held, "http://127.0.0.1:%d" % ports["fast"],
                                 SANITIZED_SLOWDOWN if sanitized(tessaro) else 1)
        problems += check_exchanges(plan, lines)
        if sio:
            problems += check_links(plan, lines, stopped[0] if stopped else None,
                                    crowd_of(seed)[1])
        return problems, lines, most[0] - (ready[0] if ready else 0)
    finally:
        if sio:
            sio.send_signal(signal.SIGCONT)
            sio.kill()
            sio.wait()
        for p in list(peers.values()) + [https, crowd]:
            p.kill()
            p.wait()


def main():
    argv = sys.argv[1:]
    npm = None
    if "--npm" in argv:
        at = argv.index("--npm")
        npm = argv[at + 1]
        del argv[at:at + 2]
    tessaro, _demo, peers_dir, work = argv[:4]
    options = argv[4:]
    seeds = SEEDS
    if "--seeds" in options:
        seeds = [int(s) for s in options[options.index("--seeds") + 1].split(",")]
    if "--count" in options:
        first = int(options[options.index("--first") + 1]) if "--first" in options else 100
        seeds = list(range(first, first + int(options[options.index("--count") + 1])))
    if npm:
        # The install is bounded; 77 says the registry is out of reach, and
        # the schedules are played without the live peer, as the network
        # cases skip.
        installed = subprocess.run(["sh", os.path.join(peers_dir, "install_npm.sh"), npm],
                                   timeout=300).returncode
        if installed == 77:
            print("the live socket.io peer is not installed: its links are left out")
            npm = None
        elif installed != 0:
            print("FAIL: installing the socket.io peer ended with status %d" % installed)
            return 1
    if seeds is SEEDS:
        missing = every_pattern() - set().union(*(patterns_of(seed) for seed in SEEDS))
        if missing:
            print("FAIL: the seeds %s reach no %s" % (SEEDS, ", ".join(sorted(missing))))
            return 1
    failed = []
    # The CTest seeds reach every pattern of the exchanges (ports as a run's).
    fake = {name: 1 for name in ("pinned", "busy", "fast")}
    reached = set()
    for seed in SEEDS:
        reached |= exchange_patterns(exchange_steps(seed, {n: "http://h:%d" % p
                                                           for n, p in fake.items()}))
    missing = sorted(every_exchange_pattern() - reached)
    if missing:
        print("FAIL: the seeds %s no longer reach: %s" % (SEEDS, missing))
        return 1
    for problem in burst_problems(peers_dir):
        print("FAIL: " + problem)
        return 1
    if sanitized(tessaro):
        print("the sanitizer's allocator keeps freed memory: the memory row is left out")
    for seed in seeds:
        problems, lines, threads = run_seed(tessaro, peers_dir, work, seed, npm)
        if problems:
            failed.append(seed)
            print("\n".join(line for line in lines if line.strip()))
            for p in problems:
                print("FAIL: seed %d: %s" % (seed, p))
            print("seed %d failed; replay: %s %s %s %s %s %s%s --seeds %d" %
                  (seed, sys.executable, sys.argv[0], tessaro, _demo, peers_dir, work,
                   " --npm " + npm if npm else "", seed))
        else:
            print("seed %d: the oracle holds (%d threads past ready at most)" % (seed, threads))
    if failed:
        print("failing seeds: %s (add them to SEEDS)" % ",".join(map(str, failed)))
        return 1
    print("transfer schedules passed: %d seeds" % len(seeds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
