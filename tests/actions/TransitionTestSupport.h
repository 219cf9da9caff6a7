#pragma once

#include <gtest/gtest.h>

// Scenes that log their life-cycle calls, and a headless director driven by
// a fixed-step clock, for the transition tests.

#include <sys/time.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/TransitionScene.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace testing {

// A scene that writes "<name>.enter", ".enterDone", ".exitStart", ".exit"
// and ".cleanup" into a shared log.
class TransitionLogScene : public Scene {
public:
    static TransitionLogScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new TransitionLogScene(name, log);
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        note(".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note(".enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note(".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note(".exit");
        Scene::onExit();
    }
    void cleanup() override {
        note(".cleanup");
        Scene::cleanup();
    }
    // How often the log holds "<name><what>".
    int count(const std::string& what) const {
        int n = 0;
        for (const std::string& line : *_log) n += line == _name + what ? 1 : 0;
        return n;
    }

private:
    TransitionLogScene(std::string name, std::vector<std::string>* log) : _name(std::move(name)), _log(log) {}
    void note(const char* what) {
        if (_log) _log->push_back(_name + what);
    }
    std::string _name;
    std::vector<std::string>* _log;
};

// A headless director whose frames are exactly 1/60 s apart.
class TransitionStage {
public:
    TransitionStage(int width, int height) : harness(width, height) {
        if (!harness.ok()) return;
        harness.director()->setClock([this](struct timeval* out) {
            *out = _now;
            return true;
        });
        harness.director()->getEventDispatcher()->setEnabled(true);
    }
    ~TransitionStage() {
        if (harness.ok()) harness.director()->setClock(nullptr);
    }

    bool ok() const { return harness.ok(); }
    Director* director() const { return harness.director(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            _now.tv_usec += 16667;
            if (_now.tv_usec >= 1000000) {
                _now.tv_usec -= 1000000;
                ++_now.tv_sec;
            }
            harness.step(1);
        }
    }

    // Steps until the scene runs (bounded); answers the frames taken, or -1.
    int framesUntilRunning(Scene* scene, int limit = 1200) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (director()->getRunningScene() == scene) return i;
        }
        return -1;
    }

    // A scene filled with one colour (the whole window).
    static TransitionLogScene* coloured(const std::string& name, const Color4B& colour, std::vector<std::string>* log) {
        TransitionLogScene* scene = TransitionLogScene::create(name, log);
        scene->addChild(LayerColor::create(colour));
        return scene;
    }

    // A red scene "A", running, and a blue scene "B" to go to, both logging
    // into `log` and retained, so they outlive the hand-over (which releases
    // the out scene); the caller releases them.
    void runRedThenBlue(std::vector<std::string>* log, TransitionLogScene*& a, TransitionLogScene*& b) {
        a = coloured("A", Color4B(255, 0, 0, 255), log);
        b = coloured("B", Color4B(0, 0, 255, 255), log);
        a->retain();
        b->retain();
        harness.run(a);
    }

    SceneRenderHarness harness;

private:
    struct timeval _now = {5000, 0};
};

// A red scene A running and a blue scene B to go to, on a Width x Height
// headless window; both released when the case ends.
template <int Width, int Height>
class TransitionRedThenBlueTest : public ::testing::Test {
public:
    void SetUp() override {
        if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        stage.runRedThenBlue(&log, a, b);
    }
    void TearDown() override {
        safeRelease(a);
        safeRelease(b);
    }

    std::vector<std::string> log;
    TransitionStage stage{Width, Height};
    TransitionLogScene* a = nullptr;
    TransitionLogScene* b = nullptr;
};

// A scene C asked for while the transition from A to B ran: C arrives within
// `frames` and enters once, B comes and goes once, A leaves once.
inline void expectAskedForSceneLanded(TransitionStage& stage, TransitionLogScene* a,
                                      TransitionLogScene* b, TransitionLogScene* c, int frames) {
    ASSERT_GT(stage.framesUntilRunning(c, frames), 0);
    stage.frames(1);
    EXPECT_TRUE(c->isRunning()) << "the scene asked for runs without having entered";
    EXPECT_EQ(c->count(".enter"), 1);
    EXPECT_EQ(c->count(".enterDone"), 1);
    for (const char* step : {".enter", ".enterDone", ".exitStart", ".exit", ".cleanup"})
        EXPECT_EQ(b->count(step), 1) << "B" << step;
    for (const char* step : {".exitStart", ".exit", ".cleanup"})
        EXPECT_EQ(a->count(step), 1) << "A" << step;
}

}  // namespace testing
}  // namespace mosaic

namespace transition_kinds_test {

using TransitionMaker = std::function<mosaic::TransitionScene*(float, mosaic::Scene*)>;

struct TransitionKindCase {
    const char* name;
    TransitionMaker make;
    // The kind as `new` makes it, never given its scenes.
    std::function<mosaic::TransitionScene*()> bare;
};

// Every kind of transition the engine has, each with its create and its
// bare `new` (TransitionKindsTest.cpp).
std::vector<TransitionKindCase> transitionKinds();

}  // namespace transition_kinds_test
