#!/usr/bin/env python3
"""Without --writable every game the real `tessaro` plays keeps its saves
(its local store among them) in a folder of its own under
$XDG_DATA_HOME/tessaro/games/, so two games that use the same key each read
their own value back, even when their folders share a name; the shell's own
game (res/ beside the program) keeps $XDG_DATA_HOME/tessaro/ itself, and
--writable still names the folder.

    check_save_folders.py TESSARO DEMO_DIR WORK_DIR
"""

import glob
import os
import shutil
import subprocess
import sys

from script_game import engine_script, make_script_game, program_alone, report

# Each game reads the high score it finds, then writes its own name there.
MAIN_JS = """var found = cc.sys.localStorage.getItem("best");
cc.log("save check: found " + found);
cc.sys.localStorage.setItem("best", "%s");
"""


def play(tessaro, args, env):
    done = subprocess.run([tessaro] + args + ["--headless", "--fixed-step", "--frames", "2"],
                          stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, env=env, timeout=60)
    out = done.stdout.decode("utf-8", "replace")
    found = [l.split("save check: found ", 1)[1] for l in out.splitlines()
             if "save check: found " in l]
    return done.returncode, (found[0] if found else None), out


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    xdg = os.path.join(work, "xdg")
    env = dict(os.environ, XDG_DATA_HOME=xdg)
    games = {}
    for name, folder in (("first", "a/game"), ("second", "b/game"), ("third", "other")):
        games[name] = os.path.join(work, folder)
        make_script_game(games[name], MAIN_JS % name)
    # The shell's own game: res/ beside a program of its own.
    bin_dir = os.path.join(work, "bin")
    own = program_alone(tessaro, bin_dir)
    make_script_game(os.path.join(bin_dir, "res"), MAIN_JS % "own")
    for script in ("script/jsb_prepare.js", "script/jsb_boot.js"):
        os.makedirs(os.path.join(bin_dir, "startup-scripts", "script"), exist_ok=True)
        shutil.copy(engine_script(tessaro, script),
                    os.path.join(bin_dir, "startup-scripts", script))

    # (label, program, arguments, what the game must find)
    runs = (("first game", tessaro, [games["first"]], "null"),
            ("a game of the same folder name", tessaro, [games["second"]], "null"),
            ("a third game", tessaro, ["--resources", games["third"]], "null"),
            ("the shell's own game", own, [], "null"),
            ("the first game again", tessaro, [games["first"]], "first"),
            ("the second game again", tessaro, [games["second"]], "second"),
            ("the shell's own game named", own, [os.path.join(bin_dir, "res")], "own"),
            # The same folder played by another program is not that program's own game.
            ("that folder from the build", tessaro, [os.path.join(bin_dir, "res")], "null"),
            ("--writable wins", tessaro,
             [games["first"], "--writable", os.path.join(work, "chosen")], "null"),
            ("--writable again", tessaro,
             [games["third"], "--writable", os.path.join(work, "chosen")], "first"))
    problems = []
    log = []
    for label, program, args, expected in runs:
        code, found, out = play(program, args, env)
        log.append("---- %s ----\n%s" % (label, out))
        if code != 0 or found != expected:
            problems.append("%s: exit status %d, found %r, expected %r" %
                            (label, code, found, expected))

    data = os.path.join(xdg, "tessaro")
    stores = sorted(os.path.relpath(p, data)
                    for p in glob.glob(os.path.join(data, "**", "jsb.sqlite"), recursive=True))
    names = [s.split("/")[1] if s.startswith("games/") else s for s in stores]
    if "jsb.sqlite" not in stores:
        problems.append("the shell's own game has no store in %s: %r" % (data, stores))
    game_stores = [n for n in names if n != "jsb.sqlite"]
    if len(game_stores) != 4 or sum(n.startswith("game-") for n in game_stores) != 2 or \
            not any(n.startswith("other-") for n in game_stores) or not any(n.startswith("res-")
                                                                            for n in game_stores):
        problems.append(
            "expected games/game-<hash>/ twice, games/other-<hash>/ and games/res-<hash>/, got %r" %
            stores)
    return report("\n".join(log), problems, "save folder check: each game keeps its own saves")


if __name__ == "__main__":
    sys.exit(main())
