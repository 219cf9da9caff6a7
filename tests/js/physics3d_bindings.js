// The 3D physics classes under "jsb" as scripts see them: the class tables,
// the error texts, the argument kinds (point lists, descriptions, bodies),
// the guards against missing Bullet objects, nulls and bad indices, and a
// real Bullet world stepped from the script (a falling box, its collision
// callback, ray casts).
var classTable = require("lib/class_table.js");
var thrown = require("lib/thrown.js");

var P = "js_mosaic_physics3d_";
function processing(fn) { return P + fn + " : Error processing arguments"; }
function shortCount(fn) { return P + fn + " : wrong number of arguments"; }
var ident = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
function count(fn, got, expected) {
    return P + fn + " : wrong number of arguments: " + got + ", was expecting " + expected;
}

// --- class tables -----------------------------------------------------------

var sliderMethods = ("setPoweredAngMotor/1 getDampingLimAng/0 setRestitutionOrthoLin/1 " +
                     "setRestitutionDirLin/1 getLinearPos/0 getFrameOffsetA/0 getFrameOffsetB/0 " +
                     "setPoweredLinMotor/1 getDampingDirAng/0 getRestitutionLimLin/0 " +
                     "getSoftnessOrthoAng/0 setSoftnessOrthoLin/1 setSoftnessLimLin/1 " +
                     "getAngularPos/0 setRestitutionLimAng/1 setUpperLinLimit/1 " +
                     "setDampingDirLin/1 getUpperAngLimit/0 getDampingDirLin/0 " +
                     "getSoftnessDirAng/0 getPoweredAngMotor/0 setLowerAngLimit/1 " +
                     "setUpperAngLimit/1 setTargetLinMotorVelocity/1 setDampingLimAng/1 " +
                     "getRestitutionLimAng/0 getUseFrameOffset/0 getSoftnessOrthoLin/0 " +
                     "getDampingOrthoAng/0 setUseFrameOffset/1 setLowerLinLimit/1 " +
                     "getRestitutionDirLin/0 getTargetLinMotorVelocity/0 getLowerLinLimit/0 " +
                     "getSoftnessLimLin/0 setDampingOrthoAng/1 setSoftnessDirAng/1 " +
                     "getPoweredLinMotor/0 setRestitutionOrthoAng/1 setDampingDirAng/1 " +
                     "setFrames/2 getRestitutionOrthoAng/0 getMaxAngMotorForce/0 " +
                     "getDampingOrthoLin/0 getUpperLinLimit/0 setMaxLinMotorForce/1 " +
                     "getRestitutionOrthoLin/0 setTargetAngMotorVelocity/1 getSoftnessLimAng/0 " +
                     "setRestitutionDirAng/1 getDampingLimLin/0 getLowerAngLimit/0 " +
                     "getRestitutionDirAng/0 getTargetAngMotorVelocity/0 setRestitutionLimLin/1 " +
                     "getMaxLinMotorForce/0 setDampingOrthoLin/1 setSoftnessOrthoAng/1 " +
                     "setDampingLimLin/1 setSoftnessDirLin/1 setMaxAngMotorForce/1 " +
                     "getSoftnessDirLin/0 setSoftnessLimAng/1 getUseLinearReferenceFrameA/0");

var classes = [
    {name: "Physics3DConstraint", extend: false, parent: null,
     methods: "setEnabled/1 setBreakingImpulse/1 getUserData/0 getBreakingImpulse/0 getBodyA/0 " +
              "isEnabled/0 getOverrideNumSolverIterations/0 getBodyB/0 " +
              "setOverrideNumSolverIterations/1 getConstraintType/0 setUserData/1 " +
              "getbtContraint/0", statics: ""},
    {name: "Physics3D6DofConstraint", extend: false, parent: "jsb.Physics3DConstraint",
     methods: "setLinearLowerLimit/1 getLinearLowerLimit/0 getAngularUpperLimit/0 " +
              "getUseFrameOffset/0 getLinearUpperLimit/0 setAngularLowerLimit/1 isLimited/1 " +
              "setUseFrameOffset/1 setLinearUpperLimit/1 getAngularLowerLimit/0 " +
              "setAngularUpperLimit/1", statics: "create/3"},
    {name: "Physics3DObject", extend: false, parent: null,
     methods: "setUserData/1 getUserData/0 getObjType/0 setPhysicsWorld/1 getWorldTransform/0 " +
              "getPhysicsWorld/0 setMask/1 getCollisionCallback/0 getMask/0 " +
              "needCollisionCallback/0 setCollisionCallback/2",
     statics: ""},
    {name: "Physics3DRigidBody", extend: false, parent: "jsb.Physics3DObject",
     methods: "setGravity/1 getFriction/0 setAngularFactor/1 addConstraint/1 getRigidBody/0 " +
              "getTotalForce/0 getConstraintCount/0 applyCentralForce/1 setMassProps/2 " +
              "setFriction/1 setKinematic/1 setDamping/2 applyImpulse/2 isKinematic/0 " +
              "applyTorque/1 setCcdMotionThreshold/1 setRollingFriction/1 " +
              "getCcdMotionThreshold/0 getLinearFactor/0 applyDamping/1 getAngularVelocity/0 " +
              "init/1 applyTorqueImpulse/1 setActive/1 setLinearFactor/1 setLinearVelocity/1 " +
              "getLinearVelocity/0 setCcdSweptSphereRadius/1 applyForce/2 setAngularVelocity/1 " +
              "applyCentralImpulse/1 getGravity/0 getRollingFriction/0 " +
              "setCenterOfMassTransform/1 setInvInertiaDiagLocal/1 removeConstraint/1 " +
              "getTotalTorque/0 getInvMass/0 getConstraint/1 getRestitution/0 " +
              "getCcdSweptSphereRadius/0 getHitFraction/0 getAngularDamping/0 " +
              "getInvInertiaDiagLocal/0 getCenterOfMassTransform/0 getAngularFactor/0 " +
              "setRestitution/1 setHitFraction/1 getLinearDamping/0", statics: "create/1"},
    {name: "Physics3DWorld", extend: false, parent: null,
     methods: "setGravity/1 stepSimulate/1 needCollisionChecking/0 collisionChecking/0 " +
              "setGhostPairCallback/0 init/1 removeAllPhysics3DObjects/0 isDebugDrawEnabled/0 " +
              "removeAllPhysics3DConstraints/0 getGravity/0 removePhysics3DConstraint/1 " +
              "addPhysics3DObject/1 setDebugDrawEnable/1 removePhysics3DObject/1 " +
              "getPhysicsObject/1 addPhysics3DConstraint/1 debugDraw/1 sweepShape/4 " +
              "rayCast/2", statics: "create/1"},
    {name: "Physics3DSliderConstraint", extend: false, parent: "jsb.Physics3DConstraint",
     methods: sliderMethods,
     statics: "create/5"},
    {name: "Physics3DComponent", extend: false, parent: "cc.Component",
     methods: "syncNodeToPhysics/0 addToPhysicsWorld/1 syncPhysicsToNode/0 getPhysics3DObject/0 " +
              "setPhysics3DObject/1 setSyncFlag/1 setTransformInPhysics/2",
     statics: "create/0 getPhysics3DComponentName/0"},
    {name: "Physics3DConeTwistConstraint", extend: false, parent: "jsb.Physics3DConstraint",
     methods: "getBFrame/0 setFixThresh/1 getFrameOffsetB/0 getFrameOffsetA/0 getFixThresh/0 " +
              "getSwingSpan2/0 getSwingSpan1/0 setMaxMotorImpulse/1 setFrames/2 getTwistAngle/0 " +
              "GetPointForAngle/2 setMaxMotorImpulseNormalized/1 getTwistSpan/0 setDamping/1 " +
              "setLimit/3 getAFrame/0 enableMotor/1",
     statics: "create/2"},
    {name: "Physics3DPointToPointConstraint", extend: false, parent: "jsb.Physics3DConstraint",
     methods: "getPivotPointInA/0 getPivotPointInB/0 init/2 setPivotPointInA/1 setPivotPointInB/1",
     statics: "create/2"},
    // The 3D module gives the physics sprite its jsb.Sprite3D parent; without it the sprite is a
    // node.
    {name: "PhysicsSprite3D", extend: false, parent: jsb.Sprite3D ? "jsb.Sprite3D" : "cc.Node",
     methods: "syncNodeToPhysics/0 syncPhysicsToNode/0 getPhysicsObj/0 setSyncFlag/1",
     statics: "create/2"},
    {name: "Physics3DHingeConstraint", extend: false, parent: "jsb.Physics3DConstraint",
     methods: "getHingeAngle/0 getMotorTargetVelosity/0 getFrameOffsetA/0 getFrameOffsetB/0 " +
              "setMaxMotorImpulse/1 enableAngularMotor/3 getUpperLimit/0 getMaxMotorImpulse/0 " +
              "getLowerLimit/0 setUseFrameOffset/1 getEnableAngularMotor/0 enableMotor/1 " +
              "getBFrame/0 setFrames/2 getUseFrameOffset/0 setAngularOnly/1 setLimit/2 " +
              "setMotorTarget/2 getAngularOnly/0 setAxis/1 getAFrame/0",
     statics: "create/2"},
    {name: "Physics3DShape", extend: false, parent: null,
     methods: "initConvexHull/2 getbtShape/0 initSphere/1 initBox/1 initCapsule/2 initCylinder/2 " +
              "getShapeType/0 initMesh/2 initHeightfield/8",
     statics: "createBox/1 createCylinder/2 createConvexHull/2 createCapsule/2 createSphere/1 " +
              "createMesh/2 createHeightfield/8"}
];

classes.forEach(function (c) {
    var found = classTable.check("jsb", c);
    if (!found) return;
    classTable.parse(c.statics).forEach(function (r) {
        assertEqual(typeof found.ctor[r.name], "function", c.name + "." + r.name);
        if (typeof found.ctor[r.name] === "function")
            assertEqual(found.ctor[r.name].length, r.length, c.name + "." + r.name + ".length");
    });
});

// --- construction -----------------------------------------------------------

assertEqual(thrown(function () { new jsb.Physics3DObject(); }),
            "jsb.Physics3DObject cannot be constructed with new",
            "an abstract class");
assertEqual(thrown(function () { new jsb.Physics3DConstraint(); }),
            "jsb.Physics3DConstraint cannot be constructed with new");
[["Physics3DShape", 0], ["Physics3DPointToPointConstraint", 1], ["Physics3DHingeConstraint", 2],
 ["Physics3DSliderConstraint", 3], ["Physics3DConeTwistConstraint", 4],
 ["Physics3D6DofConstraint", 5]]
    .forEach(function (r) {
        var made = new jsb[r[0]]();
        assert(made instanceof jsb[r[0]], "new " + r[0]);
        var type = r[0] === "Physics3DShape" ? made.getShapeType() : made.getConstraintType();
        assertEqual(type, r[1], r[0] + " type of a new object");
    });

// "_ctor" sees the constructor's arguments.
var seen = null;
jsb.Physics3DShape.prototype._ctor = function (a, b) { seen = [a, b]; };
new jsb.Physics3DShape(3, "x");
delete jsb.Physics3DShape.prototype._ctor;
assertEqual(seen, [3, "x"], "_ctor got the arguments");

// --- the wrapper's error texts ----------------------------------------------

var shape = new jsb.Physics3DShape();
var body = new jsb.Physics3DRigidBody();
var capsuleSecond = 0;
[
    ["unbound this", function () { Object.create(jsb.Physics3DShape.prototype).getShapeType(); },
     P + "Physics3DShape_getShapeType : Invalid Native Object"],
    ["method count", function () { shape.initSphere(); }, count("Physics3DShape_initSphere", 0, 1)],
    ["static count", function () { jsb.Physics3DShape.createSphere(); },
     shortCount("Physics3DShape_createSphere")],
    ["NaN string", function () { shape.initSphere("abc"); },
     processing("Physics3DShape_initSphere")],
    ["undefined number", function () { shape.initSphere(undefined); },
     processing("Physics3DShape_initSphere") +
     ": argument 1 of jsb.Physics3DShape.initSphere is undefined"],
    ["second argument still converted", function () {
        shape.initCapsule("x", {valueOf: function () { ++capsuleSecond; return 1; }});
    }, processing("Physics3DShape_initCapsule")],
    ["object argument without a native", function () { body.setPhysicsWorld({}); },
     "Invalid Native Object"],
    ["number as object", function () { body.setPhysicsWorld(5); },
     processing("Physics3DObject_setPhysicsWorld")],
    ["setUserData never converts", function () { body.setUserData(1); },
     processing("Physics3DObject_setUserData")],
    ["extra arguments refused", function () { body.getMask(1); },
     count("Physics3DObject_getMask", 1, 0)],
    ["overload no form", function () { body.setAngularFactor(); },
     shortCount("Physics3DRigidBody_setAngularFactor")],
    ["setDamping count", function () { body.setDamping(1); },
     count("Physics3DRigidBody_setDamping", 1, 2)],
    ["constraint setUserData", function () { new jsb.Physics3DHingeConstraint().setUserData(1); },
     processing("Physics3DConstraint_setUserData")],
    ["constraint setUserData count",
     function () { new jsb.Physics3DHingeConstraint().setUserData(); },
     count("Physics3DConstraint_setUserData", 0, 1)],
    ["world init", function () { new jsb.Physics3DWorld().init({}); },
     processing("Physics3DWorld_init")],
    ["world create", function () { jsb.Physics3DWorld.create({}); },
     processing("Physics3DWorld_create")],
    ["world create count", function () { jsb.Physics3DWorld.create(); },
     shortCount("Physics3DWorld_create")],
    ["sweepShape", function () { new jsb.Physics3DWorld().sweepShape(shape, ident, ident, {}); },
     processing("Physics3DWorld_sweepShape")],
    ["sweepShape unbound shape",
     function () { new jsb.Physics3DWorld().sweepShape({}, ident, ident, {}); },
     "Invalid Native Object"],
    ["addPhysics3DConstraint count",
     function () { new jsb.Physics3DWorld().addPhysics3DConstraint(); },
     count("Physics3DWorld_addPhysics3DConstraint", 0, 1)],
    ["component name count", function () { jsb.Physics3DComponent.getPhysics3DComponentName(1); },
     shortCount("Physics3DComponent_getPhysics3DComponentName")],
    ["component create with a number as translation",
     function () { jsb.Physics3DComponent.create(body, 5); },
     shortCount("Physics3DComponent_create")],
    ["component create of four", function () { jsb.Physics3DComponent.create(1, 2, 3, 4); },
     shortCount("Physics3DComponent_create")],
    ["hinge create of one", function () { jsb.Physics3DHingeConstraint.create(body); },
     shortCount("Physics3DHingeConstraint_create")],
    ["hinge create with a number as pivot", function () {
        jsb.Physics3DHingeConstraint.create(body, 5, {x: 0, y: 1, z: 0});
    }, shortCount("Physics3DHingeConstraint_create")],
    ["hinge getHingeAngle of one",
     function () { new jsb.Physics3DHingeConstraint().getHingeAngle(1); },
     shortCount("Physics3DHingeConstraint_getHingeAngle")],
    ["hinge setMotorTarget of a string",
     function () { new jsb.Physics3DHingeConstraint().setMotorTarget("a", 1); },
     shortCount("Physics3DHingeConstraint_setMotorTarget")],
    ["hinge setLimit of one", function () { new jsb.Physics3DHingeConstraint().setLimit(1); },
     count("Physics3DHingeConstraint_setLimit", 1, 2)],
    ["hinge setLimit of six",
     function () { new jsb.Physics3DHingeConstraint().setLimit(1, 2, 3, 4, 5, 6); },
     count("Physics3DHingeConstraint_setLimit", 6, 2)],
    ["cone setLimit of two", function () { new jsb.Physics3DConeTwistConstraint().setLimit(1, 2); },
     count("Physics3DConeTwistConstraint_setLimit", 2, 3)],
    ["cone create of three", function () { jsb.Physics3DConeTwistConstraint.create(body, [], []); },
     shortCount("Physics3DConeTwistConstraint_create")],
    ["cone GetPointForAngle of one",
     function () { new jsb.Physics3DConeTwistConstraint().GetPointForAngle(1); },
     count("Physics3DConeTwistConstraint_GetPointForAngle", 1, 2)],
    ["slider create of four",
     function () { jsb.Physics3DSliderConstraint.create(body, body, [], []); },
     shortCount("Physics3DSliderConstraint_create")],
    ["slider create with a point as frame", function () {
        jsb.Physics3DSliderConstraint.create(body, body, {x: 0, y: 0, z: 0}, ident, true);
    }, processing("Physics3DSliderConstraint_create")],
    ["slider create with an unbound body", function () {
        jsb.Physics3DSliderConstraint.create(5, {}, ident, ident, true);
    }, "Invalid Native Object"],
    ["point-to-point create with an unbound body", function () {
        jsb.Physics3DPointToPointConstraint.create({}, {x: 0, y: 0, z: 0});
    }, "Invalid Native Object"],
    ["point-to-point create with undefined", function () {
        jsb.Physics3DPointToPointConstraint.create(undefined, {x: 0, y: 0, z: 0});
    }, shortCount("Physics3DPointToPointConstraint_create") +
       ": argument 1 of jsb.Physics3DPointToPointConstraint.create is undefined"],
    ["isLimited of NaN", function () { new jsb.Physics3D6DofConstraint().isLimited(NaN); },
     processing("Physics3D6DofConstraint_isLimited")],
    ["rayCast of one", function () { new jsb.Physics3DWorld().rayCast({x: 0, y: 0, z: 0}); },
     count("Physics3DWorld_rayCast", 1, 2)],
    ["rayCast of numbers", function () { new jsb.Physics3DWorld().rayCast(1, 2); },
     processing("Physics3DWorld_rayCast")],
    ["rayCast unbound", function () { jsb.Physics3DWorld.prototype.rayCast.call({}, 1, 2); },
     P + "Physics3DWorld_rayCast : Invalid Native Object"],
    ["rigid body create count", function () { jsb.Physics3DRigidBody.create(); },
     shortCount("Physics3DRigidBody_create")],
    ["sprite create count", function () { jsb.PhysicsSprite3D.create("a"); },
     shortCount("PhysicsSprite3D_create")],
    ["sprite create bad translation", function () { jsb.PhysicsSprite3D.create("a.obj", {}, 5); },
     processing("PhysicsSprite3D_create")],
    ["collision callback unbound",
     function () { jsb.Physics3DObject.prototype.setCollisionCallback.call({}, f, null); },
     "jsb_mosaic_Physics3DObject_setCollisionCallback : Invalid Native Object"],
    ["collision callback count", function () { body.setCollisionCallback(function () {}); },
     "jsb_mosaic_Physics3DObject_setCollisionCallback : wrong number of arguments: 1, was " +
     "expecting 2"],
    ["collision callback not a function", function () { body.setCollisionCallback(5, null); },
     "jsb_mosaic_Physics3DObject_setCollisionCallback : Error processing arguments"]
].forEach(function (r) { assertEqual(thrown(r[1]), r[2], r[0]); });
function f() {}
assertEqual(capsuleSecond, 1, "initCapsule converted its second argument");

// --- argument kinds -------------------------------------------------------------

assertEqual(shape.initSphere("2"), true, "a numeric string is a number");
assertEqual(shape.getShapeType(), 2, "a sphere");
assertEqual(shape.getbtShape(), null, "no script class stands for a Bullet shape");
assertEqual(new jsb.Physics3DShape().getbtShape(), null);
assertEqual(jsb.Physics3DShape.createBox({x: 2, y: 4, z: 6}).getShapeType(), 1, "createBox");
assertEqual(jsb.Physics3DShape.createCylinder(2, 4).getShapeType(), 3, "createCylinder");
assertEqual(jsb.Physics3DShape.createBox({x: -1, y: 1, z: 1}), null, "a negative box is no shape");
assertEqual(body.getMask(), 4294967295, "the full mask is a double");
assertEqual(body.getObjType(), 0, "an uninitialised body");
assertEqual(body.getUserData(), null);
assertEqual(body.getCollisionCallback(), null);
assertEqual(body.init({}), false, "no shape, no body");
assertEqual(body.init({shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}), mass: 1}), true,
            "init");
assertEqual(body.getObjType(), 1, "an initialised body");
assertEqual(body.getInvMass(), 1, "mass 1");
assertEqual(body.getRigidBody(), null, "no script class stands for a Bullet body");
body.setAngularFactor(0.5);
assertEqual(body.getAngularFactor(), {x: 0.5, y: 0.5, z: 0.5}, "one factor for every axis");
body.setAngularFactor({x: 1, y: 0, z: 1});
assertEqual(body.getAngularFactor(), {x: 1, y: 0, z: 1}, "the vector form");
assertEqual(jsb.Physics3DRigidBody.create({mass: 1}), null, "create without a shape");
assertEqual(jsb.Physics3DRigidBody.create({shape: new cc.Node(), mass: 1}), null,
            "a node is no shape");

// F1: a bound native of another class is no argument of the class asked for.
var node = new cc.Node();
[
    ["Node as constraint", function () { body.addConstraint(node); },
     processing("Physics3DRigidBody_addConstraint")],
    ["Node as object", function () { new jsb.Physics3DWorld().addPhysics3DObject(node); },
     processing("Physics3DWorld_addPhysics3DObject")],
    ["Node as world", function () { body.setPhysicsWorld(node); },
     processing("Physics3DObject_setPhysicsWorld")],
    ["shape as body",
     function () { jsb.Physics3DPointToPointConstraint.create(shape, {x: 0, y: 0, z: 0}); },
     shortCount("Physics3DPointToPointConstraint_create")],
    ["Node as body of the slider", function () {
        jsb.Physics3DSliderConstraint.create(node, node, ident, ident, true);
    }, processing("Physics3DSliderConstraint_create")]
].forEach(function (r) { assertEqual(thrown(r[1]), r[2], r[0]); });

// F2: the hull's points come from the list, the count within it.
var square = [{x: 0, y: 0, z: 0}, {x: 1, y: 0, z: 0}, {x: 0, y: 1, z: 0}, {x: 0, y: 0, z: 1}];
var floats = new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1]);
var FROM_0 = "give a count from 0 to the list's length";
[
    ["array", function () { return jsb.Physics3DShape.createConvexHull(square, 4).getShapeType(); },
     5],
    ["array, fewer",
     function () { return jsb.Physics3DShape.createConvexHull(square, 3).getShapeType(); }, 5],
    ["Float32Array",
     function () { return jsb.Physics3DShape.createConvexHull(floats, 4).getShapeType(); }, 5],
    ["init", function () { return new jsb.Physics3DShape().initConvexHull(floats, 4); }, true],
    ["empty list", function () { return jsb.Physics3DShape.createConvexHull([], 0); }, null],
    ["null count 0 is no list",
     function () { return thrown(function () { jsb.Physics3DShape.createConvexHull(null, 0); }); },
     processing("Physics3DShape_createConvexHull")],
    ["count past the array", function () {
        return thrown(function () { jsb.Physics3DShape.createConvexHull(square, 5); });
    },
     P + "Physics3DShape_createConvexHull : the count 5 passes the list's 4 points: " + FROM_0],
    ["count past the floats", function () {
        return thrown(function () { new jsb.Physics3DShape().initConvexHull(floats, 5); });
    },
     P + "Physics3DShape_initConvexHull : the count 5 passes the list's 4 points: " + FROM_0],
    ["negative count", function () {
        return thrown(function () { jsb.Physics3DShape.createConvexHull(square, -1); });
    },
     P + "Physics3DShape_createConvexHull : the count -1 is below 0: " + FROM_0],
    ["a bound native is no list",
     function () { return thrown(function () { jsb.Physics3DShape.createConvexHull(node, 1); }); },
     processing("Physics3DShape_createConvexHull")],
    ["a non-point element", function () {
        return thrown(function () { jsb.Physics3DShape.createConvexHull([1, 2], 1); });
    },
     processing("Physics3DShape_createConvexHull")]
].forEach(function (r) { assertEqual(r[1](), r[2], "hull: " + r[0]); });

// F19: the mesh and height-field counts are checked against the arrays.
var tri = [{x: 0, y: 0, z: 0}, {x: 1, y: 0, z: 0}, {x: 0, y: 0, z: 1},
           {x: 1, y: 0, z: 0}, {x: 1, y: 0, z: 1}, {x: 0, y: 0, z: 1}];
var grid = [1, 1, 1, 1, 1, 1, 1, 1, 1];
var TRIANGLES = ": three points a triangle, a count from 0 to a third of the list";
[
    ["mesh", function () { return jsb.Physics3DShape.createMesh(tri, 2).getShapeType(); }, 6],
    ["mesh of one", function () { return jsb.Physics3DShape.createMesh(tri, 1).getShapeType(); },
     6],
    ["mesh past the array",
     function () { return thrown(function () { jsb.Physics3DShape.createMesh(tri, 3); }); },
     P + "Physics3dShape_createMesh : the count of 3 triangles asks for 9 points, " +
     "the list holds 6" + TRIANGLES],
    ["mesh negative",
     function () { return thrown(function () { jsb.Physics3DShape.createMesh(tri, -1); }); },
     P + "Physics3dShape_createMesh : the count of -1 triangles is below 0" + TRIANGLES],
    ["mesh count",
     function () { return thrown(function () { jsb.Physics3DShape.createMesh(tri); }); },
     P + "Physics3dShape_createMesh : wrong number of arguments"],
    ["initMesh", function () { return new jsb.Physics3DShape().initMesh(tri, 2); }, true],
    ["initMesh past the array",
     function () { return thrown(function () { new jsb.Physics3DShape().initMesh(tri, 7); }); },
     P + "Physics3DShape_initMesh : the count of 7 triangles asks for 21 points, " +
     "the list holds 6" + TRIANGLES],
    ["initMesh count",
     function () { return thrown(function () { new jsb.Physics3DShape().initMesh(tri); }); },
     P + "Physics3DShape_initMesh : wrong number of arguments"],
    ["initMesh unbound", function () {
        return thrown(function () { jsb.Physics3DShape.prototype.initMesh.call({}, tri, 2); });
    }, P + "Physics3DShape_initMesh : Invalid Native Object"],
    ["heightfield of 8", function () {
        return jsb.Physics3DShape.createHeightfield(3, 3, grid, 1, 0, 2, true,
                                                    false).getShapeType();
    }, 7],
    ["heightfield of 9", function () {
        return jsb.Physics3DShape.createHeightfield(3, 3, grid, 1, 0, 2, true, false,
                                                    true).getShapeType();
    }, 7],
    ["heightfield of bytes", function () {
        return jsb.Physics3DShape.createHeightfield(3, 3, grid, 1, 0, 2, false,
                                                    false).getShapeType();
    }, 7],
    ["heightfield past the samples", function () {
        return thrown(function () {
            jsb.Physics3DShape.createHeightfield(4, 3, grid, 1, 0, 2, true, false);
        });
    }, P + "Physics3DShape_createHeightfield : a 4 x 3 height field needs 12 values, " +
       "the list holds 9: one a point of the grid, row by row"],
    ["heightfield NaN height", function () {
        return thrown(function () {
            jsb.Physics3DShape.createHeightfield(3, 3, grid, 1, NaN, 2, true, false);
        });
    }, P + "Physics3DShape_createHeightfield : Error processing arguments"],
    ["heightfield of 7", function () {
        return thrown(
            function () { jsb.Physics3DShape.createHeightfield(3, 3, grid, 1, 0, 2, true); });
    }, P + "Physics3DShape_createHeightfield : wrong number of arguments"],
    ["initHeightfield", function () {
        return new jsb.Physics3DShape().initHeightfield(3, 3, grid, 1, 0, 2, true, false);
    },
     true],
    ["initHeightfield past the samples", function () {
        return thrown(function () {
            new jsb.Physics3DShape().initHeightfield(3, 4, grid, 1, 0, 2, true, false);
        });
    }, P + "Physics3DShape_initHeightfield : a 3 x 4 height field needs 12 values, " +
       "the list holds 9: one a point of the grid, row by row"],
    ["initHeightfield count", function () {
        return thrown(function () { new jsb.Physics3DShape().initHeightfield(3); });
    }, P + "Physics3DShape_initHeightfield : wrong number of arguments"]
].forEach(function (r) { assertEqual(r[1](), r[2], "mesh/heightfield: " + r[0]); });

// --- F3: missing Bullet objects, nulls and indices ------------------------------

var free = new jsb.Physics3DRigidBody();
assertEqual(free.getLinearVelocity(), {x: 0, y: 0, z: 0},
            "a body without a Bullet body reads zero");
assertEqual(free.isKinematic(), false);
free.setActive(true);
free.applyImpulse({x: 1, y: 0, z: 0}, {x: 0, y: 0, z: 0});
assertEqual(thrown(function () { free.addConstraint(null); }),
            processing("Physics3DRigidBody_addConstraint"));
assertEqual(free.getConstraint(0), null, "index 0 of an empty list");
assertEqual(free.getConstraint(4000000000), null, "a huge index");
free.removeConstraint(null);
free.removeConstraint(7);
assertEqual(free.getConstraintCount(), 0, "removing past the list changes nothing");

var bare = new jsb.Physics3DWorld();
[
    ["addPhysics3DObject(null)", function () { bare.addPhysics3DObject(null); },
     processing("Physics3DWorld_addPhysics3DObject")],
    ["addPhysics3DConstraint(null)", function () { bare.addPhysics3DConstraint(null); },
     processing("Physics3DWorld_addPhysics3DConstraint")],
    ["addPhysics3DConstraint(null, false)",
     function () { bare.addPhysics3DConstraint(null, false); },
     processing("Physics3DWorld_addPhysics3DConstraint")],
    ["debugDraw(null)", function () { bare.debugDraw(null); },
     processing("Physics3DWorld_debugDraw")],
    ["a world without Bullet", function () {
        bare.stepSimulate(1 / 60);
        bare.setGravity({x: 0, y: -1, z: 0});
        bare.setDebugDrawEnable(true);
        bare.collisionChecking();
        bare.addPhysics3DObject(free);
        bare.removePhysics3DObject(free);
        bare.removePhysics3DConstraint(null);
        bare.removeAllPhysics3DConstraints();
        bare.removeAllPhysics3DObjects();
    }, null]
].forEach(function (r) { assertEqual(thrown(r[1]), r[2], r[0]); });
assertEqual(bare.getGravity(), {x: 0, y: 0, z: 0}, "no Bullet world, no gravity");
assertEqual(bare.getPhysicsObject(null), null);
assertEqual(bare.getPhysicsObject(node), null, "a node is no Bullet object");
assertEqual(bare.rayCast({x: 0, y: 1, z: 0}, {x: 0, y: -1, z: 0}), false, "nothing to hit");

// Constraints made with new have no Bullet constraint: neutral answers.
var hingeShell = new jsb.Physics3DHingeConstraint();
var sixShell = new jsb.Physics3D6DofConstraint();
var sliderShell = new jsb.Physics3DSliderConstraint();
var coneShell = new jsb.Physics3DConeTwistConstraint();
var p2pShell = new jsb.Physics3DPointToPointConstraint();
[
    ["hinge angle", function () { return hingeShell.getHingeAngle(); }, 0],
    ["hinge setLimit", function () { return hingeShell.setLimit(-1, 1); }, undefined],
    ["hinge setMotorTarget",
     function () { return hingeShell.setMotorTarget({x: 0, y: 0, z: 0, w: 1}, 1 / 60); },
     undefined],
    ["hinge frame", function () { return hingeShell.getAFrame().length; }, 16],
    ["6dof isLimited", function () { return sixShell.isLimited(0); }, false],
    ["6dof limit", function () { return sixShell.getLinearLowerLimit(); }, {x: 0, y: 0, z: 0}],
    ["slider position", function () { return sliderShell.getLinearPos(); }, 0],
    ["slider setFrames", function () { return sliderShell.setFrames(ident, ident); }, undefined],
    ["cone twist", function () { return coneShell.getTwistSpan(); }, 0],
    ["cone setLimit", function () { return coneShell.setLimit(1, 1, 1); }, undefined],
    ["p2p pivot", function () { return p2pShell.getPivotPointInA(); }, {x: 0, y: 0, z: 0}],
    ["base isEnabled", function () { return hingeShell.isEnabled(); }, false],
    ["base bodies", function () { return [hingeShell.getBodyA(), hingeShell.getBodyB()]; },
     [null, null]],
    ["base getbtContraint", function () { return hingeShell.getbtContraint(); }, null]
].forEach(function (r) { assertEqual(r[1](), r[2], "shell: " + r[0]); });

// Null and Bullet-less bodies make no constraint.
var unit = {x: 0, y: 1, z: 0};
[
    ["p2p create(null)",
     function () { return jsb.Physics3DPointToPointConstraint.create(null, unit); }],
    ["p2p create(free)",
     function () { return jsb.Physics3DPointToPointConstraint.create(free, unit); }],
    ["hinge create(null)",
     function () { return jsb.Physics3DHingeConstraint.create(null, unit, unit); }],
    ["slider create(null, null)", function () {
        return jsb.Physics3DSliderConstraint.create(null, null, ident, ident, true);
    }],
    ["cone create(null)",
     function () { return jsb.Physics3DConeTwistConstraint.create(null, ident); }],
    ["6dof create(null)",
     function () { return jsb.Physics3D6DofConstraint.create(null, ident, true); }]
].forEach(function (r) { assertEqual(r[1](), null, r[0]); });
assertEqual(new jsb.Physics3DPointToPointConstraint().init(null, unit), false, "p2p init(null)");

// --- a real world ---------------------------------------------------------------

function at(x, y, z) { return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]; }
function heightOf(b) { return b.getWorldTransform()[13]; }

var scene = new cc.Scene();
assertEqual(scene.initWithPhysics(), true, "a physics scene");
var world = scene.getPhysics3DWorld();
assert(world instanceof jsb.Physics3DWorld, "the scene's world is a jsb.Physics3DWorld");
assertEqual(world.getGravity().y < -9.7, true, "gravity points down");
world.setGravity({x: 0, y: -9.8, z: 0});

var ground = jsb.Physics3DRigidBody.create(
    {shape: jsb.Physics3DShape.createBox({x: 20, y: 1, z: 20}), mass: 0,
     originalTransform: at(0, -0.5, 0)});
var box = jsb.Physics3DRigidBody.create(
    {shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}), mass: 1,
     originalTransform: at(0, 3, 0), disableSleep: true});
assert(box instanceof jsb.Physics3DRigidBody, "create makes a body");
world.addPhysics3DObject(ground);
world.addPhysics3DObject(box);

var records = [];
box.setCollisionCallback(
    function (info) { records.push(info); this.calls = (this.calls || 0) + 1; }, box);
assertEqual(box.needCollisionCallback(), true);
var mostInAStep = 0;
for (var i = 0; i < 60; ++i) {
    var before = records.length;
    world.stepSimulate(1 / 60);
    mostInAStep = Math.max(mostInAStep, records.length - before);
}
assertEqual(mostInAStep, 1, "one call per step for the one manifold");
var y = heightOf(box);
assert(y > 0.4 && y < 0.6, "the box lands on the ground after 1 s (y = " + y + ")");
assert(records.length > 0, "the collision callback fired");
assertEqual(box.calls, records.length, "the target is the callback's this");
var record = records[records.length - 1];
assertEqual(Object.keys(record), ["objA", "objB", "collisionPointList"], "the collision record");
assert((record.objA === box && record.objB === ground) ||
       (record.objA === ground && record.objB === box),
       "the two bodies' own script objects");
assert(record.collisionPointList.length > 0 && record.collisionPointList.length <= 4,
       "contact points");
var point = record.collisionPointList[0];
assertEqual(Object.keys(point),
            ["localPositionOnA", "localPositionOnB", "worldPositionOnA", "worldPositionOnB",
             "worldNormalOnB"], "a contact point");
assert(Math.abs(point.worldPositionOnB.y) < 0.1 || Math.abs(point.worldPositionOnA.y) < 0.1,
       "contact at y = 0");

var hit = world.rayCast({x: 0, y: 10, z: 0}, {x: 0, y: -10, z: 0}, "ignored");
assertEqual(Object.keys(hit), ["hitPosition", "hitNormal", "hitObj"], "a hit");
assertEqual(hit.hitObj, box, "the box is hit first");
assert(Math.abs(hit.hitPosition.y - 1) < 0.1, "on the box's top");
assert(hit.hitNormal.y > 0.9, "the top's normal");
assertEqual(world.rayCast({x: 50, y: 10, z: 0}, {x: 50, y: -10, z: 0}), false, "a miss");

// Constraints: counted once, the engine keeps them in the bodies' lists.
var hinge = jsb.Physics3DHingeConstraint.create(box, {x: 0, y: 0.5, z: 0}, unit);
assert(hinge instanceof jsb.Physics3DHingeConstraint, "a pivot-and-axis hinge");
assertEqual(hinge.getBodyA(), box, "body A is the body's own script object");
assertEqual(hinge.getBodyB(), null, "a one-body hinge");
box.addConstraint(hinge);
box.addConstraint(hinge);
assertEqual(box.getConstraintCount(), 1, "added twice, listed once");
assertEqual(box.getConstraint(0), hinge, "the hinge comes back as itself");
assertEqual(box.getConstraint(1), null, "past the list");
hinge.setLimit(-1, 1);
assertEqual(Math.round(hinge.getLowerLimit() * 100) / 100, -1, "the hinge limit");
box.removeConstraint(hinge);
assertEqual(box.getConstraintCount(), 0, "removed");
var frameHinge = jsb.Physics3DHingeConstraint.create(box, ident, true);
assert(frameHinge instanceof jsb.Physics3DHingeConstraint, "a frame hinge");
var twoFrames = jsb.Physics3DHingeConstraint.create(box, ground, ident, ident);
assertEqual(twoFrames.getBodyB(), ground, "two bodies and two frames");
var six = jsb.Physics3D6DofConstraint.create(box, ident, true);
assertEqual([six.getBodyA(), six.getBodyB() === box], [null, true],
            "the one-body 6dof holds body B");
six.setLinearLowerLimit({x: 1, y: 0, z: 0});
six.setLinearUpperLimit({x: 0, y: 0, z: 0});
assertEqual([six.isLimited(0), six.isLimited(1), six.isLimited("2")], [false, true, true],
            "isLimited");
assertEqual([six.isLimited(-1), six.isLimited(6), six.isLimited(1e9)], [false, false, false],
            "isLimited outside 0..5");
var slider = jsb.Physics3DSliderConstraint.create(box, ground, ident, ident, true);
assertEqual(slider.getUseLinearReferenceFrameA(), true, "the slider's flag");
slider.setLowerAngLimit(4);
assert(Math.abs(slider.getLowerAngLimit() - (4 - 2 * Math.PI)) < 1e-4, "the angle is normalised");
// Each of the eighteen tuning parameters answers what its own setter wrote.
var tuning = [];
["Softness", "Restitution", "Damping"].forEach(function (q) {
    ["Dir", "Lim", "Ortho"].forEach(function (s) {
        ["Lin", "Ang"].forEach(function (m) { tuning.push(q + s + m); });
    });
});
tuning.forEach(function (name, i) { slider["set" + name]((i + 1) / 32); });
assertEqual(tuning.map(function (name) { return Math.round(slider["get" + name]() * 32); }),
            tuning.map(function (name, i) { return i + 1; }), "the slider's tuning parameters");
slider.setLowerLinLimit(4);
assertEqual(slider.getLowerLinLimit(), 4, "a linear limit is kept as given");
hinge.setMotorTarget(0.5, 1 / 60);
hinge.setMotorTarget({x: 0, y: 0, z: 0, w: 1}, 1 / 60);
var cone = jsb.Physics3DConeTwistConstraint.create(box, ident);
assertEqual(cone.getBodyB(), null, "a one-body cone twist");
world.addPhysics3DConstraint(cone);
assertEqual(box.getConstraintCount(), 1, "the world lists the constraint on its body");
world.removePhysics3DConstraint(cone);
assertEqual(box.getConstraintCount(), 0);

// Components.
var component = jsb.Physics3DComponent.create();
assertEqual(component.getName(), jsb.Physics3DComponent.getPhysics3DComponentName(),
            "a named component");
assertEqual(jsb.Physics3DComponent.getPhysics3DComponentName(), "___Physics3DComponent___");
assertEqual(component.getPhysics3DObject(), null);
assertEqual(jsb.Physics3DComponent.create(box).getPhysics3DObject(), box, "the component's object");
assertEqual(jsb.Physics3DComponent.create(null).getPhysics3DObject(), null);
var QUAD = jsb.fileUtils.fullPathForFilename("physics3d_bindings.js").replace(
    /js\/physics3d_bindings\.js$/, "") +
    "fixtures/3d/models/quad.obj";
var made = jsb.PhysicsSprite3D.create(
    QUAD, {shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}), mass: 1});
assert(made instanceof jsb.PhysicsSprite3D, "a physics sprite from a model");
assert(made.getPhysicsObj() instanceof jsb.Physics3DRigidBody, "with its rigid body");
assertEqual(made.getPhysicsObj().getInvMass(), 1, "of mass 1");
assert(jsb.PhysicsSprite3D.create(QUAD, {}, {x: 0, y: 1, z: 0}, {x: 0, y: 0, z: 0, w: 1}) instanceof
       jsb.PhysicsSprite3D,
       "with an offset, and no shape: no body");
assertEqual(jsb.PhysicsSprite3D.create("none.obj", {}), null, "a missing model");
// Sync flags: bit 2 brings the body's pose to the node after each step.
[[2, true], [0, false]].forEach(function (r) {
    var faller = jsb.Physics3DRigidBody.create(
        {shape: jsb.Physics3DShape.createSphere(0.25), mass: 1,
         originalTransform: at(-5, 10, 0)});
    var holder = new cc.Node();
    var sync = jsb.Physics3DComponent.create(faller);
    holder.addComponent(sync);
    sync.setSyncFlag(r[0]);
    sync.addToPhysicsWorld(world);
    for (var step = 0; step < 10; ++step) world.stepSimulate(1 / 60);
    var p = holder.getPosition3D();
    assertEqual(p.x < -4.9 && p.y > 9 && p.y < 10, r[1],
                "sync flag " + r[0] + " (" + JSON.stringify(p) + ")");
    world.removePhysics3DObject(faller);
});

var sprite = new jsb.PhysicsSprite3D();
sprite.syncNodeToPhysics();
sprite.setSyncFlag(1);
assertEqual(sprite.getPhysicsObj(), null, "a script-made physics sprite has no component");

// F12: a callback that takes the other body out of the world and drops it.
var victim = jsb.Physics3DRigidBody.create({shape: jsb.Physics3DShape.createSphere(0.5), mass: 1,
                                            originalTransform: at(3, 0.6, 0)});
var floor = jsb.Physics3DRigidBody.create(
    {shape: jsb.Physics3DShape.createBox({x: 2, y: 1, z: 2}), mass: 0,
     originalTransform: at(3, -0.5, 0)});
world.addPhysics3DObject(victim);
world.addPhysics3DObject(floor);
var removals = 0;
function dropOther(info) {
    var other = info.objA === floor ? info.objB : info.objA;
    if (other === floor) return;
    world.removePhysics3DObject(other);
    ++removals;
}
floor.setCollisionCallback(dropOther, null);
victim.setCollisionCallback(function () { world.removePhysics3DObject(floor); }, null);
victim = null;
for (i = 0; i < 30; ++i) world.stepSimulate(1 / 60);
assert(removals <= 1, "removed at most once");
floor.setCollisionCallback(null, null);
assertEqual(floor.needCollisionCallback(), false, "null takes the callback away");

// A body, a constraint or a component is in one world at a time: each road
// into a second world is refused with the name of the world it is in, and a
// body taken out of the first (in the same frame, holding no reference of
// the script's own) enters the second.
(function () {
    var s1 = new cc.Scene(); s1.initWithPhysics();
    var s2 = new cc.Scene(); s2.initWithPhysics();
    var w1 = s1.getPhysics3DWorld(), w2 = s2.getPhysics3DWorld();
    function body(y) {
        var cube = jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1});
        return jsb.Physics3DRigidBody.create({mass: 1, shape: cube,
                                              originalTransform: at(0, y, 0)});
    }
    var a = body(0), b = body(2), loose = body(5);
    w1.addPhysics3DObject(a);
    w1.addPhysics3DObject(b);
    var joint = jsb.Physics3DPointToPointConstraint.create(a, b, {x: 0, y: 1, z: 0},
                                                           {x: 0, y: -1, z: 0});
    w1.addPhysics3DConstraint(joint);
    var inFirst = /is in another world \(3D physics world (\d+), this is 3D physics world (\d+)\)/;
    [
        ["a body", function () { w2.addPhysics3DObject(a); }, "the object"],
        ["a constraint", function () { w2.addPhysics3DConstraint(joint, false); },
         "the constraint"],
        ["a body listing a constraint there", function () {
            loose.addConstraint(joint);
            try { w2.addPhysics3DObject(loose); } finally { loose.removeConstraint(joint); }
        }, "a constraint of the body"],
        ["a component", function () {
            jsb.Physics3DComponent.create(a).addToPhysicsWorld(w2);
        }, "the object"]
    ].forEach(function (r) {
        var text = thrown(r[1]) || "";
        var m = inFirst.exec(text);
        assert(m && text.indexOf(r[2] + " is in another world") >= 0, r[0] + ": " + text);
        assert(m && m[1] !== m[2], r[0] + " names two worlds: " + text);
    });
    for (var i = 0; i < 5; ++i) { w1.stepSimulate(1 / 60); w2.stepSimulate(1 / 60); }
    // Carried to the next level: out of the first, into the second.
    w1.removePhysics3DObject(b);
    w2.addPhysics3DObject(b);
    assertEqual(b.getInvMass(), 1, "the body lives on in the second world");
    w2.stepSimulate(1 / 60);
    w1.stepSimulate(1 / 60);
})();

// A body's motion takes finite numbers: a NaN or infinite velocity, force,
// impulse or gravity is refused naming the coordinate.
(function () {
    var mover = jsb.Physics3DRigidBody.create({mass: 1,
                                               shape: jsb.Physics3DShape.createSphere(1)});
    var FINITE = ": a body's motion takes finite numbers only";
    function refused(fn, what) { return P + "Physics3DRigidBody_" + fn + " : " + what + FINITE; }
    [
        ["NaN velocity", function () { mover.setLinearVelocity({x: NaN, y: 0, z: 0}); },
         refused("setLinearVelocity", "the vector's x is NaN")],
        ["infinite spin", function () { mover.setAngularVelocity({x: 0, y: 0, z: -Infinity}); },
         refused("setAngularVelocity", "the vector's z is infinite (or past a float's range)")],
        ["a force past a float", function () { mover.applyCentralForce({x: 0, y: 1e39, z: 0}); },
         refused("applyCentralForce", "the vector's y is infinite (or past a float's range)")],
        ["NaN gravity", function () { mover.setGravity({x: 0, y: NaN, z: 0}); },
         refused("setGravity", "the vector's y is NaN")],
        ["NaN mass", function () { mover.setMassProps(NaN, {x: 1, y: 1, z: 1}); },
         refused("setMassProps", "the number is NaN")],
        ["NaN factor", function () { mover.setAngularFactor(NaN); },
         refused("setAngularFactor", "the number is NaN")],
        ["a finite velocity", function () { mover.setLinearVelocity({x: 1, y: 2, z: 3}); }, null]
    ].forEach(function (r) { assertEqual(thrown(r[1]), r[2], r[0]); });
    assertEqual(mover.getLinearVelocity(), {x: 1, y: 2, z: 3}, "only the finite one was taken");
})();
