#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ParticleSystem.h"
#include "engine/actions/TransitionScene.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/scene/Scene.h"

namespace transition_script_hook_test {

using namespace mosaic;

// A stand-in JavaScript host that claims every node event it is offered.
class TransitionScriptHookHost : public ScriptEngineProtocol {
public:
    explicit TransitionScriptHookHost(std::vector<int>* nodeActions) : _nodeActions(nodeActions) {}
    int getScriptType() override { return kScriptTypeJavascript; }
    void removeScriptObjectByObject(Ref*) override {}
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    int sendEvent(ScriptEvent* event) override {
        if (event->type != kNodeEvent) return 0;
        _nodeActions->push_back(*static_cast<int*>(static_cast<BasicScriptData*>(event->data)->value));
        return 1;
    }
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(ConfigType, const std::string&) override { return false; }

private:
    std::vector<int>* _nodeActions;
};

class TransitionScriptHook : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
        in = Scene::create();  // made before the host: native only
        in->retain();
        ScriptEngineManager::getInstance()->setScriptEngine(new TransitionScriptHookHost(&actions));
    }
    void TearDown() override {
        ScriptEngineManager::getInstance()->removeScriptEngine();
        PoolManager::getInstance()->getCurrentPool()->clear();
        safeRelease(in);
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
    }
    std::vector<int> actions;
    Scene* in = nullptr;
};

TEST_F(TransitionScriptHook, AHandlingHostSkipsTheNativeSteps) {
    TransitionScene* transition = TransitionScene::create(1.0f, in);
    ASSERT_NE(transition, nullptr);
    transition->onEnter();
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled()) << "the native enter did not run";
    EXPECT_FALSE(in->isRunning());
    transition->onExit();
    transition->cleanup();
    EXPECT_EQ(actions, (std::vector<int>{kNodeOnEnter, kNodeOnExit, kNodeOnCleanup}));
}

TEST_F(TransitionScriptHook, AHandlingHostKeepsAParticleSystemUnscheduled) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(4);
    ASSERT_NE(system, nullptr);
    system->onEnter();
    EXPECT_FALSE(system->isRunning());
    system->onExit();
    EXPECT_EQ(actions, (std::vector<int>{kNodeOnEnter, kNodeOnExit}));
}

}  // namespace transition_script_hook_test
