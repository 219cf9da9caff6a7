#!/usr/bin/env python3
"""Restarts the script host from a game script (__restartVM) in the real
`tessaro` executable and checks the second boot: the start-up scripts and
main.js run again, the update folder still comes first, and the game's data
stays in the --writable folder.

    check_restart_vm.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import sys

from script_game import make_script_game, report, run_headless

MAIN_JS = """
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
cc.log("restart check: boot " + boots);
require("probe.js");
if (boots === 1) __restartVM();
"""


def main():
    tessaro, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    writable = os.path.join(work, "writable")
    xdg = os.path.join(work, "xdg")
    make_script_game(game, MAIN_JS)
    os.makedirs(os.path.join(writable, "update"))
    with open(os.path.join(game, "probe.js"), "w") as f:
        f.write('cc.log("restart check: probe from the game");')
    with open(os.path.join(writable, "update", "probe.js"), "w") as f:
        f.write('cc.log("restart check: probe from the update");')
    # A finished update: its manifest is what makes the folder searched.
    with open(os.path.join(writable, "update", "project.manifest"), "w") as f:
        f.write('{"version": "1.0.0"}')

    env = dict(os.environ, XDG_DATA_HOME=xdg)
    code, out = run_headless(tessaro, game, writable, 20, env=env)
    lines = [l for l in out.splitlines() if l.startswith("restart check:")]
    problems = []
    if code != 0:
        problems.append("exit status %d" % code)
    expected = ["restart check: boot 1", "restart check: probe from the update",
                "restart check: boot 2", "restart check: probe from the update"]
    if lines != expected:
        problems.append("script lines %r, expected %r" % (lines, expected))
    if "failed" in out:
        problems.append("a start-up script failed")
    if not os.path.isfile(os.path.join(writable, "jsb.sqlite")):
        problems.append("no jsb.sqlite in the writable folder")
    if os.path.exists(os.path.join(xdg, "tessaro")):
        problems.append("game data written to $XDG_DATA_HOME/tessaro")
    return report(out, problems, "restart check: both boots ran with the same folders")


if __name__ == "__main__":
    sys.exit(main())
