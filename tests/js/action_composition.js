// Composite actions built from scripts: sequences and spawns from arguments
// or an array, the in-place modifiers (repeat, repeatForever, _speed,
// easing), call-function actions with their receiver and data, and the
// curve actions whose points come as script arrays. Every action runs on a
// plain node through a free action manager stepped by hand, so positions
// are checked at exact times.

function near(a, b) { return Math.abs(a - b) < 1e-3; }

// Runs the action on a new node from `start` and steps the manager to each
// time of `times` (seconds from the start, in steps of at most 0.25 s);
// answers the node's positions.
function positionsAt(action, times, start) {
    var node = new cc.Node();
    if (start) {
        node.setPositionX(start.x);
        node.setPositionY(start.y);
    }
    var manager = new cc.ActionManager();
    manager.addAction(action, node, false);
    manager.update(0);  // the first step belongs to no run
    var out = [];
    var now = 0;
    for (var i = 0; i < times.length; ++i) {
        // Frame-sized steps, as the director would give them.
        while (times[i] - now > 0.25 + 1e-9) {
            manager.update(0.25);
            now += 0.25;
        }
        manager.update(times[i] - now);
        now = times[i];
        var p = node.getPosition();
        out.push({x: p.x, y: p.y});
    }
    return out;
}

var errorOf = require("lib/thrown.js");

function moveBy(d, x, y) { return cc.MoveBy.create(d, {x: x, y: y}); }

// --- Positions at fixed times ----------------------------------------------
var positionCases = [
    {name: "sequence of arguments",
     make: function () { return cc.Sequence.create(moveBy(1, 10, 0), moveBy(1, 0, 20)); },
     times: [0.5, 1.5, 2], expect: [[5, 0], [10, 10], [10, 20]]},
    {name: "sequence of an array",
     make: function () { return cc.Sequence.create([moveBy(1, 10, 0), moveBy(1, 0, 20)]); },
     times: [0.5, 1.5, 2], expect: [[5, 0], [10, 10], [10, 20]]},
    {name: "sequence of one action",
     make: function () { return cc.Sequence.create(moveBy(1, 10, 0)); },
     times: [0.5, 1], expect: [[5, 0], [10, 0]]},
    {name: "spawn of arguments",
     make: function () { return cc.Spawn.create(moveBy(1, 10, 0), moveBy(2, 0, 20)); },
     times: [1, 2], expect: [[10, 10], [10, 20]]},
    {name: "spawn of an array",
     make: function () { return cc.Spawn.create([moveBy(1, 10, 0), moveBy(2, 0, 20)]); },
     times: [1, 2], expect: [[10, 10], [10, 20]]},
    {name: "repeat 2.9 runs twice", make: function () { return moveBy(1, 10, 0).repeat(2.9); },
     times: [1.5, 2, 3], expect: [[15, 0], [20, 0], [20, 0]]},
    {name: "repeatForever", make: function () { return moveBy(1, 10, 0).repeatForever(); },
     times: [3.5], expect: [[35, 0]]},
    {name: "_speed 2", make: function () { return moveBy(2, 10, 0)._speed(2); },
     times: [0.5, 1], expect: [[5, 0], [10, 0]]},
    {name: "_speed 0 holds still", make: function () { return moveBy(1, 10, 0)._speed(0); },
     times: [5], expect: [[0, 0]]},
    {name: "easing tag 0 (ease in, rate 2)",
     make: function () { return moveBy(1, 100, 0).easing({tag: 0, param: 2}); },
     times: [0.5, 1], expect: [[25, 0], [100, 0]]},
    {name: "easing tag 3.0 is tag 3",
     make: function () { return moveBy(1, 100, 0).easing({tag: 3.0}); },
     times: [0.5], expect: [[100 * Math.pow(2, 10 * (0.5 - 1)) - 100 * 0.001, 0]]},
    {name: "easing keeps only the last ease", make: function () {
        return moveBy(1, 100, 0).easing({tag: 0, param: 2}, {tag: 1, param: 2}); },
     times: [0.5], expect: [[100 * Math.sqrt(0.5), 0]]},
    {name: "easing with an unknown tag leaves the action",
     make: function () { return moveBy(1, 100, 0).easing({tag: 40}); },
     times: [0.5], expect: [[50, 0]]},
    {name: "easing with no description leaves the action",
     make: function () { return moveBy(1, 100, 0).easing(); },
     times: [0.5], expect: [[50, 0]]},
    {name: "easing tag 18 bezier 0, 0.5, 1.5, 1", make: function () {
        return moveBy(1, 100,
                      0).easing({tag: 18, param: 0, param2: 0.5, param3: 1.5, param4: 1}); },
     // (1-t)^3 p0 + 3t(1-t)^2 p1 + 3t^2(1-t) p2 + t^3 p3 at t = 0.5
     times: [0.5], expect: [[100 * (3 * 0.125 * 0.5 + 3 * 0.125 * 1.5 + 0.125), 0]]},
    {name: "bezierBy [c1, c2, end]", make: function () {
        return cc.BezierBy.create(1, [{x: 0, y: 10}, {x: 10, y: 10}, {x: 10, y: 0}]); },
     times: [0.5, 1], expect: [[5, 7.5], [10, 0]]},
    {name: "bezierBy is relative to the start", make: function () {
        return cc.BezierBy.create(1, [{x: 0, y: 10}, {x: 10, y: 10}, {x: 10, y: 0}]); },
     start: {x: 100, y: 100}, times: [1], expect: [[110, 100]]},
    {name: "bezierTo ends at the absolute end", make: function () {
        return cc.BezierTo.create(1, [{x: 0, y: 10}, {x: 10, y: 10}, {x: 10, y: 0}]); },
     start: {x: 100, y: 100}, times: [1], expect: [[10, 0]]},
    {name: "cardinalSplineTo through the points", make: function () {
        return cc.CardinalSplineTo.create(2, [{x: 0, y: 0}, {x: 10, y: 0}, {x: 20, y: 0}], 0); },
     times: [1, 2], expect: [[10, 0], [20, 0]]},
    {name: "cardinalSplineBy from the start", make: function () {
        return cc.CardinalSplineBy.create(2, [{x: 0, y: 0}, {x: 10, y: 0}, {x: 20, y: 0}], 0); },
     start: {x: 5, y: 5}, times: [2], expect: [[25, 5]]},
    {name: "catmullRomTo through the points", make: function () {
        return cc.CatmullRomTo.create(2, [{x: 0, y: 0}, {x: 0, y: 10}, {x: 0, y: 20}]); },
     times: [1, 2], expect: [[0, 10], [0, 20]]},
    {name: "catmullRomBy from the start", make: function () {
        return cc.CatmullRomBy.create(2, [{x: 0, y: 0}, {x: 0, y: 10}, {x: 0, y: 20}]); },
     start: {x: 3, y: 3}, times: [2], expect: [[3, 23]]},
];

positionCases.forEach(function (c) {
    var got = positionsAt(c.make(), c.times, c.start);
    for (var i = 0; i < c.expect.length; ++i) {
        assert(near(got[i].x, c.expect[i][0]) && near(got[i].y, c.expect[i][1]),
               c.name + " at " + c.times[i] + "s: got " + JSON.stringify(got[i]) + ", expected " +
               JSON.stringify(c.expect[i]));
    }
});

// --- Error texts -------------------------------------------------------------
var errorCases = [
    {name: "sequence of nothing", call: function () { cc.Sequence.create(); },
     error: "wrong number of arguments"},
    {name: "spawn of nothing", call: function () { cc.Spawn.create(); },
     error: "wrong number of arguments"},
    {name: "sequence of an empty array", call: function () { cc.Sequence.create([]); },
     error: "Error processing arguments"},
    {name: "spawn of an empty array", call: function () { cc.Spawn.create([]); },
     error: "Error processing arguments"},
    {name: "sequence of an array without actions",
     call: function () { cc.Sequence.create([1, {}]); },
     error: "Error processing arguments"},
    // One element that is no action refuses the list: the others would run
    // without it.
    {name: "sequence of an array with a number among actions",
     call: function () { cc.Sequence.create([moveBy(1, 1, 1), 5, moveBy(1, 2, 2)]); },
     error: "Error processing arguments"},
    {name: "spawn of an array with a node among actions",
     call: function () { cc.Spawn.create([moveBy(1, 1, 1), new cc.Node()]); },
     error: "Error processing arguments"},
    {name: "sequence with a plain object",
     call: function () { cc.Sequence.create(moveBy(1, 1, 1), {}); },
     error: "Invalid Native Object"},
    {name: "sequence with a node",
     call: function () { cc.Sequence.create(moveBy(1, 1, 1), new cc.Node()); },
     error: "Invalid Native Object"},
    {name: "repeat 0", call: function () { moveBy(1, 1, 1).repeat(0); },
     error: "js_mosaic_ActionInterval_repeat : Repeat times must be greater than 0"},
    {name: "repeat -1", call: function () { moveBy(1, 1, 1).repeat(-1); },
     error: "js_mosaic_ActionInterval_repeat : Repeat times must be greater than 0"},
    {name: "repeat without a count", call: function () { moveBy(1, 1, 1).repeat(); },
     error: "js_mosaic_ActionInterval_repeat : wrong number of arguments: 0, was expecting 1"},
    {name: "repeatForever with an argument",
     call: function () { moveBy(1, 1, 1).repeatForever(1); },
     error: "js_mosaic_ActionInterval_repeatForever : wrong number of arguments: 1, was " +
            "expecting 0"},
    {name: "_speed -1", call: function () { moveBy(1, 1, 1)._speed(-1); },
     error: "js_mosaic_ActionInterval_speed : Speed must not be negative"},
    {name: "_speed NaN", call: function () { moveBy(1, 1, 1)._speed(NaN); },
     error: "js_mosaic_ActionInterval_speed : Error processing arguments"},
    {name: "_speed on the prototype",
     call: function () { cc.ActionInterval.prototype._speed.call({}, 1); },
     error: "js_mosaic_ActionInterval_speed : Invalid Native Object"},
    {name: "easing tag 0 without a rate", call: function () { moveBy(1, 1, 1).easing({tag: 0}); },
     error: "js_mosaic_ActionInterval_easing : Invalid action: At least one action was expecting " +
            "parameter"},
    {name: "easing on a plain object",
     call: function () { cc.ActionInterval.prototype.easing.call({}, {tag: 3}); },
     error: "js_mosaic_ActionInterval_easing : Invalid Native Object"},
    {name: "callFunc without arguments", call: function () { cc.CallFunc.create(); },
     error: "js_callFunc: Invalid number of arguments"},
    {name: "callFunc with four arguments",
     call: function () { cc.CallFunc.create(function () {}, null, 1, 2); },
     error: "js_callFunc: Invalid number of arguments"},
    {name: "callFunc with a number for the function", call: function () { cc.CallFunc.create(5); },
     error: "js_callFunc: Error processing arguments"},
    {name: "initWithFunction without arguments",
     call: function () { new cc.CallFunc().initWithFunction(); },
     error: "Invalid number of arguments"},
    {name: "initWithFunction on a plain object", call: function () {
        cc.CallFunc.prototype.initWithFunction.call({}, function () {}); },
     error: "Invalid Native Object"},
    {name: "bezierBy with two points",
     call: function () { cc.BezierBy.create(1, [{x: 0, y: 0}, {x: 1, y: 1}]); },
     error: "Error processing arguments"},
    {name: "bezierBy with one argument", call: function () { cc.BezierBy.create(1); },
     error: "wrong number of arguments: 1, was expecting 2"},
    {name: "bezierTo initWithDuration with one argument",
     call: function () { new cc.BezierTo().initWithDuration(1); },
     error: "js_mosaic_BezierTo_initWithDuration : wrong number of arguments: 1, was expecting 2"},
    {name: "bezierBy initWithDuration with two points", call: function () {
        new cc.BezierBy().initWithDuration(1, [{x: 0, y: 0}, {x: 1, y: 1}]); },
     error: "js_mosaic_Bezier_initWithDuration : Error processing arguments"},
    {name: "cardinalSplineTo with two arguments",
     call: function () { cc.CardinalSplineTo.create(2, [{x: 0, y: 0}]); },
     error: "wrong number of arguments: 2, was expecting 3"},
    {name: "cardinalSplineBy with points that are no array",
     call: function () { cc.CardinalSplineBy.create(2, 5, 0); },
     error: "Error processing arguments"},
    {name: "cardinalSplineTo initWithDuration with two arguments", call: function () {
        new cc.CardinalSplineTo().initWithDuration(1, []); },
     error: "js_mosaic_CardinalSplineTo_initWithDuration : wrong number of arguments: 2, was " +
            "expecting 3"},
    {name: "catmullRomTo with one argument", call: function () { cc.CatmullRomTo.create(1); },
     error: "wrong number of arguments: 1, was expecting 2"},
    {name: "catmullRom initWithDuration with a point that is no object", call: function () {
        cc.CatmullRomTo.create(1, [{x: 0, y: 0}, {x: 1, y: 1}]).initWithDuration(1, [3]); },
     error: "js_mosaic_CatmullRom_initWithDuration : Error processing arguments"},
    {name: "new catmullRomBy", call: function () { new cc.CatmullRomBy(); },
     error: "cc.CatmullRomBy cannot be constructed with new"},
];

errorCases.forEach(function (c) {
    assertEqual(errorOf(c.call), c.error, c.name);
});

// --- What the modifiers leave behind -----------------------------------------
(function () {
    // A refused repeat leaves the object standing for its action.
    var a = moveBy(1, 10, 0);
    errorOf(function () { a.repeat(0); });
    assertEqual(a.getDuration(), 1, "a refused repeat keeps the action");
    var p = positionsAt(a, [1]);
    assert(near(p[0].x, 10), "the action still runs as itself after a refused repeat");

    // The object now stands for the derived action.
    var r = moveBy(1, 10, 0);
    var same = r.repeat(3);
    assert(same === r, "repeat answers the same script object");
    assertEqual(r.getDuration(), 3, "the object now stands for a repeat of three");

    // Elastic period defaults to 0.3 when the description has no param.
    var e = moveBy(1, 10, 0).easing({tag: 9});
    assert(near(cc.EaseElastic.prototype.getPeriod.call(e), 0.3),
           "tag 9 without param has the period 0.3");
    var e2 = moveBy(1, 10, 0).easing({tag: 10, param: 0.45});
    assert(near(cc.EaseElastic.prototype.getPeriod.call(e2), 0.45),
           "tag 10 takes its period from param");

    // Two descriptions: the ease of the second wraps the original action.
    var two = moveBy(1, 10, 0).easing({tag: 0, param: 2}, {tag: 1, param: 3});
    assert(near(cc.EaseRateAction.prototype.getRate.call(two), 3),
           "the second description's ease remains");
    var inner = cc.ActionEase.prototype.getInnerAction.call(two);
    assert(inner instanceof cc.MoveBy, "the ease wraps the original move, not the first ease");

    // cc.CallFunc.create(fn, receiver, data): the receiver and (node, data).
    var receiver = {tag: "receiver"};
    var calls = [];
    var cf = cc.CallFunc.create(
        function (node, data) { calls.push({self: this, node: node, data: data}); },
                                receiver, {n: 42});
    var node = new cc.Node();
    var manager = new cc.ActionManager();
    manager.addAction(cc.Sequence.create(cc.DelayTime.create(0.5), cf), node, false);
    manager.update(0);
    manager.update(0.25);
    assertEqual(calls.length, 0, "the callback waits for its turn in the sequence");
    manager.update(0.5);
    assertEqual(calls.length, 1, "the callback runs once");
    assert(calls[0].self === receiver, "the callback's this is the receiver given to create");
    assert(calls[0].node === node, "the first argument is the target node's script object");
    assertEqual(calls[0].data, {n: 42}, "the second argument is the data given to create");

    // Without a receiver and data.
    var bare = [];
    var cf2 = cc.CallFunc.create(function (n, d) { bare.push([n, d]); });
    var node2 = new cc.Node();
    manager.addAction(cf2, node2, false);
    manager.update(0);
    assertEqual(bare.length, 1, "a call-function action alone runs at once");
    assert(bare[0][0] === node2, "the node reaches the callback");
    assertEqual(bare[0][1], undefined, "no data gives undefined");

    // A null function runs as an action that calls nothing.
    var quiet = cc.CallFunc.create(null);
    manager.addAction(quiet, new cc.Node(), false);
    manager.update(0);
    assert(quiet.isDone(), "a call-function action with a null function finishes");

    // new cc.CallFunc + initWithFunction(fn, this, data).
    var seen = [];
    var owner = {who: "owner"};
    var cf3 = new cc.CallFunc();
    assertEqual(cf3.initWithFunction(function (n, d) { seen.push([this, n, d]); }, owner, "extra"),
                undefined,
                "initWithFunction answers nothing");
    var node3 = new cc.Node();
    manager.addAction(cf3, node3, false);
    manager.update(0);
    assertEqual(seen.length, 1, "the function given to initWithFunction runs");
    assert(seen[0][0] === owner && seen[0][1] === node3 && seen[0][2] === "extra",
           "initWithFunction's callback gets its this object, the node and the data");

    // The curve initialisers answer the engine's result.
    var bz = new cc.BezierTo();
    assertEqual(bz.initWithDuration(2, [{x: 0, y: 0}, {x: 1, y: 1}, {x: 2, y: 2}]), true,
                "bezierTo initWithDuration");
    assertEqual(bz.getDuration(), 2, "bezierTo initWithDuration sets the duration");
    var cr = cc.CatmullRomTo.create(1, [{x: 0, y: 0}, {x: 1, y: 1}]);
    assertEqual(cr.initWithDuration(3, [{x: 0, y: 0}, {x: 2, y: 2}]), true,
                "catmullRomTo initWithDuration");
    assertEqual(cr.getDuration(), 3, "catmullRomTo initWithDuration sets the duration");
    var cs = new cc.CardinalSplineTo();
    assertEqual(cs.initWithDuration(4, [{x: 0, y: 0}, {x: 5, y: 5}], 0.2), true,
                "cardinalSplineTo initWithDuration");
    assertEqual(cs.getDuration(), 4, "cardinalSplineTo initWithDuration sets the duration");
    assert(cc.CatmullRomBy.create(1, [{x: 0, y: 0}, {x: 1, y: 1}]) instanceof cc.CatmullRomBy,
           "catmullRomBy create gives a cc.CatmullRomBy");
})();
