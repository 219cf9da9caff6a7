#!/usr/bin/env python3
"""Plays, in the real `tessaro` headless `--fixed-step` under a player's
address-space limit, the largest answers a game's server may send, from a
loopback peer this check starts:

- JSON answers (`responseType = "json"`) of millions of items: 1,000,000
  objects of 16 of 64 names each in its own order, 5,000,000 small records,
  7,000,000 short strings, 650,000 arrays of ten records, 10,000,000
  distinct keys. Each is parsed within a few seconds, or refused as its
  text with the line within a second; 500,000 small records are parsed;
- 20 answers of 536,870,000 bytes at once under 3 and 4 GB: each loads or
  fails with its line, reading one as text more often than the process can
  hold is the script's catchable "out of memory", and the game plays on to
  its end (exit 0).

    check_json_answers.py TESSARO WORK_DIR [--only json|bodies]
"""

import http.server
import os
import random
import resource
import shutil
import socketserver
import subprocess
import sys
import threading

from script_game import make_script_game

# The address-space limits played, as `ulimit -v` sets them (kB).
CAPS_KB = (3000000, 4000000)
# What "within a few seconds" and "within a second" are held to: the parse
# of the most the weighing lets through takes up to 3 s on a loaded machine.
MOST_PARSE_SECONDS = 6.0
MOST_REFUSAL_SECONDS = 1.0
BODY_BYTES = 536870000
BODIES = 20
PLAY_SECONDS = 600


def records_in_their_own_orders(count):
    """Objects of 16 of 64 names each, every one in an order of its own."""
    rng = random.Random(94)
    names = ['"name%d":' % n for n in range(64)]
    parts = []
    for i in range(count):
        chosen = rng.sample(names, 16)
        parts.append("{" + ",".join(chosen[k] + str(k) for k in range(16)) + "}")
    return "[" + ",".join(parts) + "]"


def distinct_keys(count):
    return "{" + ",".join('"k%d":0' % i for i in range(count)) + "}"


# Each name, its text, and what `response` must give ("object", or None for
# either a parse or a refusal): the answers a server may send, and one the
# weighing lets through.
ANSWERS = [
    ("records_in_their_own_orders", lambda: records_in_their_own_orders(1000000), None),
    ("small_records", lambda: "[" + ",".join(['{"a":1,"b":2}'] * 5000000) + "]", None),
    ("short_strings", lambda: "[" + ",".join(['"12345"'] * 7000000) + "]", None),
    ("arrays_of_ten_records",
     lambda: "[" + ",".join(["[" + ",".join(['{"a":1}'] * 10) + "]"] * 650000) + "]", None),
    ("distinct_keys", lambda: distinct_keys(10000000), None),
    ("fewer_small_records", lambda: "[" + ",".join(['{"a":1,"b":2}'] * 500000) + "]", "object"),
]

JSON_JS = """
function say(s) { cc.log("answers: " + s); }
var kinds = [%(kinds)s];
function next(i) {
    if (i == kinds.length) { say("done"); cc.director.end(); return; }
    var x = new XMLHttpRequest();
    x.responseType = "json";
    x.onload = function () {
        var started = Date.now(), r = x.response;
        var ms = Date.now() - started;
        var what = typeof r == "string" ? "text of " + r.length : typeof r;
        r = null;
        say(kinds[i] + " gives " + what + " in " + ms + " ms");
        next(i + 1);
    };
    x.onerror = function () { say(kinds[i] + " error"); next(i + 1); };
    x.open("GET", "%(http)s/json/" + kinds[i]);
    x.send();
}
var scene = new cc.Scene();
cc.director.runWithScene(scene);
next(0);
"""

BODIES_JS = """
function say(s) { cc.log("answers: " + s); }
var ended = 0, loaded = 0, failed = 0, read = 0, caught = 0, kept = [], started = Date.now();
function ask(x) {
    x.onload = function () {
        ++loaded;
        // Each body read as text three times over and kept: past what the
        // process holds, a read fails.
        try {
            for (var k = 0; k < 3; ++k) kept.push(x.responseText);
            ++read;
        } catch (e) {
            ++caught;
            say("caught " + e);
        }
        end();
    };
    x.onerror = function () { ++failed; end(); };
    x.open("GET", "%(http)s/body");
    x.send();
}
for (var i = 0; i < %(bodies)d; ++i) ask(new XMLHttpRequest());
function end() {
    if (++ended < %(bodies)d) return;
    say("bodies: " + loaded + " loaded, " + failed + " failed, " + read + " read, " + caught +
        " caught, " + kept.length + " texts of " + (kept.length ? kept[0].length : 0) +
        " kept, in " + (Date.now() - started) + " ms");
    kept = [];
    var after = [];
    for (var i = 0; i < 1000; ++i) after.push({i: i});
    say("still playing with " + after.length + " objects");
    say("done");
    cc.director.end();
}
var scene = new cc.Scene();
cc.director.runWithScene(scene);
"""


class Peer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def serve(files):
    """A loopback peer: /json/NAME the file made for NAME, /body 536,870,000
    bytes of letters, each with its length."""
    block = b"a" * (1 << 20)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            try:
                if self.path.startswith("/json/") and self.path[6:] in files:
                    path = files[self.path[6:]]
                    self.send_response(200)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", str(os.path.getsize(path)))
                    self.end_headers()
                    with open(path, "rb") as f:
                        self.wfile.flush()
                        os.sendfile(self.wfile.fileno(), f.fileno(), 0, os.path.getsize(path))
                elif self.path == "/body":
                    self.send_response(200)
                    self.send_header("Content-Length", str(BODY_BYTES))
                    self.end_headers()
                    left = BODY_BYTES
                    while left:
                        piece = min(left, len(block))
                        self.wfile.write(block[:piece])
                        left -= piece
                else:
                    self.send_response(404)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
            except OSError:
                pass  # the client gave up on it

    server = Peer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def play(tessaro, game, writable, address_cap):
    """Plays the game to its end (or PLAY_SECONDS): its lines of ours, the
    whole log, the exit status and the peak resident bytes."""
    def cap():
        resource.setrlimit(resource.RLIMIT_AS, (address_cap, address_cap))

    env = dict(os.environ, ALSOFT_DRIVERS="null")
    proc = subprocess.Popen([tessaro, "--resources", game, "--writable", writable, "--headless",
                             "--fixed-step", "--frames", "100000000"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, preexec_fn=cap,
                            env=env)
    timer = threading.Timer(PLAY_SECONDS, proc.kill)
    timer.start()
    try:
        out = proc.stdout.read().decode("utf-8", "replace")
        # The child's own use, its peak resident size among it.
        _, status, usage = os.wait4(proc.pid, 0)
    finally:
        timer.cancel()
    proc.returncode = os.waitstatus_to_exitcode(status)
    ours = [line[line.index("answers: ") + 9:] for line in out.splitlines() if "answers: " in line]
    return ours, out, proc.returncode, usage.ru_maxrss * 1024


def check_json(tessaro, work, server):
    game = os.path.join(work, "json")
    make_script_game(game, JSON_JS % {"http": "http://127.0.0.1:%d" % server.server_address[1],
                                      "kinds": ", ".join('"%s"' % name for name, _, _ in ANSWERS)})
    ours, out, code, peak = play(tessaro, game, os.path.join(work, "writable"), CAPS_KB[-1] * 1024)
    problems = []
    for name, _, must in ANSWERS:
        said = [s for s in ours if s.startswith(name + " ")]
        print("json %s: %s" % (name, said))
        if not said or not said[0].endswith(" ms") or " gives " not in said[0]:
            problems.append("%s: no answer read (%r)" % (name, said))
            continue
        ms = int(said[0].split()[-2])
        if must and " gives %s " % must not in said[0]:
            problems.append("%s: %r, not an %s" % (name, said[0], must))
        if " gives object " in said[0]:
            if ms > MOST_PARSE_SECONDS * 1000:
                problems.append("%s: parsed in %d ms, past %d s" % (name, ms, MOST_PARSE_SECONDS))
        elif " gives text of " in said[0]:
            if ms > MOST_REFUSAL_SECONDS * 1000:
                problems.append("%s: refused in %d ms, past %d s"
                                % (name, ms, MOST_REFUSAL_SECONDS))
        else:
            problems.append("%s: %r" % (name, said[0]))
    refusals = [line for line in out.splitlines() if "the JSON answer is not parsed" in line]
    for line in refusals:
        print("  " + line[line.index("XMLHttpRequest"):][:300])
    texts = sum(1 for s in ours if " gives text of " in s)
    if len(refusals) != texts:
        problems.append("%d answers given as text, %d lines" % (texts, len(refusals)))
    print("json under %d kB: exit %d, peak resident %d MiB" % (CAPS_KB[-1], code, peak >> 20))
    if code != 0:
        problems.append("json: exit %d" % code)
    return out, problems


def check_bodies(tessaro, work, server, kb):
    cap = kb * 1024
    game = os.path.join(work, "bodies_%d" % kb)
    make_script_game(game, BODIES_JS % {"http": "http://127.0.0.1:%d" % server.server_address[1],
                                        "bodies": BODIES})
    ours, out, code, peak = play(tessaro, game, os.path.join(work, "writable"), cap)
    said = ours
    print("bodies under %d kB: %s (exit %d, peak resident %d MiB)"
          % (kb, [s for s in said if not s.startswith("caught")][:4], code, peak >> 20))
    caught = [s for s in said if s.startswith("caught")]
    if caught:
        print("  %d times %r" % (len(caught), caught[0]))
    problems = []
    if code != 0:
        problems.append("exit %d" % code)
    for want in ("bodies: ", "still playing with 1000 objects", "done"):
        if not any(s.startswith(want) for s in said):
            problems.append("no %r" % want)
    if any(c != "caught out of memory" for c in caught):
        problems.append("caught other than out of memory: %r" % caught)
    for bad in ("MOZ_CRASH", "terminate called", "bad_alloc", "the script's run ends"):
        if bad in out:
            problems.append("the log says %r" % bad)
    return out, ["under %d kB: %s" % (kb, p) for p in problems]


def main():
    tessaro, work = sys.argv[1:3]
    only = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--only" else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    files = {}
    if only in (None, "json"):
        for name, make, _ in ANSWERS:
            files[name] = os.path.join(work, name + ".json")
            with open(files[name], "w") as f:
                f.write(make())
            print("%s: %.1f MB" % (name, os.path.getsize(files[name]) / 1e6))
    server = serve(files)
    problems, out = [], ""
    try:
        if only in (None, "json"):
            out, found = check_json(tessaro, work, server)
            problems += found
        if only in (None, "bodies"):
            for kb in CAPS_KB:
                out, found = check_bodies(tessaro, work, server, kb)
                problems += found
    finally:
        server.shutdown()
    for p in problems:
        print("FAIL: " + p)
    if problems:
        print(out[-4000:])
        return 1
    print("json answers check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
