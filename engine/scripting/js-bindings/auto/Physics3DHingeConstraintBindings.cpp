/*
 * Binds the hinge constraint to script as jsb.Physics3DHingeConstraint, under the shared
 * constraint class. Instance methods act only when the object holds a Bullet constraint, checked
 * by withBullet or, for names with two signatures, by hand in each lambda. The static create maps
 * eight argument shapes onto the engine's factories, and where two shapes have the same count
 * their order in the list matters.
 */
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DHingeConstraint_register(BindingContext& ctx) {
    using Hinge = Physics3DHingeConstraint;
    using Body = Physics3DRigidBody;
    // withBullet takes a single method pointer as a template argument, which an overloaded name
    // cannot give. That is why getHingeAngle and setMotorTarget repeat the check in lambdas;
    // getHingeAngle answers 0 without a Bullet constraint, as withBullet would.
    ctx.cls<Hinge>("jsb", "Physics3DHingeConstraint")
        .parent<Physics3DConstraint>()
        .constructor()
        .method("getHingeAngle", overloads(
            [](Hinge& h) { return h.getbtContraint() ? h.getHingeAngle() : 0.0f; },
            [](Hinge& h, const Mat4& a, const Mat4& b) { return h.getbtContraint() ? h.getHingeAngle(a, b) : 0.0f; }))
        .method("getMotorTargetVelosity", withBullet<&Hinge::getMotorTargetVelosity>())
        .method("getFrameOffsetA", withBullet<&Hinge::getFrameOffsetA>())
        .method("getFrameOffsetB", withBullet<&Hinge::getFrameOffsetB>())
        .method("setMaxMotorImpulse", withBullet<&Hinge::setMaxMotorImpulse>())
        .method("enableAngularMotor", withBullet<&Hinge::enableAngularMotor>())
        .method("getUpperLimit", withBullet<&Hinge::getUpperLimit>())
        .method("getMaxMotorImpulse", withBullet<&Hinge::getMaxMotorImpulse>())
        .method("getLowerLimit", withBullet<&Hinge::getLowerLimit>())
        .method("setUseFrameOffset", withBullet<&Hinge::setUseFrameOffset>())
        .method("getEnableAngularMotor", withBullet<&Hinge::getEnableAngularMotor>())
        .method("enableMotor", withBullet<&Hinge::enableMotor>())
        .method("getBFrame", withBullet<&Hinge::getBFrame>())
        .method("setFrames", withBullet<&Hinge::setFrames>())
        .method("getUseFrameOffset", withBullet<&Hinge::getUseFrameOffset>())
        .method("setAngularOnly", withBullet<&Hinge::setAngularOnly>())
        .method("setLimit", defaults(withBullet<&Hinge::setLimit>(), 0.9f, 0.3f, 1.0f))
        // An {x, y, z, w} object is NaN as a number, so it reaches the second form.
        .method("setMotorTarget", overloads(
            [](Hinge& h, float angle, float dt) {
                // Both forms take two arguments, so this one must stay first for a plain number to
                // be read as an angle. Without a Bullet constraint the call has no effect.
                if (h.getbtContraint()) h.setMotorTarget(angle, dt);
            },
            [](Hinge& h, const Quaternion& rotation, float dt) {
                if (h.getbtContraint()) h.setMotorTarget(rotation, dt);
            }))
        .method("getAngularOnly", withBullet<&Hinge::getAngularOnly>())
        .method("setAxis", withBullet<&Hinge::setAxis>())
        .method("getAFrame", withBullet<&Hinge::getAFrame>())
        // A pivot-and-axis reading before a frame one for each count; the
        // engine refuses bodies without a Bullet body (create answers null).
        .staticMethod("create", overloads(
            [](Body* a, const Vec3& pivot, const Vec3& axis) { return Hinge::create(a, pivot, axis, false); },
            [](Body* a, const Vec3& pivot, const Vec3& axis, bool useA) { return Hinge::create(a, pivot, axis, useA); },
            [](Body* a, const Mat4& frame) { return Hinge::create(a, frame, false); },
            [](Body* a, const Mat4& frame, bool useA) { return Hinge::create(a, frame, useA); },
            [](Body* a, Body* b, const Vec3& pivotA, const Vec3& pivotB, const Vec3& axisA, const Vec3& axisB) {
                // Six arguments, or seven with the flag, occur only in this two-body pivot form.
                // As in the other forms without a flag, false is passed for it.
                return Hinge::create(a, b, pivotA, pivotB, axisA, axisB, false);
            },
            [](Body* a, Body* b, const Vec3& pivotA, const Vec3& pivotB, const Vec3& axisA, const Vec3& axisB,
               bool useA) { return Hinge::create(a, b, pivotA, pivotB, axisA, axisB, useA); },
            [](Body* a, Body* b, const Mat4& frameA, const Mat4& frameB) {
                // Four arguments also fit the one-body pivot form with a flag. A call (a, b,
                // frameA, frameB) gets here because its second argument is a body, not a point.
                // Three arguments are shared in the same way by (a, pivot, axis) and (a, frame,
                // useA).
                return Hinge::create(a, b, frameA, frameB, false);
            },
            [](Body* a, Body* b, const Mat4& frameA, const Mat4& frameB, bool useA) {
                // The only form with five arguments, so it competes with no other.
                return Hinge::create(a, b, frameA, frameB, useA);
            }));
}

}  // namespace mosaic
