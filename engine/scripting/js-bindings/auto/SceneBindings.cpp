#include "engine/scripting/js-bindings/auto/SceneBindings.h"

#include "engine/foundation/EventCustom.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_Scene_register(BindingContext& ctx) {
    ctx.cls<Scene>("cc", "Scene")
        .parent<Node>()
        // The constructor is protected: hold the creation result once more
        // so the binding's own autorelease balances (see cc.Node).
        .constructor([]() {
            Scene* made = Scene::create();
            if (made) made->retain();
            return made;
        })
        .extendable()
        .method("setCameraOrderDirty", &Scene::setCameraOrderDirty)
        .method("render", &Scene::render)
        .method("stepPhysicsAndNavigation", &Scene::stepPhysicsAndNavigation)
        .method("onProjectionChanged", &Scene::onProjectionChanged)
        .method("initWithSize", &Scene::initWithSize)
        .method("getDefaultCamera", &Scene::getDefaultCamera)
        .staticMethod("createWithSize", &Scene::createWithSize)
        .staticMethod("create", &Scene::create);
}

}  // namespace mosaic
