"""Seeded release histories of a small game whose files refer to each other:
two maps (one with an external tile set, one with its own, two folders
deep), a sprite sheet, an animations file that names the sheet from its own
folder, a bitmap font, a skeleton's atlas and an armature's sheet, each with
its pictures. Each publish
changes a random subset: a picture is painted anew, a referring file changes
what it draws or names a new neighbour. A player at 1.0.0 takes every
publish through cc.AssetsManager from a loopback https server, restarts on
UPDATE_FINISHED with "restartGame" (as the demo does) and is started once
more as a new process; the oracle is the same release unpacked whole in a
fresh folder: after each update, both starts must show what it shows, pixel
for pixel (the tiles, frames, pages and pictures, read from the captures).
"""

import os
import random
import shutil
import struct
import zlib

from capture_png import read_png
from script_game import engine_script, run_headless
from update_files import manifest, update_server, write

SIZE = (96, 64)

# Draws every file of the game in its own place while it looks for an
# update; when one lands it restarts, as a game that keeps its players on the
# newest release does; on the newest release it draws anew, captures the
# frame and ends.
MAIN_JS = r"""
var boots = parseInt(sys.localStorage.getItem("boots") || "0", 10) + 1;
sys.localStorage.setItem("boots", String(boots));
// The scene of everything, from what the release holds now.
function build() {
    var scene = cc.Scene.create();
    var place = function (node, x, y) { node.setAnchorPoint(cc.p(0, 0)); node.setPosition(x, y);
        scene.addChild(node); };
    place(cc.TMXTiledMap.create("maps/forest.tmx"), 0, 48);
    place(cc.TMXTiledMap.create("maps/deep/cave.tmx"), 0, 32);
    cc.spriteFrameCache.addSpriteFrames("ui/sheet.plist");
    var frame = new cc.Sprite();
    frame.initWithSpriteFrameName("f.png");
    frame.setScale(2);
    place(frame, 40, 40);
    // The walk's first frame, of the sheet its animations file names.
    cc.animationCache.addAnimations("anims/walk.plist");
    var walk = new cc.Sprite();
    walk.setSpriteFrame(cc.animationCache.getAnimation("walk").getFrames()[0].getSpriteFrame());
    walk.setScale(2);
    place(walk, 84, 40);
    // The run only where this release's animations file has one.
    var run = cc.animationCache.getAnimation("run");
    if (run) {
        var runner = new cc.Sprite();
        runner.setSpriteFrame(run.getFrames()[0].getSpriteFrame());
        place(runner, 88, 8);
    }
    place(cc.Label.createWithBMFont("fonts/title.fnt", "AB"), 60, 40);
    // The armature's one bone shows a frame of the sheet its file names.
    ccs.ArmatureDataManager.getInstance().addArmatureFileInfo("knight/knight.ExportJson");
    var knight = ccs.Armature.create("knight");
    knight.getAnimation().play("stand");
    place(knight, 64, 8);
    var hero = sp.SkeletonAnimation.create("hero/hero.json", "hero/hero.atlas");
    hero.setPosition(0, 0);
    scene.addChild(hero);
    return scene;
}
function show(scene) {
    if (cc.director.getRunningScene()) cc.director.replaceScene(scene);
    else cc.director.runWithScene(scene);
}
// Once the release is the newest: the scene built anew, captured, the end.
function draw() {
    var scene = build();
    show(scene);
    var ok = cc.EventListenerCustom.create("captureScreen_OK", function () {
        cc.log("release history: drawn " + am.getLocalManifest().getVersion());
        cc.director.end();
    });
    cc.eventManager.addListener(ok, 1);
    scene.runAction(cc.Sequence.create(cc.DelayTime.create(0.1), cc.CallFunc.create(function () {
        cc.eventManager.dispatchCustomEvent("capture_screen");
    })));
}
// The title scene while the update is looked for: the caches hold this
// release when the update lands and the game restarts.
show(build());
var am = new cc.AssetsManager("res/project.manifest", jsb.fileUtils.getWritablePath() + "update");
am.retain();
var listener = cc.EventListenerAssetsManager.create(am, function (e) {
    var code = e.getEventCode();
    if (code === 3) am.update();
    else if (code === 4) draw();
    else if (code === 8) {
        cc.log("release history: updated to " + am.getLocalManifest().getVersion() + " on boot " +
               boots);
        cc.eventManager.dispatchCustomEvent("restartGame");
    } else if (code !== 5 && code !== 6) {
        cc.log("release history: event " + code + " " + e.getMessage());
        cc.director.end();
    }
});
cc.eventManager.addListener(listener, 1);
am.checkUpdate();
"""

CAPTURE = "wxcapture_screen.png"
# An armature of one bone whose display is a frame of the sheet it names
# (its pivot, then the sheet's name).
KNIGHT = """{"content_scale": 1.0,
"armature_data": [{"strVersion": "1.0", "version": 1.0, "name": "knight",
  "bone_data": [{"name": "body", "z": 0,
                 "display_data": [{"name": "body.png", "displayType": 0}]}]}],
"animation_data": [{"name": "knight", "mov_data": [{"name": "stand", "dr": 1, "lp": true,
  "to": 0, "drTW": 1, "twE": 0, "sc": 1.0, "mov_bone_data": [{"name": "body", "dl": 0,
  "frame_data": [{"x": 0, "y": 0, "dI": 0, "dr": 1}]}]}]}],
"texture_data": [{"name": "body", "pX": %.2f, "pY": 0.0}],
"config_file_path": ["%s"]}"""
# An animation only some releases have: a restart must forget it with the
# release that had it.
RUN = ('<key>run</key><dict><key>frames</key><array><string>f.png</string></array>'
       '<key>delay</key><real>0.1</real></dict>')


def png(width, height, colour_of):
    """An RGBA PNG whose pixel (x, y from the top) is colour_of(x, y)."""
    raw = b"".join(b"\0" + b"".join(bytes(colour_of(x, y)) + b"\xff" for x in range(width))
                   for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I",
                                                                        zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def quarters(rng, side):
    """A picture of four coloured quarters (a tile sheet's four tiles)."""
    colours = [tuple(rng.randrange(20, 236) for _ in range(3)) for _ in range(4)]
    half = side // 2
    return png(side, side, lambda x, y: colours[(y // half) * 2 + x // half])


class Game:
    """One release of the game: what each referring file says, and its
    pictures, as names and bytes."""

    def __init__(self, rng, fixtures):
        self.rng = rng
        if fixtures is None:
            return
        self.skeleton = open(os.path.join(fixtures, "skeletal", "arm.json"), "rb").read()
        self.atlas_regions = open(os.path.join(fixtures, "skeletal", "arm.atlas")).read().split(
            "\n", 2)[2]
        self.names = {"tileset": "tiles.tsx", "tiles": "tiles.png", "cave": "cave.png",
                      "sheet": "sheet.png",
                      "page": "title.png", "hero": "hero.png", "knight": "knight0.png"}
        self.gids = {"forest": [1, 2, 3, 4], "cave": [4, 3, 2, 1]}
        self.frame = 0
        self.advance = 8
        self.walk = "g.png"
        self.pivot = 0.0
        self.run = True
        self.pictures = {"maps/tiles.png": quarters(rng, 8),
                         "maps/deep/cave.png": quarters(rng, 8),
                         "ui/sheet.png": quarters(rng, 8), "fonts/title.png": quarters(rng, 16),
                         "hero/hero.png": quarters(rng, 64),
                         "knight/knight0.png": quarters(rng, 8)}
        self.serial = 0

    # What the referring files say.
    def files(self):
        n = self.names
        out = dict(self.pictures)
        out["main.js"] = MAIN_JS.encode()
        out["maps/forest.tmx"] = self.map(self.gids["forest"],
                                          '<tileset firstgid="1" source="%s"/>' % n["tileset"])
        out["maps/" + n["tileset"]] = ('<tileset name="t" tilewidth="4" tileheight="4" '
                                       'tilecount="4" columns="2"><image source="%s" width="8" '
                                       'height="8"/></tileset>' % n["tiles"]).encode()
        out["maps/deep/cave.tmx"] = self.map(self.gids["cave"], '<tileset firstgid="1" name="c" '
                                                           'tilewidth="4" tileheight="4"><image '
                                                           'source="%s" width="8" '
                                                           'height="8"/></tileset>'
                                        % n["cave"])
        x = 4 * self.frame
        out["ui/sheet.plist"] = (
            '<?xml version="1.0" encoding="UTF-8"?><plist '
            'version="1.0"><dict><key>frames</key><dict>'
            '<key>f.png</key><dict><key>frame</key><string>{{%d,0},{4,8}}</string><key>offset</key>'
            '<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key>'
            '<string>{{0,0},{4,8}}</string><key>sourceSize</key><string>{4,8}</string>'
            '</dict><key>g.png</key><dict><key>frame</key><string>{{%d,0},{4,8}}</string>'
            '<key>offset</key><string>{0,0}</string><key>rotated</key><false/>'
            '<key>sourceColorRect</key><string>{{0,0},{4,8}}</string><key>sourceSize</key>'
            '<string>{4,8}</string></dict></dict><key>metadata</key><dict><key>format</key>'
            '<integer>2</integer><key>textureFileName</key>'
            '<string>%s</string></dict></dict>'
            '</plist>' % (x, 4 - x, n["sheet"])).encode()
        out["anims/walk.plist"] = (
            '<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>'
            '<key>animations</key><dict><key>walk</key><dict><key>frames</key><array>'
            '<string>%s</string></array><key>delay</key><real>0.1</real></dict>%s</dict>'
            '<key>properties</key><dict><key>format</key><integer>1</integer>'
            '<key>spritesheets</key><array><string>../ui/sheet.plist</string></array>'
            '</dict></dict></plist>' % (self.walk, RUN if self.run else "")).encode()
        out["fonts/title.fnt"] = (
            'info face="T" size=8 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
            'padding=0,0,0,0 spacing=0,0\ncommon lineHeight=8 base=8 scaleW=16 scaleH=16 pages=1 '
            'packed=0\npage id=0 file="%s"\nchars count=2\nchar id=65 x=0 y=0 width=8 height=8 '
            'xoffset=0 yoffset=0 xadvance=%d page=0 chnl=0\nchar id=66 x=8 y=8 width=8 height=8 '
            'xoffset=0 yoffset=0 xadvance=8 page=0 chnl=0\n'
            % (n["page"], self.advance)).encode()
        out["hero/hero.atlas"] = ("\n%s\n%s" % (n["hero"], self.atlas_regions)).encode()
        out["hero/hero.json"] = self.skeleton
        # The armature's reader takes the sheet's picture by the sheet's name.
        stem = n["knight"][:-len(".png")]
        out["knight/knight.ExportJson"] = (KNIGHT % (self.pivot, stem + ".plist")).encode()
        out["knight/" + stem + ".plist"] = (
            '<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key>'
            '<dict><key>body.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>'
            '<key>offset</key><string>{0,0}</string><key>rotated</key><false/>'
            '<key>sourceColorRect</key><string>{{0,0},{8,8}}</string><key>sourceSize</key>'
            '<string>{8,8}</string></dict></dict><key>metadata</key><dict><key>format</key>'
            '<integer>2</integer><key>textureFileName</key><string>%s</string></dict></dict>'
            '</plist>' % n["knight"]).encode()
        return out

    @staticmethod
    def map(gids, tileset):
        tiles = "".join('<tile gid="%d"/>' % g for g in gids)
        return ('<map orientation="orthogonal" width="4" height="1" tilewidth="4" '
                'tileheight="4">%s<layer name="l" width="4" '
                'height="1"><data>%s</data></layer></map>' % (tileset, tiles)).encode()

    # What a publish may change: each a picture painted anew, or a referring
    # file that draws otherwise or names a new neighbour.
    def changes(self):
        return ["paint tiles", "paint cave", "paint sheet", "paint page", "paint hero",
                "forest cells",
                "forest names a new tile set", "tile set names a new picture",
                "cave names a new picture",
                "sheet frame", "sheet names a new picture", "walk frame", "run comes or goes",
                "knight pivot", "knight names a new sheet", "paint knight",
                "font advance",
                "font names a new page",
                "atlas names a new page"]

    def fresh(self, name):
        self.serial += 1
        stem, dot, ext = name.rpartition(".")
        return "%s-%d.%s" % (stem, self.serial, ext)

    def apply(self, change):
        rng, n = self.rng, self.names
        paint = {"tiles": ("maps/", "tiles", 8), "cave": ("maps/deep/", "cave", 8),
                 "sheet": ("ui/", "sheet", 8),
                 "page": ("fonts/", "page", 16), "hero": ("hero/", "hero", 64),
                 "knight": ("knight/", "knight", 8)}
        if change.startswith("paint "):
            folder, key, side = paint[change[len("paint "):]]
            self.pictures[folder + n[key]] = quarters(rng, side)
        elif change == "forest cells":
            self.gids["forest"] = [rng.randrange(1, 5) for _ in range(4)]
        elif change == "forest names a new tile set":
            n["tileset"] = self.fresh("tiles.tsx")
        elif change == "sheet frame":
            self.frame = 1 - self.frame
        elif change == "knight pivot":
            self.pivot = 0.5 - self.pivot
        elif change == "run comes or goes":
            self.run = not self.run
        elif change == "walk frame":
            self.walk = "f.png" if self.walk == "g.png" else "g.png"
        elif change == "font advance":
            self.advance = 6 + rng.randrange(6)
        else:
            key = {"tile set names a new picture": "tiles", "cave names a new picture": "cave",
                   "sheet names a new picture": "sheet", "font names a new page": "page",
                   "atlas names a new page": "hero",
                   "knight names a new sheet": "knight"}[change]
            folder, name, side = paint[key]
            old = folder + n[name]
            n[name] = self.fresh(n[name])
            # The new picture starts as the old one painted anew; the old
            # one stays in the release (nothing refers to it any more).
            self.pictures[folder + n[name]] = quarters(rng, side)
            self.pictures.setdefault(old, self.pictures[old])


def lay_out(folder, files, version, base, fresh=True):
    """A whole release in folder (emptied first unless the server serves
    from it): its files and its manifest."""
    if fresh:
        shutil.rmtree(folder, ignore_errors=True)
    for name, data in files.items():
        write(os.path.join(folder, name), data)
    write(os.path.join(folder, "res", "project.manifest"), manifest(version, files, base, base))


def capture(tessaro, game, writable, env, lines):
    """One run of the game in game with its saves in writable: the capture
    it took (its pixels), or None; the log goes to lines."""
    path = os.path.join(writable, CAPTURE)
    if os.path.exists(path):
        os.remove(path)
    # The game ends itself once it has drawn; the frames only bound a run
    # that never does (at a fixed step they come as fast as the machine
    # draws them, and an update's files come in real time).
    code, log = run_headless(tessaro, game, writable, 100000, ["--size", "%dx%d" % SIZE],
                             env=env, timeout=120)
    lines.append(log)
    if code != 0 or not os.path.exists(path):
        return None
    image = read_png(path)
    os.remove(path)
    return image


def play_history(tessaro, fixtures, peers, work, seed, publishes):
    """Plays one seeded history: the problems found (each naming the seed
    and the publish), the runs' logs and the kinds of change it made."""
    rng = random.Random(seed)
    game = Game(rng, fixtures)
    server, peer, port, env = update_server(peers, work, 60 + 40 * publishes)
    base = "https://127.0.0.1:%d/files/" % port
    env["ALSOFT_DRIVERS"] = "null"
    player_game = os.path.join(work, "player", "game")
    player_saves = os.path.join(work, "player", "writable")
    problems, logs, made = [], [], set()
    try:
        lay_out(player_game, game.files(), "1.0.0", base)
        for publish in range(1, publishes + 1):
            changed = rng.sample(game.changes(), rng.randrange(1, 5))
            for change in changed:
                game.apply(change)
            made.update(changed)
            version = "1.0.%d" % publish
            files = game.files()
            lay_out(server, files, version, base, fresh=False)
            write(os.path.join(server, "project.manifest"), manifest(version, files, base, base))
            write(os.path.join(server, "version.manifest"),
                  ('{"version": "%s"}' % version).encode())
            where = "seed %d, publish %s (%s): " % (seed, version, "; ".join(changed))

            fresh = os.path.join(work, "fresh")
            lay_out(fresh, files, version, base)
            expected = capture(tessaro, fresh, os.path.join(work, "fresh-saves-%d" % publish), env,
                               logs)
            restarted = capture(tessaro, player_game, player_saves, env, logs)
            started = capture(tessaro, player_game, player_saves, env, logs)
            if expected is None:
                problems.append(where + "the release unpacked whole did not draw")
                continue
            for how, image in (("after restartGame", restarted), ("in a new process", started)):
                if image is None:
                    problems.append(where + "the updated game did not draw " + how)
                elif image != expected:
                    problems.append(where + "the updated game %s does not show what the release "
                                            "unpacked whole shows "
                                            "(%s)" % (how, difference(image, expected)))
            if "updated to %s on boot" % version not in logs[-2]:
                problems.append(where + "the update did not land before the restart")
    finally:
        peer.kill()
        peer.wait()
    return problems, logs, made


def change_kinds():
    """Every kind of change a publish may make."""
    return Game(random.Random(0), None).changes()


def difference(image, expected):
    """Where two captures first differ, for the failure line."""
    width, height, bpp, rows = image
    if (width, height, bpp) != expected[:3]:
        return "sizes differ"
    want = expected[3]
    for y in range(height):
        if rows[y] != want[y]:
            x = next(x for x in range(width)
                     if rows[y][x * bpp:(x + 1) * bpp] != want[y][x * bpp:(x + 1) * bpp])
            return "first at x %d, row %d from the top: %r, expected %r" % (
                x, y, tuple(rows[y][x * bpp:(x + 1) * bpp]), tuple(want[y][x * bpp:(x + 1) * bpp]))
    return "no pixel differs"
