#!/usr/bin/env python3
"""Reads, from outside, the room the real `tessaro` gives itself under an
address-space limit while a game plays: its main stack is raised and already
mapped to the depth the deepest scene's walks take (so the room it says
leaves the stack out), and the room the content account said at start is
still there once the engine has made the threads it makes later (the
requests' and the sockets' threads, their stacks and malloc arenas).

    check_process_room.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import resource
import shutil
import subprocess
import sys

from script_game import make_script_game, report

MAIN_JS = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var frames = 0, made = [];
scene.schedule(function () {
    ++frames;
    if (frames == 2) {
        for (var i = 0; i < 12; ++i) {
            var request = new XMLHttpRequest();
            request.open("GET", "http://127.0.0.1:9/" + i);
            request.onerror = function () {};
            request.send();
            made.push(request);
        }
        for (var i = 0; i < 4; ++i) {
            var socket = new WebSocket("ws://127.0.0.1:9/");
            socket.onerror = function () {};
            made.push(socket);
        }
    }
    if (frames == 20) {
        cc.log("room check: read me");
        // Held still while the check reads the process.
        for (var t = Date.now(); Date.now() - t < 500;) {}
    }
}, 0);
"""

ROOM_KB = 1000000
# What tessaro raises its stack's soft limit to (ContentLimits::kMainStackBytes)
# and what it maps of it at start (kMainStackInUseBytes: 100,000 levels of
# 256 bytes, 4 MiB of levels walked through the script and a script's 500,000).
MAIN_STACK_BYTES = 112 << 20
MAIN_STACK_IN_USE_BYTES = 100000 * 256 + (4 << 20) + 500000
UNITS = {"KiB": 1 << 10, "MiB": 1 << 20, "GiB": 1 << 30}


def status_kb(status, key):
    found = re.search(r"^%s:\s+(\d+) kB" % key, status, re.M)
    return int(found.group(1)) if found else 0


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    run = subprocess.Popen(
        [tessaro, "--resources", game, "--writable", os.path.join(work, "writable"),
         "--headless", "--fixed-step", "--frames", "25"],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                           preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS,
                                                                 (ROOM_KB * 1024, ROOM_KB * 1024)))
    out, status, limits = [], None, None
    for raw in run.stdout:
        line = raw.decode("utf-8", "replace")
        out.append(line)
        if "room check: read me" in line and status is None:
            with open("/proc/%d/status" % run.pid) as f:
                status = f.read()
            with open("/proc/%d/limits" % run.pid) as f:
                limits = f.read()
    code = run.wait()
    out = "".join(out)
    problems = []
    if code != 0:
        problems.append("exit status %d" % code)
    if status is None:
        problems.append("the game never reached the frame the check reads")
        return report(out, problems, "")
    stack = status_kb(status, "VmStk") * 1024
    if stack < MAIN_STACK_IN_USE_BYTES:
        problems.append("the main stack is mapped to %d bytes, less than the %d the deepest walks "
                        "take" % (stack, MAIN_STACK_IN_USE_BYTES))
    soft = re.search(r"^Max stack size\s+(\d+|unlimited)", limits, re.M).group(1)
    if soft != "unlimited" and int(soft) < MAIN_STACK_BYTES:
        problems.append("the stack's soft limit is %s bytes, not raised to %d" % (soft,
                                                                                  MAIN_STACK_BYTES))
    said = re.search(r"the process may have ([0-9.]+) (KiB|MiB|GiB) more by its address-space "
                     r"limit", out)
    if not said:
        problems.append("no line of the room said at start")
    else:
        room_said = float(said.group(1)) * UNITS[said.group(2)]
        left = (ROOM_KB - status_kb(status, "VmSize")) * 1024
        if left < room_said:
            problems.append("the process has %d MiB left once its later threads are made, less "
                            "than the %d MiB said at start" % (left >> 20, room_said // (1 << 20)))
    return report(out, problems,
                  "process room: the main stack mapped to the deepest walks, the room said at "
                  "start still there after the engine's later threads")


if __name__ == "__main__":
    sys.exit(main())
