/*
 * Binds the base class of the 3D constraints as jsb.Physics3DConstraint, which the concrete
 * constraint classes name as their parent. Scripts cannot construct it.
 */
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DConstraint_register(BindingContext& ctx) {
    using Constraint = Physics3DConstraint;
    // These rows call the engine directly, without the withBullet check of the derived classes.
    // getUserData and getbtContraint answer null whatever the native holds. The empty body of
    // setUserData is never reached, since no script value converts to Physics3DNoConversion and
    // the call ends in an argument error first.
    ctx.cls<Constraint>("jsb", "Physics3DConstraint")
        .noConstructor()
        .method("setEnabled", &Constraint::setEnabled)
        .method("setBreakingImpulse", &Constraint::setBreakingImpulse)
        // The user pointer is the engine's: scripts neither set nor read it.
        .method("getUserData", [](Constraint&) { return nullptr; })
        .method("getBreakingImpulse", &Constraint::getBreakingImpulse)
        .method("getBodyA", &Constraint::getBodyA)
        .method("isEnabled", &Constraint::isEnabled)
        .method("getOverrideNumSolverIterations", &Constraint::getOverrideNumSolverIterations)
        .method("getBodyB", &Constraint::getBodyB)
        .method("setOverrideNumSolverIterations", &Constraint::setOverrideNumSolverIterations)
        .method("getConstraintType", &Constraint::getConstraintType)
        .method("setUserData", [](Constraint&, const Physics3DNoConversion&) {})
        // No script class stands for a Bullet constraint.
        .method("getbtContraint", [](Constraint&) { return nullptr; });
}

}  // namespace mosaic
