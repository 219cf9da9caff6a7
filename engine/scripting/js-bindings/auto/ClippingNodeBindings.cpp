/*
 * Publishes ClippingNode to scripts as cc.ClippingNode, a child class of Node, with its stencil,
 * alpha threshold and inversion settings and one create that works with or without a stencil.
 */
#include "engine/scripting/js-bindings/auto/ClippingNodeBindings.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_ClippingNode_register(BindingContext& ctx) {
    // The two lambdas behind create take no argument and one argument, so the argument count picks
    // the form: create() reaches the first and create(stencil) the second. Each also pins one C++
    // overload.
    ctx.cls<ClippingNode>("cc", "ClippingNode")
        .parent<Node>()
        .constructor()
        .method("hasContent", &ClippingNode::hasContent)
        .method("setInverted", &ClippingNode::setInverted)
        .method("setStencil", &ClippingNode::setStencil)
        .method("getAlphaThreshold", &ClippingNode::getAlphaThreshold)
        .method("getStencil", &ClippingNode::getStencil)
        .method("setAlphaThreshold", &ClippingNode::setAlphaThreshold)
        .method("isInverted", &ClippingNode::isInverted)
        .staticMethod("create", overloads([] { return ClippingNode::create(); },
                                          [](Node* stencil) { return ClippingNode::create(stencil); }));
}

}  // namespace mosaic
