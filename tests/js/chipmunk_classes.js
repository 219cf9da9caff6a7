// The cp classes: construction and refusal, identity and ownership of the
// script objects, a collision simulation with its handler callbacks,
// queries, post-step callbacks, user data, polygons, arbiters that do not
// outlive their callback, destroyed objects, and the physics nodes.

var thrown = require("lib/thrown.js");

var zero = {x: 0, y: 0};
var GONE = "Error processing arguments: this cp object was freed or destroyed";

// --- Constructors ---------------------------------------------------------------------
[
    ["new cp.Constraint()", function () { return new cp.Constraint(); },
     "cp.Constraint cannot be constructed with new"],
    ["new cp.Constraint(1)", function () { return new cp.Constraint(1); },
     "cp.Constraint cannot be constructed with new"],
    ["new cp.Arbiter()", function () { return new cp.Arbiter(); },
     "cp.Arbiter cannot be constructed with new"],
    ["new cp.Shape()", function () { return new cp.Shape(); },
     "cp.Shape cannot be constructed with new"],
    ["new cp.Space(1)", function () { return new cp.Space(1); }, "Invalid number of arguments"],
    ["new cp.Body(1)", function () { return new cp.Body(1); }, "Invalid number of arguments"],
    ["new cp.PinJoint(a, b, v)",
     function () { return new cp.PinJoint(new cp.Body(1, 1), new cp.Body(1, 1), zero); },
     "Invalid number of arguments"],
    ["a null body",
     function () { return new cp.SlideJoint(new cp.Body(1, 1), null, zero, zero, 0, 1); },
     "Error processing arguments: an argument is no cp object"],
    ["a shape where a body goes", function () {
        var b = new cp.Body(1, 1);
        return new cp.CircleShape(new cp.CircleShape(b, 1, zero), 1, zero);
    }, "Error processing arguments: a cp object is of another kind"],
    ["an odd vertex list",
     function () { return new cp.PolyShape(new cp.Body(1, 1), [0, 0, 1], zero); },
     "Array lenght should be even"],
    ["a NaN joint limit", function () {
        return new cp.SlideJoint(new cp.Body(1, 1), new cp.Body(1, 1), zero, zero, 0, "x");
    },
     "Error processing arguments: a number is NaN or infinite (every number and vector given to " +
     "cp must be finite)"],
    ["new cp.Base()", function () { return new cp.Base(); }, "Invalid arguments. Expecting 1"],
].forEach(function (row) {
    assertEqual(thrown(row[1]), row[2], row[0]);
});

// --- Identity and the class of `this` ---------------------------------------------------
var space = new cp.Space();
var a = new cp.Body(1, 1), b = new cp.Body(1, 1);
var pin = new cp.PinJoint(a, b, zero, {x: 10, y: 0});
assert(pin.getBodyA() === a, "getBodyA is the constructor-made body");
assert(pin.getBodyA() === pin.getBodyA(), "one object per native");
assert(space.getStaticBody() === space.getStaticBody(), "getStaticBody twice");
assertEqual(pin.isPinJoint(), 1, "type tests are numbers");
assertEqual(pin.isSlideJoint(), 0, "isSlideJoint of a pin");
assertEqual(pin.getSpace(), null, "a joint in no space has no space (not a shared null object)");
assertEqual(a.getSpace(), null, "a body in no space");
var pinAsBase = new cp.Base(pin.getHandle());
assertEqual(thrown(function () { cp.PinJoint.prototype.getDist.call(pinAsBase); }),
            "Invalid private object",
    "a cp.Base is not a pin joint");
assertEqual(thrown(function () { cp.PinJoint.prototype.getDist.call({}); }),
            "Invalid private object", "a plain object");
assertEqual(thrown(function () { cp.PinJoint.prototype.getDist.call(5); }), "Invalid jsthis object",
            "a number");
assertEqual(thrown(function () { cp.Body.prototype.getMass.call(pin); }), "Invalid private object",
            "a joint as a body");
assertEqual(thrown(function () { pin.getDist(1); }), "Invalid number of arguments",
            "getDist with an argument");
var h1 = pinAsBase.getHandle(), h2 = pinAsBase.getHandle();
assert(h1 !== h2 && h1[0] === h2[0] && h1[1] === h2[1], "getHandle makes new equal arrays");
pin.setCollideBodies(256);
assertEqual(pin.getCollideBodies(), 0, "256 passes false");
pin.setCollideBodies(true);
assertEqual(pin.getCollideBodies(), 1, "true passes 1");
assert(a.init(1, 2) === a, "init returns this");
assert(space.init() === space, "space init returns this");
pin.destroy();
assertEqual(pin.getBodyB(), b, "destroy of a joint keeps it working");
var staticBody = new cp.Body(Infinity, Infinity);
assertEqual(staticBody.getType(), 2, "static body");
var kinematic = cp.bodyNewKinematic();
assertEqual(cp.bodyGetType(kinematic), 1, "kinematic body");
cp.bodyFree(kinematic);
assertEqual(a.getType(), 0, "dynamic body");

// --- A collision simulation: two circles fall onto a segment -------------------------------
space.setGravity({x: 0, y: -100});
var ground = new cp.SegmentShape(space.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 0);
ground.setCollisionType(2);
ground.setFriction(1);
space.addShape(ground);
function ball(x, y, type) {
    var body = new cp.Body(1, cp.momentForCircle(1, 0, 5, zero));
    body.setPosition({x: x, y: y});
    assert(space.addBody(body) === body, "addBody returns its argument");
    var shape = new cp.CircleShape(body, 5, zero);
    shape.setCollisionType(type);
    shape.setFriction(1);
    space.addShape(shape);
    return {body: body, shape: shape};
}
var left = ball(-20, 20, 1), right = ball(20, 40, 3);
var events = [];
var arbiters = [];
space.addCollisionHandler(2, 1,
    function (arb, sp) {
        events.push("begin");
        assert(sp === space, "the method form hands the cp.Space itself");
        assert(this === space, "this is the space");
        assertEqual(arb.getCount(), 1, "one contact");
        assert(arb.getBodies()[0] === space.getStaticBody() ||
               arb.getBodies()[1] === space.getStaticBody(),
            "the ground's body");
        assertEqual(sp.isLocked(), 1, "locked inside the step");
        assertEqual(thrown(function () { sp.addBody(new cp.Body(1, 1)); }),
                    "Error processing arguments: the space is locked while it steps or walks " +
                    "its members (this came from one of its collision callbacks or an " +
                    "eachBody/eachShape/eachConstraint function): make the change from a " +
                    "post-step callback, space.addPostStepCallback(function () { ... })",
            "adding inside a callback");
        assertEqual(thrown(function () { arb.getDepth(arb.getCount()); }),
                    "Error processing arguments: the contact index is outside the arbiter's " +
                    "contacts",
            "contact index out of range");
        arbiters.push(arb);
        return 0;
    },
    function () { events.push("pre"); },
    null,
    function () { events.push("separate"); });
var defaultCalls = 0;
space.setDefaultCollisionHandler(function () { ++defaultCalls; return false; }, null, null, null);
var handleCalls = [];
cp.spaceAddCollisionHandler(space.getHandle(), 3, 2, function (arbHandle, spaceHandle) {
    handleCalls.push(arbHandle instanceof Uint32Array && spaceHandle instanceof Uint32Array);
    return false;
}, null, null, null);
for (var i = 0; i < 90; ++i) space.step(1 / 60);
assertEqual(events[0], "begin", "begin first");
assertEqual(events[1], "pre", "then pre-solve");
assert(events.indexOf("separate") < 0, "still touching");
assertEqual(defaultCalls, 0, "every pair had its own handler");
assert(left.body.getPosition().y > 4 && left.body.getPosition().y < 6,
       "returning 0 lets the ball rest on the ground");
assert(handleCalls.length > 0 && handleCalls.every(function (v) { return v; }),
       "the function form hands new arrays");
assert(right.body.getPosition().y < -1, "false from begin rejects: the ball falls through");
assertEqual(thrown(function () { arbiters[0].getCount(); }), GONE,
    "an arbiter kept past its callback names nothing");
// (1, 2) and (2, 1) are one key: removing (1, 2) removes the handler of (2, 1).
space.removeCollisionHandler(1, 2);
left.body.setPosition({x: -20, y: 20});
left.body.setVelocity(zero);
for (i = 0; i < 90; ++i) space.step(1 / 60);
assert(left.body.getPosition().y > 4, "a removed handler collides normally");
var beforeSeparate = events.length;
left.body.setPosition({x: -20, y: 60});
space.reindexShapesForBody(left.body);
space.step(1 / 60);
assertEqual(events.length, beforeSeparate, "the removed handler is not called");

// Post-step callbacks, iteration and queries.
var post = 0;
var tick = function () { ++post; };
space.addPostStepCallback(tick);
space.addPostStepCallback(tick);
space.step(1 / 60);
assertEqual(post, 2, "two registrations run twice");
var shapes = [];
space.eachShape(function (s) { shapes.push(s); });
assertEqual(shapes.length, 3, "every bound shape");
assert(shapes.indexOf(ground) >= 0, "the ground is among them");
var bodies = [];
space.eachBody(function (body) { bodies.push(body); });
assertEqual(bodies.length, 2, "the two balls");
var unbound = cp.spaceNew();
var unboundCircle = cp.circleShapeNew(cp.spaceGetStaticBody(unbound), 1, zero);
cp.spaceAddShape(unbound, unboundCircle);
var seen = 0;
new cp.Base(unbound);
assertEqual(thrown(function () {
    cp.Space.prototype.eachShape.call(new cp.Base(unbound), function () { ++seen; });
}),
    "Invalid private object", "eachShape needs a cp.Space");
// Handles made through the C functions are the script's to free.
cp.spaceRemoveShape(unbound, unboundCircle);
cp.shapeFree(unboundCircle);
cp.spaceFree(unbound);
var hit = space.segmentQueryFirst({x: -20, y: 100}, {x: -20, y: -100}, 0,
                                  {group: 0, categories: 4294967295, mask: 4294967295});
assert(hit.shape === left.shape, "the first shape hit");
assert(hit.p === hit.point && hit.n === hit.normal && hit.t === hit.alpha, "aliases");
assertEqual(space.segmentQueryFirst({x: 500, y: 100}, {x: 500, y: 90}, 0,
                                    {group: 0, categories: 1, mask: 1}), null, "a miss");
assertEqual(thrown(function () { space.segmentQueryFirst({x: 0, y: 0}, {x: 1, y: 1}); }),
            "Not a valid JS object",
    "missing radius and filter");
var near = space.pointQueryNearest({x: -20, y: 80}, 100,
                                   {group: 0, categories: 4294967295, mask: 4294967295});
assert(near.shape === left.shape && near.d === near.distance && near.p === near.point,
       "nearest shape");
var miss = ground.segmentQuery({x: 200, y: 50}, {x: 300, y: 50});
assertEqual(miss.shape, null, "a missing segment query has no shape");
assert(ground.segmentQuery({x: 0, y: 9}, {x: 0, y: 8}).shape === ground,
       "the default radius is 10");
assertEqual(ground.segmentQuery({x: 0, y: 9}, {x: 0, y: 8}, 0).shape, null,
            "with radius 0 the same segment misses");

// --- Members, removal and locking -----------------------------------------------------
space.removeShape(right.shape);
space.removeBody(right.body);
assertEqual(thrown(function () { space.removeBody(right.body); }),
            "Error processing arguments: the body is not in this space",
            "removed twice");
assertEqual(space.containsBody(right.body), 0, "contains is a number");

// --- User data, polygons -------------------------------------------------------------
var data = {name: "ball"};
cp.bodySetUserData(left.body.getHandle(), data);
assert(cp.bodyGetUserData(left.body.getHandle()) === data, "the same object back");
cp.bodySetUserData(left.body.getHandle(), null);
assertEqual(cp.bodyGetUserData(left.body.getHandle()), null, "cleared");
var polyBody = new cp.Body(1, 1);
var tri = new cp.PolyShape(polyBody, [0, 0, 10, 0, 0, 10], {x: 5, y: 5});
assertEqual(tri.getVerts().join(","), "5,5,15,5,5,15", "the triangle moved by the offset");
assertEqual(tri.getCount(), 3, "three vertices");
var octagon = [];
for (i = 0; i < 8; ++i) octagon.push(10 * Math.cos(i * Math.PI / 4),
                                     10 * Math.sin(i * Math.PI / 4));
var oct = new cp.PolyShape(polyBody, octagon, {a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0}, 0);
assertEqual(oct.getCount(), 8, "eight vertices");
oct.destroy();
assertEqual(thrown(function () { oct.getCount(); }), GONE,
            "a destroyed poly is refused");
assertEqual(thrown(function () { oct.destroy(); }), GONE,
            "destroyed twice");
var circleShape = new cp.CircleShape(polyBody, 1, zero);
circleShape.destroy();
assertEqual(circleShape.getRadius(), 1, "destroy of a circle releases nothing");
assertEqual(cp.momentForSegment(0.5, zero, {x: 1, y: 0}),
            cp.momentForSegment(0.5, zero, {x: 1, y: 0}, 0), "radius 0");

// --- Physics nodes -----------------------------------------------------------------
assertEqual(thrown(function () { cc.PhysicsSprite.create(); }), "Invalid number of arguments",
            "create() is catchable");
assertEqual(thrown(function () { cc.PhysicsSprite.create("a", cc.rect(0, 0, 1, 1), 3); }),
            "Invalid number of arguments",
    "three arguments");
assertEqual(cc.PhysicsSprite.create("no/such/image.png"), null, "an image that does not load");
assertEqual(cc.PhysicsSprite.createWithSpriteFrameName("no such frame"), null, "an unknown frame");
assertEqual(thrown(function () { cc.PhysicsSprite.createWithSpriteFrameName("a", "b"); }),
    "wrong number of arguments: 2, was expecting 1", "frame name count");
var sprite = new cc.PhysicsSprite();
assertEqual(sprite.isDirty(), true, "always dirty");
assertEqual(sprite.getCPBody(), null, "no body");
sprite._setCPBody(left.body.getHandle());
assert(sprite.getCPBody() === left.body, "the body's own object");
assertEqual(thrown(function () { sprite._setCPBody(new Uint32Array([0, 0x1000])); }),
            "Error processing arguments: the handle names no live cp.Body " +
            "(give body.getHandle())",
    "a forged body");
sprite.setIgnoreBodyRotation();
assertEqual(sprite.getIgnoreBodyRotation(), false, "missing flag is false");
var debugNode = new cc.PhysicsDebugNode();
assertEqual(Array.prototype.join.call(debugNode.getSpace()), "0,0", "no space");
var drawn = cc.PhysicsDebugNode._create(space.getHandle());
assertEqual(drawn.getSpace()[1], space.getHandle()[1], "the node's space");
var Sub = cc.PhysicsSprite.extend(
    {ctor: function () { cc.PhysicsSprite.prototype.ctor.call(this); this.made = true; }});
var sub = new Sub();
assert(sub.made && sub.isDirty(), "a subclass made with extend has its native");
