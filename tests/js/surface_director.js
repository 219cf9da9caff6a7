// cc.Director and cc.GLView as scripts see them. The view itself needs a
// real GL view (the C++ tests check its behaviour); here its functions and
// statics.
var surface = require("lib/surface.js");

surface.check(surface.shaped([
    ["cc.Director.prototype", "runWithScene", 1, "js_mosaic_Director_runWithScene", "s"],
    ["cc.Director.prototype", "pushScene", 1, "js_mosaic_Director_pushScene", "s"],
    ["cc.Director.prototype", "replaceScene", 1, "js_mosaic_Director_replaceScene", "s"],
    ["cc.Director.prototype", "popScene", 0, "js_mosaic_Director_popScene", "s"],
    ["cc.Director.prototype", "popToRootScene", 0, "js_mosaic_Director_popToRootScene", "s"],
    ["cc.Director.prototype", "popToSceneStackLevel", 1, "js_mosaic_Director_popToSceneStackLevel",
     "s"],
    ["cc.Director.prototype", "init", 0, "js_mosaic_Director_init", "s"],
    ["cc.Director.prototype", "mainLoop", 0, "js_mosaic_Director_mainLoop", "s"],
    ["cc.Director.prototype", "drawScene", 0, "js_mosaic_Director_drawScene", "s"],
    ["cc.Director.prototype", "startAnimation", 0, "js_mosaic_Director_startAnimation", "s"],
    ["cc.Director.prototype", "stopAnimation", 0, "js_mosaic_Director_stopAnimation", "s"],
    ["cc.Director.prototype", "pause", 0, "js_mosaic_Director_pause", "s"],
    ["cc.Director.prototype", "resume", 0, "js_mosaic_Director_resume", "s"],
    ["cc.Director.prototype", "end", 0, "js_mosaic_Director_end", "s"],
    ["cc.Director.prototype", "restart", 0, "js_mosaic_Director_restart", "s"],
    ["cc.Director.prototype", "purgeCachedData", 0, "js_mosaic_Director_purgeCachedData", "s"],
    ["cc.Director.prototype", "setGLDefaultValues", 0, "js_mosaic_Director_setGLDefaultValues",
     "s"],
    ["cc.Director.prototype", "setDefaultValues", 0, "js_mosaic_Director_setDefaultValues", "s"],
    ["cc.Director.prototype", "setViewport", 0, "js_mosaic_Director_setViewport", "s"],
    ["cc.Director.prototype", "resetMatrixStack", 0, "js_mosaic_Director_resetMatrixStack", "s"],
    ["cc.Director.prototype", "setAnimationInterval", 1, "js_mosaic_Director_setAnimationInterval",
     "s"],
    ["cc.Director.prototype", "setContentScaleFactor", 1,
     "js_mosaic_Director_setContentScaleFactor", "s"],
    ["cc.Director.prototype", "setAlphaBlending", 1, "js_mosaic_Director_setAlphaBlending", "s"],
    ["cc.Director.prototype", "setDepthTest", 1, "js_mosaic_Director_setDepthTest", "s"],
    ["cc.Director.prototype", "setDisplayStats", 1, "js_mosaic_Director_setDisplayStats", "s"],
    ["cc.Director.prototype", "setNextDeltaTimeZero", 1, "js_mosaic_Director_setNextDeltaTimeZero",
     "s"],
    ["cc.Director.prototype", "setProjection", 1, "js_mosaic_Director_setProjection", "s"],
    ["cc.Director.prototype", "setClearColor", 1, "js_mosaic_Director_setClearColor", "s"],
    ["cc.Director.prototype", "setOpenGLView", 1, "js_mosaic_Director_setOpenGLView", "s"],
    ["cc.Director.prototype", "setScheduler", 1, "js_mosaic_Director_setScheduler", "s"],
    ["cc.Director.prototype", "setActionManager", 1, "js_mosaic_Director_setActionManager", "s"],
    ["cc.Director.prototype", "setEventDispatcher", 1, "js_mosaic_Director_setEventDispatcher",
     "s"],
    ["cc.Director.prototype", "setNotificationNode", 1, "js_mosaic_Director_setNotificationNode",
     "s"],
    ["cc.Director.prototype", "getOpenGLView", 0, "js_mosaic_Director_getOpenGLView", "s"],
    ["cc.Director.prototype", "getScheduler", 0, "js_mosaic_Director_getScheduler", "s"],
    ["cc.Director.prototype", "getActionManager", 0, "js_mosaic_Director_getActionManager", "s"],
    ["cc.Director.prototype", "getEventDispatcher", 0, "js_mosaic_Director_getEventDispatcher",
     "s"],
    ["cc.Director.prototype", "getTextureCache", 0, "js_mosaic_Director_getTextureCache", "s"],
    ["cc.Director.prototype", "getRunningScene", 0, "js_mosaic_Director_getRunningScene", "s"],
    ["cc.Director.prototype", "getNotificationNode", 0, "js_mosaic_Director_getNotificationNode",
     "s"],
    ["cc.Director.prototype", "getAnimationInterval", 0, "js_mosaic_Director_getAnimationInterval",
     "s"],
    ["cc.Director.prototype", "getContentScaleFactor", 0,
     "js_mosaic_Director_getContentScaleFactor", "s"],
    ["cc.Director.prototype", "getDeltaTime", 0, "js_mosaic_Director_getDeltaTime", "s"],
    ["cc.Director.prototype", "getFrameRate", 0, "js_mosaic_Director_getFrameRate", "s"],
    ["cc.Director.prototype", "getSecondsPerFrame", 0, "js_mosaic_Director_getSecondsPerFrame",
     "s"],
    ["cc.Director.prototype", "getZEye", 0, "js_mosaic_Director_getZEye", "s"],
    ["cc.Director.prototype", "getTotalFrames", 0, "js_mosaic_Director_getTotalFrames", "s"],
    ["cc.Director.prototype", "isPaused", 0, "js_mosaic_Director_isPaused", "s"],
    ["cc.Director.prototype", "isDisplayStats", 0, "js_mosaic_Director_isDisplayStats", "s"],
    ["cc.Director.prototype", "isNextDeltaTimeZero", 0, "js_mosaic_Director_isNextDeltaTimeZero",
     "s"],
    ["cc.Director.prototype", "isSendCleanupToScene", 0, "js_mosaic_Director_isSendCleanupToScene",
     "s"],
    ["cc.Director.prototype", "getWinSize", 0, "js_mosaic_Director_getWinSize", "s"],
    ["cc.Director.prototype", "getWinSizeInPixels", 0, "js_mosaic_Director_getWinSizeInPixels",
     "s"],
    ["cc.Director.prototype", "getVisibleSize", 0, "js_mosaic_Director_getVisibleSize", "s"],
    ["cc.Director.prototype", "getVisibleOrigin", 0, "js_mosaic_Director_getVisibleOrigin", "s"],
    ["cc.Director.prototype", "convertToGL", 1, "js_mosaic_Director_convertToGL", "s"],
    ["cc.Director.prototype", "convertToUI", 1, "js_mosaic_Director_convertToUI", "s"],
    ["cc.Director.prototype", "pushMatrix", 1, "js_mosaic_Director_pushMatrix", "s"],
    ["cc.Director.prototype", "popMatrix", 1, "js_mosaic_Director_popMatrix", "s"],
    ["cc.Director.prototype", "loadIdentityMatrix", 1, "js_mosaic_Director_loadIdentityMatrix",
     "s"],
    ["cc.Director.prototype", "loadMatrix", 2, "js_mosaic_Director_loadMatrix", "s"],
    ["cc.Director.prototype", "multiplyMatrix", 2, "js_mosaic_Director_multiplyMatrix", "s"],
    ["cc.Director.prototype", "getMatrix", 1, "js_mosaic_Director_getMatrix", "s"],
    ["cc.Director", "getInstance", 0, "js_mosaic_Director_getInstance", "S"],
]));
surface.functions("cc.GLView.prototype",
                  ["setFrameSize", "getFrameSize", "setFrameZoomFactor", "getFrameZoomFactor",
                   "setContentScaleFactor", "getContentScaleFactor", "getScaleX", "getScaleY",
                   "isRetinaDisplay", "getRetinaFactor", "setDesignResolutionSize",
                   "getDesignResolutionSize", "getResolutionPolicy", "getVisibleSize",
                   "getVisibleOrigin", "getVisibleRect", "setViewPortInPoints", "getViewPortRect",
                   "setScissorInPoints", "isScissorEnabled", "getScissorRect", "isOpenGLReady",
                   "windowShouldClose", "pollEvents", "setIMEKeyboardState", "setCursorVisible",
                   "setViewName", "getViewName"]);
surface.check([
    {target: "cc.GLView", name: "setGLContextAttrs", args: [{red: 8}],
     error: surface.processingError("js_mosaic_GLView_setGLContextAttrs")},
    {target: "cc.GLView", name: "setGLContextAttrs", args: [],
     error: surface.shortCountError("js_mosaic_GLView_setGLContextAttrs")},
    {target: "cc.GLView", name: "getGLContextAttrs", args: [1],
     error: surface.shortCountError("js_mosaic_GLView_getGLContextAttrs")},
    {target: "cc.GLView", name: "getGLContextAttrs", args: [], error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Director.prototype", name: "pause", args: [1],
     error: surface.countError("js_mosaic_Director_pause", 1, 0)},
    {target: "cc.Director.prototype", name: "runWithScene", args: [{}],
     error: "Invalid Native Object"},
    {target: "cc.Director.prototype", name: "loadMatrix", args: [0, [1, 2, 3]],
     error: "array length error: 3, was expecting 16"},
]);
assert(!Object.prototype.hasOwnProperty.call(cc.Director.prototype, "ctor"),
       "the director is not extendable");
assert(!Object.prototype.hasOwnProperty.call(cc.GLView.prototype, "ctor"),
       "the view is not extendable");
assertEqual(cc.Director.prototype._className, "Director");
assertEqual(cc.GLView.prototype._className, "GLView");
assertEqual(cc.GLView.prototype.__is_ref, true);

var director = cc.Director.getInstance();
assert(director === cc.Director.getInstance(), "one script object for the director");
assertEqual(director.getRunningScene(), null, "no scene runs yet");
assertEqual(director.getNotificationNode(), null);
assert(director.getScheduler() instanceof cc.Scheduler, "the director's scheduler");
assert(director.getScheduler() === director.getScheduler(), "the same scheduler object each time");

// The matrix stacks: 16 numbers in, the same 16 out.
var m = [2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1];
director.pushMatrix(0);
director.loadMatrix(0, m);
assertEqual(director.getMatrix(0), m);
director.loadIdentityMatrix(0);
assertEqual(director.getMatrix(0)[0], 1);
assertEqual(director.getMatrix(0).length, 16);
director.popMatrix(0);

// A missing scene is refused, catchably, and never enters the stack.
var nullRefusal = null;
try {
    director.pushScene(null);
} catch (e) {
    nullRefusal = e.message;
}
assertEqual(nullRefusal,
            "js_mosaic_Director_pushScene : the scene is null (a create that failed hands back " +
            "null)");
assertEqual(director.getRunningScene(), null);

director.setNextDeltaTimeZero(true);
assertEqual(director.isNextDeltaTimeZero(), true);
director.setNextDeltaTimeZero(false);
assertEqual(typeof director.getTotalFrames(), "number");
assertEqual(director.setContentScaleFactor(1), undefined, "the director's setter has no result");
