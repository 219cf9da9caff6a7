#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on a game whose main.js
makes sprites of a picture that is not there: the log names the file in one
line however often it is asked for, the game goes on and exits 0.

    check_missing_file.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import sys

from script_game import make_script_game, report, run_headless

MAIN_JS = """var scene = new cc.Scene();
for (var i = 0; i < 3; ++i) {
    var hero = new cc.Sprite();
    if (hero.initWithFile("res/missing-hero.png")) throw new Error("a missing picture loaded");
    scene.addChild(hero);
}
cc.director.runWithScene(scene);
cc.log("missing check: main ran");
"""


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
    code, out = run_headless(tessaro, game, os.path.join(work, "writable"), 3, env=env, timeout=60)
    named = [line for line in out.splitlines() if "missing-hero.png" in line]
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    if "missing check: main ran" not in out:
        problems.append("main.js did not run to its end")
    if len(named) != 1 or "not found" not in named[0]:
        problems.append("expected one line naming res/missing-hero.png as not found, got %r" % named)
    return report(out, problems, "missing file check: the missing picture is named once")


if __name__ == "__main__":
    sys.exit(main())
