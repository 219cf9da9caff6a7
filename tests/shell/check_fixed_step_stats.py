#!/usr/bin/env python3
"""Under --fixed-step the game's clock steps 1/60 s a frame, but the stats
display of the real `tessaro` shows the frames as they really went: a frame
time above zero and a frame rate that is not the fixed 60.

    check_fixed_step_stats.py TESSARO DEMO_DIR WORK_DIR
"""

import re
import sys

from script_game import play_scratch_game, report

MAIN_JS = """cc.director.setDisplayStats(true);
var scene = new cc.Scene();
scene.addChild(new cc.LayerColor(cc.color(0, 0, 80, 255)));
var frames = 0;
scene.schedule(function (dt) {
    if (++frames != 30) return;
    cc.log("stats check: dt " + dt.toFixed(4) + " rate " + cc.director.getFrameRate() +
           " spf " + cc.director.getSecondsPerFrame());
});
cc.director.runWithScene(scene);
"""


def main():
    tessaro, _demo, work = sys.argv[1:4]
    game, code, out = play_scratch_game(tessaro, work, MAIN_JS, 40)
    problems = []
    if code != 0:
        problems.append("exit status %d" % code)
    found = re.search(r"stats check: dt (\S+) rate (\S+) spf (\S+)", out)
    if not found:
        problems.append("the game did not log its stats")
    else:
        dt, rate, spf = (float(v) for v in found.groups())
        if abs(dt - 1 / 60) > 1e-4:
            problems.append("the game's step is %g s, not the fixed 1/60 s" % dt)
        if not spf > 0:
            problems.append("the stats show a frame time of %g s: not measured" % spf)
        if not rate > 0 or abs(rate - 60) < 1e-3:
            problems.append("the stats show a frame rate of %g: the fixed step's, not measured" %
                            rate)
    return report(out, problems, "fixed-step stats check: the stats show the measured frames")


if __name__ == "__main__":
    sys.exit(main())
