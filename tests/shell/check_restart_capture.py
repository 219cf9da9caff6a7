#!/usr/bin/env python3
"""Runs a tiny game headless in the real `tessaro` executable with
--capture-every while its script restarts the game a few frames in, once
through each way a game has (__restartVM resets the director; the shell's
"restartGame" event restarts the script host and the second boot fades its
scene in), headless and in a window under an Xvfb of its own. The captures
must go on through the restart and the fade: the run's frames are counted
across the restart, so every K-th frame up to the end is written, the early
ones show the first boot's colour and the late ones the second boot's.

    check_restart_capture.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

from check_window_plugins import start_xvfb, stop_xvfb
from capture_png import near, pixel, read_png
from script_game import make_script_game

WIDTH, HEIGHT = 160, 120
FRAMES, EVERY = 120, 10
FIRST, SECOND = (200, 40, 40), (40, 60, 200)

# {restart} is the script's way to restart; {show} shows the second boot's
# scene.
MAIN_JS = """
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
cc.log("capture check: boot " + boots);
var director = cc.director;
var scene = cc.Scene.create();
var colour = boots === 1 ? cc.color(%d, %d, %d, 255) : cc.color(%d, %d, %d, 255);
var layer = cc.LayerColor.create(colour);
layer.setContentSize(director.getWinSize());
scene.addChild(layer);
if (boots === 1) {
    director.runWithScene(scene);
    scene.runAction(cc.Sequence.create(cc.DelayTime.create(0.25),
                                       cc.CallFunc.create(function () { {restart}; })));
} else {
    {show};
}
""" % (FIRST + SECOND)

CASES = [
    # (name, restart call, how the second boot shows its scene)
    # The director's reset takes the place of one frame's drawing, but
    # not of its number.
    ("__restartVM", "__restartVM()", "director.runWithScene(scene)"),
    # The shell's loading scene runs by then: fade from it (the transition
    # mutes the event dispatcher for half a second).
    ("restartGame", 'cc.eventManager.dispatchCustomEvent("restartGame")',
     "director.replaceScene(cc.TransitionFade.create(0.5, scene))"),
]


def check_case(tessaro, demo, work, name, restart, show, window):
    game = os.path.join(work, "game")
    captures = os.path.join(work, "captures")
    make_script_game(game, MAIN_JS.replace("{restart}", restart).replace("{show}", show))
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    args = [tessaro, "--resources", game, "--writable", os.path.join(work, "writable"),
            "--size", "%dx%d" % (WIDTH, HEIGHT), "--frames", str(FRAMES), "--fixed-step",
            "--capture-every", str(EVERY), "--capture-dir", captures]
    server = None
    if window:
        server, display = start_xvfb(work)
        if not server:
            return ["%s: Xvfb did not start" % name]
        # See check_start_script_failure.py: the X libraries' exit-time
        # allocations are no finding of this check.
        env.update(DISPLAY=display, NO_AT_BRIDGE="1",
                   ASAN_OPTIONS=env.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
    else:
        args.append("--headless")
    try:
        run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             timeout=120)
    finally:
        if server:
            stop_xvfb(server)
    out = run.stdout.decode("utf-8", "replace")
    problems = []
    if run.returncode != 0:
        problems.append("exit status %d" % run.returncode)
    boots = [l for l in out.splitlines() if l.startswith("capture check: boot")]
    if boots != ["capture check: boot 1", "capture check: boot 2"]:
        problems.append("expected two boots, saw %s" % boots)
    expected = ["frame_%06d.png" % n for n in range(EVERY, FRAMES + 1, EVERY)]
    written = sorted(os.listdir(captures)) if os.path.isdir(captures) else []
    if written != expected:
        problems.append("captures %s, expected %s" % (written, expected))
    if "%d capture(s) written" % len(expected) not in out:
        problems.append("the shell did not report %d captures" % len(expected))
    if not problems:
        first = read_png(os.path.join(captures, expected[0]))
        last = read_png(os.path.join(captures, expected[-1]))
        for label, image, colour in (("first", first, FIRST), ("last", last, SECOND)):
            got = pixel(image, WIDTH // 2, HEIGHT // 2)
            if not near(got, colour):
                problems.append("the %s capture shows %s, expected %s" % (label, got, colour))
    if problems:
        print(out)
    return ["%s: %s" % (name, p) for p in problems]


def main():
    tessaro, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    problems = []
    for window in (False, True):
        for name, restart, show in CASES:
            label = name + (" in a window" if window else "")
            problems += check_case(tessaro, demo, os.path.join(work, label.replace(" ", "_")),
                                   label, restart, show,
                                   window)
    for p in problems:
        print("FAIL: " + p)
    if not problems:
        print("capture check: the captures go on through both restarts")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
