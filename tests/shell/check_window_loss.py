#!/usr/bin/env python3
"""Plays a game in a window of the real `tessaro` under its own Xvfb and
takes the window away from outside while it runs: another client destroys
it (as a killed compositor or an xkill-like tool does), kills the game's
connection, or the X server itself goes. Each time the run must end as a
closed window does, not in Xlib's exit or a signal: exit status 1, one line
saying the window went away, no X error printed. The same holds for the
screen a failed start-up shows in place of the game, and a window closed
the ordinary way still ends with status 0.

    check_window_loss.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import sys

from script_game import case_check, make_script_game
from window_run import WindowRun
from x_client import XClient

# A game that draws and runs a timer, and says when it is under way.
PLAYING = """var scene = new cc.Scene();
scene.addChild(new cc.LayerColor(cc.color(0, 160, 80, 255)));
cc.director.runWithScene(scene);
var frames = 0;
scene.schedule(function () { if (++frames === 10) cc.log("loss check: playing"); }, 0);
"""

# A start-up that fails: the shell shows the error's screen until the window goes.
FAILING = "var ok = 1;\nthrow new Error('loss check: start-up failed');\n"

LOST_LINE = r"the window went away"

# name, main.js, the line that says the window is up, what is done to it,
# the exit status and how many lines must say the window went away.
CASES = [
    ("destroyed", PLAYING, r"loss check: playing", "destroy", 1, 1),
    ("destroyed_error_screen", FAILING, r"start-up failed", "destroy", 1, 1),
    ("client_killed", PLAYING, r"loss check: playing", "kill_client", 1, 1),
    ("server_gone", PLAYING, r"loss check: playing", "stop_server", 1, 1),
    ("server_gone_error_screen", FAILING, r"start-up failed", "stop_server", 1, 1),
    # The control: the window manager's close button.
    ("closed", PLAYING, r"loss check: playing", "ask_to_close", 0, 0),
]


def run_case(tessaro, _demo, work, case):
    name, main_js, ready, action, status_wanted, lost_lines = case
    case_dir = os.path.join(work, name)
    game = os.path.join(case_dir, "game")
    make_script_game(game, main_js)
    run = WindowRun(tessaro, game, case_dir, ["--frames", "100000"])
    if not run.ok():
        return ["%s: Xvfb did not start" % name]
    problems = []
    client = None
    try:
        client = XClient(run.display)
        window = client.find_window("Tessaro")
        if not window:
            problems.append("%s: no window titled Tessaro" % name)
        elif not run.wait_for(ready):
            problems.append("%s: the game never logged %r" % (name, ready))
        elif action == "stop_server":
            client.close()
            run.stop_server()
        else:
            getattr(client, action)(window)
    finally:
        if client:
            client.close()
    status, out = run.finish()
    if status is None:
        problems.append("%s: the run did not end within 20 s of the window's loss" % name)
    elif status != status_wanted:
        problems.append("%s: exit status %d, expected %d" % (name, status, status_wanted))
    lost = run.count(LOST_LINE)
    if lost != lost_lines:
        problems.append("%s: %d lines say the window went away, expected %d" %
                        (name, lost, lost_lines))
    if "X Error of failed request" in out or "XIO:" in out:
        problems.append("%s: Xlib's own report reached the log" % name)
    if problems:
        print("---- %s ----\n%s" % (name, out))
    return problems


def main():
    return case_check(CASES, run_case, "window loss: %d runs ended as a closed window does")


if __name__ == "__main__":
    sys.exit(main())
