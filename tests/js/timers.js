// The browser timers jsb_boot.js gives over the director's scheduler,
// driven here by ticking that scheduler by hand (0.1 s a tick).

var scheduler = cc.director.getScheduler();
function tick(n) {
    for (var i = 0; i < n; ++i) scheduler.update(0.1);
}
function messageOf(f) {
    try {
        f();
    } catch (e) {
        return e instanceof TypeError ? "TypeError: " + e.message : "other: " + e;
    }
    return null;
}

// A timeout fires once, after its delay, with the extra arguments and the
// global object as `this`.
var fired = [];
setTimeout(function (a, b) { fired.push([a, b, this === globalThis]); }, 250, "first", 2);
tick(3);
assertEqual(fired.length, 0, "a 250 ms timeout has not fired 0.2 s in");
tick(3);
assertEqual(fired, [["first", 2, true]], "it fires once with its arguments and the global this");
tick(10);
assertEqual(fired.length, 1, "a timeout fires only once");

// Delays that are not a positive number of milliseconds mean the next
// frames; each still fires once.
var soon = {};
[0, -5, NaN, "x", undefined, null].forEach(function (delay, i) {
    setTimeout(function () { soon[i] = (soon[i] || 0) + 1; }, delay);
});
tick(3);
assertEqual(soon, {0: 1, 1: 1, 2: 1, 3: 1, 4: 1, 5: 1}, "each odd delay fires once, at once");
var numericText = 0;
setTimeout(function () { ++numericText; }, "250");
tick(3);
assertEqual(numericText, 0, "a delay given as text counts as its number");
tick(3);
assertEqual(numericText, 1, "and then fires");

// Cleared before its time, a timeout never fires; clearing an unknown id,
// a fired one or nothing at all is harmless.
var cleared = 0;
var id = setTimeout(function () { ++cleared; }, 100);
clearTimeout(id);
tick(5);
assertEqual(cleared, 0, "a cleared timeout does not fire");
[id, 123456, undefined, null, "nothing"].forEach(function (x) {
    assertEqual(messageOf(function () { clearTimeout(x); clearInterval(x); }), null,
                "clearing " + x + " is harmless");
});

// An interval runs until cleared, from outside or from its own callback;
// either clear function clears either kind.
var runs = 0;
var every = setInterval(function () { ++runs; }, 100);
tick(6);
assert(runs >= 4 && runs <= 5,
       "an interval of 100 ms runs every tick of 0.1 s (" + runs + " in 6)");
clearTimeout(every);
var atClear = runs;
tick(5);
assertEqual(runs, atClear, "clearTimeout clears an interval");
var own = 0;
var self = setInterval(function (step) {
    own += step;
    if (own === 3) clearInterval(self);
}, 0, 1);
tick(10);
assertEqual(own, 3, "an interval that clears itself in its third run runs three times");

// Ids are distinct positive integers across both kinds.
var ids = [setTimeout(function () {}, 10), setInterval(function () {}, 10),
           setTimeout(function () {}, 10)];
ids.forEach(
    function (x) { assert(Number.isInteger(x) && x > 0, "id " + x + " is a positive integer"); });
assertEqual(new Set(ids).size, 3, "each timer has its own id");
ids.forEach(clearInterval);

// A timeout set from inside a timeout (the usual way to loop) fires too.
var chain = [];
setTimeout(function () {
    chain.push("outer");
    setTimeout(function () { chain.push("inner"); }, 100);
}, 100);
tick(8);
assertEqual(chain, ["outer", "inner"], "a timeout set by a timeout fires after it");

// Anything but a function is refused at once, naming the function.
[undefined, null, "cc.log('x')", 5, {}].forEach(function (callback) {
    ["setTimeout", "setInterval"].forEach(function (name) {
        var m = messageOf(function () { globalThis[name](callback, 10); });
        assert(m !== null && m.indexOf("TypeError: " + name + ":") === 0,
               name + "(" + callback + ") throws a TypeError: " + m);
    });
});
tick(3);

// The device object is reachable where the README says: cc.sys is the
// global sys, and its store works through either name.
assert(typeof cc.sys === "object" && cc.sys === sys, "cc.sys is the global sys");
cc.sys.localStorage.setItem("timers-test", "kept");
assertEqual(sys.localStorage.getItem("timers-test"), "kept",
            "cc.sys.localStorage is sys.localStorage");
cc.sys.localStorage.removeItem("timers-test");

// Timers whose functions only the engine holds survive collections, minor
// and full, made while they wait: each fires once with what it closed over.
var survivors = [];
for (var s = 0; s < 2000; ++s) {
    (function (n) {
        var payload = {n: n, text: "timer " + n};
        setTimeout(function () { survivors.push(payload.n + ":" + payload.text); }, 150);
    })(s);
}
// Garbage that fills the nursery many times over, then a full collection.
for (var g = 0; g < 200000; ++g) ({g: g, s: "x" + g});
forceGC();
tick(3);
assertEqual(survivors.length, 2000, "every timer fired once after the collections");
assertEqual(survivors[0], "0:timer 0", "the first fired first, with what it closed over");
assertEqual(survivors[1999], "1999:timer 1999", "and the last last");
