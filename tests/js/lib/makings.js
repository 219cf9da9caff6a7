// The makings of every bound class a script can make, for tests that walk
// their failure paths: `new` and each static create* and init* of every
// class in the bound namespaces, found from the namespaces' own properties,
// and the makings of the table below, each a [name, function that makes and
// answers the object]. The arguments come from the table of those that need
// a file, a parent or a world, else from the toolkit's forms of the making
// (bindingForms) by parameter type; each making is made once as the list is
// built, and the first argument set it makes an object of is the one
// walked. use(made) uses an object as a game does (added to a scene, made
// touchable).
//
//   var makings = require("lib/makings.js");
//   makings.list      // [[name, make], ...]: each made an object once
//   makings.all       // {name: true} of every making, whatever the slice
//   makings.use(made)
//   makings.classes   // {path: [making names]} of every bound class found
//   makings.unmade    // [[making name, what it raised or answered], ...]
//   makings.leftOut   // {path: reason} of the classes no making walks
(function () {
    // Textures are checked against the GL limits, read once a context exists.
    cc.Configuration.getInstance().gatherGPUInfo();
    var values = require("lib/argument_values.js");
    var NAMESPACES = ["cc", "ccui", "ccs", "sp", "jsb", "cp", "dragonBones"];
    var CARD = "assets/ctors/card.png";  // 16 x 16
    var FNT = "assets/ctors/font.fnt";
    var PLIST = "assets/ctors/burst.plist";
    var TMX = "assets/ctors/map.tmx";
    var MODEL = "assets/3d/triangle.c3b";
    var ANIMATED = "assets/3d/triangle.c3t";  // its animation "a"
    var STUDIO = "assets/studio/hero.json";
    var SKELETON = ["assets/skeletal/arm.json", "assets/skeletal/arm.atlas"];
    var NAVMESH = ["assets/navmesh/one_tile.bin", "assets/navmesh/one_tile.gset"];
    // Strings a making by forms tries in turn where a parameter is text: a
    // picture, a model, a font, a map, words.
    var TEXTS = [CARD, "ab", MODEL, FNT, TMX, PLIST];
    var STRING = /basic_string<char|char const\*/;

    var IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

    function v(x, y) { return {x: x, y: y}; }
    function v3(x, y, z) { return {x: x, y: y, z: z}; }
    function body() { return new cp.Body(1, 1); }
    function box() { return {mass: 1, shape: jsb.Physics3DShape.createBox(v3(1, 1, 1))}; }
    function rigidBody() { return jsb.Physics3DRigidBody.create(box()); }
    function move() { return cc.MoveBy.create(1, cc.p(2, 3)); }
    function frame() { return cc.SpriteFrame.create(CARD, cc.rect(0, 0, 8, 8)); }
    function points() { return [cc.p(0, 0), cc.p(4, 4), cc.p(8, 0)]; }
    function programState() {
        return cc.GLProgramState.getOrCreateWithGLProgramName("ShaderPositionTextureColor");
    }
    function animation3D() { return jsb.Animation3D.create(ANIMATED, "a"); }
    function material() { return cc.Material.createWithGLStateProgram(programState()); }
    function studio() {
        ccs.ArmatureDataManager.getInstance().addArmatureFileInfo(STUDIO);
        return new ccs.Armature("hero");
    }

    // Values of the parameter types lib/argument_values.js has none for:
    // the parents, worlds and parts a making takes.
    var typeMakers = [
        [/::(Orientation|TextHAlignment|TextVAlignment|TextureResType|Direction)$/,
         function () { return 0; }],
        [/Side$/, function () { return 8; }],
        [/Format$/, function () { return 2; }],
        [/^mosaic::Scene\*$/, function () { return new cc.Scene(); }],
        [/^mosaic::(ActionInterval|FiniteTimeAction)\*$/, move],
        [/^mosaic::SpriteFrame\*$/, frame],
        [/^mosaic::Animation\*$/, function () {
            return cc.Animation.createWithSpriteFrames([frame()], 0.1);
        }],
        [/^mosaic::GLProgramState\*$/, programState],
        [/^mosaic::Material\*$/, material],
        [/^mosaic::Technique\*$/, function () {
            return cc.Technique.createWithGLProgramState(material(), programState());
        }],
        [/^mosaic::GLProgram\*$/, function () { return new cc.Sprite(CARD).getShaderProgram(); }],
        [/^mosaic::ui::Scale9Sprite\*$/, function () { return new ccui.Scale9Sprite(CARD); }],
        [/^mosaic::Label\*$/, function () { return new cc.LabelTTF("ab", "Arial", 12); }],
        [/^mosaic::UiBoundObject<mosaic::ui::ScrollView>$/,
         function () { return new ccui.ScrollView(); }],
        [/^mosaic::(UiBoundObject<mosaic::studio::Bone>|studio::Bone\*)$/,
         function () { return new ccs.Bone("b"); }],
        [/^mosaic::studio::Armature\*$/, studio],
        [/^mosaic::Physics3D(RigidBody|Object)\*$/, rigidBody],
        [/^mosaic::Mat4$/, function () { return IDENTITY.slice(); }],
        [/^mosaic::Quaternion$/, function () { return {x: 0, y: 0, z: 0, w: 1}; }],
        [/^mosaic::NavMeshAgentParam$/, function () { return {maxSpeed: 5}; }],
    ];

    function makersFor(params) {
        var out = [];
        for (var i = 0; i < params.length; ++i) {
            var m = values.makerOf(params[i]);
            for (var k = 0; !m && k < typeMakers.length; ++k)
                if (typeMakers[k][0].test(params[i])) m = typeMakers[k][1];
            if (!m) return null;
            out.push(m);
        }
        return out;
    }

    // The arguments of the makings (a class's `new` and create, or one
    // static by its full name) that make nothing of the toolkit's forms.
    var argumentsOf = {
        "ccui.Button": function () { return [CARD]; },
        "ccui.CheckBox": function () { return [CARD, CARD]; },
        "ccui.RadioButton": function () { return [CARD, CARD]; },
        "ccui.ImageView": function () { return [CARD]; },
        "ccui.LoadingBar": function () { return [CARD]; },
        "ccui.Slider": function () { return [CARD, CARD]; },
        "ccui.Text": function () { return ["ab", "Arial", 12]; },
        "ccui.TextBMFont": function () { return ["AB", FNT]; },
        "ccui.TextAtlas": function () { return ["12", CARD, 8, 8, "0"]; },
        "cc.MenuItemImage": function () { return [CARD, CARD]; },
        "cc.MenuItemSprite": function () { return [new cc.Sprite(CARD), new cc.Sprite(CARD)]; },
        "cc.MenuItemFont": function () { return ["ab"]; },
        "cc.MenuItemLabel": function () { return [new cc.LabelTTF("ab", "Arial", 12)]; },
        "cc.MenuItemToggle": function () {
            return [new cc.MenuItemFont("a"), new cc.MenuItemFont("b")];
        },
        "cc.Menu": function () { return [new cc.MenuItemImage(CARD, CARD)]; },
        "cc.LabelTTF": function () { return ["ab", "Arial", 12]; },
        "cc.LabelBMFont": function () { return ["AB", FNT]; },
        "cc.LabelAtlas": function () { return ["12", CARD, 8, 8, 48]; },
        "cc.Sprite": function () { return [CARD]; },
        "cc.ParticleSystem": function () { return [PLIST]; },
        "cc.ParticleSystemQuad": function () { return [PLIST]; },
        "cc.TMXTiledMap": function () { return [TMX]; },
        "cc.Animate": function () { return [cc.Animation.createWithSpriteFrames([frame()], 0.1)]; },
        "cc.Sequence": function () { return [move(), move()]; },
        "cc.Spawn": function () { return [move(), move()]; },
        "cp.CircleShape": function () { return [body(), 2, v(0, 0)]; },
        "cp.SegmentShape": function () { return [body(), v(0, 0), v(4, 0), 1]; },
        "cp.PolyShape": function () { return [body(), [0, 0, 0, 4, 4, 0], v(0, 0)]; },
        "cp.Body": function () { return [1, 1]; },
        "cp.PinJoint": function () { return [body(), body(), v(0, 0), v(1, 0)]; },
        "cp.SlideJoint": function () { return [body(), body(), v(0, 0), v(1, 0), 1, 2]; },
        "cp.PivotJoint": function () { return [body(), body(), v(0, 0)]; },
        "cp.GrooveJoint": function () { return [body(), body(), v(0, 0), v(4, 0), v(1, 0)]; },
        "cp.DampedSpring": function () { return [body(), body(), v(0, 0), v(1, 0), 2, 3, 0.5]; },
        "cp.DampedRotarySpring": function () { return [body(), body(), 0.5, 3, 0.5]; },
        "cp.RotaryLimitJoint": function () { return [body(), body(), 0, 1]; },
        "cp.RatchetJoint": function () { return [body(), body(), 0, 1]; },
        "cp.GearJoint": function () { return [body(), body(), 0, 2]; },
        "cp.SimpleMotor": function () { return [body(), body(), 1]; },
        "jsb.Sprite3D": function () { return [MODEL]; },
        "jsb.Physics3DRigidBody": function () { return [box()]; },
        "jsb.Physics3DComponent": function () { return [rigidBody()]; },
        "jsb.PhysicsSprite3D": function () { return [MODEL, box()]; },
        "jsb.Physics3DPointToPointConstraint": function () { return [rigidBody(), v3(0, 0, 0)]; },
        "jsb.Physics3DHingeConstraint": function () {
            return [rigidBody(), v3(0, 0, 0), v3(0, 1, 0)];
        },
        "jsb.NavMesh": function () { return NAVMESH.slice(); },
        "ccs.Armature": function () {
            ccs.ArmatureDataManager.getInstance().addArmatureFileInfo(STUDIO);
            return ["hero"];
        },
        "sp.Skeleton": function () { return SKELETON.slice(); },
        "sp.SkeletonAnimation": function () { return SKELETON.slice(); },
        "jsb.Skybox": function () { return []; },
        "jsb.BillBoard": function () { return []; },
        "jsb.TextureCube": function () { return [CARD, CARD, CARD, CARD, CARD, CARD]; },
        "jsb.Animation3D": function () { return [ANIMATED, "a"]; },
        "jsb.AutoPolygon": function () { return [CARD]; },
        "jsb.Terrain": function () {
            return [{heightMap: "assets/3d/gradient17.png", alphaMap: "",
                     chunkSize: {width: 8, height: 8}, mapHeight: 4, mapScale: 1}];
        },
        "cc.Event": function () { return [6]; },
        "cc.EventMouse": function () { return [0]; },
        "cc.EventCustom": function () { return ["walk"]; },
        "cc.EventFocus": function () { return [null, null]; },
        "cc.EventAcceleration": function () { return [{x: 0, y: 0, z: 1, timestamp: 0}]; },
        "cc.EventListener": function () {
            return [{event: cc.EventListener.CUSTOM, eventName: "walk", callback: function () {}}];
        },
        "cc.CatmullRomTo": function () { return [1, points()]; },
        "cc.CatmullRomBy": function () { return [1, points()]; },
        "cc.CardinalSplineTo": function () { return [1, points(), 0.5]; },
        "cc.CardinalSplineBy": function () { return [1, points(), 0.5]; },
        "cc.BezierTo": function () { return [1, points()]; },
        "cc.BezierBy": function () { return [1, points()]; },
        "cc.CallFunc": function () { return [function () {}]; },
        "jsb.Animate3D": function () { return [animation3D()]; },
        "jsb.Animate3D.createWithFrames": function () { return [animation3D(), 0, 1, 30]; },
    };

    function element() {
        return ccui.RichElementText.create(1, cc.color(1, 2, 3), 255, "ab", "Arial", 12);
    }

    // Makings beside `new` and the statics: [name, what the step runs].
    var makings = [
        ["ccui.RichElementText.create", element],
        ["ccui.RichText with an element", function () {
            var text = new ccui.RichText();
            text.pushBackElement(element());
            text.formatText();
            return text;
        }],
        ["ccui.Layout with a coloured background", function () {
            var layout = new ccui.Layout();
            layout.setBackGroundColorType(1);
            return layout;
        }],
        // The physics debug node is a script node class of its own, not a
        // table's: its makings are named here.
        ["new cc.PhysicsDebugNode", function () { return new cc.PhysicsDebugNode(); }],
        ["cc.PhysicsDebugNode._create", function () {
            return cc.PhysicsDebugNode._create(new cp.Space().getHandle());
        }],
        ["cc.Image.initWithImageFile", function () {
            var image = new cc.Image();
            if (!image.initWithImageFile(CARD))
                throw new Error("cc.Image: " + CARD + " was not read");
            return image;
        }],
    ];

    // The bound classes whose makings make nothing here, each with its
    // reason: the coverage check fails on a class found in the bindings that
    // is neither walked nor named here, and on a name here that is walked.
    var ABSTRACT = "abstract: its subclasses are walked";
    var SINGLETON = "a singleton: the engine's own, which new refuses";
    var PICKER_SHEET = "needs the colour picker's sprite sheet: a game ships it, the tree has none";
    var leftOut = {
        "cc.FiniteTimeAction": ABSTRACT,
        "cc.ActionInstant": ABSTRACT,
        "cc.ActionInterval": ABSTRACT,
        "cc.ActionEase": ABSTRACT,
        "cc.EaseElastic": ABSTRACT,
        "cc.EaseBounce": ABSTRACT,
        "cc.GridAction": ABSTRACT,
        "cc.Grid3DAction": ABSTRACT,
        "cc.TiledGrid3DAction": ABSTRACT,
        "cc.TransitionEaseScene": ABSTRACT,
        "cc.BaseLight": ABSTRACT,
        "cc.RenderState": ABSTRACT + " (its static initialize sets the shared state up)",
        "ccui.AbstractCheckButton": ABSTRACT,
        "ccs.Frame": ABSTRACT,
        "ccs.InputDelegate": ABSTRACT,
        "jsb.Physics3DObject": ABSTRACT,
        "jsb.Physics3DConstraint": ABSTRACT,
        "cp.Constraint": ABSTRACT,
        "cp.Shape": ABSTRACT,
        "cp.Base": "the physics classes' base, made over a native handle the engine gives",
        "cc.Director": SINGLETON,
        "cc.AudioEngine": SINGLETON,
        "cc.GLView": SINGLETON,
        "cc.Application": SINGLETON,
        "cc.AsyncTaskPool": SINGLETON,
        "cc.Configuration": SINGLETON,
        "cc.PlistParser": SINGLETON,
        "cc.Device": SINGLETON,
        "cc.SpriteFrameCache": SINGLETON,
        "cc.FileUtils": SINGLETON,
        "ccs.ArmatureDataManager": SINGLETON,
        "ccs.ActionManager": SINGLETON,
        "jsb.Sprite3DCache": SINGLETON,
        "jsb.AudioEngine": SINGLETON,
        "ccui.Helper": "static functions only: no objects",
        "cc.ComponentContainer": "a node's own list of components, made with the node",
        "cc.Manifest": "made by an asset manager from its manifest file",
        "cc.EventAssetsManager": "made by an asset manager's flow for its listeners",
        "ccs.ColliderBody": "made by an armature's collider detector from its bones' contours",
        "ccs.ColliderFilter": "made by an armature's collider detector",
        "cp.Arbiter": "made by the physics space for each collision",
        "cc.TileMapAtlas": "needs a TGA tile map: the tree has no fixture of that kind",
        "cc.ComponentJS": "needs a script file naming a component class of the game's",
        "cc.ControlHuePicker": PICKER_SHEET,
        "cc.ControlColourPicker": PICKER_SHEET,
        "cc.ControlSaturationBrightnessPicker": PICKER_SHEET,
    };

    var own = Object.prototype.hasOwnProperty;
    function ownFunction(obj, name) {
        var d = Object.getOwnPropertyDescriptor(obj, name);
        return d && typeof d.value === "function" ? d.value : null;
    }

    // A bound class: its prototype is a native class's (the start-up
    // scripts' classes and the physics engine's included).
    function isBound(space, cls) {
        if (typeof cls !== "function" || !cls.prototype) return false;
        if (space === "cp")
            return cls === cp.Base || cp.Base.prototype.isPrototypeOf(cls.prototype);
        return cls.prototype.__nativeObj === true && own.call(cls.prototype, "_className");
    }

    // The argument sets a making is tried with: the table's, else each form
    // of the toolkit's at its shortest and its full count, text parameters
    // through each of TEXTS; a native without forms takes none.
    function argumentSets(path, fn) {
        if (argumentsOf[path]) return [argumentsOf[path]];
        var forms = fn ? bindingForms(fn) : null;
        if (!forms) return [function () { return []; }];
        var sets = [];
        forms.forEach(function (form) {
            [form.min, form.params.length].forEach(function (count, i) {
                if (i === 1 && count === form.min) return;
                var params = form.params.slice(0, count);
                var makers = makersFor(params);
                if (!makers) return;
                var texts = params.some(function (p) { return STRING.test(p); });
                (texts ? TEXTS : [null]).forEach(function (text) {
                    sets.push(function () {
                        return makers.map(function (m, k) {
                            return text !== null && STRING.test(params[k]) ? text : m();
                        });
                    });
                });
            });
        });
        // A class whose create takes what no maker makes may still be
        // made by `new` alone.
        return sets.length ? sets : [function () { return []; }];
    }

    function construct(cls, args) { return Reflect.construct(cls, args); }

    // The runner's --global everyForm=1 (the whole walk) walks every
    // argument set a making makes an object of, not only the first.
    var EVERY_FORM = typeof everyForm !== "undefined";
    // Makings whose later argument sets the whole walk found a fault in
    // (each with what it was), walked in every form by every run's failure
    // walks (the sliced ones); the other users of the list take the first.
    var WALKED = typeof slice !== "undefined";
    var EVERY_FORM_ALWAYS = {
        "new ccs.ComRender": "a node it retained kept when its name ran out of memory",
        "ccs.ComRender.create": "a node it retained kept when its name ran out of memory",
        "cc.Properties.createNonRefCounted": "a later form's kept tree taken for a leak",
    };
    var classes = {}, unmade = [];
    // Tries each argument set once; the first that makes an object is the
    // making walked (each of them in the whole walk).
    function add(path, name, make, sets) {
        classes[path].push(name);
        var last = "no argument set", found = 0;
        for (var i = 0; i < sets.length; ++i) {
            var made = null;
            try {
                made = make(sets[i]());
            } catch (e) {
                last = String(e);
                continue;
            }
            if (made !== null && typeof made === "object") {
                var args = sets[i];
                makings.push([found ? name + " (argument set " + i + ")" : name,
                              function () { return make(args()); }]);
                if (++found && !EVERY_FORM && !(WALKED && own.call(EVERY_FORM_ALWAYS, name)))
                    return;
                continue;
            }
            last = "answered " + made;
        }
        if (!found) unmade.push([name, last]);
    }

    NAMESPACES.forEach(function (ns) {
        var space = globalThis[ns];
        if (!space) return;
        Object.getOwnPropertyNames(space).forEach(function (name) {
            var cls = ownFunction(space, name), path = ns + "." + name;
            if (!isBound(ns, cls)) return;
            classes[path] = [];
            add(path, "new " + path, function (a) { return construct(cls, a); },
                argumentSets(path, own.call(cls, "create") ? ownFunction(cls, "create") : null));
            Object.getOwnPropertyNames(cls).forEach(function (s) {
                var fn = ownFunction(cls, s), full = path + "." + s;
                if (!fn || !/^(create|init)/.test(s)) return;
                var table = argumentsOf[full] || (s === "create" && argumentsOf[path]);
                add(path, full, function (a) { return fn.apply(cls, a); },
                    table ? [table] : argumentSets(full, fn));
            });
        });
    });

    // Held: a walk lets go of what no one holds between its makings.
    var scene = new cc.Scene();
    scene.retain();
    // A made object is used as a game uses one.
    function use(made) {
        if (!(made instanceof cc.Node)) return;
        scene.addChild(made);
        if (made instanceof ccui.Widget) {
            made.setTouchEnabled(true);
            made.setTouchEnabled(false);
        }
        scene.removeChild(made);
    }

    // Makings whose objects the host keeps until its cleanup, by design,
    // with the reason.
    var keptByHost = {
        "cc.Properties.createNonRefCounted": "a tree made for scripts lives as long as the host",
    };
    // What a walk of `making` (a function of it making it any number of
    // times) left in the account once settled, beyond what it gives back:
    // nothing, or for a making the host keeps, beyond what the one whole
    // object it makes last is charged. A fault's text, or null.
    function walkGivesBack(making, walk, what) {
        settle();
        var kept = 0;
        // The host keeps what a making makes by any of its argument sets.
        if (own.call(keptByHost, making[0].replace(/ \(argument set \d+\)$/, ""))) {
            var before = accountBytes();
            making[1]();
            settle();
            kept = accountBytes() - before;
            if (kept <= 0) return making[0] + ": the object the host keeps is charged nothing";
        }
        var held = accountBytes();
        walk(making);
        settle();
        var left = accountBytes() - held - kept;
        if (left === 0) return null;
        return making[0] + ": a walk of its " + what + " left the account holding " + left +
               " bytes more";
    }

    // The runner's --global slice=i/n (a CTest case of a walk) keeps every
    // n-th making from the i-th; `all` is the whole list either way.
    var sliced = makings;
    if (typeof slice !== "undefined") {
        var part = slice.split("/").map(Number);
        sliced = makings.filter(function (m, i) { return i % part[1] === part[0]; });
    }
    var names = {};
    makings.forEach(function (m) { names[m[0]] = true; });

    return {list: sliced, all: names, use: use, classes: classes, unmade: unmade, leftOut: leftOut,
            walkGivesBack: walkGivesBack};
})();
