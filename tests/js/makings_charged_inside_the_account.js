// Every making a script can reach is inside the account: with no room left
// in it, each making of every bound class (lib/makings.js) and of every
// class the tables do not walk (the hand-written constructors of the
// namespaces, and the classes the walk leaves out that `new` makes alone)
// is refused, or makes no object bound to a native (a making that hands
// back the one it made first, a cache's, makes nothing new). Nothing is
// charged past the limit unrefused, on any road, and no node or other
// native object a script makes is outside the account. Each making is tried
// again with room for one byte less than the least its object is charged (a
// node's, a script object's): what its kind charged besides is no charge of
// its object.
requireGL();

var made = require("lib/makings.js");
var NAMESPACES = ["cc", "ccui", "ccs", "sp", "jsb", "cp", "dragonBones"];
// The arguments `new` takes for a class found here that makes nothing alone.
var ARGUMENTS = {"cc.EventKeyboard": [1, true]};

var own = Object.prototype.hasOwnProperty;
var walked = {};
Object.keys(made.classes).forEach(function (path) {
    if (!own.call(made.leftOut, path)) walked[path] = true;
});

// The classes no making of the list walks, each made by `new`: a namespace's
// native constructor without a table (hand-written), or a table's class the
// list leaves out.
var found = [];
NAMESPACES.forEach(function (ns) {
    var space = globalThis[ns];
    if (!space) return;
    Object.getOwnPropertyNames(space).forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(space, name), cls = d && d.value;
        var path = ns + "." + name;
        if (typeof cls !== "function" || !cls.prototype || walked[path]) return;
        var table = own.call(cls.prototype, "_className");
        var native = /\[native code\]/.test(Function.prototype.toString.call(cls));
        if (!(table ? own.call(made.leftOut, path) : native)) return;
        var args = ARGUMENTS[path] || [];
        found.push(["new " + path, function () { return Reflect.construct(cls, args); }]);
    });
});

var faults = [], refused = 0, nodes = 0, foundNodes = [];
var floors = chargeFloors();
// Made with `room` bytes left in the account: refused, or nothing new bound.
function narrowed(name, making, kept, room) {
    settle();
    var held = accountBytes(), before = accountRefusals();
    var o = null, raised = null, where = room ? " with room for " + room + " bytes" : "";
    narrowAccount(held + room);
    try {
        o = making();
    } catch (e) {
        raised = String(e);
    }
    var after = accountBytes();
    narrowAccount(0);
    if (after > held + room)
        faults.push(name + ": " + (after - held - room) + " bytes charged past the limit" + where +
                    (raised === null ? ", unrefused" : ""));
    if (raised !== null) {
        ++refused;
        if (accountRefusals() === before)
            faults.push(name + ": raised without a refusal" + where + ": " + raised);
        else if (!/Refused: past the limit of all content/.test(raised))
            faults.push(name + ": the script was told " + raised);
    } else if (o instanceof cc.Node) {
        faults.push(name + ": a node made" + (where || " with no room in the account"));
    } else if (boundToNative(o) && o !== kept) {
        faults.push(name + ": a native object made" + (where || " with no room in the account"));
    }
}
function withNoRoom(making, first) {
    var name = making[0];
    settle();
    // Made once with room: what its first making loads (pictures, fonts,
    // files) is loaded, and what it makes is known.
    var o = null, kept = null;
    try {
        o = making[1]();
    } catch (e) {
        if (first) return;  // makes nothing of no arguments: not a road
        faults.push(name + ": made nothing with room: " + e);
        return;
    }
    if (!(o instanceof Object)) return;
    var isNode = o instanceof cc.Node;
    if (isNode) ++nodes;
    if (first && isNode) foundNodes.push(name);
    if (boundToNative(o)) kept = o;
    o = null;
    narrowed(name, making[1], kept, 0);
    narrowed(name, making[1], kept, (isNode ? floors.node : floors.object) - 1);
    kept = null;
}
made.list.forEach(function (m) { withNoRoom(m, false); });
found.forEach(function (m) { withNoRoom(m, true); });

assert(faults.length === 0, faults.length + " faults:\n" + faults.join("\n"));
assert(nodes > 300, "makings of nodes walked: " + nodes);
assert(refused >= 2 * nodes, "makings refused: " + refused + " of twice " + nodes + " of nodes");
// The hand-written nodes are among those found here.
["new cc.GLNode", "new cc.PhysicsSprite"].forEach(function (name) {
    assert(foundNodes.indexOf(name) >= 0, name + " is found here: " + foundNodes.join(", "));
});
