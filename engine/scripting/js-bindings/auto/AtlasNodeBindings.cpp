#include "engine/scripting/js-bindings/auto/AtlasNodeBindings.h"

#include <string>

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/AtlasNode.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_AtlasNode_register(BindingContext& ctx) {
    // A node made with new has no texture atlas until an init: the
    // operations that need one do nothing (setTexture) or answer null.
    ctx.cls<AtlasNode>("cc", "AtlasNode")
        .parent<Node>()
        .constructor()
        .method("updateAtlasValues", &AtlasNode::updateAtlasValues)
        .method("initWithTileFile", &AtlasNode::initWithTileFile)
        .method("getTexture", [](AtlasNode& n) -> Texture2D* { return n.getTextureAtlas() ? n.getTexture() : nullptr; })
        .method("setTextureAtlas", &AtlasNode::setTextureAtlas)
        .method("setBlendFunc", [](AtlasNode& n, const BlendFunc& f) { n.setBlendFunc(f); })
        .method("getTextureAtlas", &AtlasNode::getTextureAtlas)
        .method("getBlendFunc", &AtlasNode::getBlendFunc)
        .method("getQuadsToDraw", &AtlasNode::getQuadsToDraw)
        .method("setTexture", [](AtlasNode& n, Texture2D* texture) {
            if (n.getTextureAtlas()) n.setTexture(texture);
        })
        .method("initWithTexture", &AtlasNode::initWithTexture)
        .method("setQuadsToDraw", &AtlasNode::setQuadsToDraw)
        .staticMethod("create", &AtlasNode::create);
}

}  // namespace mosaic
