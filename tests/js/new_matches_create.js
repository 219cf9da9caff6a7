// new X(args) makes what X.create(args) makes, no arguments included, for
// every bound class whose create the binding toolkit made; for a count that
// create does not take, what the first initialiser (init*) of the class's
// own table that takes the arguments makes of new X(). The classes are
// walked at run time, the forms of each create and initialiser are read
// from the toolkit's own table (bindingForms), and arguments are made by
// parameter type from the small factory below. The object `new` makes and the
// reference must show the same state, and so must a subclass made with
// extend whose ctor calls this._super(args).
//
// Passed over, by rule rather than by name:
//  - classes that refuse `new` altogether ("cannot be constructed with
//    new"): their objects only come from the engine;
//  - for initialisers, classes whose objects have a "_ctor" (a start-up
//    script's constructor takes the arguments no create takes;
//    constructors_with_arguments.js covers it);
//  - creates the toolkit did not make (the hand-written action and listener
//    makers): constructors_with_arguments.js covers the ones a game uses;
//  - forms with a parameter type the factory has no value for;
//  - argument sets that create itself turns down here (a file of another
//    kind, a peer or device a headless run does not have).
requireGL();
cc.Configuration.getInstance().gatherGPUInfo();

var CARD = "assets/ctors/card.png";  // 16 x 16
var MODEL = "assets/3d/quad.c3t";    // one mesh

// Values by the toolkit's parameter type (its demangled C++ name); each
// entry makes a fresh value, since a node takes one parent and an action
// one owner. Several makers for a type are tried in turn.
var makers = [
    [/^(float|double)$/, [function () { return 1.5; }]],
    [/^(int|long|unsigned int|unsigned long|short|unsigned short|long long)$/,
     [function () { return 2; }]],
    [/^(unsigned char|signed char|char)$/, [function () { return 2; }]],
    [/^bool$/, [function () { return true; }]],
    [/^(std::__cxx11::basic_string<char.*|char const\*)$/,
     [function () { return CARD; }, function () { return "hello"; },
      function () { return MODEL; }]],
    [/Side$/, [function () { return 8; }]],
    [/Format$/, [function () { return 2; }]],
    [/::(TextHAlignment|TextVAlignment|Orientation|TextureResType|Direction)$/,
     [function () { return 0; }]],
    [/^mosaic::Vec2$/, [function () { return cc.p(3, 4); }]],
    [/^mosaic::Vec3$/, [function () { return {x: 1, y: 2, z: 3}; }]],
    [/^mosaic::Size$/, [function () { return cc.size(20, 10); }]],
    [/^mosaic::Rect$/, [function () { return cc.rect(0, 0, 8, 8); }]],
    [/^mosaic::Color3B$/, [function () { return {r: 10, g: 20, b: 30}; }]],
    [/^mosaic::Color4B$/, [function () { return {r: 10, g: 20, b: 30, a: 40}; }]],
    [/^mosaic::Color4F$/, [function () { return {r: 0.1, g: 0.2, b: 0.3, a: 0.4}; }]],
    [/^mosaic::Scene\*$/, [function () { return new cc.Scene(); }]],
    [/^mosaic::(Node\*|JsbNonNull<mosaic::Node>)$/, [function () { return new cc.Node(); }]],
    [/^mosaic::(Sprite\*|JsbNonNull<mosaic::Sprite>)$/,
     [function () { return new cc.Sprite(CARD); }]],
    [/^mosaic::Texture2D\*$/, [function () { return cc.textureCache.addImage(CARD); }]],
    [/^mosaic::SpriteFrame\*$/,
     [function () { return cc.SpriteFrame.create(CARD, cc.rect(0, 0, 8, 8)); }]],
    [/^mosaic::(ActionInterval|FiniteTimeAction)\*$/,
     [function () { return cc.MoveBy.create(1, cc.p(2, 3)); }]],
    [/^mosaic::Image\*$/, [function () {
        var image = new cc.Image();
        image.initWithImageFile(CARD);
        return image;
    }]],
    [/^mosaic::Vector<mosaic::SpriteFrame\*>$/, [function () {
        return [cc.SpriteFrame.create(CARD, cc.rect(0, 0, 8, 8)),
                cc.SpriteFrame.create(CARD, cc.rect(8, 8, 8, 8))];
    }]],
    [/^mosaic::Animation\*$/, [function () {
        return cc.Animation.createWithSpriteFrames(
            [cc.SpriteFrame.create(CARD, cc.rect(0, 0, 8, 8))], 0.1);
    }]],
    [/^std::function</, [function () { return function () {}; }]],
];

function makersOf(type) {
    for (var i = 0; i < makers.length; ++i)
        if (makers[i][0].test(type)) return makers[i][1];
    return null;
}

// Every argument list a form can be called with from the factory: its full
// and its shortest count, each position through each of its makers.
function argumentSets(form) {
    var counts = [form.params.length];
    if (form.min !== form.params.length) counts.push(form.min);
    var sets = [];
    counts.forEach(function (count) {
        var lists = [[]];
        for (var i = 0; i < count; ++i) {
            var options = makersOf(form.params[i]);
            if (!options) return;
            var next = [];
            lists.forEach(
                function (l) { options.forEach(function (m) { next.push(l.concat([m])); }); });
            lists = next;
        }
        sets = sets.concat(lists);
    });
    return sets;
}

// What a person or a game can see of an object: the answers of the common
// getters it has, bound objects by their class.
var getters = ["getDuration", "getContentSize", "getAnchorPoint", "getChildrenCount",
               "getMeshCount",
               "getPlaceHolder", "getFontSize", "getFontName", "getString", "getTotalParticles",
               "getPercent",
               "getOpacity", "getColor", "getTexture", "getTextureRect", "getRect",
               "getOriginalSize",
               "getInScene", "getIntensity", "getRange", "getDirection", "getCapacity",
               "getInnerAction",
               "getStartColor", "getEndColor", "getType", "getTileSize", "getMapSize",
               "getFadeTime"];
function stateOf(o) {
    var out = {className: o._className};
    getters.forEach(function (g) {
        if (typeof o[g] !== "function" || o[g].length !== 0) return;
        var v;
        try {
            v = o[g]();
        } catch (e) {
            v = "throws";
        }
        if (v !== null && typeof v === "object" && v.__nativeObj) v = "a " + v._className;
        out[g] = v;
    });
    return out;
}

function classesWithCreate() {
    var found = [];
    ["cc", "ccui", "jsb", "ccs", "sp"].forEach(function (ns) {
        var space = globalThis[ns];
        if (!space) return;
        Object.getOwnPropertyNames(space).forEach(function (name) {
            var cls = space[name];
            if (typeof cls !== "function" || !cls.prototype) return;
            if (!Object.prototype.hasOwnProperty.call(cls.prototype, "_className")) return;
            if (!Object.prototype.hasOwnProperty.call(cls, "create")) return;
            var forms = bindingForms(cls.create);
            if (forms) found.push({path: ns + "." + name, cls: cls, forms: forms});
        });
    });
    return found;
}

function call(list) { return list.map(function (m) { return m(); }); }

function takes(fn, n) {
    var forms = fn && bindingForms(fn);
    return !!forms && forms.some(function (f) { return n >= f.min && n <= f.params.length; });
}

// The object new X(args) must match, and the subclass check of it.
function compare(cls, path, label, args, expected) {
    var made;
    try {
        made = Reflect.construct(cls, call(args));
    } catch (e) {
        if (String(e).indexOf(path + " cannot be constructed with new") >= 0) return false;
        throw e;
    }
    assert(made instanceof cls, label + ": new makes an instance of the class");
    assertEqual(stateOf(made), expected, label + ": new X(args) shows what the reference makes");
    if (typeof cls.extend === "function") {
        var Sub = cls.extend({
            ctor: function () {
                this._super.apply(this, arguments);
                this.own = true;
            },
        });
        var sub = Reflect.construct(Sub, call(args));
        assert(sub instanceof cls && sub.own === true, label + ": a subclass's ctor runs");
        assertEqual(stateOf(sub), expected, label + ": this._super(args) in a subclass's ctor");
    }
    return true;
}

var compared = {};
classesWithCreate().forEach(function (entry) {
    var cls = entry.cls, path = entry.path;
    var sets = [];
    entry.forms.forEach(function (form) { sets = sets.concat(argumentSets(form)); });
    for (var i = 0; i < sets.length; ++i) {
        var reference = null;
        try {
            reference = cls.create.apply(cls, call(sets[i]));
        } catch (e) {
            continue;
        }
        if (reference === null || typeof reference !== "object") continue;
        var label = path + "(" + sets[i].length + " arguments, set " + i + ")";
        if (reference === cls.create.apply(cls, call(sets[i]))) {
            // A create that hands back one shared object: new refuses rather
            // than take it from its owner.
            var refused = null;
            try {
                Reflect.construct(cls, call(sets[i]));
            } catch (e) {
                refused = String(e);
            }
            assert(refused !== null &&
                   refused.indexOf(path + ": " + path + ".create hands back a shared object") >= 0,
                   label + ": new refuses a shared object, raised " + refused);
            compared[path] = true;
            break;
        }
        if (!compare(cls, path, label, sets[i], stateOf(reference))) break;
        compared[path + (sets[i].length === 0 ? "()" : "")] = true;
        if (sets[i].length > 0) break;
    }
});

// Initialisers: every bound init* of a class's own table, in its order,
// for the counts its create does not take. The reference is new X() given
// the first of them that takes the arguments and does not answer false.
function initialisersOf(cls) {
    return Object.keys(cls.prototype).filter(function (name) {
        return name.indexOf("init") === 0 && bindingForms(cls.prototype[name]) !== null;
    });
}

function initialised(cls, inits, args) {
    for (var k = 0; k < inits.length; ++k) {
        if (!takes(cls.prototype[inits[k]], args.length)) continue;
        var object = new cls();
        try {
            if (object[inits[k]].apply(object, call(args)) === false) continue;
        } catch (e) {
            continue;
        }
        return {init: inits[k], object: object};
    }
    return null;
}

["cc", "ccui", "jsb", "ccs", "sp"].forEach(function (ns) {
    var space = globalThis[ns];
    if (!space) return;
    Object.getOwnPropertyNames(space).forEach(function (name) {
        var cls = space[name], path = ns + "." + name;
        if (typeof cls !== "function" || !cls.prototype) return;
        if (!Object.prototype.hasOwnProperty.call(cls.prototype, "_className") ||
            "_ctor" in cls.prototype) return;
        var create = Object.prototype.hasOwnProperty.call(cls, "create") ? cls.create : null;
        if (create && !bindingForms(create)) return;
        try {
            new cls();
        } catch (e) {
            return;
        }
        var inits = initialisersOf(cls);
        inits.forEach(function (init) {
            bindingForms(cls.prototype[init]).forEach(function (form) {
                argumentSets(form).forEach(function (args, i) {
                    if (args.length === 0 || takes(create, args.length) ||
                        compared[path + "#" + args.length]) return;
                    var reference = initialised(cls, inits, args);
                    if (!reference) return;
                    var label = path + "(" + args.length + " arguments, through " + reference.init +
                                ", set " + i + ")";
                    if (compare(cls, path, label, args, stateOf(reference.object))) {
                        compared[path + "#" + args.length] = true;
                        compared[path] = true;
                    }
                });
            });
        });
    });
});

// The classes that once dropped their arguments are among those compared.
["cc.TransitionFade", "cc.TransitionSlideInR", "cc.TransitionCrossFade", "cc.TransitionMoveInL",
 "cc.Animate", "cc.ProgressTimer", "cc.SpriteBatchNode", "cc.MotionStreak", "cc.ProgressTo",
 "cc.PointLight",
 "cc.DirectionLight", "cc.SpriteFrame", "cc.ParticleBatchNode", "cc.OrbitCamera", "ccui.TextField",
 "ccui.EditBox", "jsb.Sprite3D", "cc.Animation", "cc.Texture2D"].forEach(function (path) {
    assert(compared[path] === true, path + " was compared");
});
// Creates without arguments, the built-in particle systems among them.
["cc.ParticleFire", "cc.ParticleExplosion", "cc.ParticleFireworks", "cc.ParticleFlower",
 "cc.ParticleGalaxy",
 "cc.ParticleMeteor", "cc.ParticleRain", "cc.ParticleSmoke", "cc.ParticleSnow", "cc.ParticleSpiral",
 "cc.ParticleSun", "cc.Node", "cc.LayerColor"].forEach(function (path) {
    assert(compared[path + "()"] === true, path + "() was compared");
});
