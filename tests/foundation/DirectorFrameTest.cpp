/*
 * Runs the Director one frame at a time against a clock and a view that the tests control, and
 * checks what a frame does and in what order. The number passed to tick() moves the clock before
 * the frame, so delta times can be stated exactly. Many tests run one plain tick() after
 * runWithScene(), because the first frame after a start has a delta of zero. Listeners, scheduled
 * callbacks and drawing nodes record what happens inside a frame. The rest covers projections,
 * matrix stacks, the statistics text and the PNG that holds its glyphs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/StatsImage.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "foundation/DirectorTestSupport.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace director_frame_test {

using testing::DirectorHarness;

const MATRIX_STACK_TYPE kFrameModelView = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
const MATRIX_STACK_TYPE kFrameProjection = MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION;

// ---------------------------------------------------------------- delta time

TEST_F(DirectorHarness, FirstFrameHasNoTimeAndLaterFramesMeasureTheClock) {
    director->runWithScene(Scene::create());
    // The 5 seconds are dropped on purpose: a first frame has no earlier frame to measure from.
    tick(5.0);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.0f) << "the first frame after startAnimation";
    tick(0.25);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);
    tick(3.0);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 3.0f) << "no upper limit after a stall";
}

TEST_F(DirectorHarness, ClockGoingBackwardsGivesZeroNotNegative) {
    director->runWithScene(Scene::create());
    tick();
    // The negative difference is clamped to zero, yet the earlier time still becomes the new
    // stamp. Had the old stamp been kept, the next difference would be -0.5 + 0.125 = -0.375, and
    // that frame would read zero too.
    tick(-0.5);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.0f);
    // Measured from the stamp the backwards frame stored.
    tick(0.125);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.125f);
}

TEST_F(DirectorHarness, UnreadableClockGivesZeroAndKeepsTheStamp) {
    director->runWithScene(Scene::create());
    tick();
    clockWorks = false;
    // The clock moves on while its reading fails. Since the failed frame leaves the stamp alone,
    // the next good reading spans 0.5 + 0.25 = 0.75 seconds and no time is lost.
    tick(0.5);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.0f);
    clockWorks = true;
    tick(0.25);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.75f) << "both intervals since the last good stamp";
}

TEST_F(DirectorHarness, ChangingTheIntervalWhileRunningZeroesTheNextDelta) {
    director->runWithScene(Scene::create());
    tick();
    tick(0.1);
    // Changing the interval marks the next delta as zero, so the 0.1 seconds that follow are
    // discarded instead of reaching the game as a step.
    director->setAnimationInterval(1.0f / 30.0f);
    EXPECT_TRUE(director->isNextDeltaTimeZero());
    tick(0.1);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.0f);
}

TEST_F(DirectorHarness, StoppedAnimationDrawsNothing) {
    director->runWithScene(Scene::create());
    tick();
    const unsigned int frames = director->getTotalFrames();
    // Ticks on a stopped director must not count as frames. After startAnimation() a single tick
    // adds exactly one, so the two idle ticks are not made up later.
    director->stopAnimation();
    tick();
    tick();
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    tick();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
}

// ---------------------------------------------------------------- frame order

class DirectorFrameMarker : public Ref {
public:
    // The destructor writes the log entry, which shows when the autorelease pool lets go of the
    // object. The log is borrowed and must outlive the marker.
    explicit DirectorFrameMarker(std::vector<std::string>* log) : _log(log) {}
    ~DirectorFrameMarker() override { _log->push_back("pool.released"); }

private:
    std::vector<std::string>* _log;
};

TEST_F(DirectorHarness, FrameRunsSchedulerEventsAndPoolInOrder) {
    director->runWithScene(Scene::create());
    // This frame runs before the listeners, the callback and the view's log are attached, so the
    // log ends up holding exactly one frame.
    tick();

    EventDispatcher* dispatcher = director->getEventDispatcher();
    for (const char* name : {Director::EVENT_BEFORE_UPDATE, Director::EVENT_AFTER_UPDATE,
                             Director::EVENT_AFTER_VISIT, Director::EVENT_AFTER_DRAW}) {
        const std::string text = name;
        dispatcher->addCustomEventListener(name, [this, text](EventCustom*) { log.push_back(text); });
    }
    director->getScheduler()->schedulePerFrame(
        [this](float) {
            log.push_back("scheduler.update");
            (new DirectorFrameMarker(&log))->autorelease();
        },
        this, 0, false);
    view->setLog(&log);

    tick();
    view->setLog(nullptr);
    // The callback captured this fixture and the view held a pointer to its log, so both ties are
    // cut before the test ends.
    director->getScheduler()->unscheduleAllForTarget(this);

    // The pool is drained after the swap: an object autoreleased during the update therefore stays
    // alive through the visit and the draw of the same frame.
    const std::vector<std::string> expected = {
        "view.poll",          "director_before_update", "scheduler.update", "director_after_update",
        "director_after_visit", "director_after_draw",  "view.swap",        "pool.released",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(DirectorHarness, ActionsStepBeforeEveryOtherPerFrameUpdate) {
    director->runWithScene(Scene::create());
    tick();
    ActionManager* actions = director->getActionManager();
    const unsigned long before = actions->getUpdateCount();
    unsigned long seenByFirstOther = 0;
    // This callback has the first priority open to ordinary users and samples the action counter
    // as it runs. It must see before + 1; if the actions stepped later in the frame, it would
    // still see the old count.
    director->getScheduler()->schedulePerFrame(
        [&](float) { seenByFirstOther = actions->getUpdateCount(); }, this, Scheduler::PRIORITY_NON_SYSTEM_MIN, false);
    tick(0.5);
    director->getScheduler()->unscheduleAllForTarget(this);
    EXPECT_EQ(seenByFirstOther, before + 1);
    EXPECT_FLOAT_EQ(actions->getLastDelta(), 0.5f);
}

TEST_F(DirectorHarness, FrameWithoutSceneStillDrawsAndSwapsButSkipsAfterVisit) {
    int afterVisit = 0;
    int afterDraw = 0;
    director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_VISIT,
                                                           [&afterVisit](EventCustom*) { ++afterVisit; });
    director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_DRAW,
                                                           [&afterDraw](EventCustom*) { ++afterDraw; });
    // Without runWithScene() the animation has to be started by hand, or tick() would draw
    // nothing. With no scene there is nothing to visit, so the after-visit event is left out while
    // clear, draw event and swap still happen.
    director->startAnimation();
    const int swaps = view->swapCount;
    const unsigned long clears = director->getRenderer()->getClearCount();
    tick();
    EXPECT_EQ(afterVisit, 0);
    EXPECT_EQ(afterDraw, 1);
    EXPECT_EQ(view->swapCount, swaps + 1);
    EXPECT_EQ(director->getRenderer()->getClearCount(), clears + 1);
    EXPECT_EQ(director->getMatrixStackDepth(kFrameModelView), 1u) << "push and pop balance";
}

// ---------------------------------------------------------------- director events

TEST_F(DirectorHarness, FiveEventsCarryTheDirectorAndResetCarriesNothing) {
    // The records are compared as one list, so a missing event, an extra one or a changed order
    // fails as well as a wrong user data pointer.
    std::vector<std::pair<std::string, void*>> seen;
    for (const char* name : {Director::EVENT_PROJECTION_CHANGED, Director::EVENT_AFTER_DRAW,
                             Director::EVENT_AFTER_VISIT, Director::EVENT_BEFORE_UPDATE,
                             Director::EVENT_AFTER_UPDATE, Director::EVENT_RESET}) {
        director->getEventDispatcher()->addCustomEventListener(
            name, [&seen](EventCustom* event) { seen.emplace_back(event->getEventName(), event->getUserData()); });
    }
    director->runWithScene(Scene::create());
    tick();
    director->setProjection(Director::Projection::_2D);
    // The listener still receives the reset event, so reset() must send it before the listeners
    // go. Its user data is null, unlike that of the other five.
    director->reset();

    const std::vector<std::pair<std::string, void*>> expected = {
        {"director_before_update", director}, {"director_after_update", director},
        {"director_after_visit", director},   {"director_after_draw", director},
        {"director_projection_changed", director}, {"director_reset", nullptr},
    };
    EXPECT_EQ(seen, expected);
}

// The director reuses its event objects; one listener's stop must only end
// that one dispatch, not every later one.
TEST_F(DirectorHarness, DirectorEventsReachEveryListenerAfterOneStopsThem) {
    director->runWithScene(Scene::create());
    tick();
    const std::vector<const char*> names = {Director::EVENT_BEFORE_UPDATE, Director::EVENT_AFTER_UPDATE,
                                            Director::EVENT_AFTER_VISIT, Director::EVENT_AFTER_DRAW,
                                            Director::EVENT_PROJECTION_CHANGED};
    std::vector<int> firstCalls(names.size(), 0);
    std::vector<int> secondCalls(names.size(), 0);
    bool stopNow = true;
    // For each name the stopping listener is added first and must also be called first; in the
    // other order the second counter would rise before the stop.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The index is captured by value because the loop changes it, while the counters and the
        // flag are shared by reference. That is how clearing stopNow later reaches listeners that
        // are already registered.
        director->getEventDispatcher()->addCustomEventListener(names[i], [&, i](EventCustom* event) {
            ++firstCalls[i];
            if (stopNow) event->stopPropagation();
        });
        director->getEventDispatcher()->addCustomEventListener(names[i],
                                                               [&, i](EventCustom*) { ++secondCalls[i]; });
    }
    tick();
    director->setProjection(Director::Projection::_3D);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(firstCalls[i], 1) << names[i];
        EXPECT_EQ(secondCalls[i], 0) << names[i] << ": the stop holds within its dispatch";
    }
    stopNow = false;
    tick();
    // The projection is already _3D here, but the change event must be sent again: its first
    // counter goes from 1 to 2 like the others. If a stop stayed set on the reused event, the
    // second counters would remain at 0.
    director->setProjection(Director::Projection::_3D);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(firstCalls[i], 2) << names[i];
        EXPECT_EQ(secondCalls[i], 1) << names[i] << ": a later dispatch reaches every listener";
    }
}

// ---------------------------------------------------------------- projection

void expectMatrixNear(const Mat4& actual, const float (&expected)[16], float tolerance) {
    // Elements are compared in storage order, column by column, so a translation sits at indices
    // 12 to 14 and not at the ends of the rows.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected[i], tolerance) << "element " << i;
}

TEST_F(DirectorHarness, ThreeDimensionalProjectionMatchesHandValues) {
    director->setProjection(Director::Projection::_3D);
    // The eye distance is 640 / 1.1566 = 553.346. It feeds the far plane and the translation:
    // element 12, for example, is 1.1547005 × -480 = -554.256, and element 13 is 1.7320508 × -320,
    // which comes to the same number.
    EXPECT_NEAR(director->getZEye(), 553.346f, 1e-3f);
    // perspective(60°, 1.5, 10, zEye + 320) × lookAt from (480, 320, zEye) to (480, 320, 0)
    const float expected[16] = {1.1547005f, 0, 0, 0, 0, 1.7320508f, 0, 0, 0, 0, -1.0231657f, -1,
                                -554.25626f, -554.25626f, 545.93300f, 553.34601f};
    expectMatrixNear(director->getMatrix(kFrameProjection), expected, 2e-3f);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A tolerance of zero asks for an exact identity: the camera transform belongs in the
    // projection stack, and setting a projection must leave none of it in the model-view stack.
    expectMatrixNear(director->getMatrix(kFrameModelView), identity, 0.0f);
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D);
}

TEST_F(DirectorHarness, TwoDimensionalProjectionMatchesHandValues) {
    director->setProjection(Director::Projection::_2D);
    // This maps the window onto -1 to 1 with the origin at the bottom left: x = 0 gives -1, and x
    // = 960 gives 960 × 2 / 960 - 1 = 1. The z scale of -1/1024 lets depths from -1024 to 1024
    // through.
    const float expected[16] = {2.0f / 960, 0, 0, 0, 0, 2.0f / 640, 0, 0, 0, 0, -1.0f / 1024, 0, -1, -1, 0, 1};
    expectMatrixNear(director->getMatrix(kFrameProjection), expected, 1e-6f);
    // The viewport of the cameras follows the window.
    EXPECT_EQ(Camera::getDefaultViewport()._width, 960.0f);
    EXPECT_EQ(Camera::getDefaultViewport()._height, 640.0f);
}

TEST_F(DirectorHarness, CustomProjectionKeepsTheCallersMatrices) {
    // The changed first element makes the matrix easy to tell from one the director would build.
    // CUSTOM must record the mode without writing to the stack, so the matrix has to be loaded by
    // the caller.
    Mat4 mine;
    mine.m[0] = 3.0f;
    director->loadMatrix(kFrameProjection, mine);
    director->setProjection(Director::Projection::CUSTOM);
    EXPECT_EQ(director->getMatrix(kFrameProjection), mine);
    EXPECT_EQ(director->getProjection(), Director::Projection::CUSTOM);
}

struct DirectorConversionCase {
    const char* name;
    Director::Projection projection;
    Vec2 point;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const DirectorConversionCase& c, std::ostream* os) { *os << c.name; }

// The harness supplies the fixture, and WithParamInterface adds GetParam() without bringing in a
// second Test base class.
class DirectorConversionTest : public DirectorHarness,
                               public ::testing::WithParamInterface<DirectorConversionCase> {};

TEST_P(DirectorConversionTest, ToUIOfToGLGivesThePointBack) {
    director->setProjection(GetParam().projection);
    const Vec2 gl = director->convertToGL(GetParam().point);
    const Vec2 back = director->convertToUI(gl);
    EXPECT_NEAR(back.x, GetParam().point.x, 1e-2f);
    EXPECT_NEAR(back.y, GetParam().point.y, 1e-2f);
    // The view's origin is the top left, GL's the bottom left. Under the 3D
    // projection zEye = h / 1.1566 is a little beyond h / (2 tan 30°), so the
    // z = 0 plane shows slightly more than the window: close, not exact.
    const float flipTolerance = GetParam().projection == Director::Projection::_2D ? 1e-2f : 1.5f;
    // The round trip alone would also pass if both conversions returned their input, so the flip
    // is checked separately: y = 77.25 must become about 562.75. Under 3D a point on the window's
    // edge is off by roughly half a unit, well inside 1.5.
    EXPECT_NEAR(gl.y, 640.0f - GetParam().point.y, flipTolerance);
}

// The origin and the corner lie farthest from the view axis, where the 3D deviation is largest;
// the centre lies on the axis, where it vanishes.
const DirectorConversionCase kDirectorConversionCases[] = {
    {"Origin3D", Director::Projection::_3D, Vec2(0, 0)},
    {"Centre3D", Director::Projection::_3D, Vec2(480, 320)},
    {"Corner3D", Director::Projection::_3D, Vec2(960, 640)},
    {"Inside3D", Director::Projection::_3D, Vec2(123.5f, 77.25f)},
    {"Origin2D", Director::Projection::_2D, Vec2(0, 0)},
    {"Inside2D", Director::Projection::_2D, Vec2(123.5f, 77.25f)},
    {"Corner2D", Director::Projection::_2D, Vec2(960, 640)},
};

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DirectorConversionTest, mosaic_params::ValuesIn(kDirectorConversionCases),
                         [](const ::testing::TestParamInfo<DirectorConversionCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- matrix stacks

TEST_F(DirectorHarness, MatrixStacksPushPopAndIgnoreUnknownKinds) {
    Mat4 scaled;
    Mat4::createScale(2, 3, 4, &scaled);
    director->loadMatrix(kFrameModelView, scaled);
    director->pushMatrix(kFrameModelView);
    EXPECT_EQ(director->getMatrixStackDepth(kFrameModelView), 2u);
    // Only the top copy is replaced; the scaled matrix waits below it. Two multiplications from
    // identity give 2 × 2 = 4 in the first element, which shows that they accumulate instead of
    // overwriting.
    director->loadIdentityMatrix(kFrameModelView);
    director->multiplyMatrix(kFrameModelView, scaled);
    director->multiplyMatrix(kFrameModelView, scaled);
    EXPECT_FLOAT_EQ(director->getMatrix(kFrameModelView).m[0], 4.0f);
    director->popMatrix(kFrameModelView);
    EXPECT_EQ(director->getMatrix(kFrameModelView), scaled);
    // This pop meets a stack of depth 1 and must do nothing, so that getMatrix() has a top to
    // return at any time.
    director->popMatrix(kFrameModelView);
    EXPECT_EQ(director->getMatrixStackDepth(kFrameModelView), 1u) << "the last matrix stays";
    EXPECT_EQ(director->getMatrix(kFrameModelView), scaled);

    const auto unknown = static_cast<MATRIX_STACK_TYPE>(7);
    // Neither call may touch a real stack. If the identity had gone to the model-view stack, the
    // read below would return it instead of the scaled matrix.
    director->pushMatrix(unknown);
    director->loadIdentityMatrix(unknown);
    EXPECT_EQ(director->getMatrix(unknown), scaled) << "an unknown kind reads the model-view top";
    director->resetMatrixStack();
    EXPECT_EQ(director->getMatrix(kFrameModelView), Mat4::IDENTITY);
}

// ---------------------------------------------------------------- statistics

class DirectorDrawCountingNode : public Node {
public:
    static DirectorDrawCountingNode* create() {
        // The node goes to the autorelease pool, which is drained at the end of a frame, so it has
        // to be added to a scene before the next tick.
        auto* node = new DirectorDrawCountingNode();
        node->autorelease();
        return node;
    }
    // Nothing is really drawn; the node just reports fixed figures, which the statistics texts
    // must then repeat.
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        renderer->addDrawnBatches(2);
        renderer->addDrawnVertices(12);
    }
};

TEST_F(DirectorHarness, StatisticsCountFramesDrawCallsAndVertices) {
    Scene* scene = Scene::create();
    scene->addChild(DirectorDrawCountingNode::create());
    director->runWithScene(scene);
    director->setDisplayStats(true);
    tick();
    EXPECT_EQ(director->getFPSText(), "00.0") << "no time has passed yet";
    tick(0.05);
    tick(0.05);
    tick(0.05);
    // The counters are per frame: four frames reported 2 batches each, yet the text shows 2 and
    // not 8. The numbers are right-aligned in six characters, which explains the runs of spaces.
    EXPECT_EQ(director->getDrawCallsText(), "GL calls:     2");
    EXPECT_EQ(director->getVerticesText(), "GL verts:    12");
    // The text holds the smoothed rate and the seconds per frame.
    float rate = 0.0f;
    // Starting at -1 makes the later check fail if the second number was never filled in.
    float spf = -1.0f;
    ASSERT_EQ(std::sscanf(director->getFPSText().c_str(), "%f / %f", &rate, &spf), 2) << director->getFPSText();
    // The text carries one decimal, so it may differ from the exact rate by up to 0.05.
    EXPECT_NEAR(rate, director->getFrameRate(), 0.05f);
    EXPECT_GT(director->getFrameRate(), 0.0f);
    EXPECT_GE(spf, 0.0f);
    EXPECT_EQ(director->getTotalFrames(), 4u);
}

// A node whose drawing takes real time: it moves the test's real clock.
class DirectorSlowNode : public Node {
public:
    // The clock is borrowed: it has to stay alive for as long as the node may be drawn.
    static DirectorSlowNode* create(struct timeval* realNow, long micros) {
        auto* node = new DirectorSlowNode();
        node->_realNow = realNow;
        node->_micros = micros;
        node->autorelease();
        return node;
    }
    void draw(Renderer*, const Mat4&, uint32_t) override {
        _realNow->tv_usec += _micros;
        // Whole seconds are carried over before the remainder is taken; the other way round the
        // overflow would be lost.
        _realNow->tv_sec += _realNow->tv_usec / 1000000;
        _realNow->tv_usec %= 1000000;
    }

private:
    struct timeval* _realNow = nullptr;
    long _micros = 0;
};

// Under a fixed step every frame is 1/60 s of game time however long it
// really takes: the display shows the real frames, here 20 ms apart (50 a
// second) with 7 ms of drawing each, not "60.0 / 0.000".
TEST_F(DirectorHarness, StatisticsShowRealFramesUnderAFixedStep) {
    struct timeval realNow = {5000, 0};
    // The callback refers to a local variable, which is why it is removed again at the end of the
    // test.
    director->setStatsClock([&realNow](struct timeval* now) {
        *now = realNow;
        return true;
    });
    Scene* scene = Scene::create();
    scene->addChild(DirectorSlowNode::create(&realNow, 7000));
    director->runWithScene(scene);
    director->setDisplayStats(true);
    // 200 frames of 20 ms make 4 real seconds, enough for the smoothed rate to settle near 50.
    for (int frame = 0; frame < 200; ++frame) {
        tick(1.0 / 60.0);  // the game's clock: a fixed step
        realNow.tv_usec += 13000;  // the rest of the real frame
        // The 50th frame needs this carry: 987000 + 13000 = 1000000 microseconds, so 5000 s
        // becomes 5001 s and 0.
        realNow.tv_sec += realNow.tv_usec / 1000000;
        realNow.tv_usec %= 1000000;
    }
    EXPECT_NEAR(director->getDeltaTime(), 1.0f / 60.0f, 1e-5f) << "the game still steps 1/60 s a frame";
    EXPECT_NEAR(director->getFrameRate(), 50.0f, 0.5f);
    // This covers the work inside a frame and not the gap between frames: the 13 ms added outside
    // tick() must not count, or the value would be 0.020.
    EXPECT_NEAR(director->getSecondsPerFrame(), 0.007f, 0.0002f);
    EXPECT_EQ(director->getFPSText(), "50.0 / 0.007");
    director->setStatsClock(nullptr);
}

TEST(DirectorStatsImage, IsA999By54RgbaPngWithGlyphsInTwelvePixelCells) {
    const unsigned char* data = getStatsImageData();
    const std::size_t size = getStatsImageSize();
    // A PNG signature takes 8 bytes and a complete IHDR chunk 25, so a longer file has room for
    // pixel data after them.
    ASSERT_GT(size, 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(data), 8), std::string(reinterpret_cast<const char*>(signature), 8));

    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/director_stats_image.png";
    {
        // The inner scope closes the stream, and so flushes the file, before the script opens it.
        // The script file below needs the same.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Decode with python's zlib: size, colour type, and which cells carry ink.
    const std::string script = std::string(MOSAIC_TEST_TMP_DIR) + "/director_stats_image.py";
    {
        std::ofstream py(script);
        // The script walks the chunks, each 12 bytes longer than its body, and joins the IDAT
        // parts before inflating them. It insists on filter type 0 so that raw bytes can be read
        // as pixels; alpha then lies at offset 4 + 4x of a row, after the filter byte. '.' to '~'
        // are codes 46 to 126, hence 81 cells, which end at column 972; the columns up to 998 must
        // be blank.
        py << "import struct, sys, zlib\n"
              "d = open(sys.argv[1], 'rb').read()\n"
              "pos, idat, hdr = 8, b'', None\n"
              "while pos < len(d):\n"
              "    n, = struct.unpack('>I', d[pos:pos+4]); kind = d[pos+4:pos+8]; body = d[pos+8:pos+8+n]\n"
              "    if kind == b'IHDR': hdr = struct.unpack('>IIBBBBB', body)\n"
              "    if kind == b'IDAT': idat += body\n"
              "    pos += 12 + n\n"
              "w, h, depth, colour = hdr[0], hdr[1], hdr[2], hdr[3]\n"
              "raw = zlib.decompress(idat); stride = w * 4 + 1\n"
              "assert all(raw[y * stride] == 0 for y in range(h)), 'unfiltered rows expected'\n"
              "cols = set(x for y in range(h) for x in range(w) if raw[y * stride + 4 + x * 4])\n"
              "def ink(x0, x1):\n"
              "    return any(x in cols for x in range(x0, x1))\n"
              "cells = [ink(i * 12, i * 12 + 12) for i in range(81)]\n"
              "print(w, h, depth, colour, sum(cells), int(ink(81 * 12, w)), int(ink(0, w) and True))\n";
    }
    const std::string command = test_python::shell() + " " + script + " " + path;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {0};
    // If an assertion in the script fails, nothing reaches standard output and this read returns
    // null. The line must be read before pclose(), which also collects the exit status.
    ASSERT_NE(std::fgets(line, sizeof(line), pipe), nullptr);
    EXPECT_EQ(pclose(pipe), 0);
    // The ink beyond the cells starts at 1, its failing value, so a value that was never parsed
    // cannot pass as the expected 0.
    int width = 0, height = 0, depth = 0, colour = 0, inkedCells = 0, inkBeyond = 1, any = 0;
    ASSERT_EQ(std::sscanf(line, "%d %d %d %d %d %d %d", &width, &height, &depth, &colour, &inkedCells, &inkBeyond,
                          &any),
              7)
        << line;
    EXPECT_EQ(width, 999);
    EXPECT_EQ(height, 54);
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(colour, 6) << "RGBA";
    EXPECT_EQ(inkedCells, 81) << "every character from '.' to '~' has a glyph";
    EXPECT_EQ(inkBeyond, 0) << "nothing right of the last cell";
    EXPECT_EQ(std::string(kStatsImageKey), "/cc_fps_images");
}

}  // namespace director_frame_test
}  // namespace mosaic
