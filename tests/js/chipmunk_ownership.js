// The cp objects a script makes own their natives: dropped and collected,
// they free them, in whatever order the collector finalizes them, and never
// under a shape, joint or space that still names them. Run under the
// sanitizers, a leak or a use after free fails the run.

var zero = {x: 0, y: 0};
var square = [-1, -1, -1, 1, 1, 1, 1, -1];

// A shape or joint keeps its body: the body's object may go first.
var keptShape = (function () { return new cp.CircleShape(new cp.Body(2, 1), 1, zero); })();
var keptJoint = (
    function () { return new cp.PinJoint(new cp.Body(3, 1), new cp.Body(4, 1), zero, zero); })();
forceGC();
assertEqual(keptShape.getBody().getMass(), 2, "a kept shape's body outlives its own object");
assertEqual(keptJoint.getBodyA().getMass() + keptJoint.getBodyB().getMass(), 7,
            "a kept joint's two bodies");
// The body's new object owns it again, and its identity holds while kept.
var adopted = keptShape.getBody();
forceGC();
assert(keptShape.getBody() === adopted, "one object per body");
keptShape = keptJoint = adopted = null;

// Bodies, shapes and joints in no space, some static bodies.
(function () {
    for (var i = 0; i < 20; ++i) {
        var body = new cp.Body(1, 1);
        new cp.CircleShape(body, 1, zero);
        new cp.PolyShape(body, square, zero);
        new cp.PinJoint(body, new cp.Body(1, 1), zero, zero);
        new cp.Body(Infinity, Infinity);
    }
})();

// A space that lives on: its members stay while in it. A body taken out of
// it while its shape stays in goes only after the shape.
var space = new cp.Space();
space.setGravity({x: 0, y: -10});
var ground = space.addShape(
    new cp.SegmentShape(space.getStaticBody(), {x: -50, y: 0}, {x: 50, y: 0}, 0));
(function () {
    for (var i = 0; i < 10; ++i) {
        var body = space.addBody(new cp.Body(1, 1));
        body.setPosition({x: i * 3 - 15, y: 2});
        space.addShape(new cp.CircleShape(body, 1, zero));
        if (i % 2) space.addConstraint(
            new cp.PivotJoint(body, space.getStaticBody(), {x: i * 3 - 15, y: 5}));
    }
})();
for (var i = 0; i < 30; ++i) space.step(1 / 60);
forceGC();
var bodies = 0;
space.eachBody(function (b) { b.getPosition(); ++bodies; });
assertEqual(bodies, 10, "the members of a live space stay");
var loose = [];
space.eachShape(function (s) {
    var joined = false;
    if (s !== ground) s.getBody().eachConstraint(function () { joined = true; });
    if (s !== ground && !joined) loose.push(s);
});
assertEqual(loose.length, 5, "the circles of bodies without a joint");
(function () {
    loose.forEach(function (s) { space.removeBody(s.getBody()); });
})();
forceGC();
space.step(1 / 60);
loose.forEach(function (s) {
    assertEqual(s.getBody().getMass(), 1, "a removed body stays under its shape");
});
loose.forEach(function (s) { space.removeShape(s); });
loose = null;
forceGC();
var shapes = 0;
space.eachShape(function () { ++shapes; });
assertEqual(shapes, 6, "the ground and the circles of the joined bodies");

// Spaces dropped with their members still in them.
(function () {
    for (var i = 0; i < 5; ++i) {
        var s = new cp.Space();
        var body = s.addBody(new cp.Body(1, 1));
        s.addShape(new cp.CircleShape(body, 1, zero));
        s.addShape(new cp.PolyShape(s.getStaticBody(), square, {x: 0, y: -5}));
        s.addConstraint(new cp.SlideJoint(body, s.getStaticBody(), zero, zero, 0, 5));
        s.addBody(new cp.Body(Infinity, Infinity));
        s.step(1 / 60);
    }
})();
forceGC();
forceGC();

// init makes a space again: what it held from its first making goes.
var again = new cp.Space();
for (i = 0; i < 3; ++i) assert(again.init() === again, "init returns the space");
again.setGravity({x: 0, y: -10});
var falling = again.addBody(new cp.Body(1, 1));
again.addShape(new cp.CircleShape(falling, 1, zero));
for (i = 0; i < 3; ++i) again.step(1 / 60);
assert(falling.getPosition().y < 0, "the space made again steps");

// What is left when the script host ends (the space above and its members)
// is freed as the context goes, in any order.
