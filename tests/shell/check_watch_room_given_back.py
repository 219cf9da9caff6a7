#!/usr/bin/env python3
"""Runs the real `tessaro` headless under an address-space limit, and in a
memory group where this machine lets a process make one, on a game that
plays one level after another: each makes a kind the content account
charges nothing for (jsb.Physics3DShape boxes) until the watch of the
process's own use refuses one, then lets go of all of it. The watch counts
what is in use, not what the allocator keeps after a free (mapped pages
under the address-space limit, resident ones in the group), so the second
level has the room the first gave back: it makes as many as the first, give
or take a tenth, and the game ends with status 0 in each room.

    check_watch_room_given_back.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys

from check_room import leave_group, own_memory_group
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
# The memory group's limit: the levels' room there is its resident pages.
GROUP_MIB = 512
WATCH_LINE = "would take the process's own use past the limit of"
FAULTS = ("uncaught exception", "terminate called", "MOZ_CRASH", "bad_alloc")


def play_levels(tessaro, work, name, group=None):
    """Plays the levels in one room (the address-space limit, or the memory
    group's folder and limit file): the problems seen, the levels' counts
    and the log."""
    root = os.path.join(work, name)
    game = os.path.join(root, "game")
    make_script_game(game, GAME)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(root, "xdg"))
    args = [tessaro, "--resources", game, "--writable", os.path.join(root, "writable"),
            "--headless", "--fixed-step", "--frames", "40"]
    made_group = None
    if group:
        made_group = os.path.join(group[0], "watch-levels-%d" % os.getpid())
        os.mkdir(made_group)
        with open(os.path.join(made_group, group[1]), "w") as f:
            f.write(str(GROUP_MIB << 20))
        # The game joins the group by a shell that then becomes it.
        args = ["sh", "-c", 'echo $$ > "$0" && exec "$@"',
                os.path.join(made_group, "cgroup.procs")] + args
    else:
        args = ["prlimit", "--as=%d" % (ROOM_KB * 1024), "--"] + args
    try:
        run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             timeout=150)
        code, out = run.returncode, run.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        code, out = None, (e.stdout or b"").decode("utf-8", "replace")
    finally:
        if made_group:
            leave_group(made_group)
    where = "in a %d MiB memory group" % GROUP_MIB if group else "under %d kB" % ROOM_KB
    problems = [] if code == 0 else ["%s: exit status %s" % (where, code)]
    made = [int(n) for n in re.findall(r"^level \d+: (\d+) made; Error: .*Refused: past the "
                                       r"limit of all content", out, re.M)]
    if len(made) != 3:
        problems.append("%s: not three levels each refused by the account: %r" % (where, made))
    elif min(made[1:]) < 0.9 * made[0] or max(made[1:]) > 1.1 * made[0]:
        problems.append("%s: levels made %s: the room the first gave back is not the next's" %
                        (where, ", ".join(map(str, made))))
    if WATCH_LINE not in out:
        problems.append("%s: no line of the watch" % where)
    problems += ["%s: %r in the log" % (where, f) for f in FAULTS if f in out]
    return problems, "%s %s" % (", ".join(map(str, made)), where), out


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    problems, said, out = play_levels(tessaro, work, "address-space")
    group, why = own_memory_group()
    if group:
        found, in_group, group_out = play_levels(tessaro, work, "group", (group, why))
        problems += found
        said += "; " + in_group
        out += "\n--- in the memory group ---\n" + group_out
    else:
        print("watch: the memory group is not played: %s" % why, flush=True)
    return report(out, problems, "watch: levels of boxes made %s, each with the room the one "
                  "before gave back" % said)


if __name__ == "__main__":
    sys.exit(main())
