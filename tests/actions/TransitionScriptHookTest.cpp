#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ParticleSystem.h"
#include "engine/actions/TransitionScene.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/scene/Scene.h"
#include "support/StandInScriptHost.h"

namespace transition_script_hook_test {

using namespace mosaic;

class TransitionScriptHook : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
        in = Scene::create();  // made before the host: native only
        in->retain();
        ScriptEngineManager::getInstance()->setScriptEngine(new mosaic::testing::NodeEventScriptHost(&actions));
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
