"""A skinned model played by tessaro as a game plays it: the bar of
tests/fixtures/3d/skinned (written by make_skinned_bar.py as an exporter
writes it) in both bundle forms, textured and not, bends as its bones say.
At 0, 0.25, 0.5 and 1 s of its animation the game holds the pose; the
capture's drawn box and the top of the bar are where the bones put the
vertices, computed here from the description alone (key sampling, the bone
tree, the inverse bind poses, four weights a vertex, the camera), and the
bones' world matrices the game reads are those poses. The game reaches the
bones by name, by index, as roots and as children. Then every broken file
the generator makes, in both forms, is refused with one line saying what is
wrong with it.

    check_skinned_model.py TESSARO DEMO FIXTURE_DIR WORK_DIR
"""

import json
import math
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from capture_png import read_png  # noqa: E402
from script_game import make_script_game, run_headless  # noqa: E402

SIZE = (320, 240)
EYE = (0.0, 1.0, 6.0)
FOV = 60.0
POSE_TIMES = [0.0, 0.25, 0.5, 1.0]
# A drawn edge lies within a pixel of where the vertices project.
EDGE_SLACK = 1.0

POSE_GAME = r"""
var MODEL = "%(model)s";
var W = cc.winSize.width, H = cc.winSize.height;
var scene = new cc.Scene(); var layer = new cc.Layer(); scene.addChild(layer);
var cam = cc.Camera.createPerspective(%(fov)s, W / H, 0.5, 100);
cam.setCameraFlag(cc.CameraFlag.USER1);
cam.setPosition3D({x: %(ex)s, y: %(ey)s, z: %(ez)s});
cam.lookAt({x: 0, y: %(ey)s, z: 0}, {x: 0, y: 1, z: 0});
layer.addChild(cam);
// Lit, the bar takes the lit programs (a light facing the front faces).
if (%(lit)s) layer.addChild(cc.DirectionLight.create({x: 0, y: 0, z: -1}, cc.color(255, 255, 255)));
var bar = jsb.Sprite3D.create(MODEL);
bar.setCameraMask(2);
layer.addChild(bar);
var act = jsb.Animate3D.create(jsb.Animation3D.create(MODEL, "bend"));
act.setQuality(2);
act.retain();

function names(list) { return list.map(function (b) { return b ? b.getName() : null; }); }
var sk = bar.getSkeleton();
var report = {count: sk.getBoneCount(), byIndex: [], roots: [], children: {}, parents: {},
              byName: {}, indexOf: {}, skin: [], outside: sk.getBoneByIndex(sk.getBoneCount())};
for (var i = 0; i < sk.getBoneCount(); i++) {
    var bone = sk.getBoneByIndex(i);
    report.byIndex.push(bone.getName());
    var kids = [];
    for (var k = 0; k < bone.getChildBoneCount(); k++) kids.push(bone.getChildBoneByIndex(k));
    report.children[bone.getName()] = names(kids);
    var parent = bone.getParentBone();
    report.parents[bone.getName()] = parent ? parent.getName() : null;
    report.byName[bone.getName()] = sk.getBoneByName(bone.getName()).getName();
    report.indexOf[bone.getName()] = sk.getBoneIndex(sk.getBoneByName(bone.getName()));
}
for (var r = 0; r < sk.getRootCount(); r++) report.roots.push(sk.getRootBone(r).getName());
var skin = bar.getMeshByIndex(0).getSkin();
for (var s = 0; s < skin.getBoneCount(); s++) report.skin.push(skin.getBoneByIndex(s).getName());
report.skinRoot = skin.getRootBone().getName();
report.missing = sk.getBoneByName("no such bone");
cc.log("BONES " + JSON.stringify(report));

var targets = %(times)s;
var next = 0, hold = 0, frame = 0;
layer.schedule(function () {
    frame++;
    if (frame == 5) bar.runAction(act);
    if (frame <= 5) return;
    if (hold > 0) {
        // The pose of the held frame has been drawn: the bones hold it.
        if (hold == 3) {
            var world = {};
            for (var i = 0; i < sk.getBoneCount(); i++)
                world[sk.getBoneByIndex(i).getName()] = sk.getBoneByIndex(i).getWorldMat();
            cc.log("WORLD " + JSON.stringify(world));
        }
        if (--hold == 0) bar.resume();
        return;
    }
    if (next < targets.length && act.getElapsed() >= targets[next] - 1e-4) {
        bar.pause();
        cc.log("POSE " + next + " frame " + frame + " elapsed " + act.getElapsed());
        hold = 4;
        next++;
    }
}, 0);
cc.director.runWithScene(scene);
"""

BROKEN_GAME = r"""
var names = %(names)s;
names.forEach(function (name) {
    var sprite = jsb.Sprite3D.create(name);
    var animation = jsb.Animation3D.create(name, "bend");
    cc.log("LOADED " + name + " sprite " + (sprite !== null) +
           " animation " + (animation !== null));
});
cc.director.runWithScene(new cc.Scene());
"""

# What the one line of each broken file says, and which of the two loads
# it refuses.
BROKEN = {
    "missing_bone": ("sprite", ['part "bar_part"', 'the bone "elbow"',
                                "not in the model's skeleton"]),
    "weights_past_one": ("sprite", ['of part "bar_part"', "add up to 1.4, not 1"]),
    "negative_weight": ("sprite", ["vertex 0 of part", "the blend weight -1, outside 0 to 1"]),
    "index_past_bones": ("sprite", ["names bone 2", "skinned by 2 bones (0 to 1)"]),
    "three_weights": ("sprite", ["3 blend weights and 4 blend indices"]),
    "curve_without_keys": ("animation", ['animation "bend"',
                                         'the bone "upper" has a track without keys']),
    "track_without_keyframes": ("animation", ['animation "bend"',
                                              'the bone "upper" has a track without keys']),
    "keys_out_of_order": ("animation", ['animation "bend"',
                                        'keys of the bone "upper" go back in time']),
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


# ---- the description's own poses ------------------------------------------

def mat_mul(a, b):
    """Column-major 4 x 4 product a b."""
    return [sum(a[k * 4 + row] * b[col * 4 + k] for k in range(4))
            for col in range(4) for row in range(4)]


def apply(m, p):
    x, y, z = p
    return [m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]]


def quat_matrix(q):
    x, y, z, w = q
    return [1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
            2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
            2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1]


def slerp(a, b, s):
    dot = sum(i * j for i, j in zip(a, b))
    if dot < 0:
        b, dot = [-v for v in b], -dot
    angle = math.acos(min(1.0, dot))
    if angle < 1e-6:
        return list(a)
    return [(math.sin((1 - s) * angle) * i + math.sin(s * angle) * j) / math.sin(angle)
            for i, j in zip(a, b)]


def sample(keys, t, kind):
    if t <= keys[0]["keytime"]:
        return keys[0][kind]
    if t >= keys[-1]["keytime"]:
        return keys[-1][kind]
    for a, b in zip(keys, keys[1:]):
        if a["keytime"] <= t <= b["keytime"]:
            s = (t - a["keytime"]) / (b["keytime"] - a["keytime"])
            if kind == "rotation":
                return slerp(a[kind], b[kind], s)
            return [i + (j - i) * s for i, j in zip(a[kind], b[kind])]


def bone_worlds(desc, t):
    tracks = {track["bone"]: track["keys"] for track in desc["animation"]["tracks"]}
    world = {}
    for bone in desc["skeleton"]:  # parents first
        keys = tracks[bone["id"]]
        x, y, z = sample(keys, t, "translation")
        sx, sy, sz = sample(keys, t, "scale")
        local = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]
        local = mat_mul(local, quat_matrix(sample(keys, t, "rotation")))
        local = mat_mul(local, [sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1])
        parent = bone["parent"]
        world[bone["id"]] = local if parent is None else mat_mul(world[parent], local)
    return world


def skinned_positions(desc, msb, t):
    world = bone_worlds(desc, t)
    joints = [mat_mul(world[b["node"]], b["transform"]) for b in desc["skin"]]
    stride, weight_at, index_at = msb.layout(desc)
    v = desc["vertices"]
    out = []
    for i in range(0, len(v), stride):
        point = [0.0, 0.0, 0.0]
        for k in range(4):
            weight = v[i + weight_at + k]
            moved = apply(joints[int(v[i + index_at + k])], v[i:i + 3])
            point = [a + weight * b for a, b in zip(point, moved)]
        out.append(point)
    return out


def project(p):
    """Pixel of a point, x from the left and y from the bottom."""
    width, height = SIZE
    x, y, z = (p[0] - EYE[0], p[1] - EYE[1], p[2] - EYE[2])
    f = 1 / math.tan(math.radians(FOV) / 2)
    return ((f / (width / height) * x / -z + 1) / 2 * width, (f * y / -z + 1) / 2 * height)


# ---- the captures ----------------------------------------------------------

def lit_pixels(path):
    width, height, bpp, rows = read_png(path)
    lit = {}
    for top_row in range(height):
        row = rows[top_row]
        for x in range(width):
            colour = tuple(row[x * bpp:x * bpp + 3])
            if max(colour) > 60:
                lit[(x, height - 1 - top_row)] = colour
    return lit


def near_lit(lit, point, reach=1):
    x, y = int(point[0]), int(point[1])
    return any((x + dx, y + dy) in lit for dx in range(-reach, reach + 1)
               for dy in range(-reach, reach + 1))


def check_poses(msb, desc, label, out, captures, colour_fits):
    poses = [(int(m.group(1)), int(m.group(2)), float(m.group(3)))
             for m in re.finditer(r"POSE (\d+) frame (\d+) elapsed ([0-9.e-]+)", out)]
    worlds = [json.loads(m.group(1)) for m in re.finditer(r"WORLD (\{.*\})", out)]
    if len(poses) != len(POSE_TIMES) or len(worlds) != len(POSE_TIMES):
        fail("%s: %d poses and %d bone reports held, where %d were asked for:\n%s"
             % (label, len(poses), len(worlds), len(POSE_TIMES), out[-3000:]))
    rest_top = None
    for (index, frame, elapsed), world in zip(poses, worlds):
        if abs(elapsed - POSE_TIMES[index]) > 1.0 / 60:
            fail("%s: pose %d held at %g s, not near %g"
                 % (label, index, elapsed, POSE_TIMES[index]))
        t = min(1.0, elapsed)
        expected = bone_worlds(desc, t)
        for name, matrix in expected.items():
            got = world.get(name)
            if got is None or max(abs(a - b) for a, b in zip(got, matrix)) > 1e-4:
                fail("%s at %g s: bone %s's world matrix %s, where its keys give %s"
                     % (label, t, name, got, [round(v, 5) for v in matrix]))
        path = os.path.join(captures, "frame_%06d.png" % (frame + 2))
        lit = lit_pixels(path)
        if not lit:
            fail("%s at %g s: nothing drawn in %s" % (label, t, path))
        moved = skinned_positions(desc, msb, t)
        points = [project(p) for p in moved]
        drawn = (min(x for x, _ in lit), max(x for x, _ in lit) + 1,
                 min(y for _, y in lit), max(y for _, y in lit) + 1)
        wanted = (min(x for x, _ in points), max(x for x, _ in points),
                  min(y for _, y in points), max(y for _, y in points))
        if any(abs(a - b) > EDGE_SLACK for a, b in zip(drawn, wanted)):
            fail("%s at %g s: drawn from x %d to %d and y %d to %d, where the bones put the bar "
                 "from x %.1f to %.1f and y %.1f to %.1f (%s)"
                 % ((label, t) + drawn + wanted + (path,)))
        # The middle of the top end, and where it stood at rest.
        stride = msb.layout(desc)[0]
        corners = [i // stride for i in range(0, len(desc["vertices"]), stride)
                   if desc["vertices"][i + 1] == 2.0]
        top = project([sum(moved[c][k] for c in corners) / len(corners) for k in range(3)])
        if not near_lit(lit, top):
            fail("%s at %g s: the top of the bar is not drawn at %.1f, %.1f (%s)"
                 % (label, t, top[0], top[1], path))
        if rest_top is None:
            rest_top = top
        elif (math.hypot(top[0] - rest_top[0], top[1] - rest_top[1]) > 20
              and near_lit(lit, rest_top)):
            fail("%s at %g s: the bar is still drawn where its top stood at rest (%s)"
                 % (label, t, path))
        colours = set(lit.values())
        if not any(colour_fits(c) for c in colours):
            fail("%s at %g s: no pixel of the bar's colour (%s)" % (label, t, path))


def expected_bones(desc):
    """What the script sees of the skeleton, from the description: bones
    listed after all their descendants, children in file order."""
    order = []

    def walk(name):
        for bone in desc["skeleton"]:
            if bone["parent"] == name:
                walk(bone["id"])
        if name is not None:
            order.append(name)

    walk(None)
    children = {b["id"]: [c["id"] for c in desc["skeleton"] if c["parent"] == b["id"]]
                for b in desc["skeleton"]}
    return {
        "count": len(desc["skeleton"]), "byIndex": order,
        "roots": [b["id"] for b in desc["skeleton"] if b["parent"] is None],
        "children": children,
        "parents": {b["id"]: b["parent"] for b in desc["skeleton"]},
        "byName": {b["id"]: b["id"] for b in desc["skeleton"]},
        "indexOf": {name: i for i, name in enumerate(order)},
        "skin": [b["node"] for b in desc["skin"]],
        "skinRoot": next(b["id"] for b in desc["skeleton"] if b["parent"] is None),
        "outside": None, "missing": None,
    }


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    tessaro, _demo, fixtures, work = argv
    sys.path.insert(0, fixtures)
    import make_skinned_bar as msb

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if msb.main(["--check", fixtures]) != 0:
        fail("the fixture in %s is not what its generator writes" % fixtures)
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))

    orange = tuple(msb.BAR_COLOUR[:3])
    # The skinned programs: textured unlit, and without texture coordinates
    # unlit and lit; each with the colour its pixels have.
    variants = [("textured", True, False, lambda c: c == orange),
                ("untextured", False, False, lambda c: c == (255, 255, 255)),
                ("untextured lit", False, True, lambda c: c[0] == c[1] == c[2] > 200)]
    for variant, textured, lit, colour_fits in variants:
        desc = msb.model(textured)
        files = msb.files(desc)
        for form in ("c3t", "c3b"):
            label = "bar.%s %s" % (form, variant)
            game = os.path.join(work, "%s-%s" % (form, variant.replace(" ", "-")))
            main_js = POSE_GAME % {"model": "bar." + form, "fov": FOV, "ex": EYE[0], "ey": EYE[1],
                                   "ez": EYE[2], "times": json.dumps(POSE_TIMES),
                                   "lit": "true" if lit else "false"}
            make_script_game(game, main_js)
            for name, data in files.items():
                if textured:  # the tree's own files, as a game would take them
                    shutil.copy(os.path.join(fixtures, name), os.path.join(game, name))
                else:
                    with open(os.path.join(game, name), "wb") as f:
                        f.write(data)
            captures = os.path.join(game, "captures")
            code, out = run_headless(tessaro, game, os.path.join(game, "writable"), 100,
                                     ["--size", "%dx%d" % SIZE, "--capture-every", "1",
                                      "--capture-dir", captures], env=env, timeout=120)
            if code != 0:
                fail("%s: tessaro exited with %d:\n%s" % (label, code, out[-3000:]))
            found = re.search(r"BONES (\{.*\})", out)
            if not found:
                fail("%s: the game did not reach its bones:\n%s" % (label, out[-3000:]))
            bones = json.loads(found.group(1))
            wanted = expected_bones(desc)
            for key, value in wanted.items():
                if bones.get(key) != value:
                    fail("%s: the script's %s is %s, where the file gives %s"
                         % (label, key, bones.get(key), value))
            check_poses(msb, desc, label, out, captures, colour_fits)
            print("ok: %s bends as its bones say at %s s"
                  % (label, ", ".join(map(str, POSE_TIMES))))

    game = os.path.join(work, "broken")
    names = []
    make_script_game(game, "")
    for fault in msb.FAULTS:
        broken = msb.faulty(fault)
        for form, write in (("c3t", msb.write_c3t), ("c3b", msb.write_c3b)):
            name = "%s.%s" % (fault, form)
            names.append(name)
            with open(os.path.join(game, name), "wb") as f:
                f.write(write(broken))
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write(BROKEN_GAME % {"names": json.dumps(names)})
    code, out = run_headless(tessaro, game, os.path.join(game, "writable"), 2, env=env)
    if code != 0:
        fail("broken files: tessaro exited with %d:\n%s" % (code, out[-3000:]))
    if set(BROKEN) != set(msb.FAULTS):
        fail("the check names faults %s, the generator makes %s" % (sorted(BROKEN), msb.FAULTS))
    for name in names:
        fault = name.rsplit(".", 1)[0]
        refused, words = BROKEN[fault]
        loaded = re.search(r"LOADED %s sprite (\w+) animation (\w+)" % re.escape(name), out)
        if not loaded:
            fail("%s: the game did not load it:\n%s" % (name, out[-3000:]))
        made = {"sprite": loaded.group(1) == "true", "animation": loaded.group(2) == "true"}
        other = "animation" if refused == "sprite" else "sprite"
        if made[refused] or not made[other]:
            fail("%s: sprite made %s, animation made %s; only the %s is refused"
                 % (name, made["sprite"], made["animation"], refused))
        lines = [line for line in out.splitlines() if "Bundle3D:" in line and name in line]
        if len(lines) != 1 or not all(w in lines[0] for w in words):
            fail("%s: the lines about it are %s, where one saying %s was wanted"
                 % (name, lines, words))
        print("ok: %s refused: %s" % (name, lines[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
