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


def finish(out, problems, success):
    """The end of a check: the log and each problem (status 1), else the
    success line (status 0)."""
    if problems:
        print(out)
        for p in problems:
            print("FAIL: " + p)
        return 1
    print(success)
    return 0
