/*
 * Drives skeletal animation actions against a skinned cube and checks the blend results by number.
 * The fixture writes the cube to a temporary bundle, loads it as a sprite and hangs a plain node
 * called "tag" under it. Tests start an action on that sprite by hand and call update() with
 * fractions of the clip, so no scheduler or real time takes part. Bone results are read through
 * the skeleton, after it has turned the blends into matrices. The last test goes one stage further
 * and compares the skin's matrix palette with matrices worked out by hand.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3D.h"
#include "engine/3d/Bone3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/3d/Sprite3DMaterial.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "support/SceneRenderHarness.h"
#include "tests/3d/ModelBundleWriter.h"
#include "tests/3d/ModelFixtures.h"

namespace animate3d_test {

using namespace mosaic;

// An animation of `length` seconds: "root" with translation, rotation and
// scale keys, "bone1" with rotation keys only, "tag" (no bone of the cube:
// a child node) with translation keys.
Animation3D* makeAnimation(float length) {
    // Key times are fractions of the clip, not seconds, so the same two keys at 0 and 1 serve for
    // any length. At fraction 0.5 "root" is at x = 5 with scale 1.5 and "tag" is at y = 2.
    Animation3DData data;
    data.duration = length;
    for (float t : {0.0f, 1.0f}) {
        data.translationKeys["root"].emplace_back(t, Vec3(10 * t, 0, 0));
        data.rotationKeys["root"].emplace_back(t, Quaternion(0, 0, 0, 1));
        data.scaleKeys["root"].emplace_back(t, Vec3(1 + t, 1 + t, 1 + t));
        data.rotationKeys["bone1"].emplace_back(t, Quaternion(0, 0, 0, 1));
        data.translationKeys["tag"].emplace_back(t, Vec3(0, 4 * t, 0));
    }
    auto* animation = new Animation3D();
    animation->init(data);
    // The caller gets no reference of its own: the animation lives until the pool is cleared
    // unless something retains it.
    animation->autorelease();
    return animation;
}

class Animate3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        // The transition time is static and shared by all actions, so it is set here and again in
        // TearDown. A test that changes it would otherwise alter the fades of the next one.
        Animate3D::setTransitionTime(0.1f);
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/animate3d-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
        auto model = model_fixtures::skinnedCube();
        path = dir + "cube.c3b";
        model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model->records, 0, 7));
        sprite = Sprite3D::create(path);
        ASSERT_NE(sprite, nullptr);
        // Held by the fixture until TearDown releases it. tagNode needs no such reference, because
        // the sprite owns it as a child.
        sprite->retain();
        tagNode = Node::create();
        tagNode->setName("tag");
        sprite->addChild(tagNode);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp stopped at a fatal failure, so the sprite may
        // still be null here.
        if (sprite) {
            sprite->stopAllActions();
            sprite->release();
        }
        Animate3D::setTransitionTime(0.1f);
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        Sprite3DMaterial::releaseBuiltInMaterial();
        PoolManager::getInstance()->getCurrentPool()->clear();
        std::filesystem::remove_all(dir);
    }
    // Local matrix of a bone after the skeleton consumed this frame's blends.
    Mat4 local(const char* bone) {
        // The update runs for the whole skeleton on each call, before the lookup. The bone must
        // exist in the cube, since the result of the lookup is used unchecked.
        sprite->getSkeleton()->updateBoneMatrix();
        return sprite->getSkeleton()->getBoneByName(bone)->getLocalMatrix();
    }
    mosaic::testing::SceneRenderHarness harness{16, 16};
    std::string dir;
    std::string path;
    Sprite3D* sprite = nullptr;
    Node* tagNode = nullptr;
};

TEST_F(Animate3DTest, NoAnimationNoAction) {
    EXPECT_EQ(Animate3D::create(nullptr), nullptr);
    EXPECT_EQ(Animate3D::create(nullptr, 0, 1), nullptr);
    EXPECT_EQ(Animate3D::createWithFrames(nullptr, 0, 10), nullptr);
    EXPECT_EQ(Animate3D::create(Animation3D::create(dir + "missing.c3b")), nullptr);
}

// A clip is given by start and length in seconds or by frame numbers. A length that runs past the
// end is cut: from 1.5 s of a 2 s animation only 0.5 s is left, which gives start fraction 1.5 / 2
// = 0.75 and length fraction 0.5 / 2 = 0.25.
TEST_F(Animate3DTest, RangesFramesAndSpeed) {
    Animate3D* range = Animate3D::create(makeAnimation(2), 1.5f, 1);
    EXPECT_FLOAT_EQ(range->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(range->getStartFraction(), 0.75f);
    EXPECT_FLOAT_EQ(range->getLastFraction(), 0.25f);
    // At 30 frames per second, frames 10 to 40 last 30 / 30 = 1 s and start at 1/3 s, which is 1/6
    // of the 2 s animation.
    Animate3D* frames = Animate3D::createWithFrames(makeAnimation(2), 10, 40);
    EXPECT_FLOAT_EQ(frames->getDuration(), 1.0f);
    EXPECT_FLOAT_EQ(frames->getStartFraction(), (1.0f / 3.0f) / 2.0f);
    Animate3D* fast = Animate3D::create(makeAnimation(3));
    // The sign of the speed gives the direction and its size the duration: 3 s at speed -2 takes
    // 1.5 s, while getSpeed() keeps the minus.
    fast->setSpeed(-2);
    EXPECT_FLOAT_EQ(fast->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(fast->getSpeed(), -2.0f);
    // A negative time is ignored, so the 0.1 s from SetUp still stands.
    Animate3D::setTransitionTime(-1);
    EXPECT_FLOAT_EQ(Animate3D::getTransitionTime(), 0.1f);
}

TEST_F(Animate3DTest, BonesGetTheirOwnCurvesAndNodesTheRest) {
    Animate3D* action = Animate3D::create(makeAnimation(2));
    action->setQuality(2);
    action->startWithTarget(sprite);
    action->update(0.5f);
    const Mat4 root = local("root");
    EXPECT_NEAR(root.m[12], 5.0f, 1e-4);  // translation halfway
    EXPECT_NEAR(root.m[0], 1.5f, 1e-4);   // scale halfway
    // bone1 has a rotation curve only: no translation, unit scale from this action.
    const Mat4 bone1 = local("bone1");
    EXPECT_NEAR(bone1.m[13], 0.0f, 1e-5);
    EXPECT_NEAR(bone1.m[5], 1.0f, 1e-5);
    // "tag" is no bone: the child node of that name moves, at full strength.
    action->setWeight(0.25f);
    action->update(0.5f);
    const Mat4 world = tagNode->getNodeToParentTransform();
    EXPECT_NEAR(world.m[13], 2.0f, 1e-4);
}

TEST_F(Animate3DTest, QualityNoneSamplesNothing) {
    Animate3D* action = Animate3D::create(makeAnimation(2));
    action->setQuality(0);
    action->startWithTarget(sprite);
    // Read before the update, so the comparison holds whatever pose the bone starts in.
    const float before = local("root").m[12];
    action->update(0.5f);
    EXPECT_FLOAT_EQ(local("root").m[12], before);
}

TEST_F(Animate3DTest, SecondActionCrossFades) {
    Animate3D* first = Animate3D::create(makeAnimation(2));
    Animate3D* second = Animate3D::create(makeAnimation(2));
    first->startWithTarget(sprite);
    EXPECT_EQ(first->getState(), Animate3D::State::RUNNING);
    // Starting a second action on the same sprite turns the running one to FADE_OUT and begins
    // itself at weight 0.
    second->startWithTarget(sprite);
    EXPECT_EQ(second->getState(), Animate3D::State::FADE_IN);
    EXPECT_EQ(first->getState(), Animate3D::State::FADE_OUT);
    EXPECT_FLOAT_EQ(second->getWeight(), 0.0f);
    // A step from fraction 0 adds nothing; then 0.05 s of 2 s per step.
    const std::vector<float> fractions = {0.0f, 0.025f, 0.05f, 0.075f};
    // Each full step is 0.025 * 2 s = 0.05 s, half of the 0.1 s transition, so the weight grows by
    // 0.5 a step and reaches 1 on the fourth update.
    const std::vector<float> weights = {0.0f, 0.0f, 0.5f, 1.0f};
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        second->update(fractions[i]);
        EXPECT_NEAR(second->getWeight(), weights[i], 1e-4) << "step " << i;
    }
    EXPECT_EQ(second->getState(), Animate3D::State::RUNNING);
}

TEST_F(Animate3DTest, ZeroTransitionSwitchesAtOnce) {
    // Without a transition there is no fading state: the second action starts at full weight, and
    // the first still reports RUNNING rather than FADE_OUT.
    Animate3D::setTransitionTime(0);
    Animate3D* first = Animate3D::create(makeAnimation(2));
    Animate3D* second = Animate3D::create(makeAnimation(2));
    first->startWithTarget(sprite);
    second->startWithTarget(sprite);
    EXPECT_EQ(second->getState(), Animate3D::State::RUNNING);
    EXPECT_FLOAT_EQ(second->getWeight(), 1.0f);
    EXPECT_EQ(first->getState(), Animate3D::State::RUNNING);
}

// One playback: the fractions are handed to update() in order, and the expected frames are listed
// in the order their events arrive. A negative speed plays the clip from its end.
struct KeyFrameCase {
    const char* name;
    float speed;
    std::vector<float> fractions;
    std::vector<int> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const KeyFrameCase& c, std::ostream* os) { *os << c.name; }

class Animate3DKeyFrameTest : public Animate3DTest, public ::testing::WithParamInterface<KeyFrameCase> {};

TEST_P(Animate3DKeyFrameTest, EventsFireOnceInPlayingOrder) {
    const KeyFrameCase& c = GetParam();
    // A 1 s animation at 30 frames per second: frames 0 to 30.
    Animate3D* action = Animate3D::create(makeAnimation(1));
    action->setSpeed(c.speed);
    ValueMap info;
    // The empty map is enough to mark a frame. The marks lie at fractions 5/30 = 0.167, 15/30 =
    // 0.5 and 16/30 = 0.533.
    for (int frame : {5, 15, 16}) action->setKeyFrameUserInfo(frame, info);
    std::vector<int> fired;
    EventListenerCustom* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "CCAnimate3DDisplayedNotification", [&](EventCustom* event) {
            auto* displayed = static_cast<Animate3D::DisplayedEventInfo*>(event->getUserData());
            fired.push_back(displayed->frame);
            EXPECT_EQ(displayed->target, sprite);
        });
    action->startWithTarget(sprite);
    for (float f : c.fractions) action->update(f);
    // The listener holds references to locals of this test, so it has to go before they leave
    // scope.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(fired, c.expected);
}

// Backwards, fractions 0.4 and 0.9 stand for clip positions 0.6 and 0.1. The first step passes no
// mark, and the second passes 16, 15 and 5 in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, Animate3DKeyFrameTest,
    mosaic_params::Values(
        // 15/30 = 0.5: a step ending exactly on 15 fires it on the next step.
        KeyFrameCase{"ForwardsOneStepAtATime", 1, {0.0f, 0.4f, 0.5f, 0.52f, 0.6f}, {5, 15, 16}},
        KeyFrameCase{"TwoInOneStepInFrameOrder", 1, {0.0f, 0.3f, 0.6f}, {5, 15, 16}},
        KeyFrameCase{"BackwardsInReverseOrder", -1, {0.0f, 0.4f, 0.9f}, {16, 15, 5}},
        KeyFrameCase{"NothingPassed", 1, {0.0f, 0.1f}, {}}));

}  // namespace animate3d_test

namespace animate3d_palette_test {

using namespace mosaic;
using animate3d_test::Animate3DTest;

// The walk of the fixture cube at half time: "root" halfway to (0, 3, 0),
// a quarter turn about z and scale (1, 2, 1); the joint matrices are
// world x inverse bind pose, computed here by hand from those keys.
TEST_F(Animate3DTest, JointMatricesAtAChosenTime) {
    Animation3D* walk = Animation3D::create(path, "walk");
    ASSERT_NE(walk, nullptr);
    Animate3D* action = Animate3D::create(walk);
    ASSERT_NE(action, nullptr);
    action->setQuality(2);
    action->startWithTarget(sprite);
    action->update(0.5f);
    sprite->getSkeleton()->updateBoneMatrix();
    MeshSkin* skin = sprite->getMesh()->getSkin();
    ASSERT_NE(skin, nullptr);
    // The palette holds three Vec4 rows per joint: entries 0 to 2 belong to "root", 3 to 5 to
    // "bone1".
    const Vec4* palette = skin->getMatrixPalette();

    // A quaternion stores half the angle, so the 45 degree turn appears as pi / 8, and the
    // double-angle formulas below bring it back to 45 degrees.
    const float c = std::cos(static_cast<float>(M_PI) / 8), s = std::sin(static_cast<float>(M_PI) / 8);
    // Rotation by 45 degrees about z (the slerp halfway to 90).
    const float cos45 = c * c - s * s, sin45 = 2 * s * c;
    // root world = T(0, 1.5, 0) R S(1, 1.5, 1); times T(0, -1, 0).
    // Column 1 of R S = (-sin45 * 1.5, cos45 * 1.5, 0); translation = (0, 1.5, 0) - column 1.
    const float rootRows[3][4] = {{cos45, -sin45 * 1.5f, 0, sin45 * 1.5f},
                                  {sin45, cos45 * 1.5f, 0, 1.5f - cos45 * 1.5f},
                                  {0, 0, 1, 0}};
    // In numbers the first two rows are (0.7071, -1.0607, 0, 1.0607) and (0.7071, 1.0607, 0,
    // 0.4393).
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(palette[r].x, rootRows[r][0], 1e-4) << "row " << r;
        EXPECT_NEAR(palette[r].y, rootRows[r][1], 1e-4) << "row " << r;
        EXPECT_NEAR(palette[r].z, rootRows[r][2], 1e-4) << "row " << r;
        EXPECT_NEAR(palette[r].w, rootRows[r][3], 1e-4) << "row " << r;
    }
    // bone1 at half time: translation (0.5, 0, 0), no rotation, unit scale,
    // under root: world = rootWorld T(0.5, 0, 0); times T(0, -3, 0).
    // Its translation = rootWorld applied to (0.5, -3, 0).
    const float bx = cos45 * 0.5f - sin45 * 1.5f * -3.0f;
    const float by = 1.5f + sin45 * 0.5f + cos45 * 1.5f * -3.0f;
    // The w of a row is its translation: about 3.5355 in x and -1.3284 in y. The x column stays at
    // cos45 because neither bone scales along x.
    EXPECT_NEAR(palette[3].w, bx, 1e-4);
    EXPECT_NEAR(palette[4].w, by, 1e-4);
    EXPECT_NEAR(palette[3].x, cos45, 1e-4);
}

}  // namespace animate3d_palette_test
