#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionTransform.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Value.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/Texture2D.h"
#include "foundation/DirectorTestSupport.h"

namespace mosaic {
namespace director_test {

using testing::DirectorHarness;
using testing::makeRecordingScene;
using testing::makeRecordingTransition;
using testing::RecordingScene;

// ---------------------------------------------------------------- scene stack

struct SceneStackWorld {
    Director* director;
    std::function<void()> tick;
    std::vector<std::string>* log;
    Scene* a;
    Scene* b;
    Scene* c;
};

struct SceneStackCase {
    const char* name;
    std::function<void(SceneStackWorld&)> steps;  // ends with the log to check
    std::vector<std::string> expected;
    // -1: the director is expected to be gone after the steps.
    int stackSizeAfter;
};

void PrintTo(const SceneStackCase& c, std::ostream* os) { *os << c.name; }

class DirectorSceneStackTest : public DirectorHarness, public ::testing::WithParamInterface<SceneStackCase> {};

TEST_P(DirectorSceneStackTest, HooksRunInOrder) {
    Scene* a = makeRecordingScene("A", &log);
    Scene* b = makeRecordingScene("B", &log);
    Scene* c = makeRecordingScene("C", &log);
    // The harness's pool is cleared every tick; keep the scenes for the whole case.
    a->retain();
    b->retain();
    c->retain();

    SceneStackWorld world{director, [this] { tick(); }, &log, a, b, c};
    GetParam().steps(world);

    EXPECT_EQ(log, GetParam().expected);
    if (GetParam().stackSizeAfter < 0) {
        EXPECT_EQ(Director::peekInstance(), nullptr);
        director = nullptr;
    } else {
        ASSERT_EQ(Director::peekInstance(), director);
        EXPECT_EQ(director->getSceneStackSize(), static_cast<std::size_t>(GetParam().stackSizeAfter));
    }
    purgeDirector();
    log.clear();
    a->release();
    b->release();
    c->release();
}

// Runs A and shows it, then forgets that part of the log.
void sceneStackStartWithA(SceneStackWorld& w) {
    w.director->runWithScene(w.a);
    w.tick();
    w.log->clear();
}

const SceneStackCase kSceneStackCases[] = {
    {"FirstSceneEntersAtTheFirstFrame",
     [](SceneStackWorld& w) {
         w.director->runWithScene(w.a);
         EXPECT_TRUE(w.log->empty()) << "the switch waits for the frame";
         w.tick();
     },
     {"A.enter", "A.enterDone"},
     1},
    {"PushExitsWithoutCleanupAndPopCleansTheTop",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->pushScene(w.b);
         w.tick();
         EXPECT_EQ(w.director->getRunningScene(), w.b);
         w.director->popScene();
         w.tick();
     },
     {"A.exitStart", "A.exit", "B.enter", "B.enterDone", "B.exitStart", "B.exit", "B.cleanup",
      "A.enter", "A.enterDone"},
     1},
    // Whatever call came last, the leaving scene is cleaned up when it has
    // left the stack: a push over the scene that replaced it covers the
    // replacing one (never shown), not the replaced; a replace of a pushed
    // scene never shown leaves the covered one as it was.
    {"ReplaceThenPushInOneFrameCleansTheReplacedScene",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->replaceScene(w.b);
         w.director->pushScene(w.c);
         w.tick();
     },
     {"A.exitStart", "A.exit", "A.cleanup", "C.enter", "C.enterDone"},
     2},
    {"PushThenReplaceInOneFrameKeepsTheCoveredScene",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->pushScene(w.b);
         w.director->replaceScene(w.c);
         w.tick();
     },
     {"B.cleanup", "A.exitStart", "A.exit", "C.enter", "C.enterDone"},
     2},
    {"ReplaceCleansTheOutgoingScene",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->replaceScene(w.b);
         w.tick();
     },
     {"A.exitStart", "A.exit", "A.cleanup", "B.enter", "B.enterDone"},
     1},
    {"ReplaceTwiceInOneFrameDropsTheFirstReplacement",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->replaceScene(w.b);
         w.director->replaceScene(w.c);
         w.tick();
     },
     {"B.cleanup", "A.exitStart", "A.exit", "A.cleanup", "C.enter", "C.enterDone"},
     1},
    {"ReplaceWithThePendingSceneDoesNothing",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->replaceScene(w.b);
         w.director->replaceScene(w.b);
         w.tick();
     },
     {"A.exitStart", "A.exit", "A.cleanup", "B.enter", "B.enterDone"},
     1},
    {"ReplaceBeforeTheFirstFramePushesAboveTheFirstScene",
     [](SceneStackWorld& w) {
         w.director->runWithScene(w.a);
         w.director->replaceScene(w.b);
         w.tick();
     },
     {"B.enter", "B.enterDone"},
     2},
    {"PopToLevelZeroEndsTheDirector",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->pushScene(w.b);
         w.tick();
         w.log->clear();
         w.director->popToSceneStackLevel(0);
         EXPECT_TRUE(w.director->isPurgeRequested());
         w.tick();
     },
     // The covered scene is cleaned as the director ends, not left tied to
     // the action manager.
     {"B.exit", "B.cleanup", "A.cleanup"},
     -1},
    {"PopToLevelAtOrAboveTheStackSizeChangesNothing",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->pushScene(w.b);
         w.tick();
         w.log->clear();
         w.director->popToSceneStackLevel(2);
         w.director->popToSceneStackLevel(7);
         w.director->popToSceneStackLevel(-1);
         w.tick();
         EXPECT_EQ(w.director->getRunningScene(), w.b);
     },
     {},
     2},
    {"PopToRootCleansTheScenesBetween",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->pushScene(w.b);
         w.tick();
         w.director->pushScene(w.c);
         w.tick();
         w.log->clear();
         w.director->popToRootScene();
         w.tick();
     },
     {"B.cleanup", "C.exitStart", "C.exit", "C.cleanup", "A.enter", "A.enterDone"},
     1},
    {"PoppingTheLastSceneEndsAtTheNextFrame",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->popScene();
         EXPECT_TRUE(w.director->isPurgeRequested());
         EXPECT_TRUE(w.log->empty());
         w.tick();
     },
     {"A.exit", "A.cleanup"},
     -1},
    {"PopWithAnEmptyStackDoesNothing",
     [](SceneStackWorld& w) {
         w.director->popScene();
         EXPECT_FALSE(w.director->isPurgeRequested());
         w.tick();
     },
     {},
     0},
    {"TransitionScenesCallTheirOwnHooks",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         // Entering a transition: the outgoing scene is left to the transition.
         TransitionScene* transition = makeRecordingTransition("T", w.b, w.log);
         w.director->replaceScene(transition);
         w.tick();
         // Leaving it at its own end (the base has no actions to finish it):
         // the incoming scene was entered by the transition.
         // The hand-over timer starts at one tick and fires at the next.
         transition->finish();
         w.tick();
         w.tick();
         EXPECT_EQ(w.director->getRunningScene(), w.b);
     },
     // The transition tells the out scene it is leaving and enters the in
     // scene; on its way out it exits the out scene, finishes the in scene's
     // entry and, as it came in by a replacement, cleans the out scene.
     {"T.enter", "A.exitStart", "B.enter", "T.enterDone", "T.exitStart", "T.exit", "A.exit",
      "B.enterDone", "T.cleanup", "A.cleanup"},
     1},
    // Popping a pushed scene before it was shown goes back to the scene that
    // runs; it must neither leave nor lose its timers.
    {"PopOfAnUnshownPushLeavesTheRunningSceneAlone",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->pushScene(w.b);
         w.director->popScene();
         w.tick();
         EXPECT_EQ(w.director->getRunningScene(), w.a);
         EXPECT_TRUE(w.a->isRunning());
     },
     // B is dropped, as a replaced scene that never showed is: cleaned up,
     // so that nothing it was given to run keeps it.
     {"B.cleanup"},
     1},
    // With the stack emptied by the last pop, a replacement has no top to
    // overwrite; it is stacked instead and the pending end still happens.
    {"ReplaceAfterTheLastPopIsStackedNotWrittenOutOfBounds",
     [](SceneStackWorld& w) {
         sceneStackStartWithA(w);
         w.director->popScene();
         w.director->replaceScene(w.b);
         EXPECT_EQ(w.director->getSceneStackSize(), 1u);
         w.tick();
     },
     // B never showed; ending the director still cleans it.
     {"A.exit", "A.cleanup", "B.cleanup"},
     -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, DirectorSceneStackTest, mosaic_params::ValuesIn(kSceneStackCases),
                         [](const ::testing::TestParamInfo<SceneStackCase>& info) { return info.param.name; });

TEST_F(DirectorHarness, PushedSceneKeepsItsTimersUntilItIsPoppedBack) {
    Scene* a = makeRecordingScene("A", &log);
    int fired = 0;
    // A per-frame callback of the scene, paused until the scene enters.
    director->getScheduler()->schedulePerFrame([&fired](float) { ++fired; }, a, 0, true);
    director->runWithScene(a);
    tick();  // the update runs before the switch: A is not running yet
    EXPECT_EQ(fired, 0);
    tick();
    EXPECT_EQ(fired, 1);
    director->pushScene(makeRecordingScene("B", &log));
    tick();  // A still runs during this update, then B covers it
    const int whenCovered = fired;
    tick();
    tick();
    EXPECT_EQ(fired, whenCovered) << "a covered scene is paused";
    EXPECT_TRUE(director->getScheduler()->isTargetPaused(a)) << "push pauses, it must not clean";
    director->popScene();
    tick();
    tick();
    EXPECT_EQ(fired, whenCovered + 1);
}

// A scene that says when it dies.
class DirectorTestMortalScene : public Scene {
public:
    explicit DirectorTestMortalScene(bool* dead) : _dead(dead) {}
    ~DirectorTestMortalScene() override { *_dead = true; }

private:
    bool* _dead;
};

TEST_F(DirectorHarness, EndingFreesCoveredAndNeverShownScenesThatRunActions) {
    bool coveredDead = false;
    bool pendingDead = false;
    auto* covered = new DirectorTestMortalScene(&coveredDead);
    covered->init();
    covered->autorelease();
    director->runWithScene(covered);
    tick();
    tick();
    // Running actions tie a scene and the action manager to each other; only
    // the scene's cleanup breaks that tie.
    director->pushScene(makeRecordingScene("B", &log));
    tick();
    tick();
    covered->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));

    auto* pending = new DirectorTestMortalScene(&pendingDead);
    pending->init();
    pending->autorelease();
    pending->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    director->pushScene(pending);  // ends before it is ever shown

    purgeDirector();
    EXPECT_TRUE(coveredDead) << "a covered scene outlived the director";
    EXPECT_TRUE(pendingDead) << "a pushed scene that never showed outlived the director";
}

// A scene pushed with an action to run and popped before it ever showed, and
// a covered one a second pop drops: each goes when the pop drops it, not with
// the director.
TEST_F(DirectorHarness, PopFreesADroppedSceneThatRunsActions) {
    director->runWithScene(makeRecordingScene("A", &log));
    tick();
    bool coveredDead = false;
    auto* covered = new DirectorTestMortalScene(&coveredDead);
    covered->init();
    covered->autorelease();
    director->pushScene(covered);
    tick();
    director->pushScene(makeRecordingScene("B", &log));
    tick();
    covered->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));

    bool pendingDead = false;
    auto* pending = new DirectorTestMortalScene(&pendingDead);
    pending->init();
    pending->autorelease();
    pending->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    director->pushScene(pending);
    director->popScene();
    tick();
    EXPECT_TRUE(pendingDead) << "a pushed scene popped before it showed outlived its pop";

    director->popScene();  // B, running
    director->popScene();  // the covered scene, uncovered but never shown again
    tick();
    EXPECT_TRUE(coveredDead) << "a covered scene a pop dropped outlived its pop";
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

// A request held while a transition runs is dropped with the director's
// scenes however they go: a reset (the game restarting) or the director
// released outright. It never keeps its scene alive, nor runs it after.
enum class DirectorGoes { Restart, Released };

void PrintTo(DirectorGoes goes, std::ostream* os) {
    *os << (goes == DirectorGoes::Restart ? "restart" : "released");
}

class DirectorHeldRequestTest : public DirectorHarness,
                                public ::testing::WithParamInterface<DirectorGoes> {};

TEST_P(DirectorHeldRequestTest, IsReleasedWhenTheScenesGo) {
    director->runWithScene(makeRecordingScene("A", &log));
    tick();
    director->replaceScene(makeRecordingTransition("T", makeRecordingScene("B", &log), &log));
    tick();
    tick();
    ASSERT_TRUE(director->isChangingScene()) << "the transition does not run";
    // Held by the test alone: no autorelease pool counts.
    auto* asked = new testing::RecordingScene("C", &log);
    asked->init();
    director->pushScene(asked);
    ASSERT_EQ(asked->getReferenceCount(), 2u) << "the push was not held";
    if (GetParam() == DirectorGoes::Restart) {
        director->restart();
        tick();
        tick();
        EXPECT_FALSE(director->isChangingScene()) << "a request outlived the reset";
        EXPECT_EQ(director->getSceneStackSize(), 0u);
    } else {
        director->release();
        EXPECT_EQ(Director::peekInstance(), nullptr);
        director = nullptr;
    }
    EXPECT_EQ(asked->getReferenceCount(), 1u) << "the held request still holds its scene";
    EXPECT_EQ(std::count(log.begin(), log.end(), "C.enter"), 0);
    asked->release();
}

INSTANTIATE_TEST_SUITE_P(Ways, DirectorHeldRequestTest,
                         mosaic_params::Values(DirectorGoes::Restart, DirectorGoes::Released),
                         [](const ::testing::TestParamInfo<DirectorGoes>& info) {
                             return info.param == DirectorGoes::Restart ? "Restart" : "Released";
                         });

// ---------------------------------------------------------------- pause / resume

TEST_F(DirectorHarness, PauseTwiceThenResumeRestoresTheFirstInterval) {
    const float normal = director->getAnimationInterval();
    EXPECT_FLOAT_EQ(normal, 1.0f / 60.0f);
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.25f);
    director->pause();
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.25f);
    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), normal);
    director->resume();
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), normal);
}

TEST_F(DirectorHarness, PausedFramesDrawButRunNoUpdates) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    tick();
    int updates = 0;
    int beforeUpdate = 0;
    int afterUpdate = 0;
    director->getScheduler()->schedulePerFrame([&updates](float) { ++updates; }, this, 0, false);
    director->getEventDispatcher()->addCustomEventListener(Director::EVENT_BEFORE_UPDATE,
                                                           [&beforeUpdate](EventCustom*) { ++beforeUpdate; });
    director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_UPDATE,
                                                           [&afterUpdate](EventCustom*) { ++afterUpdate; });
    director->pause();
    const int swapsBefore = view->swapCount;
    tick(0.25);
    tick(0.25);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(beforeUpdate, 0);
    EXPECT_EQ(afterUpdate, 0);
    EXPECT_EQ(view->swapCount, swapsBefore + 2);

    director->resume();
    tick(0.5);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.0f) << "the frame after resume has no time";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(beforeUpdate, 1);
    EXPECT_EQ(afterUpdate, 1);
    director->getScheduler()->unscheduleAllForTarget(this);
}

// ---------------------------------------------------------------- end / restart

TEST_F(DirectorHarness, PurgeRequestedWhileStoppedStillHappens) {
    director->runWithScene(Scene::create());
    tick();
    director->stopAnimation();
    director->end();
    tick();
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_EQ(view->endCount, 1);
    director = nullptr;
}

class DirectorRecordingScriptEngine : public ScriptEngineProtocol {
public:
    void removeScriptObjectByObject(Ref*) override {}
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    int sendEvent(ScriptEvent* event) override {
        events.push_back(*event);
        return 0;
    }
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(ConfigType, const std::string&) override { return false; }

    std::vector<ScriptEvent> events;
};

TEST_F(DirectorHarness, RestartRequestedWhileStoppedStillHappensAndTellsTheScriptEngine) {
    auto* engine = new DirectorRecordingScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);

    director->runWithScene(makeRecordingScene("A", &log));
    tick();
    TextureCache* oldCache = director->getTextureCache();
    ASSERT_NE(oldCache, nullptr);
    oldCache->retain();

    director->stopAnimation();
    director->restart();
    tick();

    EXPECT_EQ(Director::peekInstance(), director);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.enterDone", "A.exit", "A.cleanup"}));
    EXPECT_TRUE(oldCache->hasQuit());
    EXPECT_NE(director->getTextureCache(), nullptr);
    EXPECT_NE(director->getTextureCache(), oldCache);
    oldCache->release();

    ASSERT_EQ(engine->events.size(), 1u);
    EXPECT_EQ(engine->events[0].type, kRestartGame);
    EXPECT_EQ(engine->events[0].data, nullptr);

    // Running again, with the action manager stepped once more.
    auto* displayLink = static_cast<DisplayLinkDirector*>(director);
    EXPECT_FALSE(displayLink->isAnimationStopped());
    const unsigned long stepped = director->getActionManager()->getUpdateCount();
    tick();
    EXPECT_EQ(director->getActionManager()->getUpdateCount(), stepped + 1);

    ScriptEngineManager::getInstance()->removeScriptEngine();
}

// ---------------------------------------------------------------- configuration

struct DirectorConfigCase {
    const char* name;
    const char* key;
    Value value;
    float interval;
    Director::Projection projection;
    bool displayStats;
};

void PrintTo(const DirectorConfigCase& c, std::ostream* os) { *os << c.name; }

class DirectorConfigTest : public ::testing::TestWithParam<DirectorConfigCase> {
protected:
    void TearDown() override { purgeAnyDirector(); }
    static void purgeAnyDirector() {
        if (Director* existing = Director::peekInstance()) {
            existing->end();
            existing->mainLoop();
        }
    }
};

TEST_P(DirectorConfigTest, DefaultsComeFromTheConfiguration) {
    purgeAnyDirector();
    Configuration::getInstance()->setValue(GetParam().key, GetParam().value);
    Director* director = Director::getInstance();
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), GetParam().interval);
    EXPECT_EQ(director->getProjection(), GetParam().projection);
    EXPECT_EQ(director->isDisplayStats(), GetParam().displayStats);
}

const DirectorConfigCase kDirectorConfigCases[] = {
    {"Fps30", "mosaic.fps", Value(30), 1.0f / 30.0f, Director::Projection::_3D, false},
    {"FpsAsText", "mosaic.fps", Value("20"), 1.0f / 20.0f, Director::Projection::_3D, false},
    {"Projection2d", "mosaic.gl.projection", Value("2d"), 1.0f / 60.0f, Director::Projection::_2D, false},
    {"ProjectionCustom", "mosaic.gl.projection", Value("custom"), 1.0f / 60.0f, Director::Projection::CUSTOM, false},
    {"UnknownProjectionKeepsTheDefault", "mosaic.gl.projection", Value("4d"), 1.0f / 60.0f,
     Director::Projection::_3D, false},
    {"DisplayStats", "mosaic.display_fps", Value(true), 1.0f / 60.0f, Director::Projection::_3D, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, DirectorConfigTest, mosaic_params::ValuesIn(kDirectorConfigCases),
                         [](const ::testing::TestParamInfo<DirectorConfigCase>& info) { return info.param.name; });

struct DirectorPixelFormatCase {
    const char* name;
    const char* text;  // null: the key is not set
    PixelFormat expected;
};

void PrintTo(const DirectorPixelFormatCase& c, std::ostream* os) { *os << c.name; }

class DirectorPixelFormatTest : public ::testing::TestWithParam<DirectorPixelFormatCase> {
protected:
    void TearDown() override {
        if (Director* existing = Director::peekInstance()) {
            existing->end();
            existing->mainLoop();
        }
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    }
};

// The default alpha format starts as A8 here, so a case that must change
// nothing shows it.
TEST_P(DirectorPixelFormatTest, PngFormatComesFromTheConfiguration) {
    if (Director* existing = Director::peekInstance()) {
        existing->end();
        existing->mainLoop();
    }
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::A8);
    if (GetParam().text) Configuration::getInstance()->setValue("mosaic.texture.pixel_format_for_png", Value(GetParam().text));
    Director::getInstance();
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), GetParam().expected);
}

const DirectorPixelFormatCase kDirectorPixelFormatCases[] = {
    {"DefaultIsRGBA8888", nullptr, PixelFormat::RGBA8888},
    {"Rgba4444", "rgba4444", PixelFormat::RGBA4444},
    {"Rgba5551", "rgba5551", PixelFormat::RGB5A1},
    {"UnknownTextChangesNothing", "rgb565", PixelFormat::A8},
};

INSTANTIATE_TEST_SUITE_P(Cases, DirectorPixelFormatTest, mosaic_params::ValuesIn(kDirectorPixelFormatCases),
                         [](const ::testing::TestParamInfo<DirectorPixelFormatCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- services

TEST_F(DirectorHarness, NotificationNodeEntersIsVisitedAndLeaves) {
    RecordingScene* first = makeRecordingScene("N1", &log);
    director->setNotificationNode(first);
    EXPECT_EQ(log, (std::vector<std::string>{"N1.enter", "N1.enterDone"}));
    EXPECT_TRUE(first->isRunning());
    log.clear();
    director->setNotificationNode(makeRecordingScene("N2", &log));
    EXPECT_EQ(log, (std::vector<std::string>{"N1.exitStart", "N1.exit", "N1.cleanup", "N2.enter", "N2.enterDone"}));
    log.clear();
    director->setNotificationNode(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"N2.exitStart", "N2.exit", "N2.cleanup"}));
}

TEST_F(DirectorHarness, WindowSizesFollowTheViewAndTheScaleFactor) {
    EXPECT_EQ(director->getWinSize().width, 960.0f);
    EXPECT_EQ(director->getWinSize().height, 640.0f);
    director->setContentScaleFactor(2.0f);
    EXPECT_EQ(director->getWinSizeInPixels().width, 1920.0f);
    EXPECT_EQ(director->getWinSizeInPixels().height, 1280.0f);
    EXPECT_TRUE(director->isStatsLabelRebuildPending());
    EXPECT_EQ(director->getVisibleSize().width, 960.0f);
    EXPECT_EQ(director->getVisibleOrigin().x, 0.0f);
}

TEST(DirectorWithoutView, SizesAreZeroAndConversionsAreSafe) {
    if (Director* existing = Director::peekInstance()) {
        existing->end();
        existing->mainLoop();
    }
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getWinSize().width, 0.0f);
    EXPECT_EQ(director->getVisibleSize().width, 0.0f);
    EXPECT_EQ(director->getVisibleOrigin().y, 0.0f);
    // No design area to map through: the point comes back as given.
    EXPECT_EQ(director->convertToGL(Vec2(3, 4)), Vec2(3, 4));
    EXPECT_EQ(director->convertToUI(Vec2(3, 4)), Vec2(3, 4));
    director->end();
    director->mainLoop();
    EXPECT_EQ(Director::peekInstance(), nullptr);
}

}  // namespace director_test
}  // namespace mosaic
