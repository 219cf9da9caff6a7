#!/usr/bin/env python3
"""A request opened and sent again from inside each of its own handlers,
played through the real `tessaro`, headless, against a loopback peer.

The first exchange of a row ends one way (answered, failed, timed out,
aborted); in one handler of its events the game opens and sends the same
object again (after an abort() in some rows) to a path that answers or to one
that holds with a time-out. The oracle, for every row:
- the first exchange is heard up to that handler in the standard's order
  (and its abort's, when it still ran there), and nothing of it after (a
  handler that opens again starts a new one);
- the second hears its own events exactly once, in order: onloadstart, then
  onreadystatechange, onload, onloadend (answered) or ontimeout, onloadend;
- a held second times out at its own time, not before it and well before
  twice it, and its peer sees it closed within a second;
- no event comes after the last row's end.

    check_xhr_retries.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
"""

import json
import os
import sys
import urllib.request

from check_transfer_schedule import play_game
from script_game import start_peer

# The events of each way an exchange ends, in the standard's order.
ENDS = {
    "answer": ["loadstart", "readystatechange", "load", "loadend"],
    "error": ["loadstart", "error", "loadend"],
    "timeout": ["loadstart", "timeout", "loadend"],
    "abort": ["loadstart", "abort", "loadend"],
}
# What the first exchange of each way is sent to (and its time-out, ms).
FIRST = {
    "answer": ("/slow?ms=0", 0),
    "error": ("/close", 0),
    "timeout": ("/silent", 100),
    "abort": ("/silent", 0),
}
# An aborted first is given up this long after its send.
ABORT_AFTER_MS = 80
# The second's ways: held with a time-out, or answered.
SECOND = {"timeout": ("/silent", 250), "answer": ("/slow?ms=0", 0)}
# A time-out heard at a frame's step: not more than this before its time
# (the first frame's step may begin before the send), and before this share
# past it.
EARLY_MS = 100
LATE_SHARE = 0.6
CLOSED_WITHIN = 1.0
# Waited after the last row for a late event of any.
QUIET_MS = 1500

MAIN_JS = r"""
var rows = %(rows)s, base = "%(base)s", row = -1, started = Date.now(), frames = 0;
function say(s) { cc.log("transfer: " + s); }
var names = ["onloadstart", "onreadystatechange", "onload", "onerror", "ontimeout", "onabort",
             "onloadend"];
function play(r) {
    var x = new XMLHttpRequest(), exchange = 0, retried = false, finished = false;
    function heard(name) {
        say("event " + r.id + " " + exchange + " " + name + " " + Date.now());
        if (!retried && name == r.at) {
            retried = true;
            if (r.abortFirst) x.abort();
            x.open("GET", base + r.second + (r.second.indexOf("?") < 0 ? "?" : "&") +
                   "id=" + r.id + "b");
            x.timeout = r.secondTimeout;
            exchange = 1;
            say("sent " + r.id + " 1 " + Date.now());
            x.send();
            return;
        }
        if (exchange == 1 && name == "loadend" && !finished) {
            finished = true;
            setTimeout(next, 50);
        }
    }
    names.forEach(function (n) { x[n] = function () { heard(n.substring(2)); }; });
    x.open("GET", base + r.first + (r.first.indexOf("?") < 0 ? "?" : "&") + "id=" + r.id + "a");
    x.timeout = r.firstTimeout;
    say("sent " + r.id + " 0 " + Date.now());
    x.send();
    if (r.kind == "abort") setTimeout(function () { if (exchange == 0) x.abort(); }, %(abort)d);
}
function next() {
    if (++row < rows.length) return play(rows[row]);
    setTimeout(function () { say("done " + Date.now()); }, %(quiet)d);
}
var scene = new cc.Scene();
scene.schedule(function () {
    if (++frames == 2) { say("ready " + Date.now()); next(); }
});
cc.director.runWithScene(scene);
"""


def make_rows():
    """Every handler of every way the first exchange ends, to each second,
    with and without an abort() before the open."""
    rows = []
    for kind, events in ENDS.items():
        for at in events:
            for second, (path, timeout) in SECOND.items():
                for abort_first in (False, True):
                    rows.append({"id": "r%d" % len(rows), "kind": kind, "at": at,
                                 "first": FIRST[kind][0], "firstTimeout": FIRST[kind][1],
                                 "second": path, "secondTimeout": timeout,
                                 "secondKind": second, "abortFirst": abort_first})
    return rows


def check(rows, lines, log):
    problems = []
    if not any(line.startswith("transfer: done") for line in lines):
        # The rows below name the one that never ended.
        problems.append("the game never said it was done")
    heard, sent = {}, {}
    for line in lines:
        words = line.split()
        if len(words) >= 6 and words[:2] == ["transfer:", "event"]:
            heard.setdefault((words[2], int(words[3])), []).append((words[4], int(words[5])))
        elif len(words) >= 5 and words[:2] == ["transfer:", "sent"]:
            sent[(words[2], int(words[3]))] = int(words[4])
    closed = {}
    for entry in log:
        for part in entry["path"].partition("?")[2].split("&"):
            if part.startswith("id="):
                closed[part[3:]] = entry["end"]
    for r in rows:
        name = "%s (%s, again from on%s%s, then %s)" % (
            r["id"], r["kind"], r["at"], " after abort()" if r["abortFirst"] else "",
            r["secondKind"])
        first = [e for e, _ in heard.get((r["id"], 0), [])]
        want = ENDS[r["kind"]][:ENDS[r["kind"]].index(r["at"]) + 1]
        if r["abortFirst"] and r["at"] == "loadstart":
            # Still running there: the abort ends it, heard as such.
            want += ["abort", "loadend"]
        if first != want:
            problems.append("%s: the first heard %s, not %s" % (name, first, want))
        second = heard.get((r["id"], 1), [])
        if [e for e, _ in second] != ENDS[r["secondKind"]]:
            problems.append("%s: the second heard %s, not %s" %
                            (name, [e for e, _ in second], ENDS[r["secondKind"]]))
            continue
        if r["secondKind"] == "timeout":
            after = second[1][1] - sent[(r["id"], 1)]
            limit = r["secondTimeout"]
            if not limit - EARLY_MS <= after < limit * (1 + LATE_SHARE):
                problems.append("%s: the second's time-out of %d ms was heard after %d ms" %
                                (name, limit, after))
            end = closed.get(r["id"] + "b", "never reached")
            if end is None or isinstance(end, str) or end - second[1][1] / 1000.0 > \
                    CLOSED_WITHIN:
                problems.append("%s: the second timed out, closed at its peer: %s" %
                                (name, end))
    return problems


def main():
    tessaro, _demo, peers, work = sys.argv[1:5]
    peer = start_peer(peers, "http_peer.py", "--lifetime", "170")
    try:
        port = int(peer.stdout.readline())
        rows = make_rows()
        js = MAIN_JS % {"rows": json.dumps(rows), "base": "http://127.0.0.1:%d" % port,
                        "abort": ABORT_AFTER_MS, "quiet": QUIET_MS}
        lines, _ready, _most = play_game(tessaro, work, js)
        with urllib.request.urlopen("http://127.0.0.1:%d/log" % port, timeout=10) as answer:
            log = json.loads(answer.read())["log"]
    finally:
        peer.kill()
        peer.wait()
    problems = check(rows, lines, log)
    if problems:
        print("\n".join(line for line in lines if line.strip()))
        for p in problems:
            print("FAIL: " + p)
        return 1
    print("every request sent again from its own handlers ended as its own: %d rows" % len(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
