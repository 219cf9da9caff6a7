// cc.Node, cc.NodeRGBA and cc.Scene as scripts see them: every function of
// the class tables on its own prototype, with its declared length and the
// exact count error, then the rows whose argument handling scripts rely on.
var surface = require("lib/surface.js");

surface.functions("cc.Node.prototype", ["addChild", "removeComponent", "setPhysicsBody", "getShaderProgram", "getDescription", "setOpacityModifyRGB", "setCascadeOpacityEnabled", "getChildren", "setOnExitCallback", "isIgnoreAnchorPointForPosition", "getChildByName", "updateDisplayedOpacity", "init", "getCameraMask", "setRotation", "setScaleZ", "setScaleY", "setScaleX", "getColor", "setonEnterTransitionDidFinishCallback", "removeAllComponents", "getOpacity", "setCameraMask", "getTag", "getonEnterTransitionDidFinishCallback", "getNodeToWorldTransform", "getPosition3D", "removeChild", "getScene", "getEventDispatcher", "setSkewX", "setGLProgramState", "setOnEnterCallback", "stopActionsByFlags", "setNormalizedPosition", "setonExitTransitionDidStartCallback", "convertTouchToNodeSpace", "removeAllChildren", "getRotationX", "getRotationY", "getNodeToWorldTransform3D", "isCascadeOpacityEnabled", "setParent", "getName", "getRotation3D", "getNodeToParentTransform", "convertTouchToNodeSpaceAR", "getOnEnterCallback", "isOpacityModifyRGB", "stopActionByTag", "reorderChild", "ignoreAnchorPointForPosition", "setSkewY", "setRotation3D", "setPositionX", "setNodeToParentTransform", "getAnchorPoint", "getNumberOfRunningActions", "updateTransform", "isVisible", "getChildrenCount", "getNodeToParentTransform3D", "convertToNodeSpaceAR", "addComponent", "runAction", "visit", "setShaderProgram", "getRotation", "getPhysicsBody", "getAnchorPointInPoints", "getRotationQuat", "removeChildByName", "setVertexZ", "getGLProgramState", "setScheduler", "stopAllActions", "getSkewX", "getSkewY", "isScheduled", "getDisplayedColor", "getActionByTag", "setRotationX", "setRotationY", "setName", "getDisplayedOpacity", "getLocalZOrder", "getScheduler", "getOrderOfArrival", "setActionManager", "getPosition", "isRunning", "getParent", "getWorldToNodeTransform3D", "getPositionY", "getPositionX", "removeChildByTag", "setPositionY", "updateDisplayedColor", "setVisible", "getParentToNodeTransform", "getVertexZ", "setGlobalZOrder", "setScale", "getOnExitCallback", "getChildByTag", "setOrderOfArrival", "getScaleZ", "getScaleY", "getScaleX", "setLocalZOrder", "setCascadeColorEnabled", "setOpacity", "getComponent", "getContentSize", "stopAllActionsByTag", "getBoundingBox", "setEventDispatcher", "getGlobalZOrder", "draw", "setUserObject", "enumerateChildren", "getonExitTransitionDidStartCallback", "removeFromParent", "setPosition3D", "update", "sortAllChildren", "getWorldToNodeTransform", "getScale", "getNormalizedPosition", "getParentToNodeTransform3D", "convertToNodeSpace", "setTag", "isCascadeColorEnabled", "setRotationQuat", "stopAction", "getActionManager", "ctor"]);
surface.functions("cc.Node.prototype", ["ctor"]);
surface.functions("cc.NodeRGBA.prototype", ["ctor"]);
surface.functions("cc.Scene.prototype", ["ctor"]);
surface.functions("cc.Node", ["create"]);
surface.functions("cc.Scene", ["create", "createWithSize"]);

// [target, script name, declared length, binding function, shape]
surface.check(surface.shaped([
    ["cc.Node.prototype", "addChild", 1, "js_mosaic_Node_addChild", "o"],
    ["cc.Node.prototype", "removeComponent", 1, "js_mosaic_Node_removeComponent", "o"],
    ["cc.Node.prototype", "setPhysicsBody", 1, "js_mosaic_Node_setPhysicsBody", "s"],
    ["cc.Node.prototype", "getShaderProgram", 0, "js_mosaic_Node_getGLProgram", "s"],
    ["cc.Node.prototype", "getDescription", 0, "js_mosaic_Node_getDescription", "s"],
    ["cc.Node.prototype", "setOpacityModifyRGB", 1, "js_mosaic_Node_setOpacityModifyRGB", "s"],
    ["cc.Node.prototype", "setCascadeOpacityEnabled", 1, "js_mosaic_Node_setCascadeOpacityEnabled", "s"],
    ["cc.Node.prototype", "getChildren", 0, "js_mosaic_Node_getChildren", "o"],
    ["cc.Node.prototype", "setOnExitCallback", 1, "js_mosaic_Node_setOnExitCallback", "s"],
    ["cc.Node.prototype", "isIgnoreAnchorPointForPosition", 0, "js_mosaic_Node_isIgnoreAnchorPointForPosition", "s"],
    ["cc.Node.prototype", "getChildByName", 1, "js_mosaic_Node_getChildByName", "s"],
    ["cc.Node.prototype", "updateDisplayedOpacity", 1, "js_mosaic_Node_updateDisplayedOpacity", "s"],
    ["cc.Node.prototype", "init", 0, "js_mosaic_Node_init", "s"],
    ["cc.Node.prototype", "getCameraMask", 0, "js_mosaic_Node_getCameraMask", "s"],
    ["cc.Node.prototype", "setRotation", 1, "js_mosaic_Node_setRotation", "s"],
    ["cc.Node.prototype", "setScaleZ", 1, "js_mosaic_Node_setScaleZ", "s"],
    ["cc.Node.prototype", "setScaleY", 1, "js_mosaic_Node_setScaleY", "s"],
    ["cc.Node.prototype", "setScaleX", 1, "js_mosaic_Node_setScaleX", "s"],
    ["cc.Node.prototype", "getColor", 0, "js_mosaic_Node_getColor", "s"],
    ["cc.Node.prototype", "setonEnterTransitionDidFinishCallback", 1, "js_mosaic_Node_setonEnterTransitionDidFinishCallback", "s"],
    ["cc.Node.prototype", "removeAllComponents", 0, "js_mosaic_Node_removeAllComponents", "s"],
    ["cc.Node.prototype", "getOpacity", 0, "js_mosaic_Node_getOpacity", "s"],
    ["cc.Node.prototype", "setCameraMask", 1, "js_mosaic_Node_setCameraMask", "d2"],
    ["cc.Node.prototype", "getTag", 0, "js_mosaic_Node_getTag", "s"],
    ["cc.Node.prototype", "getonEnterTransitionDidFinishCallback", 0, "js_mosaic_Node_getonEnterTransitionDidFinishCallback", "s"],
    ["cc.Node.prototype", "getNodeToWorldTransform", 0, "js_mosaic_Node_getNodeToWorldAffineTransform", "s"],
    ["cc.Node.prototype", "getPosition3D", 0, "js_mosaic_Node_getPosition3D", "s"],
    ["cc.Node.prototype", "removeChild", 1, "js_mosaic_Node_removeChild", "d2"],
    ["cc.Node.prototype", "getScene", 0, "js_mosaic_Node_getScene", "s"],
    ["cc.Node.prototype", "getEventDispatcher", 0, "js_mosaic_Node_getEventDispatcher", "s"],
    ["cc.Node.prototype", "setSkewX", 1, "js_mosaic_Node_setSkewX", "s"],
    ["cc.Node.prototype", "setGLProgramState", 1, "js_mosaic_Node_setGLProgramState", "s"],
    ["cc.Node.prototype", "setOnEnterCallback", 1, "js_mosaic_Node_setOnEnterCallback", "s"],
    ["cc.Node.prototype", "stopActionsByFlags", 1, "js_mosaic_Node_stopActionsByFlags", "s"],
    ["cc.Node.prototype", "setNormalizedPosition", 1, "js_mosaic_Node_setNormalizedPosition", "s"],
    ["cc.Node.prototype", "setonExitTransitionDidStartCallback", 1, "js_mosaic_Node_setonExitTransitionDidStartCallback", "s"],
    ["cc.Node.prototype", "convertTouchToNodeSpace", 1, "js_mosaic_Node_convertTouchToNodeSpace", "s"],
    ["cc.Node.prototype", "removeAllChildren", 0, "js_mosaic_Node_removeAllChildrenWithCleanup", "o"],
    ["cc.Node.prototype", "getRotationX", 0, "js_mosaic_Node_getRotationSkewX", "s"],
    ["cc.Node.prototype", "getRotationY", 0, "js_mosaic_Node_getRotationSkewY", "s"],
    ["cc.Node.prototype", "getNodeToWorldTransform3D", 0, "js_mosaic_Node_getNodeToWorldTransform", "s"],
    ["cc.Node.prototype", "isCascadeOpacityEnabled", 0, "js_mosaic_Node_isCascadeOpacityEnabled", "s"],
    ["cc.Node.prototype", "setParent", 1, "js_mosaic_Node_setParent", "s"],
    ["cc.Node.prototype", "getName", 0, "js_mosaic_Node_getName", "s"],
    ["cc.Node.prototype", "getRotation3D", 0, "js_mosaic_Node_getRotation3D", "s"],
    ["cc.Node.prototype", "getNodeToParentTransform", 0, "js_mosaic_Node_getNodeToParentAffineTransform", "o"],
    ["cc.Node.prototype", "convertTouchToNodeSpaceAR", 1, "js_mosaic_Node_convertTouchToNodeSpaceAR", "s"],
    ["cc.Node.prototype", "getOnEnterCallback", 0, "js_mosaic_Node_getOnEnterCallback", "s"],
    ["cc.Node.prototype", "isOpacityModifyRGB", 0, "js_mosaic_Node_isOpacityModifyRGB", "s"],
    ["cc.Node.prototype", "stopActionByTag", 1, "js_mosaic_Node_stopActionByTag", "s"],
    ["cc.Node.prototype", "reorderChild", 2, "js_mosaic_Node_reorderChild", "s"],
    ["cc.Node.prototype", "ignoreAnchorPointForPosition", 1, "js_mosaic_Node_ignoreAnchorPointForPosition", "s"],
    ["cc.Node.prototype", "setSkewY", 1, "js_mosaic_Node_setSkewY", "s"],
    ["cc.Node.prototype", "setRotation3D", 1, "js_mosaic_Node_setRotation3D", "s"],
    ["cc.Node.prototype", "setPositionX", 1, "js_mosaic_Node_setPositionX", "s"],
    ["cc.Node.prototype", "setNodeToParentTransform", 1, "js_mosaic_Node_setNodeToParentTransform", "s"],
    ["cc.Node.prototype", "getAnchorPoint", 0, "js_mosaic_Node_getAnchorPoint", "s"],
    ["cc.Node.prototype", "getNumberOfRunningActions", 0, "js_mosaic_Node_getNumberOfRunningActions", "s"],
    ["cc.Node.prototype", "updateTransform", 0, "js_mosaic_Node_updateTransform", "s"],
    ["cc.Node.prototype", "isVisible", 0, "js_mosaic_Node_isVisible", "s"],
    ["cc.Node.prototype", "getChildrenCount", 0, "js_mosaic_Node_getChildrenCount", "s"],
    ["cc.Node.prototype", "getNodeToParentTransform3D", 0, "js_mosaic_Node_getNodeToParentTransform", "o"],
    ["cc.Node.prototype", "convertToNodeSpaceAR", 1, "js_mosaic_Node_convertToNodeSpaceAR", "s"],
    ["cc.Node.prototype", "addComponent", 1, "js_mosaic_Node_addComponent", "s"],
    ["cc.Node.prototype", "runAction", 1, "js_mosaic_Node_runAction", "s"],
    ["cc.Node.prototype", "visit", 0, "js_mosaic_Node_visit", "o"],
    ["cc.Node.prototype", "setShaderProgram", 1, "js_mosaic_Node_setGLProgram", "s"],
    ["cc.Node.prototype", "getRotation", 0, "js_mosaic_Node_getRotation", "s"],
    ["cc.Node.prototype", "getPhysicsBody", 0, "js_mosaic_Node_getPhysicsBody", "s"],
    ["cc.Node.prototype", "getAnchorPointInPoints", 0, "js_mosaic_Node_getAnchorPointInPoints", "s"],
    ["cc.Node.prototype", "getRotationQuat", 0, "js_mosaic_Node_getRotationQuat", "s"],
    ["cc.Node.prototype", "removeChildByName", 1, "js_mosaic_Node_removeChildByName", "d2"],
    ["cc.Node.prototype", "setVertexZ", 1, "js_mosaic_Node_setPositionZ", "s"],
    ["cc.Node.prototype", "getGLProgramState", 0, "js_mosaic_Node_getGLProgramState", "s"],
    ["cc.Node.prototype", "setScheduler", 1, "js_mosaic_Node_setScheduler", "s"],
    ["cc.Node.prototype", "stopAllActions", 0, "js_mosaic_Node_stopAllActions", "s"],
    ["cc.Node.prototype", "getSkewX", 0, "js_mosaic_Node_getSkewX", "s"],
    ["cc.Node.prototype", "getSkewY", 0, "js_mosaic_Node_getSkewY", "s"],
    ["cc.Node.prototype", "isScheduled", 1, "js_mosaic_Node_isScheduled", "s"],
    ["cc.Node.prototype", "getDisplayedColor", 0, "js_mosaic_Node_getDisplayedColor", "s"],
    ["cc.Node.prototype", "getActionByTag", 1, "js_mosaic_Node_getActionByTag", "s"],
    ["cc.Node.prototype", "setRotationX", 1, "js_mosaic_Node_setRotationSkewX", "s"],
    ["cc.Node.prototype", "setRotationY", 1, "js_mosaic_Node_setRotationSkewY", "s"],
    ["cc.Node.prototype", "setName", 1, "js_mosaic_Node_setName", "s"],
    ["cc.Node.prototype", "getDisplayedOpacity", 0, "js_mosaic_Node_getDisplayedOpacity", "s"],
    ["cc.Node.prototype", "getLocalZOrder", 0, "js_mosaic_Node_getLocalZOrder", "s"],
    ["cc.Node.prototype", "getScheduler", 0, "js_mosaic_Node_getScheduler", "o"],
    ["cc.Node.prototype", "getOrderOfArrival", 0, "js_mosaic_Node_getOrderOfArrival", "s"],
    ["cc.Node.prototype", "setActionManager", 1, "js_mosaic_Node_setActionManager", "s"],
    ["cc.Node.prototype", "getPosition", 0, "js_mosaic_Node_getPosition", "o"],
    ["cc.Node.prototype", "isRunning", 0, "js_mosaic_Node_isRunning", "s"],
    ["cc.Node.prototype", "getParent", 0, "js_mosaic_Node_getParent", "o"],
    ["cc.Node.prototype", "getWorldToNodeTransform3D", 0, "js_mosaic_Node_getWorldToNodeTransform", "s"],
    ["cc.Node.prototype", "getPositionY", 0, "js_mosaic_Node_getPositionY", "s"],
    ["cc.Node.prototype", "getPositionX", 0, "js_mosaic_Node_getPositionX", "s"],
    ["cc.Node.prototype", "removeChildByTag", 1, "js_mosaic_Node_removeChildByTag", "d2"],
    ["cc.Node.prototype", "setPositionY", 1, "js_mosaic_Node_setPositionY", "s"],
    ["cc.Node.prototype", "updateDisplayedColor", 1, "js_mosaic_Node_updateDisplayedColor", "s"],
    ["cc.Node.prototype", "setVisible", 1, "js_mosaic_Node_setVisible", "s"],
    ["cc.Node.prototype", "getParentToNodeTransform", 0, "js_mosaic_Node_getParentToNodeAffineTransform", "s"],
    ["cc.Node.prototype", "getVertexZ", 0, "js_mosaic_Node_getPositionZ", "s"],
    ["cc.Node.prototype", "setGlobalZOrder", 1, "js_mosaic_Node_setGlobalZOrder", "s"],
    ["cc.Node.prototype", "setScale", 1, "js_mosaic_Node_setScale", "o"],
    ["cc.Node.prototype", "getOnExitCallback", 0, "js_mosaic_Node_getOnExitCallback", "s"],
    ["cc.Node.prototype", "getChildByTag", 1, "js_mosaic_Node_getChildByTag", "s"],
    ["cc.Node.prototype", "setOrderOfArrival", 1, "js_mosaic_Node_setOrderOfArrival", "s"],
    ["cc.Node.prototype", "getScaleZ", 0, "js_mosaic_Node_getScaleZ", "s"],
    ["cc.Node.prototype", "getScaleY", 0, "js_mosaic_Node_getScaleY", "s"],
    ["cc.Node.prototype", "getScaleX", 0, "js_mosaic_Node_getScaleX", "s"],
    ["cc.Node.prototype", "setLocalZOrder", 1, "js_mosaic_Node_setLocalZOrder", "s"],
    ["cc.Node.prototype", "setCascadeColorEnabled", 1, "js_mosaic_Node_setCascadeColorEnabled", "s"],
    ["cc.Node.prototype", "setOpacity", 1, "js_mosaic_Node_setOpacity", "s"],
    ["cc.Node.prototype", "getComponent", 1, "js_mosaic_Node_getComponent", "s"],
    ["cc.Node.prototype", "getContentSize", 0, "js_mosaic_Node_getContentSize", "s"],
    ["cc.Node.prototype", "stopAllActionsByTag", 1, "js_mosaic_Node_stopAllActionsByTag", "s"],
    ["cc.Node.prototype", "getBoundingBox", 0, "js_mosaic_Node_getBoundingBox", "s"],
    ["cc.Node.prototype", "setEventDispatcher", 1, "js_mosaic_Node_setEventDispatcher", "s"],
    ["cc.Node.prototype", "getGlobalZOrder", 0, "js_mosaic_Node_getGlobalZOrder", "s"],
    ["cc.Node.prototype", "draw", 0, "js_mosaic_Node_draw", "o"],
    ["cc.Node.prototype", "setUserObject", 1, "js_mosaic_Node_setUserObject", "s"],
    ["cc.Node.prototype", "enumerateChildren", 2, "js_mosaic_Node_enumerateChildren", "s"],
    ["cc.Node.prototype", "getonExitTransitionDidStartCallback", 0, "js_mosaic_Node_getonExitTransitionDidStartCallback", "s"],
    ["cc.Node.prototype", "removeFromParent", 0, "js_mosaic_Node_removeFromParentAndCleanup", "o"],
    ["cc.Node.prototype", "setPosition3D", 1, "js_mosaic_Node_setPosition3D", "s"],
    ["cc.Node.prototype", "update", 1, "js_mosaic_Node_update", "s"],
    ["cc.Node.prototype", "sortAllChildren", 0, "js_mosaic_Node_sortAllChildren", "s"],
    ["cc.Node.prototype", "getWorldToNodeTransform", 0, "js_mosaic_Node_getWorldToNodeAffineTransform", "s"],
    ["cc.Node.prototype", "getScale", 0, "js_mosaic_Node_getScale", "s"],
    ["cc.Node.prototype", "getNormalizedPosition", 0, "js_mosaic_Node_getNormalizedPosition", "s"],
    ["cc.Node.prototype", "getParentToNodeTransform3D", 0, "js_mosaic_Node_getParentToNodeTransform", "s"],
    ["cc.Node.prototype", "convertToNodeSpace", 1, "js_mosaic_Node_convertToNodeSpace", "s"],
    ["cc.Node.prototype", "setTag", 1, "js_mosaic_Node_setTag", "s"],
    ["cc.Node.prototype", "isCascadeColorEnabled", 0, "js_mosaic_Node_isCascadeColorEnabled", "s"],
    ["cc.Node.prototype", "setRotationQuat", 1, "js_mosaic_Node_setRotationQuat", "s"],
    ["cc.Node.prototype", "stopAction", 1, "js_mosaic_Node_stopAction", "s"],
    ["cc.Node.prototype", "getActionManager", 0, "js_mosaic_Node_getActionManager", "o"],
    ["cc.Scene.prototype", "setCameraOrderDirty", 0, "js_mosaic_Scene_setCameraOrderDirty", "s"],
    ["cc.Scene.prototype", "render", 1, "js_mosaic_Scene_render", "s"],
    ["cc.Scene.prototype", "stepPhysicsAndNavigation", 1, "js_mosaic_Scene_stepPhysicsAndNavigation", "s"],
    ["cc.Scene.prototype", "onProjectionChanged", 1, "js_mosaic_Scene_onProjectionChanged", "s"],
    ["cc.Scene.prototype", "initWithSize", 1, "js_mosaic_Scene_initWithSize", "s"],
    ["cc.Scene.prototype", "getDefaultCamera", 0, "js_mosaic_Scene_getDefaultCamera", "s"],
    ["cc.Node", "create", 0, "js_mosaic_Node_create", "S"],
    ["cc.Scene", "createWithSize", 1, "js_mosaic_Scene_createWithSize", "S"],
    ["cc.Scene", "create", 0, "js_mosaic_Scene_create", "S"],
]));

function node() { return new cc.Node(); }
var fn = "js_mosaic_Node_";
surface.check([
    // Forms and the texts of their failures.
    {target: "cc.Node.prototype", name: "removeFromParent", args: [true, true],
     error: surface.shortCountError("js_mosaic_Node_removeFromParentAndCleanup")},
    {target: "cc.Node.prototype", name: "getChildByTag", args: ["abc"], error: surface.processingError(fn + "getChildByTag")},
    {target: "cc.Node.prototype", name: "getChildByTag", args: [12], error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Node.prototype", name: "setScale", args: ["abc"], error: surface.shortCountError(fn + "setScale")},
    {target: "cc.Node.prototype", name: "setScale", args: [2, 3], error: null,
     expect: function (r, n) { return n.getScaleX() === 2 && n.getScaleY() === 3; }},
    {target: "cc.Node.prototype", name: "setScale", args: [4], error: null,
     expect: function (r, n) { return n.getScaleX() === 4 && n.getScaleY() === 4; }},
    {target: "cc.Node.prototype", name: "setParent", args: [5], error: surface.processingError(fn + "setParent")},
    {target: "cc.Node.prototype", name: "setParent", args: [null], error: null},
    {target: "cc.Node.prototype", name: "getNodeToParentTransform", args: [5],
     error: surface.shortCountError("js_mosaic_Node_getNodeToParentAffineTransform")},
    {target: "cc.Node.prototype", name: "getNodeToParentTransform", args: [null], error: null,
     expect: function (r) { return r.a === 1 && r.d === 1 && r.tx === 0; }},
    {target: "cc.Node.prototype", name: "getNodeToParentTransform3D", args: [], error: null,
     expect: function (r) { return r.length === 16 && r[0] === 1 && r[15] === 1; }},
    {target: "cc.Node.prototype", name: "addChild", args: [{}], error: "Invalid Native Object"},
    {target: "cc.Node.prototype", name: "addChild", args: [5], error: surface.shortCountError(fn + "addChild")},
    {target: "cc.Node.prototype", name: "removeChild", args: [null, true, 1], error: surface.countError(fn + "removeChild", 3, 1)},
    {target: "cc.Node.prototype", name: "setRotation", args: ["abc"], error: surface.processingError(fn + "setRotation")},
    {target: "cc.Node.prototype", name: "setRotation", args: ["30"], error: null,
     expect: function (r, n) { return n.getRotation() === 30; }},
    {target: "cc.Node.prototype", name: "setRotationX", args: [], error: surface.countError(fn + "setRotationSkewX", 0, 1)},
    {target: "cc.Node.prototype", name: "setVisible", args: [""], error: null,
     expect: function (r, n) { return n.isVisible() === false; }},
    {target: "cc.Node.prototype", name: "setVisible", args: [{}], error: null,
     expect: function (r, n) { return n.isVisible() === true; }},
    {target: "cc.Node.prototype", name: "getOnEnterCallback", args: [], error: null,
     expect: function (r) { return r === null; }},
    // The engine would call a non-function for every match: refused.
    {target: "cc.Node.prototype", name: "enumerateChildren", args: ["x", 5], error: surface.processingError(fn + "enumerateChildren")},
    {target: "cc.Node.prototype", name: "enumerateChildren", args: ["x", null], error: surface.processingError(fn + "enumerateChildren")},
    // No physics body class exists: only null passes.
    {target: "cc.Node.prototype", name: "setPhysicsBody", args: [null], error: null},
    {target: "cc.Node.prototype", name: "setPhysicsBody", args: [new cc.Node()], error: surface.processingError(fn + "setPhysicsBody")},
    {target: "cc.Node.prototype", name: "getPhysicsBody", args: [], error: null, expect: function (r) { return r === null; }},
    {target: "cc.Scene", name: "createWithSize", args: [5], error: surface.processingError("js_mosaic_Scene_createWithSize")},
    {target: "cc.Scene", name: "createWithSize", args: [{width: 10, height: 20}], error: null,
     expect: function (r) { return r instanceof cc.Scene && r.getContentSize().width === 10; }},
    {target: "cc.Node.prototype", name: "getTag", args: [], self: function () { return Object.create(cc.Node.prototype); },
     error: surface.invalidNative(fn + "getTag")},
]);

// Opacity takes the low 8 bits of an unsigned 16-bit conversion.
[[300, 44], [256, 0], [255.9, 255], [128, 128]].forEach(function (c) {
    var n = node();
    n.setOpacity(c[0]);
    assertEqual(n.getOpacity(), c[1], "setOpacity(" + c[0] + ")");
});

// addChild: the integer-tag form comes before the name form.
var parent = node();
var tagged = node();
parent.addChild(tagged, 0, "7");
assertEqual(tagged.getTag(), 7, "a numeric string is a tag");
var named = node();
parent.addChild(named, 0, "abc");
assertEqual(named.getName(), "abc", "another string is a name");
assertEqual(parent.getChildrenCount(), 2);
assertEqual(parent.getChildByTag(7), tagged, "the same script object comes back");
assertEqual(parent.getChildByName("abc"), named);
assertEqual(tagged.getParent(), parent);
var seen = [];
parent.enumerateChildren("abc", function (child) { seen.push(child); return false; });
assertEqual(seen.length, 1, "the callback saw the match");
assert(seen[0] === named, "the callback gets the child's own object");
parent.removeAllChildren(false);
assertEqual(parent.getChildrenCount(), 0);
assertEqual(tagged.getParent(), null);

// Classes and prototypes.
assertEqual(cc.Node.prototype._className, "Node");
assertEqual(cc.Node.prototype.__nativeObj, true);
assertEqual(cc.Node.prototype.__is_ref, true);
assertEqual(cc.NodeRGBA.prototype._className, "__NodeRGBA");
assertEqual(Object.getPrototypeOf(cc.NodeRGBA.prototype), cc.Node.prototype);
assertEqual(Object.getPrototypeOf(cc.Scene.prototype), cc.Node.prototype);
assertEqual(cc.Scene.create() instanceof cc.Node, true);
var desc = Object.getOwnPropertyDescriptor(cc.Node.prototype, "addChild");
assertEqual(desc.enumerable, true, "bound functions are enumerable");
assertEqual(desc.configurable, false, "bound functions cannot be deleted");
assertEqual(delete cc.Node.prototype.addChild, false);
