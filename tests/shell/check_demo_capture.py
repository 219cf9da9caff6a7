#!/usr/bin/env python3
"""Plays the demo headless with the real `tessaro` executable and checks its
capture: the table colour around the cards, card pixels where the five cards
were dealt. A second run plays a copy whose script turns the first card over
(sparks beside it) and then restarts the game: the second boot's script
steps, the fade among them, all run, and the captures go on through the
restart and the fade up to the last frame, which shows the fresh table.

    check_demo_capture.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

from capture_png import near, pixel, read_png

TABLE = (20, 110, 60)
WIDTH, HEIGHT = 960, 640
# Table left of the first card (dealt to x = 256, y = 320, 96 x 128 pixels).
BESIDE_FIRST = [(x, y) for x in range(120, 201, 3) for y in range(270, 371, 3)]

# Appended to the copy's main.js: on the first boot, turn the first card
# once it is dealt, then restart the game.
PLAY_JS = """
(function () {
    var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
    sys.localStorage.setItem("boots", String(boots));
    cc.log("demo check: boot " + boots);
    if (boots !== 1) return;
    demo.scene.runAction(cc.Sequence.create(
        cc.DelayTime.create(0.75),
        cc.CallFunc.create(function () { demo.cards[0].item.activate(); }),
        cc.DelayTime.create(0.5),
        cc.CallFunc.create(function () { cc.eventManager.dispatchCustomEvent("restartGame"); })));
})();
"""


def play(tessaro, game, work, frames, every):
    """Runs the game headless; the captures folder, or None after a failure."""
    captures = os.path.join(work, "captures")
    # OpenAL Soft mixes into nothing: the deal sounds need no sound device.
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    run = subprocess.run(
        [tessaro, "--resources", game, "--writable", os.path.join(work, "writable"), "--headless",
                          "--size", "%dx%d" % (WIDTH, HEIGHT), "--frames", str(frames),
                          "--fixed-step",
         "--capture-every", str(every), "--capture-dir", captures],
                         capture_output=True, text=True, timeout=120, env=env)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        print("tessaro exited with %d" % run.returncode)
        return None
    if "failed" in run.stdout:
        print(run.stdout)
        print("a script step failed")
        return None
    return captures, run.stdout


def sparks_beside_first(image):
    return sum(1 for x, y in BESIDE_FIRST if not near(pixel(image, x, y), TABLE, 12))


def check_turn_and_restart(tessaro, demo, work):
    game = os.path.join(work, "game")
    shutil.copytree(demo, game)
    with open(os.path.join(game, "main.js"), "a") as f:
        f.write(PLAY_JS)
    played = play(tessaro, game, os.path.join(work, "play"), 180, 5)
    if played is None:
        return ["the turn-and-restart run failed"]
    captures, out = played
    problems = []
    boots = [l for l in out.splitlines() if l.startswith("demo check: boot")]
    if boots != ["demo check: boot 1", "demo check: boot 2"]:
        problems.append("expected two boots, saw %s" % boots)
    # The card turns on frame 46 or so: before, the table beside it is
    # bare; a little later its sparks fly over it.
    before = read_png(os.path.join(captures, "frame_000045.png"))
    if sparks_beside_first(before):
        problems.append("something beside the first card before it was turned")
    turned = read_png(os.path.join(captures, "frame_000065.png"))
    if sparks_beside_first(turned) < 20:
        problems.append("no sparks beside the turned card at frame 65")
    last = os.path.join(captures, "frame_000180.png")
    if not os.path.isfile(last):
        problems.append("no capture of the last frame after the restart: %s" %
                        sorted(os.listdir(captures))[-3:])
    else:
        fresh = read_png(last)
        for x, y in ((10, 10), (WIDTH - 10, HEIGHT - 10)):
            if not near(pixel(fresh, x, y), TABLE):
                problems.append("after the restart: table colour expected at (%d, %d), got %s" %
                                (x, y, pixel(fresh, x, y)))
        if sparks_beside_first(fresh):
            problems.append("after the restart: something beside the first card of the fresh table")
    return problems


def main():
    tessaro, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    played = play(tessaro, demo, work, 60, 60)
    if played is None:
        return 1
    captures = played[0]
    path = os.path.join(captures, "frame_000060.png")
    image = read_png(path)
    if image[:2] != (WIDTH, HEIGHT):
        print("%s is %dx%d" % (path, image[0], image[1]))
        return 1
    problems = []
    for x, y in ((10, 10), (WIDTH - 10, HEIGHT - 10), (WIDTH // 2, 70), (10, HEIGHT // 2)):
        if not near(pixel(image, x, y), TABLE):
            problems.append("table colour expected at (%d, %d), got %s" %
                            (x, y, pixel(image, x, y)))
    for i in range(5):
        x = WIDTH // 2 + (i - 2) * 112
        if near(pixel(image, x, HEIGHT // 2), TABLE):
            problems.append("no card at (%d, %d)" % (x, HEIGHT // 2))
    if sparks_beside_first(image):
        problems.append("something other than table beside the first card before any turn")
    problems += check_turn_and_restart(tessaro, demo, work)
    for p in problems:
        print(p)
    if not problems:
        print("%s shows the card table; a turned card sparks; the restart boots again" % path)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
