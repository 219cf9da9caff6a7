"""What docs/script-api.md tells a physics game holds when a game does it:
each row is a phrase of the reference's hand-written sections (cp,
jsb.Physics3DWorld, jsb.Terrain, jsb.NavMesh) and the script that checks it,
played by tessaro in one game. A phrase no longer in the reference, or a
behaviour that no longer matches its phrase, fails its row.

    check_physics_reference.py TESSARO DEMO SCRIPT_API_MD ASSETS_DIR NAVMESH_EXAMPLE WORK_DIR
"""

import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from script_game import make_script_game, run_headless  # noqa: E402

# (phrase of the reference, script: true when the phrase holds; `later` rows
# are checked after 30 frames, with what `now` left in `state`).
ROWS = [
    ("`new cp.PolyShape(body, [x0, y0, x1, y1, ...], offset)` (the corners as one flat list of "
     "numbers)",
     "new cp.PolyShape(body, [-5, -5, -5, 5, 5, 5, 5, -5], {x: 0, y: 0}).getCount() === 4 && "
     "throws(function () { new cp.PolyShape(body, [{x: -5, y: -5}, {x: -5, y: 5}, {x: 5, y: 5}], "
     "{x: 0, y: 0}); }) && throws(function () { new cp.PolyShape(body, [-5, -5, -5, 5, 5, 5]); })"),
    ("`new cp.CircleShape(body, radius, offset)`",
     "new cp.CircleShape(body, 5, {x: 0, y: 0}).getRadius() === 5 && "
     "throws(function () { new cp.CircleShape(body, 5); })"),
    ("`new cp.SegmentShape(body, a, b, radius)`",
     "new cp.SegmentShape(space.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 1).getB().x "
     "=== 100"),
    ("Vectors are plain objects `{x, y}` (`space.setGravity({x: 0, y: -100})`); there is no "
     "`cp.v`",
     "(space.setGravity({x: 0, y: -100}), space.getGravity().y === -100) && "
     "typeof cp.v === 'undefined'"),
    ("`new cp.Body(mass, moment)`, the moment from `cp.momentForBox(mass, width, height)`",
     "body.getMass() === 2 && body.getMoment() === cp.momentForBox(2, 10, 10)"),
    ("a `Uint32Array` of two numbers (a new array each call: compare the numbers, not the arrays)",
     "(function () { var a = body.getHandle(), b = body.getHandle(); "
     "return a instanceof Uint32Array && a.length === 2 && a !== b && a[0] === b[0] && "
     "a[1] === b[1]; })()"),
    ("`cp.spaceNew()` and `cp.bodyNew(mass, moment)` give handles, not a `cp.Space` or a "
     "`cp.Body`",
     "(function () { var s = cp.spaceNew(), b = cp.bodyNew(1, 1); "
     "var held = s instanceof Uint32Array && !(s instanceof cp.Space) && "
     "b instanceof Uint32Array && !(b instanceof cp.Body); "
     "cp.bodyFree(b); cp.spaceFree(s); return held; })()"),
    ("What a maker function gives is the game's own to free, with `cp.spaceFree(handle)`, "
     "`cp.bodyFree(handle)` and the like (a space's bodies removed first)",
     "(function () { var s = cp.spaceNew(), b = cp.bodyNew(1, 1); cp.spaceAddBody(s, b); "
     "cp.spaceRemoveBody(s, b); cp.bodyFree(b); cp.spaceFree(s); return true; })()"),
    ("(`cp.spaceAddBody(space, body)`, `cp.bodyGetPosition(body)`, `cp.spaceStep(space, dt)`, "
     "...) take raw handles in its place",
     "(function () { var s = cp.spaceNew(), b = new cp.Body(1, 1); b.setPosition({x: 3, y: 4}); "
     "cp.spaceAddBody(s, b.getHandle()); cp.spaceStep(s, 0.1); "
     "var x = cp.bodyGetPosition(b.getHandle()).x; cp.spaceRemoveBody(s, b.getHandle()); "
     "cp.spaceFree(s); return x === 3; })()"),
    ("An object where a handle is wanted is refused, and so is a handle where an object is wanted",
     "throws(function () { cp.bodyGetPosition(body); }) && "
     "throws(function () { space.addBody(new cp.Body(1, 1).getHandle()); })"),
    ("`space.addPostStepCallback(fn)` takes one function (its declared length is 3, but any other "
     "count, or a value that is not a function, is refused)",
     "space.addPostStepCallback.length === 3 && "
     "throws(function () { space.addPostStepCallback(); }) && "
     "throws(function () { space.addPostStepCallback(function () {}, 1); }) && "
     "throws(function () { space.addPostStepCallback(5); })"),
    ("The function runs once, with no arguments, when the step in progress (or the next "
     "`space.step`) ends",
     "(function () { var runs = [], ran = false; space.addPostStepCallback(function () { "
     "runs.push(arguments.length); }); ran = runs.length; space.step(1 / 60); space.step(1 / 60); "
     "return ran === 0 && runs.length === 1 && runs[0] === 0; })()"),
    ("`sprite._setCPBody(body.getHandle())`; `getCPBody()` answers the body's object",
     "(function () { var s = new cc.PhysicsSprite(); s._setCPBody(body.getHandle()); "
     "return s.getCPBody() === body && throws(function () { s._setCPBody(body); }); })()"),
    ("The sprite's position is the body's, and its rotation the body's angle in degrees, "
     "clockwise as a node turns: an angle of pi / 2 shows as -90",
     "(function () { var b = new cp.Body(1, 1), s = new cc.PhysicsSprite(); "
     "s._setCPBody(b.getHandle()); b.setPosition({x: 50, y: 60}); b.setAngle(Math.PI / 2); "
     "var p = s.getPosition(); return p.x === 50 && p.y === 60 && s.getRotation() === -90; })()"),
    ("`cc.PhysicsDebugNode._create(space.getHandle())`, or `node._setSpace(space.getHandle())` on "
     "a `new cc.PhysicsDebugNode()`; `getSpace()` answers the handle",
     "(function () { var h = space.getHandle(), a = cc.PhysicsDebugNode._create(h), "
     "b = new cc.PhysicsDebugNode(); b._setSpace(h); var x = a.getSpace(), y = b.getSpace(); "
     "return a instanceof cc.PhysicsDebugNode && x[0] === h[0] && x[1] === h[1] && "
     "y[0] === h[0] && y[1] === h[1]; })()"),
    ("A body at x = 100000 moved by 0.001 stays at 100000, and a position of 0.1 reads back as "
     "0.10000000149011612",
     "(function () { var b = new cp.Body(1, 1); b.setPosition({x: 100000, y: 0}); "
     "b.setPosition({x: b.getPosition().x + 0.001, y: 0}); var far = b.getPosition().x; "
     "b.setPosition({x: 0.1, y: 0}); return far === 100000 && "
     "b.getPosition().x === 0.10000000149011612; })()"),
    ("`scene.getPhysics3DWorld()` answers it (null for a scene made without it)",
     "world instanceof jsb.Physics3DWorld && new cc.Scene().getPhysics3DWorld() === null"),
    ("the scene steps it every frame",
     "state.faller.getWorldTransform()[13] < 9.5"),
    ("`jsb.Physics3DWorld.create` and `init` take a world description that no script value "
     "converts to, and `sweepShape` a result record that has none: they cannot be called from a "
     "script (every call is refused)",
     "throws(function () { jsb.Physics3DWorld.create({}); }) && "
     "throws(function () { jsb.Physics3DWorld.create(); }) && "
     "throws(function () { new jsb.Physics3DWorld().init({}); }) && "
     "throws(function () { world.sweepShape(jsb.Physics3DShape.createSphere(1), identity, "
     "identity, {}); })"),
    ("`rayCast(from, to)` answers `{hitPosition, hitNormal, hitObj}`, or false when the ray meets "
     "nothing",
     "(function () { var hit = world.rayCast({x: 0, y: 50, z: 0}, {x: 0, y: 40, z: 0}); "
     "var miss = world.rayCast({x: 90, y: 0, z: 0}, {x: 95, y: 0, z: 0}); "
     "return miss === false && Object.keys(hit).sort().join() === 'hitNormal,hitObj,hitPosition'; "
     "})()"),
    ("`shape` (a `jsb.Physics3DShape`; without one `create` answers null), `mass` (0 when absent: "
     "a static body)",
     "jsb.Physics3DRigidBody.create({mass: 1}) === null && "
     "jsb.Physics3DRigidBody.create({shape: box}).getInvMass() === 0"),
    ("`localInertia` (`{x, y, z}`; a body with a mass takes the inertia its shape gives instead)",
     "jsb.Physics3DRigidBody.create({mass: 2, shape: box, localInertia: {x: 5, y: 5, z: 5}})"
     ".getInvInertiaDiagLocal().x === 3 && "
     "jsb.Physics3DRigidBody.create({mass: 0, shape: box, localInertia: {x: 5, y: 5, z: 5}})"
     ".getInvInertiaDiagLocal().x === 0.20000000298023224"),
    ("`originalTransform` (16 numbers in the order `getWorldTransform()` answers them: the body's "
     "first pose; the identity when absent)",
     "(function () { var m = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1]; "
     "var a = jsb.Physics3DRigidBody.create({mass: 1, shape: box, originalTransform: m}); "
     "var b = jsb.Physics3DRigidBody.create({mass: 1, shape: box}); "
     "return JSON.stringify(a.getWorldTransform()) === JSON.stringify(m) && "
     "JSON.stringify(b.getWorldTransform()) === JSON.stringify(identity); })()"),
    ("createBox({x, y, z})` takes the box's whole size and `createSphere(radius)` its radius, but "
     "`createCylinder(radius, height)` halves the radius it is given",
     "near(edge(jsb.Physics3DShape.createBox({x: 2, y: 2, z: 2})), 1) && "
     "near(edge(jsb.Physics3DShape.createSphere(1)), 1) && "
     "near(edge(jsb.Physics3DShape.createCylinder(2, 4)), 1)"),
    ("`heightMap`: the picture whose grey levels are the heights, one vertex a pixel; needed",
     "JSON.stringify(terrain({}).getTerrainSize()) === '{\"width\":17,\"height\":17}' && "
     "throws(function () { jsb.Terrain.create({alphaMap: '', chunkSize: {width: 8, height: 8}}); "
     "})"),
    ("`alphaMap`: the picture that blends the detail maps, `\"\"` for none; needed",
     "throws(function () { jsb.Terrain.create({heightMap: 'gradient17.png', "
     "chunkSize: {width: 8, height: 8}}); })"),
    ("`chunkSize`: `{width, height}`, the pixels of the height map one chunk covers (at least 1 "
     "each); needed",
     "throws(function () { jsb.Terrain.create({heightMap: 'gradient17.png', alphaMap: ''}); }) && "
     "terrain({chunkSize: {width: 0, height: 8}}) === null"),
    ("`mapHeight`: the height from black to white, 2 when absent",
     "terrain({}).getMinHeight() === -1 && terrain({}).getMaxHeight() === 1 && "
     "terrain({mapHeight: 10}).getMinHeight() === -5 && terrain({mapHeight: 10}).getMaxHeight() "
     "=== 5"),
    ("`mapScale`: the distance between neighbouring vertices, 0.1 when absent",
     "near(terrain({}).getHeight(0.1, 0) - terrain({}).getHeight(0, 0), "
     "terrain({mapScale: 1}).getHeight(1, 0) - terrain({mapScale: 1}).getHeight(0, 0))"),
    ("`detailMap`: up to 4 objects `{file, size}`",
     "(function () { var d = {file: 'gradient17.png', size: 20}; "
     "return terrain({detailMap: [d, d, d, d]}) !== null && "
     "throws(function () { terrain({detailMap: [d, d, d, d, d]}); }); })()"),
    ("a height map that cannot be read gives null",
     "jsb.Terrain.create({heightMap: 'no-such.png', alphaMap: '', "
     "chunkSize: {width: 8, height: 8}}) === null"),
    ("reads the two files of a navigation mesh (null when either is missing or unsound)",
     "jsb.NavMesh.create('world.bin', 'world.gset') instanceof jsb.NavMesh && "
     "jsb.NavMesh.create('world.bin', 'no-such.gset') === null && "
     "jsb.NavMesh.create('no-such.bin', 'world.gset') === null && "
     "jsb.NavMesh.create('world.gset', 'world.gset') === null"),
    ("its other rows are not read, but the file may not be empty",
     "jsb.NavMesh.create('world.bin', 'other-rows.gset') instanceof jsb.NavMesh && "
     "jsb.NavMesh.create('world.bin', 'empty.gset') === null"),
]

GAME = r"""
function throws(f) { try { f(); return false; } catch (e) { return true; } }
function near(a, b) { return Math.abs(a - b) < 0.02; }
var identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
var space = new cp.Space();
var body = new cp.Body(2, cp.momentForBox(2, 10, 10));
space.addBody(body);
var scene = new cc.Scene();
scene.initWithPhysics();
var world = scene.getPhysics3DWorld();
var box = jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1});
// Where a ray from x = 5 meets a shape standing at the origin of a world of
// its own.
function edge(shape) {
    var s = new cc.Scene();
    s.initWithPhysics();
    s.getPhysics3DWorld().addPhysics3DObject(jsb.Physics3DRigidBody.create({shape: shape}));
    var hit = s.getPhysics3DWorld().rayCast({x: 5, y: 0, z: 0}, {x: -5, y: 0, z: 0});
    return hit ? hit.hitPosition.x : NaN;
}
function terrain(keys) {
    var d = {heightMap: "gradient17.png", alphaMap: "", chunkSize: {width: 8, height: 8}};
    for (var k in keys) d[k] = keys[k];
    return jsb.Terrain.create(d);
}
var state = {};
state.faller = jsb.Physics3DRigidBody.create({mass: 1, shape: box, disableSleep: true,
    originalTransform: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1]});
world.addPhysics3DObject(state.faller);
world.addPhysics3DObject(jsb.Physics3DRigidBody.create({shape: box,
    originalTransform: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 45, 0, 1]}));
var rows = %(rows)s;
function check(i) {
    var held;
    try { held = eval(rows[i]) === true; } catch (e) { held = "threw " + e; }
    cc.log("ROW " + i + " " + (held === true ? "holds" : "fails " + held));
}
var frames = 0;
scene.schedule(function () {
    if (++frames == 1) {
        for (var i = 0; i < rows.length; i++) if (!/state\./.test(rows[i])) check(i);
    } else if (frames == 30) {
        for (var j = 0; j < rows.length; j++) if (/state\./.test(rows[j])) check(j);
    }
}, 0);
cc.director.runWithScene(scene);
"""


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main(argv):
    if len(argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    tessaro, _demo, reference, assets, example, work = argv
    with open(reference) as f:
        text = " ".join(f.read().split())
    missing = [phrase for phrase, _ in ROWS if " ".join(phrase.split()) not in text]
    if missing:
        fail("the reference no longer says: %s" % missing)

    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, GAME % {"rows": json.dumps([script for _, script in ROWS])})
    shutil.copy(os.path.join(assets, "gradient17.png"), game)
    for name in ("world.bin", "world.gset"):
        shutil.copy(os.path.join(example, name), game)
    with open(os.path.join(game, "empty.gset"), "w"):
        pass
    with open(os.path.join(game, "other-rows.gset"), "w") as f:
        f.write("f world.obj\ns 0.3 0.2 2 0.9 0.6\n")
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    code, out = run_headless(tessaro, game, os.path.join(work, "writable"), 32, env=env)
    results = dict((int(m.group(1)), m.group(2)) for m in re.finditer(r"ROW (\d+) (.*)", out))
    if code != 0 or len(results) != len(ROWS):
        fail("tessaro exited with %d and checked %d of %d rows:\n%s"
             % (code, len(results), len(ROWS), out[-3000:]))
    failed = [(ROWS[i][0], results[i]) for i in range(len(ROWS)) if results[i] != "holds"]
    for phrase, result in failed:
        print("FAIL: the reference says %r, and the game finds it %s" % (phrase, result))
    if failed:
        return 1
    print("ok: %d phrases of the reference hold through tessaro" % len(ROWS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
