// Walks the script host's namespaces and writes the script reference
// (docs/script-api.md) through __referenceWrite. Run by
// mosaic_script_reference after the shell's registrations and the engine's
// start-up scripts; everything is sorted, so the text depends only on the
// bindings and the scripts.
(function () {
    "use strict";

    var countsOf = globalThis.__referenceCounts;
    var write = globalThis.__referenceWrite;
    var own = ["__referenceCounts", "__referenceWrite"];

    // The language's own globals are not the engine's.
    var standard = ("Object Function Array Number parseFloat parseInt Infinity NaN undefined " +
                    "Boolean String Symbol Date Promise RegExp Error AggregateError EvalError " +
                    "RangeError ReferenceError SyntaxError TypeError URIError InternalError " +
                    "globalThis JSON Math Intl ArrayBuffer Atomics Uint8Array Int8Array " +
                    "Uint16Array Int16Array Uint32Array Int32Array Float32Array Float64Array " +
                    "Uint8ClampedArray BigInt64Array BigUint64Array BigInt Proxy WeakMap Map Set " +
                    "DataView SharedArrayBuffer WeakSet Reflect WeakRef FinalizationRegistry " +
                    "isNaN isFinite decodeURI decodeURIComponent encodeURI encodeURIComponent " +
                    "escape unescape eval uneval WebAssembly")
        .split(" ");
    // Members every bound prototype carries; the class line says what they say.
    var bookkeeping = ["constructor", "_className", "__nativeObj", "__is_ref"];

    var nativeText = /\{\s*\[native code\]\s*\}\s*$/;
    function isNative(f) {
        try {
            return nativeText.test(Function.prototype.toString.call(f));
        } catch (e) {
            return false;
        }
    }

    function descriptor(o, name) {
        try {
            return Object.getOwnPropertyDescriptor(o, name);
        } catch (e) {
            return undefined;
        }
    }

    function names(o) {
        return Object.getOwnPropertyNames(o).sort();
    }

    function isPlainObject(v) {
        if (v === null || typeof v !== "object") return false;
        var proto = Object.getPrototypeOf(v);
        return proto === Object.prototype || proto === null;
    }

    // A class: a function whose prototype holds members of its own.
    function isClass(f) {
        if (typeof f !== "function") return false;
        var d = descriptor(f, "prototype");
        if (!d || !d.value || typeof d.value !== "object") return false;
        return names(d.value).some(function (n) { return n !== "constructor"; });
    }

    // First pass: the script name of every class and object, so that
    // parents and values can be named.
    var pathOf = new Map();
    var roots = names(globalThis).filter(function (n) {
        return standard.indexOf(n) < 0 && own.indexOf(n) < 0;
    });
    function collect(obj, path, depth) {
        if (depth > 4) return;
        names(obj).forEach(function (n) {
            var d = descriptor(obj, n);
            if (!d || !("value" in d)) return;
            var v = d.value;
            var p = path ? path + "." + n : n;
            if (isClass(v)) {
                if (!pathOf.has(v)) pathOf.set(v, p);
                collect(v, p, depth + 1);
            } else if (isPlainObject(v) && !pathOf.has(v)) {
                pathOf.set(v, p);
                collect(v, p, depth + 1);
            }
        });
    }
    roots.forEach(function (n) {
        var d = descriptor(globalThis, n);
        if (!d || !("value" in d)) return;
        var v = d.value;
        if (isClass(v) || isPlainObject(v)) {
            if (!pathOf.has(v)) pathOf.set(v, n);
            collect(v, n, 1);
        }
    });

    function countText(bits) {
        if (bits.length === 1) return String(bits[0]);
        var range = bits.every(function (b, i) { return i === 0 || b === bits[i - 1] + 1; });
        if (range) return bits[0] + "-" + bits[bits.length - 1];
        return bits.join(", ");
    }

    // The lower-case makers the start-up scripts define for the action
    // classes (cc.moveTo for cc.MoveTo.create, cc.easeSineInOut for
    // cc.EaseSineInOut.create) pass their arguments to that create: the
    // class, or null for any other function.
    function makerClassOf(path, f) {
        var dot = path.lastIndexOf(".");
        if (dot < 0) return null;
        var owner = pathOwner(path.substring(0, dot));
        var name = path.substring(dot + 1);
        var cls = owner && owner[name.charAt(0).toUpperCase() + name.substring(1)];
        if (typeof cls !== "function" || typeof cls.create !== "function" || !countsOf(cls.create))
            return null;
        return /\.create\.apply\(/.test(Function.prototype.toString.call(f)) ? cls : null;
    }

    function pathOwner(path) {
        try {
            return lookup(path);
        } catch (e) {
            return null;
        }
    }

    // What a function's line cannot say: what a hand-written native takes
    // where its declared length cannot say it, what a function answers
    // where its name alone leaves it open.
    var textLength = "the length of the text in UTF-16 units: a character past U+FFFF counts " +
                     "two, as the label's letter indexes do";
    var notes = {
        "cc.Label.prototype.getStringLength": textLength,
        "ccui.Text.prototype.getStringLength": textLength,
        "ccui.TextBMFont.prototype.getStringLength": textLength,
        "SocketIO.connect":
            "takes the address of a namespace (`\"http://host:port/lobby\"`) and gives its " +
            "client; a second connect to a namespace that is open ends that client (its " +
            "\"disconnect\" runs); see the README's \"What a socket.io game meets\", with a lobby",
        "SocketIO.prototype.emit":
            "takes an event's name and one string or number, sent as a string; an object, an " +
            "array, an `ArrayBuffer` or an acknowledgement function is refused (send " +
            "`JSON.stringify(value)`); before \"connect\" it sends nothing and \"error\" hears " +
            "\"Client not yet connected\"",
        "SocketIO.prototype.send": "takes one string or number, sent as a \"message\"",
        "SocketIO.prototype.on":
            "takes an event's name and its function, which replaces an earlier one of that name " +
            "and runs with the client as `this`; a plain event's arguments come as their JSON " +
            "text without the brackets (`JSON.parse(\"[\" + data + \"]\")` gives them), a binary " +
            "event's as values with `ArrayBuffer`s; \"disconnect\" (null) ends the client: the " +
            "server or the game ended it, the connection broke, or a 1.x server said nothing " +
            "for its `pingInterval` + `pingTimeout`; answers the client, so calls chain",
        "cc.ActionInterval.prototype.easing":
            "takes ease descriptions `{tag, param}`; the action object then stands for the " +
            "action eased by the last usable one (each eases the action itself; other values are " +
            "passed over) and is answered: tag 0 in, 1 out, 2 in-out (`param` the rate, needed), " +
            "3-5 exponential, 6-8 sine, 9-11 elastic (`param` the period, optional), " +
            "12-14 bounce, 15-17 back, 18 bezier (`param` to `param4`), 19-21 quadratic, " +
            "22-24 quartic, 25-27 quintic, 28-30 circle, 31-33 cubic, each in, out, in-out; " +
            "`action.easing({tag: 8})` is `cc.easeSineInOut(action)`"
    };

    // `name(1-2)` for a bound function (the counts it takes), `name`
    // (length N) for a hand-written native, (script, length N) for one the
    // start-up scripts define; a maker says the create it passes to.
    function functionLine(name, f, path) {
        var note = Object.prototype.hasOwnProperty.call(notes, path) ? ": " + notes[path] : "";
        var bits = countsOf(f);
        if (bits) return "`" + name + "(" + countText(bits) + ")`" + note;
        if (isNative(f)) return "`" + name + "` (length " + f.length + ")" + note;
        var maker = makerClassOf(path, f);
        if (maker) {
            var classPath = path.substring(0, path.lastIndexOf(".") + 1) +
                            name.charAt(0).toUpperCase() + name.substring(1);
            return "`" + name + "(" + countText(countsOf(maker.create)) + ")` " +
                   "(script: the arguments of `" + classPath + ".create`)";
        }
        return "`" + name + "` (script, length " + f.length + ")" + note;
    }

    function valueText(v) {
        if (typeof v === "string") return JSON.stringify(v);
        if (typeof v === "number" || typeof v === "boolean" || v === null ||
            v === undefined) return String(v);
        if (typeof v === "function") return "a function";
        var proto = Object.getPrototypeOf(v);
        var ctor = proto && descriptor(proto, "constructor");
        if (ctor && pathOf.has(ctor.value)) return "a " + pathOf.get(ctor.value);
        if (Array.isArray(v)) return "an array";
        return "an object";
    }

    var out = [];
    function line(text) { out.push(text); }

    // Hand-written sections, tools/script-reference/guides/PATH.md: what a
    // game needs beside the lines of the functions, each set under the
    // heading of the class or namespace PATH. A guide the walk never reaches
    // fails the generation, so none is left behind by a renamed class.
    var guideNames = ["cp", "jsb.NavMesh", "jsb.Physics3DWorld", "jsb.Terrain"];
    var guides = {};
    guideNames.forEach(function (name) {
        var text = jsb.fileUtils.getStringFromFile("guides/" + name + ".md");
        if (!text) throw new Error("reference.js: guides/" + name + ".md is missing or empty");
        guides[name] = text.replace(/\s+$/, "");
    });
    var guidesPlaced = {};
    function guide(path) {
        if (!Object.prototype.hasOwnProperty.call(guides, path)) return;
        line("");
        line(guides[path]);
        guidesPlaced[path] = true;
    }

    // The members of one object, grouped: functions, classes, objects of
    // constants or further namespaces, values, accessors.
    function members(obj, path, skip) {
        var functions = [], values = [], objects = [], classes = [], accessors = [];
        names(obj).forEach(function (n) {
            if (skip && skip.indexOf(n) >= 0) return;
            var d = descriptor(obj, n);
            if (!d) return;
            var p = path ? path + "." + n : n;
            if (!("value" in d)) {
                accessors.push("`" + n + "`" + (
                    d.get && d.set ? " (read and write)" : d.get ? " (read)" : " (write)"));
                return;
            }
            var v = d.value;
            if (isClass(v) && pathOf.get(v) === p) classes.push(p);
            else if (isClass(v) && pathOf.has(v))
                values.push("`" + n + "`: the class " + pathOf.get(v));
            else if (typeof v === "function") functions.push(functionLine(n, v, p));
            else if (isPlainObject(v) && pathOf.get(v) === p) objects.push(p);
            else if (isPlainObject(v) &&
                     pathOf.has(v)) values.push("`" + n + "`: the object " + pathOf.get(v));
            else values.push("`" + n + "` = " + valueText(v));
        });
        return {functions: functions, values: values, objects: objects, classes: classes,
                accessors: accessors};
    }

    function list(title, items) {
        if (!items.length) return;
        line("");
        line(title + ":");
        line("");
        items.forEach(function (item) { line("- " + item); });
    }

    function namedClassOf(proto) {
        var ctor = proto && descriptor(proto, "constructor");
        var named = ctor && pathOf.has(ctor.value) && ctor.value.prototype === proto;
        return named ? pathOf.get(ctor.value) : null;
    }

    function classSection(cls, path, level) {
        var proto = cls.prototype;
        // Native bases that no name reaches: their methods are this class's
        // to list, and the class extends the first named one above them.
        var unnamed = [];
        var parent = Object.getPrototypeOf(proto);
        while (parent && parent !== Object.prototype && !namedClassOf(parent)) {
            unnamed.push(parent);
            parent = Object.getPrototypeOf(parent);
        }
        var facts = [];
        if (parent && namedClassOf(parent)) facts.push("extends " + namedClassOf(parent));
        facts.push(typeof cls.extend === "function" && globalThis.cc &&
                   cls.extend === cc.Class.extend
                       ? "extendable (`" + path + ".extend({...})`)" : "not extendable");
        if (!isNative(cls)) facts.push("defined by a start-up script");
        line("");
        line(level + " " + path);
        line("");
        line(facts.join("; ") + ".");
        guide(path);
        var statics = members(cls, path, ["prototype", "length", "name", "extend"]);
        list("Static functions", statics.functions);
        list("Constants and values", statics.values);
        statics.objects.forEach(function (p) { objectSection(p, level + "#"); });
        var methods = members(proto, path + ".prototype", bookkeeping);
        list("Methods", methods.functions);
        unnamed.forEach(function (base) {
            var inherited = members(base, path + ".prototype", bookkeeping.concat(names(proto)));
            var className = descriptor(base, "_className");
            list("Methods of its native base " + (className ? className.value : "class") +
                 " (no script name of its own)", inherited.functions);
        });
        list("Properties", methods.accessors);
        list("Prototype values", methods.values);
        statics.classes.forEach(function (p) { classSection(lookup(p), p, level); });
    }

    function lookup(path) {
        return path.split(".").reduce(function (o, k) { return o[k]; }, globalThis);
    }

    function objectSection(path, level) {
        var obj = lookup(path);
        var m = members(obj, path);
        line("");
        line(level + " " + path);
        guide(path);
        list("Functions", m.functions);
        list("Constants and values", m.values);
        list("Properties", m.accessors);
        m.objects.forEach(
            function (p) { objectSection(p, level.length < 4 ? level + "#" : level); });
        m.classes.forEach(
            function (p) { classSection(lookup(p), p, level.length < 3 ? level + "#" : level); });
    }

    line("# Script reference");
    line("");
    line("Generated from the bindings and the engine's start-up scripts by " +
         "`mosaic_script_reference` (`cmake --build build --target script_reference`); do not " +
         "edit by hand. `name(1-2)` is a bound function and the argument counts it takes; `name` " +
         "(length N) a hand-written native and its declared length; (script, length N) a " +
         "function of the start-up scripts, and `name(N)` (script: the arguments of `X.create`) " +
         "one of their makers, which takes what that create takes.");

    // The global object: its functions, values and classes, then each
    // namespace in turn.
    var top = members(globalThis, "", standard.concat(own));
    line("");
    line("## Global object");
    list("Functions", top.functions);
    list("Constants and values", top.values);
    list("Properties", top.accessors);
    top.classes.forEach(function (p) { classSection(lookup(p), p, "###"); });
    top.objects.forEach(function (p) { objectSection(p, "##"); });
    guideNames.forEach(function (name) {
        if (!guidesPlaced[name])
            throw new Error("reference.js: no section " + name + " for its guide");
    });
    line("");
    write(out.join("\n"));
})();
