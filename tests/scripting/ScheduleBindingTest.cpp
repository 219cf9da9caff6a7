/*
 * Checks that shutting down the script host also takes its schedules out of a native Scheduler
 * that outlives it. The fixture owns the scheduler and exposes it to script as the global s; each
 * test schedules from script, calls core->cleanup() and then looks at the binding's tables and
 * updates the scheduler again. Each test ends by starting the host anew, so that the base TearDown
 * meets a running one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/foundation/Scheduler.h"
#include "engine/scripting/js-bindings/auto/SchedulerBindings.h"
#include "engine/scripting/js-bindings/manual/JSScheduleWrapper.h"
#include "engine/scripting/js-bindings/manual/js_schedule_bindings.h"
#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace schedule_binding_test {

// The generated registration has to come first, because it creates the cc.Scheduler prototype that
// the hand-written functions are then defined on. If a lookup on the way fails, they are left out.
// Reusing v is fine since each object found is rooted on its own before v is overwritten.
void scheduleBindingRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    js_mosaic_Scheduler_register(ctx);
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, "cc", &v) || !v.isObject()) return;
    JS::RootedObject cc(cx, &v.toObject());
    if (!JS_GetProperty(cx, cc, "Scheduler", &v) || !v.isObject()) return;
    JS::RootedObject ctor(cx, &v.toObject());
    if (!JS_GetProperty(cx, ctor, "prototype", &v) || !v.isObject()) return;
    JS::RootedObject proto(cx, &v.toObject());
    JS_DefineFunction(cx, proto, "schedule", js_CCScheduler_schedule, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT);
    JS_DefineFunction(cx, proto, "scheduleCallbackForTarget", js_CCScheduler_scheduleCallbackForTarget, 2,
                      JSPROP_ENUMERATE | JSPROP_PERMANENT);
    JS_DefineFunction(cx, proto, "unschedule", js_CCScheduler_unscheduleCallbackForTarget, 2,
                      JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

class ScheduleBindingHost : public BindingHostTest {
protected:
    void registerMore() override { core->addRegisterCallback(scheduleBindingRegister); }
    void SetUp() override {
        BindingHostTest::SetUp();
        scheduler = new Scheduler();
        JS::RootedObject g(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, g);
        JS::RootedValue sv(cx, native_to_jsval(cx, scheduler));
        // The test scripts reach the scheduler through this global. It belongs to the current
        // runtime, so it is not there after a restart unless set again.
        ASSERT_TRUE(JS_SetProperty(cx, g, "s", sv));
    }
    void TearDown() override {
        // The host goes first, while the scheduler it may still have to unschedule from is alive;
        // the fixture's own reference is given up last.
        BindingHostTest::TearDown();
        scheduler->release();
    }
    Scheduler* scheduler = nullptr;
};

TEST_F(ScheduleBindingHost, HostCleanupUnschedulesKeyBasedScriptSchedules) {
    ASSERT_EQ(eval("var calls = 0; var t = {};"
                   "s.schedule(function () { ++calls; }, t, 0, 4294967294, 0, false, 'tick'); 'ok'"),
              "ok");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // Only a positive count is required, not one call for each of the two updates.
    EXPECT_EQ(eval("calls > 0"), "true");
    EXPECT_EQ(jsb_key_schedule_count(), 1u);
    // Removing by key forgets it; a second one stays until the host goes.
    EXPECT_EQ(eval("s.unschedule('tick', t); s.schedule(function () { ++calls; }, t, 0, 4294967294, 0, false, 'k2');"
                   " 'ok'"),
              "ok");
    EXPECT_EQ(jsb_key_schedule_count(), 1u);
    // The engine's target of a key-based schedule is the token kept on the object.
    const std::string token = eval("t.__jsbScheduleTarget");
    // The token is the target's address in decimal. It serves purely as a key for isScheduled and
    // is never dereferenced. It has to be read before cleanup, while t can still be evaluated.
    void* target = reinterpret_cast<void*>(uintptr_t(std::stoul(token)));
    EXPECT_FALSE(scheduler->isScheduled("tick", target));
    EXPECT_TRUE(scheduler->isScheduled("k2", target));
    core->cleanup();
    EXPECT_EQ(jsb_key_schedule_count(), 0u);
    EXPECT_FALSE(scheduler->isScheduled("k2", target));
    // The engine keeps nothing that would call into the old runtime.
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // The callback is added between initRegister and start so that the new runtime gets the
    // scheduler bindings too. cx must be fetched again, as the old one belonged to the runtime
    // that cleanup ended.
    core->initRegister();
    core->addRegisterCallback(scheduleBindingRegister);
    core->start();
    cx = core->getGlobalContext();
}

// Covers the other route, scheduleCallbackForTarget, whose schedules are kept in
// JSScheduleWrapper's two static tables and not in the key count. Both must be empty after
// cleanup, and the update that follows must find nothing to call.
TEST_F(ScheduleBindingHost, HostCleanupDropsWrapperSchedules) {
    ASSERT_EQ(eval("var t = {}; s.scheduleCallbackForTarget(t, function () {}, 0); 'ok'"), "ok");
    EXPECT_GE(JSScheduleWrapper::getTargetTableSize(), 1u);
    core->cleanup();
    EXPECT_EQ(JSScheduleWrapper::getTargetTableSize(), 0u);
    EXPECT_EQ(JSScheduleWrapper::getScheduleTableSize(), 0u);
    scheduler->update(0.1f);
    core->initRegister();
    core->addRegisterCallback(scheduleBindingRegister);
    core->start();
    cx = core->getGlobalContext();
}

}  // namespace schedule_binding_test
}  // namespace mosaic
