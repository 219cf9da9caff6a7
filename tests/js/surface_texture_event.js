// cc.Texture2D, cc.Touch, cc.Event, cc.EventTouch, cc.ComponentContainer and
// cc.Component as scripts see them.
var surface = require("lib/surface.js");

var shapedRows = [
    ["cc.Texture2D.prototype", "getShaderProgram", 0, "js_mosaic_Texture2D_getGLProgram", "s"],
    ["cc.Texture2D.prototype", "getMaxT", 0, "js_mosaic_Texture2D_getMaxT", "s"],
    ["cc.Texture2D.prototype", "getStringForFormat", 0, "js_mosaic_Texture2D_getStringForFormat",
     "s"],
    ["cc.Texture2D.prototype", "initWithImage", 1, "js_mosaic_Texture2D_initWithImage", "o"],
    ["cc.Texture2D.prototype", "setShaderProgram", 1, "js_mosaic_Texture2D_setGLProgram", "s"],
    ["cc.Texture2D.prototype", "getMaxS", 0, "js_mosaic_Texture2D_getMaxS", "s"],
    ["cc.Texture2D.prototype", "releaseGLTexture", 0, "js_mosaic_Texture2D_releaseGLTexture", "s"],
    ["cc.Texture2D.prototype", "hasPremultipliedAlpha", 0,
     "js_mosaic_Texture2D_hasPremultipliedAlpha", "s"],
    ["cc.Texture2D.prototype", "initWithMipmaps", 5, "js_mosaic_Texture2D_initWithMipmaps", "s"],
    ["cc.Texture2D.prototype", "getPixelsHigh", 0, "js_mosaic_Texture2D_getPixelsHigh", "s"],
    ["cc.Texture2D.prototype", "getBitsPerPixelForFormat", 0,
     "js_mosaic_Texture2D_getBitsPerPixelForFormat", "o"],
    ["cc.Texture2D.prototype", "getName", 0, "js_mosaic_Texture2D_getName", "s"],
    ["cc.Texture2D.prototype", "initWithString", 2, "js_mosaic_Texture2D_initWithString", "o"],
    ["cc.Texture2D.prototype", "setMaxT", 1, "js_mosaic_Texture2D_setMaxT", "s"],
    ["cc.Texture2D.prototype", "getPath", 0, "js_mosaic_Texture2D_getPath", "s"],
    ["cc.Texture2D.prototype", "drawInRect", 1, "js_mosaic_Texture2D_drawInRect", "s"],
    ["cc.Texture2D.prototype", "getContentSize", 0, "js_mosaic_Texture2D_getContentSize", "s"],
    ["cc.Texture2D.prototype", "setAliasTexParameters", 0,
     "js_mosaic_Texture2D_setAliasTexParameters", "s"],
    ["cc.Texture2D.prototype", "setAntiAliasTexParameters", 0,
     "js_mosaic_Texture2D_setAntiAliasTexParameters", "s"],
    ["cc.Texture2D.prototype", "generateMipmap", 0, "js_mosaic_Texture2D_generateMipmap", "s"],
    ["cc.Texture2D.prototype", "getDescription", 0, "js_mosaic_Texture2D_getDescription", "s"],
    ["cc.Texture2D.prototype", "getPixelFormat", 0, "js_mosaic_Texture2D_getPixelFormat", "s"],
    ["cc.Texture2D.prototype", "getContentSizeInPixels", 0,
     "js_mosaic_Texture2D_getContentSizeInPixels", "s"],
    ["cc.Texture2D.prototype", "getPixelsWide", 0, "js_mosaic_Texture2D_getPixelsWide", "s"],
    ["cc.Texture2D.prototype", "drawAtPoint", 1, "js_mosaic_Texture2D_drawAtPoint", "s"],
    ["cc.Texture2D.prototype", "hasMipmaps", 0, "js_mosaic_Texture2D_hasMipmaps", "s"],
    ["cc.Texture2D.prototype", "setMaxS", 1, "js_mosaic_Texture2D_setMaxS", "s"],
    ["cc.Touch.prototype", "getPreviousLocationInView", 0,
     "js_mosaic_Touch_getPreviousLocationInView", "s"],
    ["cc.Touch.prototype", "getLocation", 0, "js_mosaic_Touch_getLocation", "s"],
    ["cc.Touch.prototype", "getDelta", 0, "js_mosaic_Touch_getDelta", "s"],
    ["cc.Touch.prototype", "getStartLocationInView", 0, "js_mosaic_Touch_getStartLocationInView",
     "s"],
    ["cc.Touch.prototype", "getCurrentForce", 0, "js_mosaic_Touch_getCurrentForce", "s"],
    ["cc.Touch.prototype", "getStartLocation", 0, "js_mosaic_Touch_getStartLocation", "s"],
    ["cc.Touch.prototype", "getID", 0, "js_mosaic_Touch_getID", "s"],
    ["cc.Touch.prototype", "setTouchInfo", 3, "js_mosaic_Touch_setTouchInfo", "o"],
    ["cc.Touch.prototype", "getMaxForce", 0, "js_mosaic_Touch_getMaxForce", "s"],
    ["cc.Touch.prototype", "getLocationInView", 0, "js_mosaic_Touch_getLocationInView", "s"],
    ["cc.Touch.prototype", "getPreviousLocation", 0, "js_mosaic_Touch_getPreviousLocation", "s"],
    ["cc.Event.prototype", "isStopped", 0, "js_mosaic_Event_isStopped", "s"],
    ["cc.Event.prototype", "getType", 0, "js_mosaic_Event_getType", "s"],
    ["cc.Event.prototype", "getCurrentTarget", 0, "js_mosaic_Event_getCurrentTarget", "s"],
    ["cc.Event.prototype", "stopPropagation", 0, "js_mosaic_Event_stopPropagation", "s"],
    ["cc.EventTouch.prototype", "getEventCode", 0, "js_mosaic_EventTouch_getEventCode", "s"],
    ["cc.EventTouch.prototype", "setEventCode", 1, "js_mosaic_EventTouch_setEventCode", "s"],
    ["cc.Component.prototype", "setEnabled", 1, "js_mosaic_Component_setEnabled", "s"],
    ["cc.Component.prototype", "setName", 1, "js_mosaic_Component_setName", "s"],
    ["cc.Component.prototype", "isEnabled", 0, "js_mosaic_Component_isEnabled", "s"],
    ["cc.Component.prototype", "getOwner", 0, "js_mosaic_Component_getOwner", "s"],
    ["cc.Component.prototype", "init", 0, "js_mosaic_Component_init", "s"],
    ["cc.Component.prototype", "setOwner", 1, "js_mosaic_Component_setOwner", "s"],
    ["cc.Component.prototype", "getName", 0, "js_mosaic_Component_getName", "s"],
    ["cc.Texture2D", "setDefaultAlphaPixelFormat", 1,
     "js_mosaic_Texture2D_setDefaultAlphaPixelFormat", "S"],
    ["cc.Texture2D", "getDefaultAlphaPixelFormat", 0,
     "js_mosaic_Texture2D_getDefaultAlphaPixelFormat", "S"],
    ["cc.Component", "create", 0, "js_mosaic_Component_create", "S"],
];
shapedRows.forEach(function (r) {
    if (r[0] === "cc.Event.prototype") r[5] = function () { return new cc.Event(6); };
});
surface.check(surface.shaped(shapedRows));
surface.functions("cc.ComponentContainer.prototype",
                  ["visit", "remove", "removeAll", "add", "isEmpty", "getComponent"]);
surface.functions("cc.Component.prototype", ["ctor"]);
assert(!Object.prototype.hasOwnProperty.call(cc.Texture2D.prototype, "ctor"),
       "Texture2D is not extendable");

var tex = "js_mosaic_Texture2D_";
surface.check([
    // The mipmap records have no script form: five arguments always fail.
    {target: "cc.Texture2D.prototype", name: "initWithMipmaps", args: [1, 2, 3, 4, 5],
     error: surface.processingError(tex + "initWithMipmaps")},
    {target: "cc.Texture2D.prototype", name: "initWithMipmaps", args: [1, 2, 3, 4],
     error: surface.countError(tex + "initWithMipmaps", 4, 5)},
    {target: "cc.Texture2D.prototype", name: "initWithImage", args: [null], error: null,
     expect: function (r) { return r === false; }},
    {target: "cc.Texture2D.prototype", name: "initWithImage", args: [{}],
     error: "Invalid Native Object"},
    {target: "cc.Texture2D.prototype", name: "initWithString", args: ["a", "Arial", NaN],
     error: surface.shortCountError(tex + "initWithString")},
    {target: "cc.Texture2D", name: "getDefaultAlphaPixelFormat", args: [1],
     error: surface.shortCountError(tex + "getDefaultAlphaPixelFormat")},
    {target: "cc.Texture2D.prototype", name: "getName", args: [], error: null,
     expect: function (r) { return r === 0; }},
    {target: "cc.Texture2D.prototype", name: "getBitsPerPixelForFormat", args: [2], error: null,
     expect: function (r) { return r === 32; }},
    {target: "cc.Touch.prototype", name: "setTouchInfo", args: [1, NaN, 2],
     error: surface.shortCountError("js_mosaic_Touch_setTouchInfo")},
    {target: "cc.Touch.prototype", name: "setTouchInfo", args: [1, 2, 3, 4],
     error: surface.shortCountError("js_mosaic_Touch_setTouchInfo")},
    {target: "cc.Event.prototype", name: "getCurrentTarget", args: [],
     self: function () { return new cc.Event(6); },
     error: null, expect: function (r) { return r === null; }},
]);

// The default alpha format round-trips through the static pair.
var format = cc.Texture2D.getDefaultAlphaPixelFormat();
cc.Texture2D.setDefaultAlphaPixelFormat(4);
assertEqual(cc.Texture2D.getDefaultAlphaPixelFormat(), 4);
cc.Texture2D.setDefaultAlphaPixelFormat(format);

// Touches: both forms of setTouchInfo, points as new objects every call.
var touch = new cc.Touch();
touch.setTouchInfo(3, 10, 20);
assertEqual(touch.getID(), 3);
assertEqual(touch.getLocationInView(), {x: 10, y: 20});
assertEqual(touch.getCurrentForce(), 0, "the three-number form sets no force");
touch.setTouchInfo(3, 15, 26, 0.5, 1);
assertEqual(touch.getPreviousLocationInView(), {x: 10, y: 20});
assertEqual(touch.getStartLocationInView(), {x: 10, y: 20}, "the start stays with the finger");
assertEqual(touch.getCurrentForce(), 0.5);
assertEqual(touch.getMaxForce(), 1);
assert(touch.getLocationInView() !== touch.getLocationInView(), "a new point each call");

// Events: the constructor converts its type and refuses what is no number.
var failed = "";
try { new cc.Event(); } catch (e) { failed = e.message; }
assertEqual(failed, "js_mosaic_Event_constructor : Error processing arguments");
failed = "";
try { new cc.Event("custom"); } catch (e) { failed = e.message; }
assertEqual(failed, "js_mosaic_Event_constructor : Error processing arguments");
var ev = new cc.Event(6);
assertEqual(ev.getType(), 6);
assertEqual(ev.isStopped(), false);
ev.stopPropagation();
assertEqual(ev.isStopped(), true);
var touchEvent = new cc.EventTouch();
assert(touchEvent instanceof cc.Event, "EventTouch inherits Event");
assertEqual(touchEvent.getType(), 0, "a touch event is of type TOUCH");
touchEvent.setEventCode(2);
assertEqual(touchEvent.getEventCode(), 2);

// Components: the container is made by nodes, never by scripts (its
// refusing constructor is checked from C++, as it stops the script).
var component = cc.Component.create();
assert(component instanceof cc.Component, "create gives a component");
component.setName("mover");
assertEqual(component.getName(), "mover");
assertEqual(component.isEnabled(), true);
component.setEnabled(false);
assertEqual(component.isEnabled(), false);
assertEqual(component.getOwner(), null);
var owner = new cc.Node();
assertEqual(owner.addComponent(component), true);
assertEqual(component.getOwner(), owner, "the owner is the node's own object");
assertEqual(owner.getComponent("mover"), component);
assertEqual(owner.removeComponent("mover"), true);
assertEqual(owner.getComponent("mover"), null);
