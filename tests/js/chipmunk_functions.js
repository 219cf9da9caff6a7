// The functions on "cp": their names and lengths, the conversions of
// Chipmunk's values, the rules every wrapper follows, the values computed in
// single precision, and the handles and preconditions refused before they
// reach Chipmunk.

var thrown = require("lib/thrown.js");

function near(actual, expected, label) {
    assert(Math.abs(actual - expected) < 1e-4, label + ": " + actual + " vs " + expected);
}

// --- Names: every Chipmunk function named by the rule, with its length ----------

var generated = (
    "cpArbiterCallWildcardBeginA/2 cpArbiterCallWildcardBeginB/2 " +
    "cpArbiterCallWildcardPostSolveA/2 cpArbiterCallWildcardPostSolveB/2 " +
    "cpArbiterCallWildcardPreSolveA/2 cpArbiterCallWildcardPreSolveB/2 " +
    "cpArbiterCallWildcardSeparateA/2 cpArbiterCallWildcardSeparateB/2 cpArbiterGetCount/1 " +
    "cpArbiterGetDepth/2 cpArbiterGetFriction/1 cpArbiterGetNormal/1 cpArbiterGetPointA/2 " +
    "cpArbiterGetPointB/2 cpArbiterGetRestitution/1 cpArbiterGetSurfaceVelocity/1 " +
    "cpArbiterIgnore/1 cpArbiterIsFirstContact/1 cpArbiterIsRemoval/1 cpArbiterSetFriction/2 " +
    "cpArbiterSetRestitution/2 cpArbiterSetSurfaceVelocity/2 cpArbiterTotalImpulse/1 " +
    "cpArbiterTotalKE/1 cpAreaForCircle/2 cpAreaForSegment/3 cpBBArea/1 cpBBCenter/1 " +
    "cpBBClampVect/2 cpBBContainsBB/2 cpBBContainsVect/2 cpBBExpand/2 cpBBIntersects/2 " +
    "cpBBIntersectsSegment/3 cpBBMerge/2 cpBBMergedArea/2 cpBBNew/4 cpBBNewForCircle/2 " +
    "cpBBNewForExtents/3 cpBBOffset/2 cpBBSegmentQuery/3 cpBBWrapVect/2 cpBodyActivate/1 " +
    "cpBodyActivateStatic/2 cpBodyApplyForceAtLocalPoint/3 cpBodyApplyForceAtWorldPoint/3 " +
    "cpBodyApplyImpulseAtLocalPoint/3 cpBodyApplyImpulseAtWorldPoint/3 cpBodyDestroy/1 " +
    "cpBodyFree/1 cpBodyGetAngle/1 cpBodyGetAngularVelocity/1 cpBodyGetCenterOfGravity/1 " +
    "cpBodyGetForce/1 cpBodyGetMass/1 cpBodyGetMoment/1 cpBodyGetPosition/1 cpBodyGetRotation/1 " +
    "cpBodyGetSpace/1 cpBodyGetTorque/1 cpBodyGetType/1 cpBodyGetVelocity/1 " +
    "cpBodyGetVelocityAtLocalPoint/2 cpBodyGetVelocityAtWorldPoint/2 cpBodyInit/3 " +
    "cpBodyIsSleeping/1 cpBodyKineticEnergy/1 cpBodyLocalToWorld/2 cpBodyNew/2 " +
    "cpBodyNewKinematic/0 cpBodyNewStatic/0 cpBodySetAngle/2 cpBodySetAngularVelocity/2 " +
    "cpBodySetCenterOfGravity/2 cpBodySetForce/2 cpBodySetMass/2 cpBodySetMoment/2 " +
    "cpBodySetPosition/2 cpBodySetTorque/2 cpBodySetType/2 cpBodySetVelocity/2 cpBodySleep/1 " +
    "cpBodySleepWithGroup/2 cpBodyUpdatePosition/2 cpBodyUpdateVelocity/4 cpBodyWorldToLocal/2 " +
    "cpBoxShapeNew/4 cpBoxShapeNew2/3 cpCircleShapeGetOffset/1 cpCircleShapeGetRadius/1 " +
    "cpCircleShapeNew/3 cpConstraintDestroy/1 cpConstraintFree/1 cpConstraintGetBodyA/1 " +
    "cpConstraintGetBodyB/1 cpConstraintGetCollideBodies/1 cpConstraintGetErrorBias/1 " +
    "cpConstraintGetImpulse/1 cpConstraintGetMaxBias/1 cpConstraintGetMaxForce/1 " +
    "cpConstraintGetSpace/1 cpConstraintIsDampedRotarySpring/1 cpConstraintIsDampedSpring/1 " +
    "cpConstraintIsGearJoint/1 cpConstraintIsGrooveJoint/1 cpConstraintIsPinJoint/1 " +
    "cpConstraintIsPivotJoint/1 cpConstraintIsRatchetJoint/1 cpConstraintIsRotaryLimitJoint/1 " +
    "cpConstraintIsSimpleMotor/1 cpConstraintIsSlideJoint/1 cpConstraintSetCollideBodies/2 " +
    "cpConstraintSetErrorBias/2 cpConstraintSetMaxBias/2 cpConstraintSetMaxForce/2 " +
    "cpDampedRotarySpringGetDamping/1 cpDampedRotarySpringGetRestAngle/1 " +
    "cpDampedRotarySpringGetStiffness/1 cpDampedRotarySpringNew/5 " +
    "cpDampedRotarySpringSetDamping/2 cpDampedRotarySpringSetRestAngle/2 " +
    "cpDampedRotarySpringSetStiffness/2 cpDampedSpringGetAnchorA/1 cpDampedSpringGetAnchorB/1 " +
    "cpDampedSpringGetDamping/1 cpDampedSpringGetRestLength/1 cpDampedSpringGetStiffness/1 " +
    "cpDampedSpringNew/7 cpDampedSpringSetAnchorA/2 cpDampedSpringSetAnchorB/2 " +
    "cpDampedSpringSetDamping/2 cpDampedSpringSetRestLength/2 cpDampedSpringSetStiffness/2 " +
    "cpGearJointGetPhase/1 cpGearJointGetRatio/1 cpGearJointNew/4 cpGearJointSetPhase/2 " +
    "cpGearJointSetRatio/2 cpGrooveJointGetAnchorB/1 cpGrooveJointGetGrooveA/1 " +
    "cpGrooveJointGetGrooveB/1 cpGrooveJointNew/5 cpGrooveJointSetAnchorB/2 " +
    "cpGrooveJointSetGrooveA/2 cpGrooveJointSetGrooveB/2 cpMessage/6 cpMomentForBox/3 " +
    "cpMomentForBox2/2 cpMomentForCircle/4 cpPinJointGetAnchorA/1 cpPinJointGetAnchorB/1 " +
    "cpPinJointGetDist/1 cpPinJointNew/4 cpPinJointSetAnchorA/2 cpPinJointSetAnchorB/2 " +
    "cpPinJointSetDist/2 cpPivotJointGetAnchorA/1 cpPivotJointGetAnchorB/1 cpPivotJointNew/3 " +
    "cpPivotJointNew2/4 cpPivotJointSetAnchorA/2 cpPivotJointSetAnchorB/2 cpPolyShapeGetCount/1 " +
    "cpPolyShapeGetRadius/1 cpPolyShapeGetVert/2 cpRatchetJointGetAngle/1 " +
    "cpRatchetJointGetPhase/1 cpRatchetJointGetRatchet/1 cpRatchetJointNew/4 " +
    "cpRatchetJointSetAngle/2 cpRatchetJointSetPhase/2 cpRatchetJointSetRatchet/2 " +
    "cpRotaryLimitJointGetMax/1 cpRotaryLimitJointGetMin/1 cpRotaryLimitJointNew/4 " +
    "cpRotaryLimitJointSetMax/2 cpRotaryLimitJointSetMin/2 cpSegmentShapeGetA/1 " +
    "cpSegmentShapeGetB/1 cpSegmentShapeGetNormal/1 cpSegmentShapeGetRadius/1 " +
    "cpSegmentShapeNew/4 cpSegmentShapeSetNeighbors/3 cpShapeCacheBB/1 cpShapeDestroy/1 " +
    "cpShapeFilterNew/3 cpShapeFree/1 cpShapeGetArea/1 cpShapeGetBB/1 cpShapeGetBody/1 " +
    "cpShapeGetCenterOfGravity/1 cpShapeGetCollisionType/1 cpShapeGetDensity/1 " +
    "cpShapeGetElasticity/1 cpShapeGetFilter/1 cpShapeGetFriction/1 cpShapeGetMass/1 " +
    "cpShapeGetMoment/1 cpShapeGetSensor/1 cpShapeGetSpace/1 cpShapeGetSurfaceVelocity/1 " +
    "cpShapeSetBody/2 cpShapeSetCollisionType/2 cpShapeSetDensity/2 cpShapeSetElasticity/2 " +
    "cpShapeSetFilter/2 cpShapeSetFriction/2 cpShapeSetMass/2 cpShapeSetSensor/2 " +
    "cpShapeSetSurfaceVelocity/2 cpShapeUpdate/2 cpSimpleMotorGetRate/1 cpSimpleMotorNew/3 " +
    "cpSimpleMotorSetRate/2 cpSlideJointGetAnchorA/1 cpSlideJointGetAnchorB/1 " +
    "cpSlideJointGetMax/1 cpSlideJointGetMin/1 cpSlideJointNew/6 cpSlideJointSetAnchorA/2 " +
    "cpSlideJointSetAnchorB/2 cpSlideJointSetMax/2 cpSlideJointSetMin/2 cpSpaceAddBody/2 " +
    "cpSpaceAddConstraint/2 cpSpaceAddShape/2 cpSpaceContainsBody/2 cpSpaceContainsConstraint/2 " +
    "cpSpaceContainsShape/2 cpSpaceDestroy/1 cpSpaceFree/1 cpSpaceGetCollisionBias/1 " +
    "cpSpaceGetCollisionPersistence/1 cpSpaceGetCollisionSlop/1 cpSpaceGetCurrentTimeStep/1 " +
    "cpSpaceGetDamping/1 cpSpaceGetGravity/1 cpSpaceGetIdleSpeedThreshold/1 " +
    "cpSpaceGetIterations/1 cpSpaceGetSleepTimeThreshold/1 cpSpaceGetStaticBody/1 cpSpaceInit/1 " +
    "cpSpaceIsLocked/1 cpSpaceNew/0 cpSpaceReindexShape/2 cpSpaceReindexShapesForBody/2 " +
    "cpSpaceReindexStatic/1 cpSpaceRemoveBody/2 cpSpaceRemoveConstraint/2 cpSpaceRemoveShape/2 " +
    "cpSpaceSetCollisionBias/2 cpSpaceSetCollisionPersistence/2 cpSpaceSetCollisionSlop/2 " +
    "cpSpaceSetDamping/2 cpSpaceSetGravity/2 cpSpaceSetIdleSpeedThreshold/2 " +
    "cpSpaceSetIterations/2 cpSpaceSetSleepTimeThreshold/2 cpSpaceStep/2 cpSpaceUseSpatialHash/3 " +
    "cpTransformAxialScale/3 cpTransformBoneScale/2 cpTransformInverse/1 cpTransformMult/2 " +
    "cpTransformNew/6 cpTransformNewTranspose/6 cpTransformOrtho/1 cpTransformPoint/2 " +
    "cpTransformRigid/2 cpTransformRigidInverse/1 cpTransformRotate/1 cpTransformScale/2 " +
    "cpTransformTranslate/1 cpTransformVect/2 cpTransformWrap/2 cpTransformWrapInverse/2 " +
    "cpTransformbBB/2 cpfabs/1 cpfclamp/3 cpfclamp01/1 cpflerp/3 cpflerpconst/3 cpfmax/2 " +
    "cpfmin/2 cpvadd/2 cpvclamp/2 cpvcross/2 cpvdist/2 cpvdistsq/2 cpvdot/2 cpveql/2 " +
    "cpvforangle/1 cpvlength/1 cpvlengthsq/1 cpvlerp/3 cpvlerpconst/3 cpvmult/2 cpvnear/3 " +
    "cpvneg/1 cpvnormalize/1 cpvperp/1 cpvproject/2 cpvrotate/2 cpvrperp/1 cpvslerp/3 " +
    "cpvslerpconst/3 cpvsub/2 cpvtoangle/1 cpvunrotate/2 "
).trim().split(" ");
var handWritten = "spaceAddCollisionHandler/8 spaceRemoveCollisionHandler/3 arbiterGetBodies/1 " +
                  "arbiterGetShapes/1 bodyGetUserData/1 bodySetUserData/2 areaForPoly/1 " +
                  "momentForPoly/3 centroidForPoly/1 recenterPoly/1 momentForSegment/4";

function scriptName(chipmunkName) {
    var rest = chipmunkName.slice(2);
    return rest.charAt(0).toLowerCase() + rest.slice(1);
}

var functionNames = Object.keys(cp).filter(
    function (k) { return typeof cp[k] === "function" && !/^[A-Z]/.test(k); });
assertEqual(functionNames.length, 320, "functions on cp");
assertEqual(generated.length, 309, "generated rows");
var order = generated.map(function (row) { return scriptName(row.split("/")[0]); });
assertEqual(functionNames.slice(0, 309).join(" "), order.join(" "),
            "generated functions in Chipmunk's alphabetical order");
generated.forEach(function (row) {
    var parts = row.split("/");
    var name = scriptName(parts[0]);
    assertEqual(cp[name].length, Number(parts[1]), name + ".length");
});
handWritten.split(" ").forEach(function (row) {
    var parts = row.split("/");
    assertEqual(typeof cp[parts[0]], "function", parts[0]);
    assertEqual(cp[parts[0]].length, Number(parts[1]), parts[0] + ".length");
});
// Generated members are read-only and permanent; hand-written ones can be replaced.
var vadd = cp.vadd;
cp.vadd = null;
delete cp.vadd;
assertEqual(cp.vadd, vadd, "vadd stays");
var original = cp.spaceAddCollisionHandler;
cp.spaceAddCollisionHandler = 5;
assertEqual(cp.spaceAddCollisionHandler, 5, "hand-written member replaced");
cp.spaceAddCollisionHandler = original;
assertEqual(Object.getOwnPropertyNames(cp).filter(
    function (k) { return /^[A-Z]/.test(k) && typeof cp[k] === "function"; }).join(" "),
    "Base Constraint GrooveJoint SimpleMotor PivotJoint PinJoint SlideJoint GearJoint " +
    "DampedRotarySpring DampedSpring RatchetJoint RotaryLimitJoint Arbiter Space Body Shape " +
    "CircleShape SegmentShape PolyShape",
    "classes in registration order");

// --- Conversions ----------------------------------------------------------------

var zero = {x: 0, y: 0};
[
    {value: {x: 1}, x: 1, y: NaN},
    {value: 5, x: NaN, y: NaN},
    {value: {x: "2", y: {valueOf: function () { return 3; }}}, x: 2, y: 3},
    {value: {x: 0.1, y: -0.1}, x: Math.fround(0.1), y: Math.fround(-0.1)},
].forEach(function (row, i) {
    var v = cp.vadd(row.value, zero);
    assertEqual(v.x, row.x, "vect row " + i + " x");
    assertEqual(v.y, row.y, "vect row " + i + " y");
});
assertEqual(thrown(function () { cp.vadd(null, zero); }), "Not a valid JS object", "null vector");
assertEqual(thrown(function () { cp.bBArea(null); }), "Not a valid JS object", "null box");
assertEqual(cp.bBMerge({l: 0, b: 0, r: 1}, {l: 0, b: 0, r: 1, t: 1}).t, 1,
            "max(NaN, 1) takes the second");
assert(isNaN(cp.bBCenter({l: 0, b: 0, r: 1}).y), "a missing t converts to NaN");
assertEqual(thrown(function () { cp.areaForPoly([0, 0, 10]); }), "Array lenght should be even",
            "odd vertex list");
assertEqual(cp.areaForPoly([]), 0, "no vertices");
assert(isNaN(cp.centroidForPoly([0, "a", 1, 1]).y), "a string element converts to NaN");
assertEqual(thrown(
    function () { cp.areaForPoly([0, {valueOf: function () { throw new Error("boom"); }}]); }),
    "boom", "an element that throws: its own exception stays the one the script sees");
assertEqual(thrown(function () { cp.areaForPoly({length: 2}); }), "Object must be an array",
            "not an array");
assertEqual(cp.areaForPoly([0, 0, 10, 0, 0, 10]), 50, "triangle area");
var recentered = cp.recenterPoly([0, 0, 3, 0, 0, 3]);
assertEqual(recentered.join(","), "-1,-1,2,-1,-1,2",
            "recenterPoly returns the list around its centroid");

// A shape filter saturates its fields and reads back unsigned.
var space = new cp.Space();
var body = new cp.Body(1, 1);
var circle = new cp.CircleShape(body, 5, zero);
circle.setFilter({group: -1, categories: 4294967296, mask: 1.9});
var filter = circle.getFilter();
assertEqual(filter.group, 0, "negative group");
assertEqual(filter.categories, 4294967295, "categories saturate, read back positive");
assertEqual(filter.mask, 1, "mask truncates");
var own = circle.filterNew(1, 4294967295);
assertEqual(own.categories, 1, "filterNew categories");
assertEqual(own.mask, 4294967295, "filterNew mask");
assert(own.group > 0, "filterNew group is the shape's address");
assertEqual(circle.getFilter().mask, 1, "filterNew leaves the shape alone");

// --- The wrapper family: counts, conversions, results ------------------------------

var h = body.getHandle();
[
    {call: function () { return cp.bodyGetMass(); }, error: "Invalid number of arguments"},
    {call: function () { return cp.bodyGetMass(h, h); }, error: "Invalid number of arguments"},
    {call: function () { return cp.bodyNewStatic(1); }, error: "Invalid number of arguments"},
    {call: function () { return cp.spaceNew(1); }, error: "Invalid number of arguments"},
    {call: function () { return cp.bodyGetMass(null); }, error: "Not a TypedArray object"},
    {call: function () { return cp.bodyGetMass(new Uint32Array(3)); },
     error: "Invalid Typed Array length"},
    {call: function () { return cp.shapeSetSensor(circle.getHandle(), NaN); },
     error: "Error processing arguments: a whole number is NaN, infinite or no number at all"},
    {call: function () { return cp.bodySetType(h, NaN); },
     error: "Error processing arguments: a whole number is NaN, infinite or no number at all"},
    {call: function () { return cp.bodyGetMass(new Uint32Array([0, 0x1000])); },
     error: "Error processing arguments: a cp object was freed (or the handle was made by no " +
            "cp call)"},
    {call: function () { return cp.bodyGetMass(new Uint32Array([0, 0])); },
     error: "Error processing arguments: a cp object is missing (a null handle)"},
    {call: function () { return cp.bodyGetMass(circle.getHandle()); },
     error: "Error processing arguments: a cp object is of another kind"},
].forEach(function (row, i) {
    assertEqual(thrown(row.call), row.error, "family row " + i);
});
cp.bodySetMass(h, "2");
assertEqual(cp.bodyGetMass(h), 2, "a string mass");
var ran = [];
assertEqual(thrown(function () {
    cp.shapeFilterNew("1", NaN,
                      {valueOf: function () { ran.push("after the failure"); return 1; }});
}), "Error processing arguments: a whole number is NaN, infinite or no number at all",
            "a NaN uint fails the call");
assertEqual(ran.join(" "), "after the failure", "every conversion runs");
assertEqual(thrown(function () {
    cp.bodySetMass(h, {valueOf: function () { throw new Error("valueOf fails"); }});
}),
    "valueOf fails", "a throwing conversion is what the script sees");
assertEqual(cp.bodyGetMass(h), 2, "and nothing was called");
cp.bodySetAngle(h, 0.1);
assertEqual(cp.bodyGetAngle(h), Math.fround(0.1), "scalars narrow to float");
assertEqual(cp.bodyIsSleeping(h), 0, "flags are numbers");
assertEqual(cp.spaceIsLocked(space.getHandle()), 0, "spaceIsLocked is 0");
var noSpace = cp.bodyGetSpace(h);
assertEqual(Array.prototype.join.call(noSpace), "0,0", "no space is the zero handle");
assert(cp.constraintGetBodyA !== undefined, "constraint accessors exist");
var sh = circle.getHandle();
[[7, "7"], ["7", "7"], [7.9, "7"], ["abc", "0"]].forEach(function (row) {
    cp.shapeSetCollisionType(sh, row[0]);
    assertEqual(cp.shapeGetCollisionType(sh), row[1], "collision type " + row[0]);
});
[[true, 1], [1, 1], [256, 0], [257, 1]].forEach(function (row) {
    cp.shapeSetSensor(sh, row[0]);
    assertEqual(cp.shapeGetSensor(sh), row[1], "sensor " + row[0]);
});
var sf = cp.shapeFilterNew(5, 4294967295, -1);
assertEqual(sf.categories, 4294967295, "uint categories");
assertEqual(sf.mask, 0, "a negative uint saturates to 0");
cp.spaceSetCollisionPersistence(space.getHandle(), 2147483648);
assertEqual(cp.spaceGetCollisionPersistence(space.getHandle()), 2147483648,
            "uint results past 2^31");
var a1 = cp.spaceGetStaticBody(space.getHandle()), a2 = cp.spaceGetStaticBody(space.getHandle());
assert(a1 !== a2 && a1[0] === a2[0] && a1[1] === a2[1],
       "two handles of one native are equal, not identical");
cp.message("cond %s", "file %n", 1, 1, 1, "100% done %s %n");
assert(true, "message with a hard-error flag and format text returns");

// --- Values computed in single precision -------------------------------------------

[
    ["fmax", [0.1, 0.2], 0.20000000298023224],
    ["fabs", [1e40], Infinity],
    ["fclamp", [5, 3, 1], 1],
    ["fclamp01", [NaN], 1],
    ["fclamp01", [-2], 0],
    ["fmax", [NaN, 2], 2],
    ["fmax", [2, NaN], NaN],
    ["fmin", [NaN, 2], 2],
    ["flerp", [0, 10, 0.25], 2.5],
    ["flerpconst", [0, 10, 3], 3],
    ["vcross", [{x: 1, y: 0}, {x: 0, y: 1}], 1],
    ["vdist", [{x: 0, y: 0}, {x: 3, y: 4}], 5],
    ["vnear", [{x: 0, y: 0}, {x: 3, y: 4}, 5], 0],
    ["vnear", [{x: 0, y: 0}, {x: 3, y: 4}, 5.01], 1],
    ["veql", [{x: 1, y: 2}, {x: 1, y: 2}], 1],
    ["bBSegmentQuery", [{l: 0, b: 0, r: 1, t: 1}, {x: 2, y: 2}, {x: 3, y: 3}], Infinity],
    ["bBIntersectsSegment", [{l: 0, b: 0, r: 1, t: 1}, {x: 2, y: 2}, {x: 3, y: 3}], 0],
    ["bBSegmentQuery", [{l: 0, b: 0, r: 1, t: 1}, {x: 0.5, y: 0.5}, {x: 3, y: 3}], 0],
    ["bBSegmentQuery", [{l: 0, b: 0, r: 1, t: 1}, {x: -1, y: 0.5}, {x: 1, y: 0.5}], 0.5],
    ["bBArea", [{l: 0, b: 0, r: 1, t: 2}], 2],
    ["vtoangle", [{x: 0, y: 1}], Math.fround(Math.PI / 2)],
].forEach(function (row) {
    assertEqual(cp[row[0]].apply(cp, row[1]), row[2], row[0] + "(" + JSON.stringify(row[1]) + ")");
});
var zeroNorm = cp.vnormalize({x: 0, y: 0});
assertEqual(zeroNorm.x + "," + zeroNorm.y, "0,0", "normalize of zero");
var clamped = cp.vclamp({x: 3, y: 4}, 5);
assertEqual(clamped.x + "," + clamped.y, "3,4", "a vector at the limit is unchanged");
var projected = cp.vproject({x: 1, y: 1}, {x: 0, y: 0});
assert(isNaN(projected.x) && isNaN(projected.y), "projection onto zero");
var u = {x: 1, y: 0}, w = {x: 1, y: 0.0005};
assertEqual(JSON.stringify(cp.vslerp(u, w, 0.5)), JSON.stringify(cp.vlerp(u, w, 0.5)),
            "slerp below 0.001 rad lerps");
var sl = cp.vslerp({x: 1, y: 0}, {x: 0, y: 1}, 0.5);
near(sl.x, Math.SQRT1_2, "slerp x");
near(sl.y, Math.SQRT1_2, "slerp y");
assertEqual(JSON.stringify(cp.vslerpconst(u, u, 1)), JSON.stringify(u),
            "slerpconst of one direction stays");
assertEqual(JSON.stringify(cp.transformNewTranspose(1, 2, 3, 4, 5, 6)),
            JSON.stringify(cp.transformNew(1, 4, 2, 5, 3, 6)),
    "transpose reads rows");
var t = cp.transformTranslate({x: 2, y: 3});
assertEqual(JSON.stringify(cp.transformPoint(t, {x: 1, y: 1})), JSON.stringify({x: 3, y: 4}),
            "point moves");
assertEqual(JSON.stringify(cp.transformVect(t, {x: 1, y: 1})), JSON.stringify({x: 1, y: 1}),
            "vector does not");
var inv = cp.transformInverse(cp.transformNew(1, 2, 2, 4, 0, 0));
assert(!isFinite(inv.a), "a singular transform inverts to infinities");
var bb = cp.transformbBB(cp.transformRotate(Math.PI / 2), {l: 0, b: 0, r: 2, t: 1});
near(bb.l, -1, "rotated box l");
near(bb.r, 0, "rotated box r");
near(bb.t, 2, "rotated box t");
var wrapped = cp.bBWrapVect({l: 0, b: 0, r: 10, t: 10}, {x: 12, y: -3});
assertEqual(wrapped.x + "," + wrapped.y, "2,7", "wrap into the box");

// --- Preconditions Chipmunk would abort on are refused ---------------------------------

var pin = new cp.PinJoint(body, space.getStaticBody(), zero, zero);
var poly = new cp.PolyShape(body, [0, 0, 10, 0, 0, 10], zero);
// What each refusal says after "Error processing arguments: ".
var MASS = "a body's mass must be finite and 0 or more";
var BODY = "a body's mass must be finite and 0 or more and its moment 0 or more " +
           "(new cp.Body(Infinity, Infinity) makes a static body)";
var NEGATIVE = "the value must be 0 or more";
var VERTEX = "the vertex index is outside the polygon's vertices";
var FINITE = "a number is NaN or infinite (every number and vector given to cp must be finite)";
var NOT_EMPTY = "the space still holds bodies, shapes or joints: take them out first " +
                "(removeBody, removeShape, removeConstraint), or drop the space and let it be " +
                "collected with them";
space.addBody(body);
[
    ["addBody twice", function () { space.addBody(body); }, "the body is already in this space"],
    ["spaceAddBody twice", function () { cp.spaceAddBody(space.getHandle(), h); },
     "the body is already in this space"],
    ["remove absent", function () { space.removeShape(poly); }, "the shape is not in this space"],
    ["remove the static body", function () {
        cp.spaceRemoveBody(space.getHandle(), cp.spaceGetStaticBody(space.getHandle()));
    }, "a space's own static body cannot be taken out of it"],
    ["setMass NaN", function () { body.setMass(NaN); }, MASS],
    ["setMass negative", function () { cp.bodySetMass(h, -1); }, MASS],
    ["setMass of a static body", function () { space.getStaticBody().setMass(1); },
     "the body is not dynamic (only a dynamic body has this)"],
    ["body mass infinite", function () { return new cp.Body(Infinity, 1); }, BODY],
    ["body moment negative", function () { return new cp.Body(1, -1); }, BODY],
    ["body mass negative", function () { return new cp.Body(-1, 1); }, BODY],
    ["negative friction", function () { circle.setFriction(-1); }, NEGATIVE],
    ["negative elasticity", function () { cp.shapeSetElasticity(sh, -0.5); }, NEGATIVE],
    ["iterations 0", function () { space.setIterations(0); }, "the count must be 1 or more"],
    ["damping -1", function () { space.setDamping(-1); }, NEGATIVE],
    ["maxForce -1", function () { pin.setMaxForce(-1); }, NEGATIVE],
    ["vertex -1", function () { poly.getVert(-1); }, VERTEX],
    ["vertex count", function () { cp.polyShapeGetVert(poly.getHandle(), 3); }, VERTEX],
    ["slide accessor on a pin joint", function () { cp.slideJointGetMax(pin.getHandle()); },
     "the joint is of another kind"],
    ["circle accessor on a poly", function () { cp.circleShapeGetRadius(poly.getHandle()); },
     "the shape is of another kind"],
    ["NaN position", function () { body.setPosition({x: 1}); }, FINITE],
    ["infinite velocity", function () { body.setVelocity({x: Infinity, y: 0}); }, FINITE],
    ["free a body in a space", function () { cp.bodyFree(h); },
     "the body is still in a space or has shapes or joints: remove them first"],
    ["free the static body",
     function () { cp.bodyFree(cp.spaceGetStaticBody(space.getHandle())); },
     "a space's own static body is part of the space and goes with it"],
    ["sleep without a threshold", function () { body.sleep(); },
     "the space has no sleep time threshold: call space.setSleepTimeThreshold(seconds) first"],
    ["NaN time step", function () { space.step(NaN); }, "the time step must be a finite number"],
    ["init a space that holds a body", function () { space.init(); }, NOT_EMPTY],
    ["destroy a space that holds a body", function () { space.destroy(); }, NOT_EMPTY],
    ["joint with a null body",
     function () { cp.pinJointNew(h, new Uint32Array([0, 0]), zero, zero); },
     "a cp object is missing (a null handle)"],
    ["spatial hash of size 0", function () { space.useSpatialHash(0, 10); },
     "the cell size must be finite and above 0, the count above 0"],
].forEach(function (row) {
    assertEqual(thrown(row[1]), "Error processing arguments: " + row[2], row[0]);
});
assertEqual(cp.bodyGetMass(h), 2, "the refused calls changed nothing");
// A dynamic body of no mass or moment (Chipmunk would stop the process at
// it) is held where it is through each step while the world around it steps
// on; with a mass and a moment it falls with the rest.
var gravity = space.getGravity();
space.setGravity({x: 0, y: -10});
var massless = space.addBody(new cp.Body(0, 0));
massless.setPosition({x: 500, y: 50});
var faller = space.addBody(new cp.Body(1, 1));
faller.setPosition({x: -500, y: 50});
for (var i = 0; i < 10; ++i) space.step(1 / 60);
assertEqual(massless.getPosition().y, 50, "a massless body is held");
assert(faller.getPosition().y < 49.9, "the rest of the world steps: " + faller.getPosition().y);
assertEqual(massless.getMass() + "," + massless.getMoment(), "0,0", "its mass stays its own");
massless.setMass(1);
space.step(1 / 60);
assertEqual(massless.getPosition().y, 50, "held without a moment");
massless.setMoment(1);
space.step(1 / 60);
space.step(1 / 60);
assert(massless.getPosition().y < 50, "falls once it has both");
// A joint between two bodies that cannot move is left out of the step
// (Chipmunk would stop the process at it too).
var platform = space.addBody(new cp.Body(1, 1));
platform.setType(cp.BODY_TYPE_KINEMATIC);
var nailed = space.addConstraint(new cp.PivotJoint(platform, space.getStaticBody(), zero));
space.step(1 / 60);
space.removeConstraint(nailed);
[massless, faller, platform].forEach(function (b) { space.removeBody(b); });
space.setGravity(gravity);
space.step(1 / 60);

// --- One space at a time, and what a callback may not do --------------------------------
var first = new cp.Space(), second = new cp.Space();
var roamer = first.addBody(new cp.Body(1, 1));
var roamerShape = first.addShape(new cp.CircleShape(roamer, 1, zero));
var tie = first.addConstraint(new cp.PinJoint(roamer, first.getStaticBody(), zero, zero));
var stay = second.addBody(new cp.Body(1, 1));
var loneShape = new cp.CircleShape(stay, 1, zero);
var loneJoint = new cp.PinJoint(roamer, new cp.Body(1, 1), zero, zero);
var ELSEWHERE = " is in another cp.Space (";
var JOINT_BODY = "one of the joint's bodies is in another cp.Space: a joint's bodies are in " +
                 "its space or in none";
[
    ["a body in two spaces", function () { second.addBody(roamer); },
     "the body" + ELSEWHERE + "body.getSpace()): a body is in one space at a time; take it " +
     "out of that one first (space.removeBody(body))"],
    ["a shape in two spaces", function () { second.addShape(roamerShape); },
     "the shape" + ELSEWHERE + "shape.getSpace()): a shape is in one space at a time; take it " +
     "out of that one first (space.removeShape(shape))"],
    ["a joint in two spaces", function () { second.addConstraint(tie); },
     "the joint" + ELSEWHERE + "joint.getSpace()): a joint is in one space at a time; take it " +
     "out of that one first (space.removeConstraint(joint))"],
    ["a shape where its body is not", function () { first.addShape(loneShape); },
     "the shape's body is in another cp.Space: a shape goes into its body's space"],
    ["a joint whose body is elsewhere", function () { second.addConstraint(loneJoint); },
     JOINT_BODY],
    ["a joint to another space's static body", function () {
        first.addConstraint(new cp.PivotJoint(roamer, second.getStaticBody(), zero));
    }, JOINT_BODY],
    ["a step of a destroyed space", function () {
        var gone = new cp.Space();
        gone.destroy();
        gone.step(1 / 60);
    }, "this cp object was freed or destroyed"],
].forEach(function (row) {
    assertEqual(thrown(row[1]), "Error processing arguments: " + row[2], row[0]);
});
// Moved: out of the first space whole, then into the second.
first.removeConstraint(tie);
first.removeShape(roamerShape);
first.removeBody(roamer);
second.addBody(roamer);
second.addShape(roamerShape);
assert(roamer.getSpace() === second && roamerShape.getSpace() === second, "moved");

// Inside a collision callback the space is locked: its own step, a mass of 0
// and a removal are refused with what to do; a post-step callback makes the
// removal, and may not step the space either.
var LOCKED = "the space is locked while it steps or walks its members (this came from one of " +
             "its collision callbacks or an eachBody/eachShape/eachConstraint function): make " +
             "the change from a post-step callback, space.addPostStepCallback(function () " +
             "{ ... })";
var NESTED = "the space is already stepping or walking its members (space.step() from one of " +
             "its own callbacks): step each space once per frame, outside its callbacks";
var IN_STEP = "a mass, moment or density may not change to 0 during the space's step (inside " +
              "one of its callbacks): change it from a post-step callback or between steps";
second.addShape(new cp.SegmentShape(second.getStaticBody(), {x: -9, y: 0}, {x: 9, y: 0}, 0));
roamer.setPosition({x: 0, y: 0.5});
var inBegin = [], inPostStep = [];
second.addCollisionHandler(0, 0, function (arb, sp) {
    inBegin.push(thrown(function () { sp.step(1 / 60); }),
                 thrown(function () { roamer.setMass(0); }),
                 thrown(function () { roamerShape.setMass(0); }),
                 thrown(function () { sp.removeShape(roamerShape); }));
    sp.addPostStepCallback(function () {
        inPostStep.push(thrown(function () { sp.step(1 / 60); }));
        sp.removeShape(roamerShape);
    });
    return true;
}, null, null, null);
second.step(1 / 60);
assertEqual(inBegin.join("\n"), ["Error processing arguments: " + NESTED,
                                  "Error processing arguments: " + IN_STEP,
                                  "Error processing arguments: " + IN_STEP,
                                  "Error processing arguments: " + LOCKED].join("\n"),
            "refused inside begin");
assertEqual(inPostStep.join(), "Error processing arguments: " + NESTED,
            "refused inside a post-step callback");
assertEqual(roamerShape.getSpace(), null, "the post-step callback removed the shape");
assertEqual(roamer.getMass(), 1, "the refused mass changed nothing");
second.removeCollisionHandler(0, 0);

// Freed and forged handles.
var loose = cp.bodyNew(1, 1);
assertEqual(cp.bodyGetMass(loose), 1, "a new handle works");
cp.bodyFree(loose);
var FREED = "Error processing arguments: a cp object was freed (or the handle was made by no " +
            "cp call)";
var DESTROYED = "Error processing arguments: a cp object was destroyed";
assertEqual(thrown(function () { cp.bodyGetMass(loose); }), FREED,
            "a freed handle");
assertEqual(thrown(function () { cp.bodyFree(loose); }), FREED,
            "freed twice");
var looseSpace = cp.spaceNew();
cp.spaceDestroy(looseSpace);
assertEqual(thrown(function () { cp.spaceStep(looseSpace, 0.1); }), DESTROYED,
            "a destroyed space");
assertEqual(thrown(function () { cp.spaceDestroy(looseSpace); }), DESTROYED,
            "destroyed twice");
cp.spaceFree(looseSpace);
assertEqual(thrown(function () { cp.spaceFree(looseSpace); }), FREED,
            "freed after destroy");
