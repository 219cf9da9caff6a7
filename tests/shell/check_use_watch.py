#!/usr/bin/env python3
"""Runs the real `tessaro` headless, under address-space limits, on games
that keep making a kind the content account charges nothing for: cc.Images
of a 512x512 picture, and jsb.Physics3DShape boxes. Beside the charges the
engine watches the process's own use where a script's makings happen, so
each game's making is refused with the account's line and a refusal the
script catches, before the address space runs out; the system-font label
the game makes next (pango starts its threads for the first one) is made or
refused catchably, never a signal. The game then ends with status 0, and the
process's resident memory stays within 1.5 times what the account may hold
beside an empty game's. A game that makes a few of them is not refused.

    check_use_watch.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import shutil
import sys

from check_content_memory_limit import write_png
from check_room import Room, account_bytes, play, user_threads
from script_game import check_arguments, make_script_game, report

GAME = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var kept = [], refusal = null;
function makeOne() { %s }
for (var i = 0; i < %d && refusal === null; ++i) {
    try { kept.push(makeOne()); } catch (e) { refusal = String(e); }
}
cc.log("watch: " + kept.length + " made; " + refusal);
try {
    var label = new cc.LabelTTF("after " + kept.length, "Arial", 12);
    scene.addChild(label);
    cc.log("watch: label made");
} catch (e) {
    cc.log("watch: label refused: " + e);
}
"""

IMAGE = """var image = new cc.Image();
if (!image.initWithImageFile("big.png")) throw new Error("big.png not read");
return image;"""
BOX = "return jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1});"

# (name, what each making makes, how many at most, the room in kB, whether
# the watch refuses one)
CASES = (
    ("images_1gb", IMAGE, 100000, 1000000, True),
    ("images_2gb", IMAGE, 100000, 2000000, True),
    ("boxes_1gb", BOX, 10000000, 1000000, True),
    ("a_few_images_1gb", IMAGE, 20, 1000000, False),
)

WATCH_LINE = "would take the process's own use past the limit of"
TOLD = "Refused: past the limit of all content"
FAULTS = ("uncaught exception", "terminate called", "MOZ_CRASH", "bad_alloc", "GLib-ERROR")


def main():
    args = check_arguments("tessaro", "demo", "work").parse_args()
    threads = user_threads() + 4096
    problems, logs, baseline = [], [], {}
    shutil.rmtree(args.work, ignore_errors=True)
    for name, make, most, kb, refused in CASES:
        game = os.path.join(args.work, name, "game")
        make_script_game(game, GAME % (make, most))
        write_png(os.path.join(game, "big.png"), 512, 512, (40, 200, 90, 255))
        if kb not in baseline:
            empty = os.path.join(args.work, "empty%d" % kb, "game")
            make_script_game(empty, "cc.director.runWithScene(new cc.Scene());\n")
            baseline[kb] = play(args.tessaro, empty, os.path.dirname(empty), Room(kb), threads)[2]
        code, out, resident = play(args.tessaro, game, os.path.join(args.work, name), Room(kb),
                                   threads)
        made = re.search(r"^watch: (\d+) made; (.*)$", out, re.M)
        found = [] if code == 0 else ["exit status %d" % code]
        if not made:
            found.append("the game did not run to its end")
        elif refused and TOLD not in made.group(2):
            found.append("the script was not told of the refusal: " + made.group(2))
        elif not refused and (made.group(2) != "null" or int(made.group(1)) != most):
            found.append("a game of %d was refused: %s" % (most, made.group(0)))
        if refused != (WATCH_LINE in out):
            found.append("the watch's line was %s" % ("not said" if refused else "said"))
        if not re.search(r"^watch: label (made|refused: .*Refused:)", out, re.M):
            found.append("the label after them was neither made nor refused catchably")
        found += ["%r in the log" % fault for fault in FAULTS if fault in out]
        allowed = baseline[kb] + account_bytes(out) * 3 // 2
        if resident > allowed:
            found.append("%d MiB resident, past 1.5 times the account beside the %d MiB of an "
                         "empty game" % (resident >> 20, baseline[kb] >> 20))
        print("watch: %s: status %d, %d MiB resident, %s" % (
            name, code, resident >> 20, made.group(0) if made else "no end"), flush=True)
        if found:
            logs.append("--- %s\n%s" % (name, out[-4000:]))
            problems += ["%s: %s" % (name, each) for each in found]
    return report("\n".join(logs), problems,
                  "use watch: kinds charged nothing refused catchably before the room ran out")


if __name__ == "__main__":
    sys.exit(main())
