/*
 * Checks that the script engine manager owns the engine it is given, and that a called-from-script
 * flag decides whether node events reach it. The cases hand a heap-allocated recording engine to
 * the singleton manager, then look at its deletion or at the events it recorded. The manager
 * outlives a case, so the fixture removes the engine after each one.
 */
#include <gtest/gtest.h>

#include "engine/foundation/ScriptEngineProtocol.h"
#include "support/StandInScriptHost.h"

namespace mosaic {
namespace script_engine_manager_test {

struct RecordingEngine : testing::StandInScriptHost {
    explicit RecordingEngine(bool* deleted = nullptr) : deleted(deleted) {}
    ~RecordingEngine() override {
        // Writes through the caller's pointer, so the flag must still exist whenever the manager
        // deletes this engine.
        if (deleted) *deleted = true;
    }
    int sendEvent(ScriptEvent* event) override {
        lastKind = event->type;
        // The casts hold only for events that carry BasicScriptData whose value points to an int;
        // null data is recorded as -1.
        auto* data = static_cast<BasicScriptData*>(event->data);
        lastAction = data ? *static_cast<int*>(data->value) : -1;
        ++sent;
        return answer;
    }
    void setCalledFromScript(bool value) override { calledFromScript = value; }
    bool isCalledFromScript() override { return calledFromScript; }

    bool* deleted;
    bool calledFromScript = false;
    int answer = 1;
    int sent = 0;
    int lastKind = -1;
    int lastAction = -1;
};

class ScriptEngineManagerTest : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone, so an engine still set here must not point at a
    // local flag.
    void TearDown() override { ScriptEngineManager::getInstance()->setScriptEngine(nullptr); }
};

TEST_F(ScriptEngineManagerTest, SettingTheSameEngineKeepsIt) {
    bool deleted = false;
    auto* engine = new RecordingEngine(&deleted);
    auto* manager = ScriptEngineManager::getInstance();
    manager->setScriptEngine(engine);
    // Replacing an engine deletes the old one, so without a same-pointer check this call would
    // leave the manager holding a deleted engine.
    manager->setScriptEngine(engine);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(manager->getScriptEngine(), engine);
    // Removing it deletes it (while the flag is still in scope).
    manager->setScriptEngine(nullptr);
    EXPECT_TRUE(deleted);
}

TEST_F(ScriptEngineManagerTest, SettingAnotherEngineDeletesTheOld) {
    bool firstDeleted = false;
    auto* manager = ScriptEngineManager::getInstance();
    manager->setScriptEngine(new RecordingEngine(&firstDeleted));
    // Takes no flag because it lives until TearDown.
    auto* second = new RecordingEngine();
    manager->setScriptEngine(second);
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(manager->getScriptEngine(), second);
}

struct CalledFromScriptCase {
    const char* name;
    bool extended;
    bool flagBefore;
    int answer;
    bool expectedHandled;
    bool expectedFlagAfter;
    int expectedSent;
};

class CalledFromScriptTest : public ScriptEngineManagerTest,
                             public ::testing::WithParamInterface<CalledFromScriptCase> {};

TEST_P(CalledFromScriptTest, NodeEventRespectsTheFlag) {
    const auto& c = GetParam();
    auto* engine = new RecordingEngine();
    // Set directly, before the send, since the manager reads and may clear it during the call.
    engine->calledFromScript = c.flagBefore;
    engine->answer = c.answer;
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    bool handled = c.extended
                       ? ScriptEngineManager::sendNodeEventToJSExtended(nullptr, kNodeOnEnter)
                       : ScriptEngineManager::sendNodeEventToJS(nullptr, kNodeOnEnter);
    EXPECT_EQ(handled, c.expectedHandled);
    EXPECT_EQ(engine->calledFromScript, c.expectedFlagAfter);
    EXPECT_EQ(engine->sent, c.expectedSent);
    // When nothing was sent, the last kind and action still hold their initial -1.
    if (c.expectedSent) {
        EXPECT_EQ(engine->lastKind, kNodeEvent);
        EXPECT_EQ(engine->lastAction, kNodeOnEnter);
    }
}

// With the flag set, neither call sends: the plain one clears the flag, the extended one leaves it
// true. With it clear, one event is sent and the engine's answer decides the result: 1 gives true,
// 0 gives false.
INSTANTIATE_TEST_SUITE_P(
    Table, CalledFromScriptTest,
    mosaic_params::Values(CalledFromScriptCase{"fromScript", false, true, 1, false, false, 0},
                      CalledFromScriptCase{"fromScriptExtended", true, true, 1, false, true, 0},
                      CalledFromScriptCase{"fromEngineHandled", false, false, 1, true, false, 1},
                      CalledFromScriptCase{"fromEngineUnhandled", false, false, 0, false, false, 1},
                      CalledFromScriptCase{"extendedFromEngine", true, false, 1, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptEngineManagerTest, ComponentEventUsesKindTen) {
    auto* engine = new RecordingEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    // True comes from the engine's default answer of 1.
    EXPECT_TRUE(ScriptEngineManager::sendComponentEventToScript(nullptr, kComponentOnAdd));
    EXPECT_EQ(engine->lastKind, kComponentEvent);
    EXPECT_EQ(engine->lastAction, kComponentOnAdd);
}

}  // namespace script_engine_manager_test
}  // namespace mosaic
