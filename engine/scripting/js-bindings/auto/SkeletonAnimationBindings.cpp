#include "engine/editor-support/skeletal/SkeletonAnimation.h"
#include "engine/scripting/js-bindings/auto/SkeletalBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto.h"

namespace mosaic {

using skeletal::SkeletonAnimation;
using skeletal::SkeletonRenderer;

namespace {

// The per-entry listeners and notifications take a track entry or an event,
// which no script value converts to; the listener is still built, then
// dropped with the failed form.
template <class Listener>
auto skeletalTrackListenerForm() {
    return [](SkeletonAnimation&, spTrackEntry*, const Listener&) {};
}

auto skeletalNotificationForm() {
    return [](SkeletonAnimation&, int, int, spEvent*, int) {};
}

}  // namespace

void js_mosaic_skeletal_SkeletonAnimation_register(BindingContext& ctx) {
    ctx.cls<SkeletonAnimation>("sp", "SkeletonAnimation")
        .parent<SkeletonRenderer>()
        .constructor([](const SkeletalFiles& files) { return files.make<SkeletonAnimation>(); })
        .extendable()
        .ctorReturnsThis()
        .method("setStartListener", &SkeletonAnimation::setStartListener)
        .method("setTrackEventListener", skeletalTrackListenerForm<skeletal::EventListener>())
        .method("getState", &SkeletonAnimation::getState)
        .method("setTrackCompleteListener", skeletalTrackListenerForm<skeletal::CompleteListener>())
        .method("onTrackEntryEvent", skeletalNotificationForm())
        .method("setTrackStartListener", skeletalTrackListenerForm<skeletal::StartListener>())
        .method("update", [](SkeletonAnimation& n, float dt) { n.update(dt); })
        .method("setCompleteListener", &SkeletonAnimation::setCompleteListener)
        .method("setTrackEndListener", skeletalTrackListenerForm<skeletal::EndListener>())
        .method("setEventListener", &SkeletonAnimation::setEventListener)
        .method("setMix", &SkeletonAnimation::setMix)
        .method("setEndListener", &SkeletonAnimation::setEndListener)
        .method("initialize", [](SkeletonAnimation& n) { n.initialize(); })
        .method("clearTracks", &SkeletonAnimation::clearTracks)
        .method("clearTrack", defaults(&SkeletonAnimation::clearTrack, 0))
        .method("onAnimationStateEvent", skeletalNotificationForm())
        .staticMethod("create", "createWithFile", skeletalCreateForms<SkeletonAnimation>());
}

}  // namespace mosaic
