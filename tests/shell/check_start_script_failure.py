#!/usr/bin/env python3
"""Runs the real `tessaro` executable headless on games whose start-up
scripts fail to compile or throw, are missing, or are the game's own, and on
one whose scripts are sound. A failing run must end at once (no frame limit
is given: a run that went on to its frames would never end) with status 1
and a log line that names the file and the line (a missing file: the
folders searched); a sound one runs its frames and exits 0. A game folder
holds main.js alone unless a case gives it its own start-up script: the
engine's are found beside tessaro, and the log says so once. In a window
(under its own Xvfb) a failing main.js leaves the game drawing its frames
until the window goes (here: the frame limit), then the status fails; a
missing one ends the run before its frames.

    check_start_script_failure.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys

from check_window_plugins import start_xvfb, stop_xvfb
from script_game import engine_script, make_script_game

GOOD_MAIN = 'cc.log("start check: main ran");\n'

# Boot 1 restarts the script host; the second boot's main.js throws inside
# that frame, and the run must end there too.
RESTART_THEN_THROW = """var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
if (boots === 1) __restartVM();
else throw new Error("second boot boom");
"""

ENGINE_LINE = "tessaro: the engine's start-up scripts run"

# name, which script is replaced ("main.js" or "script/jsb_boot.js"),
# text appended to it (after the engine's boot script, or alone for main.js;
# None removes the file),
# expected exit status (0, "nonzero", or "window": non-zero after a windowed
# run), what the log must hold (a regular expression: the
# file, the line and the message), and what it must not hold.
CASES = [
    ("main_syntax_error", "main.js", "var ok = 1;\nvar = ;\n", "nonzero",
     r"main\.js:2:missing variable name", "start check: main ran"),
    ("main_throws", "main.js", "var ok = 1;\n\nthrow new Error('main boom');\n", "nonzero",
     r"main\.js:3\b.*main boom|main boom.*main\.js:3\b", None),
    ("boot_syntax_error", "script/jsb_boot.js", "\nvar = ;\n", "nonzero",
     r"jsb_boot\.js:{boot_line}:missing variable name", "start check: main ran"),
    ("boot_throws", "script/jsb_boot.js", "\nthrow new Error('boot boom');\n", "nonzero",
     r"jsb_boot\.js:{boot_line}\b.*boot boom|boot boom.*jsb_boot\.js:{boot_line}\b", "start check: main ran"),
    ("restart_then_throws", "main.js", RESTART_THEN_THROW, "nonzero",
     r"main\.js:4\b.*second boot boom|second boot boom.*main\.js:4\b", None),
    ("sound_scripts", "main.js", GOOD_MAIN, 0,
     r"start-up scripts run \(script/jsb_prepare\.js, script/jsb_boot\.js, from /\S*startup-scripts/\)"
     r"[\s\S]*start check: main ran", "failed"),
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
     r"main\.js:2\b.*window boom[\s\S]*3 capture\(s\) written", "the run ends"),
    # Nothing to show: a missing main.js ends a windowed run before its frames.
    ("window_main_missing", "main.js", None, "window",
     r"main\.js is missing: [^\n]*\n(?![\s\S]*\.js:\d)[\s\S]*0 capture\(s\) written", "failed"),
]


def run_case(tessaro, demo, work, case):
    name, script, text, status, wanted, unwanted = case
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
        args += ["--frames", "30", "--capture-every", "10", "--capture-dir", os.path.join(case_dir, "captures")]
    else:
        args.append("--headless")
    if status == 0:
        args += ["--frames", "5"]
    try:
        run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=20)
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
    if problems:
        print("---- %s ----\n%s" % (name, out))
    return problems


def main():
    tessaro, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    problems = []
    for case in CASES:
        problems += run_case(tessaro, demo, work, case)
    for p in problems:
        print("FAIL:", p)
    if problems:
        return 1
    print("start script failure: %d runs as expected" % len(CASES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
