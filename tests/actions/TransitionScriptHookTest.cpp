/*
 * Runs node life-cycle calls with a script host installed in the ScriptEngineManager and checks
 * what the native side then does or leaves undone. The fixture's host records events into the
 * fixture's vector, and its two cases call the life-cycle methods by hand and compare the recorded
 * order. The last test installs a host that counts garbage collections instead, and compares a
 * transition entered directly with ones held as children. Dispatcher and script engine are shared
 * state, so TearDown and the last test finish by removing the host and enabling the dispatcher.
 */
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
        // The fixture's own reference: clearing the pool in TearDown drops the autoreleased one,
        // and safeRelease afterwards gives this one back.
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
    // A native enter would have switched the dispatcher off, so finding it still on shows the step
    // was skipped.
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

// A transition the director showed collects the script's garbage once it
// exits, what the scene it leaves made among it; one kept as a node of a
// scene collects nothing as it goes (a collection a removal made removing
// many kept ones cost their count times the heap).
class CountingCollectionsHost : public mosaic::testing::StandInScriptHost {
public:
    explicit CountingCollectionsHost(int* collections) : _collections(collections) {}
    void garbageCollect() override { ++*_collections; }

private:
    // Points at the test's local counter and does not own it, so the host must be removed before
    // that variable goes out of scope.
    int* _collections;
};

TEST(TransitionCollections, OnlyATransitionTheDirectorShowedCollectsAsItExits) {
    Scene* in = Scene::create();
    in->retain();
    int collections = 0;
    ScriptEngineManager::getInstance()->setScriptEngine(new CountingCollectionsHost(&collections));
    TransitionScene* shown = TransitionScene::create(1.0f, in);
    ASSERT_NE(shown, nullptr);
    shown->onEnter();
    shown->onExit();
    EXPECT_EQ(collections, 1);

    Scene* holder = Scene::create();
    for (int i = 0; i < 3; ++i) holder->addChild(TransitionScene::create(1.0f, in));
    holder->onEnter();
    // The holder is running, so removal makes its children exit. The count must stay at 1; a
    // collection per child would make it 4.
    holder->removeAllChildren();
    holder->onExit();
    EXPECT_EQ(collections, 1) << "a kept transition collected as it went";
    ScriptEngineManager::getInstance()->removeScriptEngine();
    PoolManager::getInstance()->getCurrentPool()->clear();
    in->release();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

}  // namespace transition_script_hook_test
