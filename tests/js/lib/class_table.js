// Checks of a bound class against its row in a table of classes.
//
//   var classTable = require("lib/class_table.js");
//   var found = classTable.check("ccui", {name: "Text", parent: "ccui.Widget", extend: true, isRef:
//   true,
//                                         methods: "setString/1 init/3/o"}, "s");
//   if (found) found.methods.forEach(...);
//
// A list is rows "name/length" separated by spaces; an optional third part
// is the row's shape (defaultShape when absent). check() checks the class's
// place in the class chain (parent null: Object.prototype), the markers on
// its prototype (isRef defaults to true), whether it has extend, and its own
// functions in their order with their lengths (className: the prototype's
// _className when it is not the script name). It answers {ctor, proto,
// methods} with the parsed method rows, or null when the class is missing.
(function () {
    var global = this;

    function lookup(path) {
        return path.split(".").reduce(function (obj, part) {
            return obj === undefined || obj === null ? undefined : obj[part];
        }, global);
    }

    function parse(list, defaultShape) {
        return list === "" ? [] : list.split(" ").map(function (row) {
            var parts = row.split("/");
            return {name: parts[0], length: Number(parts[1]), shape: parts[2] || defaultShape};
        });
    }

    function check(ns, c, defaultShape) {
        var ctor = lookup(ns)[c.name];
        var label = ns + "." + c.name;
        assertEqual(typeof ctor, "function", label);
        if (typeof ctor !== "function") return null;
        var proto = ctor.prototype;
        var parentProto = c.parent === null ? Object.prototype : lookup(c.parent).prototype;
        assert(Object.getPrototypeOf(proto) === parentProto, c.name + " inherits from " + c.parent);
        assertEqual(proto._className, c.className || c.name, c.name + "._className");
        assertEqual(proto.__nativeObj, true, c.name + ".__nativeObj");
        assertEqual(proto.__is_ref, c.isRef === undefined ? true : c.isRef, c.name + ".__is_ref");
        assertEqual(typeof ctor.extend === "function", c.extend, c.name + ".extend");

        var methods = parse(c.methods, defaultShape);
        // Through the descriptors: an accessor property would run its getter
        // on the prototype.
        function ownFunction(n) {
            var d = Object.getOwnPropertyDescriptor(proto, n);
            return d && typeof d.value === "function" ? d.value : null;
        }
        // "_ctor" comes from the start-up scripts, not from the class's table.
        var own = Object.getOwnPropertyNames(proto).filter(function (n) {
            return n !== "constructor" && n !== "_ctor" && ownFunction(n) !== null;
        });
        assertEqual(own.join(" "), methods.map(function (r) { return r.name; }).join(" "),
                    c.name + " method order");
        methods.forEach(function (r) {
            var fn = ownFunction(r.name);
            if (fn) assertEqual(fn.length, r.length, c.name + "." + r.name + ".length");
        });
        return {ctor: ctor, proto: proto, methods: methods};
    }

    return {parse: parse, check: check};
})();
