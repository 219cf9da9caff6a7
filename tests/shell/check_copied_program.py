#!/usr/bin/env python3
"""A `tessaro` copied alone into a folder of its own (no start-up scripts
beside it, none installed relative to it) still plays a game folder that
holds main.js alone, on the start-up scripts it carries, and says so; a
game's own script/jsb_boot.js and a finished hot update's still win over
them, and the build's tessaro keeps the folder beside it.

    check_copied_program.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import shutil
import sys

from script_game import engine_script, make_script_game, program_alone, report, run_headless

MAIN_JS = """setTimeout(function () { cc.log("copied check: timer ran"); }, 0);
cc.director.runWithScene(new cc.Scene());
"""


def with_marker(tessaro, marker):
    """The engine's boot script with a line of its own at the end."""
    with open(engine_script(tessaro, "script/jsb_boot.js"), encoding="utf-8") as f:
        return f.read() + '\ncc.log("%s");\n' % marker


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    alone = program_alone(tessaro, os.path.join(work, "bin"))
    plain = os.path.join(work, "plain")
    make_script_game(plain, MAIN_JS)
    own = os.path.join(work, "own")
    make_script_game(own, MAIN_JS)
    os.makedirs(os.path.join(own, "script"))
    with open(os.path.join(own, "script", "jsb_boot.js"), "w", encoding="utf-8") as f:
        f.write(with_marker(tessaro, "the game's own boot script ran"))
    # A finished hot update (its manifest as new as the game's) that brings a boot script.
    updated_writable = os.path.join(work, "updated-writable")
    os.makedirs(os.path.join(updated_writable, "update", "script"))
    with open(os.path.join(updated_writable, "update", "project.manifest"), "w") as f:
        f.write('{"version": "1.0.0", "assets": {}}')
    with open(os.path.join(updated_writable, "update", "script", "jsb_boot.js"), "w",
              encoding="utf-8") as f:
        f.write(with_marker(tessaro, "the update's boot script ran"))

    carried = ("the engine's start-up scripts run (script/jsb_prepare.js, script/jsb_boot.js, "
               "built into the program)")
    prepare_carried = ("the engine's start-up scripts run (script/jsb_prepare.js, "
                       "built into the program)")
    beside = ("the engine's start-up scripts run (script/jsb_prepare.js, script/jsb_boot.js, "
              "from %s/)") % \
        os.path.join(os.path.dirname(os.path.abspath(tessaro)), "startup-scripts")
    # (label, program, game, writable, lines the log must hold)
    runs = (("main.js alone, program alone", alone, plain, "w1", [carried]),
            ("the game's own boot script", alone, own, "w2",
             [prepare_carried, "the game's own boot script ran"]),
            ("a finished update's boot script", alone, plain, updated_writable,
             [prepare_carried, "the update's boot script ran"]),
            ("the build's tessaro", tessaro, plain, "w3", [beside]))
    problems = []
    log = []
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
    # On a machine where the engine is installed at the configured prefix,
    # those scripts win over the program's, as they should.
    installed = re.search(r"run \(.*, from (/\S*/share/mosaic/startup-scripts/)\)$",
                          run_headless(alone, plain, os.path.join(work, "w0"), 1, env=env,
                                       timeout=60)[1], re.M)
    if installed:
        print("copied program check: the scripts installed at %s win over the program's" %
              installed.group(1))
        runs = [(label, program, game, writable,
                 [l.replace(", built into the program", ", from " + installed.group(1))
                  for l in lines])
                for label, program, game, writable, lines in runs]
    for label, program, game, writable, lines in runs:
        code, out = run_headless(program, game, os.path.join(work, writable), 3, env=env,
                                 timeout=60)
        log.append("---- %s ----\n%s" % (label, out))
        if code != 0:
            problems.append("%s: exit status %d" % (label, code))
        for line in lines + ["copied check: timer ran"]:
            if line not in out.splitlines() and ("tessaro: " + line) not in out.splitlines():
                problems.append("%s: the log lacks %r" % (label, line))
        if "built into the program" in out and program != alone:
            problems.append("%s: the program's own copies ran beside a folder that has them" %
                            label)
    return report("\n".join(log), problems,
                  "copied program check: a tessaro alone plays a main.js-only game")


if __name__ == "__main__":
    sys.exit(main())
