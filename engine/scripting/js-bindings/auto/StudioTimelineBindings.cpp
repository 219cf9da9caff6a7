#include "engine/actions/Action.h"
#include "engine/editor-support/studio/ActionTimeline.h"
#include "engine/editor-support/studio/ActionTimelineData.h"
#include "engine/editor-support/studio/Frame.h"
#include "engine/editor-support/studio/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/studio/AnimationInfoConversions.h"

namespace mosaic {

using namespace studio::timeline;

void js_mosaic_studio_Timeline_register(BindingContext& ctx) {
    ctx.cls<Timeline>("ccs", "Timeline")
        .constructor()
        .method("clone", &Timeline::clone)
        .method("gotoFrame", &Timeline::gotoFrame)
        .method("setNode", &Timeline::setNode)
        .method("getActionTimeline", &Timeline::getActionTimeline)
        .method("insertFrame", &Timeline::insertFrame)
        .method("setActionTag", &Timeline::setActionTag)
        .method("addFrame", &Timeline::addFrame)
        .method("getFrames", [](Timeline& t) -> const Vector<Frame*>& { return t.getFrames(); })
        .method("getActionTag", &Timeline::getActionTag)
        .method("getNode", &Timeline::getNode)
        .method("removeFrame", &Timeline::removeFrame)
        .method("setActionTimeline", &Timeline::setActionTimeline)
        .method("stepToFrame", &Timeline::stepToFrame)
        .staticMethod("create", &Timeline::create);
}

void js_mosaic_studio_ActionTimelineData_register(BindingContext& ctx) {
    ctx.cls<ActionTimelineData>("ccs", "ActionTimelineData")
        .constructor()
        .method("setActionTag", &ActionTimelineData::setActionTag)
        .method("init", &ActionTimelineData::init)
        .method("getActionTag", &ActionTimelineData::getActionTag)
        .staticMethod("create", &ActionTimelineData::create);
}

void js_mosaic_studio_ActionTimeline_register(BindingContext& ctx) {
    // The callbacks run with `this` = the action timeline's script object; a
    // value that is not a function clears (or gives no) callback.
    ctx.cls<ActionTimeline>("ccs", "ActionTimeline")
        .parent<Action>()
        .constructor()
        .method("setFrameEventCallFunc", &ActionTimeline::setFrameEventCallFunc)
        .method("clearFrameEndCallFuncs", &ActionTimeline::clearFrameEndCallFuncs)
        .method("setAnimationEndCallFunc", &ActionTimeline::setAnimationEndCallFunc)
        .method("addTimeline", &ActionTimeline::addTimeline)
        .method("getCurrentFrame", &ActionTimeline::getCurrentFrame)
        .method("getStartFrame", &ActionTimeline::getStartFrame)
        .method("pause", &ActionTimeline::pause)
        .method("start", &ActionTimeline::start)
        .method("init", &ActionTimeline::init)
        .method("removeTimeline", &ActionTimeline::removeTimeline)
        .method("setLastFrameCallFunc", &ActionTimeline::setLastFrameCallFunc)
        .method("isAnimationInfoExists", "IsAnimationInfoExists", &ActionTimeline::IsAnimationInfoExists)
        .method("getTimelines", [](ActionTimeline& a) -> const Vector<Timeline*>& { return a.getTimelines(); })
        .method("play", &ActionTimeline::play)
        // The engine's lookup answers an empty record for a missing clip;
        // scripts get null instead.
        .method("getAnimationInfo",
                [](ActionTimeline& a, const std::string& name) -> std::optional<AnimationInfo> {
                    if (!a.IsAnimationInfoExists(name)) return std::nullopt;
                    return a.getAnimationInfo(name);
                })
        .method("resume", &ActionTimeline::resume)
        .method("addFrameEndCallFunc", &ActionTimeline::addFrameEndCallFunc)
        .method("removeAnimationInfo", &ActionTimeline::removeAnimationInfo)
        .method("getTimeSpeed", &ActionTimeline::getTimeSpeed)
        .method("addAnimationInfo", &ActionTimeline::addAnimationInfo)
        .method("getDuration", &ActionTimeline::getDuration)
        .method("gotoFrameAndPause", &ActionTimeline::gotoFrameAndPause)
        .method("isPlaying", &ActionTimeline::isPlaying)
        .method("removeFrameEndCallFuncs", &ActionTimeline::removeFrameEndCallFuncs)
        .method("gotoFrameAndPlay",
                overloads([](ActionTimeline& a, int start) { a.gotoFrameAndPlay(start); },
                          [](ActionTimeline& a, int start, bool loop) { a.gotoFrameAndPlay(start, loop); },
                          [](ActionTimeline& a, int start, int end, bool loop) { a.gotoFrameAndPlay(start, end, loop); },
                          [](ActionTimeline& a, int start, int end, int current, bool loop) {
                              a.gotoFrameAndPlay(start, end, current, loop);
                          }))
        .method("clearFrameEventCallFunc", &ActionTimeline::clearFrameEventCallFunc)
        .method("getEndFrame", &ActionTimeline::getEndFrame)
        .method("setTimeSpeed", &ActionTimeline::setTimeSpeed)
        .method("clearLastFrameCallFunc", &ActionTimeline::clearLastFrameCallFunc)
        .method("setDuration", &ActionTimeline::setDuration)
        .method("setCurrentFrame", &ActionTimeline::setCurrentFrame)
        .method("removeFrameEndCallFunc", &ActionTimeline::removeFrameEndCallFunc)
        .staticMethod("create", &ActionTimeline::create);
}

}  // namespace mosaic
