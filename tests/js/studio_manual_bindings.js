// The hand-written part of "ccs": the field properties of the armature data
// records, the event-callback setters and the asynchronous loader's
// argument checks, with their error texts.
var thrown = require("lib/thrown.js");

// --- numeric and truth fields -------------------------------------------------------

var base = ccs.BaseData.create();
base.x = 5;
base.a = 127.9;
base.zOrder = -2.7;
base.isUseColorInfo = "yes";
base.scaleX = "0.5";
[
    ["a float field", base.x, 5],
    ["an integer field truncates", base.a, 127],
    ["toward zero", base.zOrder, -2],
    ["a truth field", base.isUseColorInfo, true],
    ["a numeric string", base.scaleX, 0.5],
    ["an untouched default", base.r, 255]
].forEach(function (c) {
    assertEqual(c[1], c[2], c[0]);
});
assertEqual(thrown(function () { base.y = "abc"; }),
            "js_set_BaseData_y : Error processing arguments",
            "a value that is no number");
assertEqual(base.y, 0, "the failed assignment left the field");
var baseProperties = ["x", "y", "zOrder", "skewX", "skewY", "scaleX", "scaleY", "tweenRotate",
                      "isUseColorInfo",
                      "a", "r", "g", "b"];
assertEqual(Object.keys(ccs.BaseData.prototype).filter(
    function (k) { return baseProperties.indexOf(k) >= 0; })
                .join(" "), baseProperties.join(" "), "the BaseData properties in their order");
var descriptor = Object.getOwnPropertyDescriptor(ccs.BaseData.prototype, "x");
assertEqual([typeof descriptor.get, typeof descriptor.set, descriptor.enumerable,
             descriptor.configurable].join(),
            "function,function,true,false", "an enumerable, permanent accessor");

// `this` without a record: the accessor's own text, and another class is no
// record of this one.
[
    ["the prototype", function () { return ccs.BaseData.prototype.x; },
     "js_get_BaseData_x : Invalid native object."],
    ["a plain object", function () { descriptor.set.call({}, 1); },
     "js_set_BaseData_x : Invalid native object."],
    ["a node", function () { descriptor.get.call(new cc.Node()); },
     "js_get_BaseData_x : Invalid native object."],
    ["a movement as texture data", function () {
        Object.getOwnPropertyDescriptor(ccs.TextureData.prototype,
                                        "name").get.call(ccs.MovementData.create());
    }, "js_get_TextureData_name : Invalid native object."]
].forEach(function (c) {
    assertEqual(thrown(c[1]), c[2], "this = " + c[0]);
});

// --- strings and lists ----------------------------------------------------------------

var movement = ccs.MovementData.create();
movement.name = 7;
movement.duration = 12.5;
movement.loop = 0;
movement.tweenEasing = 3;
assertEqual([movement.name, movement.duration, movement.loop, movement.tweenEasing].join(),
            "7,12,false,3",
            "movement fields");
assertEqual(thrown(function () { movement.name = null; }),
            "js_set_MovementData_name : Error processing arguments",
            "a name that is no text");
assertEqual(movement.name, "7", "the name stays");

var animation = ccs.AnimationData.create();
animation.name = "hero";
animation.movementNames = ["walk", "run"];
assertEqual(animation.movementNames.join(), "walk,run", "movement names");
assertEqual(thrown(function () { animation.movementNames = 3; }),
            "js_set_AnimationData_movementNames : Error processing arguments.",
            "names that are no list");
var walk = ccs.MovementData.create();
walk.name = "walk";
var run = ccs.MovementData.create();
run.name = "run";
animation.movementDataDic = {walk: walk, run: run};
var dic = animation.movementDataDic;
assertEqual(Object.keys(dic).sort().join(), "run,walk", "exactly the two movements");
assertEqual(dic.walk, walk, "the movement's own object");
animation.movementDataDic = undefined;
assertEqual(Object.keys(animation.movementDataDic).length, 2, "undefined changes nothing");
[
    ["a number", 3, "js_set_AnimationData_movementDataDic: the js value is not an object."],
    ["a number inside", {walk: walk, bad: 3},
     "js_set_AnimationData_movementDataDic : Error processing arguments."],
    ["an unbound object inside", {bad: {}},
     "js_set_AnimationData_movementDataDic : Invalid Native Object."],
    ["another class inside", {bad: ccs.BaseData.create()},
     "js_set_AnimationData_movementDataDic : Error processing arguments."]
].forEach(function (c) {
    assertEqual(thrown(function () { animation.movementDataDic = c[1]; }), c[2],
                "movementDataDic of " + c[0]);
    assertEqual(Object.keys(animation.movementDataDic).sort().join(), "run,walk",
                c[0] + " leaves the old map");
});

var contour = ccs.ContourData.create();
contour.vertextList = [{x: 1, y: 2}, "not a point", {x: 3}];
assertEqual(JSON.stringify(contour.vertextList), '[{"x":1,"y":2}]',
            "points are kept, other elements skipped");
var contourError = null;
try {
    contour.vertextList = {x: 1, y: 2};
} catch (e) {
    contourError = e;
}
assert(contourError instanceof TypeError, "a vertex list that is no array is a TypeError");
assertEqual(contour.vertextList.length, 1, "and changes nothing");

var texture = ccs.TextureData.create();
texture.width = 64.5;
texture.pivotX = "0.25";
texture.name = "hero.png";
assertEqual([texture.width, texture.pivotX, texture.name].join(), "64.5,0.25,hero.png",
            "texture fields");
var other = ccs.ContourData.create();
texture.contourDataList = [contour, other];
var contours = texture.contourDataList;
assertEqual(contours.length, 2, "exactly two contours");
assert(contours[0] === contour && contours[1] === other, "the contours' own objects");
[
    ["a number inside", [contour, 3],
     "js_set_TextureData_contourDataList : Error processing arguments"],
    ["an unbound object inside", [{}], "Invalid Native Object"],
    ["another class inside", [movement],
     "js_set_TextureData_contourDataList : Error processing arguments"]
].forEach(function (c) {
    assertEqual(thrown(function () { texture.contourDataList = c[1]; }), c[2],
                "contourDataList of " + c[0]);
    assertEqual(texture.contourDataList.length, 2, c[0] + " leaves the old list");
});
var listError = null;
try {
    texture.contourDataList = contour;
} catch (e) {
    listError = e;
}
assert(listError instanceof TypeError, "a contour list that is no array is a TypeError");
texture.contourDataList = [];
assertEqual(texture.contourDataList.length, 0, "an empty list empties");

// --- callback setters and the asynchronous loader -------------------------------------

var armatureAnimation = ccs.ArmatureAnimation.create(null);
var manager = ccs.ArmatureDataManager.getInstance();
[
    ["movement callback without arguments",
     function () { armatureAnimation.setMovementEventCallFunc(); },
     "Invalid number of arguments"],
    ["movement callback with three", function () {
        armatureAnimation.setMovementEventCallFunc(function () {}, null, 1);
    }, "Invalid number of arguments"],
    ["frame callback without arguments", function () { armatureAnimation.setFrameEventCallFunc(); },
     "Invalid number of arguments"],
    ["a null callback with three arguments only clears", function () {
        armatureAnimation.setFrameEventCallFunc(null, 1, 2);
    }, null],
    ["a callback with its this",
     function () { armatureAnimation.setMovementEventCallFunc(function () {}, {}); }, null],
    ["a callback replaced",
     function () { armatureAnimation.setMovementEventCallFunc(function () {}); }, null],
    ["this = a bone", function () {
        ccs.ArmatureAnimation.prototype.setMovementEventCallFunc.call(ccs.BaseData.create(),
                                                                      function () {});
    }, "Invalid Native Object"],
    ["async load with four",
     function () { manager.addArmatureFileInfoAsync("a", "b", "c", function () {}); },
     "Invalid number of arguments"],
    ["async load on another class", function () {
        ccs.ArmatureDataManager.prototype.addArmatureFileInfoAsync.call(movement, "a.json", null,
                                                                        null);
    }, "Invalid Native Object"]
].forEach(function (c) {
    assertEqual(thrown(c[1]), c[2], c[0]);
});
assertEqual(
    thrown(function () { ccs.ColliderBody.prototype.getCalculatedVertexList.call(contour); }),
            "Invalid Native Object", "getCalculatedVertexList on another class");
