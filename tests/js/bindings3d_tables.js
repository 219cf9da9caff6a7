// Every class of the 3D module, the navigation module and the game's 3D
// drawing classes as scripts see them: the class chain, the prototype
// markers, the functions in order with their lengths, the error text of
// each function called on its prototype and with a count it does not take;
// then the conversions and the lifetimes that had faults.
var classTable = require("lib/class_table.js");
var thrown = require("lib/thrown.js");

// Terrains, line nodes and effect sprites make GL objects.
requireGL();

var P3 = "js_mosaic_3d_";
var PN = "js_mosaic_navmesh_";

// Rows "name/length[/shape]": shape s (one form: the counted text), o (an
// overload set or a static: the short text), d (trailing defaults: called
// with length+2 arguments), m (hand-written: its text is in `manual`).
var classes = [
    {ns: "jsb", name: "Animate3D", parent: "cc.ActionInterval", extend: false, prefix: P3,
     methods: "setKeyFrameUserInfo/2 getSpeed/0 setQuality/1 setWeight/1 removeFromMap/0 " +
              "initWithFrames/4 getOriginInterval/0 setSpeed/1 init/1/o setOriginInterval/1 " +
              "getWeight/0 getQuality/0",
     statics: "create/1 getTransitionTime/0 createWithFrames/3 setTransitionTime/1"},
    {ns: "jsb", name: "Sprite3D", parent: "cc.Node", extend: true, prefix: P3,
     methods: "setCullFaceEnabled/1 setTexture/1/o getLightMask/0 createAttachSprite3DNode/2 " +
              "loadFromFile/4 getMaterial/1 setCullFace/1 getMeshes/0 addMesh/1 " +
              "removeAllAttachNode/0 setMaterial/1/o getMesh/0 createSprite3DNode/3 " +
              "getMeshCount/0 onAABBDirty/0 getMeshByIndex/1 createNode/4 isForceDepthWrite/0 " +
              "getBlendFunc/0 getMeshIndexData/1 setLightMask/1 afterAsyncLoad/1 loadFromCache/1 " +
              "initFrom/3 getAttachNode/1 initWithFile/1 setBlendFunc/1 setForce2DQueue/1 " +
              "genMaterial/0/d removeAttachNode/1 getSkeleton/0 setForceDepthWrite/1 " +
              "getMeshByName/1 ctor/0 getAABB/0/m",
     statics: "create/0 createAsync/4"},
    {ns: "jsb", name: "AttachNode", parent: "cc.Node", extend: false, prefix: P3, methods: "",
     statics: "create/1"},
    {ns: "jsb", name: "TextureCube", parent: "cc.Texture2D", extend: false, prefix: P3,
     methods: "reloadTexture/0 setTexParameters/4/m", statics: "create/6"},
    {ns: "jsb", name: "Sprite3DCache", parent: null, extend: false, isRef: false, prefix: P3,
     methods: "removeSprite3DData/1 removeAllSprite3DData/0",
     statics: "destroyInstance/0 getInstance/0"},
    {ns: "jsb", name: "Terrain", parent: "cc.Node", extend: false, prefix: P3,
     methods: "initHeightMap/1 setMaxDetailMapAmount/1 setDrawWire/1 setDetailMap/2 " +
              "resetHeightMap/1 setLightDir/1 setAlphaMap/1 setSkirtHeightRatio/1 " +
              "convertToTerrainSpace/1 initTextures/0 initProperties/0 getHeight/1/o " +
              "initWithTerrainData/2 setLODDistance/3 getTerrainSize/0 getIntersectionPoint/1/o " +
              "getNormal/2 reload/0 getImageHeight/2 setLightMap/1 setIsEnableFrustumCull/1 " +
              "getMinHeight/0 getMaxHeight/0 getHeightData/0/m",
     statics: "create/2"},
    {ns: "jsb", name: "Skybox", parent: "cc.Node", extend: false, prefix: P3,
     methods: "reload/0 init/6 setTexture/1", statics: "create/0"},
    {ns: "jsb", name: "Bundle3D", parent: null, extend: false, isRef: false, prefix: P3,
     methods: "load/1 loadSkinData/2 clear/0 loadMaterials/1 loadMeshDatas/1 loadNodes/1 " +
              "loadAnimationData/2",
     statics: "createBundle/0 destroyBundle/1 loadObj/4 getTrianglesList/1"},
    {ns: "jsb", name: "Skeleton3D", parent: null, extend: false, prefix: P3,
     methods: "removeAllBones/0 addBone/1 getBoneByName/1 getRootBone/1 updateBoneMatrix/0 " +
              "getBoneByIndex/1 getRootCount/0 getBoneIndex/1 getBoneCount/0", statics: ""},
    {ns: "jsb", name: "Bone3D", parent: null, extend: false, prefix: P3,
     methods: "getName/0 getParentBone/0 getChildBoneCount/0 getChildBoneByIndex/1 getWorldMat/0 " +
              "getLocalMat/0", statics: ""},
    {ns: "jsb", name: "MeshSkin", parent: null, extend: false, prefix: P3,
     methods: "getBoneCount/0 getBoneByIndex/1 getBoneByName/1 getBoneIndex/1 getRootBone/0",
     statics: ""},
    {ns: "jsb", name: "BillBoard", parent: "cc.Sprite", extend: false, prefix: P3,
     methods: "getMode/0 setMode/1", statics: "create/0 createWithTexture/1"},
    {ns: "jsb", name: "Animation3D", parent: null, extend: false, prefix: P3,
     methods: "initWithFile/2 init/1 getBoneCurveByName/1 getDuration/0", statics: "create/2"},
    {ns: "jsb", name: "Mesh", parent: null, extend: false, prefix: P3,
     methods: "getSkin/0 getMaterial/0 getVertexSizeInBytes/0 setMaterial/1 getName/0 " +
              "getIndexFormat/0 getGLProgramState/0 getVertexBuffer/0 calculateAABB/0 " +
              "hasVertexAttrib/1 getBlendFunc/0 getMeshIndexData/0 setName/1 getIndexCount/0 " +
              "setMeshIndexData/1 getMeshVertexAttribCount/0 setBlendFunc/1 setForce2DQueue/1 " +
              "getPrimitiveType/0 setSkin/1 isVisible/0 getIndexBuffer/0 setGLProgramState/1 " +
              "setVisible/1 getMeshVertexAttribute/1/m", statics: ""},
    {ns: "jsb", name: "NavMeshObstacle", parent: "cc.Component", extend: false, prefix: PN,
     methods: "getSyncFlag/0 initWith/2 syncToObstacle/0 syncToNode/0 getHeight/0 setSyncFlag/1 " +
              "getRadius/0",
     statics: "create/2 getNavMeshObstacleComponentName/0"},
    {ns: "jsb", name: "NavMeshAgent", parent: "cc.Component", extend: false, prefix: PN,
     methods: "setMaxSpeed/1 syncToNode/0 completeOffMeshLink/0 getSeparationWeight/0 " +
              "setAutoTraverseOffMeshLink/1 getCurrentVelocity/0 syncToAgent/0 isOnOffMeshLink/0 " +
              "setSeparationWeight/1 pause/0 setAutoOrientation/1 getHeight/0 getMaxSpeed/0 " +
              "getCurrentOffMeshLinkData/0 getRadius/0 setSyncFlag/1 getSyncFlag/0 resume/0 " +
              "stop/0 setMaxAcceleration/1 setOrientationRefAxes/1 getMaxAcceleration/0 " +
              "setHeight/1 getObstacleAvoidanceType/0 getVelocity/0 setRadius/1 " +
              "setObstacleAvoidanceType/1 move/2/m",
     statics: "getNavMeshAgentComponentName/0 create/1"},
    {ns: "jsb", name: "NavMesh", parent: null, extend: false, prefix: PN,
     methods: "removeNavMeshObstacle/1 removeNavMeshAgent/1 update/1 isDebugDrawEnabled/0 " +
              "addNavMeshAgent/1 addNavMeshObstacle/1 setDebugDrawEnable/1 " +
              "debugDraw/1", statics: "create/2"},
    {ns: "cc", name: "DrawNode3D", parent: "cc.Node", game: true, prefix: "js_mosaic_",
     ctorLength: 0,
     methods: "getBlendFunc/0 setBlendFunc/1 drawLine/3 clear/0 onDraw/2 init/0 drawCube/2",
     statics: ""},
    {ns: "cc", name: "Effect3DOutline", parent: null, game: true, prefix: "js_mosaic_",
     ctorLength: 0,
     methods: "setOutlineWidth/1 setOutlineColor/1", statics: "create/0"},
    {ns: "cc", name: "EffectSprite3D", parent: "jsb.Sprite3D", game: true, prefix: "js_mosaic_",
     ctorLength: 1,
     methods: "setEffect3D/1 addEffect/2", statics: "createFromObjFileAndTexture/2 create/1"}
];

// The hand-written rows: the text on the prototype, the text for a count
// they do not take (and that count).
var manual = {
    "Sprite3D.getAABB": ["js_mosaic_Sprite3D_getAABB : Invalid Native Object", 1,
                         "wrong number of arguments"],
    "TextureCube.setTexParameters": ["Invalid Native Object", 3,
                                     "wrong number of arguments: 3, was expecting 4"],
    "Terrain.getHeightData": ["js_mosaic_Terrain_getHeightData : Invalid Native Object", 1,
                              "wrong number of arguments"],
    "Mesh.getMeshVertexAttribute": [
        "js_mosaic_3d_Mesh_getMeshVertexAttribute : Invalid Native Object", 2,
                                    "js_mosaic_3d_Mesh_getMeshVertexAttribute : wrong number of " +
                                    "arguments: 2, was expecting 1"],
    "NavMeshAgent.move": ["Invalid Native Object", 3,
                          "jsb_mosaic_navmesh_NavMeshAgent_move : wrong number of arguments: 3, " +
                          "was expecting 1 or 2"]
};
var manualStatics = {
    "Sprite3D.createAsync": "wrong number of arguments",
    "Terrain.create": "wrong number of arguments",
    "Bundle3D.getTrianglesList": "wrong number of arguments",
    "Animation3D.create": "js_mosaic_3d_Animation3D_create : wrong number of arguments"
};

function lookup(path) {
    return path.split(".").reduce(
        function (o, k) { return o === undefined || o === null ? o : o[k]; }, this);
}

function instanceOf(ctor) {
    return typeof ctor.getInstance === "function" ? ctor.getInstance() : new ctor();
}

function args(n) {
    var list = [];
    for (var i = 0; i < n; ++i) list.push(undefined);
    return list;
}

function gameClassCheck(c) {
    var ctor = lookup(c.ns + "." + c.name);
    assertEqual(typeof ctor, "function", c.name);
    var proto = ctor.prototype;
    var parentProto = c.parent === null ? Object.prototype : lookup(c.parent).prototype;
    assert(Object.getPrototypeOf(proto) === parentProto, c.name + " inherits from " + c.parent);
    assert(!proto.hasOwnProperty("_className") && !proto.hasOwnProperty("__is_ref"),
           c.name + " has no markers");
    var d = Object.getOwnPropertyDescriptor(proto, "__nativeObj");
    assert(d && typeof d.get === "function" && d.enumerable && !d.configurable,
           c.name + ".__nativeObj accessor");
    proto.__nativeObj = false;
    assertEqual(proto.__nativeObj, true, c.name + ".__nativeObj stays true");
    assertEqual(ctor.length, c.ctorLength, c.name + " constructor length");
    assertEqual(typeof ctor.extend, "undefined", c.name + " has no extend");
    var methods = classTable.parse(c.methods, "s");
    var own = Object.getOwnPropertyNames(proto).filter(function (n) {
        return n !== "constructor" && typeof proto[n] === "function";
    });
    assertEqual(own.join(" "), methods.map(function (r) { return r.name; }).join(" "),
                c.name + " method order");
    methods.forEach(function (r) {
        assertEqual(proto[r.name].length, r.length, c.name + "." + r.name + ".length");
    });
    return {ctor: ctor, proto: proto, methods: methods};
}

classes.forEach(function (c) {
    var found = c.game ? gameClassCheck(c) : classTable.check(c.ns, c, "s");
    if (!found) return;
    var self = instanceOf(found.ctor);
    found.methods.forEach(function (r) {
        if (r.name === "ctor") return;
        var key = c.name + "." + r.name;
        var fn = c.prefix + c.name + "_" + r.name;
        var special = manual[key];
        assertEqual(thrown(function () { found.proto[r.name].apply(found.proto, args(r.length)); }),
                    special ? special[0] : fn + " : Invalid Native Object",
                    key + " on the prototype");
        var count = special ? special[1] : r.shape === "o" ? 7 : r.shape ===
                                                                 "d" ? r.length + 2 : r.length + 1;
        var text = special ? special[2] : r.shape === "o" ? fn + " : wrong number of arguments" :
            fn + " : wrong number of arguments: " + count + ", was expecting " + r.length;
        assertEqual(thrown(function () { self[r.name].apply(self, args(count)); }), text,
                    key + " with " + count);
    });
    classTable.parse(c.statics, "o").forEach(function (r) {
        var key = c.name + "." + r.name;
        assert(Object.prototype.hasOwnProperty.call(found.ctor, r.name), key + " is static");
        assertEqual(found.ctor[r.name].length, r.length, key + ".length");
        assertEqual(thrown(function () { found.ctor[r.name].apply(found.ctor, args(7)); }),
                    manualStatics[key] ||
                    c.prefix + c.name + "_" + r.name + " : wrong number of arguments",
                    key + " with 7");
    });
});

// --- error texts of representative rows ---------------------------------------

var sprite = new jsb.Sprite3D();
var bundle = new jsb.Bundle3D();
var terrainBare = new jsb.Terrain();
[
    ["a load record", function () { sprite.initFrom({}, {}, {}); },
     P3 + "Sprite3D_initFrom : Error processing arguments"],
    ["createNode stops at an unbound node",
     function () { sprite.createNode(null, {}, null, true); },
     "Invalid Native Object"],
    ["setDetailMap always fails",
     function () { terrainBare.setDetailMap(0, {file: "a", size: 1}); },
     P3 + "Terrain_setDetailMap : Error processing arguments"],
    ["a bone object has no native", function () { new jsb.Skeleton3D().addBone({}); },
     "Invalid Native Object"],
    ["genMaterial with two", function () { sprite.genMaterial(true, 1); },
     P3 + "Sprite3D_genMaterial : wrong number of arguments: 2, was expecting 0"],
    ["Sprite3D.create with three", function () { jsb.Sprite3D.create("a", "b", "c"); },
     P3 + "Sprite3D_create : wrong number of arguments"],
    ["createWithFrames with two", function () { jsb.Animate3D.createWithFrames(null, 1); },
     P3 + "Animate3D_createWithFrames : wrong number of arguments"],
    ["Skybox.create with one", function () { jsb.Skybox.create("a"); },
     P3 + "Skybox_create : wrong number of arguments"],
    ["loadObj always fails", function () { jsb.Bundle3D.loadObj({}, {}, {}, "a.obj"); },
     P3 + "Bundle3D_loadObj : Error processing arguments"],
    ["a NaN speed", function () { jsb.Animate3D.setTransitionTime("x"); },
     P3 + "Animate3D_setTransitionTime : Error processing arguments"],
    ["setTexParameters with a NaN",
     function () { new jsb.TextureCube().setTexParameters(1, 2, "x", 4); },
     "Error processing arguments"],
    ["getMeshVertexAttribute with a NaN",
     function () { new jsb.Mesh().getMeshVertexAttribute("x"); },
     P3 + "Mesh_getMeshVertexAttribute : Error processing arguments"],
    ["getTrianglesList of an object", function () { jsb.Bundle3D.getTrianglesList({}); },
     "Error processing arguments"],
    ["move to a non-vector", function () { new jsb.NavMeshAgent().move(5); },
     "jsb_mosaic_navmesh_NavMeshAgent_move : Error processing arguments"],
    ["agent parameters not an object", function () { jsb.NavMeshAgent.create(5); },
     PN + "NavMeshAgent_create : Error processing arguments"],
    ["drawLine with two",
     function () { new cc.DrawNode3D().drawLine({x: 0, y: 0, z: 0}, {x: 1, y: 1, z: 1}); },
     "js_mosaic_DrawNode3D_drawLine : wrong number of arguments: 2, was expecting 3"],
    ["drawCube of null",
     function () { new cc.DrawNode3D().drawCube(null, cc.color(0, 0, 0, 255)); },
     "js_mosaic_DrawNode3D_drawCube : Error processing arguments"],
    ["setEffect3D of null", function () { new cc.EffectSprite3D().setEffect3D(null); },
     "js_mosaic_EffectSprite3D_setEffect3D : Error processing arguments"],
    ["setOutlineWidth of a word", function () { new cc.Effect3DOutline().setOutlineWidth("wide"); },
     "js_mosaic_Effect3DOutline_setOutlineWidth : Error processing arguments"],
    ["Effect3DOutline.create with one", function () { cc.Effect3DOutline.create(1); },
     "js_mosaic_Effect3DOutline_create : wrong number of arguments"]
].forEach(function (row) {
    assertEqual(thrown(row[1]), row[2], row[0]);
});

// --- results that are not there are null ----------------------------------------

var mesh = new jsb.Mesh();
assertEqual(mesh.getSkin(), null, "getSkin");
assertEqual(mesh.getMeshIndexData(), null, "Mesh.getMeshIndexData");
assertEqual(mesh.getMeshVertexAttribute(0), null, "an attribute index outside the mesh's list");
assertEqual(mesh.getMeshVertexAttribute(-1), null, "a negative attribute index");
var skeleton = new jsb.Skeleton3D();
assertEqual(skeleton.getBoneByName("arm"), null, "getBoneByName");
assertEqual(skeleton.getRootBone(0), null, "getRootBone outside the list");
assertEqual(skeleton.getBoneByIndex(3), null, "getBoneByIndex outside the list");
assertEqual(new jsb.Animation3D().getBoneCurveByName("arm"), null, "getBoneCurveByName");
assertEqual(sprite.getMesh(), null, "getMesh of a sprite with no mesh");
assertEqual(sprite.getMeshByIndex(0), null, "getMeshByIndex outside the list");
assertEqual(sprite.getMeshIndexData("x"), null, "Sprite3D.getMeshIndexData");

// Failed creators answer null, never a bound null.
[
    ["NavMesh.create of a missing file",
     function () { return jsb.NavMesh.create("no/such.bin", "no/such.gset"); }],
    ["Sprite3D.create of a missing model",
     function () { return jsb.Sprite3D.create("no/such.c3b"); }],
    ["TextureCube.create of missing faces",
     function () { return jsb.TextureCube.create("a", "b", "c", "d", "e", "f"); }],
    ["Animation3D.create of a missing file",
     function () { return jsb.Animation3D.create("no/such.c3b"); }],
    ["Terrain.create of a missing height map", function () {
        return jsb.Terrain.create(
            {heightMap: "no/such.png", alphaMap: "", chunkSize: {width: 8, height: 8}});
    }],
    ["EffectSprite3D.create of a missing model",
     function () { return cc.EffectSprite3D.create("no/such.c3b"); }]
].forEach(function (row) {
    assertEqual(row[1](), null, row[0]);
});

// --- terrain descriptions -----------------------------------------------------

var base = {heightMap: "assets/3d/flat16.png", alphaMap: "", chunkSize: {width: 8, height: 8}};
function describe(extra) {
    var d = {};
    Object.keys(base).forEach(function (k) { d[k] = base[k]; });
    Object.keys(extra).forEach(function (k) { d[k] = extra[k]; });
    return d;
}
function detail(n) {
    var list = [];
    for (var i = 0; i < n; ++i) list.push({file: "", size: 10});
    return list;
}
[
    ["four detail maps", describe({detailMap: detail(4)}), null],
    ["no detail map list", describe({}), null],
    ["five detail maps", describe({detailMap: detail(5)}), "Error processing arguments"],
    ["a thousand detail maps", describe({detailMap: detail(1000)}), "Error processing arguments"],
    ["a detail map list that is no array", describe({detailMap: {length: 2}}),
     "Error processing arguments"],
    ["a detail map that is no object", describe({detailMap: [5]}), "Error processing arguments"],
    ["no height map", {alphaMap: "", chunkSize: {width: 8, height: 8}},
     "Error processing arguments"],
    ["a description that is no object", 5, "Error processing arguments"]
].forEach(function (row) {
    assertEqual(thrown(function () { jsb.Terrain.create(row[1]); }), row[2],
                "Terrain.create with " + row[0]);
});
assertEqual(
    thrown(function () { terrainBare.initWithTerrainData(describe({detailMap: detail(5)}), 1); }),
            "Error processing arguments", "initWithTerrainData refuses five detail maps");

// --- agent parameters ---------------------------------------------------------

var defaults = {radius: 0.6, height: 2, maxAcceleration: 8, maxSpeed: 3.5,
                obstacleAvoidanceType: 3};
function agentOf(params) {
    var a = jsb.NavMeshAgent.create(params);
    return {radius: a.getRadius(), height: a.getHeight(), maxAcceleration: a.getMaxAcceleration(),
            maxSpeed: a.getMaxSpeed(), obstacleAvoidanceType: a.getObstacleAvoidanceType()};
}
function near(a, b) {
    return Object.keys(b).every(function (k) { return Math.abs(a[k] - b[k]) < 1e-5; });
}
function withDefaults(extra) {
    var d = {};
    Object.keys(defaults).forEach(function (k) { d[k] = defaults[k]; });
    Object.keys(extra).forEach(function (k) { d[k] = extra[k]; });
    return d;
}
[
    ["an empty object", {}, defaults],
    ["a partial object", {maxSpeed: 5}, withDefaults({maxSpeed: 5})],
    ["undefined values", {radius: undefined, height: undefined}, defaults],
    ["a numeric string", {radius: "0.5"}, withDefaults({radius: 0.5})],
    ["300 keeps its low 8 bits", {obstacleAvoidanceType: 300},
     withDefaults({obstacleAvoidanceType: 44})],
    ["-1 is 255", {obstacleAvoidanceType: -1}, withDefaults({obstacleAvoidanceType: 255})],
    ["2.9 truncates", {obstacleAvoidanceType: 2.9}, withDefaults({obstacleAvoidanceType: 2})]
].forEach(function (row) {
    var got = agentOf(row[1]);
    assert(near(got, row[2]), "agent parameters from " + row[0] + ": " + JSON.stringify(got));
});
[
    ["a word", {radius: "wide"}],
    ["NaN", {height: NaN}],
    ["an object", {maxSpeed: {}}],
    ["a string", "radius"]
].forEach(function (row) {
    assertEqual(thrown(function () { jsb.NavMeshAgent.create(row[1]); }),
                PN + "NavMeshAgent_create : Error processing arguments",
                "agent parameters with " + row[0]);
});
var link = new jsb.NavMeshAgent().getCurrentOffMeshLinkData();
assertEqual(link, {startPosition: {x: 0, y: 0, z: 0}, endPosition: {x: 0, y: 0, z: 0}},
            "no off-mesh link");

// --- natives destroyed by static functions -------------------------------------

var cache = jsb.Sprite3DCache.getInstance();
assert(cache === jsb.Sprite3DCache.getInstance(), "one script object for the cache");
jsb.Sprite3DCache.destroyInstance();
assertEqual(thrown(function () { cache.removeAllSprite3DData(); }),
            P3 + "Sprite3DCache_removeAllSprite3DData : Invalid Native Object",
            "a destroyed cache is unbound");
var freshCache = jsb.Sprite3DCache.getInstance();
assert(freshCache !== cache, "the next instance gets a script object of its own");
freshCache.removeAllSprite3DData();

var made = jsb.Bundle3D.createBundle();
var constructed = new jsb.Bundle3D();
[made, constructed].forEach(function (b, i) {
    jsb.Bundle3D.destroyBundle(b);
    assertEqual(thrown(function () { b.load("x.c3b"); }),
                P3 + "Bundle3D_load : Invalid Native Object",
                "a destroyed bundle is unbound (" + i + ")");
    assertEqual(thrown(function () { jsb.Bundle3D.destroyBundle(b); }), "Invalid Native Object",
                "and cannot be destroyed twice (" + i + ")");
});
jsb.Bundle3D.destroyBundle(null);
made = constructed = null;
// A kept bundle still works, and its finalizer deletes what destroyBundle did not.
assertEqual(bundle.load("no/such.c3b"), false, "a bundle loads nothing from a missing file");
bundle = jsb.Bundle3D.createBundle();
bundle = null;
forceGC();

// --- animations, cube textures and sky boxes -------------------------------------

var ANIMATED = "assets/3d/triangle.c3t";
var animation = jsb.Animation3D.create(ANIMATED, "a");
assert(animation instanceof jsb.Animation3D, "Animation3D.create loads the named animation");
assert(jsb.Animation3D.create(ANIMATED, "a") === animation,
       "the cached animation keeps its script object");
assertEqual(animation.getDuration(), 1, "its length");
assertEqual(animation.getBoneCurveByName("n"), null,
            "a curve exists but has no script class: null");
assertEqual(animation.getBoneCurveByName("nobody"), null, "no curve for that bone");
var byFrames = jsb.Animate3D.createWithFrames(animation, 0, 15);
assert(byFrames instanceof jsb.Animate3D, "createWithFrames with the default frame rate");
assertEqual(Math.round(byFrames.getDuration() * 1000), 500, "15 frames at 30 a second");
assertEqual(Math.round(jsb.Animate3D.createWithFrames(animation, 0, 15, 15).getDuration() * 1000),
            1000,
            "15 frames at 15 a second");
assert(jsb.Animate3D.create(animation) instanceof cc.ActionInterval,
       "an Animate3D is an interval action");

var FACE = "assets/3d/flat16.png";
var cube = jsb.TextureCube.create(FACE, FACE, FACE, FACE, FACE, FACE);
assert(cube instanceof cc.Texture2D, "a cube texture from six faces");
cube.setTexParameters(9729, 9729, 33071, 33071);  // GL_LINEAR, GL_CLAMP_TO_EDGE
assertEqual(cube.reloadTexture(), true, "the faces reload");
var sky = jsb.Skybox.create();
assert(sky instanceof cc.Node, "Skybox.create()");
sky.setTexture(cube);
assert(jsb.Skybox.create(FACE, FACE, FACE, FACE, FACE, FACE) instanceof jsb.Skybox,
       "a sky box from six faces");

var loaded = jsb.Sprite3D.create("assets/3d/triangle.c3b");
var loadedMesh = loaded.getMeshes()[0];
assert(loadedMesh instanceof jsb.Mesh, "getMeshes gives bound meshes");
assert(loaded.getMesh() === loadedMesh && loaded.getMeshByIndex(0) === loadedMesh,
       "one script object per mesh");
var attribute = loadedMesh.getMeshVertexAttribute(0);
assertEqual(Object.keys(attribute).sort().join(" "), "attribSizeBytes size type vertexAttrib",
            "a vertex attribute as a plain object");
assertEqual(attribute.size, 3, "positions have three components");
assertEqual(loadedMesh.getMeshVertexAttribute(loadedMesh.getMeshVertexAttribCount()), null,
            "the index after the last attribute");

// Null for a bound object hands the engine a null pointer, which it ignores.
[
    ["Sprite3D.setTexture", function () { loaded.setTexture(null); }],
    ["Sprite3D.setMaterial", function () { new jsb.Sprite3D().setMaterial(null); }],
    ["Mesh.setMaterial", function () { new jsb.Mesh().setMaterial(null); }],
    ["Terrain.setAlphaMap", function () { new jsb.Terrain().setAlphaMap(null); }],
    ["Skybox.setTexture", function () { jsb.Skybox.create().setTexture(null); }],
    ["NavMesh.addNavMeshAgent", function () { new jsb.NavMesh().addNavMeshAgent(null); }],
    ["NavMesh.removeNavMeshObstacle",
     function () { new jsb.NavMesh().removeNavMeshObstacle(null); }],
    ["NavMesh.debugDraw", function () { new jsb.NavMesh().debugDraw(null); }]
].forEach(function (row) {
    assertEqual(thrown(row[1]), null, row[0] + "(null)");
});

// A number converts to a file name: the mode-only form takes what is
// neither a string nor a number.
assertEqual(jsb.BillBoard.create(2), null, "BillBoard.create(2) looks for the file \"2\"");
assertEqual(jsb.BillBoard.create(true).getMode(), 1, "BillBoard.create(true) is the mode 1");
assertEqual(jsb.BillBoard.create().getMode(), 0, "BillBoard.create() faces the camera's position");
assert(jsb.BillBoard.createWithTexture(cube) instanceof cc.Sprite,
       "createWithTexture with the default mode");

// --- a script subclass of jsb.Sprite3D -----------------------------------------

var Sub = jsb.Sprite3D.extend({
    ctor: function () {
        this._super();
    }
});
var sub = new Sub(1, 2);
assert(sub instanceof jsb.Sprite3D, "a subclass instance is a Sprite3D");
assertEqual(sub.getMeshCount(), 0, "its native is bound and empty");
assert(sub.initWithFile("assets/3d/triangle.c3b"), "and it loads a model");
assertEqual(sub.getMeshCount(), 1, "into the subclass's native");

// --- the hand-written functions -----------------------------------------------

var triangles = jsb.Bundle3D.getTrianglesList("assets/3d/quad.c3t");
assertEqual(triangles.length, 6, "a quad is two triangles of three points");
assert(triangles.every(function (p) { return "x" in p && "y" in p && "z" in p; }),
       "points as {x, y, z}");
assertEqual(jsb.Bundle3D.getTrianglesList("no/such.c3t").length, 0, "no file, no triangles");
jsb.Animate3D.setTransitionTime(0.25);
assertEqual(jsb.Animate3D.getTransitionTime(), 0.25, "the shared transition time");
var outline = cc.Effect3DOutline.create();
outline.setOutlineWidth(2);
outline.setOutlineColor({x: 1, y: 0, z: 0});
var effectSprite = new cc.EffectSprite3D("assets/3d/triangle.c3b");
assertEqual(effectSprite.getMeshCount(), 1, "new EffectSprite3D(model) loads the model");
assertEqual(new cc.EffectSprite3D().getMeshCount(), 0, "without arguments: no model");
effectSprite.setEffect3D(outline);
effectSprite.addEffect(outline, -1);
assert(cc.EffectSprite3D.create("assets/3d/triangle.c3b") instanceof jsb.Sprite3D,
       "an effect sprite is a Sprite3D");
