#!/usr/bin/env python3
"""A game at 1.0.0 updates itself to 1.0.1 (40, then 3,000 small files and
one large one) with cc.AssetsManager from a loopback https peer, and is killed (-9)
once the small files have arrived while the large one is still coming. The
next start resumes with only the large file ("Resuming from previous
unfinished update, 1 files remains to be finished."), fetches nothing else,
and lands 1.0.1 whole; the start after it runs 1.0.1.

    check_hot_update_resume.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
"""

import os
import signal
import subprocess
import sys
import threading

from script_game import make_script_game, report, run_headless
from update_files import manifest, md5, update_server, write

# A handful of files, and as many as a large game's update lists.
SMALL_COUNTS = (40, 3000)

MAIN = """
var am = new cc.AssetsManager("res/project.manifest", jsb.fileUtils.getWritablePath() + "update");
am.retain();
cc.log("hot update resume: runs " + am.getLocalManifest().getVersion());
if (am.getLocalManifest().getVersion() === "1.0.1") {
    cc.director.end();
} else {
    var listener = cc.EventListenerAssetsManager.create(am, function (e) {
        var code = e.getEventCode();
        if (code === 3) am.update();
        else if (code === 5 && e.getMessage()) cc.log("hot update resume: says " + e.getMessage());
        else if (code === 6) cc.log("hot update resume: arrived " + e.getAssetId());
        else if (code === 8) { cc.log("hot update resume: done"); cc.director.end(); }
        else if (code !== 5) {
            cc.log("hot update resume: event " + code + " " + e.getMessage());
            cc.director.end();
        }
    });
    cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    am.checkUpdate();
}
"""



def killed_after_small_files(tessaro, game, writable, env, small):
    """Runs the game until every small file has arrived, then kills it: its
    log. Its frames come in real time on a small view, as a waiting player's
    do: a fixed step would draw frames as fast as it can while the files
    come, and the frames would be most of the check's time."""
    args = [tessaro, "--resources", game, "--writable", writable, "--headless", "--size", "64x48",
            "--frames", "100000"]
    run = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    timer = threading.Timer(120, run.kill)
    timer.start()
    lines = []
    arrived = 0
    for raw in run.stdout:
        line = raw.decode("utf-8", "replace")
        lines.append(line)
        if "hot update resume: arrived " in line:
            arrived += 1
            if arrived == small:
                os.kill(run.pid, signal.SIGKILL)
                break
    run.wait()
    timer.cancel()
    return "".join(lines)


def play(tessaro, peers, work, small):
    """Plays the update of `small` files and the large one: its log and its
    problems."""
    server, peer, port, env = update_server(peers, work, 300)
    game = os.path.join(work, "game")
    writable = os.path.join(work, "writable")
    out = ""
    codes = []
    try:
        base = "https://127.0.0.1:%d/files/" % port
        make_script_game(game, MAIN)
        write(os.path.join(game, "res", "project.manifest"), manifest("1.0.0", {}, base, base))
        new = {"data/f%02d.json" % i: ('{"n": %d}' % i).encode() for i in range(small)}
        new["late.bin"] = bytes(range(256)) * 2000
        for name, data in new.items():
            write(os.path.join(server, name), data)
        write(os.path.join(server, "version.manifest"), b'{"version": "1.0.1"}')
        # The large file's first answer stops half way and holds.
        held = "https://127.0.0.1:%d/as/hold@late.bin/" % port
        write(os.path.join(server, "project.manifest"), manifest("1.0.1", new, base, held))

        out += killed_after_small_files(tessaro, game, writable, env, small)
        first = out
        write(os.path.join(server, "project.manifest"), manifest("1.0.1", new, base, base))
        for frames in ("10000", "200"):
            code, log = run_headless(tessaro, game, writable, frames, env=env)
            out += log
            codes.append(code)
    finally:
        peer.kill()
        peer.wait()

    def said(log):
        return [l[len("hot update resume: "):] for l in log.splitlines()
                if l.startswith("hot update resume: ")]
    problems = []
    run1 = said(first)
    run2 = said(out[len(first):])
    where = "%d files: " % (small + 1)
    if codes != [0, 0]:
        problems.append(where + "exit statuses %r" % codes)
    start = "says Start to update %d files from remote package." % (small + 1)
    if run1[:2] != ["runs 1.0.0", start]:
        problems.append(where + "first run %r" % run1[:3])
    expected = ["runs 1.0.0",
                "says Resuming from previous unfinished update, 1 files remains to be finished.",
                "arrived late.bin", "done", "runs 1.0.1"]
    if run2 != expected:
        problems.append(where + "after the kill %r" % run2[:8])
    update = os.path.join(writable, "update")
    for name, data in new.items():
        path = os.path.join(update, name)
        if not os.path.isfile(path) or md5(open(path, "rb").read()) != md5(data):
            problems.append(where + "%s is not as 1.0.1 lists it" % name)
    return out, problems


def main():
    tessaro, _demo, peers, work = sys.argv[1:5]
    logs, problems = [], []
    for small in SMALL_COUNTS:
        out, found = play(tessaro, peers, os.path.join(work, str(small)), small)
        logs.append(out)
        problems += found
    return report("".join(logs), problems, "hot update resume: killed with 1 file left of %s, "
                  "the next start fetched only that one and 1.0.1 ran"
                  % " and of ".join(str(n + 1) for n in SMALL_COUNTS))


if __name__ == "__main__":
    sys.exit(main())
