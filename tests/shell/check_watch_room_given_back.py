#!/usr/bin/env python3
"""Runs the real `tessaro` headless under an address-space limit on a game
that plays one level after another: each makes a kind the content account
charges nothing for (jsb.Physics3DShape boxes) until the watch of the
process's own use refuses one, then lets go of all of it. The watch counts
what is in use, not what the allocator keeps after a free, so the second
level has the room the first gave back: it makes as many as the first, give
or take a tenth, and the game ends with status 0.

    check_watch_room_given_back.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys

from script_game import make_script_game, report

GAME = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
function level() {
    var kept = [], refusal = null;
    for (var i = 0; i < 20000000 && refusal === null; ++i) {
        try {
            kept.push(jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}));
        } catch (e) {
            refusal = String(e);
        }
    }
    return kept.length + " made; " + refusal;
}
var frames = 0, levels = 0;
scene.schedule(function () {
    ++frames;
    // A level a few frames after the one before: what it let go of is
    // collected and its natives released by then.
    if (frames % 4 !== 1) {
        __jsc__.garbageCollect();
        return;
    }
    cc.log("level " + (++levels) + ": " + level());
    if (levels === 3) cc.director.end();
}, 0);
"""

ROOM_KB = 1000000
WATCH_LINE = "would take the process's own use past the limit of"
FAULTS = ("uncaught exception", "terminate called", "MOZ_CRASH", "bad_alloc")


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, GAME)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    args = ["prlimit", "--as=%d" % (ROOM_KB * 1024), "--", tessaro, "--resources", game,
            "--writable", os.path.join(work, "writable"), "--headless", "--fixed-step",
            "--frames", "40"]
    try:
        run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             timeout=150)
        code, out = run.returncode, run.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        code, out = None, (e.stdout or b"").decode("utf-8", "replace")
    problems = [] if code == 0 else ["exit status %s" % code]
    made = [int(n) for n in re.findall(r"^level \d+: (\d+) made; Error: .*Refused: past the "
                                       r"limit of all content", out, re.M)]
    if len(made) != 3:
        problems.append("not three levels each refused by the account: %r" % made)
    elif min(made[1:]) < 0.9 * made[0] or max(made[1:]) > 1.1 * made[0]:
        problems.append("levels made %s: the room the first gave back is not the next's" %
                        ", ".join(map(str, made)))
    if WATCH_LINE not in out:
        problems.append("no line of the watch")
    problems += ["%r in the log" % f for f in FAULTS if f in out]
    return report(out, problems, "watch: levels of boxes made %s, each with the room the one "
                  "before gave back" % ", ".join(map(str, made)))


if __name__ == "__main__":
    sys.exit(main())
