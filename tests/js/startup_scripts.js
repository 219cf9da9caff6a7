// The game's start-up scripts as the native side relies on them: the class
// system, the native-reference registry, the event manager's custom events,
// the key-code translation and the configuration hook.

// --- cc.Class.extend: ctor, _super, statics, accessors ---------------------
var Animal = cc.Class.extend({
    ctor: function (name) { this.name = name; this.log = ["Animal.ctor"]; },
    speak: function () { return this.name + " makes a sound"; },
    legs: function () { return 4; }
});
var Bird = Animal.extend({
    ctor: function (name, wings) {
        this._super(name);
        this.log.push("Bird.ctor");
        this.wings = wings;
    },
    speak: function () { return this._super() + " and sings"; },
    legs: function () { return 2; }
});
var Parrot = Bird.extend({
    speak: function () { return this._super() + " and talks"; },
    get title() { return "Polly " + this.name; }
});

var p = new Parrot("Rio", 2);
assertEqual(p.name, "Rio", "the inherited ctor gets the arguments of new");
assertEqual(p.wings, 2, "every ctor argument is passed on");
assertEqual(p.log, ["Animal.ctor", "Bird.ctor"],
            "each ctor runs once, parent first through _super");
assertEqual(p.speak(), "Rio makes a sound and sings and talks",
            "_super chains through three levels");
assertEqual(p.legs(), 2, "an override without _super replaces the parent's method");
assertEqual(p.title, "Polly Rio", "getters are copied as accessors");
assert(p instanceof Parrot && p instanceof Bird && p instanceof Animal,
       "instanceof follows the chain");
assertEqual(p.constructor, Parrot, "constructor is the class itself");
assertEqual(Parrot.extend, cc.Class.extend, "subclasses can be extended again");
assertEqual(typeof p._super, "undefined", "_super does not linger after a call");

// _super is restored even when the method throws.
var Thrower = Animal.extend({ speak: function () { this._super(); throw new Error("boom"); } });
var t = new Thrower("T");
var threw = false;
try { t.speak(); } catch (e) { threw = e.message === "boom"; }
assert(threw, "the exception passes through");
assertEqual(typeof t._super, "undefined", "_super is restored after a throw");

// Statics of the parent stay reachable from the subclass.
Animal.create = function (n) { return new this(n); };
assertEqual(Bird.create("B").speak(), "B makes a sound and sings",
            "statics are inherited with this = subclass");

// Two instances do not share state set in ctor.
var a1 = new Animal("a1"), a2 = new Animal("a2");
a1.log.push("x");
assertEqual(a2.log.length, 1, "instance state is per instance");

// --- native references ----------------------------------------------------
var owner = {}, other = {}, target = {}, fn = function () {};
jsb.registerNativeRef(owner, target);
jsb.registerNativeRef(owner, fn);
jsb.registerNativeRef(other, target);
assertEqual(jsb.nativeRefsOf(owner).length, 2, "both targets recorded for the owner");
assert(jsb.nativeRefsOf(owner).indexOf(fn) >= 0, "functions are accepted as targets");
jsb.unregisterNativeRef(owner, target);
assertEqual(jsb.nativeRefsOf(owner), [fn], "unregister drops only that pair");
assertEqual(jsb.nativeRefsOf(other).length, 1, "another owner's record of the same target stays");

jsb.registerNativeRef(owner, target);
jsb.registerNativeRef(owner, target);
jsb.unregisterNativeRef(owner, target);
assertEqual(jsb.nativeRefsOf(owner).filter(function (x) { return x === target; }).length, 1,
            "two registrations need two unregistrations");
jsb.unregisterNativeRef(owner, {});  // never registered: nothing happens
jsb.unregisterNativeRef({}, target);
assertEqual(jsb.nativeRefsOf(owner).length, 2, "unregistering unknown pairs changes nothing");

jsb.unregisterAllNativeRefs(owner);
assertEqual(jsb.nativeRefsOf(owner).length, 0, "unregisterAll drops every record of the owner");
assertEqual(jsb.nativeRefsOf(other).length, 1, "and only that owner's");

jsb.registerNativeRef(null, target);
jsb.registerNativeRef(null, fn);
assertEqual(jsb.nativeRefsOf(null).length, 2, "a null owner keeps its targets");
jsb.unregisterNativeRef(null, fn);
assertEqual(jsb.nativeRefsOf(null), [target], "and drops them one by one");
jsb.unregisterAllNativeRefs(null);
assertEqual(jsb.nativeRefsOf(null).length, 0, "unregisterAll(null) empties the ownerless records");

// The native side's own owner object is accepted like any other.
jsb._root = jsb._root || {};
jsb.registerNativeRef(jsb._root, target);
assertEqual(jsb.nativeRefsOf(jsb._root), [target], "jsb._root works as an owner");
jsb.unregisterNativeRef(jsb._root, target);

// --- cc.eventManager custom events ----------------------------------------
assertEqual(typeof cc.eventManager.dispatchCustomEvent, "function",
            "the event manager dispatches custom events");
var seen = [];
var first = cc.eventManager.addCustomListener("nativePower", function (event) {
    seen.push([this.tag, event.getEventName(), event.getUserData()]);
}, {tag: "first"});
cc.eventManager.addCustomListener("nativePower",
                                  function (event) { seen.push(["second", event.getUserData()]); });
cc.eventManager.dispatchCustomEvent("nativePower", 85);
assertEqual(seen, [["first", "nativePower", 85], ["second", 85]],
            "listeners run at once, in order, with the payload as user data and their target as " +
            "this");

seen = [];
var profile = {nickname: "A \"quoted\" \\ name"};
cc.eventManager.dispatchCustomEvent("nativePower", profile);
assertEqual(seen[0][2], profile, "an object payload arrives as the same object");
cc.eventManager.dispatchCustomEvent("other_event", 1);
assertEqual(seen.length, 2, "other names reach nobody");

seen = [];
cc.eventManager.removeListener(first);
cc.eventManager.dispatchCustomEvent("nativePower", 1);
assertEqual(seen, [["second", 1]], "a removed listener is not called");

// Removal during a dispatch skips the removed listener; an added one waits.
var order = [];
var later = null;
cc.eventManager.addCustomListener("busy", function () {
    order.push("a");
    cc.eventManager.removeListener(victim);
    cc.eventManager.addCustomListener("busy", function () { order.push("late"); });
});
var victim = cc.eventManager.addCustomListener("busy", function () { order.push("victim"); });
cc.eventManager.dispatchCustomEvent("busy");
assertEqual(order, ["a"], "removed mid-dispatch: skipped; added mid-dispatch: not this time");
order = [];
cc.eventManager.removeCustomListeners("busy");
cc.eventManager.dispatchCustomEvent("busy");
assertEqual(order, [], "removeCustomListeners drops every listener of the name");

var stopper = [];
cc.eventManager.addCustomListener("stop", function (e) { stopper.push(1); e.stopPropagation(); });
cc.eventManager.addCustomListener("stop", function () { stopper.push(2); });
cc.eventManager.dispatchCustomEvent("stop");
assertEqual(stopper, [1], "a stopped event goes no further");

var bad = null;
try { cc.eventManager.addCustomListener("x", 5); } catch (e) { bad = e instanceof TypeError; }
assert(bad, "a listener that is not a function is refused");

// --- parseKeyCode ---------------------------------------------------------
var keyCases = [
    [["a"], cc.KEY.a], [["A"], cc.KEY.capital_a], [["7"], cc.KEY["7"]], [["?"], cc.KEY.question],
    [["escape"], 6], [["KEY_ESCAPE"], 6], [["back"], 6], [["F1"], cc.KEY.f1],
    [[cc.KEY.enter], cc.KEY.enter],
    [[0], 0], [[-1], undefined], [[1.5], undefined], [["no such key"], undefined],
    [[""], undefined],
    [[null], undefined], [[{}], undefined]
];
keyCases.forEach(function (c) {
    assertEqual(parseKeyCode.apply(null, c[0]), c[1], "parseKeyCode(" + JSON.stringify(c[0]) + ")");
});
assertEqual(cc.KEY.z - cc.KEY.a, 25, "letters are consecutive");
assertEqual(cc.KEY.capital_a, 93, "codes follow the engine's key list");
assertEqual(cc.KEY.a, 124, "lower-case a after the symbols");
assertEqual(cc.KEY.play, 165, "the last engine key");

// --- __onParseConfig ------------------------------------------------------
__onParseConfig(0, "{\"design\": [480, 320]}");
assertEqual(cc.configurations[0], {design: [480, 320]}, "a JSON configuration is kept parsed");
__onParseConfig(1, "not json");
assertEqual(cc.configurations[1], "not json", "other text is kept as it is");

// --- helpers --------------------------------------------------------------
assertEqual(cc.p(1, 2).x + cc.p(1, 2).y, 3, "cc.p");
assertEqual(cc.size(3, 4).height, 4, "cc.size");
assertEqual(cc.color(1, 2, 3).a, 255, "cc.color defaults alpha to 255");
assert(cc.rectContainsPoint(cc.rect(0, 0, 10, 10), cc.p(5, 5)), "cc.rectContainsPoint inside");
assert(!cc.rectContainsPoint(cc.rect(0, 0, 10, 10), cc.p(11, 5)), "cc.rectContainsPoint outside");
