#!/usr/bin/env python3
"""Hostile loopback peers against the real `tessaro`, headless, under an
address-space limit as a player's container sets it: each ends its exchange
with a line and the game plays on.

- an endless chunked XMLHttpRequest body under 3 GB: onerror, the body
  limit fitted to the process, never std::bad_alloc on the network thread;
- a JSON answer nested 20,000,000 (and 2,000,000) deep under 4 GB:
  `response` is its text at once, with a line;
- a peer that takes WebSocket connections and never answers the upgrade,
  for 201 sockets at once: the 200 a game may have open at once each get
  onerror and onclose 1006 at the handshake deadline (30 s), with a line
  naming the address, the one past them both at once, with its own line;
- a peer that sends one byte of a text message and then empty continuation
  frames without end: the socket closes with 1009.

    check_hostile_peers.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
"""

import os
import resource
import shutil
import socket
import subprocess
import sys
import time

from script_game import make_script_game, report, start_peer

GB = 1000 * 1000 * 1000

BODY_JS = """
function say(s) { cc.log("hostile: " + s); }
var x = new XMLHttpRequest();
x.onerror = function () { say("endless body error"); say("done"); };
x.onload = function () { say("endless body loaded " + x.responseText.length); say("done"); };
x.open("GET", "%(http)s/endless");
x.send();
"""

JSON_JS = """
function say(s) { cc.log("hostile: " + s); }
var depths = [%(depths)s];
function deep(i) {
    if (i == depths.length) { say("done"); return; }
    var j = new XMLHttpRequest();
    j.responseType = "json";
    j.onload = function () {
        var started = Date.now(), r = j.response;
        say("json " + depths[i] + " deep gives " + typeof r + " of " + r.length + " in " +
            (Date.now() - started) + " ms");
        deep(i + 1);
    };
    j.onerror = function () { say("json " + depths[i] + " deep error"); deep(i + 1); };
    j.open("POST", "%(http)s/mirror");
    j.send("[".repeat(depths[i]));
}
deep(0);
"""

SOCKETS_JS = """
function say(s) { cc.log("hostile: " + s); }
var flood = new WebSocket("%(ws)s/");
flood.onopen = function () { flood.send("fragflood"); };
flood.onclose = function (e) { say("fragment flood closed " + e.code); silent(); };
function silent() {
    var n = %(sockets)d, errors = 0, closed = 0, longest = 0;
    for (var i = 0; i < n; ++i) {
        var w = new WebSocket("%(silent)s/chat");
        w.made = Date.now();
        w.onerror = function () { errors++; };
        w.onclose = function (e) {
            longest = Math.max(longest, Date.now() - this.made);
            if (e.code == 1006) closed++;
            else say("a silent socket closed " + e.code);
            if (errors == n && closed == n) {
                say("silent sockets: " + errors + " error " + closed + " closed 1006, the " +
                    "longest after " + Math.round(longest / 1000) + " s");
                say("done");
            }
        };
    }
}
"""


def play(tessaro, game, writable, address_cap, seconds):
    """Plays the game until it says it is done: its lines of ours, the
    whole log, the peak resident bytes and whether it still ran."""
    def cap():
        resource.setrlimit(resource.RLIMIT_AS, (address_cap, address_cap))

    args = [tessaro, "--resources", game, "--writable", writable, "--headless", "--frames",
            "10000000"]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            preexec_fn=cap)
    os.set_blocking(proc.stdout.fileno(), False)
    deadline = time.time() + seconds
    log, ours, pending, done, peak = [], [], b"", False, 0
    while time.time() < deadline and not done and proc.poll() is None:
        chunk = proc.stdout.read() or b""
        pending += chunk
        while b"\n" in pending:
            text, pending = pending.split(b"\n", 1)
            text = text.decode("utf-8", "replace")
            log.append(text)
            if "hostile: " in text:
                said = text[text.index("hostile: ") + 9:]
                ours.append(said)
                done = said == "done"
        try:
            with open("/proc/%d/status" % proc.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = int(line.split()[1]) * 1024
        except OSError:
            pass
        if not chunk:
            time.sleep(0.05)
    running = proc.poll() is None
    if running:
        proc.kill()
    proc.wait()
    log.append((proc.stdout.read() or b"").decode("utf-8", "replace"))
    return ours, "\n".join(log), peak, running or proc.returncode == 0


def main():
    tessaro, _demo, peers, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    writable = os.path.join(work, "writable")
    http = start_peer(peers, "http_peer.py", "--lifetime", "170")
    ws = start_peer(peers, "ws_raw_peer.py")
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(512)  # the kernel completes the connections; no one answers
    problems, out = [], ""
    try:
        urls = {"http": "http://127.0.0.1:%d" % int(http.stdout.readline()),
                "ws": "ws://127.0.0.1:%d" % int(ws.stdout.readline()),
                "silent": "ws://127.0.0.1:%d" % listener.getsockname()[1],
                "depths": "20000000, 2000000", "sockets": 201}
        plays = [("body", BODY_JS, 3 * GB, 60, ["endless body error"]),
                 ("json", JSON_JS, 4 * GB, 60,
                  ["json 20000000 deep gives string of 20000000",
                   "json 2000000 deep gives string of 2000000"]),
                 ("sockets", SOCKETS_JS, 4 * GB, 90,
                  ["fragment flood closed 1009", "silent sockets: 201 error 201 closed 1006"])]
        for name, js, cap, seconds, expected in plays:
            game = os.path.join(work, name)
            make_script_game(game, js % urls)
            ours, out, peak, alive = play(tessaro, game, writable, cap, seconds)
            print("%s under %d GB: %s (peak resident %d MiB)" % (name, cap // GB, ours, peak >> 20))
            for line in out.splitlines():
                if "XMLHttpRequest:" in line or "all loaded content may hold" in line:
                    print("  " + line[:240])
            if not alive:
                problems.append("%s: the game ended" % name)
            for want in expected:
                if not any(said.startswith(want) for said in ours):
                    problems.append("%s: no %r among %r" % (name, want, ours))
            if name == "body" and ("failed: the answer's body passes the limit of " not in out):
                problems.append("body: no line naming the limit")
            if name == "json" and out.count("the JSON answer is not parsed, it nests ") != 2:
                problems.append("json: not one line for each deep answer")
            if name == "sockets":
                line = "WebSocket: %s/chat could not connect: no answer to the opening " \
                       "handshake within 30000 ms" % urls["silent"]
                if out.count(line) != urls["sockets"] - 1:
                    problems.append("sockets: %d lines naming the address, not %d" %
                                    (out.count(line), urls["sockets"] - 1))
                refused = "WebSocket: %s/chat is not opened: 200 sockets are open or opening" % \
                          urls["silent"]
                if out.count(refused) != 1:
                    problems.append("sockets: %d lines for the socket past the 200, not one" %
                                    out.count(refused))
                if "passes 4096 frames" not in out:
                    problems.append("sockets: no line for the fragment flood")
                # Each socket's deadline runs from the game's asking; a busy
                # machine delays the line by some seconds, the library's own
                # (60 s) is far later.
                for said in ours:
                    if said.startswith("silent sockets:") and int(said.split()[-2]) > 50:
                        problems.append("sockets: the deadline came late: %r" % said)
    finally:
        listener.close()
        for peer in (http, ws):
            peer.kill()
            peer.wait()
    return report(out, problems, "hostile peers check passed")


if __name__ == "__main__":
    sys.exit(main())
