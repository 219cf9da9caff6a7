// A value that its parameter's conversion refuses is never stored: every
// bound function (a class table's, or a hand-written native's that declares
// its forms) is called with such a value in one parameter of a form and good
// values in the others, and the call must be refused while the object shows
// the same state as before. The functions and their parameter types come
// from the toolkit's own records (bindingForms); nothing is listed by hand.
//
// Passed over, by rule: forms with a parameter the value factory cannot
// make; a refused value that another form of the same count would take (an
// overload set may rightly accept it there); classes with no instance made by
// `new` or a zero-argument create.
requireGL();

var values = require("lib/argument_values.js");

// The kinds of parameter checked, by the toolkit's (demangled) type name.
var kinds = [
    ["number",
     /^(float|double|int|long|unsigned int|unsigned long|short|unsigned short|long long)$/],
    ["point", /^mosaic::Vec2$/],
    ["size", /^mosaic::Size$/],
    ["colour", /^mosaic::Color(3B|4B|4F)$/],
    ["node", /^mosaic::(\w+::)?\w+\*$|^mosaic::JsbNonNull</],
    ["string", /^(std::__cxx11::basic_string<char.*|char const\*)$/],
    // A function the engine calls without testing it; an optional one
    // (std::function) takes any other value as "no callback".
    ["callback", /^mosaic::JsbRequiredCallback</],
    // A list of bound objects: an element of another kind is refused with
    // the list, never dropped from it.
    ["list", /^mosaic::Vector<mosaic::[\w:]+\*>$/],
];
function kindOf(type) {
    for (var i = 0; i < kinds.length; ++i)
        if (kinds[i][1].test(type)) return kinds[i][0];
    return null;
}

// Values that do not convert, each with the kinds that refuse it.
var refused = [
    {label: "\"a\"", make: function () { return "a"; },
     kinds: ["number", "point", "size", "colour", "node", "callback", "list"]},
    {label: "undefined", make: function () { return undefined; },
     kinds: ["number", "point", "size", "colour", "node", "string", "list"]},
    {label: "NaN", make: function () { return NaN; },
     kinds: ["number", "point", "size", "colour", "node", "callback", "list"]},
    {label: "5", make: function () { return 5; },
     kinds: ["point", "size", "colour", "node", "callback", "list"]},
    {label: "true", make: function () { return true; },
     kinds: ["point", "size", "colour", "node", "string", "callback", "list"]},
    {label: "{x: \"a\", y: 1}", make: function () { return {x: "a", y: 1}; },
     kinds: ["number", "point", "size", "string", "callback", "list"]},
    {label: "{width: 1}", make: function () { return {width: 1}; },
     kinds: ["number", "point", "size", "string", "callback", "list"]},
    {label: "{r: 1, g: 2, b: 3}", make: function () { return {r: 1, g: 2, b: 3}; },
     kinds: ["number", "point", "size", "string", "callback", "list"]},
    // Lists whose one element is of no bound class.
    {label: "[5]", make: function () { return [5]; }, kinds: ["list"]},
    {label: "[{}]", make: function () { return [{}]; }, kinds: ["list"]},
    {label: "[null]", make: function () { return [null]; }, kinds: ["list"]},
];

function refusedBy(value, kind) { return value.kinds.indexOf(kind) >= 0; }

// A value some parameter of that type accepts takes the form over whatever
// else: the types at one position, over every form with that count.
function typesAt(forms, count, position) {
    var out = [];
    forms.forEach(function (f) {
        if (count >= f.min && count <= f.params.length &&
            position < f.params.length) out.push(f.params[position]);
    });
    return out;
}

// What a game can see of an object: its own zero-argument getters' answers,
// numbers written so that NaN compares as itself.
function getterNames(o) {
    var names = [];
    for (var p = Object.getPrototypeOf(o); p &&
                                           p !== Object.prototype; p = Object.getPrototypeOf(p)) {
        Object.getOwnPropertyNames(p).forEach(function (name) {
            if (!/^(get|is)[A-Z]/.test(name) || names.indexOf(name) >= 0) return;
            var forms = bindingForms(Object.getOwnPropertyDescriptor(p, name).value);
            if (forms && forms.some(function (f) { return f.min === 0; })) names.push(name);
        });
    }
    return names;
}
function stateOf(o, names) {
    return JSON.stringify(names.map(function (g) {
        var v;
        try {
            v = o[g]();
        } catch (e) {
            return "throws";
        }
        if (v !== null && typeof v === "object" && v.__nativeObj) return "a " + v._className;
        return v;
    }), function (k, v) { return typeof v === "number" && v !== v ? "NaN" : v; });
}

function isRefusal(text) {
    return /Error processing arguments|wrong number of arguments|Invalid Native Object/.test(text);
}

var checked = 0, checkedByKind = {}, checkedFunctions = {};

// Calls `fn` on `self` (the class for a static) once for every form, parameter
// of a checked kind and refused value that no rival form would take;
// `stateOf` gives what must not change.
function checkFunction(path, fn, self, stateOf) {
    var forms = typeof fn === "function" ? bindingForms(fn) : null;
    if (!forms) return;
    forms.forEach(function (form) {
        var count = form.params.length;
        var good = values.argumentsFor(form.params);
        if (!good) return;
        form.params.forEach(function (type, position) {
            var kind = kindOf(type);
            if (!kind) return;
            var rivals = typesAt(forms, count, position);
            refused.forEach(function (value) {
                var takenElsewhere = rivals.some(function (t) {
                    var k = kindOf(t);
                    return !k || !refusedBy(value, k);
                });
                if (!refusedBy(value, kind) || takenElsewhere) return;
                var args = good.map(function (m) { return m(); });
                args[position] = value.make();
                var label = path + ": " + value.label + " as argument " + (position + 1) + " (" +
                            type +
                            ") of " + count;
                var before = stateOf();
                var raised = null;
                try {
                    fn.apply(self, args);
                } catch (e) {
                    raised = String(e);
                }
                assert(raised !== null && isRefusal(raised), label + ": refused, raised " + raised);
                assertEqual(stateOf(), before, label + ": nothing changed");
                ++checked;
                checkedByKind[kind] = (checkedByKind[kind] || 0) + 1;
                checkedFunctions[path] = true;
            });
        });
    });
}

["cc", "ccui", "jsb", "ccs", "sp"].forEach(function (ns) {
    var space = globalThis[ns];
    if (!space) return;
    Object.getOwnPropertyNames(space).forEach(function (className) {
        var cls = space[className];
        if (typeof cls !== "function" || !cls.prototype) return;
        if (!Object.prototype.hasOwnProperty.call(cls.prototype, "_className")) return;
        // Data properties only: an accessor of a field is read on an instance.
        function own(holder, name) { return Object.getOwnPropertyDescriptor(holder, name).value; }
        // Statics (creates, class functions): the refused call makes nothing.
        Object.getOwnPropertyNames(cls).forEach(function (name) {
            checkFunction(ns + "." + className + "." + name, own(cls, name), cls,
                          function () { return ""; });
        });
        var self = values.instanceOf(cls);
        if (!self) return;
        var getters = getterNames(self);
        Object.getOwnPropertyNames(cls.prototype).forEach(function (name) {
            checkFunction(ns + "." + className + ".prototype." + name, own(cls.prototype, name),
                          self,
                          function () { return stateOf(self, getters); });
        });
    });
});

// Every kind was reached, and so were the hand-written natives that declare
// their forms (they are defined by the core's row table, not a class table).
kinds.forEach(
    function (k) { assert(checkedByKind[k[0]] > 0, "a " + k[0] + " parameter was checked"); });
["cc.Node.prototype.setPosition", "cc.Node.prototype.setAnchorPoint",
 "cc.Node.prototype.setContentSize",
 "cc.Node.prototype.setColor", "cc.Node.prototype.convertToWorldSpace"].forEach(function (path) {
    assert(checkedFunctions[path] === true, path + " was checked through its declared forms");
});

// The two-number form: neither number is stored when one has no reading.
var node = new cc.Node();
node.setPosition(7, 8);
[["a", "b"], [1, undefined], [undefined, 2], [NaN, 1], [{}, 1]].forEach(function (pair) {
    var raised = null;
    try {
        node.setPosition(pair[0], pair[1]);
    } catch (e) {
        raised = String(e);
    }
    assert(raised !== null &&
           raised.indexOf("js_mosaic_CCNode_setPosition : wrong number of arguments") >= 0,
           "setPosition(" + pair.join(", ") + ") refused, raised " + raised);
    assertEqual(node.getPosition(), {x: 7, y: 8},
                "setPosition(" + pair.join(", ") + ") stored nothing");
});
var undefinedRaised = null;
try {
    node.setPosition(1, undefined);
} catch (e) {
    undefinedRaised = String(e);
}
assert(undefinedRaised.indexOf(": argument 2 of cc.Node.setPosition is undefined") >= 0,
       "the undefined argument is named: " + undefinedRaised);
node.setPosition("3", "4");
assertEqual(node.getPosition(), {x: 3, y: 4}, "numeric strings are numbers");

// The start-up scripts' value helpers refuse as the natives do.
[["cc.p", ["a"]], ["cc.p", ["a", 1]], ["cc.p", [1, undefined]], ["cc.p", [{x: 1}]],
 ["cc.size", ["a", 1]], ["cc.size", [{width: "w", height: 1}]], ["cc.rect", [0, 0, "w", 1]],
 ["cc.color", ["red", 0, 0]], ["cc.color", [1, 2, 3, "x"]]].forEach(function (row) {
    var raised = null;
    try {
        eval(row[0]).apply(null, row[1]);
    } catch (e) {
        raised = String(e);
    }
    assert(raised !== null && raised.indexOf(row[0] + ": Error processing arguments") >= 0,
           row[0] + "(" + row[1].map(String).join(", ") + ") refused, raised " + raised);
});
assertEqual(cc.p("3", 4), {x: 3, y: 4}, "cc.p reads numeric strings as numbers");
assertEqual(cc.p(), {x: 0, y: 0});
assertEqual(cc.p({x: 1, y: 2}), {x: 1, y: 2});
assertEqual(cc.size(2, 3), {width: 2, height: 3});
assertEqual(cc.color(1, 2, 3), {r: 1, g: 2, b: 3, a: 255});
// A list of sprite frames is no list of animation frames: new takes it to
// initWithSpriteFrames (not to initWithAnimationFrames as an empty list), and
// createWithAnimationFrames refuses it.
var CARD = "assets/ctors/card.png";
function frames(n) {
    var out = [];
    for (var i = 0; i < n; ++i) out.push(cc.SpriteFrame.create(CARD, cc.rect(0, 0, 16, 16)));
    return out;
}
var animation = new cc.Animation(frames(3), 0.2, 4);
assertEqual(animation.getFrames().length, 3, "new cc.Animation of three sprite frames");
assertEqual(animation.getLoops(), 4, "new cc.Animation keeps the loops");
assert(Math.abs(animation.getDelayPerUnit() - 0.2) < 1e-6, "new cc.Animation keeps the delay");
[["new cc.Animation", function (list) { return new cc.Animation(list, 0.2, 4); }],
 ["createWithSpriteFrames",
  function (list) { return cc.Animation.createWithSpriteFrames(list, 0.2, 4); }],
 ["createWithAnimationFrames",
  function (list) { return cc.Animation.createWithAnimationFrames(list, 0.2, 4); }],
].forEach(function (row) {
    var lists = [frames(2).concat([5]), [frames(1)[0], new cc.Node()]];
    if (row[0] === "createWithAnimationFrames") lists.push(frames(2));
    lists.forEach(function (list) {
        var raised = null;
        try {
            row[1](list);
        } catch (e) {
            raised = String(e);
        }
        assert(raised !== null &&
               /Error processing arguments|wrong number of arguments|TypeError/.test(raised),
               row[0] + " of a list with " + list.length +
               " elements one of which is not its class refused, raised " +
               raised);
    });
});

assert(checked > 0, "calls were checked");
cc.log("refused conversions: " + checked + " calls over " + Object.keys(checkedFunctions).length +
       " functions, " +
       JSON.stringify(checkedByKind));
