/*
 * Registers the point-to-point constraint with scripts as a child of the general constraint class.
 * A script either makes an empty object with new and fills it through init, or gets a finished one
 * from create. The pivot rows go through withBullet, since an object fresh from new has no Bullet
 * constraint behind it yet.
 */
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DPointToPointConstraint_register(BindingContext& ctx) {
    using PointToPoint = Physics3DPointToPointConstraint;
    // The engine refuses bodies without a Bullet body (null among them):
    // init answers false, create null.
    ctx.cls<PointToPoint>("jsb", "Physics3DPointToPointConstraint")
        .parent<Physics3DConstraint>()
        .constructor()
        .method("getPivotPointInA", withBullet<&PointToPoint::getPivotPointInA>())
        .method("getPivotPointInB", withBullet<&PointToPoint::getPivotPointInB>())
        .method("init", overloads(
            [](PointToPoint& c, Physics3DRigidBody* a, Physics3DRigidBody* b, const Vec3& pivotA, const Vec3& pivotB) {
                // The argument count tells the forms apart: four for two bodies with a pivot each,
                // two for a single body with its pivot.
                return c.init(a, b, pivotA, pivotB);
            },
            [](PointToPoint& c, Physics3DRigidBody* a, const Vec3& pivotA) { return c.init(a, pivotA); }))
        .method("setPivotPointInA", withBullet<&PointToPoint::setPivotPointInA>())
        .method("setPivotPointInB", withBullet<&PointToPoint::setPivotPointInB>())
        .staticMethod("create", overloads(
            [](Physics3DRigidBody* a, Physics3DRigidBody* b, const Vec3& pivotA, const Vec3& pivotB) {
                // The engine's pointer goes back untouched, so a script has to test it for null
                // before using the pivot rows.
                return PointToPoint::create(a, b, pivotA, pivotB);
            },
            [](Physics3DRigidBody* a, const Vec3& pivotA) { return PointToPoint::create(a, pivotA); }));
}

}  // namespace mosaic
