"""A tiny game folder for the shell checks: the demo's start-up scripts, a
manifest of version 1.0.0 and the given main.js."""

import os
import shutil


def make_script_game(demo, game, main_js):
    os.makedirs(os.path.join(game, "script"))
    os.makedirs(os.path.join(game, "res"))
    for name in ("jsb_prepare.js", "jsb_boot.js"):
        shutil.copy(os.path.join(demo, "script", name), os.path.join(game, "script", name))
    with open(os.path.join(game, "res", "project.manifest"), "w") as f:
        f.write('{"version": "1.0.0"}')
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write(main_js)


def report(out, problems, passed):
    """Prints the run's output and each problem, or the line that says it
    passed; the exit status."""
    if problems:
        print(out)
        for p in problems:
            print("FAIL: " + p)
        return 1
    print(passed)
    return 0
