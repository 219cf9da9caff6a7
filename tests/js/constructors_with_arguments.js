// new X(args) for the classes a game reaches for first: the object the
// class's create (or its initialiser) makes, also through a subclass whose
// ctor calls this._super(args); without arguments what `new` made before;
// wrong arguments a catchable error, never a silently empty object.
requireGL();
// Textures are checked against the GL limits, read once a context exists.
cc.Configuration.getInstance().gatherGPUInfo();

var CARD = "assets/ctors/card.png";      // 16 x 16
var OTHER = "assets/3d/gradient17.png";  // 17 x 17
var FNT = "assets/ctors/font.fnt";
var PLIST = "assets/ctors/burst.plist";
var TMX = "assets/ctors/map.tmx";

function size(n) {
    var s = n.getContentSize();
    return [s.width, s.height];
}
function errorOf(fn) {
    try {
        fn();
    } catch (e) {
        return String(e);
    }
    return null;
}

cc.spriteFrameCache.addSpriteFrame(cc.SpriteFrame.create(CARD, cc.rect(0, 0, 8, 4)), "ctors-frame");

// Fresh from each call: a node can have one parent, an action one owner.
function move() { return cc.MoveTo.create(2, cc.p(10, 20)); }
function delay(d) { return cc.DelayTime.create(d); }
function items() { return [new cc.MenuItemFont("a"), new cc.MenuItemFont("b")]; }

// An action's duration and what it does to a fresh node halfway through.
function acted(a) {
    var n = new cc.Node();
    n.setPosition(1, 2);
    a.startWithTarget(n);
    a.update(0.5);
    return [a.getDuration(), n.getPosition(), n.getScaleX(), n.getScaleY(), n.getRotation(),
            n.getSkewX(),
            n.getOpacity(), n.getColor(), n.isVisible()];
}
function sprite(s) {
    return [size(s), s.getTextureRect(), s.getResourceName(), s.getTexture() !== null];
}
function layer(l) { return [size(l), l.getColor(), l.getOpacity()]; }
function gradient(l) { return [size(l), l.getStartColor(), l.getEndColor(), l.getVector()]; }
function ttf(l) {
    return [l.getString(), l.getFontName(), l.getFontSize(), l.getHorizontalAlignment(), size(l)];
}
function text(l) { return [l.getString(), size(l)]; }
function menu(m) { return [m.getChildrenCount(), size(m), m.isEnabled()]; }
function particles(p) { return [p.getTotalParticles(), p.getDuration(), p.getTexture() !== null]; }
function tiles(m) { return [m.getMapSize(), m.getTileSize(), m.getChildrenCount()]; }
function target(r) { return [size(r.getSprite()), r.getSprite().getTexture().getPixelFormat()]; }
function drawing(d) {
    var lineWidth = d.getLineWidth();
    d.setLineWidth(9);
    d.clear();
    return [lineWidth, d.getLineWidth(), d.getGLProgramState() !== null, d.getBlendFunc()];
}
function toggle(t) {
    var shown = [t.getSelectedIndex(), t.getSelectedItem().getString()];
    t.setSelectedIndex(1);
    return [shown, t.getSelectedItem().getString(), size(t)];
}
function bar(b) { return [size(b), b.getPercent()]; }
function widget(w) { return [size(w), w.getVirtualRenderer() !== null]; }

function initialised(cls, method) {
    return function () {
        var o = new cls();
        o[method].apply(o, arguments);
        return o;
    };
}

// [class, label, arguments (made afresh), the reference (default
// class.create), the state compared].
var cases = [
    [cc.Sprite, "a file", function () { return [CARD]; }, initialised(cc.Sprite, "initWithFile"),
     sprite],
    [cc.Sprite, "a file and a rect", function () { return [CARD, cc.rect(2, 2, 8, 4)]; },
     initialised(cc.Sprite, "initWithFile"), sprite],
    [cc.Sprite, "a #frame name", function () { return ["#ctors-frame"]; },
     function () { var s = new cc.Sprite(); s.initWithSpriteFrameName("ctors-frame"); return s; },
     sprite],
    [cc.Sprite, "a sprite frame",
     function () { return [cc.spriteFrameCache.getSpriteFrame("ctors-frame")]; },
     initialised(cc.Sprite, "initWithSpriteFrame"), sprite],
    [cc.Sprite, "a texture and a rect",
     function () { return [cc.textureCache.addImage(OTHER), cc.rect(0, 0, 5, 6)]; },
     initialised(cc.Sprite, "initWithTexture"), sprite],
    [cc.LayerColor, "color, width, height",
     function () { return [cc.color(255, 0, 0, 128), 100, 50]; }, null, layer],
    [cc.LayerColor, "a color", function () { return [cc.color(1, 2, 3, 4)]; }, null, layer],
    [cc.LayerGradient, "two colors and a vector",
     function () { return [cc.color(255, 0, 0, 255), cc.color(0, 0, 255, 100), cc.p(1, 0)]; }, null,
     gradient],
    [cc.LabelTTF, "text, font, size", function () { return ["hi", "Arial", 20]; }, null, ttf],
    [cc.LabelTTF, "and dimensions, alignment",
     function () { return ["hi", "Arial", 20, cc.size(100, 40), 2]; }, null, ttf],
    [cc.LabelBMFont, "text, font file", function () { return ["AB", FNT]; }, null, text],
    [cc.LabelAtlas, "text, atlas, cell, first", function () { return ["12", CARD, 8, 8, 48]; },
     function () { return cc.LabelAtlas._create.apply(cc.LabelAtlas, arguments); }, text],
    [cc.Menu, "items", items, function () { return cc.Menu._create.apply(cc.Menu, arguments); },
     menu],
    [cc.Menu, "an array of items", function () { return [items()]; },
     function (list) { return cc.Menu._create.apply(cc.Menu, list); }, menu],
    [cc.MenuItemToggle, "items", items,
     function () { return cc.MenuItemToggle._create.apply(cc.MenuItemToggle, arguments); },
     toggle],
    [cc.MenuItemToggle, "an array of items", function () { return [items()]; },
     function (list) { return cc.MenuItemToggle._create.apply(cc.MenuItemToggle, list); }, toggle],
    [cc.MoveTo, "", function () { return [2, cc.p(10, 20)]; }, null, acted],
    [cc.MoveBy, "", function () { return [2, cc.p(10, 20)]; }, null, acted],
    [cc.ScaleTo, "one scale", function () { return [1, 3]; }, null, acted],
    [cc.ScaleTo, "two scales", function () { return [1, 3, 5]; }, null, acted],
    [cc.ScaleBy, "", function () { return [1, 3, 5]; }, null, acted],
    [cc.RotateTo, "", function () { return [1, 90]; }, null, acted],
    [cc.RotateBy, "", function () { return [1, 45]; }, null, acted],
    [cc.SkewTo, "", function () { return [1, 10, 20]; }, null, acted],
    [cc.JumpTo, "", function () { return [1, cc.p(30, 0), 10, 2]; }, null, acted],
    [cc.JumpBy, "", function () { return [1, cc.p(30, 0), 10, 3]; }, null, acted],
    [cc.BezierTo, "", function () { return [1, [cc.p(0, 10), cc.p(20, 10), cc.p(20, 0)]]; }, null,
     acted],
    [cc.BezierBy, "", function () { return [1, [cc.p(0, 10), cc.p(20, 10), cc.p(20, 0)]]; }, null,
     acted],
    [cc.Blink, "", function () { return [1, 3]; }, null, acted],
    [cc.FadeTo, "", function () { return [1, 100]; }, null, acted],
    [cc.FadeIn, "", function () { return [1]; }, null, acted],
    [cc.FadeOut, "", function () { return [1]; }, null, acted],
    [cc.TintTo, "r, g, b", function () { return [1, 10, 20, 30]; }, null, acted],
    [cc.TintTo, "a color", function () { return [1, cc.color(10, 20, 30)]; }, null, acted],
    [cc.TintBy, "", function () { return [1, 10, -20, 30]; }, null, acted],
    [cc.DelayTime, "", function () { return [1.5]; }, null, acted],
    [cc.Place, "", function () { return [cc.p(7, 8)]; }, null, acted],
    [cc.Sequence, "three actions", function () { return [move(), delay(1), delay(0.5)]; }, null,
     acted],
    [cc.Sequence, "one action", function () { return [move()]; }, null, acted],
    [cc.Sequence, "an array", function () { return [[delay(1), move()]]; }, null, acted],
    [cc.Spawn, "three actions",
     function () { return [move(), delay(3), cc.RotateBy.create(1, 90)]; }, null, acted],
    [cc.Repeat, "", function () { return [cc.MoveBy.create(1, cc.p(4, 0)), 3]; }, null, acted],
    [cc.ReverseTime, "", function () { return [cc.MoveBy.create(1, cc.p(4, 0))]; }, null, acted],
    [cc.EaseIn, "with a rate", function () { return [move(), 3]; }, null, acted],
    [cc.EaseSineOut, "", function () { return [move()]; }, null, acted],
    [cc.EaseElasticOut, "with a period", function () { return [move(), 0.5]; }, null, acted],
    [cc.EaseBounceIn, "", function () { return [move()]; }, null, acted],
    [cc.RepeatForever, "", function () { return [cc.RotateBy.create(1, 90)]; }, null,
     function (a) { return [a.isDone(), a.getInnerAction().getDuration()]; }],
    [cc.Speed, "", function () { return [move(), 2]; }, null,
     function (a) { return [a._getSpeed(), a.getInnerAction().getDuration()]; }],
    [cc.ParticleSystem, "a plist", function () { return [PLIST]; }, null, particles],
    [cc.ParticleSystem, "a count", function () { return [50]; },
     function (n) { return cc.ParticleSystem.createWithTotalParticles(n); }, particles],
    [cc.TMXTiledMap, "a map file", function () { return [TMX]; }, null, tiles],
    [cc.RenderTexture, "width, height", function () { return [8, 4]; }, null, target],
    [cc.DrawNode, "nothing", function () { return []; }, null, drawing],
    [cc.DrawNode, "a line width", function () { return [5]; }, null, drawing],
    [ccui.Button, "three textures", function () { return [CARD, OTHER, CARD]; }, null, widget],
    [ccui.ImageView, "a texture", function () { return [OTHER]; }, null, widget],
    [ccui.Text, "text, font, size", function () { return ["hey", "Arial", 18]; }, null,
     function (t) { return [t.getString(), t.getFontSize(), size(t)]; }],
    [ccui.TextBMFont, "text, font file", function () { return ["AB", FNT]; }, null,
     function (t) { return [t.getString(), size(t)]; }],
    [ccui.TextAtlas, "text, atlas, cell, first", function () { return ["12", CARD, 8, 8, "0"]; },
     null,
     function (t) { return [t.getString(), size(t)]; }],
    [ccui.LoadingBar, "a texture", function () { return [CARD]; }, null, bar],
    [ccui.LoadingBar, "a texture and a percent", function () { return [CARD, 40]; }, null, bar],
    [ccui.LoadingBar, "a texture, its type and a percent", function () { return [CARD, 0, 75]; },
     null, bar],
    [ccui.Slider, "bar and ball", function () { return [OTHER, CARD]; }, null, widget],
    [ccui.CheckBox, "background and cross", function () { return [OTHER, CARD]; }, null, widget],
];

cases.forEach(function (c) {
    var cls = c[0], label = cls.prototype._className + " (" + c[1] + ")", state = c[4];
    var reference = c[3] || function () { return cls.create.apply(cls, arguments); };
    var expected = state(reference.apply(null, c[2]()));
    var made = Reflect.construct(cls, c[2]());
    assert(made instanceof cls, label + ": new makes an instance");
    assertEqual(state(made), expected, label + ": new X(args) is X made by its initialiser");
    if (typeof cls.extend !== "function") return;
    var Sub = cls.extend({
        ctor: function () {
            this._super.apply(this, arguments);
            this.own = true;
        },
    });
    var sub = Reflect.construct(Sub, c[2]());
    assert(sub instanceof cls && sub.own, label + ": a subclass's ctor runs");
    assertEqual(state(sub), expected, label + ": this._super(args) in a subclass's ctor");
});

// A subclass's own init (a game's set-up) is not what new X(args) runs.
(function () {
    var calls = 0;
    var Board = cc.LayerColor.extend({ init: function () { calls += 1; } });
    var b = new Board(cc.color(0, 255, 0, 255), 30, 20);
    assertEqual([calls, size(b), b.getColor()], [0, [30, 20], {r: 0, g: 255, b: 0}],
                "the bound initialiser ran");
})();

// Without arguments new makes what it made before the script constructors
// (widgets their plain init): compared with the class's _ctor taken away.
function withoutCtor(cls, fn) {
    var d = Object.getOwnPropertyDescriptor(cls.prototype, "_ctor");
    assert(d !== undefined, cls.prototype._className + " has a script constructor");
    delete cls.prototype._ctor;
    try {
        return fn();
    } finally {
        Object.defineProperty(cls.prototype, "_ctor", d);
    }
}
[[cc.Sprite, sprite], [cc.Menu, menu], [cc.ParticleSystem, particles],
 [cc.MenuItemToggle, function (t) {
     return [t.getSelectedIndex(), t.getSelectedItem(), size(t)]; }]].forEach(function (c) {
    var cls = c[0], state = c[1];
    assertEqual(state(new cls()), withoutCtor(cls, function () { return state(new cls()); }),
                cls.prototype._className + ": new X() is unchanged");
});
// Widgets made by new without arguments get their plain init: usable.
[ccui.Button, ccui.ImageView, ccui.Text, ccui.Slider, ccui.LoadingBar, ccui.TextBMFont,
 ccui.TextAtlas,
 ccui.CheckBox].forEach(function (cls) {
    assert(new cls().getVirtualRenderer() !== null,
           cls.prototype._className + ": new X() has its renderer");
});

// Menu items and CallFunc call back with the target as this.
(function () {
    var receiver = {name: "receiver"};
    var rows = [
        ["MenuItemFont", function (cb, t) { return new cc.MenuItemFont("Play", cb, t); }],
        ["MenuItemLabel", function (cb, t) {
            return new cc.MenuItemLabel(new cc.LabelTTF("Go", "Arial", 12), cb, t);
        }],
        ["MenuItemImage", function (cb, t) { return new cc.MenuItemImage(CARD, OTHER, cb, t); }],
        ["MenuItemImage with a disabled image",
         function (cb, t) { return new cc.MenuItemImage(CARD, OTHER, CARD, cb, t); }],
        ["MenuItemSprite", function (cb, t) {
            return new cc.MenuItemSprite(new cc.Sprite(CARD), new cc.Sprite(OTHER), cb, t); }],
        ["MenuItemToggle", function (cb, t) {
            return new cc.MenuItemToggle(new cc.MenuItemFont("on"), new cc.MenuItemFont("off"), cb,
                                         t); }],
    ];
    rows.forEach(function (r) {
        var seen = [];
        var item = r[1](function (sender) { seen.push([this === receiver, sender === item]); },
                        receiver);
        item.activate();
        assertEqual(seen, [[true, true]], r[0] + ": the callback ran once on the target");
        var plain = r[1](function () { seen.push(this === item); });
        plain.activate();
        assertEqual(seen.length, 2, r[0] + ": a callback without a target runs too");
    });
    var image = new cc.MenuItemImage(CARD, OTHER, CARD);
    assertEqual([size(image.getNormalImage()), size(image.getSelectedImage()),
                 image.getDisabledImage() !== null],
                [[16, 16], [17, 17], true], "MenuItemImage: its three images");
    assertEqual(new cc.MenuItemImage(CARD, OTHER).getDisabledImage(), null,
                "MenuItemImage: no disabled image");
    assertEqual(new cc.MenuItemFont("Play").getString(), "Play", "MenuItemFont: its text");

    var calls = [];
    var call = new cc.CallFunc(function (node, data) { calls.push([this === receiver, data]); },
                               receiver, 42);
    call.startWithTarget(new cc.Node());
    call.update(1);
    assertEqual(calls, [[true, 42]], "CallFunc: the function ran with its target and data");
})();

// A missing file: the object stays as the failed initialiser leaves it (the
// loader reports the file), no exception.
(function () {
    var s = new cc.Sprite("assets/ctors/missing.png");
    assert(s instanceof cc.Sprite, "a sprite of a missing file is still a sprite");
    assertEqual(size(s), [0, 0], "with nothing to show");
})();

// Classes whose create takes none of the arguments: the first initialiser
// of the class's own that takes them makes the object.
(function () {
    var VSH = "attribute vec4 a_position;\nuniform float u_shift;\n" +
              "void main() { gl_Position = a_position + vec4(u_shift); }\n";
    var FSH = "uniform vec4 u_tint;\nvoid main() { gl_FragColor = u_tint; }\n";
    var program = new cc.GLProgram(VSH, FSH);
    assert(program.link(), "new cc.GLProgram(vertex, fragment) compiled both sources: it links");
    assert(program.getUniformLocationForName("u_tint") >= 0,
           "and has the fragment source's uniform");
    assertEqual(new cc.GLProgram().getUniformLocationForName("u_tint"), -1,
                "new cc.GLProgram() has no program");

    var frames = [cc.SpriteFrame.create(CARD, cc.rect(0, 0, 8, 8)),
                  cc.SpriteFrame.create(CARD, cc.rect(8, 8, 8, 8))];
    var animation = new cc.Animation(frames, 0.2);
    assertEqual([animation.getFrames().length, animation.getDelayPerUnit(), animation.getLoops()],
                [2, Math.fround(0.2), 1],
                "new cc.Animation(frames, delay) is initWithSpriteFrames's");

    var image = new cc.Image();
    image.initWithImageFile(OTHER);
    var texture = new cc.Texture2D(image);
    assertEqual([texture.getPixelsWide(), texture.getPixelsHigh()], [17, 17],
                "new cc.Texture2D(image) holds the image");

    var fire = new cc.ParticleFire();
    var made = cc.ParticleFire.create();
    assertEqual([fire.getTotalParticles(), fire.getTexture() !== null, fire.getEmissionRate()],
                [made.getTotalParticles(), true, made.getEmissionRate()],
                "new cc.ParticleFire() is create()'s fire");
})();

// Wrong arguments: an exception naming the fault.
[
    [function () { return new cc.GLProgram("missing.vsh", "missing.fsh"); },
     "TypeError: cc.GLProgram: no initialiser of cc.GLProgram takes these arguments " +
     "(initWithString: it answered false; init: it answered false)"],
    [function () { return new cc.Animation(1, 2, 3, 4, 5); },
     "TypeError: cc.Animation: takes no arguments (new cc.Animation()), was given 5; its " +
     "initialisers take initWithAnimationFrames (3), initWithSpriteFrames (1 to 3)"],
    [function () { return new cc.Texture2D(5); },
     "TypeError: cc.Texture2D: no initialiser of cc.Texture2D takes these arguments " +
     "(initWithImage: wrong number of arguments)"],
    [function () { return new cc.Sprite(5); }, "cc.Sprite: needs a file name"],
    [function () { return new cc.Sprite({}); }, "not object"],
    [function () { return new (cc.Sprite.extend({}))(null); }, "cc.Sprite: needs a file name"],
    [function () { return new cc.MoveTo("x"); },
     "TypeError: cc.MoveTo: takes the arguments of cc.MoveTo.create (2), was given 1; its " +
     "initialisers take initWithDuration (2)"],
    [function () { return new cc.LayerColor(5); },
     "TypeError: cc.LayerColor: no form of cc.LayerColor.create takes these arguments"],
    [function () { return new cc.Sequence(1, 2); },
     "TypeError: cc.Sequence: cc.Sequence.create refused the arguments: Invalid Native Object"],
    [function () { return new cc.Spawn(delay(1), null); },
     "TypeError: cc.Spawn: cc.Spawn.create refused the arguments: Invalid Native Object"],
    [function () { return new cc.Sequence([]); },
     "TypeError: cc.Sequence: cc.Sequence.create refused the arguments: Error processing " +
     "arguments"],
    [function () { return new cc.Menu(new cc.Node()); },
     "cc.Menu: entry 0 must be a cc.MenuItem, not a Node"],
    [function () { return new cc.FadeIn(1, 2); },
     "TypeError: cc.FadeIn: takes the arguments of cc.FadeIn.create (1), was given 2"],
    [function () { return new cc.MenuItemToggle(function () {}); },
     "cc.MenuItemToggle: needs at least one item"],
    [function () { return new cc.MenuItemToggle(new cc.MenuItemFont("a"), function () {}, {}, 3); },
     "cc.MenuItemToggle: only a target may follow the callback"],
    [function () { return new cc.MenuItemToggle([5]); },
     "cc.MenuItemToggle: entry 0 must be a cc.MenuItem, not number"],
    [function () { return new ccui.TextBMFont("AB"); },
     "TypeError: ccui.TextBMFont: takes the arguments of ccui.TextBMFont.create (0 or 2), was " +
     "given 1"],
    [function () { return new ccui.TextAtlas("12", CARD); },
     "TypeError: ccui.TextAtlas: takes the arguments of ccui.TextAtlas.create (0 or 5), was " +
     "given 2"],
    [function () { return new ccui.LoadingBar(CARD, 0, 5, 1); },
     "TypeError: ccui.LoadingBar: takes the arguments of ccui.LoadingBar.create (0 to 3), was " +
     "given 4"],
    [function () { return new cc.MenuItemFont("x", 5); },
     "cc.MenuItemFont: the callback must be a function, not number"],
    [function () { return new cc.DrawNode(1, 2); },
     "TypeError: cc.DrawNode: takes a line width or nothing (new cc.DrawNode(width)), was given 2"],
    [function () { return new cc.DrawNode("wide"); },
     "js_mosaic_DrawNode_constructor : Error processing arguments"],
    [function () { return new ccui.Text(5); },
     "TypeError: ccui.Text: takes the arguments of ccui.Text.create (0 or 3), was given 1"],
    [function () { return new ccui.Slider(CARD); },
     "TypeError: ccui.Slider: takes the arguments of ccui.Slider.create (0, 2 or 3), was given 1"],
    // An undefined argument is named, by position, class and function.
    [function () { return new cc.ProgressTo(2, undefined); },
     "TypeError: cc.ProgressTo: cc.ProgressTo.create refused the arguments: Error processing " +
     "arguments: argument 2 of cc.ProgressTo.create is undefined"],
    [function () { return new cc.TransitionFade(0.3, undefined); },
     "TypeError: cc.TransitionFade: no form of cc.TransitionFade.create takes these arguments " +
     "(argument 2 is undefined)"],
    [function () { return cc.MoveTo.create(2, undefined); },
     "js_mosaic_MoveTo_create : wrong number of arguments: argument 2 of cc.MoveTo.create is " +
     "undefined"],
    [function () { return cc.TransitionFade.create(0.3, new cc.Scene(), undefined); },
     "js_mosaic_TransitionFade_create : wrong number of arguments: argument 3 of " +
     "cc.TransitionFade.create is undefined"],
].forEach(function (c) {
    var raised = errorOf(c[0]);
    assert(raised !== null && raised.indexOf(c[1]) >= 0, c[0] + " raised " + raised);
});

// A widget whose constructor refused its arguments before any init ran is
// still usable where the script keeps it: a "ctor" call on an object it
// holds, or a subclass whose ctor catches its _super's error.
[
    ["ImageView", function (w) { w.loadTexture(CARD); }],
    ["Slider", function (w) { w.loadBarTexture(CARD); }],
    ["Text", function (w) { w.disableEffect(); }],
    ["TextAtlas", function (w) { w.getString(); }],
    ["TextBMFont", function (w) { w.getStringLength(); }],
].forEach(function (c) {
    var held = new ccui[c[0]]();
    assert(errorOf(function () { held.ctor({}); }) !== null, c[0] + ".ctor({}) refused nothing");
    c[1](held);
    assert(held.getVirtualRenderer() !== null, c[0] + " kept after a refused ctor has no renderer");
    var Sub = ccui[c[0]].extend({ ctor: function () { try { this._super({}); } catch (e) {} } });
    var sub = new Sub();
    c[1](sub);
    assert(sub.getVirtualRenderer() !== null,
           c[0] + " subclass after a refused _super has no renderer");
});
