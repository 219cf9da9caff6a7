#!/usr/bin/env python3
"""Plays the main.js that README.md shows under "A game's folder", taken
from the README itself, as the only file of a game folder, headless in the
real `tessaro`: it must run its frames without a script error, its timer
must fire, and a second run must find what the first stored.

    check_readme_game.py TESSARO DEMO README WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys

from script_game import readme_js_block, run_headless

SECTION = "## A game's folder"


def main():
    tessaro, _demo, readme, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    main_js = readme_js_block(readme, SECTION)
    if not main_js:
        print("FAIL: README.md shows no js block under %r" % SECTION)
        return 1
    game = os.path.join(work, "game")
    os.makedirs(game)
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write(main_js)
    problems = []
    for run_number in (1, 2):
        # 70 frames of 1/60 s: past the snippet's one-second timer.
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
        code, out = run_headless(tessaro, game, os.path.join(work, "writable"), 70, env=env,
                                 timeout=60)
        before = len(problems)
        if code != 0:
            problems.append("run %d: exit status %d" % (run_number, code))
        if "a second has passed" not in out:
            problems.append("run %d: the timer's line is not in the log" % run_number)
        errors = [l for l in out.splitlines() if re.search(r"\.js:\d+:", l) or "failed" in l]
        if errors:
            problems.append("run %d: script errors %r" % (run_number, errors))
        if len(problems) > before:
            print("---- run %d ----\n%s" % (run_number, out))
    # The snippet counts its runs in cc.sys.localStorage.
    probe = os.path.join(work, "probe")
    os.makedirs(probe)
    with open(os.path.join(probe, "main.js"), "w") as f:
        f.write('cc.log("stored runs: " + cc.sys.localStorage.getItem("runs"));\n')
    run = subprocess.run(
        [tessaro, "--resources", probe, "--writable", os.path.join(work, "writable"), "--headless",
                          "--frames", "1"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=60,
                         env=dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg")))
    if "stored runs: 2" not in run.stdout.decode("utf-8", "replace"):
        problems.append("the store does not hold 2 runs: %s" %
                        run.stdout.decode("utf-8", "replace"))
    for p in problems:
        print("FAIL:", p)
    if problems:
        return 1
    print("README game: runs as it stands")
    return 0


if __name__ == "__main__":
    sys.exit(main())
