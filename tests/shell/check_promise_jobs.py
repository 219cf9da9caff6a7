#!/usr/bin/env python3
"""Promises and async functions in the real `tessaro` executable, headless:
then-callbacks run after the code that queued them, an await resumes frames
later, a rejection nobody handles is reported with its file and line, and
after __restartVM nothing the first boot left waiting runs in the second.

    check_promise_jobs.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import sys

from script_game import make_script_game, report, run_headless

MAIN_JS = """
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
cc.log("jobs check: boot " + boots);
var scene = new cc.Scene();
cc.director.runWithScene(scene);
function later(seconds) {
    return new Promise(
        function (resolve) { scene.scheduleOnce(function () { resolve(); }, seconds); });
}
Promise.resolve(1).then(function (v) { cc.log("jobs check: then " + v); });
async function firstBoot() {
    await later(0.1);
    cc.log("jobs check: resumed frames later");
    Promise.reject(new Error("nobody handles this"));
    later(0.2).then(function () { cc.log("jobs check: stale continuation"); });
    __restartVM();
    Promise.resolve().then(function () { cc.log("jobs check: then before the restart"); });
}
if (boots === 1) firstBoot();
cc.log("jobs check: main.js end");
"""


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    writable = os.path.join(work, "writable")
    os.makedirs(writable)
    make_script_game(game, MAIN_JS)
    code, out = run_headless(tessaro, game, writable, 40)
    lines = [l for l in out.splitlines() if l.startswith("jobs check:")]
    expected = ["jobs check: boot 1", "jobs check: main.js end", "jobs check: then 1",
                "jobs check: resumed frames later", "jobs check: then before the restart",
                "jobs check: boot 2", "jobs check: main.js end", "jobs check: then 1"]
    problems = []
    if code != 0:
        problems.append("exit status %d" % code)
    if lines != expected:
        problems.append("script lines %r, expected %r" % (lines, expected))
    main_js = os.path.join(os.path.realpath(game), "main.js")
    line = MAIN_JS.splitlines().index('    Promise.reject(new Error("nobody handles this"));') + 1
    expected = "%s:%d:nobody handles this\nstack:\n" % (main_js, line)
    if out.count(expected) != 1:
        problems.append("the unhandled rejection is not reported once as %r" % expected)
    return report(out, problems,
                  "jobs check: promise jobs ran in order and none crossed the restart")


if __name__ == "__main__":
    sys.exit(main())
