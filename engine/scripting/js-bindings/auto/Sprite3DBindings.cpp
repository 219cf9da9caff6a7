#include "engine/3d/AttachNode.h"
#include "engine/3d/BillBoard.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scripting/js-bindings/auto/Binding3DArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"

namespace mosaic {

void js_mosaic_3d_Sprite3D_register(BindingContext& ctx) {
    using S = Sprite3D;
    // The load records have no script conversion: the rows taking them exist
    // and always answer "Error processing arguments".
    ctx.cls<S>("jsb", "Sprite3D")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("setCullFaceEnabled", &S::setCullFaceEnabled)
        .method("setTexture", overloads([](S& s, Texture2D* texture) { s.setTexture(texture); },
                                        [](S& s, const std::string& file) { s.setTexture(file); }))
        .method("getLightMask", &S::getLightMask)
        .method("createAttachSprite3DNode", [](S&, const NodeData&, const MaterialDatas&) {})
        .method("loadFromFile", [](S&, const std::string&, const NodeDatas&, const MeshDatas&, const MaterialDatas&) {})
        .method("getMaterial", &S::getMaterial)
        .method("setCullFace", &S::setCullFace)
        .method("getMeshes", [](S& s) { return s.getMeshes(); })
        .method("addMesh", &S::addMesh)
        .method("removeAllAttachNode", &S::removeAllAttachNode)
        .method("setMaterial", overloads([](S& s, Material* m) { s.setMaterial(m); },
                                         [](S& s, Material* m, int meshIndex) { s.setMaterial(m, meshIndex); }))
        .method("getMesh", &S::getMesh)
        .method("createSprite3DNode", [](S&, const NodeData&, const ModelData&, const MaterialDatas&) {})
        .method("getMeshCount", &S::getMeshCount)
        .method("onAABBDirty", &S::onAABBDirty)
        // An index outside the list is no mesh (the engine's lookup throws).
        .method("getMeshByIndex", [](S& s, int index) -> Mesh* {
            return index >= 0 && index < s.getMeshCount() ? s.getMeshByIndex(index) : nullptr;
        })
        .method("createNode", [](S&, const NodeData&, Node*, const MaterialDatas&, bool) {})
        .method("isForceDepthWrite", &S::isForceDepthWrite)
        .method("getBlendFunc", [](S& s) { return s.getBlendFunc(); })
        .method("getMeshIndexData", &S::getMeshIndexData)
        .method("setLightMask", &S::setLightMask)
        .method("afterAsyncLoad", [](S&, void*) {})
        .method("loadFromCache", &S::loadFromCache)
        .method("initFrom", [](S&, const NodeDatas&, const MeshDatas&, const MaterialDatas&) {})
        .method("getAttachNode", &S::getAttachNode)
        .method("initWithFile", &S::initWithFile)
        .method("setBlendFunc", [](S& s, const BlendFunc& f) { s.setBlendFunc(f); })
        .method("setForce2DQueue", &S::setForce2DQueue)
        .method("genMaterial", defaults([](S& s, bool useLight) { s.genMaterial(useLight); }, false))
        .method("removeAttachNode", &S::removeAttachNode)
        .method("getSkeleton", &S::getSkeleton)
        .method("setForceDepthWrite", &S::setForceDepthWrite)
        .method("getMeshByName", &S::getMeshByName)
        .staticMethod("create", overloads(
            [](const std::string& model, const std::string& texture) { return S::create(model, texture); },
            []() { return S::create(); },
            [](const std::string& model) { return S::create(model); }));
}

void js_mosaic_3d_Sprite3DCache_register(BindingContext& ctx) {
    using C = Sprite3DCache;
    ctx.cls<C>("jsb", "Sprite3DCache")
        .noConstructor()
        .method("removeSprite3DData", &C::removeSprite3DData)
        .method("removeAllSprite3DData", &C::removeAllSprite3DData)
        .staticMethod("destroyInstance", []() {
            jsb_3d_unbind_before_delete(C::getInstance());
            C::destroyInstance();
        })
        .staticMethod("getInstance", []() { return C::getInstance(); });
}

void js_mosaic_3d_AttachNode_register(BindingContext& ctx) {
    ctx.cls<AttachNode>("jsb", "AttachNode")
        .parent<Node>()
        .constructor()
        .staticMethod("create", &AttachNode::create);
}

void js_mosaic_3d_BillBoard_register(BindingContext& ctx) {
    using B = BillBoard;
    using Mode = B::Mode;
    ctx.cls<B>("jsb", "BillBoard")
        .parent<Sprite>()
        .constructor()
        .method("getMode", [](B& b) { return static_cast<int>(b.getMode()); })
        .method("setMode", [](B& b, int mode) { b.setMode(static_cast<Mode>(mode)); })
        // A number converts to a file name, so the mode-only form takes only
        // what is neither a string nor a number.
        .staticMethod("create", overloads(
            [](const std::string& file) { return B::create(file, Mode::VIEW_POINT_ORIENTED); },
            [](int mode) { return B::create(static_cast<Mode>(mode)); },
            [](const std::string& file, int mode) { return B::create(file, static_cast<Mode>(mode)); },
            [](const std::string& file, const Rect& rect) { return B::create(file, rect, Mode::VIEW_POINT_ORIENTED); },
            [](const std::string& file, const Rect& rect, int mode) {
                return B::create(file, rect, static_cast<Mode>(mode));
            },
            []() { return B::create(Mode::VIEW_POINT_ORIENTED); }))
        .staticMethod("createWithTexture", defaults([](Texture2D* texture, int mode) {
            return B::createWithTexture(texture, static_cast<Mode>(mode));
        }, 0));
}

}  // namespace mosaic
