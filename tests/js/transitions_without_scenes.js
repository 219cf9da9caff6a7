// Every bound transition class, found at run time: made with `new` and its
// duration and scene it holds them; made without them (or given nothing to
// show) the director's runWithScene, pushScene and replaceScene and its own
// onEnter refuse it with a catchable error instead of entering it half made.
requireGL();

function raised(fn) {
    try {
        fn();
    } catch (e) {
        return e.message;
    }
    return null;
}

var transitions = Object.getOwnPropertyNames(cc).filter(function (name) {
    var cls = cc[name];
    return typeof cls === "function" && cls.prototype &&
           cc.TransitionScene.prototype.isPrototypeOf(cls.prototype);
}).concat(["TransitionScene"]);

var refusal = " : the transition has no scene to show (make it with a duration and a scene, as " +
              "create takes them)";
transitions.forEach(function (name) {
    var cls = cc[name];
    var empty = new cls();
    assertEqual(empty.getInScene(), null, "cc." + name + ": new without arguments holds no scene");
    ["runWithScene", "pushScene", "replaceScene"].forEach(function (method) {
        assertEqual(raised(function () { cc.director[method](empty); }),
                    "js_mosaic_Director_" + method + refusal,
                    "cc." + name + " without its scenes: cc.director." + method);
    });
    assertEqual(raised(function () { empty.onEnter(); }),
                "js_mosaic_Node_onEnter : this transition has no scene to show (make it with a " +
                "duration and a scene)",
                "cc." + name + " without its scenes: onEnter");
    // A script subclass that enters through _super hears it too.
    var Entering = cls.extend({ onEnter: function () { this._super(); } });
    assert(raised(function () { new Entering().onEnter(); }) !== null,
           "cc." + name + ": _super's onEnter refuses");

    var scene = new cc.Scene();
    // A third argument where create needs one (an orientation, a page turn's
    // direction): 0 reads as either.
    var args = cls.create.length > 2 ? [0.25, scene, 0] : [0.25, scene];
    var made = Reflect.construct(cls, args);
    assertEqual([made.getInScene() === scene, made.getDuration()], [true, 0.25],
                "cc." + name + ": new with a duration and a scene holds them");
});

// Null, what a create that failed hands back, is refused the same way.
["runWithScene", "pushScene", "replaceScene"].forEach(function (method) {
    assertEqual(raised(function () { cc.director[method](null); }),
                "js_mosaic_Director_" + method +
                " : the scene is null (a create that failed hands back null)",
                "cc.director." + method + "(null)");
});
