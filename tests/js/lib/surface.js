// Shared checks of a bound class's script surface, driven by tables.
//
//   var surface = require("lib/surface.js");
//   surface.functions("cc.Node.prototype", ["addChild", "removeChild"]);
//   surface.check([
//       {target: "cc.Node.prototype", name: "setRotation", args: [],
//        error: surface.countError("js_mosaic_Node_setRotation", 0, 1)},
//       {target: "cc.Node.prototype", name: "setRotation", args: [30], error: null},
//       {target: "cc.Scene", name: "createWithSize", args: [1, 2],
//        error: surface.shortCountError("js_mosaic_Scene_createWithSize")},
//   ]);
//
// A row's target is a constructor ("cc.Node": the call goes to the
// constructor itself) or a prototype ("cc.Node.prototype": the call goes to
// an instance). error is the exact text the call must raise, or null when
// the call must succeed. Optional fields: nargs (the function's length),
// self (a function making the instance for a prototype row; by default
// the class's getInstance(), else `new` on the class; give one for a class
// that scripts cannot construct), expect (a function given the
// call's result, returning true when it is right).
(function () {
    function resolve(path) {
        var parts = path.split(".");
        var obj = this;
        for (var i = 0; i < parts.length; ++i) {
            if (obj === undefined || obj === null) return undefined;
            obj = obj[parts[i]];
        }
        return obj;
    }
    var global = this;

    function lookup(path) {
        return resolve.call(global, path);
    }

    function errorText(e) {
        if (e && typeof e === "object" && "message" in e) return String(e.message);
        return String(e);
    }

    function isPrototypeTarget(target) {
        return /\.prototype$/.test(target);
    }

    function classOf(target) {
        return lookup(target.replace(/\.prototype$/, ""));
    }

    function defaultSelf(target) {
        var ctor = classOf(target);
        if (typeof ctor !== "function") return undefined;
        // A singleton first: the shared refusing constructor stops the
        // script without an exception, so `new` is tried only on classes
        // without getInstance.
        if (typeof ctor.getInstance === "function") return ctor.getInstance();
        try {
            return new ctor();
        } catch (e) {
            return undefined;
        }
    }

    function where(row) {
        return row.target + "." + row.name + "(" + (row.args ? row.args.length : 0) + " arguments)";
    }

    // A call that failed on an undefined argument says which one after the
    // row's text: ": argument 2 of cc.Node.setPosition is undefined". The
    // row's text with that ending, when the raised text has it for one of
    // the row's undefined arguments; else the row's text as it stands.
    function withUndefinedNamed(raised, row) {
        var owner = row.target.replace(/\.prototype$/, "");
        for (var k = 0; k < row.args.length; ++k) {
            if (row.args[k] !== undefined) continue;
            var named = row.error + ": argument " + (k + 1) + " of " + owner + "." + row.name +
                        " is undefined";
            if (raised === named) return named;
        }
        return row.error;
    }

    var surface = {
        countError: function (fn, got, expected) {
            return fn + " : wrong number of arguments: " + got + ", was expecting " + expected;
        },
        shortCountError: function (fn) {
            return fn + " : wrong number of arguments";
        },
        processingError: function (fn) {
            return fn + " : Error processing arguments";
        },
        invalidNative: function (fn) {
            return fn + " : Invalid Native Object";
        },

        // Every name is an own function of the target object.
        functions: function (target, names) {
            var obj = lookup(target);
            assert(obj !== undefined && obj !== null, target + " exists");
            if (obj === undefined || obj === null) return;
            for (var i = 0; i < names.length; ++i) {
                var own = Object.prototype.hasOwnProperty.call(obj, names[i]);
                assert(own && typeof obj[names[i]] === "function",
                       target + "." + names[i] + " is a function of its own");
            }
        },

        // Rows in the short form [target, name, nargs, binding function,
        // shape], made into check() rows whose call has a count no form
        // takes. Shapes: "s" one form of nargs arguments; "dN" one form of
        // nargs to N arguments (trailing defaults); "o" several forms, and
        // "S" a static function (both report the short count text).
        // An optional sixth element is a self function.
        shaped: function (rows) {
            var out = [];
            for (var i = 0; i < rows.length; ++i) {
                var r = rows[i];
                var shape = r[4];
                var args, error;
                if (shape === "s") {
                    args = r[2] > 0 ? [] : [undefined];
                    error = surface.countError(r[3], args.length, r[2]);
                } else if (shape.charAt(0) === "d") {
                    args = new Array(Number(shape.substring(1)) + 1);
                    error = surface.countError(r[3], args.length, r[2]);
                } else {
                    args = new Array(9);
                    error = surface.shortCountError(r[3]);
                }
                out.push(
                    {target: r[0], name: r[1], nargs: r[2], args: args, error: error, self: r[5]});
            }
            return out;
        },

        // Runs each row: the function exists on the target object, has the
        // declared length, and the call raises exactly the row's text (or
        // succeeds when the text is null).
        check: function (rows) {
            for (var i = 0; i < rows.length; ++i) {
                var row = rows[i];
                var obj = lookup(row.target);
                assert(obj !== undefined && obj !== null, row.target + " exists");
                if (obj === undefined || obj === null) continue;
                var own = Object.prototype.hasOwnProperty.call(obj, row.name);
                assert(own && typeof obj[row.name] === "function",
                       row.target + "." + row.name + " is a function of its own");
                if (!own || typeof obj[row.name] !== "function") continue;
                if (row.nargs !== undefined)
                    assertEqual(obj[row.name].length, row.nargs,
                                row.target + "." + row.name + ".length");
                if (row.args === undefined) continue;

                var self = obj;
                if (isPrototypeTarget(row.target)) {
                    self = row.self ? row.self() : defaultSelf(row.target);
                    assert(self !== undefined && self !== null,
                           where(row) + ": an instance to call on");
                    if (self === undefined || self === null) continue;
                }
                var raised = null;
                var result;
                try {
                    result = obj[row.name].apply(self, row.args);
                } catch (e) {
                    raised = errorText(e);
                }
                if (row.error === null || row.error === undefined) {
                    assertEqual(raised, null, where(row) + " succeeds");
                    if (raised === null && row.expect)
                        assert(row.expect(result, self), where(row) + " gives the expected result");
                } else {
                    assertEqual(raised, withUndefinedNamed(raised, row), where(row) + " raises");
                }
            }
        },
    };
    return surface;
})();
