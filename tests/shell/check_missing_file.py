#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on a game whose main.js
makes sprites of pictures that are not there: the log names each file in one
line however often it is asked for, with the script line that asked for it
(the game's own, also through the engine's `new cc.Sprite(name)`), the game
goes on and exits 0.

    check_missing_file.py TESSARO DEMO_DIR WORK_DIR
"""

import sys

from script_game import play_scratch_game, report

MAIN_JS = """var scene = new cc.Scene();
for (var i = 0; i < 3; ++i) {
    var hero = new cc.Sprite();
    if (hero.initWithFile("res/missing-hero.png")) throw new Error("a missing picture loaded");
    scene.addChild(hero);
}
scene.addChild(new cc.Sprite("res/missing-wrapped.png"));
cc.director.runWithScene(scene);
cc.log("missing check: main ran");
"""

# Each missing picture and the line its one report must be.
EXPECTED = {
    "missing-hero.png": "FileUtils: file not found: res/missing-hero.png (main.js:4)",
    "missing-wrapped.png": "FileUtils: file not found: res/missing-wrapped.png (main.js:7)",
}


def main():
    tessaro, _demo, work = sys.argv[1:4]
    _game, code, out = play_scratch_game(tessaro, work, MAIN_JS, 3)
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    if "missing check: main ran" not in out:
        problems.append("main.js did not run to its end")
    for leaf, expected in EXPECTED.items():
        named = [line for line in out.splitlines() if leaf in line]
        if named != [expected]:
            problems.append("expected the one line %r, got %r" % (expected, named))
    return report(out, problems,
                  "missing file check: each missing picture is named once, with its script line")


if __name__ == "__main__":
    sys.exit(main())
