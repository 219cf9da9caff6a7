#!/usr/bin/env python3
"""The real `tessaro`, headless, started under the address-space and data
limits a player's process may have (`ulimit -v`, `ulimit -d`): from 4 GB
down to 1 GB the game starts and plays; in a process too small to make what it runs on (the script
runtime, a thread, the view) it exits 1 with one line that says what it
could not make and how much room it had, never a signal or an abort.

    check_small_process.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import resource
import shutil
import subprocess
import sys

from script_game import make_script_game, report

MAIN_JS = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
scene.addChild(new cc.LayerColor(cc.color(20, 40, 60, 255)));
cc.log("small process: the game started");
"""

AS, DATA = resource.RLIMIT_AS, resource.RLIMIT_DATA
STARTS_KB = ((AS, 4000000), (AS, 2700000), (AS, 2500000), (AS, 2000000), (AS, 1000000),
             (DATA, 1000000))
# Below what the engine's threads and its GL driver take.
TOO_SMALL_KB = ((AS, 200000), (AS, 400000))
# On one core (a container's share) the GL driver makes one thread of its
# own, and a start under 400 MB gets as far as the script host registering
# its classes, where the script runtime would end the process with a signal
# when its heap found no room: it too ends with its line.
ONE_CORE_TOO_SMALL_KB = ((AS, 400000),)
# Near the edge, which moves with the machine (the GL driver starts a thread
# a core): the game starts, or exits 1 with its line.
EITHER_KB = ((AS, 600000), (DATA, 300000))
# How many starts a refused row makes at once.
REFUSED_COPIES = 4
# The start-up lines that say what could not be made, each with the room.
COULD_NOT = ("tessaro: cannot make ", "no OpenGL ES 2.0 view could be made",
             "ScriptingCore: cannot make the script runtime",
             "ScriptingCore: cannot create the script context")


def main():
    tessaro, _demo, work = sys.argv[1:4]
    problems, logs = [], []
    rows = [(limit, False) for limit in STARTS_KB + TOO_SMALL_KB + EITHER_KB]
    rows += [(limit, True) for limit in ONE_CORE_TOO_SMALL_KB]
    for limit, one_core in rows:
        which, kb = limit

        def cap():
            resource.setrlimit(which, (kb * 1024, kb * 1024))
            if one_core:
                os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
        name = "an address space of" if which == AS else "a data limit of"
        if one_core:
            name = "one core and " + name
        root = os.path.join(work, "%s_%d%s" % ("as" if which == AS else "data", kb,
                                                "_one_core" if one_core else ""))
        shutil.rmtree(root, ignore_errors=True)
        game = os.path.join(root, "game")
        make_script_game(game, MAIN_JS)
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"))
        args = [tessaro, "--resources", game, "--writable", os.path.join(root, "writable"),
                "--headless", "--fixed-step", "--frames", "5"]
        # A start that is refused ends while the GL driver may still be
        # loading on a thread of its own: those rows start several at once,
        # as a loaded machine's timing, and each must end with its line.
        copies = 1 if limit in STARTS_KB else REFUSED_COPIES
        runs = [subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                 preexec_fn=cap) for _ in range(copies)]
        ended = []
        for run in runs:
            try:
                out, _ = run.communicate(timeout=120)
            except subprocess.TimeoutExpired:
                run.kill()
                out, _ = run.communicate()
                problems.append("under %s %d kB: the run did not end in 120 s" % (name, kb))
            ended.append((run.returncode, out.decode("utf-8", "replace")))
        # The worst of the copies is the row's result.
        code, out = max(ended, key=lambda e: (e[0] != 0 and e[0] != 1, e[0] == 1))
        logs.append("--- under %s %d kB (status %d)\n%s" % (name, kb, code, out[-3000:]))
        said = [line for line in out.splitlines() if any(c in line for c in COULD_NOT)]
        print("under %s %d kB: status %d%s" % (name, kb, code, (": " + said[0]) if said else ""))
        # Scripts compile where the address space holds the JIT's
        # reservation beside the rest (a data limit does not count it).
        interpreted = "scripts run interpreted" in out
        if interpreted != (which == AS and kb < 3500000):
            problems.append("under %s %d kB scripts run %s" % (
                name, kb, "interpreted" if interpreted else "compiled"))
        if limit in EITHER_KB and code == 0:
            if "small process: the game started" not in out:
                problems.append("under %s %d kB the game ended with status 0 and did not play"
                                % (name, kb))
        elif limit in STARTS_KB:
            if code != 0 or "small process: the game started" not in out:
                problems.append("under %s %d kB the game did not start and play (status %d)"
                                % (name, kb, code))
        else:
            if code != 1:
                problems.append("under %s %d kB: exit status %d, not 1" % (name, kb, code))
            if len(said) != 1 or "the process has " not in said[0]:
                problems.append("under %s %d kB: not one line of what could not be made and the "
                                "room: %r" % (name, kb, said))
        for fault in ("terminate called", "bad_alloc", "Segmentation"):
            if fault in out:
                problems.append("under %s %d kB: %r" % (name, kb, fault))
    return report("\n".join(logs), problems, "small process check passed")


if __name__ == "__main__":
    sys.exit(main())
