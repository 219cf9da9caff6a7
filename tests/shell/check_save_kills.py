#!/usr/bin/env python3
"""Kills the real `tessaro` with SIGKILL at random moments while its game
saves to `cc.sys.localStorage` every frame, and reopens the store each time.
What a write promises after a kill of the process: every key holds a value
some write stored whole (4 KB values: never a mix of two writes, never a
torn one), and no older than the last write whose setItem had returned
before the kill (the game logs each after the call returns). The store then
opens in the game again, which reads its saves back and goes on.

The kill moments are drawn from a seed; a seed that fails prints itself.

    check_save_kills.py TESSARO DEMO_DIR WORK_DIR [--seed S] [--kills N]
"""

import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import threading
import time

from script_game import make_script_game

KEYS = 7
VALUE_BYTES = 4096
WRITES_A_FRAME = 10

# Write n stores generation n under key n % KEYS; each value spells its
# key and generation all along, so a torn or mixed one shows. A boot goes on
# from the generation after the highest it finds.
MAIN_JS = """
var KEYS = %(keys)d, BYTES = %(bytes)d, PER_FRAME = %(per_frame)d;
function value(key, gen) {
    var unit = key + "@" + gen + ";", out = "";
    while (out.length < BYTES) out += unit;
    return out.substring(0, BYTES);
}
var next = 0;
for (var k = 0; k < KEYS; ++k) {
    var stored = cc.sys.localStorage.getItem("save" + k);
    if (stored === null) continue;
    var gen = parseInt(stored.split("@")[1], 10);
    if (stored !==
        value("save" + k, gen)) cc.log("save check: save" + k + " is not whole on reopening");
    next = Math.max(next, gen + 1);
}
cc.log("save check: boot at " + next);
var scene = new cc.Scene();
cc.director.runWithScene(scene);
scene.schedule(function () {
    for (var i = 0; i < PER_FRAME; ++i, ++next) {
        var key = "save" + (next %% KEYS);
        cc.sys.localStorage.setItem(key, value(key, next));
        cc.log("save check: stored " + next);
    }
}, 0);
""" % {"keys": KEYS, "bytes": VALUE_BYTES, "per_frame": WRITES_A_FRAME}

STORED = re.compile(r"^save check: stored (\d+)$")


def value(key, gen):
    unit = "%s@%d;" % (key, gen)
    return (unit * (VALUE_BYTES // len(unit) + 1))[:VALUE_BYTES]


def play_until_killed(tessaro, game, writable, env, acks_before_kill, rng):
    """Runs the game until it has acknowledged acks_before_kill writes and a
    random moment more, then kills it: the highest write acknowledged before
    the kill and the log."""
    process = subprocess.Popen(
        [tessaro, "--resources", game, "--writable", writable, "--headless", "--frames",
                                "1000000"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               env=env)
    lines = []
    acked = [-1, 0]
    enough = threading.Event()

    def read():
        for raw in process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            lines.append(line)
            m = STORED.match(line)
            if m:
                acked[0] = int(m.group(1))
                acked[1] += 1
                if acked[1] >= acks_before_kill:
                    enough.set()
        enough.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    if not enough.wait(timeout=60):
        process.kill()
    time.sleep(rng.uniform(0, 0.05))
    # What was read by now was printed after its setItem returned.
    before_kill = acked[0]
    process.send_signal(signal.SIGKILL)
    process.wait(timeout=30)
    reader.join(timeout=10)
    return before_kill, lines


def stored_values(path):
    with sqlite3.connect(path, timeout=10) as db:
        return dict(db.execute("SELECT key, value FROM data").fetchall())


def check_store(path, acked):
    """The problems of the store after a kill, given the highest write
    acknowledged before it."""
    problems = []
    values = stored_values(path)
    for k in range(KEYS):
        key = "save%d" % k
        # The last acknowledged write of this key, if any.
        last = acked - ((acked - k) % KEYS) if acked >= k else None
        got = values.get(key)
        if got is None:
            if last is not None:
                problems.append("%s is gone; write %d of it had been acknowledged" % (key, last))
            continue
        m = re.match(r"^%s@(\d+);" % key, got)
        gen = int(m.group(1)) if m else None
        if gen is None or got != value(key, gen):
            problems.append("%s holds a value no write stored whole: %r..." % (key, got[:40]))
        elif last is not None and gen < last:
            problems.append("%s holds write %d, older than write %d acknowledged before the kill" %
                            (key, gen, last))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tessaro")
    parser.add_argument("demo")
    parser.add_argument("work")
    parser.add_argument("--seed", type=int, default=97)
    parser.add_argument("--kills", type=int, default=8)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    game = os.path.join(args.work, "game")
    writable = os.path.join(args.work, "writable")
    make_script_game(game, MAIN_JS)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(args.work, "xdg"))
    rng = random.Random(args.seed)
    problems = []
    boots = 0
    for kill in range(args.kills):
        acked, lines = play_until_killed(args.tessaro, game, writable, env, rng.randint(1, 300),
                                         rng)
        boot = [l for l in lines if l.startswith("save check: boot at ")]
        faults = [l for l in lines if re.match(r"^save check: .*not whole", l)]
        if not boot:
            problems.append("kill %d: the game did not boot:\n%s" % (kill, "\n".join(lines[-20:])))
            break
        boots += 1
        problems += ["kill %d: %s" % (kill, f) for f in faults]
        if acked < 0:
            problems.append("kill %d: no write was acknowledged" % kill)
            break
        problems += ["kill %d (after write %d): %s" % (kill, acked, p)
                     for p in check_store(os.path.join(writable, "jsb.sqlite"), acked)]
        if problems:
            break
    for p in problems:
        print("FAIL: " + p)
    if problems:
        print("FAIL: seed %d (check_save_kills.py ... --seed %d)" % (args.seed, args.seed))
        return 1
    print(
        "save kills: %d kills, each store whole and holding every write acknowledged before its "
        "kill" % boots)
    return 0


if __name__ == "__main__":
    sys.exit(main())
