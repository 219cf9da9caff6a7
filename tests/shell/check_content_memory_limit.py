#!/usr/bin/env python3
"""Runs the real `tessaro` headless on games that make more content than a
process under a 4 GB address-space limit (`ulimit -v 4000000`, a
container's limit) can hold: many armatures, long bitmap-font labels, 2D
particle systems, large textures, render textures, a million sprites and a
draw node of two million segments. Under the limit each game gets the
account's one line (the limit of all content fitted to what the process may
still have, said at start) and exits 0; none ends in std::bad_alloc or a
signal. A sprite or a segment past the account is a catchable error. Under
the smaller limits a player's process may have (1 and 2.7 GB) every game
plays on as well: what the account leaves beside content holds what the
frames take.

    check_content_memory_limit.py TESSARO DEMO_DIR [GAME...] WORK_DIR

GAME names the games to play (all of them when none is named), so that the
games can run as checks of their own side by side.
"""

import json
import os
import resource
import shutil
import struct
import subprocess
import sys
import zlib

from script_game import make_script_game, report, run_headless

ADDRESS_SPACE_KB = 4000000
SMALLER_ADDRESS_SPACES_KB = (1000000, 2700000)


def write_png(path, width, height, rgba=(255, 255, 255, 255)):
    """A PNG of one colour, written row by row so large ones stay cheap."""
    def chunk(kind, body):
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)
    row = b"\x00" + bytes(rgba) * width
    packer = zlib.compressobj(1)
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", data))
        f.write(chunk(b"IEND", b""))


def armature_files(res):
    bones = [{"name": "b%d" % i, "parent": "b%d" % (i - 1) if i else "", "z": i,
              "display_data": [{"name": "part.png", "displayType": 0}]} for i in range(500)]
    moves = [{"name": "b%d" % i, "dl": 0, "frame_data": [{"x": 0, "y": 0, "dI": 0, "dr": 10},
                                                         {"x": 4, "y": 0, "dI": 0, "dr": 10}]}
             for i in range(500)]
    data = {"content_scale": 1.0,
            "armature_data": [{"strVersion": "0.2", "version": 0.2, "name": "a",
                               "bone_data": bones}],
            "animation_data": [{"name": "a",
                                "mov_data": [{"name": "walk", "dr": 20, "sc": 1.0, "to": 0,
                                              "drTW": 20, "lp": True, "twE": 0,
                                              "mov_bone_data": moves}]}]}
    with open(os.path.join(res, "a.json"), "w") as f:
        json.dump(data, f)
    write_png(os.path.join(res, "part.png"), 8, 8)


def bmfont_files(res):
    write_png(os.path.join(res, "grid.png"), 256, 64)
    lines = ["info face=\"Grid\" size=10 bold=0 italic=0 padding=0,0,0,0 spacing=1,1",
             "common lineHeight=10 base=8 scaleW=256 scaleH=64 pages=1 packed=0",
             "page id=0 file=\"grid.png\"", "chars count=27"]
    for index, c in enumerate([32] + list(range(ord("A"), ord("Z") + 1))):
        lines.append("char id=%d x=%d y=%d width=8 height=10 xoffset=0 yoffset=0 xadvance=10 "
                     "page=0 chnl=15" % (c, (index % 32) * 8, (index // 32) * 10))
    with open(os.path.join(res, "grid.fnt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def picture_files(res):
    for i in range(12):
        write_png(os.path.join(res, "big%d.png" % i), 4096, 4096, (i * 20, 255 - i * 20, 128, 255))


ARMATURES = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
cc.spriteFrameCache.addSpriteFrame(new cc.SpriteFrame("part.png", cc.rect(0, 0, 8, 8)), "part.png");
ccs.ArmatureDataManager.getInstance().addArmatureFileInfo("a.json");
var made = 0, refused = 0, refusal = null;
for (var i = 0; i < 1000 && refused < 100; ++i) {
    var arm = null;
    try { arm = new ccs.Armature("a"); } catch (e) { refusal = String(e); ++refused; }
    if (!arm) continue;
    arm.setPosition(40 + (i * 13) % 560, 40 + (i * 7) % 320);
    scene.addChild(arm);
    arm.getAnimation().playWithIndex(0);
    ++made;
}
cc.log("memory check: " + made + " armatures made, " + refused + " refused; " + refusal);
"""

LABELS = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var text = new Array(262144).join("A");
var made = 0, refused = 0, refusal = null;
for (var i = 0; i < 100; ++i) {
    // One the account refuses is the maker's catchable error.
    var label = null;
    try { label = cc.Label.createWithBMFont("grid.fnt", text); } catch (e) {
        refusal = String(e); ++refused;
    }
    if (!label) continue;
    label.setPosition(0, i * 4);
    scene.addChild(label);
    ++made;
}
cc.log("memory check: " + made + " labels made, " + refused + " refused; " + refusal);
"""

# Ten times the particles all content may hold by its own limit: 1.5 GiB
# of about 1,100 bytes each, in systems of 65,536.
PARTICLES = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var made = 0, refused = 0, refusal = null;
for (var i = 0; i < 230; ++i) {
    var p = null;
    try { p = new cc.ParticleSystem(65536); } catch (e) { refusal = String(e); ++refused; }
    if (!p) continue;
    p.setDuration(-1); p.setLife(100); p.setEmissionRate(1e9); p.setStartSize(2);
    p.setPosition(320, 200);
    scene.addChild(p);
    ++made;
}
cc.log("memory check: " + made + " particle systems made, " + refused + " refused; " + refusal);
"""

TEXTURES = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
for (var i = 0; i < 12; ++i) {
    var s = new cc.Sprite("big" + i + ".png");
    s.setScale(0.01);
    scene.addChild(s);
}
cc.log("memory check: " + scene.getChildrenCount() + " pictures shown");
"""

RENDER_TEXTURES = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var made = 0;
for (var i = 0; i < 100; ++i) {
    // One the account refuses is a constructor's catchable error.
    var r = null;
    try { r = new cc.RenderTexture(4096, 4096); } catch (e) { continue; }
    r.setScale(0.01);
    scene.addChild(r);
    ++made;
}
cc.log("memory check: " + made + " render textures made");
"""

# A million sprites and a draw node of two million segments: each past the
# account is refused where it is made, a catchable error, and the game goes
# on (it tries a thousand more, each refused without a line of its own).
# The segments are short: what they cost the account is their vertices, and
# a software rasteriser filling a screen-high segment each would take most
# of the check's time.
SPRITES = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var made = 0, refused = 0, refusal = null;
for (var i = 0; i < 1000000; ++i) {
    var s = null;
    try { s = new cc.Sprite("part.png"); } catch (e) { refusal = String(e); ++refused; }
    if (refused >= 1000) break;
    if (!s) continue;
    s.setPosition((i * 13) % 640, (i * 7) % 400);
    scene.addChild(s);
    ++made;
}
cc.log("memory check: " + made + " sprites made, " + refused + " refused; " + refusal);
"""

SEGMENTS = """var scene = new cc.Scene();
cc.director.runWithScene(scene);
var node = new cc.DrawNode();
scene.addChild(node);
var made = 0, refused = 0, refusal = null, red = cc.color(255, 0, 0, 255);
// The ends are made once: the loop's time is the segments', not its garbage's.
var from = [], to = [];
for (var k = 0; k < 640; ++k) { from.push(cc.p(k, 10)); to.push(cc.p(k + 4, 14)); }
for (var i = 0; i < 2000000 && refused < 1000; ++i) {
    try {
        node.drawSegment(from[i % 640], to[i % 640], 1, red);
        ++made;
    } catch (e) { refusal = String(e); ++refused; }
}
cc.log("memory check: " + made + " segments drawn, " + refused + " refused; " + refusal);
"""


def sprite_files(res):
    write_png(os.path.join(res, "part.png"), 8, 8)


# Those whose refusal the game catches, and the words it is told.
REFUSED = "Refused: past the limit of all content"
CAUGHT = ("bmfont_labels", "particles_2d", "sprites", "draw_node_segments", "armatures")

GAMES = [
    ("armatures", ARMATURES, armature_files),
    ("bmfont_labels", LABELS, bmfont_files),
    ("particles_2d", PARTICLES, None),
    ("textures", TEXTURES, picture_files),
    ("render_textures", RENDER_TEXTURES, None),
    ("sprites", SPRITES, sprite_files),
    ("draw_node_segments", SEGMENTS, None),
]


def main():
    tessaro, work, chosen = sys.argv[1], sys.argv[-1], sys.argv[3:-1]
    unknown = set(chosen) - {name for name, _, _ in GAMES}
    if unknown:
        print("no such game: %s" % ", ".join(sorted(unknown)))
        return 2
    problems = []
    logs = []
    # Each game is laid out once (twelve 4096 x 4096 pictures take longer to
    # write than to play) and played under every limit with saves of its own.
    games = {}
    for name, main_js, files in GAMES:
        if chosen and name not in chosen:
            continue
        game = os.path.join(work, name, "game")
        shutil.rmtree(os.path.join(work, name), ignore_errors=True)
        make_script_game(game, main_js)
        if files:
            files(game)
        games[name] = game
    for kb in (ADDRESS_SPACE_KB,) + SMALLER_ADDRESS_SPACES_KB:
        def limit_address_space():
            resource.setrlimit(resource.RLIMIT_AS, (kb * 1024, kb * 1024))
        for name, game in games.items():
            root = os.path.join(work, name, "under_%d" % kb)
            env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"))
            args = [tessaro, "--resources", game, "--writable", os.path.join(root, "writable"),
                    "--headless", "--fixed-step", "--frames", "3"]
            run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                 timeout=240, preexec_fn=limit_address_space)
            out = run.stdout.decode("utf-8", "replace")
            where = "%s under %d kB" % (name, kb)
            logs.append("--- %s (status %d)\n%s" % (where, run.returncode, out[-4000:]))
            if run.returncode != 0:
                problems.append("%s: exit status %d" % (where, run.returncode))
            if "memory check:" not in out:
                problems.append("%s: main.js did not run to its end" % where)
            if "all loaded content may hold" not in out:
                problems.append("%s: the account's fitted limit was not said" % where)
            # Under 4 GB every game makes more than the account holds.
            if kb == ADDRESS_SPACE_KB and "for all content" not in out:
                problems.append("%s: no line of the account" % where)
            if name in CAUGHT and REFUSED not in out.split("memory check:")[-1]:
                problems.append("%s: the game did not catch the account's refusal" % where)
            if name in CAUGHT and out.count(REFUSED) != 1:
                problems.append("%s: %d lines of refusals, not the account's one"
                                % (where, out.count(REFUSED)))
            for fault in ("bad_alloc", "terminate called", "ran out of memory"):
                if fault in out:
                    problems.append("%s: %r" % (where, fault))
    return report("\n".join(logs), problems,
                  "content memory check: every game under a 4 GB address space ends at the "
                  "account's line, and plays on under 1 and 2.7 GB")


if __name__ == "__main__":
    sys.exit(main())
