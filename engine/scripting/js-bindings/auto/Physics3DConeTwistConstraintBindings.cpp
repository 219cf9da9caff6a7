/*
 * Binds the cone-twist constraint to script as jsb.Physics3DConeTwistConstraint, under the shared
 * constraint class. The instance methods are wrapped by withBullet, so each call first checks that
 * the object holds a Bullet constraint; the static create picks the one-body or two-body engine
 * call by argument count.
 */
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DConeTwistConstraint_register(BindingContext& ctx) {
    using ConeTwist = Physics3DConeTwistConstraint;
    using Body = Physics3DRigidBody;
    // `new` gives an object with no Bullet constraint: its setters are then ignored and its
    // getters answer the empty value of their type, such as 0 for getTwistAngle. For setLimit,
    // 1.0, 0.3 and 1.0 fill the last three parameters when a script omits them, so they must stay
    // in the order of the engine's signature.
    ctx.cls<ConeTwist>("jsb", "Physics3DConeTwistConstraint")
        .parent<Physics3DConstraint>()
        .constructor()
        .method("getBFrame", withBullet<&ConeTwist::getBFrame>())
        .method("setFixThresh", withBullet<&ConeTwist::setFixThresh>())
        .method("getFrameOffsetB", withBullet<&ConeTwist::getFrameOffsetB>())
        .method("getFrameOffsetA", withBullet<&ConeTwist::getFrameOffsetA>())
        .method("getFixThresh", withBullet<&ConeTwist::getFixThresh>())
        .method("getSwingSpan2", withBullet<&ConeTwist::getSwingSpan2>())
        .method("getSwingSpan1", withBullet<&ConeTwist::getSwingSpan1>())
        .method("setMaxMotorImpulse", withBullet<&ConeTwist::setMaxMotorImpulse>())
        // Virtual: an override in a derived native class is the one called.
        .method("setFrames", withBullet<&ConeTwist::setFrames>())
        .method("getTwistAngle", withBullet<&ConeTwist::getTwistAngle>())
        .method("GetPointForAngle", withBullet<&ConeTwist::GetPointForAngle>())
        .method("setMaxMotorImpulseNormalized", withBullet<&ConeTwist::setMaxMotorImpulseNormalized>())
        .method("getTwistSpan", withBullet<&ConeTwist::getTwistSpan>())
        .method("setDamping", withBullet<&ConeTwist::setDamping>())
        .method("setLimit", defaults(withBullet<&ConeTwist::setLimit>(), 1.0f, 0.3f, 1.0f))
        .method("getAFrame", withBullet<&ConeTwist::getAFrame>())
        .method("enableMotor", withBullet<&ConeTwist::enableMotor>())
        .staticMethod("create", overloads(
            [](Body* a, Body* b, const Mat4& frameA, const Mat4& frameB) {
                // Both frames follow both bodies: four arguments here against two in the form
                // below, so neither can be taken for the other.
                return ConeTwist::create(a, b, frameA, frameB);
            },
            [](Body* a, const Mat4& frameA) { return ConeTwist::create(a, frameA); }));
}

}  // namespace mosaic
