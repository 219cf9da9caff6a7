#pragma once

#include <sys/time.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/TransitionScene.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Scene.h"
#include "support/FakeGLView.h"

namespace mosaic {
namespace testing {

// A scene that writes its life-cycle steps into a log as "<name>.<step>".
template <class Base>
class RecordingSceneOf : public Base {
public:
    RecordingSceneOf(std::string name, std::vector<std::string>* log) : _name(std::move(name)), _log(log) {}

    void onEnter() override {
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

private:
    void note(const char* step) {
        if (_log) _log->push_back(_name + "." + step);
    }
    std::string _name;
    std::vector<std::string>* _log;
};

using RecordingScene = RecordingSceneOf<Scene>;
using RecordingTransition = RecordingSceneOf<TransitionScene>;

inline RecordingScene* makeRecordingScene(const std::string& name, std::vector<std::string>* log) {
    auto* scene = new RecordingScene(name, log);
    scene->init();
    scene->autorelease();
    return scene;
}

inline RecordingTransition* makeRecordingTransition(const std::string& name, Scene* target,
                                                    std::vector<std::string>* log) {
    auto* transition = new RecordingTransition(name, log);
    transition->initWithDuration(1.0f, target);
    transition->autorelease();
    return transition;
}

// A fresh director per test, with a fake view and a clock the test moves.
class DirectorHarness : public ::testing::Test {
protected:
    void SetUp() override {
        purgeDirector();
        director = Director::getInstance();
        auto clock = [this](struct timeval* now) {
            if (!clockWorks) return false;
            *now = clockNow;
            return true;
        };
        director->setClock(clock);
        // The statistics measure the same frames (a test of a fixed step's
        // virtual clock gives them one of their own).
        director->setStatsClock(clock);
        view = FakeGLView::create(960, 640);
        view->retain();
        director->setOpenGLView(view);
    }

    void TearDown() override {
        purgeDirector();
        safeRelease(view);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Ends any director the way the engine does: at the next main-loop pass.
    static void purgeDirector() {
        if (Director* existing = Director::peekInstance()) {
            existing->end();
            existing->mainLoop();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void advance(double seconds) {
        const long long micros = clockNow.tv_sec * 1000000LL + clockNow.tv_usec + std::llround(seconds * 1e6);
        clockNow.tv_sec = static_cast<time_t>(micros / 1000000LL);
        clockNow.tv_usec = static_cast<suseconds_t>(micros % 1000000LL);
    }

    // One display-link tick after the clock moved by seconds.
    void tick(double seconds = 1.0 / 60.0) {
        advance(seconds);
        director->mainLoop();
    }

    // Declared first: it outlives the scenes that write into it during TearDown.
    std::vector<std::string> log;
    Director* director = nullptr;
    FakeGLView* view = nullptr;
    struct timeval clockNow = {1000, 0};
    bool clockWorks = true;
};

}  // namespace testing
}  // namespace mosaic
