/*
 * Measures how long the script-side reference registry keeps its targets alive, by counting the
 * finalizer calls of probe objects. SetUp() makes makeProbe() available to scripts, starts the
 * core, runs the boot script and then zeroes the counter. A test builds references through eval(),
 * calls collect() and reads startupProbeFinalized: a count that has not moved means the probe is
 * still reachable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "shell/ShellTestSupport.h"

namespace mosaic {
namespace startup_scripts_test {

// Objects whose collection the test can see: makeProbe() returns a fresh
// one; the finalizer counts.
int startupProbeFinalized = 0;

void startupProbeFinalize(JS::GCContext*, JSObject*) { ++startupProbeFinalized; }

// The hooks are positional: the finalizer has to stay in the seventh slot, or the engine would
// call it as another hook.
const JSClassOps kStartupProbeOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     startupProbeFinalize, nullptr, nullptr, nullptr};
// Foreground finalization happens on the collecting thread, as part of the collection, so a plain
// int can be read right after collect().
const JSClass kStartupProbeClass = {
    "GcProbe", JSCLASS_FOREGROUND_FINALIZE, &kStartupProbeOps, nullptr, nullptr, nullptr};

bool startupMakeProbe(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* obj = JS_NewObject(cx, &kStartupProbeClass);
    // False tells the engine that an exception is pending; JS_NewObject has already reported it.
    if (!obj) return false;
    args.rval().setObject(*obj);
    return true;
}

void startupRegisterProbe(JSContext* cx, JS::HandleObject global) {
    JS_DefineFunction(cx, global, "makeProbe", startupMakeProbe, 0, 0);
}

// The shipped start-up scripts in the real host: the reference registry
// keeps a target alive exactly as long as its record and its owner.
class StartupScriptsTest : public ShellStartupTest {
protected:
    void SetUp() override {
        ShellStartupTest::SetUp();
        // Added before start(), so that makeProbe exists when the tests' scripts call it.
        core->addRegisterCallback(startupRegisterProbe);
        core->start();
        ASSERT_TRUE(core->isRunning());
        ASSERT_TRUE(core->runScript("script/jsb_boot.js")) << core->getLastError();
        // The counter is shared by the whole process, so finalizations from earlier tests or from
        // the boot are dropped here.
        startupProbeFinalized = 0;
    }
    // Collects fully and without increments, so the result is final on return. The second round
    // takes objects that only became unreachable through the first.
    void collect() {
        JSContext* cx = core->getGlobalContext();
        for (int i = 0; i < 2; ++i) {
            JS::PrepareForFullGC(cx);
            JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
        }
    }
};

TEST_F(StartupScriptsTest, RegisteredTargetLivesUntilUnregistered) {
    // The probe lives in a function's local variable, so after the call only the registry can hold
    // it. The trailing 'ok' keeps the target from becoming the script's result.
    ASSERT_EQ(eval("var owner = {}; (function () { var t = makeProbe(); jsb.registerNativeRef(owner, t);"
                   " jsb.registerNativeRef(owner, t); })(); 'ok'"),
              "ok");
    collect();
    EXPECT_EQ(startupProbeFinalized, 0) << "the owner keeps its target";
    // The test has no variable for the target and fetches it back from the registry. Two
    // registrations made two records, so this call leaves one.
    ASSERT_EQ(eval("(function () { jsb.unregisterNativeRef(owner, jsb.nativeRefsOf(owner)[0]); })(); 'ok'"), "ok");
    collect();
    EXPECT_EQ(startupProbeFinalized, 0) << "registered twice: one record is left";
    ASSERT_EQ(eval("(function () { jsb.unregisterNativeRef(owner, jsb.nativeRefsOf(owner)[0]); })(); 'ok'"), "ok");
    collect();
    EXPECT_EQ(startupProbeFinalized, 1) << "the last record dropped: collectable";
}

TEST_F(StartupScriptsTest, TargetGoesWithItsOwner) {
    ASSERT_EQ(eval("var owner = {}; (function () { jsb.registerNativeRef(owner, makeProbe()); })(); 'ok'"), "ok");
    collect();
    EXPECT_EQ(startupProbeFinalized, 0);
    ASSERT_EQ(eval("owner = null; 'ok'"), "ok");
    collect();
    EXPECT_EQ(startupProbeFinalized, 1) << "an unreachable owner does not keep its targets";
}

TEST_F(StartupScriptsTest, UnregisterAllDropsEveryTargetOfTheOwner) {
    // Three probes are made and two must go: other is still a global, so its target has to
    // survive.
    ASSERT_EQ(eval("var owner = {}; var other = {}; (function () { jsb.registerNativeRef(owner, makeProbe());"
                   " jsb.registerNativeRef(owner, makeProbe()); jsb.registerNativeRef(other, makeProbe()); })(); 'ok'"),
              "ok");
    ASSERT_EQ(eval("jsb.unregisterAllNativeRefs(owner); 'ok'"), "ok");
    collect();
    EXPECT_EQ(startupProbeFinalized, 2) << "both of the owner's targets, not the other owner's";
}

TEST_F(StartupScriptsTest, OwnerlessTargetsLiveUntilUnregistered) {
    // With null there is no owner whose end could release the target; only an explicit unregister
    // does.
    ASSERT_EQ(eval("(function () { jsb.registerNativeRef(null, makeProbe()); })(); 'ok'"), "ok");
    collect();
    EXPECT_EQ(startupProbeFinalized, 0);
    ASSERT_EQ(eval("jsb.unregisterAllNativeRefs(null); 'ok'"), "ok");
    collect();
    EXPECT_EQ(startupProbeFinalized, 1);
}

}  // namespace startup_scripts_test
}  // namespace mosaic
