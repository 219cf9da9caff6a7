#!/usr/bin/env python3
"""A game that is not the card game restarts itself both ways ("restartGame",
then __restartVM) in the real `tessaro`: each restart runs main.js again,
and the log holds no line about the card game's loading picture, no dump of
the texture cache and no blank line.

    check_restart_log.py TESSARO DEMO_DIR WORK_DIR
"""

import sys

from script_game import play_scratch_game, report

MAIN_JS = """var runs = Number(cc.sys.localStorage.getItem("runs") || 0) + 1;
cc.sys.localStorage.setItem("runs", String(runs));
cc.log("restart log check: run " + runs);
var scene = new cc.Scene();
scene.addChild(new cc.LayerColor(cc.color(0, 80, 0, 255)));
cc.director.runWithScene(scene);
if (runs == 1) setTimeout(function () { cc.eventManager.dispatchCustomEvent("restartGame"); }, 50);
if (runs == 2) setTimeout(function () { __restartVM(); }, 50);
"""


def main():
    tessaro, _demo, work = sys.argv[1:4]
    game, code, out = play_scratch_game(tessaro, work, MAIN_JS, 40)
    lines = out.splitlines()
    problems = []
    if code != 0:
        problems.append("exit status %d" % code)
    runs = [l for l in lines if l.startswith("restart log check: run ")]
    if runs != ["restart log check: run %d" % n for n in (1, 2, 3)]:
        problems.append("expected runs 1, 2 and 3 (a restart each way), got %r" % runs)
    for what, bad in (("the card game's loading picture", [l for l in lines if "z_loading" in l]),
                      ("a texture cache dump",
                       [l for l in lines if "TextureCache" in l or "rc=" in l]),
                      ("blank lines", [i for i, l in enumerate(lines) if not l.strip()])):
        if bad:
            problems.append("the log holds %s: %r" % (what, bad))
    return report(out, problems,
                  "restart log check: two restarts, nothing but the game's own lines")


if __name__ == "__main__":
    sys.exit(main())
