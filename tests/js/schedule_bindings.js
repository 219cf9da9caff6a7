// Script schedules on a free scheduler driven by hand, and the node forms.

var threw = require("lib/thrown.js");
function run(s, n) {
    for (var i = 0; i < n; ++i) s.update(0.1);
}

var s = new cc.Scheduler();
s.retain();

// A repeat count of 2 runs three times; -1 becomes 0 (one run).
var calls = 0;
var t1 = {};
s.scheduleCallbackForTarget(t1, function () { ++calls; }, 0, 2, 0, false);
run(s, 10);
assertEqual(calls, 3, "repeat 2: three runs");
var once = 0;
s.scheduleCallbackForTarget({}, function () { ++once; }, 0, -1, 0, false);
run(s, 10);
assertEqual(once, 1, "repeat -1 is repeat 0");

// The same function for the same object twice: one timer.
var twice = 0;
var t2 = {};
function count2() { ++twice; }
s.scheduleCallbackForTarget(t2, count2, 0);
s.scheduleCallbackForTarget(t2, count2, 0);
run(s, 5);
assert(twice >= 4 && twice <= 5, "one timer, not two (" + twice + " calls in 5 ticks)");
s.unscheduleCallbackForTarget(t2, count2);
var before = twice;
run(s, 3);
assertEqual(twice, before, "unscheduled by target and function");

// The callback's this is the target.
var seenThis = null;
var t3 = {name: "t3"};
s.scheduleCallbackForTarget(t3, function () { seenThis = this; }, 0, 0);
run(s, 2);
assertEqual(seenThis, t3, "this is the target object");

// Key-based schedules: removed by their key. The engine takes none without
// a key.
var keyed = 0, unkeyed = 0;
var t4 = {}, t5 = {};
s.schedule(function (dt) { ++keyed; assertEqual(typeof dt, "number", "dt is a number"); }, t4, 0,
           cc.REPEAT_FOREVER || 4294967294, 0, false, "k");
s.schedule(t5, function () { ++unkeyed; }, 0);
run(s, 3);
assert(keyed > 0, "the key-based schedule runs");
assertEqual(unkeyed, 0, "no schedule without a key");
s.unschedule("k", t4);
var k0 = keyed;
run(s, 3);
assertEqual(keyed, k0, "removed by its key");

// pauseTarget touches the wrapper schedules of the target only.
var wrapped = 0, byKey = 0;
var t6 = {};
s.scheduleCallbackForTarget(t6, function () { ++wrapped; }, 0);
s.schedule(function () { ++byKey; }, t6, 0, 4294967294, 0, false, "t6key");
run(s, 2);
s.pauseTarget(t6);
assertEqual(s.isTargetPaused(t6), true, "paused");
var w0 = wrapped, b0 = byKey;
run(s, 3);
assertEqual(wrapped, w0, "the wrapper schedule is paused");
assert(byKey > b0, "the key-based schedule goes on");
s.resumeTarget(t6);
run(s, 2);
assert(wrapped > w0, "resumed");
assertEqual(s.isTargetPaused({}), false, "never scheduled: not paused");

// Update schedules: looked up at call time; min priority keeps negatives.
var lows = 0, highs = 0;
var low = {update: function () { ++lows; }}, high = {update: function () { ++highs; }};
s.scheduleUpdateForTarget(low, -5);
s.scheduleUpdateForTarget(high, 5);
var late = {};
s.scheduleUpdateForTarget(late, 0);
run(s, 2);
assert(lows > 0 && highs > 0, "both updates run");
var lateCalls = 0;
late.update = function () { ++lateCalls; };
run(s, 2);
assertEqual(lateCalls, 2, "an update function added later is found");
s.unscheduleAllCallbacksWithMinPriority(0);
var l0 = lows, h0 = highs, bk = byKey;
run(s, 3);
assertEqual(byKey, bk, "timers go whatever their priority");
assertEqual(highs, h0, "priority 5 removed");
assertEqual(lows, l0 + 3, "priority -5 kept");
s.unscheduleUpdate(low);
run(s, 2);
assertEqual(lows, l0 + 3, "unscheduleUpdate");

var lastKeyed = 0;
s.schedule(function () { ++lastKeyed; }, t6, 0, 4294967294, 0, false, "again");
run(s, 2);
assert(lastKeyed > 0, "a new key-based schedule runs");
s.unscheduleAllCallbacks();
var k1 = lastKeyed;
run(s, 3);
assertEqual(lastKeyed, k1, "unscheduleAllCallbacks ends the key-based schedules too");

// Errors of the scheduler forms.
var errors = [
    [function () { s.unschedule(1); }, "wrong number of arguments: 1, was expecting 2"],
    [function () { s.isTargetPaused(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { s.pauseTarget(1, 2); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { s.unscheduleAllCallbacks(1); }, "wrong number of arguments: 1, was expecting 0"],
    [function () { s.scheduleCallbackForTarget({}); }, "wrong number of arguments"],
    [function () { s.scheduleCallbackForTarget(5, function () {}); }, "Error processing arguments"],
    [function () { s.schedule(1, 2); }, "Error processing arguments"],
    [function () { s.schedule(function () {}, 5); }, "Error processing arguments"],
    [function () { s.scheduleUpdateForTarget(3); }, "Error processing arguments"],
    [function () { s.unscheduleAllCallbacksWithMinPriority("x"); }, "Error processing arguments"],
];
for (var i = 0; i < errors.length; ++i) assertEqual(threw(errors[i][0]), errors[i][1],
                                                    "scheduler error row " + i);
s.release();

// Node forms: a node that is not running gets paused schedules.
var node = new cc.Node();
var fired = 0;
function nodeTick() { ++fired; }
node.schedule(nodeTick, 0.5);
var sched = node.getScheduler ? node.getScheduler() : cc.director.getScheduler();
assertEqual(sched.isTargetPaused(node), true, "paused before the node runs");
node.resume();
assertEqual(sched.isTargetPaused(node), false, "resume resumes the script schedules");
node.pause();
assertEqual(sched.isTargetPaused(node), true, "pause pauses them");
node.unschedule(nodeTick, 2);
node.unschedule(function () {});
node.unschedule(nodeTick);
assertEqual(sched.isTargetPaused(node), false, "unscheduled: no wrapper left");
node.scheduleUpdateWithPriority(5);
node.scheduleUpdate();
node.unscheduleUpdate();
node.unscheduleAllCallbacks();
var nodeErrors = [
    [function () { node.pause(1); },
     "js_mosaic_Node_pause : wrong number of arguments: 1, was expecting 0"],
    [function () { node.resume(1); },
     "js_mosaic_Node_resume : wrong number of arguments: 1, was expecting 0"],
    [function () { node.schedule(); }, "wrong number of arguments"],
    [function () { node.scheduleOnce(); }, "wrong number of arguments"],
    [function () { node.scheduleUpdateWithPriority(); },
     "wrong number of arguments: 0, was expecting 1"],
    [function () { node.scheduleUpdateWithPriority("x"); }, "Error processing arguments"],
    [function () { node.scheduleUpdate(1); }, "wrong number of arguments: 1, was expecting 0"],
    [function () { node.unscheduleAllCallbacks(1); },
     "wrong number of arguments: 1, was expecting 0"],
    [function () { cc.Node.prototype.pause.call({}); },
     "js_mosaic_Node_pause : Invalid Native Object"],
];
for (var j = 0; j < nodeErrors.length; ++j) assertEqual(threw(nodeErrors[j][0]), nodeErrors[j][1],
                                                        "node error row " + j);
