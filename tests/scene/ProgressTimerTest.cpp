/*
 * Checks how a progress timer turns a sprite and a percentage into vertices, and what those
 * vertices then draw. The fixture brings up a 64 x 64 headless view before each test, because the
 * sprites under the timers need GL. The geometry tests read the vertices straight from the timer
 * and scale them to the unit square. The frame and pixel tests put the timer in a scene, run it
 * through the harness and probe single pixels. Setup order matters throughout: a new percentage
 * builds the geometry, so type, direction, midpoint and rate are set before it.
 */
#include "engine/scene/ProgressTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scene/SpriteTestSupport.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace progress_timer_test {

using testing::Rgba;
using testing::SceneRenderHarness;

const Rgba kTimerRed{255, 0, 0, 255};
// Also the colour expected wherever the timer draws nothing, since the scenes hold no other
// background.
const Rgba kTimerBlack{0, 0, 0, 255};

// Sprites need GL: every test runs on a headless view.
class ProgressTimerTest : public ::testing::Test {
protected:
    // The harness is made here and not in the test bodies, so textures and sprites can be created
    // from the first line of a test.
    void SetUp() override {
        harness = std::make_unique<SceneRenderHarness>(64, 64);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    void TearDown() override { harness.reset(); }

    // A timer over a sprite whose quad spans (0, 0)..(100, 100), so vertex
    // positions read as alpha points times 100.
    ProgressTimer* timer100() {
        Texture2D* texture = testing::spriteTestSolidTexture("timer-white-100", 100, 100, testing::kSpriteWhite);
        Sprite* sprite = Sprite::createWithTexture(texture);
        ProgressTimer* timer = ProgressTimer::create(sprite);
        return timer;
    }

    // Null until SetUp has run, so timer100() and the scenes belong in test bodies, not in a
    // constructor of a derived fixture.
    std::unique_ptr<SceneRenderHarness> harness;
};

// Reads the timer's vertices back in alpha space, from (0, 0) at the bottom left to (1, 1) at the
// top right. The divisor fits only the 100 x 100 quad of timer100(); a test with another sprite
// size has to read the raw vertices. A timer without geometry has count 0, so the loop never
// touches its null data and the result is empty.
std::vector<Vec2> progressTimerPositions(const ProgressTimer* timer) {
    std::vector<Vec2> out;
    for (int i = 0; i < timer->getVertexDataCount(); ++i) {
        const Vec2& v = timer->getVertexData()[i].vertices;
        out.emplace_back(v.x / 100.0f, v.y / 100.0f);
    }
    return out;
}

// Compares both the order and the place of the vertices. The size check comes first because the
// loop indexes both lists by the expected size. A failed ASSERT here leaves only this helper, so
// the calling test goes on. The tolerance of 1e-4 in alpha space is 0.01 of a unit on the 100 x
// 100 quad.
void progressTimerExpectPositions(const ProgressTimer* timer, const std::vector<Vec2>& expected) {
    const std::vector<Vec2> actual = progressTimerPositions(timer);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "vertex " << i;
    }
}

// ---------------------------------------------------------------- geometry

struct ProgressTimerGeometryCase {
    const char* name;
    ProgressTimer::Type type;
    bool reverse;
    // In alpha space. A radial timer turns around this point; a bar grows from it and is shifted
    // back inside where it would pass an edge.
    Vec2 midpoint;
    // Share of each axis that follows the percentage, for bars: at 1 the side shrinks with it, at
    // 0 it keeps its full length. Rate (1, 0) at 50 gives half the width and the whole height.
    Vec2 rate;
    // A list, because some shapes depend on what came before: 0 on a fresh timer equals the stored
    // value and builds nothing, so that case goes through 50 first.
    std::vector<float> percentages;  // set in order; the geometry of the last is checked
    // Radial: the midpoint, the point on the top edge above it, each corner passed, then the point
    // where the turn ends. Bar: top and bottom vertex of the left side, then of the right side.
    std::vector<Vec2> vertices;      // alpha space
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Failures then show the case name instead of raw bytes.
void PrintTo(const ProgressTimerGeometryCase& c, std::ostream* out) { *out << c.name; }

// Takes WithParamInterface and not TestWithParam, because ProgressTimerTest already derives from
// ::testing::Test and a second Test base would be ambiguous.
class ProgressTimerGeometry : public ProgressTimerTest,
                              public ::testing::WithParamInterface<ProgressTimerGeometryCase> {};

TEST_P(ProgressTimerGeometry, VerticesFollowThePercentage) {
    const ProgressTimerGeometryCase& c = GetParam();
    ProgressTimer* timer = timer100();
    ASSERT_NE(timer, nullptr);
    timer->setType(c.type);
    timer->setReverseDirection(c.reverse);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    // Last, since setMidpoint alone does not rebuild and a type change drops what was built.
    for (float p : c.percentages) timer->setPercentage(p);
    progressTimerExpectPositions(timer, c.vertices);
}

const ProgressTimer::Type kRadial = ProgressTimer::Type::RADIAL;
const ProgressTimer::Type kBar = ProgressTimer::Type::BAR;

// Radial cases turn clockwise from the top, a quarter turn per 25. At 50 the turn passes (1, 1)
// and (1, 0) and ends at (0.5, 0), which makes five vertices; at 100 all four corners are in and
// the last vertex meets the second. Reversed, 25 passes (0, 1) instead. A reversed bar shows what
// the forward bar leaves out, as two strips: with midpoint (0, 0) the left one has no width and
// the right one spans 0.5 to 1. The case names become test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTimerGeometry,
    mosaic_params::Values(
        ProgressTimerGeometryCase{"radial25", kRadial, false, {0.5f, 0.5f}, {1, 1}, {25}, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        ProgressTimerGeometryCase{"radial50", kRadial, false, {0.5f, 0.5f}, {1, 1}, {50},
                                  {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
        ProgressTimerGeometryCase{"radial75", kRadial, false, {0.5f, 0.5f}, {1, 1}, {75},
                                  {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 0.5f}}},
        ProgressTimerGeometryCase{"radial100", kRadial, false, {0.5f, 0.5f}, {1, 1}, {100},
                                  {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        // Back to 0 after a non-zero value: a degenerate fan.
        ProgressTimerGeometryCase{"radial0", kRadial, false, {0.5f, 0.5f}, {1, 1}, {50, 0},
                                  {{0.5f, 0.5f}, {0.5f, 1}, {0.5f, 1}}},
        ProgressTimerGeometryCase{"radial100Then25", kRadial, false, {0.5f, 0.5f}, {1, 1}, {100, 25},
                                  {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        ProgressTimerGeometryCase{"radialReverse25", kRadial, true, {0.5f, 0.5f}, {1, 1}, {25},
                                  {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}}},
        ProgressTimerGeometryCase{"radialOffCentre25", kRadial, false, {0.25f, 0.5f}, {1, 1}, {25},
                                  {{0.25f, 0.5f}, {0.25f, 1}, {1, 1}, {1, 0.5f}}},
        ProgressTimerGeometryCase{"barLeftHalf", kBar, false, {0, 0}, {1, 0}, {50},
                                  {{0, 1}, {0, 0}, {0.5f, 1}, {0.5f, 0}}},
        ProgressTimerGeometryCase{"barMiddleQuarter", kBar, false, {0.5f, 0.5f}, {1, 1}, {50},
                                  {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.75f, 0.25f}}},
        // Growing from the right edge: the overshoot is pushed back inside.
        ProgressTimerGeometryCase{"barFromTheRight", kBar, false, {1, 0.5f}, {1, 0}, {25},
                                  {{0.75f, 1}, {0.75f, 0}, {1, 1}, {1, 0}}},
        ProgressTimerGeometryCase{"barReverseComplement", kBar, true, {0, 0}, {1, 0}, {50},
                                  {{0, 1}, {0, 0}, {0, 1}, {0, 0}, {0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}}},
        ProgressTimerGeometryCase{"barClamped150", kBar, false, {0, 0}, {1, 0}, {150},
                                  {{0, 1}, {0, 0}, {1, 1}, {1, 0}}}),
    [](const ::testing::TestParamInfo<ProgressTimerGeometryCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressTimerTest, FreshTimerHasNoGeometryUntilThePercentageChanges) {
    ProgressTimer* timer = timer100();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getVertexData(), nullptr);
    EXPECT_EQ(timer->getVertexDataCount(), 0);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1.0f, 1.0f));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getContentSize(), Size(100.0f, 100.0f));
    timer->setPercentage(0.0f);  // the stored value: nothing happens
    EXPECT_EQ(timer->getVertexDataCount(), 0);
    // 10 % is 36 degrees from the top and the corner lies at 45 (12.5 %), so no corner is added:
    // centre, top point and hit.
    timer->setPercentage(10.0f);  // the hit is still on the top edge
    EXPECT_EQ(timer->getVertexDataCount(), 3);
}

// The new value is compared with the stored one as given, and only then clamped. A value out of
// range therefore never equals what is stored, and setting it again rebuilds each time.
TEST_F(ProgressTimerTest, PercentagesAreClampedAndComparedBeforeClamping) {
    ProgressTimer* timer = timer100();
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));

    timer->setPercentage(-20.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    timer->setPercentage(150.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);

    // 150 differs from the stored 100, so it rebuilds again and picks up
    // the sprite's new quad; 100 itself does not.
    Sprite* sprite = timer->getSprite();
    sprite->setTextureRect(Rect(0, 0, 50, 50));
    timer->setPercentage(150.0f);
    // Vertex 2 is the top right of the bar. At 100 % its x is the width of the sprite's quad, so
    // it shows which quad the last rebuild used.
    EXPECT_NEAR(timer->getVertexData()[2].vertices.x, 50.0f, 1e-4f);
    sprite->setTextureRect(Rect(0, 0, 20, 20));
    timer->setPercentage(100.0f);
    EXPECT_NEAR(timer->getVertexData()[2].vertices.x, 50.0f, 1e-4f);
}

// A quarter radial and a forward bar both have four vertices, so the count alone could not tell
// old geometry from new. That is why the null data and the zero count are checked between the two.
TEST_F(ProgressTimerTest, TypeChangeDropsTheGeometryUntilTheNextChange) {
    ProgressTimer* timer = timer100();
    timer->setPercentage(25.0f);
    ASSERT_EQ(timer->getVertexDataCount(), 4);
    timer->setType(ProgressTimer::Type::BAR);
    EXPECT_EQ(timer->getVertexData(), nullptr);
    EXPECT_EQ(timer->getVertexDataCount(), 0);
    timer->setPercentage(50.0f);
    EXPECT_EQ(timer->getVertexDataCount(), 4);
    timer->setType(ProgressTimer::Type::BAR);  // unchanged: keeps the geometry
    EXPECT_EQ(timer->getVertexDataCount(), 4);
}

// Turning built geometry round must give the new direction's shape at once:
// never the reversed bar's eight vertices written into the forward bar's
// four (or the other way round), never the old direction's corners.
struct ProgressTimerDirectionCase {
    const char* name;
    ProgressTimer::Type type;
    Vec2 midpoint;
    // The test builds in the opposite direction first and then switches to this one.
    bool reverseAfter;
    std::vector<Vec2> at25;  // right after the change, still at 25 %
    std::vector<Vec2> at50;  // after moving on to 50 %
};

void PrintTo(const ProgressTimerDirectionCase& c, std::ostream* out) { *out << c.name; }

class ProgressTimerDirection : public ProgressTimerTest,
                               public ::testing::WithParamInterface<ProgressTimerDirectionCase> {};

// The first percentage is set with the old direction in place, and the ASSERT makes sure there is
// geometry to turn round. No percentage is set between the switch and the first comparison, so the
// rebuild has to come from setReverseDirection itself. The step to 50 then checks that later
// updates keep writing the new shape.
TEST_P(ProgressTimerDirection, ChangingDirectionRebuildsWithTheRightShape) {
    const ProgressTimerDirectionCase& c = GetParam();
    ProgressTimer* timer = timer100();
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setReverseDirection(!c.reverseAfter);
    timer->setPercentage(25.0f);
    ASSERT_GT(timer->getVertexDataCount(), 0);

    timer->setReverseDirection(c.reverseAfter);
    EXPECT_EQ(timer->isReverseDirection(), c.reverseAfter);
    progressTimerExpectPositions(timer, c.at25);
    timer->setPercentage(50.0f);
    progressTimerExpectPositions(timer, c.at50);
}

// At 25 the reversed bar's right strip runs from 0.25 to 1, and at 50 only its inner edge moves,
// to 0.5. The radial pair has four vertices at 25 in both directions and differs in the corner,
// (1, 1) or (0, 1), so positions and not just counts must be compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTimerDirection,
    mosaic_params::Values(
        ProgressTimerDirectionCase{"barForwardToReverse", kBar, {0, 0}, true,
                                   {{0, 1}, {0, 0}, {0, 1}, {0, 0}, {0.25f, 1}, {0.25f, 0}, {1, 1}, {1, 0}},
                                   {{0, 1}, {0, 0}, {0, 1}, {0, 0}, {0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}}},
        ProgressTimerDirectionCase{"barReverseToForward", kBar, {0, 0}, false,
                                   {{0, 1}, {0, 0}, {0.25f, 1}, {0.25f, 0}},
                                   {{0, 1}, {0, 0}, {0.5f, 1}, {0.5f, 0}}},
        ProgressTimerDirectionCase{"radialForwardToReverse", kRadial, {0.5f, 0.5f}, true,
                                   {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}},
                                   {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0}, {0.5f, 0}}},
        ProgressTimerDirectionCase{"radialReverseToForward", kRadial, {0.5f, 0.5f}, false,
                                   {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}},
                                   {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}}),
    [](const ::testing::TestParamInfo<ProgressTimerDirectionCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressTimerTest, MidpointChangeReachesTheCentreAtTheNextRebuild) {
    ProgressTimer* timer = timer100();
    timer->setPercentage(30.0f);  // hit on the right edge: 4 vertices
    ASSERT_EQ(timer->getVertexDataCount(), 4);
    timer->setMidpoint(Vec2(0.4f, 0.5f));
    EXPECT_NEAR(timer->getVertexData()[0].vertices.x, 50.0f, 1e-4f) << "no rebuild yet";
    // The vertex count is the same before and after, so this covers a rebuild where only positions
    // change. The centre and the top point above it both move from x 50 to 40.
    timer->setPercentage(31.0f);  // still 4 vertices
    ASSERT_EQ(timer->getVertexDataCount(), 4);
    EXPECT_NEAR(timer->getVertexData()[0].vertices.x, 40.0f, 1e-4f);
    EXPECT_NEAR(timer->getVertexData()[1].vertices.x, 40.0f, 1e-4f);
    EXPECT_NEAR(timer->getVertexData()[1].vertices.y, 100.0f, 1e-4f);

    // Each axis is clamped on its own: 2 becomes 1 and -1 becomes 0.
    timer->setMidpoint(Vec2(2.0f, -1.0f));
    EXPECT_EQ(timer->getMidpoint(), Vec2(1.0f, 0.0f)) << "clamped to the unit square";
}

TEST_F(ProgressTimerTest, ColourAndOpacityGoThroughTheSprite) {
    ProgressTimer* timer = timer100();
    timer->setPercentage(25.0f);
    timer->setColor(Color3B(10, 20, 30));
    EXPECT_EQ(timer->getSprite()->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(timer->getColor(), Color3B(10, 20, 30));
    timer->setOpacity(128);
    EXPECT_EQ(timer->getSprite()->getOpacity(), 128);
    EXPECT_EQ(timer->getOpacity(), 128);
    // Taken from the sprite's quad rather than written out as 10, 20, 30, so the check holds
    // whether or not the quad's colour is scaled by the opacity. No percentage is set after the
    // colour calls: they must reach the existing vertices themselves.
    const Color4B expected = timer->getSprite()->getQuad().tl.colors;
    for (int i = 0; i < timer->getVertexDataCount(); ++i) {
        EXPECT_EQ(timer->getVertexData()[i].colors, expected) << "vertex " << i;
    }
    EXPECT_EQ(expected.a, 128);
}

TEST_F(ProgressTimerTest, SpriteChangeRebuildsExistingGeometryAndSizesTheNode) {
    ProgressTimer* timer = timer100();
    Sprite* first = timer->getSprite();
    // Keeps the first sprite alive after the timer lets go of it, so its count can still be read.
    // The count is taken after this retain, and the drop by one is then the timer's own reference.
    first->retain();
    const unsigned int firstCount = first->getReferenceCount();
    timer->setPercentage(25.0f);

    Texture2D* texture = testing::spriteTestSolidTexture("timer-white-40", 40, 20, testing::kSpriteWhite);
    Sprite* second = Sprite::createWithTexture(texture);
    timer->setSprite(second);
    EXPECT_EQ(first->getReferenceCount(), firstCount - 1);
    EXPECT_EQ(timer->getContentSize(), Size(40.0f, 20.0f));
    ASSERT_EQ(timer->getVertexDataCount(), 4);
    EXPECT_NEAR(timer->getVertexData()[2].vertices.x, 40.0f, 1e-4f);  // the corner (1, 1)
    EXPECT_NEAR(timer->getVertexData()[2].vertices.y, 20.0f, 1e-4f);

    // A timer may be left without a sprite: the geometry goes at once, and a new percentage
    // changes nothing that can be drawn.
    timer->setSprite(nullptr);
    EXPECT_EQ(timer->getSprite(), nullptr);
    EXPECT_EQ(timer->getVertexDataCount(), 0) << "nothing is built without a sprite";
    timer->setPercentage(60.0f);
    EXPECT_EQ(timer->getVertexDataCount(), 0);
    first->release();
}

class ProgressTimerFrames : public ProgressTimerTest, public ::testing::WithParamInterface<bool> {};

// A frame lying rotated in its sheet: the timer shows the same part of the
// sprite's picture as the sprite itself shows there.
TEST_P(ProgressTimerFrames, HalfBarShowsTheLeftHalfOfWhatTheSpriteShows) {
    const bool rotated = GetParam();
    Texture2D* texture = testing::spriteTestQuadrantTexture();
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 2, 2), rotated);
    ASSERT_NE(sprite, nullptr);
    // The sprite moves from one scene to the timer, and removeFromParent gives up the first
    // scene's hold on it.
    sprite->retain();
    sprite->setScale(16.0f);
    sprite->setPosition(32.0f, 32.0f);
    Scene* alone = Scene::create();
    alone->addChild(sprite);
    harness->run(alone);
    const Rgba topLeft = harness->pixel(24, 40);
    const Rgba bottomLeft = harness->pixel(24, 24);
    // With equal colours here, a timer that mixed up the texture corners of a rotated frame would
    // still pass.
    ASSERT_NE(topLeft, bottomLeft) << "the probes see different texels";
    sprite->removeFromParent();

    // Scale and position pass from the sprite to the timer, which then covers the same 32 x 32
    // pixels.
    sprite->setScale(1.0f);
    sprite->setPosition(0.0f, 0.0f);
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50.0f);
    timer->setScale(16.0f);
    timer->setPosition(32.0f, 32.0f);
    Scene* scene = Scene::create();
    scene->addChild(timer);
    harness->run(scene);
    EXPECT_EQ(harness->pixel(24, 40), topLeft);
    EXPECT_EQ(harness->pixel(24, 24), bottomLeft);
    EXPECT_EQ(harness->pixel(40, 40), kTimerBlack);
    EXPECT_EQ(harness->pixel(40, 24), kTimerBlack);
    sprite->release();
}

INSTANTIATE_TEST_SUITE_P(Frames, ProgressTimerFrames, mosaic_params::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "rotated" : "plain");
                         });

// ---------------------------------------------------------------- pixels

struct ProgressTimerPixelCase {
    const char* name;
    ProgressTimer::Type type;
    bool reverse;
    float percentage;
    // What shows in the quadrants of the 32 x 32 timer at the centre.
    Rgba topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const ProgressTimerPixelCase& c, std::ostream* out) { *out << c.name; }

class ProgressTimerPixels : public ProgressTimerTest,
                            public ::testing::WithParamInterface<ProgressTimerPixelCase> {};

// The probes at 22 and 42 fall on either side of the centre at 32, one in each quadrant, with y
// counted upwards. The ones at 8 and 52 lie outside the timer and must stay black.
TEST_P(ProgressTimerPixels, ShowsThePartOfTheSpriteThePercentageSays) {
    const ProgressTimerPixelCase& c = GetParam();
    Texture2D* texture = testing::spriteTestSolidTexture("timer-red-32", 32, 32, testing::kSpriteRed);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
    ASSERT_NE(timer, nullptr);
    timer->setType(c.type);
    timer->setReverseDirection(c.reverse);
    // With the default midpoint and rate a bar grows from the centre on both axes: at 25 % it
    // would cover only 28 to 36 and miss all the probes. From the left edge, 25 % covers 16 to 24,
    // which takes in the probe at 22.
    if (c.type == ProgressTimer::Type::BAR) {
        timer->setMidpoint(Vec2(0, 0));
        timer->setBarChangeRate(Vec2(1, 0));
    }
    timer->setPercentage(c.percentage);
    timer->setPosition(32.0f, 32.0f);  // covers 16..47 both ways
    Scene* scene = Scene::create();
    scene->addChild(timer);
    harness->run(scene);

    EXPECT_EQ(harness->pixel(22, 42), c.topLeft);
    EXPECT_EQ(harness->pixel(42, 42), c.topRight);
    EXPECT_EQ(harness->pixel(22, 22), c.bottomLeft);
    EXPECT_EQ(harness->pixel(42, 22), c.bottomRight);
    EXPECT_EQ(harness->pixel(8, 8), kTimerBlack);
    EXPECT_EQ(harness->pixel(52, 52), kTimerBlack);
}

const Rgba R = kTimerRed;
const Rgba K = kTimerBlack;

// The four colours read top left, top right, bottom left, bottom right. radial0 sets the value a
// fresh timer already stores, so no geometry exists and nothing is drawn. bar25 ends at x 24 and
// bar50 at x 32, so both light the left pair only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTimerPixels,
    mosaic_params::Values(ProgressTimerPixelCase{"radial0", kRadial, false, 0.0f, K, K, K, K},
                      ProgressTimerPixelCase{"radial25", kRadial, false, 25.0f, K, R, K, K},
                      ProgressTimerPixelCase{"radial50", kRadial, false, 50.0f, K, R, K, R},
                      ProgressTimerPixelCase{"radial100", kRadial, false, 100.0f, R, R, R, R},
                      ProgressTimerPixelCase{"radialReverse25", kRadial, true, 25.0f, R, K, K, K},
                      ProgressTimerPixelCase{"radialReverse50", kRadial, true, 50.0f, R, K, R, K},
                      ProgressTimerPixelCase{"bar25", kBar, false, 25.0f, R, K, R, K},
                      ProgressTimerPixelCase{"bar50", kBar, false, 50.0f, R, K, R, K},
                      ProgressTimerPixelCase{"bar100", kBar, false, 100.0f, R, R, R, R},
                      ProgressTimerPixelCase{"barReverse50", kBar, true, 50.0f, K, R, K, R}),
    [](const ::testing::TestParamInfo<ProgressTimerPixelCase>& info) { return std::string(info.param.name); });

// A forward bar is one strip of four vertices; reversed it is two strips, eight vertices in all.
// The same scene is drawn both times and only the differences are checked, one batch and four
// vertices, so whatever else the frame draws cancels out.
TEST_F(ProgressTimerTest, ReversedBarDrawsTwoBatchesInOneCommand) {
    Texture2D* texture = testing::spriteTestSolidTexture("timer-red-32", 32, 32, testing::kSpriteRed);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
    timer->setType(ProgressTimer::Type::BAR);
    timer->setPercentage(50.0f);
    timer->setPosition(32.0f, 32.0f);
    Scene* scene = Scene::create();
    scene->addChild(timer);
    harness->run(scene);
    Renderer* renderer = harness->director()->getRenderer();
    const int64_t forwardBatches = renderer->getDrawnBatches();
    const int64_t forwardVertices = renderer->getDrawnVertices();

    timer->setReverseDirection(true);
    harness->step(1);
    EXPECT_EQ(renderer->getDrawnBatches(), forwardBatches + 1);
    EXPECT_EQ(renderer->getDrawnVertices(), forwardVertices + 4);
}

}  // namespace progress_timer_test
}  // namespace mosaic
