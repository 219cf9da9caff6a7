// Script subclasses of the extendable classes: extend comes from the
// start-up scripts' class system, ctor binds a new native to the object.
var extendable = ["Node", "NodeRGBA", "Scene", "Component", "Sprite", "SpriteFrame",
                  "AnimationFrame",
                  "Animation", "AnimationCache"];
var fixed = ["Texture2D", "Touch", "Event", "EventTouch", "ComponentContainer", "GLView",
             "Director", "Image",
             "GLProgramState", "SpriteFrameCache", "ComponentJS"];
extendable.forEach(function (name) {
    assertEqual(typeof cc[name].extend, "function", "cc." + name + ".extend");
    assert(Object.prototype.hasOwnProperty.call(cc[name].prototype, "ctor"),
           "cc." + name + " has a ctor row");
});
fixed.forEach(function (name) {
    assert(!Object.prototype.hasOwnProperty.call(cc[name], "extend"),
           "cc." + name + " has no extend of its own");
});

// Each subclass instance gets a native of its class through ctor, and the
// bound methods reach it.
var made = {
    Node: function (o) { o.setTag(5); return o.getTag() === 5; },
    NodeRGBA: function (o) { o.setOpacity(9); return o.getOpacity() === 9; },
    Scene: function (o) { return o.initWithSize({width: 4, height: 3}) &&
                                 o.getContentSize().width === 4; },
    Component: function (o) { o.setName("c"); return o.getName() === "c"; },
    Sprite: function (o) { o.setFlippedY(true); return o.isFlippedY(); },
    SpriteFrame: function (o) { o.setRotated(true); return o.isRotated(); },
    AnimationFrame: function (o) { o.setDelayUnits(3); return o.getDelayUnits() === 3; },
    Animation: function (o) { o.setLoops(2); return o.getLoops() === 2; },
    AnimationCache: function (o) { return o.getAnimation("none") === null; },
};
extendable.forEach(function (name) {
    var calledCtor = 0;
    var Sub = cc[name].extend({
        ctor: function () {
            this._super();
            calledCtor += 1;
        },
        extra: function () { return name; },
    });
    var o = new Sub();
    assertEqual(calledCtor, 1, name + ": the script ctor ran once");
    assert(o instanceof cc[name], name + ": an instance of the bound class");
    assertEqual(o.extra(), name, name + ": the subclass's own method");
    assert(made[name](o), name + ": the bound methods reach the native");
});

// A subclass override of a bound method wins for script calls; _super
// reaches the bound one.
var Tagged = cc.Node.extend({
    setTag: function (t) { this._super(t * 2); },
});
var t = new Tagged();
t.setTag(4);
assertEqual(t.getTag(), 8);
