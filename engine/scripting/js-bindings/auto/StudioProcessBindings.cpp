/*
 * Exposes playback to scripts: ProcessBase holds the shared play, pause, resume, stop and progress
 * calls, and Tween builds on it for a single bone. Tween inherits those calls but puts its own
 * play in front of the inherited one. It also adds jumps to a frame and a link to the animation it
 * belongs to.
 */
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/ProcessBase.h"
#include "engine/editor-support/studio/Tween.h"
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"

namespace mosaic {

using studio::ArmatureAnimation;
using studio::Bone;
using studio::MovementBoneData;
using studio::ProcessBase;
using studio::Tween;

void js_mosaic_studio_ProcessBase_register(BindingContext& ctx) {
    // Has a constructor but no static create, so scripts make a bare process with `new`.
    ctx.cls<ProcessBase>("ccs", "ProcessBase")
        .constructor()
        .method("play", &ProcessBase::play)
        .method("pause", &ProcessBase::pause)
        .method("getRawDuration", &ProcessBase::getRawDuration)
        .method("resume", &ProcessBase::resume)
        .method("setIsComplete", &ProcessBase::setIsComplete)
        .method("stop", &ProcessBase::stop)
        .method("update", &ProcessBase::update)
        .method("getCurrentFrameIndex", &ProcessBase::getCurrentFrameIndex)
        .method("isComplete", &ProcessBase::isComplete)
        .method("getCurrentPercent", &ProcessBase::getCurrentPercent)
        .method("setIsPause", &ProcessBase::setIsPause)
        .method("getProcessScale", &ProcessBase::getProcessScale)
        .method("isPause", &ProcessBase::isPause)
        .method("isPlaying", &ProcessBase::isPlaying)
        .method("setProcessScale", &ProcessBase::setProcessScale)
        .method("setIsPlaying", &ProcessBase::setIsPlaying);
}

void js_mosaic_studio_Tween_register(BindingContext& ctx) {
    // A tween is ready after create with a bone, or after `new` followed by init with a bone;
    // following a bare `new`, init must come first. The lambda for init returns the native result,
    // so a script can test whether it succeeded.
    ctx.cls<Tween>("ccs", "Tween")
        .parent<ProcessBase>()
        .constructor()
        .method("getAnimation", &Tween::getAnimation)
        .method("gotoAndPause", &Tween::gotoAndPause)
        // Five parameters: hides the process's four-parameter play. Movement-
        // bone data has no script class, so only null reaches it (a stop).
        .method("play", [](Tween& t, MovementBoneData* data, int durationTo, int durationTween, int loop,
                           int tweenEasing) { t.play(data, durationTo, durationTween, loop, tweenEasing); })
        .method("gotoAndPlay", &Tween::gotoAndPlay)
        // A tween reads its bone at once: null is refused.
        .method("init", [](Tween& t, const StudioRequired<Bone>& bone) { return t.init(bone.native); })
        .method("setAnimation", &Tween::setAnimation)
        .staticMethod("create", [](const StudioRequired<Bone>& bone) { return Tween::create(bone.native); });
}

}  // namespace mosaic
