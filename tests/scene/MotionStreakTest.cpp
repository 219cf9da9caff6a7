/*
 * Checks the ribbon that trails a moving point, from bare strip geometry up to pixels on screen.
 * The strip and intersection tests call free functions on plain arrays; the node tests share a
 * fixture that builds a fresh harness and looks up a white texture before each body runs. A node
 * test usually sets a position and then calls update, which ages the stored points, drops dead
 * ones and may record the head as a new point. The results are read back from parallel arrays in
 * which each point owns two vertices, so colour, texture and vertex indices run at twice the point
 * index.
 */
#include "engine/scene/MotionStreak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "scene/SpriteTestSupport.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace motion_streak_test {

using testing::Rgba;
using testing::SceneRenderHarness;

// ---------------------------------------------------------------- strip helpers (no GL)

TEST(MotionStreakStrip, StraightPolylineGivesParallelUntangledPairs) {
    // Each point yields two vertices, at 2i and 2i + 1, set half the stroke to either side of the
    // path. With stroke 10 and travel along +x, the point (10, 0) gives (10, -5) and then (10, 5).
    // The side must stay the same from pair to pair, or the triangles between two pairs would
    // cross.
    const Vec2 points[] = {{0, 0}, {10, 0}, {20, 0}};
    Vec2 vertices[6];
    ccPolylineToStrip(points, 10.0f, vertices, 0, 3);
    const Vec2 expected[] = {{0, -5}, {0, 5}, {10, -5}, {10, 5}, {20, -5}, {20, 5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(vertices[i].x, expected[i].x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(vertices[i].y, expected[i].y, 1e-4f) << "vertex " << i;
    }
}

TEST(MotionStreakStrip, RightAngleTurnUsesTheBisector) {
    // Angle 90° at the corner: between 70° and 170°, the bisector itself.
    const Vec2 points[] = {{0, 0}, {10, 0}, {10, 10}};
    Vec2 vertices[6];
    ccPolylineToStrip(points, 2.0f, vertices, 0, 3);
    // Half of stroke 2 is 1, and a unit step along a 45 degree diagonal has components of
    // sqrt(0.5), about 0.707. The absolute values accept either vertex on either side of the
    // corner; the sum of 20 then puts the x midpoint of the pair back on the corner at x = 10.
    const float d = std::sqrt(0.5f);
    // The corner pair lies on the bisector (-1, 1)/sqrt(2), one unit either side.
    const Vec2 a = vertices[2];
    const Vec2 b = vertices[3];
    EXPECT_NEAR((a - Vec2(10, 0)).length(), 1.0f, 1e-4f);
    EXPECT_NEAR((b - Vec2(10, 0)).length(), 1.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(a.x - 10.0f), d, 1e-4f);
    EXPECT_NEAR(std::fabs(a.y), d, 1e-4f);
    EXPECT_NEAR(a.x + b.x, 20.0f, 1e-4f);
}

TEST(MotionStreakStrip, FewerThanTwoPointsWriteNothing) {
    const Vec2 points[] = {{1, 1}};
    // The sevens are a marker: if a call with one point or none wrote a vertex, they would change.
    Vec2 vertices[2] = {{7, 7}, {7, 7}};
    ccPolylineToStrip(points, 4.0f, vertices, 0, 1);
    ccPolylineToStrip(points, 4.0f, vertices, 0, 0);
    EXPECT_EQ(vertices[0], Vec2(7, 7));
    EXPECT_EQ(vertices[1], Vec2(7, 7));
}

// The result s places the crossing at a + s * (b - a). It is measured on the unbounded line, so
// values below 0 or above 1 are valid results. When ok is false, s is only a filler and is not
// compared.
struct MotionStreakIntersectCase {
    const char* name;
    Vec2 a, b, c, d;
    bool ok;
    float s;
};

// GoogleTest finds this overload by argument type and prints the case name in messages instead of
// the raw bytes of the struct.
void PrintTo(const MotionStreakIntersectCase& c, std::ostream* out) { *out << c.name; }

class MotionStreakIntersect : public ::testing::TestWithParam<MotionStreakIntersectCase> {};

TEST_P(MotionStreakIntersect, ParameterAlongTheFirstLine) {
    const MotionStreakIntersectCase& c = GetParam();
    float s = -99.0f;
    EXPECT_EQ(ccLineIntersectParam(c.a, c.b, c.c, c.d, &s), c.ok);
    if (c.ok) {
        EXPECT_NEAR(s, c.s, 1e-5f);
    }
}

// In beforeA the second line is x + y = 1, which meets the diagonal at (0.5, 0.5). From a = (1, 1)
// towards b = (3, 3) that is (0.5 - 1) / 2 = -0.25. A line given by two equal points has no
// direction, so both degenerate cases must report failure, just as parallel lines do.
INSTANTIATE_TEST_SUITE_P(
    Cases, MotionStreakIntersect,
    mosaic_params::Values(MotionStreakIntersectCase{"crossingMiddle", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true, 0.5f},
                      MotionStreakIntersectCase{"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, 0.0f},
                      MotionStreakIntersectCase{"beyondB", {0, 0}, {2, 0}, {4, -1}, {4, 3}, true, 2.0f},
                      MotionStreakIntersectCase{"beforeA", {1, 1}, {3, 3}, {0, 1}, {1, 0}, true, -0.25f},
                      MotionStreakIntersectCase{"rotatedLine", {0, 0}, {0, 4}, {-1, 1}, {1, 1}, true, 0.25f},
                      MotionStreakIntersectCase{"degenerateFirst", {1, 1}, {1, 1}, {0, 0}, {2, 2}, false, 0.0f},
                      MotionStreakIntersectCase{"degenerateSecond", {0, 0}, {2, 0}, {1, 1}, {1, 1}, false, 0.0f}),
    [](const ::testing::TestParamInfo<MotionStreakIntersectCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the node (textures need GL)

class MotionStreakTest : public ::testing::Test {
protected:
    // The harness has to come first, because the texture can only be made with GL available. A
    // failed assertion here is fatal, so GoogleTest skips the test body and no test runs with a
    // null texture.
    void SetUp() override {
        harness = std::make_unique<SceneRenderHarness>(64, 64);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        texture = testing::spriteTestSolidTexture("streak-white-4", 4, 4, testing::kSpriteWhite);
        ASSERT_NE(texture, nullptr);
    }
    void TearDown() override { harness.reset(); }

    // Passes the fixture's texture to create. The result can be null, as the refused fade times
    // show, and the tests use it without retaining or releasing it.
    MotionStreak* streak(float fade, float minSeg, float stroke, Color3B color = Color3B(255, 255, 255)) {
        return MotionStreak::create(fade, minSeg, stroke, color, texture);
    }

    std::unique_ptr<SceneRenderHarness> harness;
    Texture2D* texture = nullptr;
};

// The expected values follow two rules that fit each case listed: maxPoints is the whole part of
// fade * 60, plus 2, and a minSeg of -1 stands for a fifth of the stroke. The minimum segment is
// kept squared.
struct MotionStreakSizingCase {
    float fade, minSeg, stroke;
    unsigned int maxPoints;
    float minSegmentSq;
};

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// mixed in; TestWithParam would bring in a second Test base.
class MotionStreakSizing : public MotionStreakTest, public ::testing::WithParamInterface<MotionStreakSizingCase> {};

TEST_P(MotionStreakSizing, CapacityAndMinimumSegmentFromTheArguments) {
    const MotionStreakSizingCase& c = GetParam();
    MotionStreak* s = streak(c.fade, c.minSeg, c.stroke);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getMaxPoints(), c.maxPoints);
    EXPECT_FLOAT_EQ(s->getMinSegmentSq(), c.minSegmentSq);
    EXPECT_FLOAT_EQ(s->getFadeRate(), 1.0f / c.fade);
    EXPECT_FLOAT_EQ(s->getStroke(), c.stroke);
    EXPECT_TRUE(s->isFastMode());
    EXPECT_FALSE(s->isStartingPositionInitialized());
    EXPECT_EQ(s->getPointCount(), 0u);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(s->getTexture(), texture);
}

// For fade 0.5 the capacity is 30 + 2 = 32, and for 0.01 the product 0.6 truncates to 0, leaving
// 2. With minSeg -1, stroke 10 gives 2 squared = 4 and stroke 20 gives 4 squared = 16. A minSeg of
// 0 is taken literally and stays 0.
INSTANTIATE_TEST_SUITE_P(Cases, MotionStreakSizing,
                         mosaic_params::Values(MotionStreakSizingCase{0.5f, 3.0f, 10.0f, 32u, 9.0f},
                                           MotionStreakSizingCase{2.0f, -1.0f, 10.0f, 122u, 4.0f},
                                           MotionStreakSizingCase{1.0f, 0.0f, 4.0f, 62u, 0.0f},
                                           MotionStreakSizingCase{0.01f, -1.0f, 20.0f, 2u, 16.0f}));

// A fade that is no time at all (or garbage) would size the point arrays
// from nonsense: it is refused.
TEST_F(MotionStreakTest, UnusableFadeTimesAreRefused) {
    // 1.0e9 is finite and positive, yet at 60 points a second it would ask for 6e10 points, more
    // than a 32-bit unsigned count can hold.
    for (float fade : {0.0f, -1.0f, std::nanf(""), INFINITY, 1.0e9f})
        EXPECT_EQ(streak(fade, -1.0f, 10.0f), nullptr) << "fade " << fade;
}

TEST_F(MotionStreakTest, PositionGoesToTheHeadAndTheNodeStaysAtTheOrigin) {
    MotionStreak* s = streak(1.0f, -1.0f, 10.0f);
    s->setPosition(Vec2(12.0f, 7.0f));
    EXPECT_TRUE(s->isStartingPositionInitialized());
    EXPECT_EQ(s->getPosition(), Vec2(12.0f, 7.0f));
    s->setPositionX(3.0f);
    s->setPositionY(4.0f);
    float x = 0.0f;
    float y = 0.0f;
    s->getPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 4.0f);
    EXPECT_FLOAT_EQ(s->getPositionX(), 3.0f);
    EXPECT_FLOAT_EQ(s->getPositionY(), 4.0f);
    EXPECT_EQ(s->getPosition3D(), Vec3(3.0f, 4.0f, 0.0f));
    // Elements 12 and 13 are the x and y translation of the matrix. They must stay 0 because the
    // recorded points already hold the positions that were set; a translation on the node would
    // shift the whole trail a second time.
    const Mat4& toParent = s->getNodeToParentTransform();
    EXPECT_FLOAT_EQ(toParent.m[12], 0.0f);
    EXPECT_FLOAT_EQ(toParent.m[13], 0.0f);
    EXPECT_EQ(s->getAnchorPoint(), Vec2::ZERO);

    // Both opacity setters are expected to have no effect. The alpha of the ribbon comes from the
    // life of each point.
    s->setOpacity(10);
    EXPECT_EQ(s->getOpacity(), 0);
    s->setOpacityModifyRGB(true);
    EXPECT_FALSE(s->isOpacityModifyRGB());
}

TEST_F(MotionStreakTest, NothingIsRecordedBeforeAPositionIsSet) {
    MotionStreak* s = streak(1.0f, -1.0f, 10.0f);
    s->update(0.1f);
    s->update(0.1f);
    EXPECT_EQ(s->getPointCount(), 0u);
    s->setPosition(5.0f, 5.0f);
    // Zero elapsed time is enough to record a point, so recording hangs on the position and not on
    // the clock.
    s->update(0.0f);
    EXPECT_EQ(s->getPointCount(), 1u) << "the first point needs no distance";
    EXPECT_EQ(s->getPoints()[0], Vec2(5.0f, 5.0f));
}

// At i = 1 the head is 1 away from the stored point and is skipped; at i = 2 it is exactly 2 away
// and is recorded, so a distance equal to the minimum counts. The nine updates take 0.15 s of a 10
// s fade, so no point dies and the count can only grow.
TEST_F(MotionStreakTest, MovingOnePointPerUpdateWithSegmentTwoRecordsEverySecondUpdate) {
    MotionStreak* s = streak(10.0f, 2.0f, 4.0f);
    std::vector<unsigned int> counts;
    for (int i = 0; i <= 8; ++i) {
        s->setPosition(float(i), 0.0f);
        s->update(1.0f / 60.0f);
        counts.push_back(s->getPointCount());
    }
    EXPECT_EQ(counts, (std::vector<unsigned int>{1, 1, 2, 2, 3, 3, 4, 4, 5}));
    EXPECT_EQ(s->getPoints()[4], Vec2(8.0f, 0.0f));
}

TEST_F(MotionStreakTest, PointsFadeAndDieInOrder) {
    MotionStreak* s = streak(2.0f, 1.0f, 4.0f, Color3B(10, 20, 30));
    s->setPosition(0.0f, 0.0f);
    s->update(0.0f);
    ASSERT_EQ(s->getPointCount(), 1u);
    // Colours are four bytes per vertex and two vertices per point, so bytes 3 and 7 are the
    // alphas of the first point's pair.
    EXPECT_EQ(s->getColors()[3], 255);
    EXPECT_EQ(s->getColors()[7], 255);
    EXPECT_EQ(s->getColors()[0], 10);

    s->update(1.0f);  // life 0.5: alpha trunc(0.5 x 255)
    EXPECT_EQ(s->getColors()[3], 127);
    EXPECT_EQ(s->getColors()[7], 127);

    // Fade 2 costs 0.5 life per second, so 0.5 s takes the first point from 0.5 to 0.25. A point
    // recorded during an update starts at full life and is not aged by that same update.
    s->setPosition(10.0f, 0.0f);
    s->update(0.5f);  // first at 0.25, second just born
    ASSERT_EQ(s->getPointCount(), 2u);
    s->setPosition(20.0f, 0.0f);
    // 0.6 s costs 0.3: the first point falls below zero and is dropped, the second goes from 1 to
    // 0.7. Survivors slide down to index 0 and the new head is appended, so the arrays stay
    // ordered from oldest to newest.
    s->update(0.6f);  // the first dies; the second (life 0.7) moves down
    ASSERT_EQ(s->getPointCount(), 2u);
    EXPECT_EQ(s->getPoints()[0], Vec2(10.0f, 0.0f));
    EXPECT_EQ(s->getPoints()[1], Vec2(20.0f, 0.0f));
    EXPECT_NEAR(s->getPointLife()[0], 0.7f, 1e-5f);
    EXPECT_EQ(s->getColors()[3], static_cast<uint8_t>(s->getPointLife()[0] * 255.0f));
    EXPECT_EQ(s->getColors()[0], 10) << "the colour moved with the point";
    EXPECT_EQ(s->getColors()[5], 20);

    // Two seconds cost a full life. The younger point goes from 1 to exactly 0, which counts as
    // dead. With the list empty, the unmoved head is recorded without any distance check.
    s->update(2.0f);
    EXPECT_EQ(s->getPointCount(), 1u) << "both old points died; the head is recorded again";
}

// Time stays at 0 so that no point ages: at this fade even 0.01 s would use up a whole life and
// hide whether the capacity is what holds the count at 2.
TEST_F(MotionStreakTest, CapacityLimitsTheRecordedPoints) {
    MotionStreak* s = streak(0.01f, 0.0f, 4.0f);  // room for 2 points
    for (int i = 0; i < 5; ++i) {
        s->setPosition(float(i * 10), 0.0f);
        s->update(0.0f);
    }
    EXPECT_EQ(s->getPointCount(), 2u);
}

TEST_F(MotionStreakTest, TextureCoordinatesRunAlongTheRibbon) {
    MotionStreak* s = streak(10.0f, 0.0f, 4.0f);
    for (int i = 0; i < 4; ++i) {
        s->setPosition(float(i * 10), 0.0f);
        s->update(0.01f);
    }
    ASSERT_EQ(s->getPointCount(), 4u);
    // The v coordinate is the point index divided by the current count, so with 4 points the
    // newest has 3 / 4 = 0.75 and not 1. The u coordinate is 0 on one side of the ribbon and 1 on
    // the other.
    const float v[] = {0.0f, 0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->getTexCoords()[i * 2], Tex2F(0.0f, v[i])) << "point " << i;
        EXPECT_EQ(s->getTexCoords()[i * 2 + 1], Tex2F(1.0f, v[i])) << "point " << i;
    }
}

class MotionStreakModes : public MotionStreakTest, public ::testing::WithParamInterface<bool> {};

// The mode is chosen before the first point is recorded, so all the vertices are built under it.
// The expected strip is the one the free function gives for the same points and stroke.
TEST_P(MotionStreakModes, StripOfAStraightMoveIsTheSameInBothModes) {
    MotionStreak* s = streak(10.0f, 0.0f, 10.0f);
    s->setFastMode(GetParam());
    for (int i = 0; i < 3; ++i) {
        s->setPosition(float(i * 10), 0.0f);
        s->update(0.01f);
    }
    ASSERT_EQ(s->getPointCount(), 3u);
    const Vec2 expected[] = {{0, -5}, {0, 5}, {10, -5}, {10, 5}, {20, -5}, {20, 5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(s->getVertices()[i].x, expected[i].x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(s->getVertices()[i].y, expected[i].y, 1e-4f) << "vertex " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MotionStreakModes, mosaic_params::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "fast" : "full");
                         });

TEST_F(MotionStreakTest, TintKeepsTheFadingAlphasAndResetEmpties) {
    MotionStreak* s = streak(2.0f, 0.0f, 4.0f);
    s->setPosition(0.0f, 0.0f);
    s->update(0.0f);
    s->setPosition(10.0f, 0.0f);
    // The update ages the first point to 0.5, alpha 127, and then records the second at 255. The
    // two different alphas let the checks below notice a tint that overwrites them.
    s->update(1.0f);
    ASSERT_EQ(s->getPointCount(), 2u);
    const uint8_t firstAlpha = s->getColors()[3];
    EXPECT_EQ(firstAlpha, 127);

    s->tintWithColor(Color3B(1, 2, 3));
    EXPECT_EQ(s->getColor(), Color3B(1, 2, 3));
    // Four vertices cover the two live points. Byte 11 further down is the alpha of vertex 2, the
    // first vertex of the second point.
    for (unsigned int v = 0; v < 4; ++v) {
        EXPECT_EQ(s->getColors()[v * 4], 1);
        EXPECT_EQ(s->getColors()[v * 4 + 1], 2);
        EXPECT_EQ(s->getColors()[v * 4 + 2], 3);
    }
    EXPECT_EQ(s->getColors()[3], firstAlpha);
    EXPECT_EQ(s->getColors()[11], 255);

    s->reset();
    EXPECT_EQ(s->getPointCount(), 0u);
    // No position is set after the reset, so the head and the fact that it was once set must both
    // survive it.
    s->update(0.0f);
    EXPECT_EQ(s->getPointCount(), 1u) << "still recording after a reset";
}

// Calls draw directly and watches the size of the current queue. A single point has no length to
// draw, so the first command appears with the second point.
TEST_F(MotionStreakTest, DrawQueuesOnlyWithTwoPointsAndATexture) {
    Renderer* renderer = harness->director()->getRenderer();
    const RenderQueue* queue = renderer->getRenderQueue(renderer->getCurrentRenderQueueID());
    ASSERT_NE(queue, nullptr);
    const ssize_t before = queue->size();
    MotionStreak* s = streak(2.0f, 0.0f, 4.0f);

    s->draw(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(queue->size(), before) << "no point";
    s->setPosition(0.0f, 0.0f);
    s->update(0.0f);
    s->draw(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(queue->size(), before) << "one point";
    s->setPosition(10.0f, 0.0f);
    s->update(0.1f);
    s->draw(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(queue->size(), before + 1) << "two points";

    s->setTexture(nullptr);
    // The queue is emptied first, which is why the last check compares with 0 instead of the
    // earlier baseline. Both points are still there, so the missing texture is the only reason
    // left not to queue.
    renderer->clean();
    s->draw(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(queue->size(), 0) << "nothing to bind";
}

TEST_F(MotionStreakTest, TextureSetterRetainsAndReleases) {
    MotionStreak* s = streak(1.0f, 0.0f, 4.0f);
    Texture2D* other = testing::spriteTestSolidTexture("streak-other-2", 2, 2, testing::kSpriteRed);
    // Counted after the streak was created, so its own reference is included. That is why
    // switching to the other texture brings the count to one less, while setting the same texture
    // again must leave it unchanged.
    const unsigned int textureCount = texture->getReferenceCount();
    const unsigned int otherCount = other->getReferenceCount();
    s->setTexture(texture);
    EXPECT_EQ(texture->getReferenceCount(), textureCount);
    s->setTexture(other);
    EXPECT_EQ(texture->getReferenceCount(), textureCount - 1);
    EXPECT_EQ(other->getReferenceCount(), otherCount + 1);
}

TEST_F(MotionStreakTest, RibbonShowsBehindTheMovingPointOnScreen) {
    Scene* scene = Scene::create();
    MotionStreak* s = streak(30.0f, 1.0f, 10.0f, Color3B(255, 0, 0));
    scene->addChild(s);
    // The first frame runs before any position is set, so no stray point is recorded at the
    // origin.
    harness->run(scene, 1);
    // Steps of 4 exceed the minimum segment of 1, so each frame adds a point, and the 30 s fade
    // keeps the ribbon close to full red while the test runs.
    for (int x = 8; x <= 56; x += 4) {
        s->setPosition(float(x), 32.0f);
        harness->step(1);
    }
    const Rgba middle = harness->pixel(32, 32);
    EXPECT_GT(middle[0], 200);
    EXPECT_EQ(middle[1], 0);
    EXPECT_EQ(middle[2], 0);
    // Stroke 10 around y = 32 covers 27 to 37, so 35 is inside and 44 is well outside. The red
    // threshold of 200 leaves room for the little fading that has taken place.
    const Rgba nearEdge = harness->pixel(32, 35);
    EXPECT_GT(nearEdge[0], 200) << "inside the 10-point stroke";
    EXPECT_EQ(harness->pixel(32, 44), (Rgba{0, 0, 0, 255})) << "outside the stroke";
    EXPECT_EQ(harness->pixel(4, 32), (Rgba{0, 0, 0, 255})) << "before the first point";
}

}  // namespace motion_streak_test
}  // namespace mosaic
