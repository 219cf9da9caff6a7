// A class that only stands for natives made elsewhere refuses `new` the same
// way in every module: a TypeError the script can catch, naming the class as
// the script spells it. One sample of each module that has such classes.
var rows = [
    // module, class as spelled, how to reach it
    ["core", "cc.ActionInterval", function () { return new cc.ActionInterval(); }],
    ["core", "cc.Director", function () { return new cc.Director(); }],
    ["extension", "cc.Manifest", function () { return new cc.Manifest(); }],
    ["ui", "ccui.AbstractCheckButton", function () { return new ccui.AbstractCheckButton(); }],
    ["ui", "ccui.TabControl", function () { return new ccui.TabControl(); }],
    ["studio", "ccs.BatchNode", function () { return new ccs.BatchNode(); }],
    ["studio", "ccs.Frame", function () { return new ccs.Frame(); }],
    ["3d", "jsb.Sprite3DCache", function () { return new jsb.Sprite3DCache(); }],
    ["physics3d", "jsb.Physics3DObject", function () { return new jsb.Physics3DObject(); }],
    ["audio engine", "jsb.AudioEngine", function () { return new jsb.AudioEngine(); }],
    ["chipmunk", "cp.Shape", function () { return new cp.Shape(); }],
    // Arguments do not change the answer.
    ["chipmunk", "cp.Constraint", function () { return new cp.Constraint(1, 2); }],
];

rows.forEach(function (r) {
    var error = null;
    var made = null;
    try {
        made = r[2]();
    } catch (e) {
        error = e;
    }
    assertEqual(made, null, r[1] + " makes nothing");
    assert(error instanceof TypeError,
           r[0] + ": new " + r[1] + " throws a TypeError (" + error + ")");
    assertEqual(error && error.message, r[1] + " cannot be constructed with new", r[0]);
    assertEqual(String(error), "TypeError: " + r[1] + " cannot be constructed with new", r[0]);
});

// A script subclass made with class syntax meets the same refusal from its
// base, and the script goes on after the catch.
class MyAction extends cc.ActionInterval {}
var subclassError = null;
try {
    new MyAction();
} catch (e) {
    subclassError = e;
}
assert(subclassError instanceof TypeError, "the base refuses a class-syntax subclass");
assertEqual(subclassError && subclassError.message,
            "cc.ActionInterval cannot be constructed with new");
