// Every bound function that takes a node, on every class whose objects are
// nodes, is called so that the node it takes would become an ancestor of the
// object (a loop), and again so that it would be nested past the most levels.
// Whatever the function does with the node, afterwards no node is its own
// ancestor and none is nested past the most levels; and when the tree refused
// a link during the call (its line said), the script caught the refusal. The
// functions and their parameter types come from the toolkit's own records
// (bindingForms, boundPrototypeTypes); nothing is listed by hand.
//
// Passed over, by rule: forms with another parameter the value factory cannot
// make; node parameters of a class with no instance made by `new` or a
// zero-argument create.
requireGL();

var values = require("lib/argument_values.js");

var MOST_LEVELS = 100000;  // the tree's bound, below a root
var ARG_LEVELS = 50;       // levels the node passed in carries below it

var classOfType = {};
boundPrototypeTypes().forEach(function (pair) {
    if (pair[0].constructor) classOfType[pair[1]] = pair[0].constructor;
});
function nodeClassOf(type) {
    var m = /^mosaic::JsbNonNull<(.+)>$/.exec(type) || /^(mosaic::.+)\*$/.exec(type);
    if (!m) return null;
    var cls = classOfType[m[1]];
    return cls && cls.prototype instanceof cc.Node || cls === cc.Node ? cls : null;
}

function instanceOf(cls) {
    var made = values.instanceOf(cls);
    return made instanceof cc.Node ? made : null;
}

// Levels above a node, or -1 when its parents come back to it.
function levelsAbove(node) {
    var seen = new Set([node]);
    var levels = 0;
    for (var at = node.getParent(); at; at = at.getParent()) {
        if (seen.has(at)) return -1;
        seen.add(at);
        ++levels;
    }
    return levels;
}

// A chain of plain nodes from a root down to MOST_LEVELS - 1 levels below it.
var chain = [new cc.Node()];
for (var i = 1; i < MOST_LEVELS; ++i) {
    var next = new cc.Node();
    chain[i - 1].addChild(next);
    chain.push(next);
}

function carrying(node, levels) {
    for (var at = node, k = 0; k < levels; ++k) {
        var below = new cc.Node();
        at.addChild(below);
        at = below;
    }
    return node;
}

function detach(node) {
    try {
        node.removeFromParent();
    } catch (e) {
    }
}

// The object placed as deep in a chain as it fits (its own children count).
function placeDeepest(self, line) {
    for (var k = 1; k < 64; ++k) {
        var before = linkRefusals();
        try {
            line[line.length - k].addChild(self);
        } catch (e) {
            continue;
        }
        if (linkRefusals() === before && self.getParent()) return true;
    }
    return false;
}

// Nodes whose walks run through the script (their class hooks entry): the
// tree holds a line of them to fewer levels, found here by making one
// until the tree refuses the next.
var Hooked = cc.Node.extend({onEnter: function () { this._super(); }});
var hookedLine = [new Hooked()];
for (;;) {
    var deeper = new Hooked();
    try {
        hookedLine[hookedLine.length - 1].addChild(deeper);
    } catch (e) {
        break;
    }
    hookedLine.push(deeper);
}
var MOST_HOOKED = hookedLine.length;
assert(MOST_HOOKED > ARG_LEVELS + 64 && MOST_HOOKED < MOST_LEVELS,
       "a line of " + MOST_HOOKED + " hooked nodes");
// Drop the deepest one so that the line ends a level above the most.
hookedLine.pop().removeFromParent();

function carryingHooked(node, levels) {
    for (var at = node, k = 0; k < levels; ++k) {
        var below = new Hooked();
        at.addChild(below);
        at = below;
    }
    return node;
}

function hookedAbove(node) {
    var levels = 0;
    for (var at = node.getParent(); at; at = at.getParent()) levels += at instanceof Hooked ? 1 : 0;
    return levels;
}

var scenarios = [
    {name: "loop", prepare: function (self, arg) {
        // The object is placed below the node passed in.
        arg.addChild(self);
        return levelsAbove(self) > 0;
    }},
    {name: "depth", prepare: function (self, arg) {
        carrying(arg, ARG_LEVELS);
        return placeDeepest(self, chain);
    }},
    {name: "hooked depth", prepare: function (self, arg) {
        carryingHooked(arg, ARG_LEVELS);
        return placeDeepest(self, hookedLine);
    }},
];

var checked = {loop: 0, depth: 0, "hooked depth": 0};
// Every fault found, so one run names every road that lets one through.
var faults = [];
function expect(ok, text) {
    if (!ok) faults.push(text);
}
var roads = {};

function checkForm(path, fn, cls, form, position, scenario) {
    var argClass = nodeClassOf(form.params[position]);
    if (!argClass) return;
    var others = values.argumentsFor(
        form.params.map(function (t, k) { return k === position ? "int" : t; }));
    if (!others) return;
    var self = instanceOf(cls), arg = instanceOf(argClass);
    if (!self || !arg || self === arg) return;
    var ready = false;
    try {
        ready = scenario.prepare(self, arg);
    } catch (e) {
        ready = false;
    }
    if (!ready) {
        detach(self);
        return;
    }
    var args = others.map(function (m) { return m(); });
    args[position] = arg;
    var label = path + " (" + form.params.join(", ") + "), node as argument " + (position + 1) +
                ", " +
                scenario.name;
    var before = linkRefusals();
    var raised = null;
    try {
        fn.apply(self, args);
    } catch (e) {
        raised = String(e);
    }
    var refused = linkRefusals() !== before;
    expect(!refused ||
           (raised !== null &&
            /Refused: the (node would be its own ancestor|child would be nested|child would nest past the most levels whose entry)/.test(raised)),
           label + ": the tree refused a link and the script was told, raised " + raised);
    var selfLevels = levelsAbove(self), argLevels = levelsAbove(arg);
    expect(selfLevels >= 0 && argLevels >= 0, label + ": no node is its own ancestor");
    if (scenario.name === "depth" && arg.getParent())
        expect(argLevels + ARG_LEVELS <= MOST_LEVELS,
               label + ": the node is nested " + (argLevels + ARG_LEVELS) + " levels, within " +
               MOST_LEVELS);
    if (scenario.name === "hooked depth" && arg.getParent())
        expect(hookedAbove(arg) + ARG_LEVELS <= MOST_HOOKED,
               label + ": the node is below " + (hookedAbove(arg) + ARG_LEVELS) +
               " hooked levels, within " +
               MOST_HOOKED);
    if (refused) roads[path] = true;
    ++checked[scenario.name];
    // Untie what the call made, so the next call starts from the same tree.
    if (selfLevels >= 0 && argLevels >= 0) {
        detach(arg);
        detach(self);
    }
}

["cc", "ccui", "jsb", "ccs", "sp"].forEach(function (ns) {
    var space = globalThis[ns];
    if (!space) return;
    Object.getOwnPropertyNames(space).forEach(function (className) {
        var cls = space[className];
        if (typeof cls !== "function" || !cls.prototype ||
            !(cls.prototype instanceof cc.Node || cls === cc.Node))
            return;
        if (!Object.prototype.hasOwnProperty.call(cls.prototype, "_className")) return;
        Object.getOwnPropertyNames(cls.prototype).forEach(function (name) {
            var fn = Object.getOwnPropertyDescriptor(cls.prototype, name).value;
            var forms = typeof fn === "function" ? bindingForms(fn) : null;
            if (!forms) return;
            forms.forEach(function (form) {
                form.params.forEach(function (type, position) {
                    scenarios.forEach(function (scenario) {
                        checkForm(ns + "." + className + ".prototype." + name, fn, cls, form,
                                  position, scenario);
                    });
                });
            });
        });
    });
});

assert(faults.length === 0, faults.length + " faults:\n" + faults.join("\n"));
// setParent names the parent, not a child: the node made its own ancestor
// either way, or put past the most levels, is refused and keeps its parent.
function raisedBy(call) {
    try {
        call();
    } catch (e) {
        return String(e);
    }
    return null;
}
var a = new cc.Node(), b = new cc.Node(), c = new cc.Node();
[["a.setParent(a)", function () { a.setParent(a); }],
 ["b.setParent(a) then a.setParent(b)", function () { b.setParent(a); a.setParent(b); }],
 ["a.addChild(b), then a.setParent(b)", function () { a.addChild(b); a.setParent(b); }],
 ["d.setParent(e), then d.addChild(e)", function () {
     var d = new cc.Node(), e = new cc.Node();
     d.setParent(e);
     d.addChild(e);
 }],
].forEach(function (row) {
    var raised = raisedBy(row[1]);
    assert(raised !== null && raised.indexOf("Refused: the node would be its own ancestor") >= 0,
           row[0] + " refused, raised " + raised);
    [a, b, c].forEach(function (n) { assert(levelsAbove(n) >= 0, row[0] + ": no loop"); });
    var world = a.convertToWorldSpace({x: 1, y: 2});
    assert(typeof world.x === "number", row[0] + ": a's world position is found");
    a.setParent(null);
    b.setParent(null);
});
// A part refused is not kept: the item keeps the image it had.
var item = new cc.MenuItemSprite(new cc.Sprite(), new cc.Sprite());
var kept = item.getNormalImage();
var holder = new cc.Node();
holder.addChild(item);
assert(raisedBy(function () { item.setNormalImage(holder); }) !== null,
       "an ancestor as the image is refused");
assert(item.getNormalImage() === kept, "the item keeps its image");

var deep = carrying(new cc.Node(), ARG_LEVELS);
var deepRaised = raisedBy(function () { deep.setParent(chain[MOST_LEVELS - 2]); });
assert(deepRaised !== null && deepRaised.indexOf("Refused: the child would be nested") >= 0,
       "setParent past the most levels refused, raised " + deepRaised);
assertEqual(deep.getParent(), null, "the node refused keeps its parent");
deep.setParent(chain[MOST_LEVELS - ARG_LEVELS - 2]);
assertEqual(deep.getParent(), chain[MOST_LEVELS - ARG_LEVELS - 2],
            "within the most levels it is linked");
deep.setParent(null);

assert(checked.loop > 0 && checked.depth > 0 && checked["hooked depth"] > 0,
       "every kind of link was tried: " + JSON.stringify(checked));
// The roads a game links nodes by were among those refused.
["cc.Node.prototype.addChild", "cc.ProtectedNode.prototype.addProtectedChild",
 "ccui.ListView.prototype.pushBackCustomItem",
 "cc.MenuItemSprite.prototype.setNormalImage"]
    .forEach(function (path) { assert(roads[path] === true, path + " was refused and told"); });
