#!/usr/bin/env python3
"""Plays a game in the real `tessaro` under valgrind, which maps the main
thread's stack its own way (the start's stack limit, at most 16 MiB, however
the process raises its limit): the start grows no stack that is not there,
one line says how much the stack holds, and a script that recurses without
end is stopped with an error it catches instead of overflowing the stack.
The program is a copy without its debug information, as the README says
to run it (valgrind's reader refuses the build's), its start-up scripts
built in.

    check_under_valgrind.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

from script_game import make_script_game, report

MAIN_JS = """
function deeper(n) { return n ? deeper(n - 1) + 1 : 0; }
try {
    cc.log("valgrind check: recursion ended at " + deeper(100000000));
} catch (e) {
    cc.log("valgrind check: recursion stopped: " + e);
}
cc.director.runWithScene(new cc.Scene());
cc.log("valgrind check: main ran");
"""

STACK_LINE = "tessaro: the main stack holds "


def main():
    tessaro, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    program = os.path.join(work, "tessaro")
    subprocess.run(["objcopy", "--strip-debug", tessaro, program], check=True, timeout=60)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    problems = []
    # The main stack is valgrind's core's mapping, the same under every tool;
    # the tool that checks nothing plays the game in half memcheck's time.
    try:
        run = subprocess.run(
            ["valgrind", "-q", "--tool=none", program, "--headless", "--frames", "3",
             "--writable", os.path.join(work, "writable"), game],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=150)
        status, out = run.returncode, run.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        status, out = None, (e.stdout or b"").decode("utf-8", "replace")
        problems.append("valgrind's run did not end in 150 s")
    lines = out.splitlines()
    if status not in (0, None):
        problems.append("exit status %s" % status)
    if "valgrind check: main ran" not in lines:
        problems.append("main.js did not run to its end")
    if not any(
        line.startswith("valgrind check: recursion stopped: InternalError: too much recursion")
               for line in lines):
        problems.append("the endless recursion was not stopped with an error the script catches")
    said = [line for line in lines if line.startswith(STACK_LINE)]
    if len(said) != 1 or "a tool's own mapping" not in said[0]:
        problems.append("not one line saying the tool's stack holds less: %r" % said)
    return report(out, problems, "under valgrind: " + (said[0] if said else ""))


if __name__ == "__main__":
    sys.exit(main())
