// The skeletal-animation nodes as scripts see them: the "sp" class tables,
// construction and creation, the listeners on fixed steps, the runtime
// records handed out as copies, and the error texts.
var classTable = require("lib/class_table.js");
var thrown = require("lib/thrown.js");

var JSON_FILE = "assets/skeletal/arm.json";
var ATLAS_FILE = "assets/skeletal/arm.atlas";
var PREFIX = "js_mosaic_skeletal_";

// --- class tables -----------------------------------------------------------

var skeletonMethods = "setTimeScale/1 getDebugSlotsEnabled/0 setAttachment/2 " +
                      "setBonesToSetupPose/0 initWithData/1 setDebugSlotsEnabled/1 " +
                      "setSlotsToSetupPose/0 setToSetupPose/0 getBlendFunc/0 drawSkeleton/2 " +
                      "updateWorldTransform/0 initialize/0 setDebugBonesEnabled/1 " +
                      "getDebugBonesEnabled/0 getTimeScale/0 initWithFile/2 setBlendFunc/1 " +
                      "setSkin/1 getSkeleton/0 findBone/1 findSlot/1 setDebugBones/1 " +
                      "setDebugSolots/1 getAttachment/1";
var animationMethods = "setStartListener/1 setTrackEventListener/2 getState/0 " +
                       "setTrackCompleteListener/2 onTrackEntryEvent/4 setTrackStartListener/2 " +
                       "update/1 setCompleteListener/1 setTrackEndListener/2 setEventListener/1 " +
                       "setMix/3 setEndListener/1 initialize/0 clearTracks/0 clearTrack/0 " +
                       "onAnimationStateEvent/4 ctor/0 getCurrent/1 setAnimation/3 addAnimation/4";

[
    {name: "Skeleton", className: "SkeletonRenderer", parent: "cc.Node", extend: false,
     methods: skeletonMethods},
    {name: "SkeletonAnimation", parent: "sp.Skeleton", extend: true, methods: animationMethods}
].forEach(function (row) {
    var found = classTable.check("sp", row, "o");
    if (!found) return;
    assertEqual(typeof found.ctor.create, "function", row.name + ".create");
    assertEqual(found.ctor.create.length, 2, row.name + ".create.length");
});

// --- creation and construction ---------------------------------------------

var created = [
    ["Skeleton.create", function () { return sp.Skeleton.create(JSON_FILE, ATLAS_FILE); },
     sp.Skeleton],
    ["SkeletonAnimation.create",
     function () { return sp.SkeletonAnimation.create(JSON_FILE, ATLAS_FILE); },
     sp.SkeletonAnimation],
    ["SkeletonAnimation.create with a scale", function () {
        return sp.SkeletonAnimation.create(JSON_FILE, ATLAS_FILE, 0.5);
    }, sp.SkeletonAnimation],
    ["new Skeleton(files)", function () { return new sp.Skeleton(JSON_FILE, ATLAS_FILE); },
     sp.Skeleton],
    ["new SkeletonAnimation(files, scale)",
     function () { return new sp.SkeletonAnimation(JSON_FILE, ATLAS_FILE, 2); },
     sp.SkeletonAnimation]
];
created.forEach(function (c) {
    var node = c[1]();
    assert(node instanceof c[2], c[0] + " makes its class");
    assert(node instanceof cc.Node, c[0] + " is a node");
    assertEqual(node.getSkeleton().boneCount, 4, c[0] + " loaded the arm's bones");
    assertEqual(node.getSkeleton().slotCount, 3, c[0] + " loaded the arm's slots");
});
assertEqual(sp.SkeletonAnimation.create(JSON_FILE, ATLAS_FILE, 0.5).findBone("upper").data.x, 5,
            "the scale applies to the data");

// A file that does not load: the creator answers null, never a bound null.
assertEqual(sp.Skeleton.create("assets/skeletal/none.json", ATLAS_FILE), null,
            "Skeleton.create of a missing file");
assertEqual(sp.SkeletonAnimation.create(JSON_FILE, "assets/skeletal/none.atlas"), null,
            "SkeletonAnimation.create of a missing atlas");

var errors = [
    ["create with one file", function () { sp.SkeletonAnimation.create(JSON_FILE); },
     PREFIX + "SkeletonAnimation_createWithFile : wrong number of arguments"],
    ["create with a NaN scale", function () { sp.Skeleton.create(JSON_FILE, ATLAS_FILE, NaN); },
     PREFIX + "SkeletonRenderer_createWithFile : wrong number of arguments"],
    ["new Skeleton with one argument", function () { new sp.Skeleton(JSON_FILE); },
     PREFIX + "SkeletonRenderer_constructor : wrong number of arguments"],
    ["new SkeletonAnimation with four arguments",
     function () { new sp.SkeletonAnimation(JSON_FILE, ATLAS_FILE, 1, 2); },
     PREFIX + "SkeletonAnimation_constructor : wrong number of arguments"],
    ["new SkeletonAnimation with a NaN scale",
     function () { new sp.SkeletonAnimation(JSON_FILE, ATLAS_FILE, "x"); },
     PREFIX + "SkeletonAnimation_constructor : wrong number of arguments"]
];

// --- uninitialised nodes are safe ------------------------------------------

[sp.Skeleton, sp.SkeletonAnimation].forEach(function (cls) {
    var bare = new cls();
    assert(bare instanceof cls, "new without files binds a node");
    assertEqual(bare.getSkeleton(), null, "an uninitialised node has no skeleton");
    bare.update(0.1);
    bare.drawSkeleton([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 0);
    var box = bare.getBoundingBox();
    assertEqual(box.width + "x" + box.height, "0x0", "an uninitialised node has an empty box");
    assertEqual(bare.findBone("root"), null, "no bones to find");
    assertEqual(bare.getAttachment("hand", "hand"), null, "no attachments to find");
});
var bareAnimation = new sp.SkeletonAnimation();
assertEqual(bareAnimation.getState(), null, "an uninitialised animation has no state");
assertEqual(bareAnimation.getCurrent(), null, "nor tracks");
assertEqual(bareAnimation.setAnimation(0, "wave", false), null, "nor animations to set");
bareAnimation.clearTracks();

// --- "ctor" and script subclasses ------------------------------------------

var Hero = sp.SkeletonAnimation.extend({
    ctor: function () {
        this.made = this._super(JSON_FILE, ATLAS_FILE);
    }
});
var hero = new Hero();
assert(hero.made === hero, "ctor answers the object it was called on");
assertEqual(hero.getSkeleton().boneCount, 4, "the subclass's node is loaded");
assert(hero instanceof sp.Skeleton, "the subclass is a skeleton");
errors.push(["ctor with one argument",
             function () { sp.SkeletonAnimation.prototype.ctor.call({}, JSON_FILE); },
             PREFIX + "SkeletonAnimation_ctor : wrong number of arguments"]);

// --- listeners on fixed steps ----------------------------------------------

var anim = sp.SkeletonAnimation.create(JSON_FILE, ATLAS_FILE);
var heard = [];
var events = [];
anim.setStartListener(function (track) { heard.push("start " + track); });
anim.setEndListener(function (track) { heard.push("end " + track); });
anim.setCompleteListener(
    function (track, loops) { heard.push("complete " + track + " " + loops); });
anim.setEventListener(function (track, event) {
    assert(this === anim, "a listener's this is the node");
    heard.push("event " + track + " " + event.data.name + " " + event.intValue);
    events.push(event);
});

assertEqual(anim.getCurrent(), null, "no track before an animation is set");
function heardDuring(fn) {
    heard = [];
    fn();
    return heard.join(", ");
}
var entry;
assertEqual(heardDuring(function () { entry = anim.setAnimation(0, "wave", true); }), "start 0",
            "a track starts when its animation is set");
assertEqual(entry.animation.name, "wave", "setAnimation answers the new entry");
assertEqual(entry.animation.duration, 1, "with its animation's duration");
assertEqual(entry.animation.timelineCount, 2, "and its timeline count");
assertEqual(typeof entry.animation.timelines.type, "number", "and only the first timeline's type");
var current = anim.getCurrent(0);
assertEqual(current.time + " " + current.lastTime, "0 -1", "before the first update");
assertEqual(anim.getState().trackCount, 1, "the state has one track");

// Steps of 0.25 s: the events sit at 0.5 s, the loop completes at 1 s.
var steps = [
    [0.25, ""],
    [0.25, "event 0 hit 7, event 0 hit 8"],
    [0.25, ""],
    [0.25, "complete 0 1"],
    [0.5, "event 0 hit 7, event 0 hit 8"]
];
steps.forEach(function (s, i) {
    assertEqual(heardDuring(function () { anim.update(s[0]); }), s[1],
                "listeners of step " + (i + 1));
});
assert(events.length === 4 && events[0] !== events[2], "each event is a fresh object");
assertEqual(events[0].data.stringValue, "thud", "the event carries its data's text");
assertEqual(events[1].data.intValue, 7, "and its data's default int");

// Replacing the track ends the old entry and starts the new one; a track
// that does not loop completes, then ends on the next update.
assertEqual(heardDuring(function () { anim.setAnimation(0, "raise", false); }), "end 0, start 0",
            "a replaced track ends, the new one starts");
assertEqual(heardDuring(function () { anim.update(1); }), "complete 0 1",
            "the single run completes");
assertEqual(heardDuring(function () { anim.update(0.1); }), "end 0", "and then ends");
assertEqual(anim.getCurrent(0), null, "leaving the track empty");
// null silences a listener; the others keep calling.
anim.setStartListener(null);
assertEqual(heardDuring(function () { anim.setAnimation(0, "wave", false); }), "",
            "a null start listener calls nothing");

// clearTrack: without an argument track 0, with one that track.
anim.addAnimation(2, "raise", true);
assertEqual(anim.getState().trackCount, 3, "addAnimation on track 2 grows the state");
anim.clearTrack(2);
assertEqual(anim.getCurrent(2), null, "clearTrack(2) clears track 2");
assert(anim.getCurrent(0) !== null, "and leaves track 0");
anim.clearTrack();
assertEqual(anim.getCurrent(0), null, "clearTrack() clears track 0");

// addAnimation with three arguments queues after the current entry.
anim.setAnimation(1, "wave", false);
var queued = anim.addAnimation(1, "raise", false);
assertEqual(queued.animation.name, "raise", "addAnimation answers the queued entry");
assertEqual(queued.delay, 1, "queued with the delay from the previous entry's end");
assertEqual(anim.getCurrent(1).next.animation.name, "raise",
            "the current entry shows what follows");
assertEqual(anim.setAnimation(0, "no such animation", false), null,
            "a missing animation gives null");
assertEqual(anim.addAnimation(0, "no such animation", false, 1), null, "also when queued");

// --- records are copies -----------------------------------------------------

var poser = sp.SkeletonAnimation.create(JSON_FILE, ATLAS_FILE);
poser.updateWorldTransform();
var root = poser.findBone("root");
assertEqual(root.parent, undefined, "the root bone has no parent");
assertEqual(root.data.name, "root", "the root bone's data");
var lower = poser.findBone("lower");
assertEqual(lower.parent.data.name, "upper", "a child bone carries its parent");
assertEqual(lower.parent.worldX, 10, "with the parent's world values");
assertEqual(lower.data.parent.name, "upper", "and its data the parent's data");
lower.x = 500;
assertEqual(poser.findBone("lower").x, 20, "changing a copy changes nothing");
assertEqual(poser.findBone("no such bone"), null, "an unknown bone is null");

// The script host draws nothing, so the arm here has no atlas page and its
// slots show no attachment.
var hand = poser.findSlot("hand");
assertEqual(hand.attachment, undefined, "a slot without an attachment");
assertEqual(hand.data.attachmentName, null, "nor a setup attachment");
assertEqual(hand.data.name, "hand", "the slot's data");
assertEqual(hand.bone.data.name, "lower", "and its bone");
assertEqual(hand.a, Math.fround(128 / 255), "and its colour");
assertEqual(poser.findSlot("no such slot"), null, "an unknown slot is null");
assertEqual(poser.setAttachment("hand", "fist"), false, "setAttachment of an unknown attachment");
assertEqual(poser.getAttachment("hand", "fist"), null, "getAttachment of an unknown attachment");
assertEqual(poser.setSkin("no such skin"), false, "setSkin of an unknown skin");

poser.setDebugBones(true);
poser.setDebugSolots(true);
assert(poser.getDebugBonesEnabled() && poser.getDebugSlotsEnabled(), "the debug setters");
poser.setDebugBones(1);
assertEqual(poser.getDebugBonesEnabled(), false, "only a script boolean true enables");
poser.setTimeScale(2);
assertEqual(poser.getTimeScale(), 2, "the time scale");
poser.setBlendFunc({src: 1, dst: 771});
var blend = poser.getBlendFunc();
assertEqual(blend.src + "," + blend.dst, "1,771", "the blend function");
var skeleton = poser.getSkeleton();
assertEqual(skeleton.flipX, 0, "flags are numbers");

// --- error texts ------------------------------------------------------------

var node = new cc.Node();
var skeletonOnly = sp.Skeleton.create(JSON_FILE, ATLAS_FILE);
errors.push(
    // this without a native, or a native of another class.
    ["setTimeScale on a plain object",
     function () { sp.Skeleton.prototype.setTimeScale.call({}, 1); },
     PREFIX + "SkeletonRenderer_setTimeScale : Invalid Native Object"],
    ["setMix on a cc.Node",
     function () { sp.SkeletonAnimation.prototype.setMix.call(node, "a", "b", 1); },
     PREFIX + "SkeletonAnimation_setMix : Invalid Native Object"],
    ["update of an animation on a plain skeleton", function () {
        sp.SkeletonAnimation.prototype.update.call(skeletonOnly, 0.1);
    }, PREFIX + "SkeletonAnimation_update : Invalid Native Object"],
    ["findBone on a cc.Node", function () { sp.Skeleton.prototype.findBone.call(node, "root"); },
     "Invalid Native Object"],
    ["setAnimation on a plain skeleton", function () {
        sp.SkeletonAnimation.prototype.setAnimation.call(skeletonOnly, 0, "wave", true);
    }, "Invalid Native Object"],
    // wrong counts.
    ["setTimeScale()", function () { poser.setTimeScale(); },
     PREFIX + "SkeletonRenderer_setTimeScale : wrong number of arguments: 0, was expecting 1"],
    ["clearTrack with two arguments", function () { poser.clearTrack(1, 2); },
     PREFIX + "SkeletonAnimation_clearTrack : wrong number of arguments: 2, was expecting 0"],
    ["initWithFile with one argument", function () { poser.initWithFile(JSON_FILE); },
     PREFIX + "SkeletonRenderer_initWithFile : wrong number of arguments"],
    ["getAttachment with one argument", function () { poser.getAttachment("hand"); },
     "wrong number of arguments: 1, was expecting 2"],
    ["getCurrent with two arguments", function () { poser.getCurrent(0, 1); },
     "wrong number of arguments: 2, was expecting 1"],
    ["addAnimation with two arguments", function () { poser.addAnimation(0, "wave"); },
     "wrong number of arguments: 2, was expecting 4"],
    ["setAnimation with two arguments", function () { poser.setAnimation(0, "wave"); },
     "wrong number of arguments: 2, was expecting 3"],
    ["findBone()", function () { poser.findBone(); },
     "wrong number of arguments: 0, was expecting 1"],
    ["initWithData()", function () { poser.initWithData(); },
     PREFIX + "SkeletonRenderer_initWithData : wrong number of arguments: 0, was expecting 1"],
    // wrong types.
    ["setMix with a NaN duration", function () { poser.setMix("wave", "raise", NaN); },
     PREFIX + "SkeletonAnimation_setMix : Error processing arguments"],
    ["drawSkeleton with a short matrix", function () { poser.drawSkeleton([1, 2], 0); },
     "array length error: 2, was expecting 16"],
    ["setAnimation with a NaN track", function () { poser.setAnimation(NaN, "wave", true); },
     "Error processing arguments"],
    ["addAnimation with an object track", function () { poser.addAnimation({}, "wave", true, 1); },
     "Error processing arguments"],
    ["addAnimation with a throwing delay", function () {
        poser.addAnimation(0, "wave", true,
                           {valueOf: function () { throw new Error("delay fails"); }});
    }, "delay fails"],
    ["getCurrent with a NaN track", function () { poser.getCurrent(NaN); },
     "Error processing arguments"],
    // the forms without a conversion for their record parameter.
    ["initWithData with data", function () { poser.initWithData({}); },
     PREFIX + "SkeletonRenderer_initWithData : Error processing arguments"],
    ["setTrackCompleteListener",
     function () { poser.setTrackCompleteListener(current, function () {}); },
     PREFIX + "SkeletonAnimation_setTrackCompleteListener : Error processing arguments"],
    ["setTrackStartListener with nulls", function () { poser.setTrackStartListener(null, null); },
     PREFIX + "SkeletonAnimation_setTrackStartListener : Error processing arguments"],
    ["setTrackEndListener", function () { poser.setTrackEndListener(0, 0); },
     PREFIX + "SkeletonAnimation_setTrackEndListener : Error processing arguments"],
    ["setTrackEventListener", function () { poser.setTrackEventListener({}, function () {}); },
     PREFIX + "SkeletonAnimation_setTrackEventListener : Error processing arguments"],
    ["onTrackEntryEvent", function () { poser.onTrackEntryEvent(0, 1, null, 0); },
     PREFIX + "SkeletonAnimation_onTrackEntryEvent : Error processing arguments"],
    ["onAnimationStateEvent with one argument", function () { poser.onAnimationStateEvent(0); },
     PREFIX +
     "SkeletonAnimation_onAnimationStateEvent : wrong number of arguments: 1, was expecting 4"]
);
errors.forEach(function (e) {
    assertEqual(thrown(e[1]), e[2], e[0]);
});
