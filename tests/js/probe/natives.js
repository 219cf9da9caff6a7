// Calls every bound function and method of the host's namespaces with no
// arguments and with arguments of the wrong kind, and checks each call
// returns or throws an Error the script can catch. A native that fails
// without an error ends this script at once, and a crash ends the process:
// the driver (run_natives.py) names the call from the last "probe #" line.
//
// Globals from the driver: probeNamespaces ("cc,ccui" or "globals"),
// probeBatch ("k/n": the k-th of n slices of the classes), probeStart (the
// first call number to make) and probeSkip (the culprits found so far).

requireGL();

// Calls with side effects beyond the probe: they end or restart the run,
// open windows or reach the network. Key: "<unit>.<name>".
var skipped = {
    "globals.__restartVM": "restarts the script host under the probe",
    "globals.close": "ends the process",
    "globals.assert": "the runner's own assertion",
    "globals.assertEqual": "the runner's own assertion",
    "globals.requireGL": "the runner's own GL context",
    "cc.Director.end": "ends the director, and with it the run",
    "cc.Director.restart": "restarts the script host under the probe",
    "cc.Application.openURL": "opens a browser",
    "WebSocket.new": "connects",
    "SocketIO.connect": "connects",
    "XMLHttpRequest.send": "sends a request",
    "jsb.loadRemoteImg": "downloads",
    // Scripts pair release with an earlier retain: a bare one frees the
    // native under its script object, as in the engine itself.
    "*.release": "frees the native an unpaired release lets go of",
};

// Probed by their own slices, not as part of the globals.
var namespaces = ["cc", "ccui", "ccs", "sp", "jsb", "cp", "gl"];

var standardGlobals = ("Object Function Array Number parseFloat parseInt Infinity NaN undefined " +
                       "Boolean String Symbol Date Promise RegExp Error AggregateError EvalError " +
                       "RangeError ReferenceError SyntaxError TypeError URIError InternalError " +
                       "globalThis JSON Math Intl ArrayBuffer Atomics Uint8Array Int8Array " +
                       "Uint16Array Int16Array Uint32Array Int32Array Float32Array Float64Array " +
                       "Uint8ClampedArray BigInt64Array BigUint64Array BigInt Proxy WeakMap Map " +
                       "Set DataView SharedArrayBuffer WeakSet Reflect WeakRef " +
                       "FinalizationRegistry isNaN isFinite decodeURI decodeURIComponent " +
                       "encodeURI encodeURIComponent escape unescape eval uneval WebAssembly")
    .split(" ");

var nativeText = /\{\s*\[native code\]\s*\}\s*$/;
function isNative(f) {
    return typeof f === "function" && nativeText.test(Function.prototype.toString.call(f));
}

function ownDescriptor(o, name) {
    try {
        return Object.getOwnPropertyDescriptor(o, name);
    } catch (e) {
        return undefined;
    }
}

// The units: one per class (its constructor, statics and prototype
// methods) and one per namespace object for its plain functions.
function collectUnits(rootNames) {
    var units = [];
    var seen = new Set();
    function add(unit) {
        if (unit.functions.length || unit.ctor) units.push(unit);
    }
    function walk(obj, path, depth) {
        if (seen.has(obj)) return;
        seen.add(obj);
        var plain = { name: path, functions: [], ctor: null, proto: null, receivers: [] };
        Object.getOwnPropertyNames(obj).sort().forEach(function (name) {
            if (path === "globals" &&
                (standardGlobals.indexOf(name) >= 0 || namespaces.indexOf(name) >= 0)) return;
            var d = ownDescriptor(obj, name);
            if (!d || !("value" in d)) return;
            var v = d.value;
            if (typeof v === "function") {
                var proto = ownDescriptor(v, "prototype");
                if (proto && proto.value && typeof proto.value === "object" && !seen.has(v)) {
                    seen.add(v);
                    classUnit(v, proto.value, path === "globals" ? name : path + "." + name);
                } else if (isNative(v)) {
                    plain.functions.push({ name: name, fn: v, holder: obj, isStatic: true });
                }
            } else if (v && typeof v === "object" && depth < 2 &&
                       Object.getPrototypeOf(v) === Object.prototype) {
                walk(v, path === "globals" ? name : path + "." + name, depth + 1);
            }
        });
        add(plain);
    }
    function members(holder, isStatic, into) {
        Object.getOwnPropertyNames(holder).sort().forEach(function (name) {
            if (name === "constructor" || name === "prototype") return;
            var d = ownDescriptor(holder, name);
            if (!d) return;
            if ("value" in d) {
                if (isNative(d.value)) into.push(
                    { name: name, fn: d.value, holder: holder, isStatic: isStatic });
            } else {
                if (isNative(d.get)) into.push(
                    { name: name + ".get", fn: d.get, holder: holder, isStatic: isStatic });
                if (isNative(d.set)) into.push(
                    { name: name + ".set", fn: d.set, holder: holder, isStatic: isStatic });
            }
        });
    }
    function classUnit(ctor, proto, name) {
        var unit = { name: name, functions: [], ctor: isNative(ctor) ? ctor : null, proto: proto,
                    receivers: [] };
        members(ctor, true, unit.functions);
        members(proto, false, unit.functions);
        add(unit);
    }
    rootNames.forEach(function (root) {
        if (root === "globals") {
            walk(globalThis, "globals", 0);
        } else if (globalThis[root] && typeof globalThis[root] === "object") {
            walk(globalThis[root], root, 1);
        }
    });
    return units;
}

var roots = (typeof probeNamespaces === "string" ? probeNamespaces : "cc").split(",");
var batch = (typeof probeBatch === "string" ? probeBatch : "0/1").split("/").map(Number);
var start = typeof probeStart === "string" ? Number(probeStart) : 0;

var all = collectUnits(roots);
var size = Math.ceil(all.length / batch[1]);
var units = all.slice(batch[0] * size, (batch[0] + 1) * size);

// The plan: every call of the batch, numbered the same in every child
// whatever the calls return, so that a child resumes after a culprit. The
// calls that make receivers (constructors, statics) of the class being
// resumed are made again, except the culprits (probeSkip).
var skip = (typeof probeSkip === "string" ? probeSkip : "").split(",").filter(Boolean).map(Number);
var refused = [];
var made = 0;

function skipReason(unit, name) {
    return skipped[unit + "." + name] || skipped["*." + name];
}

var kinds = [
    ["", []],
    ["string", ["__probe__"]],
    ["null", [null]],
    ["{}", [{}]],
];
function argumentLists(length) {
    var lists = kinds.map(function (k) { return [k[0], k[1].slice()]; });
    if (length > 1) {
        [["__probe__", "strings"], [null, "nulls"], ["{}", "{}s"]].forEach(function (k) {
            var a = [];
            for (var i = 0; i < length; ++i) a.push(k[0] === "{}" ? {} : k[0]);
            lists.push([length + " " + k[1], a]);
        });
    }
    return lists;
}

function isReceiver(unit, v) {
    return unit.proto && v && typeof v === "object" && unit.proto.isPrototypeOf(v);
}

// What the C-style cp.*New functions make belongs to the script, which
// frees it with the matching cp.*Free (their contract, as in Chipmunk).
function chipmunkFreeFor(name) {
    if (/^space/.test(name)) return cp.spaceFree;
    if (/^body/.test(name)) return cp.bodyFree;
    if (/ShapeNew/.test(name)) return cp.shapeFree;
    return cp.constraintFree;
}

// Each step: label, whether it makes receivers, and the call (which gets
// the unit's first receiver; a step without one where it needs one is
// counted, not made).
function planOf(unit) {
    var steps = [];
    if (unit.ctor && !skipReason(unit.name, "new")) {
        argumentLists(unit.ctor.length).forEach(function (a) {
            steps.push([ "new " + unit.name + "(" + a[0] + ")", true, false,
                function () { return Reflect.construct(unit.ctor, a[1]); } ]);
        });
    }
    unit.functions.forEach(function (m) {
        if (!m.isStatic || skipReason(unit.name, m.name)) return;
        argumentLists(m.fn.length).forEach(function (a) {
            var free = unit.name === "cp" && /New/.test(m.name) ? chipmunkFreeFor(m.name) : null;
            steps.push([ unit.name + "." + m.name + "(" + a[0] + ")", true, false, function () {
                var result = m.fn.apply(m.holder, a[1]);
                if (free && result && typeof result === "object") free(result);
                return result;
            } ]);
        });
    });
    unit.functions.forEach(function (m) {
        if (m.isStatic || skipReason(unit.name, m.name)) return;
        steps.push([ unit.name + "#" + m.name + " on a bare object", false, false,
            function () { return m.fn.call(Object.create(unit.proto)); } ]);
        steps.push([ unit.name + "#" + m.name + " on the prototype", false, false,
            function () { return m.fn.call(unit.proto); } ]);
        argumentLists(m.fn.length).forEach(function (a) {
            steps.push([ unit.name + "#" + m.name + "(" + a[0] + ")", false, true,
                function (self) { return m.fn.apply(self, a[1]); } ]);
        });
    });
    return steps;
}

var callNumber = 0;
units.forEach(function (unit) {
    var steps = planOf(unit);
    var first = callNumber;
    callNumber += steps.length;
    if (callNumber <= start) return;
    steps.forEach(function (step, i) {
        var n = first + i;
        var replay = n < start && step[1] && skip.indexOf(n) < 0;
        if (n < start && !replay) return;
        var self = unit.receivers[0];
        if (step[2] && !self) return;
        if (!replay) {
            cc.log("probe #" + n + " " + step[0]);
            made++;
        }
        try {
            var result = step[3](self);
            if (step[1] && isReceiver(unit, result) &&
                unit.receivers.length < 3) unit.receivers.push(result);
        } catch (e) {
            if (!(e instanceof Error) &&
                !replay) refused.push(step[0] + " threw a non-Error: " + String(e));
        }
    });
});

cc.log("probe done: " + units.length + " units, " + made + " of " + callNumber + " calls made");
assert(units.length > 0, "the batch has classes to probe");
assertEqual(refused, [], "calls that threw what a script cannot catch as an Error");
