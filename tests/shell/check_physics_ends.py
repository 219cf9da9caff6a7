#!/usr/bin/env python3
"""Plays 2D physics games whose jointed bodies fall asleep through the real
`tessaro`, address-space randomisation off where setarch allows, and ends
the script host each way a game does: the game's own end after its frames,
"restartGame", __restartVM, and a collection after its scene is gone. Every
end must come without a signal, the game's second boot (after a restart)
must play again, and no refusal may be logged.

    check_physics_ends.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

from script_game import make_script_game, report_checks

# A layer with a space that sleeps: a plank pivoted on the static body, two
# boxes pinned together, and (for the puzzle) a pile of boxes and a rope of
# pivot joints. END says how the host ends once all of it sleeps.
GAME = r"""
var END = "%(end)s", PUZZLE = %(puzzle)s;
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
function v(x, y) { return {x: x, y: y}; }
function box(w, h) { return [-w / 2, -h / 2, -w / 2, h / 2, w / 2, h / 2, w / 2, -h / 2]; }
var Layer = cc.Layer.extend({
    ctor: function () {
        this._super();
        var space = this.space = new cp.Space();
        space.setGravity(v(0, -100));
        space.setSleepTimeThreshold(0.5);
        var ground = new cp.SegmentShape(space.getStaticBody(), v(-500, 0), v(500, 0), 1);
        ground.setFriction(1);
        space.addShape(ground);
        var bodies = this.bodies = [];
        function body(m, i, x, y, w, h) {
            var b = space.addBody(new cp.Body(m, i));
            b.setPosition(v(x, y));
            space.addShape(new cp.PolyShape(b, box(w, h), v(0, 0))).setFriction(1);
            bodies.push(b);
            return b;
        }
        var plank = body(1, 833, 0, 6, 100, 10);
        space.addConstraint(new cp.PivotJoint(plank, space.getStaticBody(), v(0, 6)));
        var a = body(1, 16.7, 100, 5, 10, 10), b = body(1, 16.7, 130, 5, 10, 10);
        space.addConstraint(new cp.PinJoint(a, b, v(0, 0), v(0, 0)));
        if (PUZZLE) {
            for (var i = 0; i < 15; ++i)
                body(1, 16.7, -200 + (i %% 5) * 12, 5 + 11 * Math.floor(i / 5), 10, 10);
            // The rope lies on the ground, tied to the static body at one end.
            var last = space.getStaticBody();
            for (var k = 0; k < 12; ++k) {
                var link = body(0.2, 1, 252 + k * 5, 2, 4, 2);
                space.addConstraint(new cp.PivotJoint(last, link, v(249.5 + k * 5, 2)));
                last = link;
            }
        }
        if (PUZZLE) {
            var sprite = new cc.PhysicsSprite();
            sprite._setCPBody(a.getHandle());
            this.addChild(sprite);
            var debug = new cc.PhysicsDebugNode();
            debug._setSpace(space.getHandle());
            this.addChild(debug);
        }
        this.frame = 0;
        this.scheduleUpdate();
    },
    update: function () {
        this.space.step(1 / 60);
        if (++this.frame != 295) return;
        var asleep = this.bodies.every(function (b) { return !!b.isSleeping(); });
        cc.log("ends check: boot " + boots + " asleep " + asleep);
        if (boots > 1) return;
        if (END == "restartGame") cc.eventManager.dispatchCustomEvent("restartGame");
        if (END == "__restartVM") __restartVM();
        if (END == "collect") {
            var next = new cc.Scene(), waiter = new cc.Node();
            next.addChild(waiter);
            cc.director.replaceScene(next);
            waiter.runAction(cc.Sequence.create(cc.DelayTime.create(0.2), cc.CallFunc.create(
                function () { forceGC(); cc.log("ends check: collected"); })));
        }
    }
});
var scene = new cc.Scene();
scene.addChild(new Layer());
cc.director.runWithScene(scene);
"""

ENDS = [
    # (end, puzzle, frames, lines the log must have)
    ("exit", "false", 300, ["boot 1 asleep true"]),
    ("exit", "true", 300, ["boot 1 asleep true"]),
    ("restartGame", "false", 700, ["boot 1 asleep true", "boot 2 asleep true"]),
    ("restartGame", "true", 700, ["boot 1 asleep true", "boot 2 asleep true"]),
    ("__restartVM", "true", 700, ["boot 1 asleep true", "boot 2 asleep true"]),
    ("collect", "true", 330, ["boot 1 asleep true", "collected"]),
]


def main():
    tessaro, _demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    setarch = shutil.which("setarch")
    if setarch and subprocess.run([setarch, "-R", "true"]).returncode != 0:
        setarch = None
    checks = []
    for end, puzzle, frames, wanted in ENDS:
        name = "%s-%s" % (end.strip("_"), "puzzle" if puzzle == "true" else "joints")
        root = os.path.join(work, name)
        main_js = GAME % {"end": end, "puzzle": puzzle}
        shutil.rmtree(root, ignore_errors=True)
        game = os.path.join(root, "game")
        make_script_game(game, main_js)
        # Without randomisation a freed space's memory is met again at the
        # same place: the fault showed in every such run.
        args = ([setarch, "-R"] if setarch else []) + [
            tessaro, "--resources", game, "--writable", os.path.join(root, "writable"),
            "--headless", "--fixed-step", "--frames", str(frames)]
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"), ALSOFT_DRIVERS="null")
        run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             timeout=120)
        code, out = run.returncode, run.stdout.decode("utf-8", "replace")
        problems = []
        if code != 0:
            problems.append("%s: exit status %d" % (name, code))
        lines = [l.split("ends check: ", 1)[1] for l in out.splitlines() if "ends check: " in l]
        for line in wanted:
            if line not in lines:
                problems.append("%s: no line %r in %r" % (name, line, lines))
        if "jsb: ERROR" in out or "Error processing" in out:
            problems.append("%s: a binding refused a call" % name)
        checks.append((out, problems))
    return report_checks(checks, "physics ends check: %d games ended whole at each end" % len(ENDS))


if __name__ == "__main__":
    sys.exit(main())
