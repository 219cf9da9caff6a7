#include <gtest/gtest.h>

#include <string>

#include "engine/editor-support/studio/ActionTimeline.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/Frame.h"
#include "engine/editor-support/studio/Timeline.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/manual/js_object_conversions.h"
#include "engine/scripting/js-bindings/manual/studio/jsb_mosaic_studio_manual.h"
#include "tests/scripting/CoreBindingTestSupport.h"

namespace mosaic {
namespace studio_bindings_test {

using studio::ArmatureAnimation;
using studio::timeline::ActionTimeline;
using studio::timeline::EventFrame;
using studio::timeline::Timeline;

// The script builds a timeline of two event frames (10 "hit", 20 "boom") on
// an action timeline `player` that drives `root`.
const char* const kStudioPlayerScript = R"JS(
var root = new cc.Node();
var player = ccs.ActionTimeline.create();
player.setDuration(30);
var track = ccs.Timeline.create();
[[10, "hit"], [20, "boom"]].forEach(function (e) {
    var ev = ccs.EventFrame.create();
    ev.setFrameIndex(e[0]);
    ev.setEvent(e[1]);
    track.addFrame(ev);
});
player.addTimeline(track);
player.startWithTarget(root);
track.setNode(root);
function playAll() {
    player.gotoFrameAndPlay(0, 30, false);
    for (var i = 0; i < 40; ++i) player.step(1 / 60);
}
1)JS";

class StudioBindings : public CoreBindingHostTest {
protected:
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_studio_register_all);
        core->addRegisterCallback(js_mosaic_studio_register_manual);
    }
};

TEST_F(StudioBindings, AThrowingFrameEventCallbackIsReportedAndPlaybackGoesOn) {
    ASSERT_EQ(eval(kStudioPlayerScript), "1");
    ASSERT_EQ(eval("var heard = []; player.setFrameEventCallFunc(function (f) { heard.push(f.getEvent()); "
                   "throw new Error('thrown at ' + f.getEvent()); }); 1"),
              "1");
    core->clearLastError();
    ASSERT_EQ(eval("playAll(); 1"), "1") << "the throw does not reach the script that stepped the action";
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_NE(core->getLastError().find("thrown at boom"), std::string::npos) << core->getLastError();
    EXPECT_EQ(eval("heard.join()"), "hit,boom") << "the second event still came";
    EXPECT_EQ(eval("player.getCurrentFrame()"), "30") << "playback reached the end";
}

TEST_F(StudioBindings, CallbacksOutliveAGarbageCollection) {
    ASSERT_EQ(eval(kStudioPlayerScript), "1");
    // Only the action keeps the functions and their closure.
    ASSERT_EQ(eval("var count = {n: 0}; (function () { var c = count; "
                   "player.setFrameEventCallFunc(function (f) { c.n += f.getFrameIndex(); }); "
                   "player.setLastFrameCallFunc(function () { c.n += 1000; }); })(); 1"),
              "1");
    fullAndShrinkingGC();
    ASSERT_EQ(eval("playAll(); count.n"), "1030");
}

TEST_F(StudioBindings, AFrameMadeNativelyReachesTheCallbackAsItsOwnClass) {
    ASSERT_EQ(eval(kStudioPlayerScript), "1");
    ASSERT_EQ(eval("var kinds = []; player.setFrameEventCallFunc(function (f) { "
                   "kinds.push((f instanceof ccs.EventFrame) + ':' + f.getEvent() + ':' + (this === player)); }); "
                   "track.getFrames().forEach(function (f) { track.removeFrame(f); }); 1"),
              "1");
    // A frame no script has seen gets its script object when it is handed out.
    JS::RootedObject global(cx, core->getGlobalObject());
    JS::RootedValue track(cx);
    ASSERT_TRUE(JS_GetProperty(cx, global, "track", &track));
    auto* timeline = jsb_proxy_native_as<Timeline>(jsb_get_js_proxy(&track.toObject()));
    ASSERT_NE(timeline, nullptr);
    EventFrame* frame = EventFrame::create();
    frame->setFrameIndex(5);
    frame->setEvent("native");
    timeline->addFrame(frame);
    timeline->setNode(timeline->getNode());
    EXPECT_EQ(eval("playAll(); kinds.join()"), "true:native:true");
}

TEST_F(StudioBindings, AnArmatureCallbackOutlivesItsReplacedUserObject) {
    ArmatureAnimation* animation = ArmatureAnimation::create(nullptr);
    ASSERT_NE(animation, nullptr);
    animation->retain();
    {
        JS::RootedObject global(cx, core->getGlobalObject());
        JS::RootedValue value(cx, native_to_jsval<ArmatureAnimation>(cx, animation));
        ASSERT_TRUE(JS_SetProperty(cx, global, "animation", value));
    }
    ASSERT_EQ(eval("var names = []; var self = {}; animation.setFrameEventCallFunc(function (bone, name, a, b) { "
                   "names.push([bone, name, a, b, this === self].join(':')); }, self); 1"),
              "1");
    // The dictionary that held the wrapper goes; the installed listener
    // still has its own reference.
    animation->setUserObject(nullptr);
    endFrame();
    fullAndShrinkingGC();
    animation->frameEvent(nullptr, "step", 3, 4);
    animation->update(0.0f);
    EXPECT_EQ(eval("names.join()"), ":step:3:4:true");
    ASSERT_EQ(eval("animation.setFrameEventCallFunc(null); 1"), "1");
    animation->frameEvent(nullptr, "after", 1, 1);
    animation->update(0.0f);
    EXPECT_EQ(eval("names.length"), "1") << "a null callback clears";
    animation->release();
}

// A ccs value that a script set before the registration is kept and filled.
void studioPresetNamespace(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue ignored(cx);
    jsb_evaluate_string(cx, global, "var ccs = {setBefore: 7};", &ignored);
}

class StudioPresetNamespace : public CoreBindingHostTest {
protected:
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(studioPresetNamespace);
        core->addRegisterCallback(js_mosaic_studio_register_all);
        core->addRegisterCallback(js_mosaic_studio_register_manual);
    }
};

TEST_F(StudioPresetNamespace, ReusesTheExistingObject) {
    EXPECT_EQ(eval("[ccs.setBefore, typeof ccs.Frame, typeof ccs.BaseData, typeof ccs.Frame.prototype.setEasingParams]"
                   ".join()"),
              "7,function,function,function");
}

}  // namespace studio_bindings_test
}  // namespace mosaic
