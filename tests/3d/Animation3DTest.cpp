/*
 * Checks keyframe curves on their own, then whole animations read from a bundle file. The curve
 * tests build small key arrays and compare the evaluated value inside, between and beyond the keys
 * for the different evaluation types. The file tests write the fixture cube to a temporary bundle
 * and load its animations by path and name. Those loads go through a shared cache, which is
 * emptied before and after each of these tests so that results come from the file just written.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/3d/Animation3D.h"
#include "engine/3d/AnimationCurve.h"
#include "engine/foundation/AutoreleasePool.h"
#include "tests/3d/ModelBundleWriter.h"
#include "tests/3d/ModelFixtures.h"

namespace animation3d_test {

using namespace mosaic;
using Curve3 = AnimationCurve<3>;
using Curve4 = AnimationCurve<4>;

// One evaluation of a three-component curve. The keys give x, y and z the same value, which is why
// a single expected number is enough.
struct EvaluateCase {
    const char* name;
    std::vector<float> times;
    std::vector<float> values;  // 3 per key
    Curve3::EvaluateType type;
    float time;
    float expected;  // all three components
};

void PrintTo(const EvaluateCase& c, std::ostream* os) { *os << c.name; }

class AnimationCurveEvaluateTest : public ::testing::TestWithParam<EvaluateCase> {};

TEST_P(AnimationCurveEvaluateTest, ValueAtTime) {
    const EvaluateCase& c = GetParam();
    Curve3* curve = Curve3::create(c.times.data(), c.values.data(), static_cast<int>(c.times.size()));
    ASSERT_NE(curve, nullptr);
    // A value that lies outside the keys used here, so a component that evaluate() leaves alone
    // shows up as -7.
    float out[3] = {-7, -7, -7};
    curve->evaluate(c.time, out, c.type);
    for (float v : out) EXPECT_FLOAT_EQ(v, c.expected);
}

// With values 0 and 10 at times 0 and 1, the linear result is ten times the time, as in 0.25 to
// 2.5.
const std::vector<float> kTwoTimes = {0, 1};
const std::vector<float> kTwoValues = {0, 0, 0, 10, 10, 10};

// Times outside the keys are clamped to the end values, not extrapolated. With three keys, 0.75 is
// halfway through the segment from 0.5 to 1, so the result is halfway from 2 to 6, which is 4. A
// tie in NEAREST goes to the earlier key.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationCurveEvaluateTest,
    mosaic_params::Values(
        EvaluateCase{"LinearQuarter", kTwoTimes, kTwoValues, Curve3::EvaluateType::LINEAR, 0.25f, 2.5f},
        EvaluateCase{"BeforeTheFirstKey", kTwoTimes, kTwoValues, Curve3::EvaluateType::LINEAR, -1.0f, 0.0f},
        EvaluateCase{"AfterTheLastKey", kTwoTimes, kTwoValues, Curve3::EvaluateType::LINEAR, 2.0f, 10.0f},
        EvaluateCase{"NearestAtHalfTakesTheEarlier", kTwoTimes, kTwoValues, Curve3::EvaluateType::NEAREST, 0.5f, 0.0f},
        EvaluateCase{"NearestPastHalf", kTwoTimes, kTwoValues, Curve3::EvaluateType::NEAREST, 0.51f, 10.0f},
        EvaluateCase{"OneKeyForEveryTime", {0.3f}, {4, 4, 4}, Curve3::EvaluateType::LINEAR, 0.9f, 4.0f},
        EvaluateCase{"ThreeKeysSecondSegment", {0, 0.5f, 1}, {0, 0, 0, 2, 2, 2, 6, 6, 6},
                     Curve3::EvaluateType::LINEAR, 0.75f, 4.0f},
        // No function attached: the output stays as it was inside the range...
        EvaluateCase{"UserWithoutFunctionInside", kTwoTimes, kTwoValues, Curve3::EvaluateType::USER_FUNCTION, 0.5f,
                     -7.0f},
        // ...but the ends still copy the end keys.
        EvaluateCase{"UserWithoutFunctionAtTheEnd", kTwoTimes, kTwoValues, Curve3::EvaluateType::USER_FUNCTION,
                     1.5f, 10.0f}));

// The times are deliberately unsorted, which breaks what a search by time relies on. The test asks
// for no exact value, only for an index and a result within bounds.
TEST(AnimationCurveTest, KeysOutOfOrderNeverReadOutsideTheArrays) {
    const float times[] = {0.0f, 0.9f, 0.1f, 0.8f, 1.0f};
    const float values[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5};
    Curve3* curve = Curve3::create(times, values, 5);
    for (float t = 0.01f; t < 1.0f; t += 0.01f) {
        const int index = curve->determineIndex(t);
        EXPECT_GE(index, -1);
        // Five keys make four segments, so the highest index is 3 and index + 1 is still a key.
        EXPECT_LT(index, 4);
        float out[3];
        curve->evaluate(t, out, Curve3::EvaluateType::LINEAR);
        // A blend of two keys stays between the smallest and largest value, 1 and 5. A result
        // outside that range would mean extrapolation or a read beyond the array.
        EXPECT_GE(out[0], 1.0f);
        EXPECT_LE(out[0], 5.0f);
    }
}

TEST(AnimationCurveTest, UserFunctionGetsTheUnscaledTime) {
    Curve3* curve = Curve3::create(kTwoTimes.data(), kTwoValues.data(), 2);
    // The result must come from the function, 0.3 * 100 = 30, and not from the keys, which would
    // give 3.
    curve->setEvaluateFun([](float time, float* out) { out[0] = out[1] = out[2] = time * 100; });
    float out[3];
    curve->evaluate(0.3f, out, Curve3::EvaluateType::USER_FUNCTION);
    EXPECT_FLOAT_EQ(out[0], 30.0f);
}

TEST(AnimationCurveTest, SlerpHalfwayToAQuarterTurnIsAnEighthTurn) {
    const float times[] = {0, 1};
    const float s = std::sin(static_cast<float>(M_PI) / 4);
    // Keys are x, y, z, w: the identity, then 90 degrees about z, whose half angle is 45 degrees.
    // Halfway is a 45 degree turn with z = 0.3827 and w = 0.9239. Blending the components without
    // normalising would give z = 0.3536, far outside the tolerance.
    const float values[] = {0, 0, 0, 1, 0, 0, s, s};
    Curve4* curve = Curve4::create(times, values, 2);
    float out[4];
    curve->evaluate(0.5f, out, Curve4::EvaluateType::QUAT_SLERP);
    EXPECT_NEAR(out[2], std::sin(static_cast<float>(M_PI) / 8), 1e-5f);
    EXPECT_NEAR(out[3], std::cos(static_cast<float>(M_PI) / 8), 1e-5f);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
}

// Both a zero key count and a null time array end in null rather than in an empty curve.
TEST(AnimationCurveTest, CreateRefusesNoKeys) {
    EXPECT_EQ(Curve3::create(kTwoTimes.data(), kTwoValues.data(), 0), nullptr);
    EXPECT_EQ(Curve3::create(nullptr, kTwoValues.data(), 2), nullptr);
}

class Animation3DFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache is one object for the whole process, so an entry left by an earlier test could
        // answer in place of the file written below.
        Animation3DCache::getInstance()->removeAllAnimations();
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/anim-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
        auto model = model_fixtures::skinnedCube();
        // Only rotation keys for "hand" in the walk.
        model->records.animations[0].second.rotationKeys["hand"].emplace_back(0.0f, Quaternion());
        path = dir + "cube.c3b";
        model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model->records, 0, 7));
    }
    void TearDown() override {
        // The cache gives up its references first and the pool then gives up the pending ones,
        // after which nothing here keeps the animations alive.
        Animation3DCache::getInstance()->removeAllAnimations();
        PoolManager::getInstance()->getCurrentPool()->clear();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::string path;
};

TEST_F(Animation3DFileTest, CurvesFromTheFile) {
    Animation3D* walk = Animation3D::create(path, "walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getDuration(), 2.0f);
    Animation3D::Curve* root = walk->getBoneCurveByName("root");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->translation, nullptr);
    float out[3];
    root->translation->evaluate(0.5f, out, AnimationCurve<3>::EvaluateType::LINEAR);
    // The walk moves "root" towards y = 3, so halfway gives 1.5.
    EXPECT_FLOAT_EQ(out[1], 1.5f);
    Animation3D::Curve* hand = walk->getBoneCurveByName("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->rotation, nullptr);
    // A bone with one kind of key has null for the other curves, so callers must test each pointer
    // before evaluating.
    EXPECT_EQ(hand->translation, nullptr);
    EXPECT_EQ(hand->scale, nullptr);
    EXPECT_EQ(walk->getBoneCurveByName("nobody"), nullptr);
}

TEST_F(Animation3DFileTest, CacheSharesByFullPathAndName) {
    Animation3D* walk = Animation3D::create(path, "walk");
    ASSERT_NE(walk, nullptr);
    // The same path and name give the same object; another name in the same file gives a separate
    // one. The cache key is the path, a "#" and the animation name.
    EXPECT_EQ(Animation3D::create(path, "walk"), walk);
    Animation3D* run = Animation3D::create(path, "run");
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run, walk);
    EXPECT_EQ(Animation3DCache::getInstance()->getAnimation(path + "#walk"), walk);
    // The cache holds its own reference.
    EXPECT_EQ(walk->getReferenceCount(), 2u);
}

TEST_F(Animation3DFileTest, MissingAnimationOrFileGivesNullAndNoEntry) {
    EXPECT_EQ(Animation3D::create(path, "jump"), nullptr);
    EXPECT_EQ(Animation3D::create(dir + "missing.c3b", ""), nullptr);
    // A failed load must leave no entry behind, or later lookups would find something that was
    // never read.
    EXPECT_EQ(Animation3DCache::getInstance()->getAnimation(path + "#jump"), nullptr);
}

}  // namespace animation3d_test
