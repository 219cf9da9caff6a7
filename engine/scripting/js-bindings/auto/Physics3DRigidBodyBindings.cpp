/*
 * Registers the rigid body with scripts as a child of the physics object class. Rows that push or
 * steer the body, such as forces, impulses, velocities, damping and mass, pass through
 * finiteMotion or take the Physics3DMotion argument types, while the getters bind the engine's
 * methods directly. A body made with new gets its content from init, which hands the engine the
 * address of the des member inside the script's description. Constraints are listed on the body
 * and can be reached by index.
 */
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DRigidBody_register(BindingContext& ctx) {
    using Body = Physics3DRigidBody;
    // finiteMotion takes the member pointer as a template argument, so it needs a name with a
    // single meaning. An overloaded engine method such as setAngularFactor cannot be named that
    // way and is spelled out as lambdas under overloads.
    ctx.cls<Body>("jsb", "Physics3DRigidBody")
        .parent<Physics3DObject>()
        .constructor()
        .method("setGravity", finiteMotion<&Body::setGravity>())
        .method("getFriction", &Body::getFriction)
        .method("setAngularFactor",
                overloads(
                    [](Body& b, Physics3DMotionFloat factor) { b.setAngularFactor(factor.value); },
                    [](Body& b, const Physics3DMotionVec3& factor) {
                        // A number such as 0.5 is taken by the form above, a vector such as (0, 1,
                        // 0) by this one. Unwrapping value gives the plain type by which the
                        // compiler picks the engine's overload.
                        b.setAngularFactor(factor.value);
                    }))
        // A null constraint would be listed and retained as a hole.
        .method("addConstraint",
                [](Body& b, Physics3DConstraint* constraint) {
                    // Both exits must return a JsbRefusal, true for refused and false for done:
                    // the lambda names no return type, so its returns have to agree on one.
                    if (!constraint) return JsbRefusal{true};
                    // The constraints listed here are what getConstraintCount counts and what the
                    // index rows address: with three listed, the indexes run from 0 to 2.
                    b.addConstraint(constraint);
                    return JsbRefusal{false};
                })
        // No script class stands for a Bullet body.
        .method("getRigidBody", [](Body&) { return nullptr; })
        .method("getTotalForce", &Body::getTotalForce)
        .method("getConstraintCount", &Body::getConstraintCount)
        .method("applyCentralForce", finiteMotion<&Body::applyCentralForce>())
        .method("setMassProps", finiteMotion<&Body::setMassProps>())
        .method("setFriction", &Body::setFriction)
        .method("setKinematic", &Body::setKinematic)
        .method("setDamping", finiteMotion<&Body::setDamping>())
        .method("applyImpulse", finiteMotion<&Body::applyImpulse>())
        .method("isKinematic", &Body::isKinematic)
        .method("applyTorque", finiteMotion<&Body::applyTorque>())
        .method("setCcdMotionThreshold", &Body::setCcdMotionThreshold)
        .method("setRollingFriction", &Body::setRollingFriction)
        .method("getCcdMotionThreshold", &Body::getCcdMotionThreshold)
        .method("getLinearFactor", &Body::getLinearFactor)
        .method("applyDamping", finiteMotion<&Body::applyDamping>())
        .method("getAngularVelocity", &Body::getAngularVelocity)
        .method("init", [](Body& b, Physics3DBodyDescription& d) { return b.init(&d.des); })
        .method("applyTorqueImpulse", finiteMotion<&Body::applyTorqueImpulse>())
        .method("setActive", &Body::setActive)
        .method("setLinearFactor", finiteMotion<&Body::setLinearFactor>())
        .method("setLinearVelocity", finiteMotion<&Body::setLinearVelocity>())
        .method("getLinearVelocity", &Body::getLinearVelocity)
        .method("setCcdSweptSphereRadius", &Body::setCcdSweptSphereRadius)
        .method("applyForce", finiteMotion<&Body::applyForce>())
        .method("setAngularVelocity", finiteMotion<&Body::setAngularVelocity>())
        .method("applyCentralImpulse", finiteMotion<&Body::applyCentralImpulse>())
        .method("getGravity", &Body::getGravity)
        .method("getRollingFriction", &Body::getRollingFriction)
        .method("setCenterOfMassTransform", &Body::setCenterOfMassTransform)
        .method("setInvInertiaDiagLocal", finiteMotion<&Body::setInvInertiaDiagLocal>())
        // The index form first: null, false and "0" are index 0. The engine
        // ignores an index past the list.
        .method("removeConstraint",
                overloads([](Body& b, unsigned int index) { b.removeConstraint(index); },
                          [](Body& b, Physics3DConstraint* constraint) {
                              // A null from a script does not arrive here, as the index form has
                              // already taken it as 0. Swapping the two forms would change what
                              // removeConstraint(null) does.
                              b.removeConstraint(constraint);
                          }))
        .method("getTotalTorque", &Body::getTotalTorque)
        .method("getInvMass", &Body::getInvMass)
        // Null for an index past the list.
        .method("getConstraint", &Body::getConstraint)
        .method("getRestitution", &Body::getRestitution)
        .method("getCcdSweptSphereRadius", &Body::getCcdSweptSphereRadius)
        .method("getHitFraction", &Body::getHitFraction)
        .method("getAngularDamping", &Body::getAngularDamping)
        .method("getInvInertiaDiagLocal", &Body::getInvInertiaDiagLocal)
        .method("getCenterOfMassTransform", &Body::getCenterOfMassTransform)
        .method("getAngularFactor", &Body::getAngularFactor)
        .method("setRestitution", &Body::setRestitution)
        .method("setHitFraction", &Body::setHitFraction)
        .method("getLinearDamping", &Body::getLinearDamping);
}

}  // namespace mosaic
