#!/usr/bin/env python3
"""Plays, in the real `tessaro` headless, a game whose script sizes its 2D
particles at 500 points on a 240 x 160 view (2,000 points on the default
960 x 640 one, at a sixteenth of the pixels for the software rasteriser to
fill): two systems of forty, the second shown every other frame. Their
frames cover eighty views when both show (each particle clipped to the
view), past the heavy frame's screens of fill: the game says once, naming
2D particle systems, that its frames are heavy (a system that blinks does
not say it again each time it comes back), and every frame is still drawn.
At a tenth of the size the frames are light and nothing is said.

    check_heavy_particles.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import sys

from script_game import play_scratch_game, report

FRAMES = 40
VIEW = (240, 160)

MAIN_JS = r"""
var SIZE = %d;
var scene = new cc.Scene();
function system(x) {
    var p = new cc.ParticleSun();
    p.setTotalParticles(40);
    p.setDuration(-1); p.setLife(100); p.setLifeVar(0); p.setEmissionRate(1e4);
    p.setStartSize(SIZE); p.setStartSizeVar(0); p.setEndSize(SIZE); p.setEndSizeVar(0);
    p.setPosition(x, 80);
    scene.addChild(p);
    return p;
}
var steady = system(75), blinking = system(150);
var frames = 0;
var ticker = new cc.Node();
ticker.update = function () {
    frames += 1;
    blinking.setVisible(frames %% 2 === 0);
    if (frames === %d) cc.log("heavy particles: " + frames + " frames, " +
                              (steady.getParticleCount() + blinking.getParticleCount()) +
                              " particles");
};
ticker.scheduleUpdate();
scene.addChild(ticker);
cc.director.runWithScene(scene);
"""


def main():
    tessaro, _demo, work = sys.argv[1], sys.argv[2], sys.argv[3]
    problems = []
    for size, lines in ((500, 1), (50, 0)):
        _game, code, out = play_scratch_game(tessaro, os.path.join(work, "size%d" % size),
                                             MAIN_JS % (size, FRAMES - 5), FRAMES,
                                             ["--size", "%dx%d" % VIEW], timeout=240)
        if code != 0:
            problems.append("%d points: exit status %d" % (size, code))
        said = [line for line in out.splitlines() if "frames are heavy" in line]
        if len(said) != lines:
            problems.append("%d points: %d heavy lines, not %d" % (size, len(said), lines))
        # Each particle is clipped to the view: eighty particles, eighty views.
        if lines and said and "80 screens of fill (past 64: 2D particle systems 80)" not in said[0]:
            problems.append("%d points: the line does not name the particles' fill: %s"
                            % (size, said[0]))
        if "heavy particles: %d frames, 80 particles" % (FRAMES - 5) not in out:
            problems.append("%d points: the game did not reach its frames with its particles"
                            % size)
        if problems:
            return report(out, problems, "")
    return report("", problems, "heavy particles: one line naming 2D particle systems at 500 "
                  "points on a 240 x 160 view, none at 50")


if __name__ == "__main__":
    sys.exit(main())
