#!/usr/bin/env python3
"""A game at 1.0.0 checks for an update with cc.AssetsManager and updates
itself to 1.0.1 by calling update() from its listener (on every event) and
from a timer (every frame): the update lands once, at 100 %, with one
NEW_VERSION_AVAILABLE from the version file and one from the manifest, and
nothing follows it. The server is a loopback https peer (the test authority
trusted through TESSARO_CA_FILE); the game runs in the real `tessaro`,
restarts through __restartVM, then through the
"restartGame" event, and is started once more as a new process. The updated
main.js, and the level.js it requires at its top before any manager is
made, run after each restart, and the search paths after the restarts are
those of the new process's first start. 1.0.1 is laid out two ways: the
README's pair (main.js at the top, level.js in "scripts", the manifest's
search path) and all of it in "src", the manifest's search path.

    check_hot_update.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
"""

import json
import os
import sys

from script_game import make_script_game, report, run_headless
from update_files import manifest, md5, update_server, write

OLD_MAIN = """
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
cc.log("hot update check: boot " + boots + " runs 1.0.0");
var am = new cc.AssetsManager("res/project.manifest", jsb.fileUtils.getWritablePath() + "update");
am.retain();
var newVersions = 0, done = false, after = [];
var listener = cc.EventListenerAssetsManager.create(am, function (e) {
    var code = e.getEventCode();
    if (done) { after.push(code); return; }
    if (code === 3) ++newVersions;
    // The usual second step on NEW_VERSION_AVAILABLE, and a game that asks
    // again from every other event too: each call joins the running update.
    am.update();
    if (code === 8) {
        done = true;
        cc.log("hot update check: updated at " + e.getPercent() + " % after " + newVersions +
               " new-version events");
        setTimeout(function () {
            cc.log("hot update check: after the update " + JSON.stringify(after));
            __restartVM();
        }, 300);
    }
    else if (code !== 5 && code !== 6 &&
             code !== 3) cc.log("hot update check: event " + code + " " + e.getMessage());
    if (code === 1 || code === 2 || code === 4 || code === 9 || code === 10) cc.director.end();
});
cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
// And from a timer, every frame.
setInterval(function () { am.update(); }, 0);
am.checkUpdate();
"""

NEW_MAIN = """
require("level.js");
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
var am = new cc.AssetsManager("res/project.manifest", jsb.fileUtils.getWritablePath() + "update");
am.retain();
cc.log("hot update check: boot " + boots + " runs " + am.getLocalManifest().getVersion() + " " +
       level + " paths " + JSON.stringify(jsb.fileUtils.getSearchPaths()));
if (boots === 2) cc.eventManager.dispatchCustomEvent("restartGame");
else cc.director.end();
"""


# Where 1.0.1 puts its main.js and level.js, and the search paths it lists.
LAYOUTS = (("main.js", "scripts/level.js", ["scripts"]), ("src/main.js", "src/level.js", ["src"]))


def play(tessaro, peers, work, layout):
    """Plays the update to 1.0.1 laid out as `layout` and its restarts: the
    log and the problems."""
    main_at, level_at, search_paths = layout
    server, peer, port, env = update_server(peers, work, 100)
    game = os.path.join(work, "game")
    writable = os.path.join(work, "writable")
    try:
        base = "https://127.0.0.1:%d/files/" % port
        make_script_game(game, OLD_MAIN)
        old = {"main.js": OLD_MAIN.encode(), "level.js": b'var level = "level one";'}
        write(os.path.join(game, "level.js"), old["level.js"])
        write(os.path.join(game, "res", "project.manifest"), manifest("1.0.0", old, base, base, []))
        new = {main_at: NEW_MAIN.encode(), level_at: b'var level = "level two";'}
        for name, data in new.items():
            write(os.path.join(server, name), data)
        write(os.path.join(server, "project.manifest"),
              manifest("1.0.1", new, base, base, search_paths))
        write(os.path.join(server, "version.manifest"), b'{"version": "1.0.1"}')

        out = ""
        codes = []
        # The game ends each run itself (cc.director.end); the frame count
        # only bounds a run that never gets there.
        for frames in ("10000", "200"):
            code, log = run_headless(tessaro, game, writable, frames, env=env)
            out += log
            codes.append(code)
    finally:
        peer.kill()
        peer.wait()

    lines = [l[len("hot update check: "):] for l in out.splitlines()
             if l.startswith("hot update check:")]
    where = "1.0.1 with %s: " % main_at
    problems = []
    if codes != [0, 0]:
        problems.append(where + "exit statuses %r" % codes)
    boots = [l.split(" paths ") for l in lines if l.startswith("boot ") and " paths " in l]
    heads = [b[0] for b in boots]
    expected = ["boot 2 runs 1.0.1 level two", "boot 3 runs 1.0.1 level two",
                "boot 4 runs 1.0.1 level two"]
    first = ["boot 1 runs 1.0.0", "updated at 100 % after 2 new-version events",
             "after the update []"]
    if lines[:3] != first or heads != expected:
        problems.append(where + "script lines %r" % lines)
    elif not (boots[0][1] == boots[1][1] == boots[2][1]):
        problems.append(where + "search paths differ after a restart: %r" % [b[1] for b in boots])
    else:
        update = os.path.join(writable, "update") + "/"
        first = [update + p + "/" for p in search_paths] + [update]
        if json.loads(boots[0][1])[: len(first)] != first:
            problems.append(where + "search paths do not start with %r: %s" % (first, boots[0][1]))
    update = os.path.join(writable, "update")
    if os.path.exists(update + ".pending") or os.path.exists(os.path.join(update, ".pending")):
        problems.append(where + "the waiting folder stayed")
    return out, problems


def main():
    tessaro, _demo, peers, work = sys.argv[1:5]
    logs, problems = [], []
    for i, layout in enumerate(LAYOUTS):
        out, found = play(tessaro, peers, os.path.join(work, str(i)), layout)
        logs.append(out)
        problems += found
    return report("".join(logs), problems, "hot update check: 1.0.1 (main.js at the top and in "
                                           "src) ran after both restarts and a new start, with the "
                                           "same search paths, its own first")


if __name__ == "__main__":
    sys.exit(main())
