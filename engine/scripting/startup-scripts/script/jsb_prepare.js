// The first script the host runs, before any native class is registered:
// the class system that every extendable bound class takes its `extend`
// from, and the registry through which native code keeps script values
// reachable for exactly as long as their owners are.

var cc = cc || {};
var jsb = jsb || {};

(function () {
    "use strict";

    // A method overriding one of the parent's gets `this._super` bound to
    // the parent's method for the length of the call. Only functions whose
    // text mentions _super are wrapped, so plain methods cost nothing extra.
    var superPattern = /\b_super\b/;

    function mentionsSuper(fn) {
        try {
            return superPattern.test(Function.prototype.toString.call(fn));
        } catch (e) {
            // A native or otherwise unprintable function: wrap to be safe.
            return true;
        }
    }

    function wrapWithSuper(parentMethod, method) {
        return function () {
            var saved = this._super;
            this._super = parentMethod;
            try {
                return method.apply(this, arguments);
            } finally {
                this._super = saved;
            }
        };
    }

    function defineMember(prototype, parentPrototype, name, value) {
        var parentValue = parentPrototype ? parentPrototype[name] : undefined;
        if (typeof value === "function" && typeof parentValue === "function" && mentionsSuper(value))
            value = wrapWithSuper(parentValue, value);
        Object.defineProperty(prototype, name, {value: value, writable: true, enumerable: true, configurable: true});
    }

    cc.Class = function () {};

    // Makes a subclass of `this` (cc.Class or any bound class the host copied
    // extend onto). `props` holds the members; `ctor` is the constructor
    // body, called with the arguments of `new`. Getters and setters in props
    // are copied as accessors, not evaluated.
    cc.Class.extend = function (props) {
        var Parent = this;
        var parentPrototype = Parent.prototype || null;
        var prototype = Object.create(parentPrototype);

        function Class() {
            if (typeof this.ctor === "function") this.ctor.apply(this, arguments);
        }

        if (props) {
            var names = Object.getOwnPropertyNames(props);
            for (var i = 0; i < names.length; ++i) {
                var name = names[i];
                var desc = Object.getOwnPropertyDescriptor(props, name);
                if (desc.get || desc.set) {
                    Object.defineProperty(prototype, name, desc);
                    continue;
                }
                defineMember(prototype, parentPrototype, name, desc.value);
            }
        }
        Object.defineProperty(prototype, "constructor", {value: Class, writable: true, configurable: true});
        Class.prototype = prototype;
        // Statics of the parent stay reachable (Sub.create of a bound class).
        Object.setPrototypeOf(Class, Parent);
        Class.extend = cc.Class.extend;
        return Class;
    };

    // ---------------------------------------------------------------------
    // Native references. registerNativeRef(owner, target) keeps target alive
    // while owner is alive; records are counted per pair, so two
    // registrations need two unregistrations. An owner that is not an object
    // (null: the native side has no script owner) keeps its targets for the
    // life of the runtime.

    var refsByOwner = new WeakMap();
    var refsWithoutOwner = new Map();

    // Only an object or a function can key the weak map.
    function isOwner(owner) {
        return owner !== null && (typeof owner === "object" || typeof owner === "function");
    }

    function tableOf(owner, create) {
        if (!isOwner(owner)) return refsWithoutOwner;
        var table = refsByOwner.get(owner);
        if (!table && create) {
            table = new Map();
            refsByOwner.set(owner, table);
        }
        return table;
    }

    jsb.registerNativeRef = function (owner, target) {
        var table = tableOf(owner, true);
        table.set(target, (table.get(target) || 0) + 1);
    };

    jsb.unregisterNativeRef = function (owner, target) {
        var table = tableOf(owner, false);
        if (!table) return;
        var count = table.get(target);
        if (count === undefined) return;
        if (count > 1)
            table.set(target, count - 1);
        else
            table.delete(target);
    };

    jsb.unregisterAllNativeRefs = function (owner) {
        if (!isOwner(owner)) {
            refsWithoutOwner.clear();
            return;
        }
        refsByOwner.delete(owner);
    };

    // Diagnostics: the targets recorded for owner, each as often as it was
    // registered.
    jsb.nativeRefsOf = function (owner) {
        var table = tableOf(owner, false);
        var out = [];
        if (!table) return out;
        table.forEach(function (count, target) {
            for (var i = 0; i < count; ++i) out.push(target);
        });
        return out;
    };
})();
