/*
 * Exposes the armature bone to scripts as ccs.Bone, with Node as its parent class. Most script
 * methods forward straight to the native member. The calls that add, remove or switch displays
 * first pass through withDisplays, which looks for a display manager and refuses the call when
 * there is none. Thus a script that builds a bone with `new` must call init before it touches
 * displays.
 */
#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/DisplayManager.h"
#include "engine/editor-support/studio/Tween.h"
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"

namespace mosaic {

using studio::Armature;
using studio::Bone;
using studio::BoneData;
using studio::DisplayData;

namespace {

// The display operations a bone hands to its display manager. A bone made
// by `new` has none until init runs: the call is refused with the
// argument-processing error instead of reaching the missing manager.
template <class... A>
auto withDisplays(void (*f)(Bone&, A...)) {
    // Deduction of A... needs a real function pointer and does not look through a lambda's
    // conversion to one. This is why the callers write + before their lambdas, and why those
    // lambdas can capture nothing.
    return [f](Bone& bone, A... args) {
        // The check runs on each call, not at registration, so the same bone is refused before
        // init and accepted once it has a manager. Both returns give a JsbRefusal because the
        // lambda's return type is deduced and must agree.
        if (!bone.getDisplayManager()) return JsbRefusal{true};
        f(bone, args...);
        return JsbRefusal{false};
    };
}

}  // namespace

void js_mosaic_studio_Bone_register(BindingContext& ctx) {
    // A new entry that works through the display manager belongs inside withDisplays as well; a
    // plain member pointer would skip the check.
    ctx.cls<Bone>("ccs", "Bone")
        .parent<Node>()
        .constructor()
        .method("isTransformDirty", &Bone::isTransformDirty)
        .method("setBlendFunc", &Bone::setBlendFunc)
        .method("isIgnoreMovementBoneData", &Bone::isIgnoreMovementBoneData)
        .method("updateZOrder", &Bone::updateZOrder)
        .method("getDisplayRenderNode", &Bone::getDisplayRenderNode)
        .method("isBlendDirty", &Bone::isBlendDirty)
        // The child is stored and told its parent at once: null is refused.
        .method("addChildBone", [](Bone& b, const StudioRequired<Bone>& child) { b.addChildBone(child.native); })
        .method("getWorldInfo", &Bone::getWorldInfo)
        .method("getTween", &Bone::getTween)
        .method("getParentBone", &Bone::getParentBone)
        .method("updateColor", &Bone::updateColor)
        .method("setTransformDirty", &Bone::setTransformDirty)
        .method("getDisplayRenderNodeType", &Bone::getDisplayRenderNodeType)
        .method("removeDisplay",
                withDisplays(+[](Bone& b, int index) { b.removeDisplay(index); }))
        .method("setBoneData", &Bone::setBoneData)
        .method("init", [](Bone& b, const std::string& name) { return b.init(name); })
        .method("setParentBone", &Bone::setParentBone)
        .method("addDisplay", overloads(
            withDisplays(+[](Bone& b, Node* display, int index) { b.addDisplay(display, index); }),
            withDisplays(+[](Bone& b, DisplayData* data, int index) { b.addDisplay(data, index); })))
        .method("setIgnoreMovementBoneData", &Bone::setIgnoreMovementBoneData)
        .method("getBlendFunc", &Bone::getBlendFunc)
        .method("removeFromParent", [](Bone& b, bool recursion) { b.removeFromParent(recursion); })
        .method("getColliderDetector", &Bone::getColliderDetector)
        .method("getChildArmature", &Bone::getChildArmature)
        .method("changeDisplayWithIndex",
                withDisplays(+[](Bone& b, int index, bool force) { b.changeDisplayWithIndex(index, force); }))
        .method("changeDisplayWithName", withDisplays(+[](Bone& b, const std::string& name, bool force) {
                    // Here A... is `const std::string&, bool`, so the wrapper's own parameter is a
                    // reference too and the name is not copied on its way to the bone.
                    b.changeDisplayWithName(name, force);
                }))
        .method("setArmature", &Bone::setArmature)
        .method("setBlendDirty", &Bone::setBlendDirty)
        .method("removeChildBone", &Bone::removeChildBone)
        .method("setChildArmature", &Bone::setChildArmature)
        .method("getNodeToArmatureTransform", &Bone::getNodeToArmatureTransform)
        .method("getDisplayManager", &Bone::getDisplayManager)
        .method("getArmature", &Bone::getArmature)
        .staticMethod("create", overloads([]() { return Bone::create(); },
                                          [](const std::string& name) { return Bone::create(name); }));
}

}  // namespace mosaic
