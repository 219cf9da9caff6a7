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


def watch_sees_a_read_outside(tessaro, work):
    """The watch is no check that cannot fail: a script's own read of a file
    outside the game is found."""
    game = os.path.join(work, "reader")
    make_script_game(game, 'cc.log(jsb.fileUtils.getStringFromFile("%s").length);' % OUTSIDE)
    writable = os.path.join(work, "reader-writable")
    args = [tessaro, "--resources", game, "--writable", writable, "--headless",
            "--fixed-step", "--frames", "3"]
    _run, found = play_watch.watched(
        args, tessaro, game, writable, (), None,
        lambda command: subprocess.run(command, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.STDOUT, timeout=60))
    if not any(OUTSIDE in line for line in found):
        return ["the watch did not see the script read %s: %s" % (OUTSIDE, found)]
    return []


def main():
    args = check_arguments("TESSARO", "DEMO_DIR", "WORK_DIR").parse_args()
    tessaro, work = args.TESSARO, args.WORK_DIR
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # Without a watch (strace missing, MOSAIC_PLAY_WATCH=0, a leak checker)
    # the game still plays, its refusals said.
    problems = watch_sees_a_read_outside(tessaro, work) if play_watch.available() else []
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
