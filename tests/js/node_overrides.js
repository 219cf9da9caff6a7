// The hand-written node functions: reference counting, the life-cycle super
// calls of script overrides, setters taking an object or two numbers, world
// conversions with an optional point, Scene.init and the touch list.
var surface = require("lib/surface.js");

surface.functions("cc.Node.prototype",
                  ["retain", "release", "onEnter", "onExit", "onEnterTransitionDidFinish",
                                        "onExitTransitionDidStart", "cleanup", "setPosition",
                                        "setContentSize",
                   "setAnchorPoint", "setColor", "convertToWorldSpace",
                   "convertToWorldSpaceAR"]);
["cc.EventListener", "cc.Touch", "cc.Scheduler", "cc.Texture2D", "cc.Action", "cc.Animation",
 "cc.SpriteFrame"].forEach(function (c) {
    surface.functions(c + ".prototype", ["retain", "release"]);
});
surface.functions("cc.EventTouch.prototype", ["getTouches", "setTouches"]);
surface.functions("cc.Scene.prototype", ["init"]);
surface.functions("cc", ["glEnableVertexAttribs"]);
assertEqual(typeof garbageCollect, "function");

function bare() { return Object.create(cc.Node.prototype); }
surface.check([
    {target: "cc.Node.prototype", name: "setPosition", args: [1, 2, 3], nargs: 1,
     error: surface.shortCountError("js_mosaic_CCNode_setPosition")},
    {target: "cc.Node.prototype", name: "setPosition", args: [1, 2], self: bare,
     error: surface.invalidNative("js_mosaic_CCNode_setPosition")},
    // A number without a reading is refused, not stored as NaN.
    {target: "cc.Node.prototype", name: "setPosition", args: ["a", 2],
     error: surface.shortCountError("js_mosaic_CCNode_setPosition")},
    {target: "cc.Node.prototype", name: "setContentSize", args: [10, "20"], error: null,
     expect: function (r, n) { return n.getContentSize().height === 20 &&
                                      n.getContentSize().width === 10; }},
    {target: "cc.Node.prototype", name: "setContentSize", args: [],
     error: surface.shortCountError("js_mosaic_CCNode_setContentSize")},
    {target: "cc.Node.prototype", name: "setAnchorPoint", args: [{x: 0.25, y: 0.75}], error: null,
     expect: function (r, n) { var a = n.getAnchorPoint(); return a.x === 0.25 && a.y === 0.75; }},
    {target: "cc.Node.prototype", name: "setColor", args: [],
     error: surface.countError("js_mosaic_Node_setColor", 0, 1)},
    {target: "cc.Node.prototype", name: "setColor", args: [{r: 1, g: 2, b: 3}], self: bare,
     error: surface.invalidNative("js_mosaic_Node_setColor")},
    {target: "cc.Node.prototype", name: "setColor", args: [{r: 10, g: 20, b: 30, a: 40}],
     error: null,
     expect: function (r, n) { var c = n.getColor();
         return c.r === 10 && c.g === 20 && c.b === 30 && n.getOpacity() === 255; }},
    {target: "cc.Node.prototype", name: "convertToWorldSpace", args: [1, 2],
     error: surface.countError("js_mosaic_CCNode_convertToWorldSpace", 2, 0)},
    {target: "cc.Node.prototype", name: "convertToWorldSpaceAR", args: [{x: NaN, y: 0}],
     error: surface.processingError("js_mosaic_CCNode_convertToWorldSpaceAR")},
    {target: "cc.Node.prototype", name: "onEnter", args: [], self: bare,
     error: surface.invalidNative("js_mosaic_Node_onEnter")},
    {target: "cc.Node.prototype", name: "retain", args: [], self: bare,
     error: surface.invalidNative("js_mosaic_retain")},
    {target: "cc.Scene.prototype", name: "init", args: [1],
     error: surface.countError("js_mosaic_Scene_init", 1, 0)},
    {target: "cc.Scene.prototype", name: "init", args: [], error: null,
     expect: function (r) { return r === true; }},
    {target: "cc.EventTouch.prototype", name: "getTouches", args: [1],
     error: surface.countError("js_mosaic_EventTouch_getTouches", 1, 0)},
    {target: "cc.EventTouch.prototype", name: "setTouches", args: [],
     error: surface.countError("js_mosaic_EventTouch_setTouches", 0, 1)},
    {target: "cc", name: "glEnableVertexAttribs", args: [],
     error: "wrong number of arguments: 0, was expecting 1"},
]);

// Both forms of setPosition have the same effect.
var a = new cc.Node();
var b = new cc.Node();
a.setPosition(10, 20);
b.setPosition({x: 10, y: 20});
assertEqual(a.getPosition(), b.getPosition());
assertEqual(a.getPosition(), {x: 10, y: 20});

// World space: the origin without an argument, a point with one.
var parent = new cc.Node();
parent.setPosition(100, 50);
var child = new cc.Node();
child.setPosition(5, 6);
parent.addChild(child);
assertEqual(child.convertToWorldSpace(), {x: 105, y: 56});
assertEqual(child.convertToWorldSpace({x: 1, y: 1}), {x: 106, y: 57});
child.setContentSize(10, 10);
child.setAnchorPoint(0.5, 0.5);
assertEqual(child.convertToWorldSpaceAR(), {x: 105, y: 56}, "the anchor point is the origin of AR");

// A script override of onEnter calling its super runs the native step once,
// whether the engine or the script starts it.
var Hero = cc.Node.extend({
    ctor: function () {
        this._super();
        this.entered = 0;
        this.exited = 0;
    },
    onEnter: function () {
        this.entered += 1;
        this._super();
    },
    onExit: function () {
        this.exited += 1;
        this._super();
    },
});
var hero = new Hero();
var kid = new cc.Node();
hero.addChild(kid);
var root = new cc.Node();
root.addChild(hero);
root.onEnter();
assertEqual(hero.entered, 1, "the engine's onEnter reached the override once");
assertEqual(hero.isRunning(), true, "the native onEnter ran through _super");
assertEqual(kid.isRunning(), true, "and entered the children");
root.onExit();
assertEqual(hero.exited, 1);
assertEqual(hero.isRunning(), false);

// Reference counts from scripts.
var counted = new cc.Node();
counted.retain();
counted.release();
assertEqual(counted.getTag(), -1, "retain then release keeps the native");

// The touch list: only bound touches, in order.
var event = new cc.EventTouch();
var t1 = new cc.Touch();
var t2 = new cc.Touch();
t1.setTouchInfo(1, 1, 1);
t2.setTouchInfo(2, 2, 2);
event.setTouches([t1, {}, new cc.Node(), t2]);
var list = event.getTouches();
assertEqual(list.length, 2, "plain objects and other classes are skipped");
assert(list[0] === t1 && list[1] === t2, "the touches' own objects, in order");

garbageCollect();
assertEqual(hero.entered, 1, "script objects survive a collection");
