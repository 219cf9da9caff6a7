#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on games whose start-up
scripts fail to compile or throw, are missing, or are the game's own, and on
one whose scripts are sound. A failing run must end at once (no frame limit
is given: a run that went on to its frames would never end) with status 1
and a log line that names the file and the line (a missing file: the
folders searched); a sound one runs its frames and exits 0. A game folder
holds main.js alone unless a case gives it its own start-up script: the
engine's are found beside tessaro, and the log says so once. In a window
(under its own Xvfb) a failing main.js puts up the error's screen in place
of the game (its report on a plain colour, the game's scene and timers gone)
until the window goes (here: the frame limit), then the status fails; a
missing one ends the run before its frames.

    check_start_script_failure.py TESSARO DEMO_DIR WORK_DIR
"""

import glob
import os
import re
import subprocess
import sys

from capture_png import colour_counts, near, read_png
from check_window_plugins import start_xvfb, stop_xvfb
from script_game import case_check, engine_script, make_script_game

GOOD_MAIN = 'cc.log("start check: main ran");\n'

# Boot 1 restarts the script host; the second boot's main.js throws inside
# that frame, and the run must end there too.
RESTART_THEN_THROW = """var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
if (boots === 1) __restartVM();
else throw new Error("second boot boom");
"""

ENGINE_LINE = "tessaro: the engine's start-up scripts run"

# The error screen's background, and how much of the frame it and its text
# must cover.
ERROR_SCREEN = (38, 76, 132)
ERROR_SCREEN_SHARE = 0.5
ERROR_TEXT_PIXELS = 200

# A game that starts its scene and a timer to replace it, then fails.
GAME_THEN_THROW = """var scene = new cc.Scene();
scene.addChild(new cc.LayerColor(cc.color(0, 200, 0, 255)));
cc.director.runWithScene(scene);
setTimeout(function () { var s = new cc.Scene();
  s.addChild(new cc.LayerColor(cc.color(200, 0, 0, 255))); cc.director.runScene(s); }, 50);
function deal() { throw new Error('no cards'); }
deal();
"""

# name, which script is replaced ("main.js" or "script/jsb_boot.js"),
# text appended to it (after the engine's boot script, or alone for main.js;
# None removes the file),
# expected exit status (0, "nonzero", or "window": non-zero after a windowed
# run), what the log must hold (a regular expression: the
# file, the line and the message), what it must not hold, and (windowed
# runs only, optional) whether the last capture is the error screen.
CASES = [
    ("main_syntax_error", "main.js", "var ok = 1;\nvar = ;\n", "nonzero",
     r"main\.js:2:missing variable name", "start check: main ran"),
    ("main_throws", "main.js", "var ok = 1;\n\nthrow new Error('main boom');\n", "nonzero",
     r"main\.js:3\b.*main boom|main boom.*main\.js:3\b", None),
    ("boot_syntax_error", "script/jsb_boot.js", "\nvar = ;\n", "nonzero",
     r"jsb_boot\.js:{boot_line}:missing variable name", "start check: main ran"),
    ("boot_throws", "script/jsb_boot.js", "\nthrow new Error('boot boom');\n", "nonzero",
     r"jsb_boot\.js:{boot_line}\b.*boot boom|boot boom.*jsb_boot\.js:{boot_line}\b",
     "start check: main ran"),
    ("restart_then_throws", "main.js", RESTART_THEN_THROW, "nonzero",
     r"main\.js:4\b.*second boot boom|second boot boom.*main\.js:4\b", None),
    ("sound_scripts", "main.js", GOOD_MAIN, 0,
     r"start-up scripts run \(script/jsb_prepare\.js, script/jsb_boot\.js, from "
     r"/\S*startup-scripts/\)[\s\S]*start check: main ran", "failed"),
    ("own_boot_wins", "script/jsb_boot.js", "\ncc.log('start check: game boot ran');\n", 0,
     r"start-up scripts run \(script/jsb_prepare\.js, from [\s\S]*game boot ran[\s\S]*main ran",
     "jsb_boot.js, from"),
    # A callback's error is reported where it was thrown and the run goes on.
    ("timer_throws", "main.js",
     "setTimeout(function () { throw new Error('timer boom'); }, 0);\n"
     "setTimeout(function () { cc.log('start check: later timer ran'); }, 30);\n", 0,
     r"main\.js:1:timer boom\nstack:\n[\s\S]*start check: later timer ran", "the run ends"),
    # The physics library's debug banner stays out of the log.
    ("physics_quiet", "main.js", "new cp.Space();\ncc.log('start check: space made');\n", 0,
     r"start check: space made", "Initializing cpSpace"),
    # One line, no cascade of errors from scripts run without it. The update
    # folder holds no finished update, so it is not among the folders searched.
    ("main_missing", "main.js", None, "nonzero",
     r"(?m)^tessaro: main\.js is missing: it is in none of the folders searched "
     r"\(\S*/game/, \S*/startup-scripts/\)$", "failed"),
    # In a window: 30 frames, a capture every 10th.
    ("window_main_throws", "main.js", "var ok = 1;\nthrow new Error('window boom');\n", "window",
     r"main\.js:2\b.*window boom[\s\S]*3 capture\(s\) written", "the run ends", True),
    ("window_game_then_throws", "main.js", GAME_THEN_THROW, "window",
     r"main\.js:6:no cards\nstack:\ndeal@[\s\S]*3 capture\(s\) written", "the run ends", True),
    # Nothing to show: a missing main.js ends a windowed run before its frames.
    ("window_main_missing", "main.js", None, "window",
     r"main\.js is missing: [^\n]*\n(?![\s\S]*\.js:\d)[\s\S]*0 capture\(s\) written", "failed"),
]


def error_screen_problems(name, captures):
    """What is wrong with the last capture as the error screen: mostly its
    background, with light text on it, and nothing of the game."""
    frames = sorted(glob.glob(os.path.join(captures, "frame_*.png")))
    if not frames:
        return ["%s: no capture of the error screen" % name]
    image = read_png(frames[-1])
    width, height = image[0], image[1]
    background = text = game = 0
    for p, n in colour_counts(image).items():
        if near(p, ERROR_SCREEN, 8):
            background += n
        elif min(p) >= 180:
            text += n
        elif (p[1] >= 150 and p[0] < 100) or (p[0] >= 150 and p[1] < 100 and p[2] < 100):
            game += n
    problems = []
    if background < ERROR_SCREEN_SHARE * width * height:
        problems.append("%s: %s is %d of %d pixels the error screen's colour" %
                        (name, frames[-1], background, width * height))
    if text < ERROR_TEXT_PIXELS:
        problems.append("%s: %s has %d pixels of text" % (name, frames[-1], text))
    if game:
        problems.append("%s: %s shows %d pixels of the game's scenes" % (name, frames[-1], game))
    return problems


def run_case(tessaro, demo, work, case):
    name, script, text, status, wanted, unwanted = case[:6]
    error_screen = len(case) > 6 and case[6]
    case_dir = os.path.join(work, name)
    game = os.path.join(case_dir, "game")
    writable = os.path.join(case_dir, "writable")
    make_script_game(game, GOOD_MAIN)
    path = os.path.join(game, script)
    boot_line = 0
    if text is None:
        os.remove(path)
    elif script == "main.js":
        with open(path, "w") as f:
            f.write(text)
    else:
        with open(engine_script(tessaro, script)) as f:
            shipped = f.read()
        if not shipped.endswith("\n"):
            shipped += "\n"
        # The appended text starts with an empty line: the fault is on the
        # line after it.
        boot_line = shipped.count("\n") + 2
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(shipped + text)
    wanted = wanted.replace("{boot_line}", str(boot_line))
    args = [tessaro, "--resources", game, "--writable", writable, "--fixed-step"]
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(case_dir, "xdg"))
    server = None
    if status == "window":
        server, display = start_xvfb(case_dir)
        if not server:
            return ["%s: Xvfb did not start" % name]
        env.update(DISPLAY=display, ALSOFT_DRIVERS="null", NO_AT_BRIDGE="1")
        # In the sanitizer build the X client libraries' allocations are
        # reported at exit from a GL driver already unloaded, so they cannot
        # be suppressed by name; this check is about the exit status.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        args += ["--frames", "30", "--capture-every", "10", "--capture-dir",
                 os.path.join(case_dir, "captures")]
    else:
        args.append("--headless")
    if status == 0:
        args += ["--frames", "5"]
    try:
        run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             timeout=20)
    except subprocess.TimeoutExpired:
        return ["%s: the run did not end within 20 s" % name]
    finally:
        if server:
            stop_xvfb(server)
    out = run.stdout.decode("utf-8", "replace")
    problems = []
    if status == 0 and run.returncode != 0:
        problems.append("%s: exit status %d, expected 0" % (name, run.returncode))
    if status in ("nonzero", "window") and run.returncode != 1:
        problems.append("%s: exit status %d, expected 1" % (name, run.returncode))
    if out.count(ENGINE_LINE) > 1:
        problems.append("%s: the engine's start-up scripts are named more than once" % name)
    if not re.search(wanted, out):
        problems.append("%s: no line matching %r" % (name, wanted))
    if unwanted and unwanted in out:
        problems.append("%s: the log holds %r" % (name, unwanted))
    if error_screen:
        problems += error_screen_problems(name, os.path.join(case_dir, "captures"))
    if problems:
        print("---- %s ----\n%s" % (name, out))
    return problems


def main():
    return case_check(CASES, run_case, "start script failure: %d runs as expected")


if __name__ == "__main__":
    sys.exit(main())
