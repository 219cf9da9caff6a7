#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"

namespace mosaic {

using studio::AnimationData;
using studio::ArmatureAnimation;
using studio::ArmatureData;
using studio::ArmatureDataManager;
using studio::ProcessBase;
using studio::TextureData;

void js_mosaic_studio_ArmatureAnimation_register(BindingContext& ctx) {
    using A = ArmatureAnimation;
    ctx.cls<A>("ccs", "ArmatureAnimation")
        .parent<ProcessBase>()
        .constructor()
        .method("getSpeedScale", &A::getSpeedScale)
        .method("play", defaults([](A& a, const std::string& name, int durationTo, int loop) {
                    a.play(name, durationTo, loop);
                }, -1, -1))
        .method("gotoAndPause", &A::gotoAndPause)
        .method("playWithIndexes", defaults([](A& a, const std::vector<int>& indexes, int durationTo, bool loop) {
                    a.playWithIndexes(indexes, durationTo, loop);
                }, -1, true))
        .method("setAnimationData", &A::setAnimationData)
        .method("setSpeedScale", &A::setSpeedScale)
        .method("getAnimationData", &A::getAnimationData)
        .method("gotoAndPlay", &A::gotoAndPlay)
        .method("init", &A::init)
        .method("playWithNames", defaults([](A& a, const std::vector<std::string>& names, int durationTo, bool loop) {
                    a.playWithNames(names, durationTo, loop);
                }, -1, true))
        .method("getMovementCount", [](A& a) { return int(a.getMovementCount()); })
        .method("playWithIndex", defaults([](A& a, int index, int durationTo, int loop) {
                    a.playWithIndex(index, durationTo, loop);
                }, -1, -1))
        .method("getCurrentMovementID", &A::getCurrentMovementID)
        .staticMethod("create", &A::create);
}

void js_mosaic_studio_ArmatureDataManager_register(BindingContext& ctx) {
    using M = ArmatureDataManager;
    // The stores keep what is added: a missing record is refused, never
    // entered under its id. Armature data has no script class, so
    // addArmatureData takes nothing a script has, and getArmatureData answers
    // null.
    ctx.cls<M>("ccs", "ArmatureDataManager")
        .noConstructor()
        .method("getAnimationDatas", &M::getAnimationDatas)
        .method("removeAnimationData", &M::removeAnimationData)
        .method("addArmatureData",
                defaults([](M& m, const std::string& id, const StudioRequired<ArmatureData>& data,
                            const std::string& configFilePath) { m.addArmatureData(id, data.native, configFilePath); },
                         std::string()))
        .method("addArmatureFileInfo", overloads(
            [](M& m, const std::string& configFilePath) { m.addArmatureFileInfo(configFilePath); },
            [](M& m, const std::string& imagePath, const std::string& plistPath, const std::string& configFilePath) {
                m.addArmatureFileInfo(imagePath, plistPath, configFilePath);
            }))
        .method("removeArmatureFileInfo", &M::removeArmatureFileInfo)
        .method("getTextureData", &M::getTextureData)
        .method("getArmatureData", &M::getArmatureData)
        .method("getAnimationData", &M::getAnimationData)
        .method("addAnimationData",
                defaults([](M& m, const std::string& id, const StudioRequired<AnimationData>& data,
                            const std::string& configFilePath) { m.addAnimationData(id, data.native, configFilePath); },
                         std::string()))
        .method("init", &M::init)
        .method("removeArmatureData", &M::removeArmatureData)
        .method("getArmatureDatas", &M::getArmatureDatas)
        .method("removeTextureData", &M::removeTextureData)
        .method("addTextureData",
                defaults([](M& m, const std::string& id, const StudioRequired<TextureData>& data,
                            const std::string& configFilePath) { m.addTextureData(id, data.native, configFilePath); },
                         std::string()))
        .method("isAutoLoadSpriteFile", &M::isAutoLoadSpriteFile)
        .method("addSpriteFrameFromFile", defaults(&M::addSpriteFrameFromFile, std::string()))
        .staticMethod("destroyInstance", &M::destroyInstance)
        .staticMethod("getInstance", &M::getInstance);
}

}  // namespace mosaic
