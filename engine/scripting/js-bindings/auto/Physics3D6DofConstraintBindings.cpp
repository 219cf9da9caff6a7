/*
 * Binds the six-degree-of-freedom constraint to script as jsb.Physics3D6DofConstraint, on top of
 * the shared constraint class. Its instance methods go through withBullet, which looks for a
 * Bullet constraint before it calls the engine, while the static create builds the constraint from
 * one body or two.
 */
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3D6DofConstraint_register(BindingContext& ctx) {
    using SixDof = Physics3D6DofConstraint;
    using Body = Physics3DRigidBody;
    // An object made with `new` has no Bullet constraint, so on it the setters below do nothing
    // and the getters answer a default-built value: isLimited(2), for instance, answers false.
    ctx.cls<SixDof>("jsb", "Physics3D6DofConstraint")
        .parent<Physics3DConstraint>()
        .constructor()
        .method("setLinearLowerLimit", withBullet<&SixDof::setLinearLowerLimit>())
        .method("getLinearLowerLimit", withBullet<&SixDof::getLinearLowerLimit>())
        .method("getAngularUpperLimit", withBullet<&SixDof::getAngularUpperLimit>())
        .method("getUseFrameOffset", withBullet<&SixDof::getUseFrameOffset>())
        .method("getLinearUpperLimit", withBullet<&SixDof::getLinearUpperLimit>())
        .method("setAngularLowerLimit", withBullet<&SixDof::setAngularLowerLimit>())
        // The engine answers false outside 0..5 (Bullet would index past its limits).
        .method("isLimited", withBullet<&SixDof::isLimited>())
        .method("setUseFrameOffset", withBullet<&SixDof::setUseFrameOffset>())
        .method("setLinearUpperLimit", withBullet<&SixDof::setLinearUpperLimit>())
        .method("getAngularLowerLimit", withBullet<&SixDof::getAngularLowerLimit>())
        .method("setAngularUpperLimit", withBullet<&SixDof::setAngularUpperLimit>())
        // The one-body form joins body B to the world.
        .staticMethod("create", overloads(
            [](Body* b, const Mat4& frameB, bool useB) { return SixDof::create(b, frameB, useB); },
            [](Body* a, Body* b, const Mat4& frameA, const Mat4& frameB, bool useA) {
                // This form takes five arguments and the one-body form three, so the count alone
                // tells them apart; the flag must be given in both.
                return SixDof::create(a, b, frameA, frameB, useA);
            }));
}

}  // namespace mosaic
