// The hand-registered classes (jsb.FinalizeHook, jsb.PolygonInfo,
// jsb.AutoPolygon, cc.EventKeyboard), console.log and the script-component
// functions.
var surface = require("lib/surface.js");

assertEqual(typeof jsb.FinalizeHook, "function");
surface.functions("jsb.PolygonInfo.prototype",
                  ["getArea", "getTrianglesCount", "getTriaglesCount", "getVertCount"]);
surface.functions("jsb.AutoPolygon", ["generatePolygon"]);
surface.functions("cc.ComponentJS", ["create"]);
surface.functions("cc.ComponentJS.prototype", ["getScriptObject", "ctor"]);
assert(cc.ComponentJS.prototype.getName === cc.Component.prototype.getName,
       "ComponentJS inherits Component");
assert(!Object.prototype.hasOwnProperty.call(cc.ComponentJS, "extend"), "no extend of its own");

var gp = "js_mosaic_AutoPolygon_generatePolygon";
surface.check([
    {target: "jsb.AutoPolygon", name: "generatePolygon", args: [], nargs: 1,
     error: surface.shortCountError(gp)},
    {target: "jsb.AutoPolygon", name: "generatePolygon",
     args: ["a.png", {x: 0, y: 0, width: 1, height: 1}, 2, 0.1, 5],
     error: surface.shortCountError(gp)},
    {target: "jsb.AutoPolygon", name: "generatePolygon",
     args: ["a.png", {x: 0, y: 0, width: 1, height: 1}, NaN],
     error: surface.processingError(gp)},
    {target: "jsb.PolygonInfo.prototype", name: "getArea", args: [1],
     error: surface.countError("js_mosaic_PolygonInfo_getArea", 1, 0)},
    {target: "jsb.PolygonInfo.prototype", name: "getVertCount", args: [],
     self: function () { return Object.create(jsb.PolygonInfo.prototype); },
     error: surface.invalidNative("js_mosaic_PolygonInfo_getVertCount")},
    {target: "console", name: "log", args: [1, 2], error: null},
    {target: "console", name: "log", args: [{}], error: null},
    {target: "console", name: "log", args: [], error: null},
    {target: "console", name: "log", args: [42], error: null},
    {target: "console", name: "log", args: ["a line"], error: null},
    {target: "cc.ComponentJS", name: "create", args: [],
     error: "js_mosaic_ComponentJS_create : wrong number of arguments"},
]);

// PolygonInfo: an empty value object, its accessors convert.
var info = new jsb.PolygonInfo();
assertEqual(info.rect, {x: 0, y: 0, width: 0, height: 0});
assertEqual(info.filename, "");
assertEqual(info.__nativeObj, true);
info.filename = 5;
assertEqual(info.filename, "5", "a number is stored as its text");
info.rect = {x: 1, y: 2, width: 3, height: 4};
assertEqual(info.rect, {x: 1, y: 2, width: 3, height: 4});
info.rect = 7;
assertEqual(info.rect, {x: 1, y: 2, width: 3, height: 4},
            "a value that is no rectangle changes nothing");
assertEqual(info.getVertCount(), 0);
assertEqual(info.getTrianglesCount(), info.getTriaglesCount());
assert(jsb.PolygonInfo.prototype.getTriaglesCount === jsb.PolygonInfo.prototype.getTrianglesCount,
       "the second name is the same function");
var threw = "";
try { Object.getOwnPropertyDescriptor(jsb.PolygonInfo.prototype, "rect").get.call({}); } catch (e) {
    threw = e.message;
}
assertEqual(threw, "js_get_PolygonInfo_rect : Invalid native object.");

// AutoPolygon needs a file name.
threw = "";
try { new jsb.AutoPolygon(); } catch (e) { threw = e.message; }
assertEqual(threw, "js_mosaic_AutoPolygon_constructor : Error processing arguments");

// EventKeyboard: the key code from parseKeyCode, pressed from the second argument.
var up = new cc.EventKeyboard("escape");
assert(up instanceof cc.Event, "a keyboard event is an event");
assertEqual(up.getType(), 1, "of type KEYBOARD");
threw = "";
try { new cc.EventKeyboard("no such key"); } catch (e) { threw = e.message; }
assertEqual(threw, "js_mosaic_EventKeyboard_constructor : Error processing arguments");
var saved = globalThis.parseKeyCode;
delete globalThis.parseKeyCode;
threw = "";
try { new cc.EventKeyboard(6); } catch (e) { threw = e.message; }
assertEqual(threw, "js_mosaic_EventKeyboard_constructor : Error processing arguments",
            "no parseKeyCode, no code");
globalThis.parseKeyCode = saved;

// A finalize hook with a plain owner, or none, is harmless: collecting it
// touches no engine object.
var bystander = new cc.Node();
bystander.retain();
bystander.setTag(41);
(function () {
    new jsb.FinalizeHook({});
    new jsb.FinalizeHook();
})();
garbageCollect();
assert(__isObjectValid(bystander),
       "a bound object outlives the collection of hooks without a bound owner");
assertEqual(bystander.getTag(), 41, "and keeps its state");
bystander.release();

// A component on a missing script has no script object.
assertEqual(cc.ComponentJS.create("no/such/script.js"), null);
