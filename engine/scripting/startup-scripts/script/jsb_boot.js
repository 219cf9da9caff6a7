// Run by the shell after the host has registered every binding and before
// "main.js": the event manager the native side dispatches to, the key-code
// translation of cc.EventKeyboard, the configuration hook, the browser
// timers, and the small helpers the game's scripts use.

var cc = cc || {};
var jsb = jsb || {};

(function () {
    "use strict";

    // The one way these scripts refuse an argument: a TypeError that names
    // the class or function and what it takes, as the bound constructors'
    // own errors do ("cc.Sprite: needs a file name, ...").
    function refuse(path, text) {
        throw new TypeError(path + ": " + text);
    }

    function describe(value) {
        if (value === null) return "null";
        if (typeof value === "object" && typeof value._className === "string") return "a " + value._className;
        return typeof value;
    }

    // ---------------------------------------------------------------------
    // Small value helpers (only where the bindings did not define them).

    // A number as the bound functions read one: its numeric reading, refused
    // when it has none ("a", undefined, {}), so no helper hands on a NaN
    // that a setter would then store.
    function number(path, value, index) {
        var n =
            typeof value === 'number' ? value : (typeof value === 'symbol' ? NaN : Number(value));
        if (n !== n) {
            refuse(
                path,
                'Error processing arguments: argument ' + (index + 1) + ' of ' + path + ' is ' +
                    (value === undefined ? 'undefined' : 'not a number (' + describe(value) + ')'));
        }
        return n;
    }
    function numbers(path, source, names, offset) {
        var out = {};
        for (var i = 0; i < names.length; ++i)
            out[names[i]] = number(path, source[i + offset], i + offset);
        return out;
    }
    // (object): its named fields, each a number.
    function fields(path, object, names) {
        if (object === null || typeof object !== 'object')
            refuse(
                path,
                'Error processing arguments: argument 1 of ' + path + ' is ' + describe(object) +
                    ', not an object with ' + names.join(', '));
        var out = {};
        for (var i = 0; i < names.length; ++i) {
            var v = object[names[i]];
            var n = typeof v === 'number' ? v : (typeof v === 'symbol' ? NaN : Number(v));
            if (n !== n)
                refuse(
                    path,
                    'Error processing arguments: ' + names[i] + ' of argument 1 of ' + path +
                        ' is ' +
                        (v === undefined ? 'undefined' : 'not a number (' + describe(v) + ')'));
            out[names[i]] = n;
        }
        return out;
    }

    if (typeof cc.p !== "function")
        cc.p = function(x, y) {
            if (arguments.length === 0) return {x: 0, y: 0};
            if (arguments.length === 1) return fields('cc.p', x, ['x', 'y']);
            return numbers('cc.p', arguments, ['x', 'y'], 0);
        };
    if (typeof cc.size !== "function")
        cc.size = function(w, h) {
            if (arguments.length === 0) return {width: 0, height: 0};
            if (arguments.length === 1) return fields('cc.size', w, ['width', 'height']);
            return numbers('cc.size', arguments, ['width', 'height'], 0);
        };
    if (typeof cc.rect !== "function")
        cc.rect = function(x, y, w, h) {
            if (arguments.length === 0) return {x: 0, y: 0, width: 0, height: 0};
            if (arguments.length === 1) return fields('cc.rect', x, ['x', 'y', 'width', 'height']);
            return numbers('cc.rect', arguments, ['x', 'y', 'width', 'height'], 0);
        };
    if (typeof cc.color !== "function")
        cc.color = function(r, g, b, a) {
            if (arguments.length === 0) return {r: 0, g: 0, b: 0, a: 255};
            if (arguments.length === 1) {
                var c = fields('cc.color', r, ['r', 'g', 'b']);
                c.a = r.a === undefined ? 255 : fields('cc.color', {a: r.a}, ['a']).a;
                return c;
            }
            var out = numbers('cc.color', [r, g, b], ['r', 'g', 'b'], 0);
            out.a = a === undefined ? 255 : number('cc.color', a, 3);
            return out;
        };
    if (typeof cc.rectContainsPoint !== "function")
        cc.rectContainsPoint = function (rect, point) {
            return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
                   point.y <= rect.y + rect.height;
        };
    if (typeof cc.log !== "function")
        cc.log = function () {
            if (typeof console !== "undefined" && typeof console.log === "function")
                console.log(Array.prototype.join.call(arguments, " "));
        };

    // ---------------------------------------------------------------------
    // Key codes: the engine's key enumeration in order, so cc.KEY.a is the
    // engine's code for "a". Aliases share the code of the key before them.

    var keyNames = [
        "none", "pause", "scroll_lock", "print", "sysreq", "break", "escape", "backspace", "tab", "back_tab",
        "return", "caps_lock", "shift", "right_shift", "ctrl", "right_ctrl", "alt", "right_alt", "menu",
        "hyper", "insert", "home", "pg_up", "delete", "end", "pg_down", "left_arrow", "right_arrow",
        "up_arrow", "down_arrow", "num_lock", "kp_plus", "kp_minus", "kp_multiply", "kp_divide", "kp_enter",
        "kp_home", "kp_up", "kp_pg_up", "kp_left", "kp_five", "kp_right", "kp_end", "kp_down", "kp_pg_down",
        "kp_insert", "kp_delete", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
        "space", "exclam", "quote", "number", "dollar", "percent", "circumflex", "ampersand", "apostrophe",
        "left_parenthesis", "right_parenthesis", "asterisk", "plus", "comma", "minus", "period", "slash",
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "colon", "semicolon", "less_than", "equal",
        "greater_than", "question", "at",
        "capital_a", "capital_b", "capital_c", "capital_d", "capital_e", "capital_f", "capital_g", "capital_h",
        "capital_i", "capital_j", "capital_k", "capital_l", "capital_m", "capital_n", "capital_o", "capital_p",
        "capital_q", "capital_r", "capital_s", "capital_t", "capital_u", "capital_v", "capital_w", "capital_x",
        "capital_y", "capital_z", "left_bracket", "back_slash", "right_bracket", "underscore", "grave",
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
        "u", "v", "w", "x", "y", "z", "left_brace", "bar", "right_brace", "tilde", "euro", "pound", "yen",
        "middle_dot", "search", "dpad_left", "dpad_right", "dpad_up", "dpad_down", "dpad_center", "enter",
        "play"
    ];
    var keys = {};
    for (var i = 0; i < keyNames.length; ++i) keys[keyNames[i]] = i;
    keys.back = keys.escape;
    keys.left_shift = keys.shift;
    keys.left_ctrl = keys.ctrl;
    keys.left_alt = keys.alt;
    cc.KEY = cc.KEY || keys;

    // Printable characters typed as themselves.
    var keyChars = {
        " ": "space", "!": "exclam", "\"": "quote", "#": "number", "$": "dollar", "%": "percent",
        "^": "circumflex", "&": "ampersand", "'": "apostrophe", "(": "left_parenthesis",
        ")": "right_parenthesis", "*": "asterisk", "+": "plus", ",": "comma", "-": "minus", ".": "period",
        "/": "slash", ":": "colon", ";": "semicolon", "<": "less_than", "=": "equal", ">": "greater_than",
        "?": "question", "@": "at", "[": "left_bracket", "\\": "back_slash", "]": "right_bracket",
        "_": "underscore", "`": "grave", "{": "left_brace", "|": "bar", "}": "right_brace", "~": "tilde"
    };

    // new cc.EventKeyboard(key, pressed): key is an engine key code, a
    // single typed character ("a", "A", "7", "?") or a key name ("escape",
    // "KEY_ESCAPE", "F1"). Anything else gives no code, and the construction
    // fails with the host's conversion error.
    globalThis.parseKeyCode = function (key) {
        if (typeof key === "number") return Number.isInteger(key) && key >= 0 && key < keyNames.length ? key : undefined;
        if (typeof key !== "string" || key.length === 0) return undefined;
        if (key.length === 1) {
            if (key >= "a" && key <= "z") return keys[key];
            if (key >= "A" && key <= "Z") return keys["capital_" + key.toLowerCase()];
            if (key >= "0" && key <= "9") return keys[key];
            return keyChars[key] !== undefined ? keys[keyChars[key]] : undefined;
        }
        var name = key.toLowerCase();
        if (name.indexOf("key_") === 0) name = name.substring(4);
        return Object.prototype.hasOwnProperty.call(keys, name) ? keys[name] : undefined;
    };

    // ---------------------------------------------------------------------
    // Configuration texts the engine hands over (type, text), kept by type.

    cc.configurations = {};
    globalThis.__onParseConfig = function (type, text) {
        var value = text;
        try {
            value = JSON.parse(text);
        } catch (e) {
            // Not JSON: keep the text as it came.
        }
        cc.configurations[type] = value;
    };

    // ---------------------------------------------------------------------
    // Engine singletons under their script names.

    if (!cc.director && cc.Director && typeof cc.Director.getInstance === "function")
        cc.director = cc.Director.getInstance();
    if (cc.director && !Object.getOwnPropertyDescriptor(cc, "winSize"))
        Object.defineProperty(cc, "winSize", {
            get: function () { return cc.director.getWinSize(); },
            enumerable: true, configurable: true
        });
    if (cc.director && !cc.textureCache && typeof cc.director.getTextureCache === "function")
        cc.textureCache = cc.director.getTextureCache();
    if (!cc.spriteFrameCache && cc.SpriteFrameCache && typeof cc.SpriteFrameCache.getInstance === "function")
        cc.spriteFrameCache = cc.SpriteFrameCache.getInstance();
    if (!cc.animationCache && cc.AnimationCache && typeof cc.AnimationCache.getInstance === "function")
        cc.animationCache = cc.AnimationCache.getInstance();
    if (!jsb.fileUtils && cc.FileUtils && typeof cc.FileUtils.getInstance === "function")
        jsb.fileUtils = cc.FileUtils.getInstance();

    // The device and its key-value store: cc.sys is the host's global sys
    // (cc.sys.localStorage is sys.localStorage).
    if (!cc.sys && typeof sys === "object" && sys !== null) cc.sys = sys;

    // ---------------------------------------------------------------------
    // setTimeout, setInterval, clearTimeout and clearInterval on the
    // director's scheduler: they run while the director runs (a paused
    // director holds them), whatever scene is showing, and an exception in
    // one is reported like any other callback's. A delay is in
    // milliseconds; a negative or non-numeric one is 0 (the next frame).
    // The ids of both kinds come from one counter, so either clear function
    // clears either kind.

    var timerScheduler = cc.director && typeof cc.director.getScheduler === "function" ? cc.director.getScheduler() : null;
    if (timerScheduler) {
        var timerOwner = {};
        var timerKeys = {};  // id -> scheduler key of the timers still to fire
        var nextTimerId = 1;
        var repeatForever = 0xFFFFFFFE;

        var clearTimer = function (id) {
            var key = timerKeys[id];
            if (key === undefined) return;
            delete timerKeys[id];
            timerScheduler.unschedule(key, timerOwner);
        };

        var startTimer = function (name, repeats, callback, delay, extra) {
            if (typeof callback !== "function")
                refuse(name, "the first argument must be a function, not " + describe(callback));
            var ms = Number(delay);
            if (!(ms > 0)) ms = 0;
            var id = nextTimerId++;
            var key = "__timer" + id;
            timerKeys[id] = key;
            timerScheduler.schedule(function () {
                // A timeout is gone before its function runs: it may set
                // itself again, and a throw must not leave it behind.
                if (!repeats) clearTimer(id);
                callback.apply(globalThis, extra);
            }, timerOwner, ms / 1000, repeats ? repeatForever : 0, 0, false, key);
            return id;
        };

        globalThis.setTimeout = function (callback, delay) {
            return startTimer("setTimeout", false, callback, delay, Array.prototype.slice.call(arguments, 2));
        };
        globalThis.setInterval = function (callback, delay) {
            return startTimer("setInterval", true, callback, delay, Array.prototype.slice.call(arguments, 2));
        };
        globalThis.clearTimeout = clearTimer;
        globalThis.clearInterval = clearTimer;
    }

    // The bound classes in cc, by name, walked once at each start for the
    // action aliases here and the eases' constructors below: names not
    // starting with A-Z are passed over before their value is read.
    var ccClasses = [];
    Object.getOwnPropertyNames(cc).forEach(function (name) {
        var first = name.charCodeAt(0);
        if (first < 65 || first > 90) return;  // A-Z
        var cls = cc[name];
        if (typeof cls === "function") ccClasses.push({name: name, cls: cls});
    });

    // cc.moveTo(...) for cc.MoveTo.create(...), and so on for every bound
    // action class with a create function.
    function actionAlias(cls) {
        return function () { return cls.create.apply(cls, arguments); };
    }
    if (cc.Action && cc.Action.prototype) {
        var actionPrototype = cc.Action.prototype;
        ccClasses.forEach(function (entry) {
            var name = entry.name, cls = entry.cls;
            if (typeof cls.create !== "function") return;
            var proto = cls.prototype;
            if (!proto || typeof proto !== "object" || !actionPrototype.isPrototypeOf(proto)) return;
            var alias = name.charAt(0).toLowerCase() + name.substring(1);
            if (cc[alias] !== undefined) return;
            cc[alias] = actionAlias(cls);
        });
    }

    // ---------------------------------------------------------------------
    // new X(args): the bound constructors run what X.create(args) makes as
    // the object being made (or refuse the arguments with a TypeError naming
    // the class); a _ctor here serves only the classes that have no create
    // taking those arguments, with the initialisers taken from the bound
    // prototypes, so a subclass's own init (often a game's set-up without
    // arguments) is never called with them. Without arguments `new` makes
    // what it made before.

    var slice = Array.prototype.slice;

    function lookup(path) {
        var parts = path.split(".");
        var value = globalThis;
        for (var i = 0; i < parts.length && value; ++i) value = value[parts[i]];
        return value;
    }

    // _ctor for the class at path (when that binding is registered):
    // body(prototype, path) answers the function that takes the arguments;
    // plain runs for `new` without arguments.
    function defineConstructor(path, body, plain) {
        var cls = lookup(path);
        if (typeof cls !== "function" || !cls.prototype) return;
        var proto = cls.prototype;
        if (Object.prototype.hasOwnProperty.call(proto, "_ctor")) return;
        var init = body(proto, path);
        Object.defineProperty(proto, "_ctor", {
            value: function () {
                if (arguments.length === 0) {
                    if (plain) plain.call(this);
                    return;
                }
                init.apply(this, arguments);
            },
            writable: true, configurable: true
        });
    }

    // A menu callback with an optional receiver: callback.call(target, sender).
    function callbackOf(path, callback, target) {
        if (callback === undefined || callback === null) return null;
        if (typeof callback !== "function") refuse(path, "the callback must be a function, not " + describe(callback));
        if (target === undefined || target === null) return callback;
        return function () { return callback.apply(target, arguments); };
    }

    // The arguments as one list: a single array, or the arguments themselves;
    // every entry an instance of cls.
    function listOf(path, args, cls, what) {
        var list = args.length === 1 && Array.isArray(args[0]) ? args[0] : slice.call(args);
        for (var i = 0; i < list.length; ++i) {
            if (!(list[i] instanceof cls)) refuse(path, "entry " + i + " must be " + what + ", not " + describe(list[i]));
        }
        return list;
    }

    // A file name, a "#" sprite frame name, a frame or a texture.
    defineConstructor("cc.Sprite", function (proto, path) {
        var withFile = proto.initWithFile, withFrameName = proto.initWithSpriteFrameName;
        var withFrame = proto.initWithSpriteFrame, withTexture = proto.initWithTexture;
        return function (source) {
            if (typeof source === "string") {
                if (source.charAt(0) !== "#") return withFile.apply(this, arguments);
                return withFrameName.apply(this, [source.substring(1)].concat(slice.call(arguments, 1)));
            }
            if (cc.SpriteFrame && source instanceof cc.SpriteFrame) return withFrame.apply(this, arguments);
            if (cc.Texture2D && source instanceof cc.Texture2D) return withTexture.apply(this, arguments);
            refuse(path, "needs a file name, a \"#\" sprite frame name, a cc.SpriteFrame or a cc.Texture2D, not " +
                         describe(source));
        };
    });
    defineConstructor("cc.LabelAtlas", function (proto) {
        var init = proto.initWithString;
        return function () { init.apply(this, arguments); };
    });

    // ---- menus
    defineConstructor("cc.Menu", function (proto, path) {
        var init = proto.initWithArray;
        return function () { init.call(this, listOf(path, arguments, cc.MenuItem, "a cc.MenuItem")); };
    });
    defineConstructor("cc.MenuItemLabel", function (proto, path) {
        var init = proto.initWithLabel;
        return function (label, callback, target) { init.call(this, label, callbackOf(path, callback, target)); };
    });
    defineConstructor("cc.MenuItemFont", function (proto, path) {
        var init = proto.initWithString;
        return function (value, callback, target) { init.call(this, value, callbackOf(path, callback, target)); };
    });
    // (normal, selected[, disabled][, callback[, target]]).
    function menuItemImages(name, noDisabled) {
        return function (proto, path) {
            var init = proto[name];
            return function (normal, selected, three, four, five) {
                var disabled = three, callback = four, target = five;
                if (typeof three === "function") {
                    disabled = noDisabled;
                    callback = three;
                    target = four;
                } else if (three === undefined || three === null) {
                    disabled = noDisabled;
                }
                init.call(this, normal, selected, disabled, callbackOf(path, callback, target));
            };
        };
    }
    defineConstructor("cc.MenuItemSprite", menuItemImages("initWithNormalSprite", null));
    defineConstructor("cc.MenuItemImage", menuItemImages("initWithNormalImage", ""));

    // (item, item, ...[, callback[, target]]), or an array of items: the
    // first shows, as with cc.MenuItemToggle._create.
    defineConstructor("cc.MenuItemToggle", function (proto, path) {
        var init = proto.initWithItem, add = proto.addSubItem, select = proto.setSelectedIndex;
        var setCallback = proto.setCallback;
        return function () {
            var args = slice.call(arguments), callback = null, target;
            for (var i = 0; i < args.length; ++i) {
                if (typeof args[i] !== "function") continue;
                if (args.length > i + 2) refuse(path, "only a target may follow the callback");
                callback = args[i];
                target = args[i + 1];
                args = args.slice(0, i);
                break;
            }
            var list = listOf(path, args, cc.MenuItem, "a cc.MenuItem");
            if (list.length === 0) refuse(path, "needs at least one item");
            init.call(this, list[0]);
            for (var k = 1; k < list.length; ++k) add.call(this, list[k]);
            select.call(this, 0);
            if (callback) setCallback.call(this, callbackOf(path, callback, target));
        };
    });

    // ---- particles and drawing
    // A file, a particle count or a dictionary: create takes only the first.
    defineConstructor("cc.ParticleSystem", function (proto) {
        var withFile = proto.initWithFile, withCount = proto.initWithTotalParticles;
        var withDictionary = proto.initWithDictionary;
        return function (source) {
            if (typeof source === "string") return withFile.apply(this, arguments);
            if (typeof source === "number") return withCount.apply(this, arguments);
            return withDictionary.apply(this, arguments);
        };
    });
    // The line width, if any, went to the native's constructor; the node's
    // init makes it usable, with or without one.
    if (cc.Node && typeof cc.Node.prototype.init === "function") {
        var nodeInit = cc.Node.prototype.init;  // the native's own init, whatever its class
        defineConstructor("cc.DrawNode", function (proto, path) {
            return function () {
                if (arguments.length > 1)
                    refuse(path, "takes a line width or nothing (new cc.DrawNode(width)), was given " + arguments.length);
                nodeInit.call(this);
            };
        }, nodeInit);
    }

    // ---------------------------------------------------------------------
    // Listener kinds (the engine's listener type numbers) and
    // cc.EventListener.create({event: ..., onTouchBegan: ...}).

    if (cc.EventListener) {
        var kinds = {UNKNOWN: 0, TOUCH_ONE_BY_ONE: 1, TOUCH_ALL_AT_ONCE: 2, KEYBOARD: 3, MOUSE: 4,
                     ACCELERATION: 5, FOCUS: 6, CONTROLLER: 7, CUSTOM: 8};
        Object.keys(kinds).forEach(function (k) { if (cc.EventListener[k] === undefined) cc.EventListener[k] = kinds[k]; });
        var makers = {};
        makers[kinds.TOUCH_ONE_BY_ONE] = "EventListenerTouchOneByOne";
        makers[kinds.TOUCH_ALL_AT_ONCE] = "EventListenerTouchAllAtOnce";
        makers[kinds.KEYBOARD] = "EventListenerKeyboard";
        makers[kinds.MOUSE] = "EventListenerMouse";
        makers[kinds.FOCUS] = "EventListenerFocus";
        if (typeof cc.EventListener.create !== "function")
            cc.EventListener.create = function (desc) {
                if (!desc || typeof desc !== "object")
                    refuse("cc.EventListener.create", "needs a description, not " + describe(desc));
                if (desc.event === kinds.CUSTOM) {
                    if (!cc.EventListenerCustom || typeof cc.EventListenerCustom.create !== "function")
                        throw new Error("cc.EventListener.create: custom listeners are not bound");
                    return cc.EventListenerCustom.create(desc.eventName, desc.callback);
                }
                var cls = cc[makers[desc.event]];
                if (!cls || typeof cls.create !== "function")
                    throw new Error("cc.EventListener.create: listener kind " + desc.event + " is not bound");
                var listener = cls.create();
                for (var key in desc) {
                    if (key === "event" || key === "swallowTouches") continue;
                    // The keyboard forwarders call the underscored names.
                    var target = key === "onKeyPressed" ? "_onKeyPressed" : key === "onKeyReleased" ? "_onKeyReleased" : key;
                    listener[target] = desc[key];
                }
                if (desc.swallowTouches && typeof listener.setSwallowTouches === "function")
                    listener.setSwallowTouches(true);
                return listener;
            };
    }

    // ---------------------------------------------------------------------
    // The event manager: the director's bound event dispatcher when there is
    // one (its listener methods stay), with custom events on top.
    // dispatchCustomEvent(name, payload) reaches the listeners of that name
    // at once with the payload as user data: the script listeners added with
    // addCustomListener and the engine's own (the shell's "restartGame" and
    // "capture_screen"). While the engine's dispatcher is enabled (a view
    // exists) the event goes through it, so script and engine listeners run
    // in one priority order and script listeners also hear the engine's own
    // events ("captureScreen_OK", "game_on_hide", ...); without a view the
    // script listeners are served directly.

    var nativeManager = null;
    if (cc.director && typeof cc.director.getEventDispatcher === "function") {
        try {
            nativeManager = cc.director.getEventDispatcher();
        } catch (e) {
            nativeManager = null;
        }
    }
    var manager = nativeManager || {};
    function nativeMethod(name) {
        return nativeManager && typeof nativeManager[name] === "function" ? nativeManager[name] : null;
    }
    var nativeAddCustom = nativeMethod("addCustomListener");
    var nativeDispatchEvent = nativeMethod("dispatchEvent");
    var nativeDispatchCustom = nativeMethod("dispatchCustomEvent");
    var nativeRemoveListener = nativeMethod("removeListener");
    var nativeRemoveCustom = nativeMethod("removeCustomListeners");
    var nativeIsEnabled = nativeMethod("isEnabled");
    var nativeAddFixed = nativeMethod("addEventListenerWithFixedPriority");
    var nativeAddSceneGraph = nativeMethod("addEventListenerWithSceneGraphPriority");

    if (cc.EventCustom && cc.EventCustom.prototype) {
        if (typeof cc.EventCustom.prototype.getUserData !== "function")
            cc.EventCustom.prototype.getUserData = function () { return this._userData; };
        if (typeof cc.EventCustom.prototype.setUserData !== "function")
            cc.EventCustom.prototype.setUserData = function (data) { this._userData = data; };
    }

    function canDispatchNatively() {
        if (!nativeDispatchEvent && !nativeDispatchCustom) return false;
        if (nativeDispatchEvent && typeof cc.EventCustom !== "function") return false;
        return !nativeIsEnabled || nativeIsEnabled.call(nativeManager) === true;
    }

    var customListeners = {};  // event name -> [record]

    function ScriptCustomEvent(name, userData) {
        this._name = name;
        this._userData = userData;
        this._stopped = false;
    }
    ScriptCustomEvent.prototype.getEventName = function () { return this._name; };
    ScriptCustomEvent.prototype.getUserData = function () { return this._userData; };
    ScriptCustomEvent.prototype.setUserData = function (data) { this._userData = data; };
    ScriptCustomEvent.prototype.stopPropagation = function () { this._stopped = true; };
    ScriptCustomEvent.prototype.isStopped = function () { return this._stopped; };
    cc.ScriptCustomEvent = ScriptCustomEvent;

    // addCustomListener(name, callback[, target]): callback(event) with
    // `this` = target. Returns the listener for removeListener.
    manager.addCustomListener = function (name, callback, target) {
        if (typeof name !== "string" || typeof callback !== "function")
            refuse("cc.eventManager.addCustomListener", "needs an event name and a function");
        var record = {_eventName: name, _callback: callback, _target: target, _removed: false, _native: null};
        if (nativeAddCustom) {
            record._native = nativeAddCustom.call(nativeManager, name, function (event) {
                if (!record._removed) callback.call(target, event);
            });
        }
        (customListeners[name] = customListeners[name] || []).push(record);
        return record;
    };

    manager.removeCustomListeners = function (name) {
        var list = customListeners[name];
        if (list) list.forEach(function (r) { r._removed = true; });
        delete customListeners[name];
        if (nativeRemoveCustom) nativeRemoveCustom.call(nativeManager, name);
    };

    manager.removeListener = function (listener) {
        if (listener && typeof listener === "object" && "_eventName" in listener && "_callback" in listener) {
            var list = customListeners[listener._eventName];
            listener._removed = true;
            if (list) {
                var at = list.indexOf(listener);
                if (at >= 0) list.splice(at, 1);
                if (list.length === 0) delete customListeners[listener._eventName];
            }
            if (listener._native && nativeRemoveListener) nativeRemoveListener.call(nativeManager, listener._native);
            return;
        }
        if (nativeRemoveListener) nativeRemoveListener.call(nativeManager, listener);
    };

    // addListener(listener or description, node or fixed priority).
    manager.addListener = function (listener, nodeOrPriority) {
        if (listener && typeof listener === "object" && !listener.__nativeObj && cc.EventListener &&
            typeof cc.EventListener.create === "function")
            listener = cc.EventListener.create(listener);
        if (typeof nodeOrPriority === "number") {
            if (nodeOrPriority === 0) throw new RangeError("cc.eventManager.addListener: fixed priority 0 is reserved");
            if (!nativeAddFixed) throw new Error("cc.eventManager.addListener: no event dispatcher");
            nativeAddFixed.call(nativeManager, listener, nodeOrPriority);
        } else {
            if (!nativeAddSceneGraph) throw new Error("cc.eventManager.addListener: no event dispatcher");
            nativeAddSceneGraph.call(nativeManager, listener, nodeOrPriority);
        }
        return listener;
    };

    manager.dispatchCustomEvent = function (name, payload) {
        name = String(name);
        if (canDispatchNatively()) {
            if (nativeDispatchEvent) {
                var nativeEvent = new cc.EventCustom(name);
                nativeEvent._userData = payload;
                nativeDispatchEvent.call(nativeManager, nativeEvent);
            } else {
                nativeDispatchCustom.call(nativeManager, name);
            }
            return;
        }
        var event = new ScriptCustomEvent(name, payload);
        // A copy: listeners added while dispatching miss this event, removed
        // ones are skipped from the moment of removal.
        var list = (customListeners[name] || []).slice();
        for (var i = 0; i < list.length && !event._stopped; ++i) {
            var record = list[i];
            if (record._removed) continue;
            record._callback.call(record._target, event);
        }
    };

    // The number of script listeners of a custom event (diagnostics).
    manager.customListenerCount = function (name) {
        return (customListeners[name] || []).length;
    };

    cc.eventManager = manager;
})();
