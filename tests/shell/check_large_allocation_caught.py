#!/usr/bin/env python3
"""Plays, in the real `tessaro` headless under an address-space limit, a
game that fills the process with array buffers to a little above what the
script heap's collector needs, then asks for one buffer larger than what is
left: that failed allocation is the script's catchable "out of memory" (the
heap itself can still go on, its limit brought down to what the room holds),
and the game plays on. Where even the collector's room is gone the run ends,
as check_script_out_of_memory.py plays.

    check_large_allocation_caught.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import re
import shutil
import sys

from script_game import make_script_game, play_under_address_limit, report_checks, run_problems

# ContentLimits::kShareOfProcessRoomPercent: the account's line says its
# limit, this share of the room the process had once started.
ACCOUNT_SHARE = 0.40
# What the fill leaves of that room: above the collector's 32 MiB, below the
# heap's growth to its limit (a quarter of the room) and that reserve.
LEAVE_MIB = 60
STEP_MIB = 16
LARGE_MIB = 1024

MAIN_JS = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var kept = [], frames = 0;
scene.schedule(function () {
    ++frames;
    if (frames == 3) {
        try {
            for (var filled = 0; filled + %(step)d <= %(fill)d; filled += %(step)d)
                kept.push(new ArrayBuffer(%(step)d << 20));
            cc.log("memory check: filled " + filled + " MiB");
            kept.push(new ArrayBuffer(%(large)d << 20));
            cc.log("memory check: the large buffer was made");
        } catch (e) {
            cc.log("memory check: caught " + e);
        }
        // With the buffers still held, the heap grows to its limit, brought
        // down to the room, in small objects only (no large block of a list
        // to fail first): told again, and no chunk of its collector finds
        // the room gone.
        var chain = null;
        try {
            for (var n = 0;; ++n) chain = {next: chain, list: [n]};
        } catch (e) {
            cc.log("memory check: the heap full, caught " + e);
        }
        chain = null;
        kept.length = 0;
        // What it held given back at once, as a game that was told does.
        garbageCollect();
    } else if (frames == 20) {
        var after = [];
        for (var i = 0; i < 1000; ++i) after.push({i: i, list: [i]});
        cc.log("memory check: still running with " + after.length + " objects");
    }
}, 0);
"""


def check(tessaro, work, kb):
    root = os.path.join(work, "room_%d" % kb)
    shutil.rmtree(root, ignore_errors=True)
    # A first play that does nothing says the account's limit, so the room.
    make_script_game(os.path.join(root, "game"), "")
    _, out = play_under_address_limit(tessaro, root, kb, 1)
    said = re.search(r"all loaded content may hold ([0-9.]+) MiB", out)
    if not said:
        return out, ["under %d kB: no line says the account's limit" % kb]
    room_mib = float(said.group(1)) / ACCOUNT_SHARE
    shutil.rmtree(root, ignore_errors=True)
    fill = int(room_mib - LEAVE_MIB) // STEP_MIB * STEP_MIB
    make_script_game(os.path.join(root, "game"),
                     MAIN_JS % {"step": STEP_MIB, "fill": fill, "large": LARGE_MIB})
    code, out = play_under_address_limit(tessaro, root, kb, 25)
    problems = run_problems(code, out,
                            ("MOZ_CRASH", "terminate called", "bad_alloc", "the script's run ends"))
    for line in ("memory check: filled %d MiB" % fill, "memory check: caught out of memory",
                 "memory check: the heap full, caught out of memory",
                 "memory check: still running with 1000 objects"):
        if line not in out:
            problems.append("no %r" % line)
    return out, ["under %d kB: %s" % (kb, p) for p in problems]


def main():
    tessaro, _demo, work = sys.argv[1:4]
    return report_checks((check(tessaro, work, kb) for kb in (2000000, 3000000)),
                         "large allocation: one buffer past a nearly full process is the "
                         "script's catchable error, and the game plays on")


if __name__ == "__main__":
    sys.exit(main())
