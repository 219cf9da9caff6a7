// Hand-written methods of nodes, textures, clipping nodes and scenes:
// arguments that may be null, overloads chosen by their shape, and the
// scene's physics and navigation settings.
var surface = require("lib/surface.js");

surface.functions("cc.Scene.prototype",
                  ["setPhysics3DDebugCamera", "initWithPhysics", "getPhysics3DWorld",
                   "getNavMesh", "setNavMeshDebugCamera", "setNavMesh"]);

function bareScene() { return Object.create(cc.Scene.prototype); }
function scene() { return new cc.Scene(); }
function clipping() { return new cc.ClippingNode(); }
function sprite() { return new cc.Sprite(); }
function texture() { return new cc.Texture2D(); }

surface.check([
    // Scene: receiver, count and argument forms.
    {target: "cc.Scene.prototype", name: "initWithPhysics", args: [], self: bareScene, nargs: 0,
     error: surface.invalidNative("js_mosaic_Scene_initWithPhysics")},
    {target: "cc.Scene.prototype", name: "initWithPhysics", args: [1], self: scene,
     error: surface.countError("js_mosaic_Scene_initWithPhysics", 1, 0)},
    {target: "cc.Scene.prototype", name: "initWithPhysics", args: [], self: scene, error: null,
     expect: function (r) { return r === true; }},
    {target: "cc.Scene.prototype", name: "getNavMesh", args: [], self: scene, nargs: 0, error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Scene.prototype", name: "getNavMesh", args: [2], self: scene,
     error: surface.countError("js_mosaic_Scene_getNavMesh", 1, 0)},
    {target: "cc.Scene.prototype", name: "getPhysics3DWorld", args: [], self: scene, nargs: 0,
     error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Scene.prototype", name: "setNavMesh", args: [null], self: scene, nargs: 1,
     error: null},
    {target: "cc.Scene.prototype", name: "setNavMesh", args: [], self: scene,
     error: surface.countError("js_mosaic_Scene_setNavMesh", 0, 1)},
    {target: "cc.Scene.prototype", name: "setNavMesh", args: [5], self: scene,
     error: surface.processingError("js_mosaic_Scene_setNavMesh")},
    {target: "cc.Scene.prototype", name: "setNavMesh", args: [{}], self: scene,
     error: "Invalid Native Object"},
    // A bound object of another class is no navigation mesh.
    {target: "cc.Scene.prototype", name: "setNavMesh", args: [new cc.Node()], self: scene,
     error: surface.processingError("js_mosaic_Scene_setNavMesh")},
    {target: "cc.Scene.prototype", name: "setNavMeshDebugCamera", args: [null], self: scene,
     nargs: 1, error: null},
    {target: "cc.Scene.prototype", name: "setNavMeshDebugCamera", args: [null], self: bareScene,
     error: surface.invalidNative("js_mosaic_Scene_setNavMeshDebugCamera")},
    // The physics debug camera must be a camera: null is refused.
    {target: "cc.Scene.prototype", name: "setPhysics3DDebugCamera", args: [null], self: scene,
     nargs: 1,
     error: surface.processingError("js_mosaic_Scene_setPhysics3DDebugCamera")},
    {target: "cc.Scene.prototype", name: "setPhysics3DDebugCamera", args: [new cc.Sprite()],
     self: scene,
     error: surface.processingError("js_mosaic_Scene_setPhysics3DDebugCamera")},
    {target: "cc.Scene.prototype", name: "setPhysics3DDebugCamera", args: [1, 2], self: scene,
     error: surface.countError("js_mosaic_Scene_setPhysics3DDebugCamera", 2, 1)},

    // Clipping node: none or one stencil node.
    {target: "cc.ClippingNode.prototype", name: "init", args: [], self: clipping, nargs: 0,
     error: null,
     expect: function (r, c) { return r === true && c.getStencil() === null; }},
    {target: "cc.ClippingNode.prototype", name: "init", args: [new cc.Node(), 2], self: clipping,
     error: surface.countError("js_mosaic_ClippingNode_init", 2, 1)},
    {target: "cc.ClippingNode.prototype", name: "init", args: [null], self: clipping,
     error: surface.processingError("js_mosaic_ClippingNode_init")},
    {target: "cc.ClippingNode.prototype", name: "init", args: [{}], self: clipping,
     error: "Invalid Native Object"},

    // Sprite: whether it has a texture.
    {target: "cc.Sprite.prototype", name: "textureLoaded", args: [], self: sprite, nargs: 0,
     error: null,
     expect: function (r) { return r === false; }},
    {target: "cc.Sprite.prototype", name: "textureLoaded", args: [],
     self: function () { return Object.create(cc.Sprite.prototype); },
     error: "Invalid Native Object"},

    // Texture parameters: exactly four numbers.
    {target: "cc.Texture2D.prototype", name: "setTexParameters", args: [1, 2, 3], self: texture,
     nargs: 4,
     error: surface.countError("js_mosaic_CCTexture2D_setTexParameters", 3, 4)},
    {target: "cc.Texture2D.prototype", name: "setTexParameters", args: [],
     self: function () { return Object.create(cc.Texture2D.prototype); },
     error: surface.invalidNative("js_mosaic_CCTexture2D_setTexParameters")},
    {target: "cc.Texture2D.prototype", name: "setTexParameters", args: [9729, "x", 33071, 33071],
     self: texture,
     error: surface.processingError("js_mosaic_CCTexture2D_setTexParameters")},

    // Layer.init answers the node's init.
    {target: "cc.Layer.prototype", name: "init", args: [], nargs: 0, error: null,
     expect: function (r) { return r === true; }},
    {target: "cc.Layer.prototype", name: "init", args: [1],
     error: surface.countError("js_mosaic_CCLayer_init", 1, 0)},

    // NodeGrid.setGrid: a grid or null.
    {target: "cc.NodeGrid.prototype", name: "setGrid", args: [null], nargs: 1, error: null,
     expect: function (r, g) { return g.getGrid() === null; }},
    {target: "cc.NodeGrid.prototype", name: "setGrid", args: [],
     error: surface.countError("js_mosaic_NodeGrid_setGrid", 0, 1)},
    {target: "cc.NodeGrid.prototype", name: "setGrid", args: [new cc.Node()],
     error: surface.processingError("js_mosaic_NodeGrid_setGrid")},

    // setAdditionalTransform: a 16-number matrix or an affine transform.
    {target: "cc.Node.prototype", name: "setAdditionalTransform", args: [], nargs: 1,
     error: "js_mosaic_Node_setAdditionalTransform : wrong number of arguments"},
    {target: "cc.Node.prototype", name: "setAdditionalTransform", args: [null],
     error: "js_mosaic_Node_setAdditionalTransform : wrong number of arguments"},
]);

// A stencil given to init becomes the clipping node's stencil.
var clip = new cc.ClippingNode();
var stencil = new cc.Node();
assertEqual(clip.init(stencil), true, "init with a stencil");
assert(clip.getStencil() === stencil, "the stencil is the node given");

// Both shapes of an additional transform move the node the same way.
var byAffine = new cc.Node();
byAffine.setAdditionalTransform({a: 1, b: 0, c: 0, d: 1, tx: 5, ty: 7});
var byMatrix = new cc.Node();
byMatrix.setAdditionalTransform([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1]);
assertEqual(byAffine.convertToWorldSpace({x: 0, y: 0}), {x: 5, y: 7},
            "affine additional transform");
assertEqual(byMatrix.convertToWorldSpace({x: 0, y: 0}), {x: 5, y: 7},
            "matrix additional transform");

// setTexParameters reaches the texture: nothing raised for four numbers.
var tex = new cc.Texture2D();
tex.setTexParameters(9729, 9729, 33071, 33071);
