// cc.Sprite, cc.SpriteFrame, cc.AnimationFrame, cc.Animation and the two
// caches as scripts see them. Pixels and loaded sheets need GL and are
// checked from C++; here the surface and what needs no texture.
var surface = require("lib/surface.js");

surface.check(surface.shaped([
    ["cc.Sprite.prototype", "setSpriteFrame", 1, "js_mosaic_Sprite_setSpriteFrame", "o"],
    ["cc.Sprite.prototype", "setTexture", 1, "js_mosaic_Sprite_setTexture", "o"],
    ["cc.Sprite.prototype", "getTexture", 0, "js_mosaic_Sprite_getTexture", "s"],
    ["cc.Sprite.prototype", "setFlippedY", 1, "js_mosaic_Sprite_setFlippedY", "s"],
    ["cc.Sprite.prototype", "setFlippedX", 1, "js_mosaic_Sprite_setFlippedX", "s"],
    ["cc.Sprite.prototype", "setRotationSkewX", 1, "js_mosaic_Sprite_setRotationSkewX", "s"],
    ["cc.Sprite.prototype", "setRotationSkewY", 1, "js_mosaic_Sprite_setRotationSkewY", "s"],
    ["cc.Sprite.prototype", "getResourceType", 0, "js_mosaic_Sprite_getResourceType", "s"],
    ["cc.Sprite.prototype", "initWithTexture", 1, "js_mosaic_Sprite_initWithTexture", "o"],
    ["cc.Sprite.prototype", "getBatchNode", 0, "js_mosaic_Sprite_getBatchNode", "s"],
    ["cc.Sprite.prototype", "getOffsetPosition", 0, "js_mosaic_Sprite_getOffsetPosition", "s"],
    ["cc.Sprite.prototype", "removeAllChildrenWithCleanup", 1,
     "js_mosaic_Sprite_removeAllChildrenWithCleanup", "s"],
    ["cc.Sprite.prototype", "setTextureRect", 1, "js_mosaic_Sprite_setTextureRect", "o"],
    ["cc.Sprite.prototype", "initWithSpriteFrameName", 1,
     "js_mosaic_Sprite_initWithSpriteFrameName", "s"],
    ["cc.Sprite.prototype", "isFrameDisplayed", 1, "js_mosaic_Sprite_isFrameDisplayed", "s"],
    ["cc.Sprite.prototype", "getAtlasIndex", 0, "js_mosaic_Sprite_getAtlasIndex", "s"],
    ["cc.Sprite.prototype", "setBatchNode", 1, "js_mosaic_Sprite_setBatchNode", "s"],
    ["cc.Sprite.prototype", "getBlendFunc", 0, "js_mosaic_Sprite_getBlendFunc", "s"],
    ["cc.Sprite.prototype", "setDisplayFrameWithAnimationName", 2,
     "js_mosaic_Sprite_setDisplayFrameWithAnimationName", "s"],
    ["cc.Sprite.prototype", "setTextureAtlas", 1, "js_mosaic_Sprite_setTextureAtlas", "s"],
    ["cc.Sprite.prototype", "getSpriteFrame", 0, "js_mosaic_Sprite_getSpriteFrame", "s"],
    ["cc.Sprite.prototype", "getResourceName", 0, "js_mosaic_Sprite_getResourceName", "s"],
    ["cc.Sprite.prototype", "isDirty", 0, "js_mosaic_Sprite_isDirty", "s"],
    ["cc.Sprite.prototype", "setAtlasIndex", 1, "js_mosaic_Sprite_setAtlasIndex", "s"],
    ["cc.Sprite.prototype", "setDirty", 1, "js_mosaic_Sprite_setDirty", "s"],
    ["cc.Sprite.prototype", "isTextureRectRotated", 0, "js_mosaic_Sprite_isTextureRectRotated",
     "s"],
    ["cc.Sprite.prototype", "getTextureRect", 0, "js_mosaic_Sprite_getTextureRect", "s"],
    ["cc.Sprite.prototype", "initWithFile", 1, "js_mosaic_Sprite_initWithFile", "o"],
    ["cc.Sprite.prototype", "setBlendFunc", 1, "js_mosaic_Sprite_setBlendFunc", "s"],
    ["cc.Sprite.prototype", "getTextureAtlas", 0, "js_mosaic_Sprite_getTextureAtlas", "s"],
    ["cc.Sprite.prototype", "initWithSpriteFrame", 1, "js_mosaic_Sprite_initWithSpriteFrame", "s"],
    ["cc.Sprite.prototype", "isFlippedX", 0, "js_mosaic_Sprite_isFlippedX", "s"],
    ["cc.Sprite.prototype", "isFlippedY", 0, "js_mosaic_Sprite_isFlippedY", "s"],
    ["cc.Sprite.prototype", "setVertexRect", 1, "js_mosaic_Sprite_setVertexRect", "s"],
    ["cc.SpriteFrame.prototype", "setAnchorPoint", 1, "js_mosaic_SpriteFrame_setAnchorPoint", "s"],
    ["cc.SpriteFrame.prototype", "setTexture", 1, "js_mosaic_SpriteFrame_setTexture", "s"],
    ["cc.SpriteFrame.prototype", "getTexture", 0, "js_mosaic_SpriteFrame_getTexture", "s"],
    ["cc.SpriteFrame.prototype", "setOffsetInPixels", 1, "js_mosaic_SpriteFrame_setOffsetInPixels",
     "s"],
    ["cc.SpriteFrame.prototype", "getOriginalSizeInPixels", 0,
     "js_mosaic_SpriteFrame_getOriginalSizeInPixels", "s"],
    ["cc.SpriteFrame.prototype", "setOriginalSize", 1, "js_mosaic_SpriteFrame_setOriginalSize",
     "s"],
    ["cc.SpriteFrame.prototype", "setRectInPixels", 1, "js_mosaic_SpriteFrame_setRectInPixels",
     "s"],
    ["cc.SpriteFrame.prototype", "getRect", 0, "js_mosaic_SpriteFrame_getRect", "s"],
    ["cc.SpriteFrame.prototype", "setOffset", 1, "js_mosaic_SpriteFrame_setOffset", "s"],
    ["cc.SpriteFrame.prototype", "initWithTextureFilename", 2,
     "js_mosaic_SpriteFrame_initWithTextureFilename", "o"],
    ["cc.SpriteFrame.prototype", "setRect", 1, "js_mosaic_SpriteFrame_setRect", "s"],
    ["cc.SpriteFrame.prototype", "initWithTexture", 2, "js_mosaic_SpriteFrame_initWithTexture",
     "o"],
    ["cc.SpriteFrame.prototype", "getOriginalSize", 0, "js_mosaic_SpriteFrame_getOriginalSize",
     "s"],
    ["cc.SpriteFrame.prototype", "clone", 0, "js_mosaic_SpriteFrame_clone", "s"],
    ["cc.SpriteFrame.prototype", "getRectInPixels", 0, "js_mosaic_SpriteFrame_getRectInPixels",
     "s"],
    ["cc.SpriteFrame.prototype", "isRotated", 0, "js_mosaic_SpriteFrame_isRotated", "s"],
    ["cc.SpriteFrame.prototype", "setRotated", 1, "js_mosaic_SpriteFrame_setRotated", "s"],
    ["cc.SpriteFrame.prototype", "getOffset", 0, "js_mosaic_SpriteFrame_getOffset", "s"],
    ["cc.SpriteFrame.prototype", "setOriginalSizeInPixels", 1,
     "js_mosaic_SpriteFrame_setOriginalSizeInPixels", "s"],
    ["cc.SpriteFrame.prototype", "getAnchorPoint", 0, "js_mosaic_SpriteFrame_getAnchorPoint", "s"],
    ["cc.SpriteFrame.prototype", "hasAnchorPoint", 0, "js_mosaic_SpriteFrame_hasAnchorPoint", "s"],
    ["cc.SpriteFrame.prototype", "getOffsetInPixels", 0, "js_mosaic_SpriteFrame_getOffsetInPixels",
     "s"],
    ["cc.AnimationFrame.prototype", "setSpriteFrame", 1, "js_mosaic_AnimationFrame_setSpriteFrame",
     "s"],
    ["cc.AnimationFrame.prototype", "getUserInfo", 0, "js_mosaic_AnimationFrame_getUserInfo", "o"],
    ["cc.AnimationFrame.prototype", "setDelayUnits", 1, "js_mosaic_AnimationFrame_setDelayUnits",
     "s"],
    ["cc.AnimationFrame.prototype", "clone", 0, "js_mosaic_AnimationFrame_clone", "s"],
    ["cc.AnimationFrame.prototype", "getSpriteFrame", 0, "js_mosaic_AnimationFrame_getSpriteFrame",
     "s"],
    ["cc.AnimationFrame.prototype", "getDelayUnits", 0, "js_mosaic_AnimationFrame_getDelayUnits",
     "s"],
    ["cc.AnimationFrame.prototype", "setUserInfo", 1, "js_mosaic_AnimationFrame_setUserInfo", "s"],
    ["cc.AnimationFrame.prototype", "initWithSpriteFrame", 3,
     "js_mosaic_AnimationFrame_initWithSpriteFrame", "s"],
    ["cc.Animation.prototype", "getLoops", 0, "js_mosaic_Animation_getLoops", "s"],
    ["cc.Animation.prototype", "addSpriteFrame", 1, "js_mosaic_Animation_addSpriteFrame", "s"],
    ["cc.Animation.prototype", "setRestoreOriginalFrame", 1,
     "js_mosaic_Animation_setRestoreOriginalFrame", "s"],
    ["cc.Animation.prototype", "clone", 0, "js_mosaic_Animation_clone", "s"],
    ["cc.Animation.prototype", "getDuration", 0, "js_mosaic_Animation_getDuration", "s"],
    ["cc.Animation.prototype", "initWithAnimationFrames", 3,
     "js_mosaic_Animation_initWithAnimationFrames", "s"],
    ["cc.Animation.prototype", "init", 0, "js_mosaic_Animation_init", "s"],
    ["cc.Animation.prototype", "setFrames", 1, "js_mosaic_Animation_setFrames", "s"],
    ["cc.Animation.prototype", "getFrames", 0, "js_mosaic_Animation_getFrames", "s"],
    ["cc.Animation.prototype", "setLoops", 1, "js_mosaic_Animation_setLoops", "s"],
    ["cc.Animation.prototype", "setDelayPerUnit", 1, "js_mosaic_Animation_setDelayPerUnit", "s"],
    ["cc.Animation.prototype", "addSpriteFrameWithFile", 1,
     "js_mosaic_Animation_addSpriteFrameWithFile", "s"],
    ["cc.Animation.prototype", "getTotalDelayUnits", 0, "js_mosaic_Animation_getTotalDelayUnits",
     "s"],
    ["cc.Animation.prototype", "getDelayPerUnit", 0, "js_mosaic_Animation_getDelayPerUnit", "s"],
    ["cc.Animation.prototype", "initWithSpriteFrames", 1,
     "js_mosaic_Animation_initWithSpriteFrames", "d3"],
    ["cc.Animation.prototype", "getRestoreOriginalFrame", 0,
     "js_mosaic_Animation_getRestoreOriginalFrame", "s"],
    ["cc.Animation.prototype", "addSpriteFrameWithTexture", 2,
     "js_mosaic_Animation_addSpriteFrameWithTexture", "s"],
    ["cc.SpriteFrameCache.prototype", "reloadTexture", 1,
     "js_mosaic_SpriteFrameCache_reloadTexture", "s"],
    ["cc.SpriteFrameCache.prototype", "addSpriteFramesWithFileContent", 2,
     "js_mosaic_SpriteFrameCache_addSpriteFramesWithFileContent", "s"],
    ["cc.SpriteFrameCache.prototype", "addSpriteFrame", 2,
     "js_mosaic_SpriteFrameCache_addSpriteFrame", "s"],
    ["cc.SpriteFrameCache.prototype", "addSpriteFrames", 1,
     "js_mosaic_SpriteFrameCache_addSpriteFramesWithFile", "o"],
    ["cc.SpriteFrameCache.prototype", "getSpriteFrame", 1,
     "js_mosaic_SpriteFrameCache_getSpriteFrameByName", "s"],
    ["cc.SpriteFrameCache.prototype", "removeSpriteFramesFromFile", 1,
     "js_mosaic_SpriteFrameCache_removeSpriteFramesFromFile", "s"],
    ["cc.SpriteFrameCache.prototype", "init", 0, "js_mosaic_SpriteFrameCache_init", "s"],
    ["cc.SpriteFrameCache.prototype", "removeSpriteFrames", 0,
     "js_mosaic_SpriteFrameCache_removeSpriteFrames", "s"],
    ["cc.SpriteFrameCache.prototype", "removeUnusedSpriteFrames", 0,
     "js_mosaic_SpriteFrameCache_removeUnusedSpriteFrames", "s"],
    ["cc.SpriteFrameCache.prototype", "removeSpriteFramesFromFileContent", 1,
     "js_mosaic_SpriteFrameCache_removeSpriteFramesFromFileContent", "s"],
    ["cc.SpriteFrameCache.prototype", "removeSpriteFrameByName", 1,
     "js_mosaic_SpriteFrameCache_removeSpriteFrameByName", "s"],
    ["cc.SpriteFrameCache.prototype", "isSpriteFramesWithFileLoaded", 1,
     "js_mosaic_SpriteFrameCache_isSpriteFramesWithFileLoaded", "s"],
    ["cc.SpriteFrameCache.prototype", "removeSpriteFramesFromTexture", 1,
     "js_mosaic_SpriteFrameCache_removeSpriteFramesFromTexture", "s"],
    ["cc.AnimationCache.prototype", "getAnimation", 1, "js_mosaic_AnimationCache_getAnimation",
     "s"],
    ["cc.AnimationCache.prototype", "addAnimation", 2, "js_mosaic_AnimationCache_addAnimation",
     "s"],
    ["cc.AnimationCache.prototype", "init", 0, "js_mosaic_AnimationCache_init", "s"],
    ["cc.AnimationCache.prototype", "addAnimationsWithDictionary", 2,
     "js_mosaic_AnimationCache_addAnimationsWithDictionary", "s"],
    ["cc.AnimationCache.prototype", "removeAnimation", 1,
     "js_mosaic_AnimationCache_removeAnimation", "s"],
    ["cc.AnimationCache.prototype", "addAnimations", 1,
     "js_mosaic_AnimationCache_addAnimationsWithFile", "s"],
    ["cc.SpriteFrame", "create", 2, "js_mosaic_SpriteFrame_create", "S"],
    ["cc.SpriteFrame", "createWithTexture", 2, "js_mosaic_SpriteFrame_createWithTexture", "S"],
    ["cc.AnimationFrame", "create", 3, "js_mosaic_AnimationFrame_create", "S"],
    ["cc.Animation", "createWithAnimationFrames", 0, "js_mosaic_Animation_create", "S"],
    ["cc.Animation", "createWithSpriteFrames", 1, "js_mosaic_Animation_createWithSpriteFrames",
     "S"],
    ["cc.SpriteFrameCache", "destroyInstance", 0, "js_mosaic_SpriteFrameCache_destroyInstance",
     "S"],
    ["cc.SpriteFrameCache", "getInstance", 0, "js_mosaic_SpriteFrameCache_getInstance", "S"],
    ["cc.AnimationCache", "destroyInstance", 0, "js_mosaic_AnimationCache_destroyInstance", "S"],
    ["cc.AnimationCache", "getInstance", 0, "js_mosaic_AnimationCache_getInstance", "S"],
]));
["cc.Sprite", "cc.SpriteFrame", "cc.AnimationFrame", "cc.Animation",
 "cc.AnimationCache"].forEach(function (c) {
    surface.functions(c + ".prototype", ["ctor"]);
});
assert(!Object.prototype.hasOwnProperty.call(cc.SpriteFrameCache.prototype, "ctor"),
       "the frame cache has no ctor row");
assertEqual(Object.getPrototypeOf(cc.Sprite.prototype), cc.Node.prototype, "a sprite is a node");

var sp = "js_mosaic_Sprite_";
var rect = {x: 1, y: 2, width: 3, height: 4};
surface.check([
    {target: "cc.Sprite.prototype", name: "setSpriteFrame", args: [undefined],
     error: surface.shortCountError(sp + "setSpriteFrame")},
    {target: "cc.Sprite.prototype", name: "setSpriteFrame", args: [null], error: null},
    {target: "cc.Sprite.prototype", name: "setSpriteFrame", args: [{}],
     error: "Invalid Native Object"},
    {target: "cc.Sprite.prototype", name: "setSpriteFrame", args: ["no such frame"], error: null},
    {target: "cc.Sprite.prototype", name: "setTexture", args: [true],
     error: surface.shortCountError(sp + "setTexture")},
    {target: "cc.Sprite.prototype", name: "setTextureRect", args: [rect, true],
     error: surface.shortCountError(sp + "setTextureRect")},
    {target: "cc.Sprite.prototype", name: "setTextureRect", args: [rect], error: null,
     expect: function (r, s) { var t = s.getTextureRect(); return t.x === 1 && t.width === 3; }},
    {target: "cc.Sprite.prototype", name: "getTexture", args: [],
     self: function () { return cc.Sprite.prototype; },
     error: surface.invalidNative(sp + "getTexture")},
    // Nothing a script holds is a texture atlas: only null passes.
    {target: "cc.Sprite.prototype", name: "setTextureAtlas", args: [null], error: null},
    {target: "cc.Sprite.prototype", name: "setTextureAtlas", args: [new cc.Node()],
     error: surface.processingError(sp + "setTextureAtlas")},
    {target: "cc.Sprite.prototype", name: "setTextureAtlas", args: [5],
     error: surface.processingError(sp + "setTextureAtlas")},
    {target: "cc.Sprite.prototype", name: "getTextureAtlas", args: [], error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Sprite.prototype", name: "setBatchNode", args: [new cc.Node()],
     error: surface.processingError(sp + "setBatchNode")},
    {target: "cc.Sprite.prototype", name: "setFlippedX", args: [1], error: null,
     expect: function (r, s) { return s.isFlippedX() === true && s.isFlippedY() === false; }},
    {target: "cc.SpriteFrame", name: "create", args: ["a.png", rect, false],
     error: surface.shortCountError("js_mosaic_SpriteFrame_create")},
    {target: "cc.SpriteFrame", name: "create",
     args: ["a.png", rect, false, 5, {width: 1, height: 1}],
     error: surface.shortCountError("js_mosaic_SpriteFrame_create")},
    {target: "cc.AnimationFrame.prototype", name: "getUserInfo", args: [1],
     error: surface.shortCountError("js_mosaic_AnimationFrame_getUserInfo")},
    {target: "cc.AnimationFrame.prototype", name: "getDelayUnits", args: [1],
     error: surface.countError("js_mosaic_AnimationFrame_getDelayUnits", 1, 0)},
    {target: "cc.SpriteFrameCache.prototype", name: "addSpriteFrames", args: ["sheet.plist", true],
     error: surface.shortCountError("js_mosaic_SpriteFrameCache_addSpriteFramesWithFile")},
    {target: "cc.SpriteFrameCache.prototype", name: "getSpriteFrame", args: ["nothing"],
     error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.AnimationCache.prototype", name: "addAnimations", args: [undefined],
     error: surface.processingError("js_mosaic_AnimationCache_addAnimationsWithFile")},
    {target: "cc.AnimationCache.prototype", name: "addAnimationsWithDictionary",
     args: [undefined, "x.plist"], error: null},
]);

// Sprite frames without a texture keep their geometry.
var frame = new cc.SpriteFrame();
assertEqual(frame.getTexture(), null);
frame.setRect({x: 0, y: 0, width: 8, height: 6});
assertEqual(frame.getRect(), {x: 0, y: 0, width: 8, height: 6});
frame.setRotated(true);
assertEqual(frame.isRotated(), true);
frame.setOffset({x: 2, y: 3});
assertEqual(frame.getOffset(), {x: 2, y: 3});
assertEqual(frame.hasAnchorPoint(), false);
frame.setAnchorPoint({x: 0.25, y: 0.75});
assertEqual(frame.hasAnchorPoint(), true);
frame.setTexture(null);
assertEqual(frame.getTexture(), null, "null clears the texture");

// Animations: loops are unsigned, the defaults are delay 0 and one loop.
var fresh = new cc.Animation();
assertEqual(fresh.getLoops(), 0, "a new animation has no loops");
assertEqual(cc.Animation.createWithAnimationFrames().getLoops(), 1, "a created one loops once");
[[-1, 0], [4294967295, 4294967295], [3.9, 3]].forEach(function (c) {
    var a = new cc.Animation();
    a.setLoops(c[0]);
    assertEqual(a.getLoops(), c[1], "setLoops(" + c[0] + ")");
});
var second = new cc.SpriteFrame();
var anim = new cc.Animation();
var listRefused = null;
try {
    anim.initWithSpriteFrames([frame, 5, second]);
} catch (e) {
    listRefused = String(e);
}
assert(listRefused !== null && listRefused.indexOf("Error processing arguments") >= 0,
       "a list with an element that is no sprite frame is refused, raised " + listRefused);
assertEqual(anim.getFrames().length, 0, "the refused list stored no frame");
assertEqual(anim.initWithSpriteFrames([frame, second]), true);
assertEqual(anim.getFrames().length, 2, "one animation frame per sprite frame");
assertEqual(anim.getDelayPerUnit(), 0);
assertEqual(anim.getLoops(), 1);
assert(anim.getFrames()[0].getSpriteFrame() === frame, "the frame's own object comes back");
assert(anim.getFrames()[0] === anim.getFrames()[0], "the same frame object on every call");
var made = cc.Animation.createWithSpriteFrames([frame], 0.5, 3);
assertEqual(made.getLoops(), 3);
assertEqual(made.getDelayPerUnit(), 0.5);
assertEqual(made.getDuration(), 0.5);

// Animation frames copy their user info both ways.
var info = {name: "step", nested: {depth: 2}, list: [1, 2]};
var af = cc.AnimationFrame.create(frame, 2, info);
assertEqual(af.getDelayUnits(), 2);
var got = af.getUserInfo();
assertEqual(got.nested.depth, 2, "a nested map comes back as a nested object");
got.nested.depth = 9;
info.name = "changed";
assertEqual(af.getUserInfo().nested.depth, 2, "changing the copy leaves the frame's map");
assertEqual(af.getUserInfo().name, "step");
var copy = af.clone();
assert(copy !== af && copy instanceof cc.AnimationFrame, "clone is a new frame object");
assertEqual(copy.getDelayUnits(), 2);
var emptyFrame = new cc.AnimationFrame();
assertEqual(emptyFrame.getSpriteFrame(), null);
assertEqual(emptyFrame.getDelayUnits(), 0);

// The caches: one script object per singleton; `new` makes a separate cache.
assert(cc.SpriteFrameCache.getInstance() === cc.SpriteFrameCache.getInstance(),
       "one frame cache object");
var shared = cc.AnimationCache.getInstance();
assert(shared === cc.AnimationCache.getInstance(), "one animation cache object");
var own = new cc.AnimationCache();
assert(own !== shared, "new makes a cache of its own");
own.addAnimation(anim, "walk");
assert(own.getAnimation("walk") === anim, "the stored animation comes back");
assertEqual(shared.getAnimation("walk"), null, "the shared cache is another cache");
own.removeAnimation("walk");
assertEqual(own.getAnimation("walk"), null);
cc.AnimationCache.destroyInstance();
var renewed = cc.AnimationCache.getInstance();
assert(renewed !== shared, "after destroyInstance a new singleton gets a new object");
