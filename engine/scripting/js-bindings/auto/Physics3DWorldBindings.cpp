#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/renderer/Renderer.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DWorld_register(BindingContext& ctx) {
    using World = Physics3DWorld;
    ctx.cls<World>("jsb", "Physics3DWorld")
        .constructor()
        .method("setGravity", &World::setGravity)
        .method("stepSimulate", &World::stepSimulate)
        .method("needCollisionChecking", &World::needCollisionChecking)
        .method("collisionChecking", &World::collisionChecking)
        .method("setGhostPairCallback", &World::setGhostPairCallback)
        // Scripts cannot express a world description: a script-made world
        // stays without a Bullet world.
        .method("init", [](World&, const Physics3DNoConversion&) {})
        .method("removeAllPhysics3DObjects", &World::removeAllPhysics3DObjects)
        .method("isDebugDrawEnabled", &World::isDebugDrawEnabled)
        .method("removeAllPhysics3DConstraints", &World::removeAllPhysics3DConstraints)
        .method("getGravity", &World::getGravity)
        .method("removePhysics3DConstraint", &World::removePhysics3DConstraint)
        // An object is in one world at a time; the refusal names the world
        // it is in.
        .method("addPhysics3DObject", [](World& w, Physics3DObject* object) -> JsbChecked<> {
            if (!object) return {"Error processing arguments"};
            if (!w.addPhysics3DObject(object)) return physics3dRefusal(w.refusalOf(object));
            return {};
        })
        .method("setDebugDrawEnable", &World::setDebugDrawEnable)
        // Kept to the frame's end: a script that carries the body to another
        // world (the next level's) holds no reference of its own.
        .method("removePhysics3DObject", [](World& w, Physics3DObject* object) {
            if (!object || object->getHoldingWorld() != &w) return;
            object->retain();
            w.removePhysics3DObject(object);
            object->autorelease();
        })
        // No script object stands for a Bullet object, so none is found.
        .method("getPhysicsObject", [](World&, const Physics3DBulletObject&) -> Physics3DObject* { return nullptr; })
        .method("addPhysics3DConstraint", defaults(
            [](World& w, Physics3DConstraint* constraint, bool disableCollisions) -> JsbChecked<> {
                if (!constraint) return {"Error processing arguments"};
                if (!constraint->getbtContraint()) return {};  // made with new: nothing to solve
                if (!w.addPhysics3DConstraint(constraint, disableCollisions))
                    return physics3dRefusal(w.refusalOf(constraint));
                return {};
            }, true))
        .method("debugDraw", [](World& w, Renderer* renderer) {
            if (!renderer) return JsbRefusal{true};
            w.debugDraw(renderer);
            return JsbRefusal{false};
        })
        // The result record has no script form: the row never runs.
        .method("sweepShape", [](World&, Physics3DShape*, const Mat4&, const Mat4&, const Physics3DNoConversion&) {})
        .staticMethod("create", [](const Physics3DNoConversion&) -> World* { return nullptr; });
}

}  // namespace mosaic
