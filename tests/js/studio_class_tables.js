// Every class of "ccs" as scripts see it: the registration order, the place
// in the class chain, the markers, extend, and the own functions with their
// lengths; then the error texts the binding pattern gives, one table per
// kind of failure.
var classTable = require("lib/class_table.js");
var thrown = require("lib/thrown.js");

var P = "js_mosaic_studio_";

// --- the namespace: 46 classes in their fixed order -------------------------

var ORDER = ["BoneNode", "SkeletonNode", "Frame", "ScaleFrame", "ProcessBase", "Tween",
             "ContourData", "ComAudio",
    "ActionTimeline", "InnerActionFrame", "ActionTimelineData", "MovementData",
             "ArmatureDataManager", "ColorFrame",
    "ZOrderFrame", "Timeline", "ColliderBody", "InputDelegate", "ComController",
             "DecorativeDisplay", "SkewFrame",
    "RotationSkewFrame", "ColliderFilter", "VisibleFrame", "PositionFrame", "RotationFrame",
             "ColliderDetector",
    "BatchNode", "ActionObject", "Skin", "EventFrame", "ComRender", "DisplayManager",
             "ArmatureAnimation", "Armature",
    "ActionManager", "Bone", "ComAttribute", "TextureData", "BlendFuncFrame", "AlphaFrame",
             "ComExtensionData",
    "AnimationData", "AnchorPointFrame", "TextureFrame", "BaseData"];
assertEqual(ORDER.length, 46, "46 classes");
var constructors = Object.getOwnPropertyNames(ccs).filter(
    function (k) { return typeof ccs[k] === "function"; });
assertEqual(constructors.join(" "), ORDER.join(" "),
            "ccs holds the constructors in registration order");

// The armature classes' place in the chain (their functions and texts are
// checked with the armature bindings).
[["ProcessBase", null], ["Tween", "ccs.ProcessBase"], ["ContourData", null], ["MovementData", null],
 ["ArmatureDataManager", null], ["ColliderBody", null], ["DecorativeDisplay", null],
 ["ColliderFilter", null],
 ["ColliderDetector", null], ["BatchNode", "cc.Node"], ["Skin", "cc.Sprite"],
 ["DisplayManager", null],
 ["ArmatureAnimation", "ccs.ProcessBase"], ["Armature", "cc.Node"], ["Bone", "cc.Node"],
 ["TextureData", null],
 ["AnimationData", null], ["BaseData", null]].forEach(function (row) {
    var parent = row[1] === null ? Object.prototype : eval(row[1]).prototype;
    assert(Object.getPrototypeOf(ccs[row[0]].prototype) === parent,
           row[0] + " inherits from " + row[1]);
    assertEqual(typeof ccs[row[0]].extend === "function", row[0] === "Armature",
                row[0] + ".extend");
});

// --- the classes of this module ----------------------------------------------

var FRAME = "clone/0 setTweenType/1 setNode/1 setTimeline/1 isEnterWhenPassed/0 getTweenType/0 " +
            "getFrameIndex/0 apply/1 isTween/0 setFrameIndex/1 setTween/1 getTimeline/0 " +
            "getNode/0 setEasingParams/1 getEasingParams/0";
var ACTION_TIMELINE = "setFrameEventCallFunc/1 clearFrameEndCallFuncs/0 " +
                      "setAnimationEndCallFunc/2 addTimeline/1 getCurrentFrame/0 getStartFrame/0 " +
                      "pause/0 start/0 init/0 removeTimeline/1 setLastFrameCallFunc/1 " +
                      "isAnimationInfoExists/1 getTimelines/0 play/2 getAnimationInfo/1 resume/0 " +
                      "addFrameEndCallFunc/3 removeAnimationInfo/1 getTimeSpeed/0 " +
                      "addAnimationInfo/1 getDuration/0 gotoFrameAndPause/1 isPlaying/0 " +
                      "removeFrameEndCallFuncs/1 gotoFrameAndPlay/1 clearFrameEventCallFunc/0 " +
                      "getEndFrame/0 setTimeSpeed/1 clearLastFrameCallFunc/0 setDuration/1 " +
                      "setCurrentFrame/1 removeFrameEndCallFunc/2";
var BONE_NODE = "getDebugDrawWidth/0 getChildBones/0 getBlendFunc/0 getAllSubBones/0 " +
                "setBlendFunc/1 setDebugDrawEnabled/1 getVisibleSkinsRect/0 getAllSubSkins/0 " +
                "displaySkin/2 isDebugDrawEnabled/0 addSkin/2 getRootSkeletonNode/0 " +
                "setDebugDrawLength/1 getSkins/0 getVisibleSkins/0 setDebugDrawWidth/1 " +
                "getDebugDrawLength/0 setDebugDrawColor/1 getDebugDrawColor/0 ctor/0";
var COM_AUDIO = "stopAllEffects/0 getEffectsVolume/0 stopEffect/1 getBackgroundMusicVolume/0 " +
                "willPlayBackgroundMusic/0 setBackgroundMusicVolume/1 end/0 start/0 " +
                "stopBackgroundMusic/0 pauseBackgroundMusic/0 isBackgroundMusicPlaying/0 " +
                "isLoop/0 resumeAllEffects/0 pauseAllEffects/0 preloadBackgroundMusic/1 " +
                "playBackgroundMusic/0 stop/0 playEffect/0 preloadEffect/1 setLoop/1 " +
                "unloadEffect/1 rewindBackgroundMusic/0 pauseEffect/1 resumeBackgroundMusic/0 " +
                "setFile/1 setEffectsVolume/1 getFile/0 resumeEffect/1";
var ACTION_OBJECT = "setCurrentTime/1 pause/0 setName/1 setUnitTime/1 getTotalTime/0 getName/0 " +
                    "stop/0 play/0 getCurrentTime/0 removeActionNode/1 getLoop/0 " +
                    "initWithBinary/3 addActionNode/1 getUnitTime/0 isPlaying/0 " +
                    "updateToFrameByTime/1 setLoop/1 simulationActionUpdate/1";

var CLASSES = [
    {name: "Frame", parent: null, methods: FRAME, create: null},
    {name: "VisibleFrame", parent: "ccs.Frame", methods: "isVisible/0 setVisible/1"},
    {name: "TextureFrame", parent: "ccs.Frame", methods: "getTextureName/0 setTextureName/1"},
    {name: "RotationFrame", parent: "ccs.Frame", methods: "setRotation/1 getRotation/0"},
    {name: "SkewFrame", parent: "ccs.Frame",
     methods: "getSkewY/0 setSkewX/1 setSkewY/1 getSkewX/0"},
    {name: "RotationSkewFrame", parent: "ccs.SkewFrame", methods: ""},
    {name: "PositionFrame", parent: "ccs.Frame",
     methods: "getX/0 getY/0 setPosition/1 setX/1 setY/1 getPosition/0"},
    {name: "ScaleFrame", parent: "ccs.Frame",
     methods: "setScaleY/1 setScaleX/1 getScaleY/0 getScaleX/0 setScale/1"},
    {name: "AnchorPointFrame", parent: "ccs.Frame", methods: "setAnchorPoint/1 getAnchorPoint/0"},
    {name: "InnerActionFrame", parent: "ccs.Frame",
     methods: "getEndFrameIndex/0 getStartFrameIndex/0 getInnerActionType/0 setEndFrameIndex/1 " +
              "setEnterWithName/1 setSingleFrameIndex/1 setStartFrameIndex/1 " +
              "getSingleFrameIndex/0 setInnerActionType/1 setAnimationName/1"},
    {name: "ColorFrame", parent: "ccs.Frame", methods: "getColor/0 setColor/1"},
    {name: "AlphaFrame", parent: "ccs.Frame", methods: "getAlpha/0 setAlpha/1"},
    {name: "EventFrame", parent: "ccs.Frame", methods: "setEvent/1 init/0 getEvent/0"},
    {name: "ZOrderFrame", parent: "ccs.Frame", methods: "getZOrder/0 setZOrder/1"},
    {name: "BlendFuncFrame", parent: "ccs.Frame", methods: "getBlendFunc/0 setBlendFunc/1"},
    {name: "Timeline", parent: null,
     methods: "clone/0 gotoFrame/1 setNode/1 getActionTimeline/0 insertFrame/2 setActionTag/1 " +
              "addFrame/1 getFrames/0 getActionTag/0 getNode/0 removeFrame/1 setActionTimeline/1 " +
              "stepToFrame/1"},
    {name: "ActionTimelineData", parent: null, methods: "setActionTag/1 init/1 getActionTag/0",
     create: 1},
    {name: "ActionTimeline", parent: "cc.Action", methods: ACTION_TIMELINE},
    {name: "BoneNode", parent: "cc.Node", extend: true, methods: BONE_NODE},
    {name: "SkeletonNode", parent: "ccs.BoneNode", extend: true,
     methods: "getBoneNode/1 changeSkins/1 addSkinGroup/2 getAllSubBonesMap/0 ctor/0"},
    {name: "ComExtensionData", parent: "cc.Component",
     methods: "setActionTag/1 getCustomProperty/0 getActionTag/0 setCustomProperty/1"},
    {name: "ComAttribute", parent: "cc.Component",
     methods: "getFloat/1 getBool/1 getString/1 setFloat/2 setString/2 setInt/2 parse/1 getInt/1 " +
              "setBool/2"},
    {name: "ComAudio", parent: "cc.Component", methods: COM_AUDIO},
    {name: "InputDelegate", parent: null, isRef: false, create: null,
     methods: "isAccelerometerEnabled/0 setKeypadEnabled/1 getTouchMode/0 " +
              "setAccelerometerEnabled/1 isKeypadEnabled/0 isTouchEnabled/0 setTouchPriority/1 " +
              "getTouchPriority/0 setTouchEnabled/1 setTouchMode/1"},
    {name: "ComController", parent: "cc.Component", extend: true, methods: "ctor/0"},
    {name: "ComRender", parent: "cc.Component", methods: "setNode/1 getNode/0"},
    {name: "ActionObject", parent: null, methods: ACTION_OBJECT, create: null},
    {name: "ActionManager", className: "ActionManagerEx", parent: null, create: null,
     methods: "stopActionByName/2 getActionByName/2 initWithBinary/4 playActionByName/2 " +
              "releaseActions/0 initWithDictionaryEx/3"}
];

CLASSES.forEach(function (row) {
    if (row.extend === undefined) row.extend = false;
    var found = classTable.check("ccs", row, "o");
    if (!found) return;
    var createLength = row.create === undefined ? 0 : row.create;
    if (createLength === null) {
        assert(!Object.prototype.hasOwnProperty.call(found.ctor, "create"),
               row.name + " has no create");
    } else {
        assertEqual(typeof found.ctor.create, "function", row.name + ".create");
        assertEqual(found.ctor.create.length, createLength, row.name + ".create.length");
    }
});
assertEqual(typeof ccs.ActionManager.getInstance, "function", "ActionManager.getInstance");
assertEqual(typeof ccs.ActionManager.destroyInstance, "function", "ActionManager.destroyInstance");
// The extend of the four extendable classes is the script-side one, not a
// property of the parent.
["BoneNode", "SkeletonNode", "ComController"].forEach(function (n) {
    assertEqual(ccs[n].extend, cc.Class.extend, n + ".extend is cc.Class.extend");
});
// Every frame kind inherits the hand-written easing parameters.
CLASSES.filter(function (r) { return /Frame$/.test(r.name) && r.name !== "Frame"; }).forEach(
    function (r) {
    assertEqual(ccs[r.name].prototype.setEasingParams, ccs.Frame.prototype.setEasingParams,
                r.name + " inherits setEasingParams");
});

// --- construction ---------------------------------------------------------------

[
    ["new Frame", function () { return new ccs.Frame(); },
     "ccs.Frame cannot be constructed with new", TypeError],
    ["new ActionManager", function () { return new ccs.ActionManager(); },
     "ccs.ActionManager cannot be constructed with new", TypeError],
    ["new InputDelegate", function () { return new ccs.InputDelegate(); },
     "ccs.InputDelegate cannot be constructed with new", TypeError]
].forEach(function (c) {
    var error = null;
    try {
        c[1]();
    } catch (e) {
        error = e;
    }
    // A refusal the script can catch, never a silent end of the script.
    assert(error instanceof c[3], c[0] + " is refused with a catchable error");
    if (error) assertEqual(error.message, c[2], c[0] + " message");
});

// Every other class constructs a bound object of its own class, and the
// created ones are of their own class too.
CLASSES.filter(function (r) { return r.create !== null; }).forEach(function (r) {
    var made = new ccs[r.name]();
    assert(made instanceof ccs[r.name], "new " + r.name);
    var created = r.create === 1 ? ccs[r.name].create(3) : ccs[r.name].create();
    assert(created instanceof ccs[r.name], r.name + ".create");
    assertEqual(Object.getPrototypeOf(created), ccs[r.name].prototype,
                r.name + ".create of its own class");
});
assert(new ccs.ActionObject() instanceof ccs.ActionObject, "new ActionObject");

// Objects made by `new` and never set up: every method, called with no
// arguments and with null or undefined for each declared one, answers or
// raises a catchable error; none reaches a missing native part.
CLASSES.filter(function (r) { return r.create !== null || r.name === "ActionObject"; }).forEach(
    function (r) {
    classTable.parse(r.methods, "o").forEach(function (m) {
        if (m.name === "ctor") return;
        [[], [null], [undefined], [null, null, null, null]].forEach(function (args) {
            var fresh = new ccs[r.name]();
            var outcome = "returned";
            try {
                fresh[m.name].apply(fresh, args.slice(0, Math.max(args.length, m.length)));
            } catch (e) {
                outcome = e instanceof Error ? "raised" : "threw a non-error";
            }
            assert(outcome !== "threw a non-error",
                   "new " + r.name + "()." + m.name + " with " + args.length);
        });
    });
});

// _ctor runs with the constructor's arguments when the object has one
// through its prototype chain.
ccs.Frame.prototype._ctor = function (a, b) { this.ctorArgs = [a, b]; };
var withCtor = new ccs.ColorFrame(4, "x");
delete ccs.Frame.prototype._ctor;
assertEqual(JSON.stringify(withCtor.ctorArgs), '[4,"x"]', "_ctor found through the chain");

// Script subclasses create their engine objects in ctor.
[["BoneNode", function (o) { return o.getDebugDrawLength() === 50; }],
 ["SkeletonNode", function (o) { return o.getBoneNode("none") === null; }],
 ["ComController", function (o) { o.setEnabled(false); return o.isEnabled() === false; }]].forEach(
     function (c) {
    var ran = 0;
    var Sub = ccs[c[0]].extend({
        ctor: function () {
            this._super();
            ran += 1;
        },
        own: function () { return c[0]; }
    });
    var o = new Sub();
    assertEqual(ran, 1, c[0] + " subclass ctor ran");
    assert(o instanceof ccs[c[0]], c[0] + " subclass instance");
    assertEqual(o.own(), c[0], c[0] + " subclass method");
    assert(c[1](o), c[0] + " subclass reaches its native");
});

// --- error texts -------------------------------------------------------------------

var frame = ccs.RotationFrame.create();
var timeline = ccs.Timeline.create();
var action = ccs.ActionTimeline.create();
var node = new cc.Node();
var controller = ccs.ComController.create();

var ERRORS = [
    // `this` that is no frame: a prototype, a plain object, another class.
    ["this = prototype",
     function () { ccs.Frame.prototype.setTweenType.call(ccs.Frame.prototype, 1); },
     P + "Frame_setTweenType : Invalid Native Object"],
    ["this = plain object", function () { ccs.Frame.prototype.setTweenType.call({}, 1); },
     P + "Frame_setTweenType : Invalid Native Object"],
    ["this = a node", function () { ccs.Frame.prototype.setTweenType.call(node, 1); },
     P + "Frame_setTweenType : Invalid Native Object"],
    ["this = a timeline",
     function () { ccs.RotationFrame.prototype.setRotation.call(timeline, 1); },
     P + "RotationFrame_setRotation : Invalid Native Object"],
    ["this = a frame of a sibling kind",
     function () { ccs.ScaleFrame.prototype.setScale.call(frame, 2); },
     P + "ScaleFrame_setScale : Invalid Native Object"],
    ["this = a node as a bone",
     function () { ccs.BoneNode.prototype.getDebugDrawWidth.call(node); },
     P + "BoneNode_getDebugDrawWidth : Invalid Native Object"],
    ["this = a node as an input delegate",
     function () { ccs.InputDelegate.prototype.isTouchEnabled.call(node); },
     P + "InputDelegate_isTouchEnabled : Invalid Native Object"],
    ["this = a component as an input delegate", function () {
        ccs.InputDelegate.prototype.isTouchEnabled.call(ccs.ComExtensionData.create());
    }, P + "InputDelegate_isTouchEnabled : Invalid Native Object"],
    ["this = a controller as an action",
     function () { ccs.ActionTimeline.prototype.getDuration.call(controller); },
     P + "ActionTimeline_getDuration : Invalid Native Object"],
    ["this = a frame for a hand-written method", function () {
        ccs.Frame.prototype.getEasingParams.call(timeline);
    }, "Invalid Native Object"],
    // Counts: one form with counts, overload sets and statics without.
    ["one too many", function () { frame.setTweenType(1, 2); },
     P + "Frame_setTweenType : wrong number of arguments: 2, was expecting 1"],
    ["play with one", function () { action.play("run"); },
     P + "ActionTimeline_play : wrong number of arguments: 1, was expecting 2"],
    ["overloads, none taken", function () { action.gotoFrameAndPlay(); },
     P + "ActionTimeline_gotoFrameAndPlay : wrong number of arguments"],
    ["gotoFrameAndPlay with five", function () { action.gotoFrameAndPlay(0, 1, 2, true, 4); },
     P + "ActionTimeline_gotoFrameAndPlay : wrong number of arguments"],
    ["gotoFrameAndPlay (\"a\", true)", function () { action.gotoFrameAndPlay("a", true); },
     P + "ActionTimeline_gotoFrameAndPlay : wrong number of arguments"],
    ["create with an argument", function () { ccs.VisibleFrame.create(1); },
     P + "VisibleFrame_create : wrong number of arguments"],
    ["ActionTimelineData.create()", function () { ccs.ActionTimelineData.create(); },
     P + "ActionTimelineData_create : wrong number of arguments"],
    ["ActionTimelineData.create(\"x\")", function () { ccs.ActionTimelineData.create("x"); },
     P + "ActionTimelineData_create : Error processing arguments"],
    ["getChildBones with one", function () { ccs.BoneNode.create().getChildBones(1); },
     P + "BoneNode_getChildBones : wrong number of arguments"],
    ["BoneNode.create(\"abc\")", function () { ccs.BoneNode.create("abc"); },
     P + "BoneNode_create : wrong number of arguments"],
    ["addSkin with four", function () { ccs.BoneNode.create().addSkin(null, true, true, true); },
     P + "BoneNode_addSkin : wrong number of arguments"],
    ["the engine name in the text", function () { action.isAnimationInfoExists(); },
     P + "ActionTimeline_IsAnimationInfoExists : wrong number of arguments: 0, was expecting 1"],
    ["getInt with three", function () { ccs.ComAttribute.create().getInt("k", 1, 2); },
     P + "ComAttribute_getInt : wrong number of arguments: 3, was expecting 1"],
    ["playEffect with three", function () { ccs.ComAudio.create().playEffect("a.wav", true, 1); },
     P + "ComAudio_playEffect : wrong number of arguments"],
    ["ComRender with one", function () { return new ccs.ComRender(node); },
     P + "ComRender_constructor : wrong number of arguments"],
    ["ComRender.create(5, name)", function () { ccs.ComRender.create(5, "r"); },
     P + "ComRender_create : wrong number of arguments"],
    ["the native class in the text", function () {
        ccs.ActionManager.getInstance().playActionByName("a", "b", 3);
    }, P + "ActionManagerEx_playActionByName : wrong number of arguments"],
    ["ActionObject.play(3)", function () { new ccs.ActionObject().play(3); },
     P + "ActionObject_play : wrong number of arguments"],
    ["getEasingParams with one", function () { frame.getEasingParams(1); },
     "wrong number of arguments: 1, was expecting 0"],
    // Conversions.
    ["float NaN", function () { frame.setRotation(NaN); },
     P + "RotationFrame_setRotation : Error processing arguments"],
    ["float of a word", function () { frame.setRotation("abc"); },
     P + "RotationFrame_setRotation : Error processing arguments"],
    ["int NaN", function () { frame.setFrameIndex(NaN); },
     P + "Frame_setFrameIndex : Error processing arguments"],
    ["string of null", function () { ccs.TextureFrame.create().setTextureName(null); },
     P + "TextureFrame_setTextureName : Error processing arguments"],
    ["object of undefined", function () { frame.setNode(undefined); },
     P +
     "Frame_setNode : Error processing arguments: argument 1 of ccs.Frame.setNode is undefined"],
    ["object of a number", function () { frame.setTimeline(3); },
     P + "Frame_setTimeline : Error processing arguments"],
    ["object never bound", function () { frame.setNode({}); }, "Invalid Native Object"],
    ["object of another class", function () { frame.setTimeline(node); },
     P + "Frame_setTimeline : Error processing arguments"],
    ["a node as a frame", function () { timeline.addFrame(node); },
     P + "Timeline_addFrame : Error processing arguments"],
    ["insertFrame, unbound frame", function () { timeline.insertFrame({}, "x"); },
     "Invalid Native Object"],
    ["insertFrame, number frame", function () { timeline.insertFrame(3, 0); },
     P + "Timeline_insertFrame : Error processing arguments"],
    ["a controller as a timeline", function () { action.addTimeline(controller); },
     P + "ActionTimeline_addTimeline : Error processing arguments"],
    ["clip of null", function () { action.addAnimationInfo(null); },
     P + "ActionTimeline_addAnimationInfo : Error processing arguments"],
    ["clip without indices", function () { action.addAnimationInfo({name: "a"}); },
     P + "ActionTimeline_addAnimationInfo : Error processing arguments"],
    ["clip with a NaN end",
     function () { action.addAnimationInfo({name: "a", startIndex: 0, endIndex: "x"}); },
     P + "ActionTimeline_addAnimationInfo : Error processing arguments"],
    ["play with a bad name", function () { action.play({}, true); },
     P + "ActionTimeline_play : Error processing arguments"],
    ["addFrameEndCallFunc, bad index",
     function () { action.addFrameEndCallFunc("x", "k", function () {}); },
     P + "ActionTimeline_addFrameEndCallFunc : Error processing arguments"],
    ["getBoneNode of an object", function () { ccs.SkeletonNode.create().getBoneNode({}); },
     P + "SkeletonNode_getBoneNode : Error processing arguments"],
    ["displaySkin (undefined, true)",
     function () { ccs.BoneNode.create().displaySkin(undefined, true); },
     P +
     "BoneNode_displaySkin : wrong number of arguments: argument 1 of ccs.BoneNode.displaySkin " +
     "is undefined"],
    ["displaySkin, unbound skin", function () { ccs.BoneNode.create().displaySkin({}, true); },
     "Invalid Native Object"],
    ["displaySkin, a frame as a skin",
     function () { ccs.BoneNode.create().displaySkin(frame, true); },
     P + "BoneNode_displaySkin : wrong number of arguments"],
    ["changeSkins of true", function () { ccs.SkeletonNode.create().changeSkins(true); },
     P + "SkeletonNode_changeSkins : wrong number of arguments"],
    ["addSkinGroup of a number map",
     function () { ccs.SkeletonNode.create().addSkinGroup("g", 3); },
     P + "SkeletonNode_addSkinGroup : Error processing arguments"],
    ["getFloat of a word", function () { ccs.ComAttribute.create().getFloat("k", "x"); },
     P + "ComAttribute_getFloat : Error processing arguments"],
    ["setUnitTime NaN", function () { new ccs.ActionObject().setUnitTime(NaN); },
     P + "ActionObject_setUnitTime : Error processing arguments"],
    ["ActionObject.initWithBinary",
     function () { new ccs.ActionObject().initWithBinary(null, null, null); },
     P + "ActionObject_initWithBinary : Error processing arguments"],
    ["ActionObject.initWithBinary, unbound loader", function () {
        new ccs.ActionObject().initWithBinary({}, null, null);
    }, "Invalid Native Object"],
    ["ActionManager.initWithBinary", function () {
        ccs.ActionManager.getInstance().initWithBinary("f", null, null, null);
    }, P + "ActionManagerEx_initWithBinary : Error processing arguments"],
    ["ActionManager.initWithBinary, three", function () {
        ccs.ActionManager.getInstance().initWithBinary("f", null, null);
    }, P + "ActionManagerEx_initWithBinary : wrong number of arguments: 3, was expecting 4"],
    ["initWithDictionaryEx on another class", function () {
        ccs.ActionManager.prototype.initWithDictionaryEx.call(frame, "a", "{}", node);
    }, P + "ActionManagerEx_initWithDictionaryEx : Invalid Native Object"],
    ["initWithDictionaryEx with two",
     function () { ccs.ActionManager.getInstance().initWithDictionaryEx("a", "{}"); },
     P + "ActionManagerEx_initWithDictionaryEx : wrong number of arguments: 2, was expecting 3"],
    ["initWithDictionaryEx, no root", function () {
        ccs.ActionManager.getInstance().initWithDictionaryEx("a", "{}", 3);
    }, P + "ActionManagerEx_initWithDictionaryEx : Error processing arguments"],
    ["initWithDictionaryEx, unbound root", function () {
        ccs.ActionManager.getInstance().initWithDictionaryEx("a", "{}", {});
    }, "Invalid Native Object"],
    ["setEasingParams of a number", function () { frame.setEasingParams(3); },
     P + "Frame_setEasingParams : the easing parameters must be an array of numbers"],
    ["setEasingParams, a word inside", function () { frame.setEasingParams([1, "x"]); },
     P + "Frame_setEasingParams : Error processing arguments"]
];
ERRORS.forEach(function (c) {
    assertEqual(thrown(c[1]), c[2], c[0]);
});

// The refusals are catchable errors of the right kind.
var typeError = null;
try {
    frame.setEasingParams("0.5");
} catch (e) {
    typeError = e;
}
assert(typeError instanceof TypeError, "setEasingParams of a non-array raises a TypeError");
// Nothing was called after a failure.
frame.setRotation(7);
thrown(function () { frame.setRotation(NaN); });
assertEqual(frame.getRotation(), 7, "a failed conversion leaves the frame unchanged");
