#include "engine/scripting/js-bindings/auto/ParallaxNodeBindings.h"

#include "engine/foundation/Vec2.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_ParallaxNode_register(BindingContext& ctx) {
    // The engine's array of parallax records has no script form: the getter
    // answers null, the setter refuses every value.
    ctx.cls<ParallaxNode>("cc", "ParallaxNode")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("getParallaxArray", overloads([](ParallaxNode&) -> Ref* { return nullptr; }))
        .method("addChild", [](ParallaxNode& p, Node* child, int z, const Vec2& ratio,
                               const Vec2& offset) { p.addChild(child, z, ratio, offset); })
        .method("removeAllChildrenWithCleanup",
                [](ParallaxNode& p, bool cleanup) {
                    static_cast<Node&>(p).removeAllChildrenWithCleanup(cleanup);
                })
        .method("setParallaxArray", [](ParallaxNode&, bool) { return JsbRefusal{true}; })
        .staticMethod("create", &ParallaxNode::create);
}

}  // namespace mosaic
