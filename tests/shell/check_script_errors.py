#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on games whose scripts fail
again and again: an error thrown on every frame is reported in full once and
then counted, two errors that alternate are each reported, and an error in a
required file is reported at its own line with no stray line after it.

    check_script_errors.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import shutil
import sys

from script_game import make_script_game, report, run_headless

# Each game's schedule throws for 100 frames of its 120 and then says so.
SCHEDULE = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var calls = 0;
scene.schedule(function () {
    ++calls;
    if (calls > 100) { if (calls == 101) cc.log("errors check: stopped"); return; }
%s
}, 0);
"""

CASES = [
    {
        "name": "every_frame",
        "main": SCHEDULE % '    throw new Error("the same every frame");',
        "files": {},
        # location (main.js line) and message -> (full reports, repeats counted)
        "expect": {(7, "the same every frame"): (1, 99)},
    },
    {
        "name": "alternating",
        "main": SCHEDULE % ('    if (calls % 2) throw new Error("odd frame");\n'
                            '    throw new Error("even frame");'),
        "files": {},
        "expect": {(7, "odd frame"): (1, 49), (8, "even frame"): (1, 49)},
    },
    {
        "name": "required_file",
        "main": SCHEDULE % '    if (calls == 1) require("broken.js");',
        "files": {"broken.js": "var ready = true;\nthrow new Error(\"broken inside\");\n"},
        "expect": {},
        "located": "broken.js:2:broken inside",
    },
]


def check(tessaro, work, case):
    root = os.path.join(work, case["name"])
    game = os.path.join(root, "game")
    make_script_game(game, case["main"])
    for name, text in case["files"].items():
        with open(os.path.join(game, name), "w") as f:
            f.write(text)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"))
    code, out = run_headless(tessaro, game, os.path.join(root, "writable"), 120, env=env,
                             timeout=60)
    problems = []
    if code != 0:
        problems.append("exit status %d, expected 0" % code)
    if "errors check: stopped" not in out:
        problems.append("the schedule did not run its 100 failing frames")
    lines = out.splitlines()
    main_js = os.path.join(game, "main.js")
    for (line, message), (full, counted) in case["expect"].items():
        located = "%s:%d:%s" % (main_js, line, message)
        reports = [l for l in lines if l == located]
        repeats = [int(m.group(1)) for m in
                   (re.fullmatch(re.escape(located) + r" \.\.\. repeated (\d+) times?", l)
                    for l in lines) if m]
        if len(reports) != full:
            problems.append("%d full reports of %r, expected %d" % (len(reports), located, full))
        if sum(repeats) != counted:
            problems.append("repeats of %r counted %r, expected %d in all" %
                            (located, repeats, counted))
    stacks = sum(1 for l in lines if l == "stack:")
    expected_stacks = max(1, len(case["expect"]))
    if stacks != expected_stacks:
        problems.append("%d stacks printed, expected %d" % (stacks, expected_stacks))
    if "located" in case:
        if not any(l.endswith(case["located"]) for l in lines):
            problems.append("no line locating %r" % case["located"])
    if any("evaluatedOK" in l for l in lines):
        problems.append("a stray (evaluatedOK == JS_FALSE) line")
    return [case["name"] + ": " + p for p in problems], out


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    problems, logs = [], []
    for case in CASES:
        found, out = check(tessaro, work, case)
        problems += found
        if found:
            logs.append(out)
    return report("\n".join(logs), problems,
                  "script errors check: repeats counted, alternating errors both reported, "
                  "required files located")


if __name__ == "__main__":
    sys.exit(main())
