// The builder reader and animation manager as scripts see them: the "cc"
// class tables, a script-controlled document loaded, wired and played on
// fixed steps (its lists, the keyframe and completion callbacks), the
// hand-written loading functions, and the error texts.
var classTable = require("lib/class_table.js");
var thrown = require("lib/thrown.js");

var DOC = "assets/builder/controlled.ccbi";
var PREFIX = "js_mosaic_builder_";
var scheduler = cc.director.getScheduler();

function step(seconds) {
    for (var t = 0; t < seconds - 1e-6; t += 0.05) scheduler.update(0.05);
}
function threwType(fn) {
    try {
        fn();
    } catch (e) {
        return (e instanceof TypeError ? "TypeError: " : "Error: ") + e.message;
    }
    return null;
}
function names(list) { return list.join(" "); }

// --- class tables -----------------------------------------------------------

var managerMethods = "moveAnimationsFromNode/2 setAutoPlaySequenceId/1 " +
                     "getDocumentCallbackNames/0 actionForSoundChannel/1 setBaseValue/3 " +
                     "getDocumentOutletNodes/0 getLastCompletedSequenceName/0 setRootNode/1 " +
                     "runAnimationsForSequenceNamedTweenDuration/2 addDocumentOutletName/1 " +
                     "getRootContainerSize/0 setDocumentControllerName/1 setObject/3 " +
                     "getContainerSize/1 actionForCallbackChannel/1 getDocumentOutletNames/0 " +
                     "addDocumentCallbackControlEvents/1 init/0 getKeyframeCallbacks/0 " +
                     "getDocumentCallbackControlEvents/0 setRootContainerSize/1 " +
                     "runAnimationsForSequenceIdTweenDuration/2 getRunningSequenceName/0 " +
                     "getAutoPlaySequenceId/0 addDocumentCallbackName/1 getRootNode/0 " +
                     "addDocumentOutletNode/1 setDelegate/1 getSequenceDuration/1 " +
                     "addDocumentCallbackNode/1 runAnimationsForSequenceNamed/1 getSequenceId/1 " +
                     "setCallFunc/2 getDocumentCallbackNodes/0 setSequences/1 debug/0 " +
                     "getDocumentControllerName/0 setCompletedAnimationCallback/2";
var readerMethods = "getAnimationManager/0 setAnimationManager/1 addOwnerOutletName/1 " +
                    "getOwnerCallbackNames/0 addDocumentCallbackControlEvents/1 setCCBRootPath/1 " +
                    "addOwnerOutletNode/1 getOwnerCallbackNodes/0 readSoundKeyframesForSeq/1 " +
                    "getCCBRootPath/0 getOwnerCallbackControlEvents/0 getOwnerOutletNodes/0 " +
                    "readUTF8/0 addOwnerCallbackControlEvents/1 getOwnerOutletNames/0 " +
                    "readCallbackKeyframesForSeq/1 getAnimationManagersForNodes/0 " +
                    "getNodesWithAnimationManagers/0 load/2";
[
    {name: "BuilderAnimationManager", className: "CCBAnimationManager", parent: null, extend: false,
     methods: managerMethods, statics: ""},
    {name: "_Reader", className: "CCBReader", parent: null, extend: false, methods: readerMethods,
     statics: "setResolutionScale/1 create/2 loadScene/2"}
].forEach(function (row) {
    var found = classTable.check("cc", row, "o");
    if (!found) return;
    classTable.parse(row.statics, "s").forEach(function (s) {
        assertEqual(typeof found.ctor[s.name], "function", row.name + "." + s.name);
        assertEqual(found.ctor[s.name].length, s.length, row.name + "." + s.name + ".length");
    });
});

// --- a script-controlled document -------------------------------------------

var reader = cc._Reader.create();
assert(reader instanceof cc._Reader, "create makes a reader");
assert(cc._Reader.create() !== reader, "each create makes another reader");
var root = reader.load(DOC);
assert(root instanceof cc.Layer, "load answers the document's root");
var manager = reader.getAnimationManager();
assert(manager instanceof cc.BuilderAnimationManager, "the reader's manager");

var ownerNodes = reader.getOwnerOutletNodes();
assertEqual(names(reader.getOwnerOutletNames()), "ownerLayer", "owner outlet names");
assertEqual(ownerNodes.length, 1, "one owner outlet node");
assert(ownerNodes[0] instanceof cc.Layer, "the layer of the empty class name");
assert(ownerNodes[0] === root.getChildren()[0],
       "the owner outlet is the first child, as one object");
assertEqual(names(reader.getOwnerCallbackNames()), "onOwnerPress:", "owner callback names");
assert(reader.getOwnerCallbackNodes()[0] === ownerNodes[0], "paired with their nodes");
assertEqual(reader.getOwnerCallbackControlEvents(), [1], "and their control events");

var managed = reader.getNodesWithAnimationManagers();
assertEqual(managed.length, 1, "one document, one manager");
assert(managed[0] === root, "on the root");
assert(reader.getAnimationManagersForNodes()[0] === manager, "which is the reader's manager");
assertEqual(manager.getDocumentControllerName(), "MainScene", "the controller name");
var title = root.getChildren()[1];
var outlets = manager.getDocumentOutletNodes();
assertEqual(names(manager.getDocumentOutletNames()), "rootSelf title", "document outlet names");
assert(outlets[0] === root && outlets[1] === title, "the root is its own outlet");
var callbackNodes = manager.getDocumentCallbackNodes();
assertEqual(names(manager.getDocumentCallbackNames()), "onRoot onTitle", "document callback names");
assert(callbackNodes[0] === root && callbackNodes[1] === title, "and its own callback node");
assertEqual(manager.getDocumentCallbackControlEvents(), [1, 32], "document callback events");
assertEqual(manager.getKeyframeCallbacks(), ["1:onHit", "2:onOwnerHit"],
            "keyframe callbacks by target");

assertEqual(manager.getSequenceId("outro"), 1, "a sequence's id");
assertEqual(manager.getSequenceId("no such sequence"), -1, "an unknown name has id -1");
assertEqual(manager.getSequenceDuration("intro"), 1, "a sequence's duration");
assertEqual(manager.getRunningSequenceName(), null, "nothing runs before a sequence plays");
assertEqual(manager.getAutoPlaySequenceId(), -1, "the document plays nothing by itself");
assert(manager.getRootNode() === root, "the manager's root");
var win = cc.director.getWinSize();
assertEqual(manager.getContainerSize(null), manager.getRootContainerSize(),
            "null: the root container");
assertEqual(manager.getRootContainerSize(), {width: win.width, height: win.height},
            "the window by default");

// Wiring as a script controller does: keyframe callbacks through call-function
// actions, the completion through the manager's callback.
var heard = [];
var controller = {name: "controller"};
manager.setCallFunc(cc.CallFunc.create(function (node, data) {
    assert(this === controller, "a keyframe callback's this is its controller");
    heard.push("hit " + (node === root) + " " + data);
}, controller, "one"), "1:onHit");
manager.setCallFunc(cc.CallFunc.create(function (node) {
    heard.push("ownerHit " + (node === root));
}, controller), "2:onOwnerHit");
manager.setCompletedAnimationCallback(controller, function () {
    assert(this === controller, "the completion's this is its target");
    heard.push("done " + arguments.length + " " + manager.getLastCompletedSequenceName());
});

root.onEnter();
manager.runAnimationsForSequenceNamed("intro");
assertEqual(manager.getRunningSequenceName(), "intro", "the sequence runs");
step(0.4);
assertEqual(names(heard), "hit true one", "the first keyframe callback, with its node and data");
// An unknown name is refused before anything is stopped.
assertEqual(thrown(function () { manager.runAnimationsForSequenceNamed("no such sequence"); }),
            PREFIX + "CCBAnimationManager_runAnimationsForSequenceNamed : no sequence of that name",
            "unknown name");
assertEqual(thrown(function () { manager.runAnimationsForSequenceIdTweenDuration(7, 0); }),
            PREFIX +
            "CCBAnimationManager_runAnimationsForSequenceIdTweenDuration : no sequence with that " +
            "id",
            "unknown id");
assertEqual(
    thrown(function () { manager.runAnimationsForSequenceNamedTweenDuration("intro", NaN); }),
            PREFIX +
            "CCBAnimationManager_runAnimationsForSequenceNamedTweenDuration : Error processing " +
            "arguments",
            "a NaN tween");
assertEqual(manager.getRunningSequenceName(), "intro",
            "the refused calls left the sequence running");
step(1);
assertEqual(heard.join(", "), "hit true one, ownerHit true, done 0 intro",
            "keyframe callbacks in time order, then the completion with no arguments");
assertEqual(manager.getRunningSequenceName(), null, "nothing runs after the completion");
var end = title.getPosition();
assertEqual(Math.round(end.x) + "," + Math.round(end.y), "100,50",
            "the child moved to its last keyframe");

// The target alone calls nothing; a new callback replaces the old one.
manager.setCompletedAnimationCallback(controller);
heard = [];
manager.runAnimationsForSequenceIdTweenDuration(1, 0);
step(0.7);
assertEqual(heard.join(", "), "", "a target without a function calls nothing");
assertEqual(manager.getLastCompletedSequenceName(), "outro", "yet the sequence completed");
root.onExit();

// The document's lists were for its wiring: after the scheduler's next step
// the manager has let go of them, so the root no longer holds itself.
assertEqual(manager.getDocumentOutletNodes().length + manager.getDocumentCallbackNodes().length, 0,
            "the document lists are released");
assertEqual(manager.getDocumentOutletNames().length + manager.getDocumentCallbackNames().length, 0,
            "with their names");
assertEqual(manager.getKeyframeCallbacks().length, 2, "the keyframe callbacks stay");

// --- loading forms -----------------------------------------------------------

var sized = cc._Reader.create();
assert(sized.load(DOC, {}, {width: 200, height: 100}) instanceof cc.Layer,
       "a plain owner reads with no owner");
assertEqual(sized.getAnimationManager().getRootContainerSize(), {width: 200, height: 100},
            "the given size");
assertEqual(sized.load("assets/builder/missing"), null, "a missing document gives null");
var scene = cc._Reader.loadScene.call(sized, DOC);
assert(scene instanceof cc.Scene, "loadScene with a reader as this makes a scene");
assertEqual(scene.getChildren().filter(function (c) { return c instanceof cc.Layer; }).length, 1,
            "holding the document's root");
assert(cc._Reader.loadScene.call(sized, DOC, new cc.Node()) instanceof cc.Scene,
       "with a bound owner");
assertEqual(cc._Reader.loadScene.call(sized, "assets/builder/missing"), null,
            "nothing to read: null");

// --- construction --------------------------------------------------------------

var plain = new cc._Reader();
assertEqual(plain.getCCBRootPath(), "", "a default reader");
assert(plain.getAnimationManager() instanceof cc.BuilderAnimationManager, "with its own manager");
plain.setCCBRootPath("ui/");
var child = new cc._Reader(plain);
assertEqual(child.getCCBRootPath(), "ui/", "a reader made from a parent takes its root path");
assert(child !== plain, "and is a new reader");
assert(new cc._Reader(null, null, null) instanceof cc._Reader, "null loaders and delegates");
assert(new cc._Reader(null, ownerNodes[0], ownerNodes[0], null) instanceof cc._Reader,
       "the empty-class layer is an assigner and a resolver");
var fresh = new cc.BuilderAnimationManager();
assertEqual(fresh.getAutoPlaySequenceId(), 0, "a new manager");
var sequencesRefused = null;
try {
    fresh.setSequences([1, null, {}.x]);
} catch (e) {
    sequencesRefused = String(e);
}
assert(sequencesRefused !== null && sequencesRefused.indexOf("Error processing arguments") >= 0,
       "elements that are no sequences refuse the list, raised " + sequencesRefused);
assertEqual(fresh.getSequenceId("intro"), -1, "the refused list stored nothing");
cc._Reader.setResolutionScale(2);
cc._Reader.setResolutionScale(1);

// --- error texts -----------------------------------------------------------------

var node = new cc.Node();
var errors = [
    // this without a native, or a native of another class.
    ["getRootNode on a reader",
     function () { cc.BuilderAnimationManager.prototype.getRootNode.call(reader); },
     PREFIX + "CCBAnimationManager_getRootNode : Invalid Native Object"],
    ["getCCBRootPath on a node", function () { cc._Reader.prototype.getCCBRootPath.call(node); },
     PREFIX + "CCBReader_getCCBRootPath : Invalid Native Object"],
    ["load on a manager", function () { reader.load.call(manager, DOC); }, "Invalid Native Object"],
    ["loadScene on the class", function () { cc._Reader.loadScene(DOC); }, "Invalid Native Object"],
    ["setCompletedAnimationCallback on a reader", function () {
        manager.setCompletedAnimationCallback.call(reader, {});
    }, "Invalid Native Object"],
    // arguments of another class or none.
    ["setRootNode with a reader", function () { manager.setRootNode(reader); },
     PREFIX + "CCBAnimationManager_setRootNode : Error processing arguments"],
    ["setRootNode with a plain object", function () { manager.setRootNode({}); },
     "Invalid Native Object"],
    ["setAnimationManager with a node", function () { plain.setAnimationManager(node); },
     PREFIX + "CCBReader_setAnimationManager : Error processing arguments"],
    ["new _Reader with a manager", function () { new cc._Reader(manager); },
     PREFIX + "CCBReader_constructor : wrong number of arguments"],
    ["new _Reader with a plain object", function () { new cc._Reader({}); },
     "Invalid Native Object"],
    ["new _Reader with five arguments",
     function () { new cc._Reader(null, null, null, null, null); },
     PREFIX + "CCBReader_constructor : wrong number of arguments"],
    ["setSequences with a number", function () { fresh.setSequences(5); },
     PREFIX + "CCBAnimationManager_setSequences : Error processing arguments"],
    // counts.
    ["getSequenceId()", function () { manager.getSequenceId(); },
     PREFIX + "CCBAnimationManager_getSequenceId : wrong number of arguments: 0, was expecting 1"],
    ["setResolutionScale()", function () { cc._Reader.setResolutionScale(); },
     PREFIX + "CCBReader_setResolutionScale : wrong number of arguments"],
    ["setResolutionScale with a word", function () { cc._Reader.setResolutionScale("big"); },
     PREFIX + "CCBReader_setResolutionScale : Error processing arguments"],
    ["load with a bad size", function () { sized.load(DOC, null, 5); },
     "Error processing arguments"],
    ["load with an object for the file", function () { sized.load({}); },
     "Error processing arguments"],
    ["loadScene with a plain owner", function () { cc._Reader.loadScene.call(sized, DOC, {}); },
     "Invalid Native Object"],
    // reads outside a document.
    ["readUTF8 outside a read", function () { reader.readUTF8(); },
     PREFIX + "CCBReader_readUTF8 : no document is being read"],
    ["readCallbackKeyframesForSeq(null)", function () { reader.readCallbackKeyframesForSeq(null); },
     PREFIX + "CCBReader_readCallbackKeyframesForSeq : no sequence to read into"],
    ["readSoundKeyframesForSeq(null)", function () { plain.readSoundKeyframesForSeq(null); },
     PREFIX + "CCBReader_readSoundKeyframesForSeq : no sequence to read into"],
    ["readSoundKeyframesForSeq with a number", function () { plain.readSoundKeyframesForSeq(3); },
     PREFIX + "CCBReader_readSoundKeyframesForSeq : Error processing arguments"]
];
errors.forEach(function (e) {
    assertEqual(thrown(e[1]), e[2], e[0]);
});

// Wrong counts of the hand-written functions are TypeErrors a script catches.
[
    ["load()", function () { reader.load(); },
     "Invalid number of arguments: 0, was expecting 1 to 3"],
    ["load with four", function () { reader.load(DOC, null, {width: 1, height: 1}, 4); },
     "Invalid number of arguments: 4, was expecting 1 to 3"],
    ["loadScene()", function () { cc._Reader.loadScene.call(reader); },
     "Invalid number of arguments: 0, was expecting 1 to 3"],
    ["setCompletedAnimationCallback()", function () { manager.setCompletedAnimationCallback(); },
     "Invalid number of arguments: 0, was expecting 1 or 2"]
].forEach(function (e) {
    assertEqual(threwType(e[1]), "TypeError: " + e[2], e[0]);
});

cc.director.getActionManager().removeAllActions();
