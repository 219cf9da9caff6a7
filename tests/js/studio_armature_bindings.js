// The armature side of "ccs" as scripts see it: the class tables, the
// refused constructors, the error texts of the binding pattern, the checks
// that keep bad objects and indexes away from the engine, and a headless run
// of an armature file with its movement and frame events.
var classTable = require("lib/class_table.js");
var thrown = require("lib/thrown.js");

var P = "js_mosaic_studio_";
var HERO = "assets/studio/hero.json";

// --- class tables -----------------------------------------------------------

var PROCESS = "play/4 pause/0 getRawDuration/0 resume/0 setIsComplete/1 stop/0 update/1 " +
              "getCurrentFrameIndex/0 isComplete/0 getCurrentPercent/0 setIsPause/1 " +
              "getProcessScale/0 isPause/0 isPlaying/0 setProcessScale/1 setIsPlaying/1";
var DISPLAY_MANAGER = "getCurrentDecorativeDisplay/0 getDisplayRenderNode/0 " +
                      "getAnchorPointInPoints/0 setCurrentDecorativeDisplay/1 " +
                      "getDisplayRenderNodeType/0 removeDisplay/1 setForceChangeDisplay/1 init/1 " +
                      "getContentSize/0 getBoundingBox/0 addDisplay/2 containPoint/1 " +
                      "initDisplayList/1 changeDisplayWithIndex/2 changeDisplayWithName/2 " +
                      "isForceChangeDisplay/0 getDecorativeDisplayByIndex/1 " +
                      "getCurrentDisplayIndex/0 getAnchorPoint/0 getDecorativeDisplayList/0 " +
                      "isVisible/0 setVisible/1";
var BONE = "isTransformDirty/0 setBlendFunc/1 isIgnoreMovementBoneData/0 updateZOrder/0 " +
           "getDisplayRenderNode/0 isBlendDirty/0 addChildBone/1 getWorldInfo/0 getTween/0 " +
           "getParentBone/0 updateColor/0 setTransformDirty/1 getDisplayRenderNodeType/0 " +
           "removeDisplay/1 setBoneData/1 init/1 setParentBone/1 addDisplay/2 " +
           "setIgnoreMovementBoneData/1 getBlendFunc/0 removeFromParent/1 getColliderDetector/0 " +
           "getChildArmature/0 changeDisplayWithIndex/2 changeDisplayWithName/2 setArmature/1 " +
           "setBlendDirty/1 removeChildBone/2 setChildArmature/1 getNodeToArmatureTransform/0 " +
           "getDisplayManager/0 getArmature/0";
var ANIMATION = "getSpeedScale/0 play/1 gotoAndPause/1 playWithIndexes/1 setAnimationData/1 " +
                "setSpeedScale/1 getAnimationData/0 gotoAndPlay/1 init/1 playWithNames/1 " +
                "getMovementCount/0 playWithIndex/1 getCurrentMovementID/0 " +
                "setMovementEventCallFunc/2 setFrameEventCallFunc/2";
var DATA_MANAGER = "getAnimationDatas/0 removeAnimationData/1 addArmatureData/2 " +
                   "addArmatureFileInfo/1 removeArmatureFileInfo/1 getTextureData/1 " +
                   "getArmatureData/1 getAnimationData/1 addAnimationData/2 init/0 " +
                   "removeArmatureData/1 getArmatureDatas/0 removeTextureData/1 addTextureData/2 " +
                   "isAutoLoadSpriteFile/0 addSpriteFrameFromFile/2 addArmatureFileInfoAsync/3";
var ARMATURE = "getBone/1 changeBoneParent/2 setAnimation/1 getBoneAtPoint/2 " +
               "getArmatureTransformDirty/0 setVersion/1 updateOffsetPoint/0 getParentBone/0 " +
               "removeBone/2 getBatchNode/0 init/1 setParentBone/1 setBatchNode/1 getBlendFunc/0 " +
               "setArmatureData/1 addBone/2 getArmatureData/0 boundingBox/0 getVersion/0 " +
               "getAnimation/0 getOffsetPoints/0 setBlendFunc/1 getBoneDic/0 ctor/0";

// statics: "name/length" of the constructor's own functions.
var CLASSES = [
    {name: "BaseData", parent: null, methods: "getColor/0 setColor/1", statics: "create/0"},
    {name: "MovementData", parent: null, methods: "getMovementBoneData/1 addMovementBoneData/1",
     statics: "create/0"},
    {name: "AnimationData", parent: null, methods: "getMovement/1 getMovementCount/0 addMovement/1",
     statics: "create/0"},
    {name: "ContourData", parent: null, methods: "init/0 addVertex/1", statics: "create/0"},
    {name: "TextureData", parent: null, methods: "getContourData/1 init/0 addContourData/1",
     statics: "create/0"},
    {name: "ProcessBase", parent: null, methods: PROCESS, statics: ""},
    {name: "Tween", parent: "ccs.ProcessBase",
     methods: "getAnimation/0 gotoAndPause/1 play/5 gotoAndPlay/1 init/1 setAnimation/1",
     statics: "create/1"},
    {name: "ColliderFilter", parent: null, isRef: false, methods: "", statics: ""},
    {name: "ColliderBody", parent: null, methods: "getCalculatedVertexList/0", statics: ""},
    {name: "ColliderDetector", parent: null,
     methods: "getBone/0 getActive/0 getColliderBodyList/0 updateTransform/1 removeAll/0 init/0 " +
              "setActive/1 setBone/1",
     statics: "create/0"},
    {name: "DecorativeDisplay", parent: null,
     methods: "getColliderDetector/0 getDisplay/0 setDisplay/1 init/0 setDisplayData/1 " +
              "getDisplayData/0 setColliderDetector/1", statics: "create/0"},
    {name: "DisplayManager", parent: null, methods: DISPLAY_MANAGER, statics: "create/1"},
    {name: "Bone", parent: "cc.Node", methods: BONE, statics: "create/0"},
    {name: "ArmatureAnimation", parent: "ccs.ProcessBase", methods: ANIMATION, statics: "create/1"},
    {name: "ArmatureDataManager", parent: null, methods: DATA_MANAGER,
     statics: "destroyInstance/0 getInstance/0"},
    {name: "Armature", parent: "cc.Node", extend: true, methods: ARMATURE, statics: "create/0"},
    {name: "BatchNode", parent: "cc.Node", methods: "", statics: "create/0"},
    {name: "Skin", parent: "cc.Sprite",
     methods: "getBone/0 getNodeToWorldTransformAR/0 getDisplayName/0 updateArmatureTransform/0 " +
              "setBone/1",
     statics: "create/0 createWithSpriteFrameName/1"}
];
CLASSES.forEach(function (row) {
    if (row.extend === undefined) row.extend = false;
    var found = classTable.check("ccs", row, "o");
    if (!found) return;
    classTable.parse(row.statics, "s").forEach(function (s) {
        assertEqual(typeof found.ctor[s.name], "function", row.name + "." + s.name);
        if (typeof found.ctor[s.name] === "function")
            assertEqual(found.ctor[s.name].length, s.length, row.name + "." + s.name + ".length");
    });
});

// --- new on the classes that only creators make -------------------------------

["ColliderFilter", "ColliderBody", "ColliderDetector", "DecorativeDisplay", "BatchNode",
 "ArmatureDataManager"]
    .forEach(function (name) {
        var error = null;
        try {
            new ccs[name]();
        } catch (e) {
            error = e;
        }
        assert(error instanceof TypeError, "new ccs." + name + " raises a TypeError");
        assertEqual(error && error.message, "ccs." + name + " cannot be constructed with new",
                    "new ccs." + name);
    });
// The script goes on after a refusal caught above, and the creators work.
assert(ccs.ColliderDetector.create() instanceof ccs.ColliderDetector, "ColliderDetector.create");
assert(ccs.DecorativeDisplay.create() instanceof ccs.DecorativeDisplay, "DecorativeDisplay.create");
assert(ccs.BatchNode.create() instanceof ccs.BatchNode, "BatchNode.create");
assertEqual(ccs.Skin.createWithSpriteFrameName("nowhere.png"), null,
            "a skin of a frame the cache lacks");
assert(ccs.Skin.create() instanceof ccs.Skin && ccs.Skin.create() instanceof cc.Sprite,
       "Skin.create");
assertEqual(ccs.ColliderDetector.create(null).getBone(), null, "a detector made for no bone");

// --- the armature file --------------------------------------------------------

var manager = ccs.ArmatureDataManager.getInstance();
assert(manager === ccs.ArmatureDataManager.getInstance(), "getInstance answers the same object");
manager.addArmatureFileInfo(HERO);
var heroAnimation = manager.getAnimationData("hero");
assert(heroAnimation instanceof ccs.AnimationData, "the file's animation data");
assertEqual(heroAnimation.getMovementCount(), 2, "walk and wave");
assert(heroAnimation.getMovement("walk") === heroAnimation.getMovement("walk"),
       "a movement is one object");
assertEqual(heroAnimation.getMovement("run"), null, "no movement of that name");
assertEqual(manager.getAnimationData("nobody"), null, "no animation of that name");
var bodyTexture = manager.getTextureData("body");
assert(bodyTexture instanceof ccs.TextureData, "the file's texture data");
assert(bodyTexture.getContourData(0) instanceof ccs.ContourData, "the body's contour");
assertEqual(bodyTexture.getContourData(1), null, "a contour index past the list");
assertEqual(bodyTexture.getContourData(-1), null, "a negative contour index");
// Armature data has no script class: what the manager holds reads as null.
assertEqual(manager.getArmatureData("hero"), null, "armature data is not handed out");

var hero = ccs.Armature.create("hero");
assert(hero instanceof ccs.Armature && hero instanceof cc.Node, "Armature.create by name");
assertEqual(Object.keys(hero.getBoneDic()).sort().join(" "), "arm body", "the bones by name");
var arm = hero.getBone("arm");
assert(arm instanceof ccs.Bone, "getBone");
assert(arm === hero.getBone("arm") && arm === hero.getBoneDic().arm, "a bone is one object");
assertEqual(hero.getBone("leg"), null, "no bone of that name");
assert(arm.getParentBone() === hero.getBone("body"), "the arm hangs from the body");
assert(arm.getArmature() === hero, "the bone's armature");
assert(arm.getTween() instanceof ccs.Tween, "the bone's tween");
assert(arm.getDisplayManager() instanceof ccs.DisplayManager, "the bone's display manager");
assert(arm.getWorldInfo() instanceof ccs.BaseData, "the bone's world information");
assertEqual(arm.getNodeToArmatureTransform().length, 16, "a matrix of 16 numbers");
assert(hero.getAnimation() instanceof ccs.ArmatureAnimation, "the armature's animation");
assertEqual(hero.getAnimation().getMovementCount(), 2, "the animation's movements");
assert(hero.getAnimation().getAnimationData() === heroAnimation,
       "the animation plays the file's data");

// --- movement and frame events, headless ----------------------------------------

var heard = [];
var animation = hero.getAnimation();
var listener = {name: "listener"};
animation.setMovementEventCallFunc(function (armature, type, id) {
    assert(this === listener, "the movement callback's this");
    assert(armature === hero, "the movement event's armature");
    heard.push(["S", "C", "L"][type] + ":" + id);
}, listener);
animation.setFrameEventCallFunc(function (bone, name, originFrame, currentFrame) {
    heard.push("F:" + bone.getName() + ":" + name + ":" + originFrame + ":" +
               (currentFrame >= originFrame));
});
// Plays, then steps the armature frame by frame; answers what was heard.
function run(start, frames) {
    heard = [];
    start();
    for (var i = 0; i < frames; ++i) hero.update(1 / 60);
    return heard.join(" ");
}
assertEqual(run(function () {
    animation.play("walk");
    assertEqual(animation.getCurrentMovementID(), "walk", "walk is playing");
}, 25), "S:walk F:arm:step:10:true L:walk", "a loop of walk");
assertEqual(run(function () { animation.play("wave", 0, 0); }, 30),
            "F:arm:raise:0:true S:wave C:wave",
            "wave runs once (frame events of an update come before its movement events)");
assertEqual(run(function () {}, 5), "", "nothing after the end");
animation.setMovementEventCallFunc(null);
assertEqual(run(function () { animation.play("walk"); }, 25), "F:arm:step:10:true",
            "a cleared movement callback hears nothing");
animation.stop();

// --- error texts ----------------------------------------------------------------

var tween = arm.getTween();
var displays = arm.getDisplayManager();
var bareTween = new ccs.Tween();
var plainNode = cc.Node.create();
var errors = [
    // The class of `this` is checked, also between sibling subclasses.
    ["a node as a bone", function () { ccs.Bone.prototype.getTween.call(plainNode); },
     P + "Bone_getTween : Invalid Native Object"],
    ["an animation as a tween", function () { ccs.Tween.prototype.gotoAndPlay.call(animation, 0); },
     P + "Tween_gotoAndPlay : Invalid Native Object"],
    ["a prototype as this", function () { ccs.Armature.prototype.getBone("arm"); },
     P + "Armature_getBone : Invalid Native Object"],
    // Counts.
    ["getBone without a name", function () { hero.getBone(); },
     P + "Armature_getBone : wrong number of arguments: 0, was expecting 1"],
    ["the tween's play with four arguments", function () { tween.play(1, 2, 3, 4); },
     P + "Tween_play : wrong number of arguments: 4, was expecting 5"],
    ["the animation's play with four arguments", function () { animation.play("walk", 1, 2, 3); },
     P + "ArmatureAnimation_play : wrong number of arguments: 4, was expecting 1"],
    ["removeFromParent without the flag", function () { arm.removeFromParent(); },
     P + "Bone_removeFromParent : wrong number of arguments: 0, was expecting 1"],
    ["Armature.create with a number as parent", function () { ccs.Armature.create("hero", 5); },
     P + "Armature_create : wrong number of arguments"],
    ["init without a name", function () { hero.init(); },
     P + "Armature_init : wrong number of arguments"],
    ["Bone.create with two names", function () { ccs.Bone.create("a", "b"); },
     P + "Bone_create : wrong number of arguments"],
    ["BaseData.create with an argument", function () { ccs.BaseData.create(1); },
     P + "BaseData_create : wrong number of arguments"],
    ["getInstance with an argument", function () { ccs.ArmatureDataManager.getInstance(1); },
     P + "ArmatureDataManager_getInstance : wrong number of arguments"],
    ["addArmatureFileInfo with two paths", function () { manager.addArmatureFileInfo("a", "b"); },
     P + "ArmatureDataManager_addArmatureFileInfo : wrong number of arguments"],
    ["ArmatureAnimation.create without an armature",
     function () { ccs.ArmatureAnimation.create(); },
     P + "ArmatureAnimation_create : wrong number of arguments"],
    ["containPoint with a text and a number", function () { displays.containPoint("a", 1); },
     P + "DisplayManager_containPoint : wrong number of arguments"],
    // Conversions.
    ["getBoneAtPoint with a text", function () { hero.getBoneAtPoint("x", 1); },
     P + "Armature_getBoneAtPoint : Error processing arguments"],
    ["a NaN contour index", function () { bodyTexture.getContourData(NaN); },
     P + "TextureData_getContourData : Error processing arguments"],
    ["a name given as an object", function () { displays.changeDisplayWithName({}, false); },
     P + "DisplayManager_changeDisplayWithName : Error processing arguments"],
    ["playWithNames given a text", function () { animation.playWithNames("walk"); },
     P + "ArmatureAnimation_playWithNames : Error processing arguments"],
    ["playWithNames given a number among the names", function () { animation.playWithNames([1]); },
     "not supported type in array"],
    ["ArmatureAnimation.create with a number", function () { ccs.ArmatureAnimation.create(3); },
     P + "ArmatureAnimation_create : Error processing arguments"],
    ["setColor with a text", function () { ccs.BaseData.create().setColor("red"); },
     P + "BaseData_setColor : Error processing arguments"],
    ["addVertex with a NaN", function () { ccs.ContourData.create().addVertex({x: 1, y: NaN}); },
     P + "ContourData_addVertex : Error processing arguments"],
    ["an unbound object", function () { arm.setParentBone({}); }, "Invalid Native Object"],
    // What the engine cannot do without: refused, never passed on as null.
    ["addChildBone(null)", function () { arm.addChildBone(null); },
     P + "Bone_addChildBone : Error processing arguments"],
    ["addMovement(null)", function () { heroAnimation.addMovement(null); },
     P + "AnimationData_addMovement : Error processing arguments"],
    ["addMovementBoneData(null)",
     function () { ccs.MovementData.create().addMovementBoneData(null); },
     P + "MovementData_addMovementBoneData : Error processing arguments"],
    ["addContourData(null)", function () { bodyTexture.addContourData(null); },
     P + "TextureData_addContourData : Error processing arguments"],
    ["Tween.create(null)", function () { ccs.Tween.create(null); },
     P + "Tween_create : Error processing arguments"],
    ["a tween's init(null)", function () { bareTween.init(null); },
     P + "Tween_init : Error processing arguments"],
    ["DisplayManager.create(null)", function () { ccs.DisplayManager.create(null); },
     P + "DisplayManager_create : Error processing arguments"],
    ["a display manager's init(null)", function () { new ccs.DisplayManager().init(null); },
     P + "DisplayManager_init : Error processing arguments"],
    ["addArmatureData with null", function () { manager.addArmatureData("x", null); },
     P + "ArmatureDataManager_addArmatureData : Error processing arguments"],
    ["addAnimationData with null", function () { manager.addAnimationData("x", null, "x.json"); },
     P + "ArmatureDataManager_addAnimationData : Error processing arguments"],
    ["addTextureData with null", function () { manager.addTextureData("x", null); },
     P + "ArmatureDataManager_addTextureData : Error processing arguments"],
    // Armature data has no script class: a bound object of another class
    // does not pass for it.
    ["addArmatureData with an animation's data",
     function () { manager.addArmatureData("x", heroAnimation); },
     P + "ArmatureDataManager_addArmatureData : Error processing arguments"],
    // The two forms of addDisplay differ in the class of their first
    // argument: an object of neither class takes neither.
    ["addDisplay with a data record of another class",
     function () { arm.addDisplay(ccs.BaseData.create(), 0); },
     P + "Bone_addDisplay : wrong number of arguments"]
];
errors.forEach(function (e) { assertEqual(thrown(e[1]), e[2], e[0]); });
assertEqual(manager.getAnimationData("x"), null, "a refused record is not stored");

// --- values through the conversions -------------------------------------------------

var color = ccs.BaseData.create();
color.setColor({r: 300, g: 1, b: 2, a: 3});
assertEqual(color.getColor(), {r: 44, g: 1, b: 2, a: 3}, "a colour keeps the low 8 bits");
assert(color.getColor() !== color.getColor(), "getColor answers a new object");
var process = new ccs.ProcessBase();
process.setProcessScale("2.5");
assertEqual(process.getProcessScale(), 2.5, "a numeric text sets the scale");
thrown(function () { process.setProcessScale(NaN); });
assertEqual(process.getProcessScale(), 2.5, "a refused scale keeps the old one");
[[0, false], ["", false], [null, false], [undefined, false], [{}, true]].forEach(function (c) {
    process.setIsPause(c[0]);
    assertEqual(process.isPause(), c[1], "setIsPause(" + String(c[0]) + ")");
});
assert(ccs.ProcessBase.prototype.isPlaying.call(animation) === false,
       "a process method on an animation");
assertEqual(bareTween.getAnimation(), null, "a new tween has no animation");
arm.setBlendFunc({src: 1, dst: 771});
assertEqual(arm.getBlendFunc(), {src: 1, dst: 771}, "the bone's blend function");

// --- a tween and a display manager without a bone ---------------------------------

// Made by new, they have no bone: playing and showing displays are harmless.
bareTween.play(null, 0, 10, 1, 0);
bareTween.gotoAndPlay(0);
bareTween.update(1);
bareTween.gotoAndPause(0);
assertEqual(bareTween.isPause(), true, "the bone-less tween stands paused");
var looseDisplays = new ccs.DisplayManager();
assertEqual(looseDisplays.getCurrentDisplayIndex(), -1, "a new display manager shows nothing");
var looseSkin = ccs.Skin.create();
looseDisplays.addDisplay(looseSkin, 0);
looseDisplays.changeDisplayWithIndex(0, false);
assert(looseDisplays.getDisplayRenderNode() === looseSkin, "a bone-less manager shows its display");

// --- display indexes --------------------------------------------------------------

var extra = ccs.Bone.create("extra");
var skin = ccs.Skin.create();
extra.addDisplay(skin, 0);
var extraDisplays = extra.getDisplayManager();
assertEqual(extraDisplays.getDecorativeDisplayList().length, 1, "the node form took the skin");
assert(extraDisplays.getDecorativeDisplayByIndex(0).getDisplay() === skin,
       "the slot shows the skin");
extra.changeDisplayWithIndex(0, false);
assert(extra.getDisplayRenderNode() === skin, "index 0 shows the skin");
assertEqual(extraDisplays.getDecorativeDisplayByIndex(1), null, "a slot past the list");
extra.changeDisplayWithIndex(1, false);
assertEqual(extraDisplays.getCurrentDisplayIndex(), -1, "an index past the list hides, as -1");
assertEqual(extra.getDisplayRenderNode(), null, "nothing shown");
extra.removeDisplay(5);
assertEqual(extraDisplays.getDecorativeDisplayList().length, 1,
            "removing past the list is ignored");
extraDisplays.changeDisplayWithIndex(0, true);
extraDisplays.removeDisplay(0);
assertEqual(extraDisplays.getCurrentDisplayIndex(), -1, "removing the shown display hides it");
assertEqual(extraDisplays.getDecorativeDisplayList().length, 0, "and removes it");
var detector = ccs.ColliderDetector.create();
assertEqual(detector.getColliderBodyList(), [], "a detector without bodies");
assert(thrown(function () {
    detector.updateTransform([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]); }) !== null,
       "a matrix of 15 numbers is refused");

// A bone whose init never ran (a "_ctor" that takes the arguments and does
// not call it) has no display manager: its display operations are refused.
ccs.Bone.prototype._ctor = function () {};
var bare = new ccs.Bone("bare");
delete ccs.Bone.prototype._ctor;
assertEqual(bare.getDisplayManager(), null, "no display manager");
assertEqual(bare.getTween(), null, "no tween");
assertEqual(bare.getDisplayRenderNode(), null, "no display");
assertEqual(bare.getDisplayRenderNodeType(), 3, "the display type NONE");
[["changeDisplayWithIndex", [0, false]], ["changeDisplayWithName", ["a", false]],
 ["removeDisplay", [0]]]
    .forEach(function (c) {
        assertEqual(thrown(function () { bare[c[0]].apply(bare, c[1]); }),
                    P + "Bone_" + c[0] + " : Error processing arguments",
                    c[0] + " on a bone without displays");
    });
assertEqual(thrown(function () { bare.addDisplay(ccs.Skin.create(), 0); }),
            P + "Bone_addDisplay : wrong number of arguments",
            "addDisplay on a bone without displays");
bare.update(0.1);
bare.updateColor();
assertEqual(thrown(function () { hero.addBone(bare, ""); }),
            P + "Armature_addBone : Error processing arguments",
            "an armature refuses a bone without displays");
assertEqual(hero.getBoneDic().bare, undefined, "the refused bone is not the armature's");

// --- an armature's animation --------------------------------------------------------

// The armature keeps the animation it is given; without one it still updates.
var own = ccs.Armature.create("hero");
var replacement = ccs.ArmatureAnimation.create(own);
own.setAnimation(replacement);
assert(own.getAnimation() === replacement, "the new animation");
assert(own.getBone("arm").getTween().getAnimation() === replacement, "the tweens report to it");
own.setAnimation(null);
own.update(0.1);
assertEqual(own.getAnimation(), null, "no animation");

// --- subclasses ---------------------------------------------------------------------

var Hero = ccs.Armature.extend({
    ctor: function (name) {
        ccs.Armature.prototype.ctor.call(this);
        this.init(name);
        this.made = name;
    }
});
var sub = new Hero("hero");
assertEqual(sub.made, "hero", "the subclass's ctor ran");
assert(sub.getBone("arm") instanceof ccs.Bone, "the subclass is a bound armature");

// --- records kept while played -----------------------------------------------------

// A movement replaced under its name and the armature data dropped while
// they play: the armature keeps what it plays.
own.setAnimation(ccs.ArmatureAnimation.create(own));
own.getAnimation().setAnimationData(heroAnimation);
own.getAnimation().play("walk");
var newWalk = ccs.MovementData.create();
newWalk.name = "walk";
heroAnimation.addMovement(newWalk);
ccs.ArmatureDataManager.getInstance().removeArmatureData("hero");
for (var frame = 0; frame < 30; ++frame) own.update(1 / 60);
assert(heroAnimation.getMovement("walk") === newWalk, "the new walk is the animation's");
assertEqual(own.getAnimation().getCurrentMovementID(), "walk", "the old walk still plays");

// --- the singleton ends -------------------------------------------------------------

ccs.ArmatureDataManager.destroyInstance();
assertEqual(thrown(function () { manager.getArmatureData("hero"); }),
            P + "ArmatureDataManager_getArmatureData : Invalid Native Object",
            "the destroyed manager");
assert(ccs.ArmatureDataManager.getInstance() !== manager, "a new manager after destroyInstance");
