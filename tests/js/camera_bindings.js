// cc.Camera as scripts see it: the generated methods and statics, and the
// hand-written unproject and isVisibleInFrustum. No GL view runs here, so
// the calls that draw or bind (apply, clearBackground, ...) are only
// checked for their counts.
var surface = require("lib/surface.js");

function near(a, b) { return Math.abs(a - b) < 1e-3; }
function perspective() { return cc.Camera.createPerspective(60, 1, 1, 100); }
// Over x 0..100, y 0..100, depths -1..1, at the origin.
function ortho() { return cc.Camera.createOrthographic(100, 100, -1, 1); }
function bare() { return Object.create(cc.Camera.prototype); }

surface.functions("cc.Camera.prototype", [
    "getDepth", "getViewProjectionMatrix", "applyViewport", "setBackgroundBrush", "lookAt", "apply",
    "getBackgroundBrush", "getProjectionMatrix", "isBrushValid", "getDepthInView",
    "clearBackground",
    "setAdditionalProjection", "setViewport", "initDefault", "getCameraFlag", "getType",
    "initOrthographic",
    "getRenderOrder", "setDepth", "setScene", "projectGL", "getViewMatrix", "getNearPlane",
    "project",
    "setCameraFlag", "getFarPlane", "applyFrameBufferObject", "setFrameBufferObject",
    "isViewProjectionUpdated",
    "initPerspective", "unproject", "isVisibleInFrustum"]);
surface.functions("cc.Camera",
                  ["createOrthographic", "getVisitingCamera", "create", "createPerspective",
                   "getDefaultViewport", "setDefaultViewport", "getDefaultCamera"]);

// Counts: every function refuses a count it does not take.
surface.check(surface.shaped([
    ["cc.Camera.prototype", "getDepth", 0, "js_mosaic_Camera_getDepth", "s", perspective],
    ["cc.Camera.prototype", "getViewProjectionMatrix", 0,
     "js_mosaic_Camera_getViewProjectionMatrix", "s", perspective],
    ["cc.Camera.prototype", "applyViewport", 0, "js_mosaic_Camera_applyViewport", "s", perspective],
    ["cc.Camera.prototype", "setBackgroundBrush", 1, "js_mosaic_Camera_setBackgroundBrush", "s",
     perspective],
    ["cc.Camera.prototype", "lookAt", 1, "js_mosaic_Camera_lookAt", "d2", perspective],
    ["cc.Camera.prototype", "apply", 0, "js_mosaic_Camera_apply", "s", perspective],
    ["cc.Camera.prototype", "getBackgroundBrush", 0, "js_mosaic_Camera_getBackgroundBrush", "s",
     perspective],
    ["cc.Camera.prototype", "getProjectionMatrix", 0, "js_mosaic_Camera_getProjectionMatrix", "s",
     perspective],
    ["cc.Camera.prototype", "isBrushValid", 0, "js_mosaic_Camera_isBrushValid", "s", perspective],
    ["cc.Camera.prototype", "getDepthInView", 1, "js_mosaic_Camera_getDepthInView", "s",
     perspective],
    ["cc.Camera.prototype", "clearBackground", 0, "js_mosaic_Camera_clearBackground", "s",
     perspective],
    ["cc.Camera.prototype", "setAdditionalProjection", 1,
     "js_mosaic_Camera_setAdditionalProjection", "s", perspective],
    ["cc.Camera.prototype", "setViewport", 1, "js_mosaic_Camera_setViewport", "s", perspective],
    ["cc.Camera.prototype", "initDefault", 0, "js_mosaic_Camera_initDefault", "s", perspective],
    ["cc.Camera.prototype", "getCameraFlag", 0, "js_mosaic_Camera_getCameraFlag", "s", perspective],
    ["cc.Camera.prototype", "getType", 0, "js_mosaic_Camera_getType", "s", perspective],
    ["cc.Camera.prototype", "initOrthographic", 4, "js_mosaic_Camera_initOrthographic", "s",
     perspective],
    ["cc.Camera.prototype", "getRenderOrder", 0, "js_mosaic_Camera_getRenderOrder", "s",
     perspective],
    ["cc.Camera.prototype", "setDepth", 1, "js_mosaic_Camera_setDepth", "s", perspective],
    ["cc.Camera.prototype", "setScene", 1, "js_mosaic_Camera_setScene", "s", perspective],
    ["cc.Camera.prototype", "projectGL", 1, "js_mosaic_Camera_projectGL", "s", perspective],
    ["cc.Camera.prototype", "getViewMatrix", 0, "js_mosaic_Camera_getViewMatrix", "s", perspective],
    ["cc.Camera.prototype", "getNearPlane", 0, "js_mosaic_Camera_getNearPlane", "s", perspective],
    ["cc.Camera.prototype", "project", 1, "js_mosaic_Camera_project", "s", perspective],
    ["cc.Camera.prototype", "setCameraFlag", 1, "js_mosaic_Camera_setCameraFlag", "s", perspective],
    ["cc.Camera.prototype", "getFarPlane", 0, "js_mosaic_Camera_getFarPlane", "s", perspective],
    ["cc.Camera.prototype", "applyFrameBufferObject", 0, "js_mosaic_Camera_applyFrameBufferObject",
     "s", perspective],
    ["cc.Camera.prototype", "setFrameBufferObject", 1, "js_mosaic_Camera_setFrameBufferObject", "s",
     perspective],
    ["cc.Camera.prototype", "isViewProjectionUpdated", 0,
     "js_mosaic_Camera_isViewProjectionUpdated", "s", perspective],
    ["cc.Camera.prototype", "initPerspective", 4, "js_mosaic_Camera_initPerspective", "s",
     perspective],
    ["cc.Camera", "createOrthographic", 4, "js_mosaic_Camera_createOrthographic", "S"],
    ["cc.Camera", "getVisitingCamera", 0, "js_mosaic_Camera_getVisitingCamera", "S"],
    ["cc.Camera", "create", 0, "js_mosaic_Camera_create", "S"],
    ["cc.Camera", "createPerspective", 4, "js_mosaic_Camera_createPerspective", "S"],
    ["cc.Camera", "getDefaultViewport", 0, "js_mosaic_Camera_getDefaultViewport", "S"],
    ["cc.Camera", "setDefaultViewport", 1, "js_mosaic_Camera_setDefaultViewport", "S"],
    ["cc.Camera", "getDefaultCamera", 0, "js_mosaic_Camera_getDefaultCamera", "S"],
]));

var box = function (x0, y0, z0, x1, y1, z1) {
    return {min: {x: x0, y: y0, z: z0}, max: {x: x1, y: y1, z: z1}};
};

surface.check([
    // Depth, flag and type.
    {target: "cc.Camera.prototype", name: "setDepth", args: [300], self: perspective, error: null,
     expect: function (r, cam) { return cam.getDepth() === 44; }},
    {target: "cc.Camera.prototype", name: "setDepth", args: [255], self: perspective, error: null,
     expect: function (r, cam) { return cam.getDepth() === -1; }},
    {target: "cc.Camera.prototype", name: "setDepth", args: [-1], self: perspective, error: null,
     expect: function (r, cam) { return cam.getDepth() === -1 &&
                                        cam.getRenderOrder() === 127 * 256 - 1; }},
    {target: "cc.Camera.prototype", name: "setCameraFlag", args: [65537], self: perspective,
     error: null,
     expect: function (r, cam) { return cam.getCameraFlag() === 1; }},
    {target: "cc.Camera.prototype", name: "setCameraFlag", args: [4], self: perspective,
     error: null,
     expect: function (r, cam) { return cam.getCameraFlag() === 4; }},
    {target: "cc.Camera.prototype", name: "getType", args: [], self: ortho, error: null,
     expect: function (r) { return r === 2; }},
    {target: "cc.Camera.prototype", name: "getType", args: [], self: perspective, error: null,
     expect: function (r) { return r === 1; }},
    {target: "cc.Camera.prototype", name: "getNearPlane", args: [], self: perspective, error: null,
     expect: function (r, cam) { return r === 1 && cam.getFarPlane() === 100; }},
    {target: "cc.Camera.prototype", name: "initPerspective", args: [45, 2, 3, 50], self: ortho,
     error: null,
     expect: function (r, cam) { return r === true && cam.getNearPlane() === 3 &&
                                        cam.getFarPlane() === 50; }},
    {target: "cc.Camera.prototype", name: "initOrthographic", args: [1, 2, 3, NaN], self: ortho,
     error: surface.processingError("js_mosaic_Camera_initOrthographic")},

    // Matrices: an orthographic camera at the origin has the identity view.
    {target: "cc.Camera.prototype", name: "getViewMatrix", args: [], self: ortho, error: null,
     expect: function (r) { return r.length === 16 && r[0] === 1 && r[5] === 1 && r[10] === 1 &&
                                   r[12] === 0; }},
    {target: "cc.Camera.prototype", name: "getProjectionMatrix", args: [], self: ortho, error: null,
     expect: function (r) { return r.length === 16 && near(r[0], 0.02) && near(r[12], -1); }},
    {target: "cc.Camera.prototype", name: "getDepthInView",
     args: [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -7, 1]],
     self: perspective, error: null, expect: function (r) { return near(r, 7); }},

    // lookAt: one argument supplies the up vector; the turned camera sees
    // what was behind it.
    {target: "cc.Camera.prototype", name: "lookAt", args: [{x: 0, y: 0, z: 10}], self: perspective,
     error: null,
     expect: function (r, cam) {
         return cam.isVisibleInFrustum(box(-1, -1, 9, 1, 1, 11)) &&
                !cam.isVisibleInFrustum(box(-1, -1, -11, 1, 1, -9));
     }},
    {target: "cc.Camera.prototype", name: "lookAt",
     args: [{x: 0, y: 0, z: 10}, {x: 0, y: 1, z: 0}, 3],
     self: perspective, error: surface.countError("js_mosaic_Camera_lookAt", 3, 1)},
    {target: "cc.Camera.prototype", name: "lookAt", args: [{x: 0, y: 0, z: 10}, 5],
     self: perspective,
     error: surface.processingError("js_mosaic_Camera_lookAt")},

    // Projection.
    {target: "cc.Camera.prototype", name: "project", args: [5], self: perspective,
     error: surface.processingError("js_mosaic_Camera_project")},
    {target: "cc.Camera.prototype", name: "project", args: [{x: 0, y: 0, z: -10}],
     self: perspective, error: null,
     expect: function (r) { return typeof r.x === "number" && typeof r.y === "number" &&
                                   !("z" in r); }},
    {target: "cc.Camera.prototype", name: "projectGL", args: [{x: 0, y: 0, z: -10}],
     self: perspective, error: null,
     expect: function (r) { return typeof r.x === "number" && typeof r.y === "number"; }},

    // Brush, scene and frame buffer: null is accepted and clears.
    {target: "cc.Camera.prototype", name: "setBackgroundBrush", args: [null], self: perspective,
     error: null,
     expect: function (r, cam) { return cam.getBackgroundBrush() === null &&
                                        cam.isBrushValid() === false; }},
    {target: "cc.Camera.prototype", name: "setBackgroundBrush", args: [5], self: perspective,
     error: surface.processingError("js_mosaic_Camera_setBackgroundBrush")},
    {target: "cc.Camera.prototype", name: "setBackgroundBrush", args: [{}], self: perspective,
     error: "Invalid Native Object"},
    {target: "cc.Camera.prototype", name: "setScene", args: [null], self: perspective, error: null},
    {target: "cc.Camera.prototype", name: "setFrameBufferObject", args: [null], self: perspective,
     error: null,
     expect: function (r, cam) { return cam.getRenderOrder() === 127 * 256 - 1; }},

    // Viewports have no script form.
    {target: "cc.Camera.prototype", name: "setViewport", args: [{x: 0, y: 0, width: 1, height: 1}],
     self: perspective,
     error: surface.processingError("js_mosaic_Camera_setViewport")},
    {target: "cc.Camera", name: "setDefaultViewport", args: [{x: 0, y: 0, width: 1, height: 1}],
     error: surface.processingError("js_mosaic_Camera_setDefaultViewport")},
    {target: "cc.Camera", name: "getDefaultViewport", args: [], error: null,
     expect: function (r) { return r === null; }},

    // Statics.
    {target: "cc.Camera", name: "getVisitingCamera", args: [], error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Camera", name: "getDefaultCamera", args: [], error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Camera", name: "createPerspective", args: [60, "wide", 1, 100],
     error: surface.processingError("js_mosaic_Camera_createPerspective")},
    {target: "cc.Camera", name: "createPerspective", args: [60, "2", 1, 100], error: null,
     expect: function (r) { return r instanceof cc.Camera && r.getDepth() === -1; }},
    {target: "cc.Camera", name: "createOrthographic", args: [10, 20, 1, 5], error: null,
     expect: function (r) { return r instanceof cc.Node && r.getType() === 2 &&
                                   r.getFarPlane() === 5; }},
    {target: "cc.Camera", name: "create", args: [], error: null,
     expect: function (r) { return r instanceof cc.Camera && r.getDepth() === 0; }},

    // Receivers without a native camera.
    {target: "cc.Camera.prototype", name: "getDepth", args: [], self: bare,
     error: surface.invalidNative("js_mosaic_Camera_getDepth")},
    {target: "cc.Camera.prototype", name: "unproject", args: [{x: 0, y: 0, z: 0}], self: bare,
     error: surface.invalidNative("js_mosaic_Camera_unproject")},
    {target: "cc.Camera.prototype", name: "isVisibleInFrustum", args: [box(0, 0, 0, 1, 1, 1)],
     self: bare,
     error: surface.invalidNative("js_mosaic_Camera_isVisibleInFrustum")},
    // A node is no camera.
    {target: "cc.Camera.prototype", name: "isVisibleInFrustum", args: [box(0, 0, 0, 1, 1, 1)],
     self: function () { return new cc.Node(); },
     error: surface.invalidNative("js_mosaic_Camera_isVisibleInFrustum")},

    // unproject: one point, or a viewport size and a point (more ignored).
    {target: "cc.Camera.prototype", name: "unproject", args: [], self: ortho, nargs: 1,
     error: surface.countError("js_mosaic_Camera_unproject", 0, 3)},
    {target: "cc.Camera.prototype", name: "unproject",
     args: [{width: 100, height: 100}, {x: 25, y: 75, z: 0.5}],
     self: ortho, error: null,
     expect: function (r) { return near(r.x, 25) && near(r.y, 25) && near(r.z, 0); }},
    {target: "cc.Camera.prototype", name: "unproject",
     args: [{width: 100, height: 100}, {x: 25, y: 75, z: 0.5}, "ignored"], self: ortho, error: null,
     expect: function (r) { return near(r.x, 25) && near(r.y, 25) && near(r.z, 0); }},
    {target: "cc.Camera.prototype", name: "unproject", args: [{width: 100, height: 100}, 5],
     self: ortho,
     error: surface.processingError("js_mosaic_Camera_unproject")},
    {target: "cc.Camera.prototype", name: "unproject", args: [5], self: ortho,
     error: surface.processingError("js_mosaic_Camera_unproject")},
    {target: "cc.Camera.prototype", name: "unproject", args: [{x: NaN, y: 0, z: 0}], self: ortho,
     error: surface.processingError("js_mosaic_Camera_unproject")},

    // isVisibleInFrustum.
    {target: "cc.Camera.prototype", name: "isVisibleInFrustum", args: [box(-1, -1, -11, 1, 1, -9)],
     self: perspective,
     nargs: 1, error: null, expect: function (r) { return r === true; }},
    {target: "cc.Camera.prototype", name: "isVisibleInFrustum",
     args: [box(999, -1, -11, 1001, 1, -9)],
     self: perspective, error: null, expect: function (r) { return r === false; }},
    {target: "cc.Camera.prototype", name: "isVisibleInFrustum", args: [], self: perspective,
     error: surface.countError("js_mosaic_Camera_isVisibleInFrustum", 0, 1)},
    {target: "cc.Camera.prototype", name: "isVisibleInFrustum", args: [box(0, 0, 0, 1, 1, 1), 2],
     self: perspective,
     error: surface.countError("js_mosaic_Camera_isVisibleInFrustum", 2, 1)},
    {target: "cc.Camera.prototype", name: "isVisibleInFrustum", args: [5], self: perspective,
     error: surface.processingError("js_mosaic_Camera_isVisibleInFrustum")},
    {target: "cc.Camera.prototype", name: "isVisibleInFrustum", args: [{min: {x: 0, y: 0, z: 0}}],
     self: perspective,
     error: surface.processingError("js_mosaic_Camera_isVisibleInFrustum")},
]);

// A moved camera culls with its new place at the next question.
var cam = perspective();
assertEqual(cam.isVisibleInFrustum(box(-1, -1, -11, 1, 1, -9)), true, "ahead before the move");
cam.setPosition3D({x: 1000, y: 0, z: 0});
assertEqual(cam.isVisibleInFrustum(box(-1, -1, -11, 1, 1, -9)), false,
            "left behind after the move");
assertEqual(cam.isVisibleInFrustum(box(999, -1, -11, 1001, 1, -9)), true, "ahead after the move");

// Scripts construct cameras: new cc.Camera() is the default camera
// cc.Camera.create() makes; "_ctor" runs instead when present.
var made = new cc.Camera();
assert(made instanceof cc.Camera && made instanceof cc.Node, "new cc.Camera is a node");
assertEqual([made.getDepth(), made.getType()],
            [cc.Camera.create().getDepth(), cc.Camera.create().getType()],
            "made as cc.Camera.create() makes it");
var Derived = function () {};
Derived.prototype = Object.create(cc.Camera.prototype);
var ctorRan = false;
cc.Camera.prototype._ctor = function () { ctorRan = true; this.initOrthographic(10, 10, 1, 2); };
var withCtor = new cc.Camera();
delete cc.Camera.prototype._ctor;
assert(ctorRan, "_ctor ran");
assertEqual(withCtor.getFarPlane(), 2, "_ctor initialised the camera");
