#include "engine/editor-support/skeletal/SkeletonRenderer.h"
#include "engine/scripting/js-bindings/auto/SkeletalBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto.h"

namespace mosaic {

using skeletal::SkeletonRenderer;

void js_mosaic_skeletal_SkeletonRenderer_register(BindingContext& ctx) {
    ctx.cls<SkeletonRenderer>("sp", "Skeleton", "SkeletonRenderer")
        .parent<Node>()
        .constructor([](const SkeletalFiles& files) { return files.make<SkeletonRenderer>(); })
        .method("setTimeScale", &SkeletonRenderer::setTimeScale)
        .method("getDebugSlotsEnabled", &SkeletonRenderer::getDebugSlotsEnabled)
        .method("setAttachment", overloads(
            [](SkeletonRenderer& n, const std::string& slot, const char* attachment) {
                return n.setAttachment(slot, attachment);
            },
            [](SkeletonRenderer& n, const std::string& slot, const std::string& attachment) {
                return n.setAttachment(slot, attachment);
            }))
        .method("setBonesToSetupPose", &SkeletonRenderer::setBonesToSetupPose)
        // No script value converts to skeleton data: the form never runs.
        .method("initWithData", defaults([](SkeletonRenderer&, spSkeletonData*, bool) {}, false))
        .method("setDebugSlotsEnabled", &SkeletonRenderer::setDebugSlotsEnabled)
        .method("setSlotsToSetupPose", &SkeletonRenderer::setSlotsToSetupPose)
        .method("setToSetupPose", &SkeletonRenderer::setToSetupPose)
        .method("getBlendFunc", [](SkeletonRenderer& n) { return n.getBlendFunc(); })
        .method("drawSkeleton", [](SkeletonRenderer& n, const Mat4& transform, unsigned int flags) {
            n.drawSkeleton(transform, flags);
        })
        .method("updateWorldTransform", &SkeletonRenderer::updateWorldTransform)
        .method("initialize", [](SkeletonRenderer& n) { n.initialize(); })
        .method("setDebugBonesEnabled", &SkeletonRenderer::setDebugBonesEnabled)
        .method("getDebugBonesEnabled", &SkeletonRenderer::getDebugBonesEnabled)
        .method("getTimeScale", &SkeletonRenderer::getTimeScale)
        .method("initWithFile", overloads(
            [](SkeletonRenderer& n, const std::string& skeletonFile, const std::string& atlasFile) {
                n.initWithFile(skeletonFile, atlasFile);
            },
            [](SkeletonRenderer& n, const std::string& skeletonFile, const std::string& atlasFile, float scale) {
                n.initWithFile(skeletonFile, atlasFile, scale);
            }))
        .method("setBlendFunc", [](SkeletonRenderer& n, const BlendFunc& f) { n.setBlendFunc(f); })
        .method("setSkin", overloads(
            [](SkeletonRenderer& n, const char* skin) { return n.setSkin(skin); },
            [](SkeletonRenderer& n, const std::string& skin) { return n.setSkin(skin); }))
        .method("getSkeleton", &SkeletonRenderer::getSkeleton)
        .staticMethod("create", "createWithFile", skeletalCreateForms<SkeletonRenderer>());
}

}  // namespace mosaic
