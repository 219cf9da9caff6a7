#!/usr/bin/env python3
"""The watch of every play (play_watch.py) in the real `tessaro`: it sees a
script that reads a file outside the game by its full name, and a game whose
files name outside files by every road (a ".." chain, a full name, a link in
the game's folder, a device, a FIFO) plays under it with every reference
refused in its line and nothing outside opened, promptly.

    check_file_watch.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

import play_watch
from script_game import check_arguments, make_script_game, report, run_headless

OUTSIDE = "/etc/hostname"
CHAIN = "../" * 20 + OUTSIDE[1:]

FNT = ('info face="P" size=16\ncommon lineHeight=18 base=14 scaleW=8 scaleH=8 pages=1\n'
       'page id=0 file="%s"\nchars count=1\nchar id=65 x=0 y=0 width=4 height=4 xoffset=0 '
       'yoffset=0 xadvance=5 page=0 chnl=0\n')
TMX = ('<map orientation="orthogonal" width="1" height="1" tilewidth="2" tileheight="2">'
       '<tileset firstgid="1" name="n" tilewidth="2" tileheight="2"><image source="%s"/>'
       '</tileset><tileset firstgid="5" source="%s"/><layer name="l" width="1" height="1">'
       '<data><tile gid="1"/></data></layer></map>')
SHEET = ('<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key>'
         '<dict><key>f.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>'
         '<key>offset</key><string>{0,0}</string><key>rotated</key><false/>'
         '<key>sourceColorRect</key><string>{{0,0},{2,2}}</string><key>sourceSize</key>'
         '<string>{2,2}</string></dict></dict><key>metadata</key><dict><key>format</key>'
         '<integer>2</integer><key>textureFileName</key><string>%s</string></dict></dict>'
         '</plist>')
OBJ = "mtllib %s\nmtllib %s\nmtllib %s\nmtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"

# Each road a file names an outside file by, with the reader that follows it.
MAIN_JS = """
function tryIt(what, make) {
    try { cc.log("made " + what + ": " + (make() ? "yes" : "no")); }
    catch (e) { cc.log("refused " + what + ": " + e); }
}
tryIt("font by chain", function () { return cc.Label.createWithBMFont("chain.fnt", "A"); });
tryIt("font by name", function () { return cc.Label.createWithBMFont("full.fnt", "A"); });
tryIt("font by link", function () { return cc.Label.createWithBMFont("link.fnt", "A"); });
tryIt("map", function () { return cc.TMXTiledMap.create("m.tmx"); });
tryIt("sheet", function () {
    cc.spriteFrameCache.addSpriteFrames("s.plist");
    return cc.spriteFrameCache.getSpriteFrame("f.png");
});
tryIt("model", function () { return jsb.Sprite3D.create("m.obj"); });
cc.log("the plays ended");
"""


def make_game(game):
    make_script_game(game, MAIN_JS)
    files = {
        "chain.fnt": FNT % CHAIN,
        "full.fnt": FNT % OUTSIDE,
        "link.fnt": FNT % "linked.png",
        "m.tmx": TMX % (CHAIN, OUTSIDE),
        "s.plist": SHEET % CHAIN,
        "m.obj": OBJ % ("/dev/urandom", CHAIN, "pipe.mtl"),
        "m.mtl": "newmtl red\nmap_Kd %s\n" % OUTSIDE,
    }
    for name, text in files.items():
        with open(os.path.join(game, name), "w") as f:
            f.write(text)
    os.symlink(OUTSIDE, os.path.join(game, "linked.png"))
    os.mkfifo(os.path.join(game, "pipe.mtl"))


def watch_sees_a_read_of(tessaro, work, name, path):
    """The watch is no check that cannot fail: a script's own read of a file
    outside the game (at path) is found. Its findings, or a fault."""
    game = os.path.join(work, name)
    make_script_game(game, 'cc.log(jsb.fileUtils.getStringFromFile("%s").length);' % path)
    writable = os.path.join(work, name + "-writable")
    args = [tessaro, "--resources", game, "--writable", writable, "--headless",
            "--fixed-step", "--frames", "3"]
    _run, found = play_watch.watched(
        args, tessaro, game, writable, (), None,
        lambda command: subprocess.run(command, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.STDOUT, timeout=60))
    if not any(path in line for line in found):
        return ["the watch did not see the script read %s: %s" % (path, found)]
    return []


def watch_sees_a_read_beside_the_game(tessaro, work):
    """A file of the check's own folder beside the game, below the program's
    build folder, is outside the game too."""
    beside = os.path.join(work, "beside.txt")
    with open(beside, "w") as f:
        f.write("not the game's")
    return watch_sees_a_read_of(tessaro, work, "neighbour", beside)


# Traces as strace writes them (pid, call, result), each with the paths the
# watch must find outside; {GAME}, {WORK}, {PROGRAM} and {CA} stand for the
# play's folders and files.
TRACES = (
    ("a full name outside", ['openat(AT_FDCWD, "/etc/hostname", O_RDONLY) = 3'],
     ["/etc/hostname"]),
    ("a folder walked by descriptor inside the game",
     ['openat(AT_FDCWD, "{GAME}/maps", O_RDONLY|O_DIRECTORY) = 5',
      'openat(5, "knight", O_RDONLY|O_NOFOLLOW|O_DIRECTORY) = 6',
      'openat(6, "a.png", O_RDONLY) = 7'], []),
    ("a descriptor's name that climbs out",
     ['openat(AT_FDCWD, "{GAME}", O_RDONLY|O_DIRECTORY) = 5',
      'openat(5, "../other/x", O_RDONLY) = 6'], ["{WORK}/other/x"]),
    ("a descriptor closed and taken again by an outside folder",
     ['openat(AT_FDCWD, "{GAME}", O_RDONLY|O_DIRECTORY) = 5', 'close(5) = 0',
      'openat(AT_FDCWD, "{WORK}/other", O_RDONLY|O_DIRECTORY) = 5',
      'openat(5, "y", O_RDONLY) = 6'], ["{WORK}/other", "{WORK}/other/y"]),
    ("a descriptor the trace never saw made", ['openat(9, "z", O_RDONLY) = 6'],
     ["<descriptor 9>/z"]),
    ("a name relative to the working folder", ['openat(AT_FDCWD, "loose", O_RDONLY) = 3'],
     ["{WORK}/loose"]),
    ("the engine's own files beside the program",
     ['openat(AT_FDCWD, "{PROGRAM}/startup-scripts/script/jsb_boot.js", O_RDONLY) = 3',
      'openat(AT_FDCWD, "{PROGRAM}/libmosaic_ui_gst.so", O_RDONLY|O_CLOEXEC) = 4',
      'openat(AT_FDCWD, "{PROGRAM}/res/project.manifest", O_RDONLY) = 5',
      'openat(AT_FDCWD, "{CA}", O_RDONLY) = 6'], []),
    ("other files of the program's folder",
     ['openat(AT_FDCWD, "{PROGRAM}/tests/tmp/x", O_RDONLY) = 3',
      'openat(AT_FDCWD, "{PROGRAM}/CMakeCache.txt", O_RDONLY) = 4'],
     ["{PROGRAM}/tests/tmp/x", "{PROGRAM}/CMakeCache.txt"]),
    ("a child process's table is its own",
     ['openat(AT_FDCWD, "{GAME}", O_RDONLY|O_DIRECTORY) = 5',
      'clone(child_stack=NULL, flags=SIGCHLD) = 200',
      '200 close(5) = 0', '200 openat(AT_FDCWD, "{WORK}/w", O_RDONLY|O_DIRECTORY) = 5',
      'openat(5, "in-game", O_RDONLY) = 6'], ["{WORK}/w"]),
)


def watch_reads_traces(tessaro, work):
    """The watch's reading of traces: names under a descriptor's folder taken
    from that folder, and of the program's folder only the engine's files."""
    root = os.path.join(work, "traces")
    folders = {"{GAME}": os.path.join(root, "game"), "{WORK}": root,
               "{PROGRAM}": os.path.dirname(os.path.abspath(tessaro)),
               "{CA}": os.path.join(root, "certs", "ca.pem")}
    os.makedirs(folders["{GAME}"])
    writable = os.path.join(root, "writable")

    def named(text):
        for key, value in folders.items():
            text = text.replace(key, value)
        return text

    problems = []
    for name, lines, outside in TRACES:
        trace = os.path.join(root, "trace")
        with open(trace, "w") as f:
            for line in lines:
                f.write(named(line if line[0].isdigit() else "100 " + line) + "\n")
        # The play's working folder is the traces' folder.
        found = play_watch.problems(trace, root, tessaro, folders["{GAME}"], writable, (),
                                    {"TESSARO_CA_FILE": folders["{CA}"]})
        expected = ["watch: the process opened %s, outside the game's folders" % named(path)
                    for path in outside]
        opened = [line for line in found if "opened" in line]
        if opened != expected:
            problems.append("the trace of %s: the watch found %s, not %s"
                            % (name, opened, expected))
    return problems


def main():
    args = check_arguments("TESSARO", "DEMO_DIR", "WORK_DIR").parse_args()
    tessaro, work = args.TESSARO, args.WORK_DIR
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    problems = watch_reads_traces(tessaro, work)
    # Without a watch (strace missing, MOSAIC_PLAY_WATCH=0, a leak checker)
    # the game still plays, its refusals said.
    if play_watch.available():
        problems += watch_sees_a_read_of(tessaro, work, "reader", OUTSIDE)
        problems += watch_sees_a_read_beside_the_game(tessaro, work)
    game = os.path.join(work, "game")
    make_game(game)
    # run_headless plays it under the watch: an outside open fails here.
    code, out = run_headless(tessaro, game, os.path.join(work, "writable"), 5, timeout=60)
    if code != 0:
        problems.append("exit status %d" % code)
    if "the plays ended" not in out:
        problems.append("the game did not reach its end")
    refusals = out.count("refusing a name that leaves the search paths")
    # The chain and the full name of the fonts, the map's two, the sheet's,
    # the model's chain and device, the material's texture, and the link.
    if refusals < 9:
        problems.append("%d references refused, where 9 leave the game" % refusals)
    if "not a regular file" not in out and "found nowhere" not in out:
        problems.append("the FIFO material library is not refused")
    return report(out, problems, "every reference outside the game refused, nothing outside "
                  "opened (%d refusals)" % refusals)


if __name__ == "__main__":
    sys.exit(main())
