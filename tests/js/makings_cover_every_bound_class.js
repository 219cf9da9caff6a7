// Every bound class a script can reach in the bound namespaces is either
// walked by the failure walks (lib/makings.js made an object of one of its
// makings) or named in the table of classes left out, with its reason; a
// class the bindings gain later joins one or the other. A name in that table
// that is walked after all, or that no namespace binds, is stale.
requireGL();

var makings = require("lib/makings.js");
var walked = {};
makings.list.forEach(function (m) { walked[m[0]] = true; });
var unmadeOf = {};
makings.unmade.forEach(function (u) { unmadeOf[u[0]] = u[1]; });

var paths = Object.keys(makings.classes);
assert(paths.length > 400, "bound classes found: " + paths.length);
var neither = [], stale = [];
paths.forEach(function (path) {
    var names = makings.classes[path];
    var isWalked = names.some(function (n) { return walked[n]; });
    var named = Object.prototype.hasOwnProperty.call(makings.leftOut, path);
    if (!isWalked && !named)
        neither.push(path + " (" + names.map(function (n) {
            return n + ": " + unmadeOf[n];
        }).join("; ") + ")");
    if (isWalked && named) stale.push(path + " is walked");
});
Object.keys(makings.leftOut).forEach(function (path) {
    if (!makings.classes[path]) stale.push(path + " is bound in no namespace");
});
assert(neither.length === 0,
       "classes neither walked nor left out with a reason:\n" + neither.join("\n"));
assert(stale.length === 0, "stale names in the table of classes left out:\n" + stale.join("\n"));
// The namespaces a game makes its objects in are all walked.
["cc", "ccui", "ccs", "sp", "jsb", "cp"].forEach(function (ns) {
    assert(paths.some(function (p) { return p.indexOf(ns + ".") === 0 && walked["new " + p]; }),
           ns + ": a class of it is walked");
});
// The shell's own classes, which this runner does not register: the failure
// walks cannot reach them here. The room harness (tests/shell/check_room.py)
// grows them through `tessaro` (its requests and sockets, and the bridge
// among the makings it finds there).
var SHELL_ONLY = {
    "XMLHttpRequest": "the shell's requests: a transfer thread and the network's own",
    "WebSocket": "the shell's sockets: a thread and a peer from the first call",
    "SocketIO": "the shell's Socket.IO client, over its sockets",
    "JavaScriptObjCBridge": "the shell's registry of its native services",
};
Object.keys(SHELL_ONLY).forEach(function (name) {
    assert(typeof globalThis[name] === "undefined",
           name + " is registered here: walk its makings instead of naming it");
});
