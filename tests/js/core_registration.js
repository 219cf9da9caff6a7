// What the two core registration callbacks leave behind: the namespace
// keeps what the start-up scripts put there, classes hang off their parents,
// and the hand-written functions carry their attributes.
assertEqual(typeof cc.Class, "function", "cc from the start-up scripts keeps its properties");
assertEqual(typeof cc.Class.extend, "function");
assertEqual(typeof cc.math, "object", "cc.math exists");
assertEqual(typeof jsb.FinalizeHook, "function");

// Parents before children: each prototype inherits its parent's.
[["Scene", "Node"], ["NodeRGBA", "Node"], ["Sprite", "Node"], ["EventTouch", "Event"],
 ["EventKeyboard", "Event"],
 ["ComponentJS", "Component"]].forEach(function (pair) {
    assertEqual(Object.getPrototypeOf(cc[pair[0]].prototype), cc[pair[1]].prototype,
                "cc." + pair[0] + " inherits cc." + pair[1]);
});
[["Texture2D"], ["Touch"], ["Event"], ["Director"], ["GLView"], ["Image"], ["SpriteFrame"],
 ["Animation"],
 ["SpriteFrameCache"], ["AnimationCache"], ["Node"]].forEach(function (one) {
    assertEqual(Object.getPrototypeOf(cc[one[0]].prototype), Object.prototype,
                "cc." + one[0] + " has no bound parent");
});

// Attributes: R read-only and permanent, E enumerable and permanent, P
// permanent only.
function attrs(obj, name) {
    var d = Object.getOwnPropertyDescriptor(obj, name);
    if (!d) return "missing";
    return (d.writable ? "w" : "-") + (d.enumerable ? "e" : "-") + (d.configurable ? "c" : "-");
}
[[cc, "glEnableVertexAttribs", "---"],
 [this, "garbageCollect", "---"],
 [console, "log", "w--"],
 [cc.Node.prototype, "onEnter", "we-"],
 [cc.Node.prototype, "setPosition", "we-"],
 [cc.Node.prototype, "retain", "we-"],
 [cc.Scene.prototype, "init", "we-"],
 [cc.EventTouch.prototype, "getTouches", "we-"],
 [cc.ComponentJS, "create", "---"],
 [cc.ComponentJS.prototype, "getScriptObject", "we-"],
 [cc.Node.prototype, "addChild", "we-"],
].forEach(function (row) {
    assertEqual(attrs(row[0], row[1]), row[2], row[1]);
});

var before = cc.glEnableVertexAttribs;
cc.glEnableVertexAttribs = function () {};
assert(cc.glEnableVertexAttribs === before, "a read-only function is not replaced by assignment");
var log = console.log;
console.log = function () {};
assert(console.log !== log, "console.log can be replaced");
console.log = log;

