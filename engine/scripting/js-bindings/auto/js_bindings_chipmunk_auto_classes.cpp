/*
 * Builds the script classes of the Chipmunk physics binding, such as cp.Space, cp.Body, and the
 * joints and shapes, and installs them on the cp object. Each class has a macro list of its
 * methods, which is expanded twice: once into native entry functions and once into the table
 * SpiderMonkey reads. kCpRegistrations ties each class id to its constructor and its tables, and
 * cpRegisterGeneratedClasses walks that array, merges in hand-written methods and records each
 * prototype. Because a class looks up its parent's recorded prototype, the order of the array
 * matters.
 */
#include "engine/scripting/js-bindings/auto/js_bindings_chipmunk_auto_classes.h"

#include <vector>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpBindingKinds.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpPreconditions.h"

namespace mosaic {
namespace cpjs {
namespace {

// M(class, method, Chipmunk function, options): the method calls the
// function with the object's native first; the options are those of the
// function's row on "cp" (preconditions, what may be null).
#define JSB_CP_CONSTRAINT_METHODS(M) \
    M(Constraint, destroy, cpConstraintDestroy, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, getBodyA, cpConstraintGetBodyA, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, getBodyB, cpConstraintGetBodyB, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, getCollideBodies, cpConstraintGetCollideBodies, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, getErrorBias, cpConstraintGetErrorBias, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, getImpulse, cpConstraintGetImpulse, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, getMaxBias, cpConstraintGetMaxBias, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, getMaxForce, cpConstraintGetMaxForce, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, getSpace, cpConstraintGetSpace, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isDampedRotarySpring, cpConstraintIsDampedRotarySpring, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isDampedSpring, cpConstraintIsDampedSpring, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isGearJoint, cpConstraintIsGearJoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isGrooveJoint, cpConstraintIsGrooveJoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isPinJoint, cpConstraintIsPinJoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isPivotJoint, cpConstraintIsPivotJoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isRatchetJoint, cpConstraintIsRatchetJoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isRotaryLimitJoint, cpConstraintIsRotaryLimitJoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isSimpleMotor, cpConstraintIsSimpleMotor, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, isSlideJoint, cpConstraintIsSlideJoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, setCollideBodies, cpConstraintSetCollideBodies, CpOpts<CpNoPre, CpNoEffect>) \
    M(Constraint, setErrorBias, cpConstraintSetErrorBias, CpOpts<CpPreNonNegative, CpNoEffect>) \
    M(Constraint, setMaxBias, cpConstraintSetMaxBias, CpOpts<CpPreNonNegative, CpNoEffect>) \
    M(Constraint, setMaxForce, cpConstraintSetMaxForce, CpOpts<CpPreNonNegative, CpNoEffect>)

// Chipmunk passes every joint as a plain cpConstraint pointer and hard-asserts the kind inside the
// joint-specific functions, which aborts the process on a mismatch. The CpPreConstraintIs
// precondition names the matching predicate for each row, so the predicate has to agree with the
// function beside it. The same pattern holds for the other joint lists below.
#define JSB_CP_GROOVEJOINT_METHODS(M) \
    M(GrooveJoint, getAnchorB, cpGrooveJointGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    M(GrooveJoint, getGrooveA, cpGrooveJointGetGrooveA, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    M(GrooveJoint, getGrooveB, cpGrooveJointGetGrooveB, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    M(GrooveJoint, setAnchorB, cpGrooveJointSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    M(GrooveJoint, setGrooveA, cpGrooveJointSetGrooveA, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>) \
    M(GrooveJoint, setGrooveB, cpGrooveJointSetGrooveB, CpOpts<CpPreConstraintIs<cpConstraintIsGrooveJoint>, CpNoEffect>)

// Holds just the motor's rate, the relative angular velocity it drives the two bodies towards.
// Shared settings such as the maximum force are in the Constraint list.
#define JSB_CP_SIMPLEMOTOR_METHODS(M) \
    M(SimpleMotor, getRate, cpSimpleMotorGetRate, CpOpts<CpPreConstraintIs<cpConstraintIsSimpleMotor>, CpNoEffect>) \
    M(SimpleMotor, setRate, cpSimpleMotorSetRate, CpOpts<CpPreConstraintIs<cpConstraintIsSimpleMotor>, CpNoEffect>)

// The anchors are in each body's local coordinates. cpPivotJointNew, the constructor used below,
// takes one world point and derives both anchors from it, so these setters are how a script moves
// them apart afterwards.
#define JSB_CP_PIVOTJOINT_METHODS(M) \
    M(PivotJoint, getAnchorA, cpPivotJointGetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsPivotJoint>, CpNoEffect>) \
    M(PivotJoint, getAnchorB, cpPivotJointGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsPivotJoint>, CpNoEffect>) \
    M(PivotJoint, setAnchorA, cpPivotJointSetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsPivotJoint>, CpNoEffect>) \
    M(PivotJoint, setAnchorB, cpPivotJointSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsPivotJoint>, CpNoEffect>)

// Chipmunk measures the distance once, when the joint is created, from where the anchors are then.
// Moving an anchor later leaves that distance as it was, so a script that wants a new one calls
// setDist as well.
#define JSB_CP_PINJOINT_METHODS(M) \
    M(PinJoint, getAnchorA, cpPinJointGetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    M(PinJoint, getAnchorB, cpPinJointGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    M(PinJoint, getDist, cpPinJointGetDist, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    M(PinJoint, setAnchorA, cpPinJointSetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    M(PinJoint, setAnchorB, cpPinJointSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>) \
    M(PinJoint, setDist, cpPinJointSetDist, CpOpts<CpPreConstraintIs<cpConstraintIsPinJoint>, CpNoEffect>)

// The joint keeps the distance between its two anchors between min and max. Each limit has its own
// setter, and a row checks the kind of joint, not how the two limits compare.
#define JSB_CP_SLIDEJOINT_METHODS(M) \
    M(SlideJoint, getAnchorA, cpSlideJointGetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    M(SlideJoint, getAnchorB, cpSlideJointGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    M(SlideJoint, getMax, cpSlideJointGetMax, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    M(SlideJoint, getMin, cpSlideJointGetMin, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    M(SlideJoint, setAnchorA, cpSlideJointSetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    M(SlideJoint, setAnchorB, cpSlideJointSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    M(SlideJoint, setMax, cpSlideJointSetMax, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>) \
    M(SlideJoint, setMin, cpSlideJointSetMin, CpOpts<CpPreConstraintIs<cpConstraintIsSlideJoint>, CpNoEffect>)

#define JSB_CP_GEARJOINT_METHODS(M) \
    M(GearJoint, getPhase, cpGearJointGetPhase, CpOpts<CpPreConstraintIs<cpConstraintIsGearJoint>, CpNoEffect>) \
    M(GearJoint, getRatio, cpGearJointGetRatio, CpOpts<CpPreConstraintIs<cpConstraintIsGearJoint>, CpNoEffect>) \
    M(GearJoint, setPhase, cpGearJointSetPhase, CpOpts<CpPreConstraintIs<cpConstraintIsGearJoint>, CpNoEffect>) \
    M(GearJoint, setRatio, cpGearJointSetRatio, CpOpts<CpPreConstraintIs<cpConstraintIsGearJoint>, CpNoEffect>)

// Works on the relative angle of the bodies, so it has a rest angle and no anchors. Its predicate
// is not that of DampedSpring, although both lists have damping and stiffness rows.
#define JSB_CP_DAMPEDROTARYSPRING_METHODS(M) \
    M(DampedRotarySpring, getDamping, cpDampedRotarySpringGetDamping, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    M(DampedRotarySpring, getRestAngle, cpDampedRotarySpringGetRestAngle, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    M(DampedRotarySpring, getStiffness, cpDampedRotarySpringGetStiffness, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    M(DampedRotarySpring, setDamping, cpDampedRotarySpringSetDamping, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    M(DampedRotarySpring, setRestAngle, cpDampedRotarySpringSetRestAngle, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>) \
    M(DampedRotarySpring, setStiffness, cpDampedRotarySpringSetStiffness, CpOpts<CpPreConstraintIs<cpConstraintIsDampedRotarySpring>, CpNoEffect>)

// The linear spring acts between two anchors and so has a rest length in place of the rotary
// spring's rest angle. The setter names match across both spring classes, but a rotary spring does
// not meet this list's precondition.
#define JSB_CP_DAMPEDSPRING_METHODS(M) \
    M(DampedSpring, getAnchorA, cpDampedSpringGetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, getAnchorB, cpDampedSpringGetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, getDamping, cpDampedSpringGetDamping, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, getRestLength, cpDampedSpringGetRestLength, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, getStiffness, cpDampedSpringGetStiffness, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, setAnchorA, cpDampedSpringSetAnchorA, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, setAnchorB, cpDampedSpringSetAnchorB, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, setDamping, cpDampedSpringSetDamping, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, setRestLength, cpDampedSpringSetRestLength, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>) \
    M(DampedSpring, setStiffness, cpDampedSpringSetStiffness, CpOpts<CpPreConstraintIs<cpConstraintIsDampedSpring>, CpNoEffect>)

// The ratchet value is the angle between clicks and phase is the offset at which they start. The
// angle row reads or sets the joint's current stop, which Chipmunk also updates while simulating.
#define JSB_CP_RATCHETJOINT_METHODS(M) \
    M(RatchetJoint, getAngle, cpRatchetJointGetAngle, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    M(RatchetJoint, getPhase, cpRatchetJointGetPhase, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    M(RatchetJoint, getRatchet, cpRatchetJointGetRatchet, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    M(RatchetJoint, setAngle, cpRatchetJointSetAngle, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    M(RatchetJoint, setPhase, cpRatchetJointSetPhase, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>) \
    M(RatchetJoint, setRatchet, cpRatchetJointSetRatchet, CpOpts<CpPreConstraintIs<cpConstraintIsRatchetJoint>, CpNoEffect>)

// Limits are relative angles in radians. The method names equal those of SlideJoint, but the class
// name is pasted into each generated function, so JSB_cpSlideJoint_getMax and
// JSB_cpRotaryLimitJoint_getMax stay distinct.
#define JSB_CP_ROTARYLIMITJOINT_METHODS(M) \
    M(RotaryLimitJoint, getMax, cpRotaryLimitJointGetMax, CpOpts<CpPreConstraintIs<cpConstraintIsRotaryLimitJoint>, CpNoEffect>) \
    M(RotaryLimitJoint, getMin, cpRotaryLimitJointGetMin, CpOpts<CpPreConstraintIs<cpConstraintIsRotaryLimitJoint>, CpNoEffect>) \
    M(RotaryLimitJoint, setMax, cpRotaryLimitJointSetMax, CpOpts<CpPreConstraintIs<cpConstraintIsRotaryLimitJoint>, CpNoEffect>) \
    M(RotaryLimitJoint, setMin, cpRotaryLimitJointSetMin, CpOpts<CpPreConstraintIs<cpConstraintIsRotaryLimitJoint>, CpNoEffect>)

// The three rows that take a contact index, getDepth, getPointA and getPointB, carry
// CpPreContactIndex, because Chipmunk hard-asserts that the index is below the contact count. With
// a getCount of 2, indices 0 and 1 are usable and 2 is not. An arbiter is owned by its space and
// is meant for use during the collision callback that supplies it.
#define JSB_CP_ARBITER_METHODS(M) \
    M(Arbiter, callWildcardBeginA, cpArbiterCallWildcardBeginA, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, callWildcardBeginB, cpArbiterCallWildcardBeginB, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, callWildcardPostSolveA, cpArbiterCallWildcardPostSolveA, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, callWildcardPostSolveB, cpArbiterCallWildcardPostSolveB, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, callWildcardPreSolveA, cpArbiterCallWildcardPreSolveA, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, callWildcardPreSolveB, cpArbiterCallWildcardPreSolveB, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, callWildcardSeparateA, cpArbiterCallWildcardSeparateA, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, callWildcardSeparateB, cpArbiterCallWildcardSeparateB, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, getCount, cpArbiterGetCount, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, getDepth, cpArbiterGetDepth, CpOpts<CpPreContactIndex, CpNoEffect>) \
    M(Arbiter, getFriction, cpArbiterGetFriction, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, getNormal, cpArbiterGetNormal, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, getPointA, cpArbiterGetPointA, CpOpts<CpPreContactIndex, CpNoEffect>) \
    M(Arbiter, getPointB, cpArbiterGetPointB, CpOpts<CpPreContactIndex, CpNoEffect>) \
    M(Arbiter, getRestitution, cpArbiterGetRestitution, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, getSurfaceVelocity, cpArbiterGetSurfaceVelocity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, ignore, cpArbiterIgnore, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, isFirstContact, cpArbiterIsFirstContact, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, isRemoval, cpArbiterIsRemoval, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, setFriction, cpArbiterSetFriction, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, setRestitution, cpArbiterSetRestitution, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, setSurfaceVelocity, cpArbiterSetSurfaceVelocity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, totalImpulse, cpArbiterTotalImpulse, CpOpts<CpNoPre, CpNoEffect>) \
    M(Arbiter, totalKE, cpArbiterTotalKE, CpOpts<CpNoPre, CpNoEffect>)

// Calls that touch the space's structure have preconditions of their own, since Chipmunk locks a
// space while it steps or runs queries, and reindexing then is an error. destroy, init and step go
// to cpjs functions in place of the Chipmunk ones, and destroy and init share the requirement
// CpPreSpaceEmpty. Numeric setters ask for what the solver needs: gravity finite, damping not
// negative, iterations a positive integer.
#define JSB_CP_SPACE_METHODS(M) \
    M(Space, containsBody, cpSpaceContainsBody, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, containsConstraint, cpSpaceContainsConstraint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, containsShape, cpSpaceContainsShape, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, destroy, cpjs::cpjsSpaceDestroy, CpOpts<CpPreSpaceEmpty, CpNoEffect>) \
    M(Space, getCollisionBias, cpSpaceGetCollisionBias, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getCollisionPersistence, cpSpaceGetCollisionPersistence, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getCollisionSlop, cpSpaceGetCollisionSlop, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getCurrentTimeStep, cpSpaceGetCurrentTimeStep, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getDamping, cpSpaceGetDamping, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getGravity, cpSpaceGetGravity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getIdleSpeedThreshold, cpSpaceGetIdleSpeedThreshold, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getIterations, cpSpaceGetIterations, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getSleepTimeThreshold, cpSpaceGetSleepTimeThreshold, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, getStaticBody, cpSpaceGetStaticBody, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, init, cpjs::cpjsSpaceInit, CpOpts<CpPreSpaceEmpty, CpNoEffect>) \
    M(Space, isLocked, cpSpaceIsLocked, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, reindexShape, cpSpaceReindexShape, CpOpts<CpPreReindexShape, CpNoEffect>) \
    M(Space, reindexShapesForBody, cpSpaceReindexShapesForBody, CpOpts<CpPreReindexBody, CpNoEffect>) \
    M(Space, reindexStatic, cpSpaceReindexStatic, CpOpts<CpPreUnlocked, CpNoEffect>) \
    M(Space, setCollisionBias, cpSpaceSetCollisionBias, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, setCollisionPersistence, cpSpaceSetCollisionPersistence, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, setCollisionSlop, cpSpaceSetCollisionSlop, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, setDamping, cpSpaceSetDamping, CpOpts<CpPreNonNegative, CpNoEffect>) \
    M(Space, setGravity, cpSpaceSetGravity, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Space, setIdleSpeedThreshold, cpSpaceSetIdleSpeedThreshold, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, setIterations, cpSpaceSetIterations, CpOpts<CpPrePositiveInt, CpNoEffect>) \
    M(Space, setSleepTimeThreshold, cpSpaceSetSleepTimeThreshold, CpOpts<CpNoPre, CpNoEffect>) \
    M(Space, step, cpjs::cpjsSpaceStep, CpOpts<CpPreStep, CpNoEffect>) \
    M(Space, useSpatialHash, cpSpaceUseSpatialHash, CpOpts<CpPreSpatialHash, CpNoEffect>)

// Forces, impulses, positions and velocities go through CpPreFinite, because one NaN or infinity
// in a body spreads through the solver to whatever it touches. Mass, moment, type and sleep calls
// have separate preconditions, as they depend on the body's state as well as on the number:
// Chipmunk accepts a new mass for dynamic bodies only, and a body can sleep only when it is in a
// space. Plain getters need no check.
#define JSB_CP_BODY_METHODS(M) \
    M(Body, activate, cpBodyActivate, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, activateStatic, cpBodyActivateStatic, CpOpts<CpPreActivateStatic, CpNoEffect>) \
    M(Body, applyForceAtLocalPoint, cpBodyApplyForceAtLocalPoint, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, applyForceAtWorldPoint, cpBodyApplyForceAtWorldPoint, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, applyImpulseAtLocalPoint, cpBodyApplyImpulseAtLocalPoint, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, applyImpulseAtWorldPoint, cpBodyApplyImpulseAtWorldPoint, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, destroy, cpBodyDestroy, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getAngle, cpBodyGetAngle, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getAngularVelocity, cpBodyGetAngularVelocity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getCenterOfGravity, cpBodyGetCenterOfGravity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getForce, cpBodyGetForce, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getMass, cpBodyGetMass, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getMoment, cpBodyGetMoment, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getPosition, cpBodyGetPosition, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getRotation, cpBodyGetRotation, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getSpace, cpBodyGetSpace, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getTorque, cpBodyGetTorque, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getType, cpBodyGetType, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getVelocity, cpBodyGetVelocity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getVelocityAtLocalPoint, cpBodyGetVelocityAtLocalPoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, getVelocityAtWorldPoint, cpBodyGetVelocityAtWorldPoint, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, init, cpBodyInit, CpOpts<CpPreBodyInit, CpNoEffect>) \
    M(Body, isSleeping, cpBodyIsSleeping, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, kineticEnergy, cpBodyKineticEnergy, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, localToWorld, cpBodyLocalToWorld, CpOpts<CpNoPre, CpNoEffect>) \
    M(Body, setAngle, cpBodySetAngle, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, setAngularVelocity, cpBodySetAngularVelocity, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, setCenterOfGravity, cpBodySetCenterOfGravity, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, setForce, cpBodySetForce, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, setMass, cpBodySetMass, CpOpts<CpPreSetMass, CpNoEffect>) \
    M(Body, setMoment, cpBodySetMoment, CpOpts<CpPreSetMoment, CpNoEffect>) \
    M(Body, setPosition, cpBodySetPosition, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, setTorque, cpBodySetTorque, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, setType, cpBodySetType, CpOpts<CpPreSetType, CpNoEffect>) \
    M(Body, setVelocity, cpBodySetVelocity, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, sleep, cpBodySleep, CpOpts<CpPreSleep, CpNoEffect>) \
    M(Body, sleepWithGroup, cpBodySleepWithGroup, CpOpts<CpPreSleepWithGroup, CpNoEffect>) \
    M(Body, updatePosition, cpBodyUpdatePosition, CpOpts<CpPreFinite, CpNoEffect>) \
    M(Body, updateVelocity, cpBodyUpdateVelocity, CpOpts<CpPreUpdateVelocity, CpNoEffect>) \
    M(Body, worldToLocal, cpBodyWorldToLocal, CpOpts<CpNoPre, CpNoEffect>)

// Two rows differ from the rest. setBody is the one method row in these lists with an effect,
// CpRelinksBody, since it changes which body the shape belongs to. filterNew uses the default
// options and a cpjs function. Friction and elasticity must not be negative, and mass and density
// share one precondition because Chipmunk keeps both as the same mass information of the shape.
#define JSB_CP_SHAPE_METHODS(M) \
    M(Shape, cacheBB, cpShapeCacheBB, CpOpts<CpPreShapeBody, CpNoEffect>) \
    M(Shape, destroy, cpjs::cpjsShapeDestroy, CpOpts<CpPreShapeDestroy, CpNoEffect>) \
    M(Shape, filterNew, cpjs::cpjsShapeFilterFor, CpOpts<>) \
    M(Shape, getArea, cpShapeGetArea, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getBB, cpShapeGetBB, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getBody, cpShapeGetBody, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getCenterOfGravity, cpShapeGetCenterOfGravity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getCollisionType, cpShapeGetCollisionType, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getDensity, cpShapeGetDensity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getElasticity, cpShapeGetElasticity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getFilter, cpShapeGetFilter, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getFriction, cpShapeGetFriction, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getMass, cpShapeGetMass, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getMoment, cpShapeGetMoment, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getSensor, cpShapeGetSensor, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getSpace, cpShapeGetSpace, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, getSurfaceVelocity, cpShapeGetSurfaceVelocity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, setBody, cpShapeSetBody, CpOpts<CpPreShapeSetBody, CpRelinksBody>) \
    M(Shape, setCollisionType, cpShapeSetCollisionType, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, setDensity, cpShapeSetDensity, CpOpts<CpPreShapeMass, CpNoEffect>) \
    M(Shape, setElasticity, cpShapeSetElasticity, CpOpts<CpPreNonNegative, CpNoEffect>) \
    M(Shape, setFilter, cpShapeSetFilter, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, setFriction, cpShapeSetFriction, CpOpts<CpPreNonNegative, CpNoEffect>) \
    M(Shape, setMass, cpShapeSetMass, CpOpts<CpPreShapeMass, CpNoEffect>) \
    M(Shape, setSensor, cpShapeSetSensor, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, setSurfaceVelocity, cpShapeSetSurfaceVelocity, CpOpts<CpNoPre, CpNoEffect>) \
    M(Shape, update, cpShapeUpdate, CpOpts<CpNoPre, CpNoEffect>)

// Shape kinds are checked by an enum constant, where joints use a predicate function. As with
// joints, Chipmunk receives a plain cpShape pointer and hard-asserts that the kind fits, so the
// constant must match the function prefix.
#define JSB_CP_CIRCLESHAPE_METHODS(M) \
    M(CircleShape, getOffset, cpCircleShapeGetOffset, CpOpts<CpPreShapeIs<CP_CIRCLE_SHAPE>, CpNoEffect>) \
    M(CircleShape, getRadius, cpCircleShapeGetRadius, CpOpts<CpPreShapeIs<CP_CIRCLE_SHAPE>, CpNoEffect>)

// getA and getB return the end points in body coordinates. setNeighbors tells Chipmunk about the
// adjoining segments, so that shapes sliding along a chain do not catch on the inner joints.
#define JSB_CP_SEGMENTSHAPE_METHODS(M) \
    M(SegmentShape, getA, cpSegmentShapeGetA, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    M(SegmentShape, getB, cpSegmentShapeGetB, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    M(SegmentShape, getNormal, cpSegmentShapeGetNormal, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    M(SegmentShape, getRadius, cpSegmentShapeGetRadius, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>) \
    M(SegmentShape, setNeighbors, cpSegmentShapeSetNeighbors, CpOpts<CpPreShapeIs<CP_SEGMENT_SHAPE>, CpNoEffect>)

// getVert has a precondition of its own because it takes a vertex index in addition to the shape;
// Chipmunk requires that index to be below the vertex count. For a box with 4 vertices the last
// usable index is 3.
#define JSB_CP_POLYSHAPE_METHODS(M) \
    M(PolyShape, getCount, cpPolyShapeGetCount, CpOpts<CpPreShapeIs<CP_POLY_SHAPE>, CpNoEffect>) \
    M(PolyShape, getRadius, cpPolyShapeGetRadius, CpOpts<CpPreShapeIs<CP_POLY_SHAPE>, CpNoEffect>) \
    M(PolyShape, getVert, cpPolyShapeGetVert, CpOpts<CpPrePolyVert, CpNoEffect>)

// Generates one native entry point per list row. The options come in as variadic arguments because
// the comma in CpOpts<A, B> splits them for the preprocessor, and __VA_ARGS__ puts them back
// together as one template argument. The row for Body getMass becomes JSB_cpBody_getMass, which
// runs cpMethod<kCpBody, ...> on &cpBodyGetMass and passes its own name as text.
#define JSB_CP_METHOD(CLS, M, FN, ...)                                                  \
    bool JSB_cp##CLS##_##M(JSContext* cx, unsigned argc, JS::Value* vp) {               \
        return cpMethod<kCp##CLS, __VA_ARGS__>(cx, argc, vp, &FN, "JSB_cp" #CLS "_" #M); \
    }
// The declared argument count leaves out the object, which the script supplies as this:
// cpBodyApplyForceAtLocalPoint takes body, force and point, so the script function's length is 3 -
// 1 = 2. The flags make the method show up in enumeration and keep it from being deleted. The
// trailing comma lets the rows follow one another in an array.
#define JSB_CP_METHOD_ROW(CLS, M, FN, ...) \
    JS_FN(#M, JSB_cp##CLS##_##M, cpArity(&FN) - 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),

// Expands the list into functions first and into rows second, since a row refers to the function
// by name. JS_FS_END closes the array with an entry whose name is null, and cpMergedMethods
// depends on that entry to find the end.
#define JSB_CP_CLASS_METHODS(CLS, LIST)    \
    LIST(JSB_CP_METHOD)                    \
    const JSFunctionSpec kCp##CLS##Methods[] = {LIST(JSB_CP_METHOD_ROW) JS_FS_END};

// Each line defines the functions and the kCp...Methods array of one class. A new class needs its
// line here as well as a row in kCpRegistrations; without the latter its methods compile but never
// reach scripts.
JSB_CP_CLASS_METHODS(Constraint, JSB_CP_CONSTRAINT_METHODS)
JSB_CP_CLASS_METHODS(GrooveJoint, JSB_CP_GROOVEJOINT_METHODS)
JSB_CP_CLASS_METHODS(SimpleMotor, JSB_CP_SIMPLEMOTOR_METHODS)
JSB_CP_CLASS_METHODS(PivotJoint, JSB_CP_PIVOTJOINT_METHODS)
JSB_CP_CLASS_METHODS(PinJoint, JSB_CP_PINJOINT_METHODS)
JSB_CP_CLASS_METHODS(SlideJoint, JSB_CP_SLIDEJOINT_METHODS)
JSB_CP_CLASS_METHODS(GearJoint, JSB_CP_GEARJOINT_METHODS)
JSB_CP_CLASS_METHODS(DampedRotarySpring, JSB_CP_DAMPEDROTARYSPRING_METHODS)
JSB_CP_CLASS_METHODS(DampedSpring, JSB_CP_DAMPEDSPRING_METHODS)
JSB_CP_CLASS_METHODS(RatchetJoint, JSB_CP_RATCHETJOINT_METHODS)
JSB_CP_CLASS_METHODS(RotaryLimitJoint, JSB_CP_ROTARYLIMITJOINT_METHODS)
JSB_CP_CLASS_METHODS(Arbiter, JSB_CP_ARBITER_METHODS)
JSB_CP_CLASS_METHODS(Space, JSB_CP_SPACE_METHODS)
JSB_CP_CLASS_METHODS(Body, JSB_CP_BODY_METHODS)
JSB_CP_CLASS_METHODS(Shape, JSB_CP_SHAPE_METHODS)
JSB_CP_CLASS_METHODS(CircleShape, JSB_CP_CIRCLESHAPE_METHODS)
JSB_CP_CLASS_METHODS(SegmentShape, JSB_CP_SEGMENTSHAPE_METHODS)
JSB_CP_CLASS_METHODS(PolyShape, JSB_CP_POLYSHAPE_METHODS)

// Constructors: C(class, Chipmunk constructor, options).
#define JSB_CP_CONSTRUCTORS(C)                                         \
    C(GrooveJoint, cpGrooveJointNew, CpOpts<CpPreFinite>)             \
    C(SimpleMotor, cpSimpleMotorNew, CpOpts<CpPreFinite>)             \
    C(PivotJoint, cpPivotJointNew, CpOpts<CpPreFinite>)               \
    C(PinJoint, cpPinJointNew, CpOpts<CpPreFinite>)                   \
    C(SlideJoint, cpSlideJointNew, CpOpts<CpPreFinite>)               \
    C(GearJoint, cpGearJointNew, CpOpts<CpPreFinite>)                 \
    C(DampedRotarySpring, cpDampedRotarySpringNew, CpOpts<CpPreFinite>) \
    C(DampedSpring, cpDampedSpringNew, CpOpts<CpPreFinite>)           \
    C(RatchetJoint, cpRatchetJointNew, CpOpts<CpPreFinite>)           \
    C(RotaryLimitJoint, cpRotaryLimitJointNew, CpOpts<CpPreFinite>)   \
    C(Space, cpSpaceNew, CpOpts<>)                                    \
    C(CircleShape, cpCircleShapeNew, CpOpts<CpPreFinite>)             \
    C(SegmentShape, cpSegmentShapeNew, CpOpts<CpPreFinite>)

#define JSB_CP_CONSTRUCTOR(CLS, FN, ...)                                                           \
    bool JSB_cp##CLS##_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {                  \
        return cpConstruct<kCp##CLS, __VA_ARGS__>(cx, argc, vp, &FN, "JSB_cp" #CLS "_constructor"); \
    }
JSB_CP_CONSTRUCTORS(JSB_CP_CONSTRUCTOR)
#undef JSB_CP_CONSTRUCTOR

// cp.Constraint, cp.Arbiter and cp.Shape stand only for natives made elsewhere.
bool JSB_cpConstraint_constructor(JSContext* cx, unsigned, JS::Value*) {
    // Each concrete joint has its own constructor, so there is no single native that a bare new
    // cp.Constraint could make. The argument count and values are left unnamed because the refusal
    // does not depend on them.
    return jsb_refuse_construction(cx, "cp.Constraint");
}
bool JSB_cpArbiter_constructor(JSContext* cx, unsigned, JS::Value*) {
    // Chipmunk creates arbiters itself when shapes collide, so scripts receive them and do not
    // build them.
    return jsb_refuse_construction(cx, "cp.Arbiter");
}
// Circles, segments and polygons are built through their own classes; the shared shape class
// serves as their common type.
bool JSB_cpShape_constructor(JSContext* cx, unsigned, JS::Value*) { return jsb_refuse_construction(cx, "cp.Shape"); }

// One row of the registration table: all that cpRegisterGeneratedClasses needs to install a class,
// with the parent left out because it is looked up from the id.
struct CpClassRegistration {
    // Selects the JSClass, the parent and the slot in which the finished prototype is recorded, so
    // an id may appear once in the table.
    CpClassId id;
    JSNative constructor;
    // Must point to an array ended by JS_FS_END; it is read without a null test.
    const JSFunctionSpec* methods;
    // Hand-written rows, also ended by JS_FS_END, or nullptr when the class has none.
    const JSFunctionSpec* manualMethods;
};

// Rows are registered from top to bottom, so a base class must come before the classes built on
// it: Constraint precedes the joints, and Shape precedes CircleShape, SegmentShape and PolyShape.
// The constructor is a template argument of jsb_guarded_constructor, which gives each class a
// separate wrapper that still fits the plain JSNative type. Arbiter, Space, Body and Shape bring
// manual methods; the other rows pass nullptr.
const CpClassRegistration kCpRegistrations[] = {
    {kCpConstraint, jsb_guarded_constructor<JSB_cpConstraint_constructor>, kCpConstraintMethods, nullptr},
    {kCpGrooveJoint, jsb_guarded_constructor<JSB_cpGrooveJoint_constructor>, kCpGrooveJointMethods, nullptr},
    {kCpSimpleMotor, jsb_guarded_constructor<JSB_cpSimpleMotor_constructor>, kCpSimpleMotorMethods, nullptr},
    {kCpPivotJoint, jsb_guarded_constructor<JSB_cpPivotJoint_constructor>, kCpPivotJointMethods, nullptr},
    {kCpPinJoint, jsb_guarded_constructor<JSB_cpPinJoint_constructor>, kCpPinJointMethods, nullptr},
    {kCpSlideJoint, jsb_guarded_constructor<JSB_cpSlideJoint_constructor>, kCpSlideJointMethods, nullptr},
    {kCpGearJoint, jsb_guarded_constructor<JSB_cpGearJoint_constructor>, kCpGearJointMethods, nullptr},
    {kCpDampedRotarySpring, jsb_guarded_constructor<JSB_cpDampedRotarySpring_constructor>, kCpDampedRotarySpringMethods, nullptr},
    {kCpDampedSpring, jsb_guarded_constructor<JSB_cpDampedSpring_constructor>, kCpDampedSpringMethods, nullptr},
    {kCpRatchetJoint, jsb_guarded_constructor<JSB_cpRatchetJoint_constructor>, kCpRatchetJointMethods, nullptr},
    {kCpRotaryLimitJoint, jsb_guarded_constructor<JSB_cpRotaryLimitJoint_constructor>, kCpRotaryLimitJointMethods, nullptr},
    {kCpArbiter, jsb_guarded_constructor<JSB_cpArbiter_constructor>, kCpArbiterMethods, kCpArbiterManualMethods},
    {kCpSpace, jsb_guarded_constructor<JSB_cpSpace_constructor>, kCpSpaceMethods, kCpSpaceManualMethods},
    {kCpBody, jsb_guarded_constructor<JSB_cpBody_constructor>, kCpBodyMethods, kCpBodyManualMethods},
    {kCpShape, jsb_guarded_constructor<JSB_cpShape_constructor>, kCpShapeMethods, kCpShapeManualMethods},
    {kCpCircleShape, jsb_guarded_constructor<JSB_cpCircleShape_constructor>, kCpCircleShapeMethods, nullptr},
    {kCpSegmentShape, jsb_guarded_constructor<JSB_cpSegmentShape_constructor>, kCpSegmentShapeMethods, nullptr},
    {kCpPolyShape, jsb_guarded_constructor<JSB_cpPolyShape_constructor>, kCpPolyShapeMethods, nullptr},
};

// One table per class: the generated rows, then the hand-written ones.
std::vector<JSFunctionSpec> cpMergedMethods(const JSFunctionSpec* generated, const JSFunctionSpec* manual) {
    // A fresh vector is needed because the source arrays are constant and each ends in its own
    // terminator, so they cannot simply be placed one after the other.
    std::vector<JSFunctionSpec> rows;
    // Stops at the entry with a null name and does not copy it; a copied terminator would hide the
    // manual rows that follow.
    for (const JSFunctionSpec* s = generated; s->name; ++s) rows.push_back(*s);
    // The pointer itself is tested before its name, so a class with nullptr here adds nothing.
    // Names are not compared with the generated ones, so keeping the two lists free of duplicates
    // is up to whoever edits them.
    for (const JSFunctionSpec* s = manual; s && s->name; ++s) rows.push_back(*s);
    // The reader of the table gets no length, so it must end with exactly this entry. CircleShape,
    // with 2 generated rows and no manual ones, ends up with 3 entries.
    rows.push_back(JS_FS_END);
    return rows;
}

}  // namespace

// Installs the classes on the given cp object. It can run again for another cp object: the method
// tables are reused, while prototypes are made and recorded anew, replacing those recorded before.
void cpRegisterGeneratedClasses(JSContext* cx, JS::HandleObject cp) {
    // Static storage keeps the merged rows alive after the function returns. They hold function
    // pointers and names rather than script objects, so nothing in them depends on a particular
    // context.
    static std::vector<std::vector<JSFunctionSpec>> tables;
    // Fills the tables on the first call. Without the test, a second call would append another
    // full set. They are complete before any data() pointer is handed out in the loop below.
    if (tables.empty())
        for (const CpClassRegistration& r : kCpRegistrations) tables.push_back(cpMergedMethods(r.methods, r.manualMethods));
    // Runs in step with the loop over kCpRegistrations. Both loops use the same array in the same
    // order, so tables[i] always belongs to r; skipping a row in one of them would give classes
    // the wrong methods.
    size_t i = 0;
    for (const CpClassRegistration& r : kCpRegistrations) {
        // The parent's prototype was recorded by an earlier pass of this loop. It is rooted
        // because creating a class allocates, and a garbage collection at that point could
        // otherwise move or free it.
        JS::RootedObject parent(cx, cpPrototype(cpParentClass(r.id)));
        // The merged methods go in as the table for the prototype, as they work on an object. The
        // zero is the constructor's declared argument count. The last argument is the full script
        // name, for example "cp.Body" for the class named Body.
        JSObject* proto = jsb_init_guarded_class(cx, cp, parent, cpClass(r.id), r.constructor, 0, nullptr,
                                                 tables[i++].data(), nullptr, std::string("cp.") + cpClass(r.id)->name);
        // Recorded right away, so that later rows can find it as their parent, and before anything
        // else can allocate while proto is an unrooted pointer.
        cpSetPrototype(r.id, proto);
    }
}

}  // namespace cpjs
}  // namespace mosaic
