/*
 * Turns one list of Chipmunk functions into JavaScript native callbacks and a lookup table
 * describing them. The list is a macro that takes two other macros, and it is expanded twice:
 * first to define a JSB_ callback for each row, then to build a table row holding the script name,
 * that callback and an arity computed from the C function. A script call enters a callback, which
 * hands its arguments to the cpCall template along with the target function and the row's options.
 * Since both expansions read the same list, callbacks and table cannot drift apart. The table is
 * private here and leaves only through cpGeneratedFunctions.
 */
#include "engine/scripting/js-bindings/auto/js_bindings_chipmunk_functions.h"

#include "engine/scripting/js-bindings/manual/chipmunk/CpBindingKinds.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpInPlaceMath.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpPreconditions.h"

namespace mosaic {
namespace cpjs {
namespace {

// X(name, function): a plain row. Y(name, function, options): a row with a
// precondition, a registry effect, and the handle arguments that may be the
// zero handle (bit i: argument i) or an object already destroyed.
// Argument and result kinds follow from the function's C signature.
#define JSB_CP_FUNCTIONS(X, Y) \
    X(cpArbiterCallWildcardBeginA, cpArbiterCallWildcardBeginA) \
    X(cpArbiterCallWildcardBeginB, cpArbiterCallWildcardBeginB) \
    X(cpArbiterCallWildcardPostSolveA, cpArbiterCallWildcardPostSolveA) \
    X(cpArbiterCallWildcardPostSolveB, cpArbiterCallWildcardPostSolveB) \
    X(cpArbiterCallWildcardPreSolveA, cpArbiterCallWildcardPreSolveA) \
    X(cpArbiterCallWildcardPreSolveB, cpArbiterCallWildcardPreSolveB) \
    X(cpArbiterCallWildcardSeparateA, cpArbiterCallWildcardSeparateA) \
    X(cpArbiterCallWildcardSeparateB, cpArbiterCallWildcardSeparateB) \
    X(cpArbiterGetCount, cpArbiterGetCount) \
    Y(cpArbiterGetDepth, cpArbiterGetDepth, CpOpts<CpPreContactIndex, CpNoEffect>) \
    X(cpArbiterGetFriction, cpArbiterGetFriction) \
    X(cpArbiterGetNormal, cpArbiterGetNormal) \
    Y(cpArbiterGetPointA, cpArbiterGetPointA, CpOpts<CpPreContactIndex, CpNoEffect>) \
    Y(cpArbiterGetPointB, cpArbiterGetPointB, CpOpts<CpPreContactIndex, CpNoEffect>) \
    X(cpArbiterGetRestitution, cpArbiterGetRestitution) \
    X(cpArbiterGetSurfaceVelocity, cpArbiterGetSurfaceVelocity) \
    X(cpArbiterIgnore, cpArbiterIgnore) \
    X(cpArbiterIsFirstContact, cpArbiterIsFirstContact) \
    X(cpArbiterIsRemoval, cpArbiterIsRemoval) \
    X(cpArbiterSetFriction, cpArbiterSetFriction) \
    X(cpArbiterSetRestitution, cpArbiterSetRestitution) \
    X(cpArbiterSetSurfaceVelocity, cpArbiterSetSurfaceVelocity) \
    X(cpArbiterTotalImpulse, cpArbiterTotalImpulse) \
    X(cpArbiterTotalKE, cpArbiterTotalKE) \
    X(cpAreaForCircle, cpAreaForCircle) \
    X(cpAreaForSegment, cpAreaForSegment) \
    X(cpBBArea, cpjs::inplace::cpBBArea) \
    X(cpBBCenter, cpjs::inplace::cpBBCenter) \
    X(cpBBClampVect, cpjs::inplace::cpBBClampVect) \
    X(cpBBContainsBB, cpjs::inplace::cpBBContainsBB) \
    X(cpBBContainsVect, cpjs::inplace::cpBBContainsVect) \
    X(cpBBExpand, cpjs::inplace::cpBBExpand) \
    X(cpBBIntersects, cpjs::inplace::cpBBIntersects) \
    X(cpBBIntersectsSegment, cpjs::inplace::cpBBIntersectsSegment) \
    X(cpBBMerge, cpjs::inplace::cpBBMerge) \
    X(cpBBMergedArea, cpjs::inplace::cpBBMergedArea) \
    X(cpBBNew, cpjs::inplace::cpBBNew) \
    X(cpBBNewForCircle, cpjs::inplace::cpBBNewForCircle) \
    X(cpBBNewForExtents, cpjs::inplace::cpBBNewForExtents) \
    X(cpBBOffset, cpjs::inplace::cpBBOffset) \
    X(cpBBSegmentQuery, cpjs::inplace::cpBBSegmentQuery) \
    X(cpBBWrapVect, cpjs::inplace::cpBBWrapVect) \
    X(cpBodyActivate, cpBodyActivate) \
    Y(cpBodyActivateStatic, cpBodyActivateStatic, CpOpts<CpPreActivateStatic, CpNoEffect, 2, 0>) \
    Y(cpBodyApplyForceAtLocalPoint, cpBodyApplyForceAtLocalPoint, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodyApplyForceAtWorldPoint, cpBodyApplyForceAtWorldPoint, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodyApplyImpulseAtLocalPoint, cpBodyApplyImpulseAtLocalPoint, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodyApplyImpulseAtWorldPoint, cpBodyApplyImpulseAtWorldPoint, CpOpts<CpPreFinite, CpNoEffect>) \
    X(cpBodyDestroy, cpBodyDestroy) \
    Y(cpBodyFree, cpjs::cpjsBodyFree, CpOpts<CpPreBodyFree, CpNoEffect>) \
    X(cpBodyGetAngle, cpBodyGetAngle) \
    X(cpBodyGetAngularVelocity, cpBodyGetAngularVelocity) \
    X(cpBodyGetCenterOfGravity, cpBodyGetCenterOfGravity) \
    X(cpBodyGetForce, cpBodyGetForce) \
    X(cpBodyGetMass, cpBodyGetMass) \
    X(cpBodyGetMoment, cpBodyGetMoment) \
    X(cpBodyGetPosition, cpBodyGetPosition) \
    X(cpBodyGetRotation, cpBodyGetRotation) \
    X(cpBodyGetSpace, cpBodyGetSpace) \
    X(cpBodyGetTorque, cpBodyGetTorque) \
    X(cpBodyGetType, cpBodyGetType) \
    X(cpBodyGetVelocity, cpBodyGetVelocity) \
    X(cpBodyGetVelocityAtLocalPoint, cpBodyGetVelocityAtLocalPoint) \
    X(cpBodyGetVelocityAtWorldPoint, cpBodyGetVelocityAtWorldPoint) \
    Y(cpBodyInit, cpBodyInit, CpOpts<CpPreBodyInit, CpNoEffect>) \
    X(cpBodyIsSleeping, cpBodyIsSleeping) \
    X(cpBodyKineticEnergy, cpBodyKineticEnergy) \
    X(cpBodyLocalToWorld, cpBodyLocalToWorld) \
    Y(cpBodyNew, cpBodyNew, CpOpts<CpPreBodyNew, CpCreates>) \
    Y(cpBodyNewKinematic, cpBodyNewKinematic, CpOpts<CpNoPre, CpCreates>) \
    Y(cpBodyNewStatic, cpBodyNewStatic, CpOpts<CpNoPre, CpCreates>) \
    Y(cpBodySetAngle, cpBodySetAngle, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodySetAngularVelocity, cpBodySetAngularVelocity, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodySetCenterOfGravity, cpBodySetCenterOfGravity, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodySetForce, cpBodySetForce, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodySetMass, cpBodySetMass, CpOpts<CpPreSetMass, CpNoEffect>) \
    Y(cpBodySetMoment, cpBodySetMoment, CpOpts<CpPreSetMoment, CpNoEffect>) \
    Y(cpBodySetPosition, cpBodySetPosition, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodySetTorque, cpBodySetTorque, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodySetType, cpBodySetType, CpOpts<CpPreSetType, CpNoEffect>) \
    Y(cpBodySetVelocity, cpBodySetVelocity, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodySleep, cpBodySleep, CpOpts<CpPreSleep, CpNoEffect>) \
    Y(cpBodySleepWithGroup, cpBodySleepWithGroup, CpOpts<CpPreSleepWithGroup, CpNoEffect, 2, 0>) \
    Y(cpBodyUpdatePosition, cpBodyUpdatePosition, CpOpts<CpPreFinite, CpNoEffect>) \
    Y(cpBodyUpdateVelocity, cpBodyUpdateVelocity, CpOpts<CpPreUpdateVelocity, CpNoEffect>) \
    X(cpBodyWorldToLocal, cpBodyWorldToLocal) \
    Y(cpBoxShapeNew, cpBoxShapeNew, CpOpts<CpPreFinite, CpCreates, 1, 0>) \
    Y(cpBoxShapeNew2, cpBoxShapeNew2, CpOpts<CpPreFinite, CpCreates, 1, 0>) \
    Y(cpCircleShapeGetOffset, cpCircleShapeGetOffset, CpOpts<CpPreShapeIs<CP_CIRCLE_SHAPE>, CpNoEffect>) \
    Y(cpCircleShapeGetRadius, cpCircleShapeGetRadius, CpOpts<CpPreShapeIs<CP_CIRCLE_SHAPE>, CpNoEffect>) \
    Y(cpCircleShapeNew, cpCircleShapeNew, CpOpts<CpPreFinite, CpCreates, 1, 0>) \
    X(cpConstraintDestroy, cpConstraintDestroy) \
    Y(cpConstraintFree, cpjs::cpjsConstraintFree, CpOpts<CpPreConstraintFree, CpNoEffect>) \
    X(cpConstraintGetBodyA, cpConstraintGetBodyA) \
    X(cpConstraintGetBodyB, cpConstraintGetBodyB) \
    X(cpConstraintGetCollideBodies, cpConstraintGetCollideBodies) \
    X(cpConstraintGetErrorBias, cpConstraintGetErrorBias) \
    X(cpConstraintGetImpulse, cpConstraintGetImpulse) \
    X(cpConstraintGetMaxBias, cpConstraintGetMaxBias) \
    X(cpConstraintGetMaxForce, cpConstraintGetMaxForce) \
    X(cpConstraintGetSpace, cpConstraintGetSpace) \
    X(cpConstraintIsDampedRotarySpring, cpConstraintIsDampedRotarySpring) \
    X(cpConstraintIsDampedSpring, cpConstraintIsDampedSpring) \
    X(cpConstraintIsGearJoint, cpConstraintIsGearJoint) \
    X(cpConstraintIsGrooveJoint, cpConstraintIsGrooveJoint) \
    X(cpConstraintIsPinJoint, cpConstraintIsPinJoint) \
    X(cpConstraintIsPivotJoint, cpConstraintIsPivotJoint) \
    X(cpConstraintIsRatchetJoint, cpConstraintIsRatchetJoint) \
    X(cpConstraintIsRotaryLimitJoint, cpConstraintIsRotaryLimitJoint) \
    X(cpConstraintIsSimpleMotor, cpConstraintIsSimpleMotor) \
    X(cpConstraintIsSlideJoint, cpConstraintIsSlideJoint) \
    X(cpConstraintSetCollideBodies, cpConstraintSetCollideBodies) \
    Y(cpConstraintSetErrorBias, cpConstraintSetErrorBias, CpOpts<CpPreNonNegative, CpNoEffect>) \
    Y(cpConstraintSetMaxBias, cpConstraintSetMaxBias, CpOpts<CpPreNonNegative, CpNoEffect>) \
    Y(cpConstraintSetMaxForce, cpConstraintSetMaxForce, CpOpts<CpPreNonNegative, CpNoEffect>) \
    Y(cpDampedRotarySpringGetDamping, cpDampedRotarySpringGetDamping, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    Y(cpDampedRotarySpringGetRestAngle, cpDampedRotarySpringGetRestAngle, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    Y(cpDampedRotarySpringGetStiffness, cpDampedRotarySpringGetStiffness, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    Y(cpDampedRotarySpringNew, cpDampedRotarySpringNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpDampedRotarySpringSetDamping, cpDampedRotarySpringSetDamping, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    Y(cpDampedRotarySpringSetRestAngle, cpDampedRotarySpringSetRestAngle, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    Y(cpDampedRotarySpringSetStiffness, cpDampedRotarySpringSetStiffness, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    Y(cpDampedSpringGetAnchorA, cpDampedSpringGetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringGetAnchorB, cpDampedSpringGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringGetDamping, cpDampedSpringGetDamping, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringGetRestLength, cpDampedSpringGetRestLength, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringGetStiffness, cpDampedSpringGetStiffness, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringNew, cpDampedSpringNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpDampedSpringSetAnchorA, cpDampedSpringSetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringSetAnchorB, cpDampedSpringSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringSetDamping, cpDampedSpringSetDamping, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringSetRestLength, cpDampedSpringSetRestLength, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpDampedSpringSetStiffness, cpDampedSpringSetStiffness, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    Y(cpGearJointGetPhase, cpGearJointGetPhase, CpOpts<CpPreConstraintIs<cpConstraintIsGearJoint>, CpNoEffect>) \
    Y(cpGearJointGetRatio, cpGearJointGetRatio, CpOpts<CpPreConstraintIs<cpConstraintIsGearJoint>, CpNoEffect>) \
    Y(cpGearJointNew, cpGearJointNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpGearJointSetPhase, cpGearJointSetPhase, CpOpts<CpPreConstraintIs<cpConstraintIsGearJoint>, CpNoEffect>) \
    Y(cpGearJointSetRatio, cpGearJointSetRatio, CpOpts<CpPreConstraintIs<cpConstraintIsGearJoint>, CpNoEffect>) \
    Y(cpGrooveJointGetAnchorB, cpGrooveJointGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    Y(cpGrooveJointGetGrooveA, cpGrooveJointGetGrooveA, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    Y(cpGrooveJointGetGrooveB, cpGrooveJointGetGrooveB, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    Y(cpGrooveJointNew, cpGrooveJointNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpGrooveJointSetAnchorB, cpGrooveJointSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    Y(cpGrooveJointSetGrooveA, cpGrooveJointSetGrooveA, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    Y(cpGrooveJointSetGrooveB, cpGrooveJointSetGrooveB, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    X(cpMessage, cpjs::cpjsMessage) \
    X(cpMomentForBox, cpMomentForBox) \
    X(cpMomentForBox2, cpMomentForBox2) \
    X(cpMomentForCircle, cpMomentForCircle) \
    Y(cpPinJointGetAnchorA, cpPinJointGetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    Y(cpPinJointGetAnchorB, cpPinJointGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    Y(cpPinJointGetDist, cpPinJointGetDist, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    Y(cpPinJointNew, cpPinJointNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpPinJointSetAnchorA, cpPinJointSetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    Y(cpPinJointSetAnchorB, cpPinJointSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    Y(cpPinJointSetDist, cpPinJointSetDist, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    Y(cpPivotJointGetAnchorA, cpPivotJointGetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsPivotJoint>, CpNoEffect>) \
    Y(cpPivotJointGetAnchorB, cpPivotJointGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsPivotJoint>, CpNoEffect>) \
    Y(cpPivotJointNew, cpPivotJointNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpPivotJointNew2, cpPivotJointNew2, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpPivotJointSetAnchorA, cpPivotJointSetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsPivotJoint>, CpNoEffect>) \
    Y(cpPivotJointSetAnchorB, cpPivotJointSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsPivotJoint>, CpNoEffect>) \
    Y(cpPolyShapeGetCount, cpPolyShapeGetCount, CpOpts<CpPreShapeIs<CP_POLY_SHAPE>, CpNoEffect>) \
    Y(cpPolyShapeGetRadius, cpPolyShapeGetRadius, CpOpts<CpPreShapeIs<CP_POLY_SHAPE>, CpNoEffect>) \
    Y(cpPolyShapeGetVert, cpPolyShapeGetVert, CpOpts<CpPrePolyVert, CpNoEffect>) \
    Y(cpRatchetJointGetAngle, cpRatchetJointGetAngle, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    Y(cpRatchetJointGetPhase, cpRatchetJointGetPhase, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    Y(cpRatchetJointGetRatchet, cpRatchetJointGetRatchet, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    Y(cpRatchetJointNew, cpRatchetJointNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpRatchetJointSetAngle, cpRatchetJointSetAngle, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    Y(cpRatchetJointSetPhase, cpRatchetJointSetPhase, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    Y(cpRatchetJointSetRatchet, cpRatchetJointSetRatchet, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    Y(cpRotaryLimitJointGetMax, cpRotaryLimitJointGetMax, CpOpts<CpPreConstraintIs<cpConstraintIsRotaryLimitJoint>, CpNoEffect>) \
    Y(cpRotaryLimitJointGetMin, cpRotaryLimitJointGetMin, CpOpts<CpPreConstraintIs<cpConstraintIsRotaryLimitJoint>, CpNoEffect>) \
    Y(cpRotaryLimitJointNew, cpRotaryLimitJointNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpRotaryLimitJointSetMax, cpRotaryLimitJointSetMax, CpOpts<CpPreConstraintIs<cpConstraintIsRotaryLimitJoint>, CpNoEffect>) \
    Y(cpRotaryLimitJointSetMin, cpRotaryLimitJointSetMin, CpOpts<CpPreConstraintIs<cpConstraintIsRotaryLimitJoint>, CpNoEffect>) \
    Y(cpSegmentShapeGetA, cpSegmentShapeGetA, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    Y(cpSegmentShapeGetB, cpSegmentShapeGetB, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    Y(cpSegmentShapeGetNormal, cpSegmentShapeGetNormal, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    Y(cpSegmentShapeGetRadius, cpSegmentShapeGetRadius, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    Y(cpSegmentShapeNew, cpSegmentShapeNew, CpOpts<CpPreFinite, CpCreates, 1, 0>) \
    Y(cpSegmentShapeSetNeighbors, cpSegmentShapeSetNeighbors, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    Y(cpShapeCacheBB, cpShapeCacheBB, CpOpts<CpPreShapeBody, CpNoEffect>) \
    Y(cpShapeDestroy, cpjs::cpjsShapeDestroy, CpOpts<CpPreShapeDestroy, CpNoEffect>) \
    X(cpShapeFilterNew, cpjs::inplace::cpShapeFilterNew) \
    Y(cpShapeFree, cpjs::cpjsShapeFree, CpOpts<CpPreShapeFree, CpNoEffect, 0, 1>) \
    X(cpShapeGetArea, cpShapeGetArea) \
    X(cpShapeGetBB, cpShapeGetBB) \
    X(cpShapeGetBody, cpShapeGetBody) \
    X(cpShapeGetCenterOfGravity, cpShapeGetCenterOfGravity) \
    X(cpShapeGetCollisionType, cpShapeGetCollisionType) \
    X(cpShapeGetDensity, cpShapeGetDensity) \
    X(cpShapeGetElasticity, cpShapeGetElasticity) \
    X(cpShapeGetFilter, cpShapeGetFilter) \
    X(cpShapeGetFriction, cpShapeGetFriction) \
    X(cpShapeGetMass, cpShapeGetMass) \
    X(cpShapeGetMoment, cpShapeGetMoment) \
    X(cpShapeGetSensor, cpShapeGetSensor) \
    X(cpShapeGetSpace, cpShapeGetSpace) \
    X(cpShapeGetSurfaceVelocity, cpShapeGetSurfaceVelocity) \
    Y(cpShapeSetBody, cpShapeSetBody, CpOpts<CpPreShapeSetBody, CpRelinksBody, 2, 0>) \
    X(cpShapeSetCollisionType, cpShapeSetCollisionType) \
    Y(cpShapeSetDensity, cpShapeSetDensity, CpOpts<CpPreShapeMass, CpNoEffect>) \
    Y(cpShapeSetElasticity, cpShapeSetElasticity, CpOpts<CpPreNonNegative, CpNoEffect>) \
    X(cpShapeSetFilter, cpShapeSetFilter) \
    Y(cpShapeSetFriction, cpShapeSetFriction, CpOpts<CpPreNonNegative, CpNoEffect>) \
    Y(cpShapeSetMass, cpShapeSetMass, CpOpts<CpPreShapeMass, CpNoEffect>) \
    X(cpShapeSetSensor, cpShapeSetSensor) \
    X(cpShapeSetSurfaceVelocity, cpShapeSetSurfaceVelocity) \
    X(cpShapeUpdate, cpShapeUpdate) \
    Y(cpSimpleMotorGetRate, cpSimpleMotorGetRate, CpOpts<CpPreConstraintIs<cpConstraintIsSimpleMotor>, CpNoEffect>) \
    Y(cpSimpleMotorNew, cpSimpleMotorNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpSimpleMotorSetRate, cpSimpleMotorSetRate, CpOpts<CpPreConstraintIs<cpConstraintIsSimpleMotor>, CpNoEffect>) \
    Y(cpSlideJointGetAnchorA, cpSlideJointGetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    Y(cpSlideJointGetAnchorB, cpSlideJointGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    Y(cpSlideJointGetMax, cpSlideJointGetMax, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    Y(cpSlideJointGetMin, cpSlideJointGetMin, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    Y(cpSlideJointNew, cpSlideJointNew, CpOpts<CpPreFinite, CpCreates>) \
    Y(cpSlideJointSetAnchorA, cpSlideJointSetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    Y(cpSlideJointSetAnchorB, cpSlideJointSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    Y(cpSlideJointSetMax, cpSlideJointSetMax, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    Y(cpSlideJointSetMin, cpSlideJointSetMin, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    Y(cpSpaceAddBody, cpSpaceAddBody, CpOpts<CpPreAddBody, CpNoEffect>) \
    Y(cpSpaceAddConstraint, cpSpaceAddConstraint, CpOpts<CpPreAddConstraint, CpNoEffect>) \
    Y(cpSpaceAddShape, cpSpaceAddShape, CpOpts<CpPreAddShape, CpAddsShape>) \
    X(cpSpaceContainsBody, cpSpaceContainsBody) \
    X(cpSpaceContainsConstraint, cpSpaceContainsConstraint) \
    X(cpSpaceContainsShape, cpSpaceContainsShape) \
    Y(cpSpaceDestroy, cpjs::cpjsSpaceDestroy, CpOpts<CpPreSpaceEmpty, CpNoEffect>) \
    Y(cpSpaceFree, cpjs::cpjsSpaceFree, CpOpts<CpPreSpaceFree, CpNoEffect, 0, 1>) \
    X(cpSpaceGetCollisionBias, cpSpaceGetCollisionBias) \
    X(cpSpaceGetCollisionPersistence, cpSpaceGetCollisionPersistence) \
    X(cpSpaceGetCollisionSlop, cpSpaceGetCollisionSlop) \
    X(cpSpaceGetCurrentTimeStep, cpSpaceGetCurrentTimeStep) \
    X(cpSpaceGetDamping, cpSpaceGetDamping) \
    X(cpSpaceGetGravity, cpSpaceGetGravity) \
    X(cpSpaceGetIdleSpeedThreshold, cpSpaceGetIdleSpeedThreshold) \
    X(cpSpaceGetIterations, cpSpaceGetIterations) \
    X(cpSpaceGetSleepTimeThreshold, cpSpaceGetSleepTimeThreshold) \
    X(cpSpaceGetStaticBody, cpSpaceGetStaticBody) \
    Y(cpSpaceInit, cpjs::cpjsSpaceInit, CpOpts<CpPreSpaceEmpty, CpNoEffect>) \
    X(cpSpaceIsLocked, cpSpaceIsLocked) \
    Y(cpSpaceNew, cpSpaceNew, CpOpts<CpNoPre, CpCreates>) \
    Y(cpSpaceReindexShape, cpSpaceReindexShape, CpOpts<CpPreReindexShape, CpNoEffect>) \
    Y(cpSpaceReindexShapesForBody, cpSpaceReindexShapesForBody, CpOpts<CpPreReindexBody, CpNoEffect>) \
    Y(cpSpaceReindexStatic, cpSpaceReindexStatic, CpOpts<CpPreUnlocked, CpNoEffect>) \
    Y(cpSpaceRemoveBody, cpSpaceRemoveBody, CpOpts<CpPreRemoveBody, CpNoEffect>) \
    Y(cpSpaceRemoveConstraint, cpSpaceRemoveConstraint, CpOpts<CpPreRemoveConstraint, CpNoEffect>) \
    Y(cpSpaceRemoveShape, cpSpaceRemoveShape, CpOpts<CpPreRemoveShape, CpRemovesShape>) \
    X(cpSpaceSetCollisionBias, cpSpaceSetCollisionBias) \
    X(cpSpaceSetCollisionPersistence, cpSpaceSetCollisionPersistence) \
    X(cpSpaceSetCollisionSlop, cpSpaceSetCollisionSlop) \
    Y(cpSpaceSetDamping, cpSpaceSetDamping, CpOpts<CpPreNonNegative, CpNoEffect>) \
    Y(cpSpaceSetGravity, cpSpaceSetGravity, CpOpts<CpPreFinite, CpNoEffect>) \
    X(cpSpaceSetIdleSpeedThreshold, cpSpaceSetIdleSpeedThreshold) \
    Y(cpSpaceSetIterations, cpSpaceSetIterations, CpOpts<CpPrePositiveInt, CpNoEffect>) \
    X(cpSpaceSetSleepTimeThreshold, cpSpaceSetSleepTimeThreshold) \
    Y(cpSpaceStep, cpjs::cpjsSpaceStep, CpOpts<CpPreStep, CpNoEffect>) \
    Y(cpSpaceUseSpatialHash, cpSpaceUseSpatialHash, CpOpts<CpPreSpatialHash, CpNoEffect>) \
    X(cpTransformAxialScale, cpjs::inplace::cpTransformAxialScale) \
    X(cpTransformBoneScale, cpjs::inplace::cpTransformBoneScale) \
    X(cpTransformInverse, cpjs::inplace::cpTransformInverse) \
    X(cpTransformMult, cpjs::inplace::cpTransformMult) \
    X(cpTransformNew, cpjs::inplace::cpTransformNew) \
    X(cpTransformNewTranspose, cpjs::inplace::cpTransformNewTranspose) \
    X(cpTransformOrtho, cpjs::inplace::cpTransformOrtho) \
    X(cpTransformPoint, cpjs::inplace::cpTransformPoint) \
    X(cpTransformRigid, cpjs::inplace::cpTransformRigid) \
    X(cpTransformRigidInverse, cpjs::inplace::cpTransformRigidInverse) \
    X(cpTransformRotate, cpjs::inplace::cpTransformRotate) \
    X(cpTransformScale, cpjs::inplace::cpTransformScale) \
    X(cpTransformTranslate, cpjs::inplace::cpTransformTranslate) \
    X(cpTransformVect, cpjs::inplace::cpTransformVect) \
    X(cpTransformWrap, cpjs::inplace::cpTransformWrap) \
    X(cpTransformWrapInverse, cpjs::inplace::cpTransformWrapInverse) \
    X(cpTransformbBB, cpjs::inplace::cpTransformbBB) \
    X(cpfabs, cpjs::inplace::cpfabs) \
    X(cpfclamp, cpjs::inplace::cpfclamp) \
    X(cpfclamp01, cpjs::inplace::cpfclamp01) \
    X(cpflerp, cpjs::inplace::cpflerp) \
    X(cpflerpconst, cpjs::inplace::cpflerpconst) \
    X(cpfmax, cpjs::inplace::cpfmax) \
    X(cpfmin, cpjs::inplace::cpfmin) \
    X(cpvadd, cpjs::inplace::cpvadd) \
    X(cpvclamp, cpjs::inplace::cpvclamp) \
    X(cpvcross, cpjs::inplace::cpvcross) \
    X(cpvdist, cpjs::inplace::cpvdist) \
    X(cpvdistsq, cpjs::inplace::cpvdistsq) \
    X(cpvdot, cpjs::inplace::cpvdot) \
    X(cpveql, cpjs::inplace::cpveql) \
    X(cpvforangle, cpjs::inplace::cpvforangle) \
    X(cpvlength, cpjs::inplace::cpvlength) \
    X(cpvlengthsq, cpjs::inplace::cpvlengthsq) \
    X(cpvlerp, cpjs::inplace::cpvlerp) \
    X(cpvlerpconst, cpjs::inplace::cpvlerpconst) \
    X(cpvmult, cpjs::inplace::cpvmult) \
    X(cpvnear, cpjs::inplace::cpvnear) \
    X(cpvneg, cpjs::inplace::cpvneg) \
    X(cpvnormalize, cpjs::inplace::cpvnormalize) \
    X(cpvperp, cpjs::inplace::cpvperp) \
    X(cpvproject, cpjs::inplace::cpvproject) \
    X(cpvrotate, cpjs::inplace::cpvrotate) \
    X(cpvrperp, cpjs::inplace::cpvrperp) \
    X(cpvslerp, cpjs::inplace::cpvslerp) \
    X(cpvslerpconst, cpjs::inplace::cpvslerpconst) \
    X(cpvsub, cpjs::inplace::cpvsub) \
    X(cpvtoangle, cpjs::inplace::cpvtoangle) \
    X(cpvunrotate, cpjs::inplace::cpvunrotate)

// Plain rows go through the same wrapper as rows with options, with CpOpts<> standing for the
// template's default arguments, so a change to the wrapper body reaches both kinds. For example,
// X(cpvadd, cpjs::inplace::cpvadd) becomes JSB_CP_WRAP(cpvadd, cpjs::inplace::cpvadd, CpOpts<>).
// Naming JSB_CP_WRAP before its own definition works because the preprocessor looks it up only
// when the list is expanded, and by then both macros exist.
#define JSB_CP_PLAIN(N, FN) JSB_CP_WRAP(N, FN, CpOpts<>)
// The options must arrive through the variadic part, because angle brackets do not shield commas
// from the preprocessor: CpOpts<CpPreShapeFree, CpNoEffect, 0, 1> comes in as four pieces and
// __VA_ARGS__ puts them back together. In that cpShapeFree row the 0 lets no argument be the zero
// handle, and the 1 sets bit 0, so argument 0 may be an object already destroyed. The callback
// becomes JSB_cpShapeFree, and the adjacent literals "JSB_" and "cpShapeFree" join into one name
// for cpCall. The bool goes straight back to the engine, where false means the call failed.
#define JSB_CP_WRAP(N, FN, ...)                                                                       \
    bool JSB_##N(JSContext* cx, unsigned argc, JS::Value* vp) {                                     \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                             \
        return cpCall<CpForm::Handles, __VA_ARGS__>(cx, args, &FN, nullptr, kCpFunctionsFile, "JSB_" #N); \
    }
// Defines the callbacks, so it must come before the table, which takes their addresses, and before
// the #undef lines. The script name and the C function are separate columns: cpBodyFree in script
// runs cpjs::cpjsBodyFree, while cpBodyGetMass runs the Chipmunk function itself. Getters and
// setters for one shape or joint kind need a row with a kind check, because their C signatures
// take a general cpShape or cpConstraint pointer and cannot tell a circle from a polygon. A name
// listed twice would define the same callback twice and fail to compile.
JSB_CP_FUNCTIONS(JSB_CP_PLAIN, JSB_CP_WRAP)
#undef JSB_CP_PLAIN
#undef JSB_CP_WRAP

#define JSB_CP_ROW(N, FN, ...) {#N, JSB_##N, cpArity(&FN)},
const CpFunctionRow kCpFunctionRows[] = {JSB_CP_FUNCTIONS(JSB_CP_ROW, JSB_CP_ROW)};
#undef JSB_CP_ROW

}  // namespace

// Gives the caller the table and its length together, since the array has no end marker and must
// be walked by count. The length is the array's size in bytes divided by the size of one row, so
// three rows of s bytes give 3s / s = 3, and a row added to the list is counted without an edit
// here. The count pointer is written without a null test, so callers must pass a valid one.
const CpFunctionRow* cpGeneratedFunctions(size_t* count) {
    *count = sizeof(kCpFunctionRows) / sizeof(kCpFunctionRows[0]);
    // The array decays to a pointer to its first row, so the caller gets the table itself and not
    // a copy. It has static storage, which means the pointer stays valid for as long as the
    // program's statics do and must not be freed. Rows are const and follow the order of the list.
    // Although the callbacks have internal linkage, they can be called from other translation
    // units through the function pointers in these rows.
    return kCpFunctionRows;
}

}  // namespace cpjs
}  // namespace mosaic
