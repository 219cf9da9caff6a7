/*
 * Exposes skeleton bones to scripts: BoneNode is a Node that carries skins and child bones, and
 * SkeletonNode is a BoneNode that can also look up bones and change many skins at once. Scripts
 * may extend both classes. Where one script name covers several native forms, an overload set
 * picks the lambda by the number and type of the arguments, with the string form listed first.
 */
#include <map>
#include <string>

#include "engine/editor-support/studio/BoneNode.h"
#include "engine/editor-support/studio/SkeletonNode.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

using studio::timeline::BoneNode;
using studio::timeline::SkeletonNode;

namespace {

using StudioSkinMap = std::map<std::string, std::string>;

}  // namespace

// The lambdas for getChildBones and getSkins spell out a reference return type, since a deduced
// one would copy the whole Vector on each call. In displaySkin the name form is tried first, so
// displaySkin(5, true) looks for a skin named "5".
void js_mosaic_studio_BoneNode_register(BindingContext& ctx) {
    // Skins are plain nodes. "displaySkin" takes a name first (a number is
    // its text), then a node or null; "getChildBones" and "getSkins" count
    // their arguments as overload sets do (no counts in the message).
    ctx.cls<BoneNode>("ccs", "BoneNode")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("getDebugDrawWidth", &BoneNode::getDebugDrawWidth)
        .method("getChildBones",
                overloads([](BoneNode& b) -> const Vector<BoneNode*>& { return b.getChildBones(); }))
        .method("getBlendFunc", &BoneNode::getBlendFunc)
        .method("getAllSubBones", &BoneNode::getAllSubBones)
        .method("setBlendFunc", &BoneNode::setBlendFunc)
        .method("setDebugDrawEnabled", &BoneNode::setDebugDrawEnabled)
        .method("getVisibleSkinsRect", &BoneNode::getVisibleSkinsRect)
        .method("getAllSubSkins", &BoneNode::getAllSubSkins)
        .method("displaySkin",
                overloads([](BoneNode& b, const std::string& name, bool hideOthers) { b.displaySkin(name, hideOthers); },
                          [](BoneNode& b, Node* skin, bool hideOthers) { b.displaySkin(skin, hideOthers); }))
        .method("isDebugDrawEnabled", &BoneNode::isDebugDrawEnabled)
        .method("addSkin",
                overloads([](BoneNode& b, Node* skin, bool display) { b.addSkin(skin, display); },
                          [](BoneNode& b, Node* skin, bool display, bool hideOthers) {
                              // Three arguments reach this form. With two, the other lambda runs
                              // and hideOthers is left to the native call, so the forms differ by
                              // count and not by type.
                              b.addSkin(skin, display, hideOthers);
                          }))
        .method("getRootSkeletonNode", &BoneNode::getRootSkeletonNode)
        .method("setDebugDrawLength", &BoneNode::setDebugDrawLength)
        .method("getSkins", overloads([](BoneNode& b) -> const Vector<Node*>& { return b.getSkins(); }))
        .method("getVisibleSkins", &BoneNode::getVisibleSkins)
        .method("setDebugDrawWidth", &BoneNode::setDebugDrawWidth)
        .method("getDebugDrawLength", &BoneNode::getDebugDrawLength)
        .method("setDebugDrawColor", &BoneNode::setDebugDrawColor)
        .method("getDebugDrawColor", &BoneNode::getDebugDrawColor)
        // The one-argument form is the debug-draw length.
        .staticMethod("create", overloads([](int length) { return BoneNode::create(length); },
                                          []() { return BoneNode::create(); }));
}

void js_mosaic_studio_SkeletonNode_register(BindingContext& ctx) {
    // Everything registered for BoneNode is available here through the parent link, so only the
    // calls for the whole skeleton are listed. changeSkins("armor") applies the group of that
    // name, while changeSkins({arm: "gold"}) becomes a map with one entry that gives the bone
    // "arm" the skin "gold". Unlike the one on BoneNode, create has no overload set here.
    ctx.cls<SkeletonNode>("ccs", "SkeletonNode")
        .parent<BoneNode>()
        .constructor()
        .extendable()
        .method("getBoneNode", &SkeletonNode::getBoneNode)
        // A group name first; else a map of bone names to skin names
        // (undefined and null are the empty map).
        .method("changeSkins",
                overloads([](SkeletonNode& s, const std::string& group) { s.changeSkins(group); },
                          [](SkeletonNode& s, const StudioSkinMap& skins) { s.changeSkins(skins); }))
        .method("addSkinGroup", &SkeletonNode::addSkinGroup)
        .method("getAllSubBonesMap", &SkeletonNode::getAllSubBonesMap)
        .staticMethod("create", &SkeletonNode::create);
}

}  // namespace mosaic
