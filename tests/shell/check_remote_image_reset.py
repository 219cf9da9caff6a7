#!/usr/bin/env python3
"""A game's remote images held by their server do not outlive its script
run: the real `tessaro`, headless, starts ten `jsb.loadRemoteImg` downloads
to a loopback peer that never answers (its six places a host taken, four
waiting), then resets its scripts each way a game can. The peer sees every
held download closed within a second of the reset, no old callback reaches
the new run, and the new run's downloads to the same host get places and
hear their ends.

    check_remote_image_reset.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
"""

import os
import sys

from check_transfer_schedule import MOST_PER_HOST, WITHIN, peer_log, play_game
from script_game import report, start_peer

HELD = 10
# The first run resets this long after its downloads start: time for the
# peer to see the six that take places.
RESET_AFTER_MS = 700
# How long the new run waits for its downloads' ends before it says done.
NEW_RUN_MS = 5000

MAIN_JS = r"""
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
function say(s) { cc.log("transfer: " + s); }
var base = "%(base)s", started = 0, frames = 0, heard = 0, said = false;
var scene = new cc.Scene();
scene.schedule(function () {
    if (++frames == 2) {
        say("ready " + Date.now());
        started = Date.now();
        var count = boots == 1 ? %(held)d : %(places)d;
        for (var i = 0; i < count; ++i) (function (id) {
            var url = boots == 1 ? base + "/silent?id=" + id : base + "/slow?ms=0&id=" + id;
            jsb.loadRemoteImg(
                url, function (ok) { ++heard; say("end " + id + " " + boots + " " + Date.now()); });
        })((boots == 1 ? "old" : "new") + i);
        return;
    }
    if (frames < 3 || said) return;
    if (boots == 1 && Date.now() - started >= %(reset_after)d) {
        said = true;
        say("reset " + Date.now());
        %(reset)s;
    } else if (boots == 2 && (heard == %(places)d || Date.now() - started >= %(new_run)d)) {
        said = true;
        say("done " + Date.now());
    }
});
cc.director.runWithScene(scene);
"""

# Each way a game resets its scripts.
RESETS = {
    "restartGame": 'cc.eventManager.dispatchCustomEvent("restartGame")',
    "__restartVM": "__restartVM()",
}


def check_reset(tessaro, peers_dir, work, name, reset):
    peer = start_peer(peers_dir, "http_peer.py", "--lifetime", "120")
    try:
        port = int(peer.stdout.readline())
        main_js = MAIN_JS % {"base": "http://127.0.0.1:%d" % port, "held": HELD,
                             "places": MOST_PER_HOST,
                             "reset_after": RESET_AFTER_MS, "new_run": NEW_RUN_MS, "reset": reset}
        lines, _ready, _most = play_game(tessaro, os.path.join(work, name.strip("_")), main_js)
        log = peer_log(port)
    finally:
        peer.kill()
        peer.wait()
    problems = []
    words = [line.split() for line in lines if line.startswith("transfer: ")]
    resets = [int(w[2]) / 1000.0 for w in words if w[1] == "reset"]
    ends = [w[2] for w in words if w[1] == "end"]
    if not resets or not any(w[1] == "done" for w in words):
        return "\n".join(lines), ["%s: the game never reset and said it was done" % name]
    held = [e for e in log if "id=old" in e["path"]]
    if len(held) != MOST_PER_HOST:
        problems.append("%s: %d of the held downloads reached the peer, not %d" %
                        (name, len(held), MOST_PER_HOST))
    for entry in held:
        if entry["end"] is None or entry["end"] - resets[0] > WITHIN:
            problems.append("%s: %s, held at the reset at %.3f, was closed at the peer at %s" %
                            (name, entry["path"], resets[0], entry["end"]))
    old = [e for e in ends if e.startswith("old")]
    if old:
        problems.append("%s: the first run's callbacks reached the new run: %s" % (name, old))
    new = sorted(e for e in ends if e.startswith("new"))
    if new != sorted("new%d" % i for i in range(MOST_PER_HOST)):
        problems.append("%s: the new run's downloads heard %s of %d" % (name, new, MOST_PER_HOST))
    return "\n".join(lines), problems


def main():
    tessaro, _demo, peers_dir, work = sys.argv[1:5]
    logs, problems = [], []
    for name, reset in RESETS.items():
        out, found = check_reset(tessaro, peers_dir, work, name, reset)
        if found:
            logs.append(out)
        problems += found
    return report("\n".join(logs), problems,
                  "remote images: a reset closes every held download and the new run gets their "
                  "places (%s)" %
                  ", ".join(RESETS))


if __name__ == "__main__":
    sys.exit(main())
