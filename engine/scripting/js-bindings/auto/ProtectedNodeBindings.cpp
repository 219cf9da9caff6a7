#include "engine/scripting/js-bindings/auto/ProtectedNodeBindings.h"

#include "engine/scene/ProtectedNode.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// The cascade switches are protected in the engine (the node's subclasses
// call them): the member pointer is named from a subclass, and the virtual
// call still lands on the node's own override.
struct ProtectedNodeBindingsCascade : ProtectedNode {
    static void color(ProtectedNode& p) { (p.*(&ProtectedNodeBindingsCascade::disableCascadeColor))(); }
    static void opacity(ProtectedNode& p) { (p.*(&ProtectedNodeBindingsCascade::disableCascadeOpacity))(); }
};

}  // namespace

void js_mosaic_ProtectedNode_register(BindingContext& ctx) {
    // No "ctor" row and no extend snippet: `ctor` on these objects is the
    // inherited one of cc.Node.
    ctx.cls<ProtectedNode>("cc", "ProtectedNode")
        .parent<Node>()
        .constructor()
        .method("addProtectedChild",
                overloads([](ProtectedNode& p, Node* child) { p.addProtectedChild(child); },
                          [](ProtectedNode& p, Node* child, int z) { p.addProtectedChild(child, z); },
                          [](ProtectedNode& p, Node* child, int z, int tag) { p.addProtectedChild(child, z, tag); }))
        .method("disableCascadeColor", [](ProtectedNode& p) { ProtectedNodeBindingsCascade::color(p); })
        .method("removeProtectedChildByTag",
                defaults([](ProtectedNode& p, int tag, bool cleanup) { p.removeProtectedChildByTag(tag, cleanup); },
                         true))
        .method("reorderProtectedChild", &ProtectedNode::reorderProtectedChild)
        .method("removeAllProtectedChildrenWithCleanup", &ProtectedNode::removeAllProtectedChildrenWithCleanup)
        .method("disableCascadeOpacity", [](ProtectedNode& p) { ProtectedNodeBindingsCascade::opacity(p); })
        .method("sortAllProtectedChildren", &ProtectedNode::sortAllProtectedChildren)
        .method("getProtectedChildByTag", &ProtectedNode::getProtectedChildByTag)
        .method("removeProtectedChild",
                defaults([](ProtectedNode& p, Node* child, bool cleanup) { p.removeProtectedChild(child, cleanup); },
                         true))
        .method("removeAllProtectedChildren", &ProtectedNode::removeAllProtectedChildren)
        .staticMethod("create", &ProtectedNode::create);
}

}  // namespace mosaic
