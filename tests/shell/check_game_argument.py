#!/usr/bin/env python3
"""The real `tessaro` plays the folder it is given alone, as --resources
does: `tessaro GAME`, and `tessaro .` from inside the game's folder; given
the game's main.js it plays the folder holding it, and another file is
refused with the folder named. --help
lists every option on a line of its own and exits 0; a second folder or an
unknown option is named and exits 2.

    check_game_argument.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

from script_game import make_script_game, report

MAIN_JS = 'cc.log("argument check: played " + cc.sys.localStorage.getItem("nothing"));\n'


def run(args, cwd=None, env=None):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=cwd, env=env,
                          timeout=60)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def main():
    tessaro, _demo, work = sys.argv[1:4]
    tessaro = os.path.abspath(tessaro)
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
    headless = ["--headless", "--fixed-step", "--frames", "2"]
    problems = []
    log = []
    for label, args, cwd in (("tessaro GAME", [tessaro, game] + headless, None),
                             ("tessaro .", [tessaro, "."] + headless, game),
                             ("tessaro GAME/ after the options",
                              [tessaro] + headless + [game + "/"], None),
                             ("tessaro GAME/main.js",
                              [tessaro, os.path.join(game, "main.js")] + headless, None),
                             ("tessaro main.js", [tessaro, "main.js"] + headless, game)):
        code, out = run(args, cwd=cwd, env=env)
        log.append("---- %s ----\n%s" % (label, out))
        if code != 0 or "argument check: played null" not in out:
            problems.append("%s: exit status %d, the game's line %s" %
                            (label, code, "is there" if "argument check" in out else "is missing"))

    code, out = run([tessaro, "--help"], env=env)
    log.append("---- --help ----\n" + out)
    lines = out.splitlines()
    if code != 0:
        problems.append("--help: exit status %d" % code)
    for option in ("GAME_FOLDER", "--resources", "--writable", "--headless", "--size", "--frames",
                   "--fixed-step",
                   "--capture-every", "--capture-dir", "--help"):
        own = [l for l in lines if l.split()[:1] == [option]]
        if len(own) != 1 or len(own[0].split()) < 4:
            problems.append(
                "--help: %r has %d lines of its own, expected one that says what it does" %
                            (option, len(own)))

    other = os.path.join(game, "level.js")
    with open(other, "w") as f:
        f.write("cc.log('not the game');\n")
    for args, expect in (([game, game], "two game folders"),
                         (["--bogus"], 'unknown option "--bogus"'),
                         ([other], 'is a file, not a game folder'),
                         ([other], '"%s" holds this file' % game)):
        code, out = run([tessaro] + args + headless, env=env)
        log.append("---- %s ----\n%s" % (" ".join(args), out))
        if code != 2 or expect not in out:
            problems.append("%s: exit status %d (expected 2) and %r %s" %
                            (" ".join(args), code, expect, "named"
                             if expect in out else "not named"))
    return report("\n".join(log), problems,
                  "game argument check: a folder alone is the game played")


if __name__ == "__main__":
    sys.exit(main())
