// cc.SpriteBatchNode, cc.ProgressTimer, cc.ProtectedNode, cc.RenderTexture,
// cc.ParallaxNode, cc.TextFieldTTF, the lights, the camera background
// brushes, cc.TextureCache and cc.Device as scripts see them. What needs a
// texture or GL is checked from C++.
var surface = require("lib/surface.js");

var sb = "js_mosaic_SpriteBatchNode_";
var pt = "js_mosaic_ProgressTimer_";
var pn = "js_mosaic_ProtectedNode_";
var rt = "js_mosaic_RenderTexture_";
var px = "js_mosaic_ParallaxNode_";
var tf = "js_mosaic_TextFieldTTF_";
var tc = "js_mosaic_TextureCache_";

surface.check(surface.shaped([
    ["cc.SpriteBatchNode.prototype", "appendChild", 1, sb + "appendChild", "s"],
    ["cc.SpriteBatchNode.prototype", "addSpriteWithoutQuad", 3, sb + "addSpriteWithoutQuad", "s"],
    ["cc.SpriteBatchNode.prototype", "reorderBatch", 1, sb + "reorderBatch", "s"],
    ["cc.SpriteBatchNode.prototype", "initWithTexture", 1, sb + "initWithTexture", "d2"],
    ["cc.SpriteBatchNode.prototype", "getBlendFunc", 0, sb + "getBlendFunc", "s"],
    ["cc.SpriteBatchNode.prototype", "lowestAtlasIndexInChild", 1, sb + "lowestAtlasIndexInChild",
     "s"],
    ["cc.SpriteBatchNode.prototype", "atlasIndexForChild", 2, sb + "atlasIndexForChild", "s"],
    ["cc.SpriteBatchNode.prototype", "setTextureAtlas", 1, sb + "setTextureAtlas", "s"],
    ["cc.SpriteBatchNode.prototype", "initWithFile", 1, sb + "initWithFile", "d2"],
    ["cc.SpriteBatchNode.prototype", "getTexture", 0, sb + "getTexture", "s"],
    ["cc.SpriteBatchNode.prototype", "increaseAtlasCapacity", 0, sb + "increaseAtlasCapacity", "s"],
    ["cc.SpriteBatchNode.prototype", "getTextureAtlas", 0, sb + "getTextureAtlas", "s"],
    ["cc.SpriteBatchNode.prototype", "insertQuadFromSprite", 2, sb + "insertQuadFromSprite", "s"],
    ["cc.SpriteBatchNode.prototype", "setTexture", 1, sb + "setTexture", "s"],
    ["cc.SpriteBatchNode.prototype", "rebuildIndexInOrder", 2, sb + "rebuildIndexInOrder", "s"],
    ["cc.SpriteBatchNode.prototype", "highestAtlasIndexInChild", 1, sb + "highestAtlasIndexInChild",
     "s"],
    ["cc.SpriteBatchNode.prototype", "removeChildAtIndex", 2, sb + "removeChildAtIndex", "s"],
    ["cc.SpriteBatchNode.prototype", "removeSpriteFromAtlas", 1, sb + "removeSpriteFromAtlas", "s"],
    ["cc.SpriteBatchNode.prototype", "setBlendFunc", 1, sb + "setBlendFunc", "s"],
    ["cc.SpriteBatchNode.prototype", "getDescendants", 0, sb + "getDescendants", "s"],
    ["cc.SpriteBatchNode", "create", 1, sb + "create", "S"],
    ["cc.SpriteBatchNode", "createWithTexture", 1, sb + "createWithTexture", "S"],

    ["cc.ProgressTimer.prototype", "initWithSprite", 1, pt + "initWithSprite", "s"],
    ["cc.ProgressTimer.prototype", "isReverseDirection", 0, pt + "isReverseDirection", "s"],
    ["cc.ProgressTimer.prototype", "setBarChangeRate", 1, pt + "setBarChangeRate", "s"],
    ["cc.ProgressTimer.prototype", "getPercentage", 0, pt + "getPercentage", "s"],
    ["cc.ProgressTimer.prototype", "setSprite", 1, pt + "setSprite", "s"],
    ["cc.ProgressTimer.prototype", "getType", 0, pt + "getType", "s"],
    ["cc.ProgressTimer.prototype", "getSprite", 0, pt + "getSprite", "s"],
    ["cc.ProgressTimer.prototype", "setMidpoint", 1, pt + "setMidpoint", "s"],
    ["cc.ProgressTimer.prototype", "getBarChangeRate", 0, pt + "getBarChangeRate", "s"],
    ["cc.ProgressTimer.prototype", "setReverseDirection", 1, pt + "setReverseDirection", "o"],
    ["cc.ProgressTimer.prototype", "getMidpoint", 0, pt + "getMidpoint", "s"],
    ["cc.ProgressTimer.prototype", "setPercentage", 1, pt + "setPercentage", "s"],
    ["cc.ProgressTimer.prototype", "setType", 1, pt + "setType", "s"],
    ["cc.ProgressTimer", "create", 1, pt + "create", "S"],

    ["cc.ProtectedNode.prototype", "addProtectedChild", 1, pn + "addProtectedChild", "o"],
    ["cc.ProtectedNode.prototype", "disableCascadeColor", 0, pn + "disableCascadeColor", "s"],
    ["cc.ProtectedNode.prototype", "removeProtectedChildByTag", 1, pn + "removeProtectedChildByTag",
     "d2"],
    ["cc.ProtectedNode.prototype", "reorderProtectedChild", 2, pn + "reorderProtectedChild", "s"],
    ["cc.ProtectedNode.prototype", "removeAllProtectedChildrenWithCleanup", 1,
     pn + "removeAllProtectedChildrenWithCleanup", "s"],
    ["cc.ProtectedNode.prototype", "disableCascadeOpacity", 0, pn + "disableCascadeOpacity", "s"],
    ["cc.ProtectedNode.prototype", "sortAllProtectedChildren", 0, pn + "sortAllProtectedChildren",
     "s"],
    ["cc.ProtectedNode.prototype", "getProtectedChildByTag", 1, pn + "getProtectedChildByTag", "s"],
    ["cc.ProtectedNode.prototype", "removeProtectedChild", 1, pn + "removeProtectedChild", "d2"],
    ["cc.ProtectedNode.prototype", "removeAllProtectedChildren", 0,
     pn + "removeAllProtectedChildren", "s"],
    ["cc.ProtectedNode", "create", 0, pn + "create", "S"],

    ["cc.RenderTexture.prototype", "setVirtualViewport", 3, rt + "setVirtualViewport", "s"],
    ["cc.RenderTexture.prototype", "clearStencil", 1, rt + "clearStencil", "s"],
    ["cc.RenderTexture.prototype", "getClearDepth", 0, rt + "getClearDepth", "s"],
    ["cc.RenderTexture.prototype", "getClearStencil", 0, rt + "getClearStencil", "s"],
    ["cc.RenderTexture.prototype", "end", 0, rt + "end", "s"],
    ["cc.RenderTexture.prototype", "setClearStencil", 1, rt + "setClearStencil", "s"],
    ["cc.RenderTexture.prototype", "setSprite", 1, rt + "setSprite", "s"],
    ["cc.RenderTexture.prototype", "getSprite", 0, rt + "getSprite", "s"],
    ["cc.RenderTexture.prototype", "isAutoDraw", 0, rt + "isAutoDraw", "s"],
    ["cc.RenderTexture.prototype", "setKeepMatrix", 1, rt + "setKeepMatrix", "s"],
    ["cc.RenderTexture.prototype", "setClearFlags", 1, rt + "setClearFlags", "s"],
    ["cc.RenderTexture.prototype", "begin", 0, rt + "begin", "s"],
    ["cc.RenderTexture.prototype", "setAutoDraw", 1, rt + "setAutoDraw", "s"],
    ["cc.RenderTexture.prototype", "setClearColor", 1, rt + "setClearColor", "s"],
    ["cc.RenderTexture.prototype", "endToLua", 0, rt + "endToLua", "s"],
    ["cc.RenderTexture.prototype", "beginWithClear", 4, rt + "beginWithClear", "o"],
    ["cc.RenderTexture.prototype", "clearDepth", 1, rt + "clearDepth", "s"],
    ["cc.RenderTexture.prototype", "getClearColor", 0, rt + "getClearColor", "s"],
    ["cc.RenderTexture.prototype", "clear", 4, rt + "clear", "s"],
    ["cc.RenderTexture.prototype", "getClearFlags", 0, rt + "getClearFlags", "s"],
    ["cc.RenderTexture.prototype", "newImage", 0, rt + "newImage", "d1"],
    ["cc.RenderTexture.prototype", "setClearDepth", 1, rt + "setClearDepth", "s"],
    ["cc.RenderTexture.prototype", "initWithWidthAndHeight", 3, rt + "initWithWidthAndHeight", "o"],
    ["cc.RenderTexture.prototype", "saveToFile", 4, rt + "saveToFile", "o"],
    ["cc.RenderTexture", "create", 2, rt + "create", "S"],

    ["cc.ParallaxNode.prototype", "getParallaxArray", 0, px + "getParallaxArray", "o"],
    ["cc.ParallaxNode.prototype", "addChild", 4, px + "addChild", "s"],
    ["cc.ParallaxNode.prototype", "removeAllChildrenWithCleanup", 1,
     px + "removeAllChildrenWithCleanup", "s"],
    ["cc.ParallaxNode.prototype", "setParallaxArray", 1, px + "setParallaxArray", "s"],
    ["cc.ParallaxNode", "create", 0, px + "create", "S"],

    ["cc.TextFieldTTF.prototype", "getCharCount", 0, tf + "getCharCount", "s"],
    ["cc.TextFieldTTF.prototype", "setCursorChar", 1, tf + "setCursorChar", "s"],
    ["cc.TextFieldTTF.prototype", "setSecureTextEntry", 1, tf + "setSecureTextEntry", "s"],
    ["cc.TextFieldTTF.prototype", "setCursorEnabled", 1, tf + "setCursorEnabled", "s"],
    ["cc.TextFieldTTF.prototype", "getColorSpaceHolder", 0, tf + "getColorSpaceHolder", "s"],
    ["cc.TextFieldTTF.prototype", "initWithPlaceHolder", 3, tf + "initWithPlaceHolder", "o"],
    ["cc.TextFieldTTF.prototype", "appendString", 1, tf + "appendString", "s"],
    ["cc.TextFieldTTF.prototype", "getPasswordTextStyle", 0, tf + "getPasswordTextStyle", "s"],
    ["cc.TextFieldTTF.prototype", "setPasswordTextStyle", 1, tf + "setPasswordTextStyle", "s"],
    ["cc.TextFieldTTF.prototype", "setColorSpaceHolder", 1, tf + "setColorSpaceHolder", "o"],
    ["cc.TextFieldTTF.prototype", "detachWithIME", 0, tf + "detachWithIME", "s"],
    ["cc.TextFieldTTF.prototype", "setPlaceHolder", 1, tf + "setPlaceHolder", "s"],
    ["cc.TextFieldTTF.prototype", "setCursorFromPoint", 2, tf + "setCursorFromPoint", "s"],
    ["cc.TextFieldTTF.prototype", "isSecureTextEntry", 0, tf + "isSecureTextEntry", "s"],
    ["cc.TextFieldTTF.prototype", "getPlaceHolder", 0, tf + "getPlaceHolder", "s"],
    ["cc.TextFieldTTF.prototype", "setCursorPosition", 1, tf + "setCursorPosition", "s"],
    ["cc.TextFieldTTF.prototype", "attachWithIME", 0, tf + "attachWithIME", "s"],
    ["cc.TextFieldTTF", "create", 3, tf + "textFieldWithPlaceHolder", "S"],

    ["cc.BaseLight.prototype", "setEnabled", 1, "js_mosaic_BaseLight_setEnabled", "s", lightSelf],
    ["cc.BaseLight.prototype", "getIntensity", 0, "js_mosaic_BaseLight_getIntensity", "s",
     lightSelf],
    ["cc.BaseLight.prototype", "isEnabled", 0, "js_mosaic_BaseLight_isEnabled", "s", lightSelf],
    ["cc.BaseLight.prototype", "getLightType", 0, "js_mosaic_BaseLight_getLightType", "s",
     lightSelf],
    ["cc.BaseLight.prototype", "setLightFlag", 1, "js_mosaic_BaseLight_setLightFlag", "s",
     lightSelf],
    ["cc.BaseLight.prototype", "setIntensity", 1, "js_mosaic_BaseLight_setIntensity", "s",
     lightSelf],
    ["cc.BaseLight.prototype", "getLightFlag", 0, "js_mosaic_BaseLight_getLightFlag", "s",
     lightSelf],
    ["cc.DirectionLight.prototype", "getDirection", 0, "js_mosaic_DirectionLight_getDirection",
     "s"],
    ["cc.DirectionLight.prototype", "getDirectionInWorld", 0,
     "js_mosaic_DirectionLight_getDirectionInWorld", "s"],
    ["cc.DirectionLight.prototype", "setDirection", 1, "js_mosaic_DirectionLight_setDirection",
     "s"],
    ["cc.DirectionLight", "create", 2, "js_mosaic_DirectionLight_create", "S"],
    ["cc.PointLight.prototype", "getRange", 0, "js_mosaic_PointLight_getRange", "s"],
    ["cc.PointLight.prototype", "setRange", 1, "js_mosaic_PointLight_setRange", "s"],
    ["cc.PointLight", "create", 3, "js_mosaic_PointLight_create", "S"],
    ["cc.SpotLight.prototype", "getRange", 0, "js_mosaic_SpotLight_getRange", "s"],
    ["cc.SpotLight.prototype", "setDirection", 1, "js_mosaic_SpotLight_setDirection", "s"],
    ["cc.SpotLight.prototype", "getCosInnerAngle", 0, "js_mosaic_SpotLight_getCosInnerAngle", "s"],
    ["cc.SpotLight.prototype", "getOuterAngle", 0, "js_mosaic_SpotLight_getOuterAngle", "s"],
    ["cc.SpotLight.prototype", "getInnerAngle", 0, "js_mosaic_SpotLight_getInnerAngle", "s"],
    ["cc.SpotLight.prototype", "getDirection", 0, "js_mosaic_SpotLight_getDirection", "s"],
    ["cc.SpotLight.prototype", "getCosOuterAngle", 0, "js_mosaic_SpotLight_getCosOuterAngle", "s"],
    ["cc.SpotLight.prototype", "setOuterAngle", 1, "js_mosaic_SpotLight_setOuterAngle", "s"],
    ["cc.SpotLight.prototype", "setInnerAngle", 1, "js_mosaic_SpotLight_setInnerAngle", "s"],
    ["cc.SpotLight.prototype", "getDirectionInWorld", 0, "js_mosaic_SpotLight_getDirectionInWorld",
     "s"],
    ["cc.SpotLight.prototype", "setRange", 1, "js_mosaic_SpotLight_setRange", "s"],
    ["cc.SpotLight", "create", 6, "js_mosaic_SpotLight_create", "S"],
    ["cc.AmbientLight", "create", 1, "js_mosaic_AmbientLight_create", "S"],

    ["cc.CameraBackgroundBrush.prototype", "getBrushType", 0,
     "js_mosaic_CameraBackgroundBrush_getBrushType", "s"],
    ["cc.CameraBackgroundBrush.prototype", "drawBackground", 1,
     "js_mosaic_CameraBackgroundBrush_drawBackground", "s"],
    ["cc.CameraBackgroundBrush.prototype", "init", 0, "js_mosaic_CameraBackgroundBrush_init", "s"],
    ["cc.CameraBackgroundBrush.prototype", "isValid", 0, "js_mosaic_CameraBackgroundBrush_isValid",
     "s"],
    ["cc.CameraBackgroundBrush", "createSkyboxBrush", 6,
     "js_mosaic_CameraBackgroundBrush_createSkyboxBrush", "S"],
    ["cc.CameraBackgroundBrush", "createColorBrush", 2,
     "js_mosaic_CameraBackgroundBrush_createColorBrush", "S"],
    ["cc.CameraBackgroundBrush", "createNoneBrush", 0,
     "js_mosaic_CameraBackgroundBrush_createNoneBrush", "S"],
    ["cc.CameraBackgroundBrush", "createDepthBrush", 0,
     "js_mosaic_CameraBackgroundBrush_createDepthBrush", "S"],
    ["cc.CameraBackgroundDepthBrush.prototype", "setDepth", 1,
     "js_mosaic_CameraBackgroundDepthBrush_setDepth", "s"],
    ["cc.CameraBackgroundDepthBrush", "create", 1, "js_mosaic_CameraBackgroundDepthBrush_create",
     "S"],
    ["cc.CameraBackgroundColorBrush.prototype", "setColor", 1,
     "js_mosaic_CameraBackgroundColorBrush_setColor", "s"],
    ["cc.CameraBackgroundColorBrush", "create", 2, "js_mosaic_CameraBackgroundColorBrush_create",
     "S"],
    ["cc.CameraBackgroundSkyBoxBrush.prototype", "setTextureValid", 1,
     "js_mosaic_CameraBackgroundSkyBoxBrush_setTextureValid", "s"],
    ["cc.CameraBackgroundSkyBoxBrush.prototype", "setTexture", 1,
     "js_mosaic_CameraBackgroundSkyBoxBrush_setTexture", "s"],
    ["cc.CameraBackgroundSkyBoxBrush.prototype", "setActived", 1,
     "js_mosaic_CameraBackgroundSkyBoxBrush_setActived", "s"],
    ["cc.CameraBackgroundSkyBoxBrush.prototype", "isActived", 0,
     "js_mosaic_CameraBackgroundSkyBoxBrush_isActived", "s"],
    ["cc.CameraBackgroundSkyBoxBrush", "create", 0, "js_mosaic_CameraBackgroundSkyBoxBrush_create",
     "S"],

    ["cc.TextureCache.prototype", "reloadTexture", 1, tc + "reloadTexture", "s"],
    ["cc.TextureCache.prototype", "unbindAllImageAsync", 0, tc + "unbindAllImageAsync", "s"],
    ["cc.TextureCache.prototype", "removeTextureForKey", 1, tc + "removeTextureForKey", "s"],
    ["cc.TextureCache.prototype", "removeAllTextures", 0, tc + "removeAllTextures", "s"],
    ["cc.TextureCache.prototype", "addImageAsync", 2, tc + "addImageAsync", "s"],
    ["cc.TextureCache.prototype", "getDescription", 0, tc + "getDescription", "s"],
    ["cc.TextureCache.prototype", "getCachedTextureInfo", 0, tc + "getCachedTextureInfo", "s"],
    ["cc.TextureCache.prototype", "addImage", 1, tc + "addImage", "o"],
    ["cc.TextureCache.prototype", "unbindImageAsync", 1, tc + "unbindImageAsync", "s"],
    ["cc.TextureCache.prototype", "getTextureForKey", 1, tc + "getTextureForKey", "s"],
    ["cc.TextureCache.prototype", "getTextureFilePath", 1, tc + "getTextureFilePath", "s"],
    ["cc.TextureCache.prototype", "renameTextureWithKey", 2, tc + "renameTextureWithKey", "s"],
    ["cc.TextureCache.prototype", "removeUnusedTextures", 0, tc + "removeUnusedTextures", "s"],
    ["cc.TextureCache.prototype", "removeTexture", 1, tc + "removeTexture", "s"],
    ["cc.TextureCache.prototype", "waitForQuit", 0, tc + "waitForQuit", "s"],

    ["cc.Device", "setAccelerometerEnabled", 1, "js_mosaic_Device_setAccelerometerEnabled", "S"],
    ["cc.Device", "setAccelerometerInterval", 1, "js_mosaic_Device_setAccelerometerInterval", "S"],
    ["cc.Device", "setKeepScreenOn", 1, "js_mosaic_Device_setKeepScreenOn", "S"],
    ["cc.Device", "vibrate", 1, "js_mosaic_Device_vibrate", "S"],
    ["cc.Device", "getDPI", 0, "js_mosaic_Device_getDPI", "S"],
]));

function lightSelf() { return new cc.PointLight(); }

// The class shapes: parents, "ctor" rows and extend snippets.
[["cc.SpriteBatchNode", "cc.Node", true], ["cc.ProgressTimer", "cc.Node", true],
 ["cc.ProtectedNode", "cc.Node", false], ["cc.RenderTexture", "cc.Node", true],
 ["cc.ParallaxNode", "cc.Node", true], ["cc.TextFieldTTF", "cc.Label", true],
 ["cc.BaseLight", "cc.Node", false], ["cc.DirectionLight", "cc.BaseLight", false],
 ["cc.PointLight", "cc.BaseLight", false], ["cc.SpotLight", "cc.BaseLight", false],
 ["cc.AmbientLight", "cc.BaseLight", false],
 ["cc.CameraBackgroundDepthBrush", "cc.CameraBackgroundBrush", false],
 ["cc.CameraBackgroundColorBrush", "cc.CameraBackgroundDepthBrush", false],
 ["cc.CameraBackgroundSkyBoxBrush", "cc.CameraBackgroundBrush", false]].forEach(function (c) {
    var cls = eval(c[0]);
    var parent = eval(c[1]);
    assert(Object.getPrototypeOf(cls.prototype) === parent.prototype,
           c[0] + " inherits from " + c[1]);
    assertEqual(Object.prototype.hasOwnProperty.call(cls.prototype, "ctor"), c[2],
                c[0] + " has its own ctor row");
    assertEqual(Object.prototype.hasOwnProperty.call(cls, "extend"), c[2],
                c[0] + " has an extend of its own");
});
assertEqual(Object.getPrototypeOf(cc.CameraBackgroundBrush.prototype), Object.prototype,
            "the base brush has no parent");
assertEqual(Object.getPrototypeOf(cc.TextureCache.prototype), Object.prototype,
            "the cache has no parent");
assertEqual(cc.Device.prototype.__is_ref, false);
assertEqual(cc.TextureCache.prototype.__is_ref, true);

// Constructors that refuse, alike: the light base and the device.
[["cc.BaseLight", function () { new cc.BaseLight(); }],
 ["cc.Device", function () { new cc.Device(); }]]
    .forEach(function (r) {
        var error = null;
        try { r[1](); } catch (e) { error = e; }
        assert(error instanceof TypeError, "new " + r[0] + " throws a TypeError");
        assertEqual(error && error.message, r[0] + " cannot be constructed with new");
    });

// SpriteBatchNode: what needs no texture.
var batch = new cc.SpriteBatchNode();
var loose = new cc.Sprite();
surface.check([
    {target: "cc.SpriteBatchNode", name: "createWithTexture", args: [undefined],
     error: surface.processingError(sb + "createWithTexture")},
    {target: "cc.SpriteBatchNode", name: "createWithTexture", args: [{}],
     error: "Invalid Native Object"},
    {target: "cc.SpriteBatchNode", name: "createWithTexture", args: [null, 5], error: null},
    {target: "cc.SpriteBatchNode", name: "create", args: ["a.png", 29, 1],
     error: surface.shortCountError(sb + "create")},
    {target: "cc.SpriteBatchNode.prototype", name: "initWithTexture", args: [],
     error: surface.countError(sb + "initWithTexture", 0, 1)},
    {target: "cc.SpriteBatchNode.prototype", name: "initWithTexture", args: [undefined, undefined],
     error: surface.processingError(sb + "initWithTexture")},
    {target: "cc.SpriteBatchNode.prototype", name: "getTextureAtlas", args: [], error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.SpriteBatchNode.prototype", name: "setTextureAtlas", args: [null], error: null},
    {target: "cc.SpriteBatchNode.prototype", name: "setTextureAtlas", args: [new cc.Node()],
     error: surface.processingError(sb + "setTextureAtlas")},
    {target: "cc.SpriteBatchNode.prototype", name: "addSpriteWithoutQuad", args: [loose, 0, 3],
     self: function () { return batch; },
     error: null, expect: function (r) { return r === batch; }},
    {target: "cc.SpriteBatchNode.prototype", name: "getDescendants", args: [],
     self: function () { return new cc.SpriteBatchNode(); },
     error: null, expect: function (r) { return Array.isArray(r) && r.length === 0; }},
    {target: "cc.SpriteBatchNode.prototype", name: "getDescendants", args: [],
     self: function () { return cc.SpriteBatchNode.prototype; },
     error: surface.invalidNative(sb + "getDescendants")},
]);
var descendants = batch.getDescendants();
assertEqual(descendants.length, 1, "the sprite added without a quad is a descendant");
assert(descendants[0] === loose, "the sprite's own script object comes back");
batch.setBlendFunc({src: 1, dst: 0});
assertEqual(batch.getBlendFunc(), {src: 1, dst: 0});
assertEqual(cc.SpriteBatchNode.createWithTexture(null), null, "no texture, no batch");

// ProgressTimer without a texture: the state round-trips.
var timer = cc.ProgressTimer.create(null);
assert(timer instanceof cc.ProgressTimer, "create(null) makes a timer");
assertEqual(timer.getSprite(), null);
timer.setType(1);
assertEqual(timer.getType(), 1);
timer.setType(7);
assertEqual(timer.getType(), 7, "the type is passed on unchecked");
timer.setPercentage(150);
assertEqual(timer.getPercentage(), 100, "the engine keeps the percentage within 0 to 100");
timer.setBarChangeRate({x: 2, y: -1});
assertEqual(timer.getBarChangeRate(), {x: 2, y: -1});
timer.setMidpoint({x: 0.25, y: 0.75});
assertEqual(timer.getMidpoint(), {x: 0.25, y: 0.75});
timer.setReverseDirection("yes");
assertEqual(timer.isReverseDirection(), true, "a non-empty string is true");
var sprite = new cc.Sprite();
timer.setSprite(sprite);
assert(timer.getSprite() === sprite, "the sprite's own object comes back");
surface.check([
    {target: "cc.ProgressTimer.prototype", name: "setReverseDirection", args: [],
     error: surface.shortCountError(pt + "setReverseDirection")},
    {target: "cc.ProgressTimer", name: "create", args: [],
     error: surface.shortCountError(pt + "create")},
    {target: "cc.ProgressTimer", name: "create", args: [null, null],
     error: surface.shortCountError(pt + "create")},
    {target: "cc.ProgressTimer", name: "create", args: [5],
     error: surface.processingError(pt + "create")},
    {target: "cc.ProgressTimer", name: "create", args: [{}], error: "Invalid Native Object"},
    {target: "cc.ProgressTimer.prototype", name: "setSprite", args: [5],
     error: surface.processingError(pt + "setSprite")},
    {target: "cc.ProgressTimer.prototype", name: "initWithSprite", args: ["x"],
     error: surface.processingError(pt + "initWithSprite")},
]);

// ProtectedNode.
var holder = cc.ProtectedNode.create();
var kid = new cc.Sprite();
holder.addProtectedChild(kid, 2, 42);
assert(holder.getProtectedChildByTag(42) === kid, "the protected sprite's own object");
assertEqual(holder.getProtectedChildByTag(41), null);
assertEqual(holder.removeProtectedChildByTag(41), undefined);
holder.removeProtectedChild(null);
holder.removeProtectedChild(kid);
assertEqual(holder.getProtectedChildByTag(42), null, "removed with one argument");
holder.addProtectedChild(kid);
kid.setTag(7);
holder.removeProtectedChildByTag(7, false);
assertEqual(holder.getProtectedChildByTag(7), null);
holder.addProtectedChild(kid, 1);
holder.reorderProtectedChild(kid, 5);
assertEqual(kid.getLocalZOrder(), 5);
surface.check([
    {target: "cc.ProtectedNode.prototype", name: "addProtectedChild", args: [5],
     error: surface.shortCountError(pn + "addProtectedChild")},
    {target: "cc.ProtectedNode.prototype", name: "addProtectedChild",
     args: [new cc.Node(), 1, 2, 3],
     error: surface.shortCountError(pn + "addProtectedChild")},
    {target: "cc.ProtectedNode.prototype", name: "addProtectedChild", args: [{}],
     error: "Invalid Native Object"},
    {target: "cc.ProtectedNode.prototype", name: "removeProtectedChildByTag", args: [1, true, 3],
     error: surface.countError(pn + "removeProtectedChildByTag", 3, 1)},
    {target: "cc.ProtectedNode.prototype", name: "removeProtectedChildByTag", args: ["x"],
     error: surface.processingError(pn + "removeProtectedChildByTag")},
    {target: "cc.ProtectedNode.prototype", name: "removeProtectedChild", args: [4],
     error: surface.processingError(pn + "removeProtectedChild")},
    {target: "cc.ProtectedNode.prototype", name: "reorderProtectedChild", args: [null, "x"],
     error: surface.processingError(pn + "reorderProtectedChild")},
    {target: "cc.ProtectedNode", name: "create", args: [1],
     error: surface.shortCountError(pn + "create")},
]);

// RenderTexture without GL: state only.
var target = new cc.RenderTexture();
assertEqual(target.getSprite(), null, "no sprite before it is initialised");
assertEqual(target.newImage(), null, "no texture, no image");
target.setClearColor({r: 255, g: 0, b: 0, a: 255});
assertEqual(target.getClearColor(), {r: 255, g: 0, b: 0, a: 255});
target.setClearFlags(4294967295);
assertEqual(target.getClearFlags(), 4294967295, "the mask is unsigned");
target.setClearStencil(3);
assertEqual(target.getClearStencil(), 3);
target.setClearDepth(0.5);
assertEqual(target.getClearDepth(), 0.5);
target.setAutoDraw(true);
assertEqual(target.isAutoDraw(), true);
surface.check([
    {target: "cc.RenderTexture", name: "create", args: [1],
     error: surface.shortCountError(rt + "create")},
    {target: "cc.RenderTexture", name: "create", args: [1, 2, 3, 4, 5],
     error: surface.shortCountError(rt + "create")},
    {target: "cc.RenderTexture", name: "create", args: ["a", "b"],
     error: surface.shortCountError(rt + "create")},
    {target: "cc.RenderTexture.prototype", name: "newImage", args: [true, 1],
     error: surface.countError(rt + "newImage", 2, 0)},
    {target: "cc.RenderTexture.prototype", name: "beginWithClear", args: [0, 0, 0, 0, NaN],
     error: surface.shortCountError(rt + "beginWithClear")},
    {target: "cc.RenderTexture.prototype", name: "beginWithClear", args: [0, 0, 0],
     error: surface.shortCountError(rt + "beginWithClear")},
    {target: "cc.RenderTexture.prototype", name: "beginWithClear", args: [0, 0, 0, 0, 0, 0, 0],
     error: surface.shortCountError(rt + "beginWithClear")},
    {target: "cc.RenderTexture.prototype", name: "clearDepth", args: [NaN],
     error: surface.processingError(rt + "clearDepth")},
    {target: "cc.RenderTexture.prototype", name: "clear", args: [0, NaN, 0, 0],
     error: surface.processingError(rt + "clear")},
    {target: "cc.RenderTexture.prototype", name: "initWithWidthAndHeight", args: [1, 2],
     error: surface.shortCountError(rt + "initWithWidthAndHeight")},
    {target: "cc.RenderTexture.prototype", name: "setSprite", args: [null], error: null},
    {target: "cc.RenderTexture.prototype", name: "saveToFile", args: [],
     error: surface.shortCountError(rt + "saveToFile")},
    {target: "cc.RenderTexture.prototype", name: "saveToFile", args: ["a.png", 1, true, null, 5],
     error: surface.shortCountError(rt + "saveToFile")},
    {target: "cc.RenderTexture.prototype", name: "saveToFile",
     args: ["a.png", undefined, true, null],
     error: surface.shortCountError(rt + "saveToFile")},
    // Without a texture nothing is written, and the result says so.
    {target: "cc.RenderTexture.prototype", name: "saveToFile", args: ["a.png"], error: null,
     expect: function (r) { return r === false; }},
    {target: "cc.RenderTexture.prototype", name: "saveToFile", args: ["a.png"],
     self: function () { return cc.RenderTexture.prototype; },
     error: surface.invalidNative(rt + "saveToFile")},
]);

// ParallaxNode.
var parallax = cc.ParallaxNode.create();
var layerChild = new cc.Node();
parallax.addChild(layerChild, 1, {x: 0.5, y: 0}, {x: 10, y: 20});
assertEqual(parallax.getChildrenCount(), 1);
assertEqual(parallax.getParallaxArray(), null, "the records have no script form");
parallax.removeAllChildrenWithCleanup("");
assertEqual(parallax.getChildrenCount(), 0);
[1, 2, 3].forEach(function (n) {
    var args = [layerChild, 1, {x: 0, y: 0}].slice(0, n);
    surface.check([{target: "cc.ParallaxNode.prototype", name: "addChild", args: args,
                    error: surface.countError(px + "addChild", n, 4)}]);
});
surface.check([
    {target: "cc.ParallaxNode.prototype", name: "getParallaxArray", args: [1],
     error: surface.shortCountError(px + "getParallaxArray")},
    {target: "cc.ParallaxNode.prototype", name: "setParallaxArray", args: [null],
     error: surface.processingError(px + "setParallaxArray")},
    {target: "cc.ParallaxNode.prototype", name: "addChild",
     args: [5, 1, {x: 0, y: 0}, {x: 0, y: 0}],
     error: surface.processingError(px + "addChild")},
    {target: "cc.ParallaxNode", name: "create", args: [1],
     error: surface.shortCountError(px + "create")},
]);

// Lights.
var dir = new cc.DirectionLight();
assertEqual(dir.getIntensity(), 1);
assertEqual(dir.getLightFlag(), 1);
assertEqual(dir.isEnabled(), true);
assertEqual(dir.getLightType(), 0);
dir.setLightFlag(3.9);
assertEqual(dir.getLightFlag(), 3);
var spot = cc.SpotLight.create({x: 0, y: 0, z: -1}, {x: 0, y: 0, z: 0}, {r: 255, g: 255, b: 255},
                               0.5, 1, 100);
assert(spot instanceof cc.SpotLight, "create makes a spot light");
assertEqual(spot.getLightType(), 2);
spot.setInnerAngle(0);
assertEqual(spot.getInnerAngle(), 0);
assertEqual(spot.getCosInnerAngle(), 1);
spot.setRange(7);
assertEqual(spot.getRange(), 7);
var ambient = cc.AmbientLight.create({r: 10, g: 20, b: 30});
assert(ambient instanceof cc.AmbientLight, "an ambient light object");
assertEqual(ambient.getLightType(), 3);
assertEqual(cc.PointLight.create({x: 1, y: 2, z: 3}, {r: 1, g: 2, b: 3}, 9).getRange(), 9);
surface.check([
    {target: "cc.BaseLight.prototype", name: "setLightFlag", args: ["none"], self: lightSelf,
     error: surface.processingError("js_mosaic_BaseLight_setLightFlag")},
    {target: "cc.SpotLight", name: "create",
     args: [{x: 0, y: 0, z: 0}, {x: 0, y: 0, z: 0}, {r: 0, g: 0, b: 0}, 0, 0],
     error: surface.shortCountError("js_mosaic_SpotLight_create")},
    {target: "cc.PointLight", name: "create", args: [{x: 0, y: 0, z: 0}, 5, 1],
     error: surface.processingError("js_mosaic_PointLight_create")},
    {target: "cc.PointLight", name: "create", args: [{x: 0, y: 0}, {r: 0, g: 0, b: 0}, 1],
     error: surface.processingError("js_mosaic_PointLight_create")},
]);

// Brushes: the makers answer the brush's own class.
var depth = cc.CameraBackgroundBrush.createDepthBrush();
assert(depth instanceof cc.CameraBackgroundDepthBrush, "a depth brush object");
assertEqual(depth.getBrushType(), 1);
var none = cc.CameraBackgroundBrush.createNoneBrush();
assertEqual(none.getBrushType(), 0);
assertEqual(Object.getPrototypeOf(none), cc.CameraBackgroundBrush.prototype);
var colour = cc.CameraBackgroundBrush.createColorBrush({r: 255, g: 0, b: 0, a: 255}, 1);
assert(colour instanceof cc.CameraBackgroundColorBrush, "a colour brush object");
assertEqual(colour.getBrushType(), 2);
var sky = cc.CameraBackgroundSkyBoxBrush.create();
assert(sky instanceof cc.CameraBackgroundSkyBoxBrush, "a sky box brush without texture");
assertEqual(sky.getBrushType(), 3);
sky.setTexture(null);
sky.setActived(0);
assertEqual(sky.isActived(), false);
assertEqual(sky.isValid(), false, "an inactive sky box is not valid");
none.drawBackground(null);
surface.check([
    {target: "cc.CameraBackgroundBrush", name: "createDepthBrush", args: [1, 2],
     error: surface.shortCountError("js_mosaic_CameraBackgroundBrush_createDepthBrush")},
    {target: "cc.CameraBackgroundBrush", name: "createSkyboxBrush",
     args: ["a", "b", "c", {}, "e", "f"],
     error: surface.processingError("js_mosaic_CameraBackgroundBrush_createSkyboxBrush")},
    {target: "cc.CameraBackgroundSkyBoxBrush", name: "create", args: ["a", "b", "c", "d", "e"],
     error: surface.shortCountError("js_mosaic_CameraBackgroundSkyBoxBrush_create")},
    {target: "cc.CameraBackgroundSkyBoxBrush", name: "create", args: ["a", "b", "c", {}, "e", "f"],
     error: surface.shortCountError("js_mosaic_CameraBackgroundSkyBoxBrush_create")},
    {target: "cc.CameraBackgroundColorBrush.prototype", name: "setColor", args: [5],
     error: surface.processingError("js_mosaic_CameraBackgroundColorBrush_setColor")},
    {target: "cc.CameraBackgroundBrush.prototype", name: "drawBackground", args: [{}],
     error: "Invalid Native Object"},
    {target: "cc.CameraBackgroundSkyBoxBrush.prototype", name: "setTexture", args: [{}],
     error: "Invalid Native Object"},
]);

// TextureCache: a cache of its own; missing files give null at once.
var cache = new cc.TextureCache();
assertEqual(cache.getTextureForKey("nothing"), null);
assertEqual(cache.addImage("no such file.png"), null);
var called = [];
cache.addImageAsync("no such file.png", function (t) { called.push(t); });
assertEqual(called.length, 1, "a missing file calls back at once");
assertEqual(called[0], null);
cache.addImageAsync("no such file.png", 5);
assertEqual(typeof cache.getCachedTextureInfo(), "string");
surface.check([
    {target: "cc.TextureCache.prototype", name: "addImageAsync",
     args: [{toString: 5, valueOf: 5}, null],
     error: surface.processingError(tc + "addImageAsync")},
    {target: "cc.TextureCache.prototype", name: "addImage", args: [5, "key"],
     error: surface.shortCountError(tc + "addImage")},
    {target: "cc.TextureCache.prototype", name: "addImage", args: [{}, "key"],
     error: "Invalid Native Object"},
    {target: "cc.TextureCache.prototype", name: "addImage", args: [null, "key"], error: null,
     expect: function (r) { return r === null; }},
]);

// Device: statics only.
assertEqual(typeof cc.Device.getDPI(), "number");
cc.Device.setKeepScreenOn(false);
cc.Device.vibrate(0.1);
cc.Device.setAccelerometerInterval(0.5);
