#!/usr/bin/env python3
"""Plays a game in a window of the real `tessaro` under its own Xvfb while
the desktop does what desktops do to it: another window takes the keyboard
focus, then the window is minimised and restored (its WM_STATE, as a window
manager writes it), then closed. An unfocused window is still on screen: the
game's timers go on. Minimised, the game stops (no timer fires, the scripts
hear "game_on_hide") and the director is paused (four frames a second),
and restored it goes on ("game_on_show") at its own frame rate; the close
ends the run with status 0.

    check_window_life_cycle.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import sys
import time

from script_game import make_script_game, report
from window_run import WindowRun, act_on_window
from x_client import ICONIC_STATE, NORMAL_STATE

# A tick every tenth of a second of the game's own time, and the two
# life-cycle events, each saying how the director runs.
MAIN_JS = """var scene = new cc.Scene();
scene.addChild(new cc.LayerColor(cc.color(40, 40, 160, 255)));
cc.director.runWithScene(scene);
var ticks = 0;
function state() {
    return (cc.director.isPaused() ? "paused" : "running") + " every " +
        cc.director.getAnimationInterval().toFixed(3) + " s";
}
scene.schedule(function () { cc.log("life check: tick " + (++ticks) + ", " + state()); }, 0.1);
cc.eventManager.addCustomListener("game_on_hide", function () {
    cc.log("life check: hidden, " + state());
});
cc.eventManager.addCustomListener("game_on_show", function () { cc.log("life check: shown"); });
"""

TICK = r"^life check: tick \d+, "
RUNNING_TICK = r"^life check: tick \d+, running every 0\.017 s$"
# Ticks that must come to count as the game going on; a minimised second
# may see one already under way.
TICKS_GOING_ON = 5
TICKS_IN_FLIGHT = 1


def check(run, client, window):
    if not run.wait_for(TICK, 3):
        return ["the game's timer never ran"]
    other = client.make_window()
    if not client.focus(window) or not client.focus(other):
        return ["the focus could not be moved between the windows"]
    problems = []
    before = run.count(TICK)
    if not run.wait_for(TICK, before + TICKS_GOING_ON, timeout=5):
        problems.append("with the focus on another window the timer stopped at %d ticks" %
                        run.count(TICK))
    client.set_wm_state(window, ICONIC_STATE)
    if not run.wait_for(r"^life check: hidden, "):
        return problems + ["minimised, the scripts never heard game_on_hide"]
    if not run.count(r"^life check: hidden, paused every 0\.250 s$"):
        problems.append("minimised, the director was not paused at four frames a second")
    hidden = run.count(TICK)
    time.sleep(1.0)
    if run.count(TICK) > hidden + TICKS_IN_FLIGHT:
        problems.append("minimised, the timer went on (%d ticks in a second)" %
                        (run.count(TICK) - hidden))
    client.set_wm_state(window, NORMAL_STATE)
    if not run.wait_for(r"^life check: shown$"):
        return problems + ["restored, the scripts never heard game_on_show"]
    restored = run.count(RUNNING_TICK)
    if not run.wait_for(RUNNING_TICK, restored + TICKS_GOING_ON, timeout=5):
        problems.append("restored, the timer did not go on at the director's own rate")
    client.ask_to_close(window)
    return problems


def main():
    tessaro, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    run = WindowRun(tessaro, game, work, ["--frames", "100000"])
    if not run.ok():
        print("FAIL: Xvfb did not start")
        return 1
    problems, out = act_on_window(run, lambda client, window: check(run, client, window))
    return report(out, problems,
                  "window life cycle: the game plays unfocused and stops only while minimised")


if __name__ == "__main__":
    sys.exit(main())
