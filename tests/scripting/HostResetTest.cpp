/*
 * Fills the engine with script callbacks of several kinds, shuts the script host down and checks
 * that the engine has let go of them all. The engine then keeps ticking and dispatching without a
 * runtime, and a new host is started on the same engine to show that it begins with empty tables.
 * Tests drive this through core->cleanup or the restart event, followed by restartHost where
 * scripts are needed again.
 */
#include "scripting/EventsTestSupport.h"

namespace mosaic {
namespace host_reset_test {

// After a host cleanup (the reset path) nothing in the engine may still call
// into the old runtime or hold its values.
class HostResetTest : public EventsHostTest {
protected:
    // The touch is released before the base fixture takes the engine down; it stays null in tests
    // that do not create one.
    void TearDown() override {
        if (touch) touch->release();
        EventsHostTest::TearDown();
    }
    // Starts a fresh host after a cleanup. The register callbacks have to be added before start,
    // and cx must be fetched again, because the old context is gone. A failed assertion in here
    // leaves only this helper, not the calling test.
    void restartHost() {
        core->initRegister();
        core->addRegisterCallback(evRegisterClasses);
        core->addRegisterCallback(js_mosaic_register_event_listener_creates);
        core->addRegisterCallback(evRegisterTouchDelegateFunctions);
        core->addRegisterCallback(evRegisterScheduleHelpers);
        core->start();
        ASSERT_TRUE(core->isRunning());
        cx = core->getGlobalContext();
    }
    // Owned by the fixture through the reference that new gives; TearDown releases it.
    Touch* touch = nullptr;
};

TEST_F(HostResetTest, CleanupTakesEveryScriptHolderOutOfTheEngine) {
    // Sets up one holder of each kind: a scheduled function, an update schedule, a targeted and a
    // standard touch delegate, and two event listeners. Each callback raises hits, though the
    // values that matter are the table counts below.
    ASSERT_EQ(eval("var hits = 0; var o = {update: function () { hits++; }};"
                   "evSchedule(o, function () { hits++; }, 0, -1, false); evScheduleUpdate(o, -3, false);"
                   "cc.registerTargetedDelegate(1, false, {onTouchBegan: function () { hits++; return true; }});"
                   "cc.registerStandardDelegate({onTouchesBegan: function () { hits++; }});"
                   "var l = cc.EventListenerTouchOneByOne.create(); l.onTouchBegan = function () { hits++; };"
                   "var k = cc.EventListenerKeyboard.create(); k._onKeyPressed = function () { hits++; }; 1"),
              "1");
    EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(nativeOf<EventListener>("l"), 5);
    dispatcher->addEventListenerWithFixedPriority(nativeOf<EventListener>("k"), 5);
    // A key-based script schedule, as the scheduler binding records it.
    int keyed = 0;
    Scheduler* scheduler = director->getScheduler();
    static int keyTarget;
    // Only the address of keyTarget is used, as the identity of the target. The lambda refers to a
    // local variable, so the schedule must be gone before the test returns; the cleanup has to see
    // to that.
    scheduler->schedule([&keyed](float) { ++keyed; }, &keyTarget, 0.f, false, "script_key");
    jsb_track_key_schedule(scheduler, &keyTarget, "script_key");
    // A callback holder that outlives the host.
    auto* held = new JSCallbackWrapper();
    {
        // Rooted only here: nothing rooted may outlive the context.
        JS::RootedValue o(cx, globalValue("o"));
        // The wrapper now holds a script object, while the reference kept by the test lets it
        // outlive the runtime.
        held->setJSCallbackThis(o);
    }
    endFrame();
    tick();
    tick();
    // Proves that the schedule was really running; otherwise an unchanged count after the cleanup
    // would mean nothing.
    ASSERT_GT(keyed, 0);
    // Two wrappers, one for evSchedule and one for evScheduleUpdate, and likewise two delegates,
    // one targeted and one standard.
    ASSERT_EQ(JSScheduleWrapper::getLiveScheduleWrapperCount(), 2u);
    ASSERT_EQ(JSTouchDelegate::getDelegateCount(), 2u);
    ASSERT_TRUE(dispatcher->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));

    // Called while everything is still registered and alive, so the cleanup itself has to find and
    // remove each holder.
    core->cleanup();
    EXPECT_EQ(JSScheduleWrapper::getLiveScheduleWrapperCount(), 0u);
    EXPECT_EQ(JSScheduleWrapper::getScheduleTableSize(), 0u);
    EXPECT_EQ(JSScheduleWrapper::getTargetTableSize(), 0u);
    EXPECT_EQ(JSTouchDelegate::getDelegateCount(), 0u);
    EXPECT_FALSE(dispatcher->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
    EXPECT_FALSE(dispatcher->hasEventListener(EventListenerTouchAllAtOnce::LISTENER_ID));
    EXPECT_FALSE(dispatcher->hasEventListener(EventListenerKeyboard::LISTENER_ID));
    EXPECT_FALSE(scheduler->isScheduled("script_key", &keyTarget));
    EXPECT_EQ(jsb_tracked_script_listener_count(), 0u);
    EXPECT_EQ(jsb_tracked_key_schedule_count(), 0u);
    EXPECT_TRUE(held->getJSCallbackThis().isUndefined()) << "no value of the dead runtime is kept";

    // The engine runs on with no runtime: nothing may reach the old one.
    const int keyedBefore = keyed;
    touch = new Touch();
    touch->setTouchInfo(1, 3.f, 4.f);
    // Each round offers a tick, a touch and a key press, one trigger for each kind of holder set
    // up above. A leftover callback would run into the dead runtime here.
    for (int i = 0; i < 3; ++i) {
        tick();
        sendTouch(touch, EventTouch::EventCode::BEGAN);
        sendTouch(touch, EventTouch::EventCode::ENDED);
        EventKeyboard key(EventKeyboard::KeyCode::KEY_SPACE, true);
        dispatcher->dispatchEvent(&key);
    }
    EXPECT_EQ(keyed, keyedBefore);
    // Gives up the test's own reference, after the wrapper has survived both the cleanup and the
    // ticks without a runtime.
    held->release();

    // A new runtime starts with empty tables and works.
    restartHost();
    // The new global object has no hits yet. Touches add 1 and schedule calls add 10, so one
    // number keeps both counts apart.
    ASSERT_EQ(eval("var hits = 0; var d = {onTouchBegan: function () { hits++; return false; }};"
                   "cc.registerTargetedDelegate(1, false, d); evSchedule(d, function () { hits += 10; }, 0, -1, false);"
                   "1"),
              "1");
    EXPECT_EQ(JSTouchDelegate::getDelegateCount(), 1u);
    EXPECT_EQ(JSScheduleWrapper::getTargetTableSize(), 1u);
    endFrame();
    tick();
    tick();
    sendTouch(touch, EventTouch::EventCode::BEGAN);
    // The last digit counts touches and must be exactly 1. The tens count schedule calls, where at
    // least one is enough: 11 and 21 both pass.
    EXPECT_EQ(eval("hits % 10"), "1");
    EXPECT_EQ(eval("hits >= 11"), "true");
}

// Takes the other way into the reset, through the restart event instead of a direct cleanup. The
// tick between the event and the new start would call a schedule that had been left behind.
TEST_F(HostResetTest, RestartEventRebuildsWithoutStaleSchedules) {
    ASSERT_EQ(eval("var o = {update: function () {}}; evScheduleUpdate(o, 0, false); 1"), "1");
    endFrame();
    ScriptEvent restart(kRestartGame, nullptr);
    EXPECT_EQ(core->sendEvent(&restart), 0);
    EXPECT_EQ(JSScheduleWrapper::getLiveScheduleWrapperCount(), 0u);
    tick();
    restartHost();
    EXPECT_EQ(JSScheduleWrapper::getTargetTableSize(), 0u);
}

TEST_F(HostResetTest, TrackedListenerThatDiesFirstDropsOut) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return false; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 3);
    // Tracking must not keep the listener alive: once the dispatcher drops it and the frame ends,
    // the count falls to 0 by itself.
    jsb_track_script_listener(listener, director->getEventDispatcher());
    ASSERT_EQ(jsb_tracked_script_listener_count(), 1u);
    director->getEventDispatcher()->removeEventListener(listener);
    endFrame();
    EXPECT_EQ(jsb_tracked_script_listener_count(), 0u);
    core->cleanup();  // must not touch the freed listener (ASan)
    core->initRegister();
}

}  // namespace host_reset_test
}  // namespace mosaic
