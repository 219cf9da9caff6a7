// The studio timelines, bones, components and UI actions at work through
// their script classes: frame values and conversions, clips, playback with
// frame events and end callbacks, skins, and the actions of a UI file
// played to their end.
var thrown = require("lib/thrown.js");

var P = "js_mosaic_studio_";

// --- frames: values through the conversions ----------------------------------

var scale = ccs.ScaleFrame.create();
scale.setScale(2);
var alpha = ccs.AlphaFrame.create();
alpha.setAlpha(300);
var texture = ccs.TextureFrame.create();
texture.setTextureName(5);
var rotation = ccs.RotationFrame.create();
rotation.setRotation("12");
var position = ccs.PositionFrame.create();
position.setPosition({x: 3, y: 4});
var color = new ccs.ColorFrame();
color.setColor({r: 1, g: 2, b: 300});
var blend = ccs.BlendFuncFrame.create();
blend.setBlendFunc({src: 1, dst: 0});
var inner = ccs.InnerActionFrame.create();
inner.setStartFrameIndex(10.9);
var tween = ccs.VisibleFrame.create();

[
    ["setScale sets both", function () { return [scale.getScaleX(), scale.getScaleY()].join(); },
     "2,2"],
    ["an opacity keeps its low byte", function () { return alpha.getAlpha(); }, 44],
    ["a number is a name", function () { return texture.getTextureName(); }, "5"],
    ["a numeric string is a float", function () { return rotation.getRotation(); }, 12],
    ["a position", function () { return JSON.stringify(position.getPosition()); }, '{"x":3,"y":4}'],
    ["x and y", function () { return [position.getX(), position.getY()].join(); }, "3,4"],
    ["a colour byte", function () { return JSON.stringify(color.getColor()); },
     '{"r":1,"g":2,"b":44}'],
    ["a blend function", function () { return JSON.stringify(blend.getBlendFunc()); },
     '{"src":1,"dst":0}'],
    ["an int truncates", function () { return inner.getStartFrameIndex(); }, 10],
    ["truth of 0", function () { tween.setTween(0); return tween.isTween(); }, false],
    ["truth of a word", function () { tween.setTween("x"); return tween.isTween(); }, true],
    ["truth of undefined", function () { tween.setVisible(undefined); return tween.isVisible(); },
     false],
    ["an unsigned frame index",
     function () { tween.setFrameIndex(7); return tween.getFrameIndex(); }, 7],
    ["tween type", function () { tween.setTweenType(3); return tween.getTweenType(); }, 3],
    ["an event frame is entered when passed",
     function () { return ccs.EventFrame.create().isEnterWhenPassed(); },
     true],
    ["inherited through SkewFrame", function () {
        var f = ccs.RotationSkewFrame.create();
        f.setSkewX(9);
        f.setFrameIndex(4);
        return [f.getSkewX(), f.getFrameIndex()].join();
    }, "9,4"],
    ["anchor point default",
     function () { return JSON.stringify(ccs.AnchorPointFrame.create().getAnchorPoint()); },
     '{"x":0.5,"y":0.5}'],
    ["z order",
     function () { var z = ccs.ZOrderFrame.create(); z.setZOrder(-3); return z.getZOrder(); }, -3]
].forEach(function (c) {
    assertEqual(c[1](), c[2], c[0]);
});

// getPosition answers a fresh object: changing it moves nothing.
var p1 = position.getPosition();
p1.x = 99;
assert(position.getPosition() !== p1, "getPosition gives a new object each call");
assertEqual(position.getX(), 3, "changing the answer does not move the frame");

// clone: a new object of the frame's own class, with the values.
var c1 = color.clone();
var c2 = color.clone();
assert(c1 instanceof ccs.ColorFrame && c2 instanceof ccs.ColorFrame, "clones are ColorFrames");
assert(c1 !== c2 && c1 !== color, "each clone is a new object");
assertEqual(c1.getColor().b, 44, "the clone has the colour");

// Pointers: null passes; the same native gives the same script object.
var holder = new cc.Node();
tween.setNode(holder);
assertEqual(tween.getNode(), holder, "getNode answers the node's own script object");
tween.setNode(null);
assertEqual(tween.getNode(), null, "null clears the node");

// Easing parameters: copies in and out.
tween.setEasingParams([0.25, "0.5", 1]);
var params = tween.getEasingParams();
assertEqual(params.join(), "0.25,0.5,1", "easing parameters round trip");
params[0] = 9;
assertEqual(tween.getEasingParams()[0], 0.25, "the answer is a copy");
assert(tween.getEasingParams() !== tween.getEasingParams(), "a new array each call");
assertEqual(c1.getEasingParams().length, 0, "a frame without parameters answers an empty array");

// --- timelines ------------------------------------------------------------------

var timeline = new ccs.Timeline();
assertEqual(timeline.getFrames().length, 0, "a new timeline has no frames");
var f0 = ccs.PositionFrame.create();
var f1 = ccs.ScaleFrame.create();
var f2 = ccs.AlphaFrame.create();
timeline.addFrame(f0);
timeline.addFrame(f2);
timeline.insertFrame(f1, 1);
var frames = timeline.getFrames();
assertEqual(frames.length, 3, "three frames");
assert(frames[0] === f0 && frames[1] === f1 && frames[2] === f2,
       "frames in order, as their own objects");
assertEqual(f1.getTimeline(), timeline, "a frame knows its timeline");
timeline.removeFrame(f1);
assertEqual(timeline.getFrames().length, 2, "removeFrame");
timeline.setActionTag(12);
var copy = timeline.clone();
assert(copy instanceof ccs.Timeline && copy !== timeline, "clone of a timeline");
assertEqual(copy.getActionTag(), 12, "the clone keeps the tag");
assert(copy.getFrames()[1] instanceof ccs.AlphaFrame, "cloned frames keep their classes");
timeline.addFrame(null);
assertEqual(timeline.getFrames().length, 2, "a null frame is not added");

var data = ccs.ActionTimelineData.create(8);
assertEqual(data.getActionTag(), 8, "ActionTimelineData.create(tag)");
assertEqual(data.init(3), true, "init");
assertEqual(data.getActionTag(), 3, "init sets the tag");

// --- clips -----------------------------------------------------------------------

var action = ccs.ActionTimeline.create();
assert(action instanceof cc.Action, "an action timeline is an action");
action.addAnimationInfo({name: "run", startIndex: 0, endIndex: 30});
var run = action.getAnimationInfo("run");
assertEqual(Object.keys(run).join(), "name,startIndex,endIndex", "clip keys in order");
assertEqual([run.name, run.startIndex, run.endIndex].join(), "run,0,30", "clip values");
action.addAnimationInfo({name: "run", startIndex: 5, endIndex: 6});
assertEqual(action.getAnimationInfo("run").endIndex, 30,
            "a second clip of a name leaves the first");
action.addAnimationInfo({name: 7, startIndex: "5", endIndex: 10.9});
assertEqual(JSON.stringify(action.getAnimationInfo("7")),
            '{"name":"7","startIndex":5,"endIndex":10}',
            "indices convert and truncate");
assertEqual(action.getAnimationInfo("missing"), null, "a missing clip is null");
assertEqual(action.isAnimationInfoExists("missing"), false,
            "isAnimationInfoExists of a missing clip");
assertEqual(action.isAnimationInfoExists("run"), true, "isAnimationInfoExists");
action.removeAnimationInfo("run");
assertEqual(action.getAnimationInfo("run"), null, "a removed clip is null");

// gotoFrameAndPlay: the count selects the form.
var forms = ccs.ActionTimeline.create();
forms.setDuration(40);
[
    [[5], "5,40,5,true"],
    [[6, false], "6,40,6,true"],
    [[2, 20, true], "2,20,2,true"],
    [[3, 30, 9, false], "3,30,9,true"]
].forEach(function (c) {
    forms.gotoFrameAndPlay.apply(forms, c[0]);
    assertEqual([forms.getStartFrame(), forms.getEndFrame(), forms.getCurrentFrame(),
                 forms.isPlaying()].join(),
                c[1], "gotoFrameAndPlay with " + c[0].length);
});
forms.pause();
assertEqual(forms.isPlaying(), false, "pause");
forms.gotoFrameAndPause(4);
assertEqual([forms.getCurrentFrame(), forms.isPlaying()].join(), "4,false", "gotoFrameAndPause");
forms.setTimeSpeed("2");
assertEqual(forms.getTimeSpeed(), 2, "time speed");

// --- playback with frame events -------------------------------------------------

// An action timeline drives the node tree whose extension data carry its
// action tag: two event frames fire, then the end and last-frame callbacks.
function makePlayer() {
    var root = new cc.Node();
    var child = new cc.Node();
    var tag = ccs.ComExtensionData.create();
    tag.setActionTag(5);
    child.addComponent(tag);
    root.addChild(child);
    var player = ccs.ActionTimeline.create();
    player.setDuration(30);
    var track = ccs.Timeline.create();
    track.setActionTag(5);
    [[10, "hit"], [20, "boom"]].forEach(function (e) {
        var ev = ccs.EventFrame.create();
        ev.setFrameIndex(e[0]);
        ev.setEvent(e[1]);
        track.addFrame(ev);
    });
    player.addTimeline(track);
    var moves = ccs.Timeline.create();
    moves.setActionTag(5);
    var move = ccs.PositionFrame.create();
    move.setFrameIndex(0);
    move.setPosition({x: 7, y: 8});
    moves.addFrame(move);
    player.addTimeline(moves);
    return {root: root, child: child, player: player, track: track};
}

var scene = makePlayer();
var heard = [];
scene.player.setFrameEventCallFunc(function (frame) {
    heard.push(
        [frame.getEvent(), frame instanceof ccs.EventFrame, this === scene.player].join(":"));
});
var ends = [];
scene.player.addFrameEndCallFunc(25, "quarter",
                                 function () { ends.push("frame 25 " + (this === scene.player)); });
scene.player.setLastFrameCallFunc(function () { ends.push("last"); });
scene.player.addAnimationInfo({name: "all", startIndex: 0, endIndex: 30});
scene.player.setAnimationEndCallFunc("all", function () { ends.push("clip end"); });
scene.player.startWithTarget(scene.root);
scene.player.gotoFrameAndPlay(0, 30, false);
for (var i = 0; i < 40; ++i) scene.player.step(1 / 60);
assertEqual(heard.join(" "), "hit:true:true boom:true:true",
            "one call per event frame, with the EventFrame and this");
assertEqual(ends.join(", "), "frame 25 true, clip end, last",
            "frame-end, clip-end and last-frame callbacks");
assertEqual(JSON.stringify(scene.child.getPosition()), '{"x":7,"y":8}',
            "the position frame moved the child");
assertEqual(scene.track.getNode(), scene.child, "the timeline found its node by the action tag");
assertEqual(scene.player.getTimelines()[0], scene.track, "getTimelines");

// Clearing: null (and any non-function) stops the calls.
heard = [];
scene.player.setFrameEventCallFunc(null);
scene.player.gotoFrameAndPlay(0, 30, false);
for (var j = 0; j < 40; ++j) scene.player.step(1 / 60);
assertEqual(heard.length, 0, "a cleared frame-event callback is not called");
scene.player.setFrameEventCallFunc(function () { heard.push("again"); });
scene.player.clearFrameEventCallFunc();
scene.player.removeFrameEndCallFunc(25, "quarter");
scene.player.clearLastFrameCallFunc();
ends = [];
scene.player.gotoFrameAndPlay(0, 30, false);
for (var k = 0; k < 40; ++k) scene.player.step(1 / 60);
assertEqual(heard.length, 0, "clearFrameEventCallFunc");
assertEqual(ends.join(), "clip end", "only the clip's own end callback is left");

// --- bones and skeletons ------------------------------------------------------------

var skeleton = ccs.SkeletonNode.create();
var arm = ccs.BoneNode.create(30);
arm.setName("arm");
assertEqual(arm.getDebugDrawLength(), 30, "BoneNode.create(length)");
skeleton.addChild(arm);
var skinA = new cc.Sprite();
skinA.setName("5");
var skinB = new cc.Node();
skinB.setName("plain");
arm.addSkin(skinA, true);
arm.addSkin(skinB, false);
arm.addSkin(null, true);
assertEqual(arm.getSkins().length, 2, "two skins; null adds nothing");
assertEqual(arm.getSkins()[0], skinA, "skins are the nodes' own objects");
arm.displaySkin(5, true);
assertEqual([skinA.isVisible(), skinB.isVisible()].join(), "true,false",
            "displaySkin(5) shows the skin named 5");
arm.displaySkin(skinB, true);
assertEqual([skinA.isVisible(), skinB.isVisible()].join(), "false,true",
            "displaySkin(node) shows that skin");
arm.displaySkin(null, true);
assertEqual([skinA.isVisible(), skinB.isVisible()].join(), "false,false",
            "displaySkin(null) hides the others");
assertEqual(arm.getVisibleSkins().length, 0, "getVisibleSkins");
assertEqual(arm.getAllSubSkins().length, 0, "a leaf bone has no sub skins");
assertEqual(skeleton.getBoneNode("arm"), arm, "getBoneNode");
assertEqual(skeleton.getBoneNode("leg"), null, "getBoneNode of a missing bone");
assertEqual(skeleton.getChildBones()[0], arm, "getChildBones");
assertEqual(skeleton.getAllSubBones()[0], arm, "getAllSubBones");
assertEqual(skeleton.getAllSubBonesMap().arm, arm, "getAllSubBonesMap");
assertEqual(arm.getRootSkeletonNode(), skeleton, "getRootSkeletonNode");
arm.setDebugDrawColor({r: 255, g: 0, b: 0, a: 255});
assertEqual(JSON.stringify(arm.getDebugDrawColor()), '{"r":255,"g":0,"b":0,"a":255}',
            "debug colour round trip");
skeleton.addSkinGroup("red", {arm: "plain", leg: 3});
skeleton.changeSkins("red");
assertEqual([skinA.isVisible(), skinB.isVisible()].join(), "false,true",
            "a skin group shows its skins");
skeleton.changeSkins({arm: "5"});
assertEqual([skinA.isVisible(), skinB.isVisible()].join(), "true,false", "changeSkins with a map");
skeleton.changeSkins(null);
assertEqual([skinA.isVisible(), skinB.isVisible()].join(), "true,false",
            "changeSkins(null) is the empty map");
// Objects made by `new` are initialised and usable.
var made = new ccs.SkeletonNode();
assertEqual(made.getAllSubBones().length, 0, "a new skeleton has no bones");
assertEqual(JSON.stringify(new ccs.BoneNode().getVisibleSkinsRect()),
            '{"x":0,"y":0,"width":0,"height":0}',
            "the skin rectangle of a bone without skins");

// --- components ------------------------------------------------------------------------

var ext = new ccs.ComExtensionData();
ext.setActionTag(41);
ext.setCustomProperty(3);
assertEqual([ext.getActionTag(), ext.getCustomProperty()].join(), "41,3",
            "extension data made by new");
var attr = ccs.ComAttribute.create();
attr.setInt("hp", 12.7);
attr.setBool("alive", "yes");
assertEqual([attr.getInt("hp"), attr.getInt("mp"), attr.getInt("mp", 7), attr.getBool("alive"),
             attr.getString("none", "d")].join(), "12,0,7,true,d", "attributes with defaults");
var controller = ccs.ComController.create();
var delegate = ccs.InputDelegate.prototype;
delegate.setTouchEnabled.call(controller, true);
delegate.setTouchPriority.call(controller, 4);
assertEqual([delegate.isTouchEnabled.call(controller),
             delegate.getTouchPriority.call(controller)].join(), "true,4",
            "a controller answers as its input-delegate part");
assertEqual(controller.setTouchEnabled, undefined,
            "the delegate methods are not on the controller's chain");
var shown = new cc.Node();
assertEqual(new ccs.ComRender(shown, "r").getNode(), shown, "new ComRender(node, name)");
assertEqual(new ccs.ComRender(null, "r").getNode(), null, "new ComRender(null, name)");
assertEqual(ccs.ComRender.create(shown, "r").getNode(), shown, "ComRender.create(node, name)");
var audio = ccs.ComAudio.create();
audio.setFile("sound/none.wav");
audio.setLoop(true);
assertEqual([audio.getFile(), audio.isLoop()].join(), "sound/none.wav,true",
            "audio file and loop flag");

// --- UI actions of a UI file ------------------------------------------------------------

var manager = ccs.ActionManager.getInstance();
assertEqual(manager, ccs.ActionManager.getInstance(), "one manager");
assertEqual(manager._className, "ActionManagerEx", "the manager's class name");
// The UI file's widgets are made here; the file's action list finds them by
// their action tags.
var uiRoot = new ccui.Widget();
var picture = new ccui.Widget();
picture.setActionTag(10);
uiRoot.addChild(picture);
var scriptRoot = jsb.fileUtils.fullPathForFilename("assets/project.manifest").replace(
    /assets\/project\.manifest$/, "");
var uiFile = JSON.parse(
    jsb.fileUtils.getStringFromFile(scriptRoot + "../fixtures/studio/ui/screen.json"));
manager.initWithDictionaryEx("ui/screen.json", JSON.stringify(uiFile.animation), uiRoot);
var fade = manager.getActionByName("other/folder/screen.json", "Fade");
assert(fade instanceof ccs.ActionObject,
       "the action is found by the file's name without its folder");
assertEqual(fade.getName(), "Fade", "its name");
assertEqual(fade.getUnitTime(), 0.10000000149011612, "its unit time");
assertEqual(fade.getLoop(), false, "its loop flag");
assertEqual(manager.getActionByName("screen.json", "none"), null, "an unknown action is null");
assertEqual(manager.playActionByName("screen.json", "none"), null,
            "playing an unknown action plays nothing");
var finished = 0;
var played = manager.playActionByName("screen.json", "Fade",
                                      cc.CallFunc.create(function () { finished += 1; }));
assertEqual(played, fade, "playActionByName answers the action");
assert(fade.isPlaying(), "the action plays");
var actions = cc.director.getActionManager();
actions.resumeTarget(picture);
for (var s = 0; s < 40 && fade.isPlaying(); ++s) {
    actions.update(0.1);
    cc.director.getScheduler().update(0.1);
}
assertEqual(finished, 1, "the callback action ran once when every action node finished");
assertEqual(fade.isPlaying(), false, "the action stopped (it does not loop)");
assertEqual(picture.getOpacity(), 0, "the widget reached the last frame's opacity");
assertEqual(manager.playActionByName("screen.json", "Fade", null), fade,
            "playing again without a callback");
fade.stop();
manager.initWithDictionaryEx("broken.json", "{not json", uiRoot);
assertEqual(manager.getActionByName("broken.json", "Fade"), null,
            "a text that does not parse gives no actions");
ccs.ActionManager.destroyInstance();
assertEqual(thrown(function () { manager.getActionByName("screen.json", "Fade"); }),
            P + "ActionManagerEx_getActionByName : Invalid Native Object",
            "the destroyed manager's object is unbound");
assert(ccs.ActionManager.getInstance() !== manager, "a new manager after destroyInstance");
