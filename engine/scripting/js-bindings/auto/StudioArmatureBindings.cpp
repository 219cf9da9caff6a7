#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/BatchNode.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/Skin.h"
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"

namespace mosaic {

using studio::Armature;
using studio::BatchNode;
using studio::Bone;
using studio::Skin;

void js_mosaic_studio_Armature_register(BindingContext& ctx) {
    ctx.cls<Armature>("ccs", "Armature")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("getBone", &Armature::getBone)
        .method("changeBoneParent", &Armature::changeBoneParent)
        .method("setAnimation", &Armature::setAnimation)
        .method("getBoneAtPoint", &Armature::getBoneAtPoint)
        .method("getArmatureTransformDirty", &Armature::getArmatureTransformDirty)
        .method("setVersion", &Armature::setVersion)
        .method("updateOffsetPoint", &Armature::updateOffsetPoint)
        .method("getParentBone", &Armature::getParentBone)
        .method("removeBone", &Armature::removeBone)
        .method("getBatchNode", &Armature::getBatchNode)
        .method("init", overloads(
            [](Armature& a, const std::string& name) { return a.init(name); },
            [](Armature& a, const std::string& name, Bone* parentBone) { return a.init(name, parentBone); }))
        .method("setParentBone", &Armature::setParentBone)
        .method("setBatchNode", &Armature::setBatchNode)
        .method("getBlendFunc", &Armature::getBlendFunc)
        // Armature data has no script class: only null is passed, and the
        // record read back is null.
        .method("setArmatureData", &Armature::setArmatureData)
        // A bone whose init never ran is refused, as the armature would not
        // take it.
        .method("addBone", [](Armature& a, Bone* bone, const std::string& parentName) {
            if (bone && !bone->getDisplayManager()) return JsbRefusal{true};
            a.addBone(bone, parentName);
            return JsbRefusal{false};
        })
        .method("getArmatureData", &Armature::getArmatureData)
        .method("boundingBox", "getBoundingBox", &Armature::getBoundingBox)
        .method("getVersion", &Armature::getVersion)
        .method("getAnimation", &Armature::getAnimation)
        .method("getOffsetPoints", &Armature::getOffsetPoints)
        .method("setBlendFunc", &Armature::setBlendFunc)
        .method("getBoneDic", &Armature::getBoneDic)
        .staticMethod("create", overloads(
            []() { return Armature::create(); },
            [](const std::string& name) { return Armature::create(name); },
            [](const std::string& name, Bone* parentBone) { return Armature::create(name, parentBone); }));
}

void js_mosaic_studio_BatchNode_register(BindingContext& ctx) {
    ctx.cls<BatchNode>("ccs", "BatchNode")
        .parent<Node>()
        .noConstructor()
        .staticMethod("create", &BatchNode::create);
}

void js_mosaic_studio_Skin_register(BindingContext& ctx) {
    ctx.cls<Skin>("ccs", "Skin")
        .parent<Sprite>()
        .constructor()
        .method("getBone", &Skin::getBone)
        .method("getNodeToWorldTransformAR", &Skin::getNodeToWorldTransformAR)
        .method("getDisplayName", &Skin::getDisplayName)
        .method("updateArmatureTransform", &Skin::updateArmatureTransform)
        .method("setBone", &Skin::setBone)
        .staticMethod("create", overloads([]() { return Skin::create(); },
                                          [](const std::string& fileName) { return Skin::create(fileName); }))
        .staticMethod("createWithSpriteFrameName", &Skin::createWithSpriteFrameName);
}

}  // namespace mosaic
