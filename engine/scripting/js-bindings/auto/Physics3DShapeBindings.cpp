/*
 * Registers collision shapes with scripts, each kind in two ways: an init row fills a shape made
 * with new, and a static create row returns a finished one. Box, sphere, capsule and cylinder bind
 * straight to the engine, while the convex hull needs lambdas to turn a script's list into a
 * pointer and a count.
 */
#include "engine/physics3d/Physics3DShape.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DShape_register(BindingContext& ctx) {
    ctx.cls<Physics3DShape>("jsb", "Physics3DShape")
        .constructor()
        // The points come from the list itself; the count may not exceed it.
        .method("initConvexHull", [](Physics3DShape& s, const Physics3DPoints& p, const Physics3DPointCount& n) {
            // The engine sees a bare pointer, so the count is its bound: for 8 points, 8 is the
            // largest that passes.
            return s.initConvexHull(p.points.data(), n.value);
        })
        // No script class stands for a Bullet shape.
        .method("getbtShape", [](Physics3DShape&) { return nullptr; })
        .method("initSphere", &Physics3DShape::initSphere)
        .method("initBox", &Physics3DShape::initBox)
        .method("initCapsule", &Physics3DShape::initCapsule)
        .method("initCylinder", &Physics3DShape::initCylinder)
        .method("getShapeType", &Physics3DShape::getShapeType)
        .staticMethod("createBox", &Physics3DShape::createBox)
        .staticMethod("createCylinder", &Physics3DShape::createCylinder)
        .staticMethod("createConvexHull", [](const Physics3DPoints& p, const Physics3DPointCount& n) {
            return Physics3DShape::createConvexHull(p.points.data(), n.value);
        })
        .staticMethod("createCapsule", &Physics3DShape::createCapsule)
        .staticMethod("createSphere", &Physics3DShape::createSphere);
}

}  // namespace mosaic
