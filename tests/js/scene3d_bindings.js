// A headless 3D scene built by script: a sprite loaded from a model bundle
// on the asynchronous task pool, a terrain from a plain description, a
// navigation mesh whose agent walks to a target with a move callback, and a
// DrawNode3D drawing lines and a box.
var thrown = require("lib/thrown.js");

var MODEL = "assets/3d/triangle.c3b";
var HEIGHT_MAP = "assets/3d/gradient17.png";
var NAV_FILE = "assets/navmesh/one_tile.bin";
var GEOM_FILE = "assets/navmesh/one_tile.gset";

// Sprites, terrains and line buffers make GL objects: a headless context.
requireGL();

var scheduler = cc.director.getScheduler();

// Runs frames of the scheduler (where the task pool posts its completions)
// until done() or a bounded number of frames.
function runFramesUntil(done) {
    var deadline = Date.now() + 10000;
    while (!done() && Date.now() < deadline) scheduler.update(1 / 60);
    return done();
}

var scene = new cc.Scene();
scene.retain();

// --- a sprite from a bundle, loaded asynchronously ---------------------------

jsb.Sprite3DCache.getInstance().removeAllSprite3DData();
var calls = [];
var target = {name: "target"};
var data = {tag: 7};
var returned = false;
jsb.Sprite3D.createAsync(MODEL, function (sprite, param) {
    calls.push({self: this, sprite: sprite, param: param, afterReturn: returned});
    scene.addChild(sprite);
}, target, data);
returned = true;
assertEqual(calls.length, 0,
            "a model not yet cached loads on the worker: no callback before createAsync returns");
assert(runFramesUntil(function () { return calls.length > 0; }),
       "the load completes on a later frame");
assertEqual(calls.length, 1, "one callback per load");
assert(calls[0].afterReturn,
       "the callback ran after createAsync returned, on the main thread's frame");
assert(calls[0].self === target, "this is the target");
assert(calls[0].param === data, "the data value comes back unchanged");
assert(calls[0].sprite instanceof jsb.Sprite3D, "a bound Sprite3D");
assertEqual(calls[0].sprite.getMeshCount(), 1, "the bundle's mesh was loaded");
var box = calls[0].sprite.getAABB();
assertEqual(Object.keys(box).join(" "), "min max", "getAABB answers min and max");
assert(box.max.x >= box.min.x && "z" in box.min, "the box has x, y and z");

// Cached now: the callback runs before createAsync returns, with the fifth
// argument as its data (a texture path in between).
var cachedCalls = [];
jsb.Sprite3D.createAsync(MODEL, "", function (sprite, param) { cachedCalls.push([sprite, param]); },
                         null, 42);
assertEqual(cachedCalls.length, 1, "a cached model calls back at once");
assertEqual(cachedCalls[0][1], 42, "the fifth argument is the data");
assertEqual(cachedCalls[0][0].getMeshCount(), 1, "the cached sprite has the model");

// A missing file still calls back, with a sprite that has no mesh.
var missing = [];
jsb.Sprite3D.createAsync("no/such/model.c3b",
                         function (sprite, param) { missing.push([sprite, param]); }, null,
                         undefined);
assert(runFramesUntil(function () { return missing.length > 0; }), "a failed load calls back too");
assertEqual(missing[0][0].getMeshCount(), 0, "an empty sprite");
assertEqual(missing[0][0].getMesh(), null, "getMesh on a sprite without meshes is null");
assertEqual(missing[0][1], undefined, "undefined data stays undefined");

[
    ["three arguments", function () { jsb.Sprite3D.createAsync(MODEL, function () {}, null); }],
    ["six arguments",
     function () { jsb.Sprite3D.createAsync(MODEL, "", function () {}, null, 1, 2); }]
].forEach(function (row) {
    assertEqual(thrown(row[1]), "wrong number of arguments", "createAsync with " + row[0]);
});

// Every data object registered with jsb._root is unregistered once its
// callback has run, bound to a native or not: the root count comes back to
// where it was, for cached and for new loads alike.
var rootCount = new Map();
var register = jsb.registerNativeRef, unregister = jsb.unregisterNativeRef;
jsb.registerNativeRef = function (owner, t) {
    rootCount.set(t, (rootCount.get(t) || 0) + 1);
    return register.apply(this, arguments);
};
jsb.unregisterNativeRef = function (owner, t) {
    rootCount.set(t, (rootCount.get(t) || 0) - 1);
    return unregister.apply(this, arguments);
};
var plainData = [];
var pending = 0;
for (var i = 0; i < 10; ++i) {
    var plain = {index: i};
    plainData.push(plain);
    ++pending;
    jsb.Sprite3D.createAsync(i % 2 ? MODEL : "no/such/" + i + ".c3b", function () { --pending; },
                             null, plain);
}
assert(runFramesUntil(function () { return pending === 0; }), "every load called back");
jsb.registerNativeRef = register;
jsb.unregisterNativeRef = unregister;
plainData.forEach(function (d) {
    assertEqual(rootCount.get(d), 0, "data " + d.index + " is no longer rooted");
});

// --- a terrain ---------------------------------------------------------------

var terrain = jsb.Terrain.create({
    heightMap: HEIGHT_MAP, alphaMap: "", chunkSize: {width: 8, height: 8}, mapHeight: 4,
    mapScale: 1,
    detailMap: [{file: "", size: 10}, {file: ""}, {file: "", size: 20}]
});
assert(terrain instanceof jsb.Terrain, "Terrain.create gives a bound terrain");
assertEqual(terrain.getTerrainSize().width, 17, "the height map's width");
assertEqual(terrain.getHeightData().length, 17 * 17, "one height per sample");
assert(terrain.getMaxHeight() >= terrain.getMinHeight(), "heights in order");
assertEqual(typeof terrain.getHeight(2, 2), "number", "getHeight with two numbers");
assertEqual(typeof terrain.getHeight({x: 2, y: 2}), "number", "getHeight with a position");
assertEqual(typeof terrain.getHeight(2, 2, null), "number", "getHeight with no normal");
assertEqual(thrown(function () { terrain.getHeight(2, 2, {x: 0, y: 1, z: 0}); }),
            "Invalid Native Object",
            "a normal object has no native");
scene.addChild(terrain);

// --- a navigation mesh and an agent that walks --------------------------------

var navMesh = jsb.NavMesh.create(NAV_FILE, GEOM_FILE);
assert(navMesh instanceof jsb.NavMesh, "NavMesh.create loads the tiled fixture");
var walker = new cc.Node();
walker.setPosition3D({x: 2, y: 0, z: 2});
scene.addChild(walker);
var agent = jsb.NavMeshAgent.create({maxSpeed: 5});
assertEqual(agent.getMaxSpeed(), 5, "the given speed");
assertEqual(agent.getRadius(), 0.6000000238418579, "absent parameters keep their defaults");
walker.addComponent(agent);
navMesh.addNavMeshAgent(agent);
// An agent or obstacle is in one mesh at a time: a second mesh refuses it
// with the mesh it is in.
var otherMesh = jsb.NavMesh.create(NAV_FILE, GEOM_FILE);
var inAnother = thrown(function () { otherMesh.addNavMeshAgent(agent); });
assert(inAnother !== null &&
       inAnother.indexOf("the agent is in another navigation mesh (the one of \"") >= 0 &&
       inAnother.indexOf(NAV_FILE) >= 0 && inAnother.indexOf("removeNavMeshAgent") >= 0,
       "a second mesh refuses the agent: " + inAnother);
var post = jsb.NavMeshObstacle.create(0.5, 1);
navMesh.addNavMeshObstacle(post);
var postRefused = thrown(function () { otherMesh.addNavMeshObstacle(post); });
assert(postRefused !== null &&
       postRefused.indexOf("the obstacle is in another navigation mesh") >= 0,
       "and the obstacle: " + postRefused);
navMesh.removeNavMeshObstacle(post);
otherMesh.addNavMeshObstacle(post);
otherMesh.removeNavMeshObstacle(post);
otherMesh = post = null;

var goal = {x: 7, y: 0, z: 7};
var steps = [];
agent.move(goal, function (who, seconds) { steps.push([who, seconds]); });
function distanceToGoal() {
    var p = walker.getPosition3D();
    return Math.sqrt((p.x - goal.x) * (p.x - goal.x) + (p.z - goal.z) * (p.z - goal.z));
}
var start = distanceToGoal();
for (var frame = 0; frame < 200 && distanceToGoal() > 0.5; ++frame) navMesh.update(0.05);
assert(distanceToGoal() < 0.5,
       "the agent arrived (from " + start + ", now " + distanceToGoal() + ")");
assert(steps.length >= 3, "the move callback ran on the steps");
assert(steps[0][0] === agent, "the callback gets the agent's own script object");
assertEqual(Math.round(steps[0][1] * 100), 5, "and the seconds since the move");
assertEqual(Math.round(steps[2][1] * 100), 15, "counted per step");
// A move without a callback drops the earlier one.
var before = steps.length;
agent.move({x: 3, y: 0, z: 3});
navMesh.update(0.05);
navMesh.update(0.05);
assertEqual(steps.length, before, "the callback is gone after a plain move");
navMesh.removeNavMeshAgent(agent);

// --- DrawNode3D ---------------------------------------------------------------

var lines = new cc.DrawNode3D();
assertEqual(lines.getBlendFunc(), {src: 1, dst: 771}, "a new node is initialised");
lines.drawLine({x: 0, y: 0, z: 0}, {x: 1, y: 1, z: 1}, cc.color(255, 0, 0, 255));
var corners = [];
for (var c = 0; c < 8; ++c) corners.push({x: c & 1, y: (c >> 1) & 1, z: (c >> 2) & 1});
lines.drawCube(corners, cc.color(0, 255, 0, 255));
assertEqual(thrown(function () { lines.drawCube(corners.slice(0, 7), cc.color(0, 0, 0, 255)); }),
            "array length error: 7, was expecting 8", "seven corners");
assertEqual(
    thrown(function () { lines.drawCube(corners.concat([corners[0]]), cc.color(0, 0, 0, 255)); }),
            "array length error: 9, was expecting 8", "nine corners");
scene.addChild(lines);
lines.onDraw([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 0);
lines.clear();

scene.release();
