// Keyframe segments as actions: the easing table, the builder's own rotation,
// instant-ease, sprite-frame and sound actions, and direct property sets.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "BuilderTestSupport.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/editor-support/builder/CCBEaseInstant.h"
#include "engine/editor-support/builder/CCBRotateTo.h"
#include "engine/editor-support/builder/CCBSetSpriteFrame.h"
#include "engine/editor-support/builder/CCBSoundEffect.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace ccbi_actions_test {

using builder::CCBAnimationManager;
using builder::CCBReader;
using ccbi_test::Document;
using ccbi_test::NodeRecord;
namespace value = ccbi_test::value;

using ActionsTest = ccbi_test::BuilderTest;

// One row of the easing table: the type number as stored in a keyframe, the exact class that must
// wrap the action, and whether the type has to be reported as unknown. Type 1 and an unknown type
// both return the action itself, so only the last field tells them apart.
struct EaseCase {
    int type;
    const std::type_info* expected;  // null: the action itself
    bool logsUnknown;
};

// Joins the builder fixture with a table row; the test below runs once for each row, reached
// through GetParam.
class EaseTableTest : public ActionsTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTableTest, GetEaseActionWrapsByType) {
    auto* manager = new CCBAnimationManager();
    ActionInterval* inner = MoveTo::create(1.0f, Vec2(10, 10));
    ::testing::internal::CaptureStdout();
    // The same 0.4 is handed over for every type. What it means depends on the wrapper: a rate for
    // some, a period for the elastic ones, and nothing that is checked for the others.
    ActionInterval* eased = manager->getEaseAction(inner, GetParam().type, 0.4f);
    const std::string logged = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(eased, nullptr);
    if (!GetParam().expected) {
        EXPECT_EQ(eased, inner);
    } else {
        // typeid compares the exact class, so a wrapper derived from the expected one, or a base
        // of it, would fail here where a dynamic_cast could pass.
        EXPECT_EQ(typeid(*eased), *GetParam().expected);
        auto* ease = dynamic_cast<ActionEase*>(eased);
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(ease->getInnerAction(), inner);
        // These two casts give null for wrappers that have neither a rate nor a period, and such
        // rows end with the check of the inner action.
        if (auto* rate = dynamic_cast<EaseRateAction*>(eased)) {
            EXPECT_FLOAT_EQ(rate->getRate(), 0.4f);
        }
        if (auto* elastic = dynamic_cast<EaseElastic*>(eased)) {
            EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.4f);
        }
    }
    // Both sides are booleans, so a row fails when the message is missing and also when a known
    // type logs it.
    EXPECT_EQ(logged.find("CCBReader: Unknown easing type " + std::to_string(GetParam().type)) != std::string::npos,
              GetParam().logsUnknown)
        << logged;
    // Sequences ("visible" and "displayFrame" segments) are never eased.
    Sequence* sequence = Sequence::create(DelayTime::create(1), Show::create(), nullptr);
    // Getting the same pointer back matters for every row, even for those whose type wraps the
    // MoveTo above.
    EXPECT_EQ(manager->getEaseAction(sequence, GetParam().type, 0.4f), sequence);
    manager->release();
}

// Types 0 to 13 are the known ones; 14 and -1 lie just outside on either side and must fall back
// to the action itself with a message.
INSTANTIATE_TEST_SUITE_P(
    Types, EaseTableTest,
    mosaic_params::Values(EaseCase{0, &typeid(builder::CCBEaseInstant), false}, EaseCase{1, nullptr, false},
                      EaseCase{2, &typeid(EaseIn), false}, EaseCase{3, &typeid(EaseOut), false},
                      EaseCase{4, &typeid(EaseInOut), false}, EaseCase{5, &typeid(EaseElasticIn), false},
                      EaseCase{6, &typeid(EaseElasticOut), false}, EaseCase{7, &typeid(EaseElasticInOut), false},
                      EaseCase{8, &typeid(EaseBounceIn), false}, EaseCase{9, &typeid(EaseBounceOut), false},
                      EaseCase{10, &typeid(EaseBounceInOut), false}, EaseCase{11, &typeid(EaseBackIn), false},
                      EaseCase{12, &typeid(EaseBackOut), false}, EaseCase{13, &typeid(EaseBackInOut), false},
                      EaseCase{14, nullptr, true}, EaseCase{-1, nullptr, true}));

// One turn about one axis: "z" for the whole rotation, "x" or "y" for a single skew rotation. The
// value at half time is what reveals the way taken, since both ways round end at the same angle.
struct RotationCase {
    const char* axis;
    float from;
    float to;
    float halfway;
};

// Runs the turn below once per row, on a bare node and without a document or a reader.
class RotationTest : public ActionsTest, public ::testing::WithParamInterface<RotationCase> {};

// The plain difference, never the shorter way round.
TEST_P(RotationTest, TurnsByThePlainDifference) {
    const std::string axis = GetParam().axis;
    Node* node = Node::create();
    // Reads back the angle that the row's axis drives, so the checks at the end are the same for
    // the three action classes.
    auto get = [&] {
        return axis == "z" ? node->getRotation() : axis == "x" ? node->getRotationSkewX() : node->getRotationSkewY();
    };
    ActionInterval* action = nullptr;
    if (axis == "z") {
        // The start angle is not given to the action, only the target angle. It has to be on the
        // node before startWithTarget, which begins the turn from there.
        node->setRotation(GetParam().from);
        action = builder::CCBRotateTo::create(1.0f, GetParam().to);
    } else if (axis == "x") {
        node->setRotationSkewX(GetParam().from);
        action = builder::CCBRotateXTo::create(1.0f, GetParam().to);
    } else {
        node->setRotationSkewY(GetParam().from);
        action = builder::CCBRotateYTo::create(1.0f, GetParam().to);
    }
    ASSERT_NE(action, nullptr);
    // Reversing gives null, so a caller must not chain the result without a check.
    EXPECT_EQ(action->reverse(), nullptr);
    ActionInterval* copy = action->clone();
    ASSERT_NE(copy, nullptr);
    // The copy must have the same class, or a cloned turn about x would drive another axis.
    EXPECT_EQ(typeid(*copy), typeid(*action));
    action->startWithTarget(node);
    action->update(0.5f);
    EXPECT_NEAR(get(), GetParam().halfway, 1e-3f);
    action->update(1.0f);
    EXPECT_NEAR(get(), GetParam().to, 1e-3f);
}

// Halfway is from + (to - from) / 2: 350 to 10 gives 350 - 170 = 180, and 10 to 350 gives 10 + 170
// = 180. The shorter way round would pass through 0 or 360 in both.
INSTANTIATE_TEST_SUITE_P(Axes, RotationTest,
                         mosaic_params::Values(RotationCase{"z", 350, 10, 180}, RotationCase{"z", 10, 350, 180},
                                           RotationCase{"x", 350, 10, 180}, RotationCase{"y", -90, 90, 0}));

TEST_F(ActionsTest, RotationSegmentFrom350To10TurnsBackThrough340) {
    Document doc;
    doc.sequences = {{1.0f, "turn", 0, -1, {}, {}}};
    doc.autoPlayId = 0;
    // The same turn as in the table above, this time written as keyframes and built by the reader.
    doc.root.sequences = {{0, {{"rotation", 5,
                                {{0.0f, 1, 0.0f, value::number(350)}, {1.0f, 1, 0.0f, value::number(10)}}}}}};
    Node* root = enter(read(newReader(), doc.bytes()));
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->getRotation(), 350);
    advance(0.5f);
    // The turn covers 340 degrees in one second, so the 4 degrees allowed here are only about
    // 0.012 s of playing time.
    EXPECT_NEAR(root->getRotation(), 180, 4.0f);
    advance(0.6f);
    EXPECT_NEAR(root->getRotation(), 10, 1e-3f);
}

TEST_F(ActionsTest, InstantEasingJumpsToTheEndAndHolds) {
    Document doc;
    doc.sequences = {{2.0f, "s", 0, -1, {}, {}}};
    doc.autoPlayId = 0;
    // The easing type 0 stands on the first keyframe and affects only the segment up to 1 s. The
    // second keyframe has type 1, so the way back runs linearly.
    doc.root.sequences = {{0,
                           {{"position", 0,
                             {{0.0f, 0, 0.0f, value::pair(0, 0)}, {1.0f, 1, 0.0f, value::pair(100, 0)},
                              {2.0f, 1, 0.0f, value::pair(0, 0)}}}}}};
    doc.root.properties = {{0, "position", value::position(0, 0, 0)}};
    Node* root = enter(read(newReader(), doc.bytes()));
    ASSERT_NE(root, nullptr);
    // Checked at 0.05 s, 0.85 s and 1.5 s. The first two must already show the end value 100; the
    // third is halfway through the return from 100 to 0, which gives 50.
    advance(0.05f);
    EXPECT_FLOAT_EQ(root->getPositionX(), 100);
    advance(0.8f);
    EXPECT_FLOAT_EQ(root->getPositionX(), 100);
    advance(0.65f);
    EXPECT_NEAR(root->getPositionX(), 50, 3.0f);
}

TEST_F(ActionsTest, AVisibleSegmentIsNotEasedAndSwitchesAtItsEnd) {
    Document doc;
    doc.sequences = {{2.0f, "s", 0, -1, {}, {}}};
    doc.autoPlayId = 0;
    // The first keyframe asks for easing type 6 with rate 0.3, which must have no effect on the
    // moment of the switch at 1 s. The checks at 0.95 s and 1.05 s enclose it.
    doc.root.sequences = {{0, {{"visible", 9,
                                {{0.0f, 6, 0.3f, value::boolean(false)}, {1.0f, 1, 0.0f, value::boolean(true)}}}}}};
    Node* root = enter(read(newReader(), doc.bytes()));
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->isVisible());
    advance(0.95f);
    EXPECT_FALSE(root->isVisible());
    advance(0.1f);
    EXPECT_TRUE(root->isVisible());
}

TEST_F(ActionsTest, AnUnknownEasingTypeRunsTheSegmentLinearly) {
    Document doc;
    doc.sequences = {{2.0f, "s", 0, -1, {}, {}}};
    doc.autoPlayId = 0;
    doc.root.sequences = {{0, {{"opacity", 12,
                                {{0.0f, 14, 0.0f, value::byte(0)}, {1.0f, 1, 0.0f, value::byte(200)}}}}}};
    std::string logged;
    Node* root = enter(readLogged(newReader(), doc.bytes(), logged));
    ASSERT_NE(root, nullptr);
    // Auto-play builds the actions during the read, so the message is already in the log of that
    // read and not first in the playback.
    EXPECT_NE(logged.find("CCBReader: Unknown easing type 14"), std::string::npos) << logged;
    advance(0.5f);
    // Linear from 0 to 200 over one second gives 100 at half time.
    EXPECT_NEAR(root->getOpacity(), 100, 5);
}

TEST_F(ActionsTest, ColorAndSkewAndScaleSegments) {
    Document doc;
    doc.sequences = {{1.0f, "s", 0, -1, {}, {}}};
    doc.autoPlayId = 0;
    // The keyframe pairs carry no scale type of their own. This base value supplies it, so without
    // type 1 here the factors in the track would not be multiplied by the resolution scale.
    doc.root.properties = {{4, "scale", value::scale(1, 1, 1)}};
    doc.root.sequences = {{0,
                           {{"color", 13, {{0.0f, 1, 0.0f, value::color(0, 0, 0)}, {1.0f, 1, 0.0f, value::color(200, 100, 50)}}},
                            {"skew", 27, {{0.0f, 1, 0.0f, value::pair(0, 0)}, {1.0f, 1, 0.0f, value::pair(20, 40)}}},
                            {"scale", 4, {{0.0f, 1, 0.0f, value::pair(1, 1)}, {1.0f, 1, 0.0f, value::pair(2, 3)}}}}}};
    CCBReader::setResolutionScale(2.0f);
    Node* root = enter(read(newReader(), doc.bytes()));
    ASSERT_NE(root, nullptr);
    // The scale type 1 of the base value doubles the factors.
    EXPECT_FLOAT_EQ(root->getScaleX(), 2);
    // Just past the end, so the last values hold. The scale keyframe (2, 3) doubles to (4, 6),
    // while the skew keeps its written 20 and 40 because the resolution scale does not touch it.
    advance(1.05f);
    EXPECT_EQ(root->getColor(), Color3B(200, 100, 50));
    EXPECT_FLOAT_EQ(root->getSkewX(), 20);
    EXPECT_FLOAT_EQ(root->getSkewY(), 40);
    EXPECT_FLOAT_EQ(root->getScaleX(), 4);
    EXPECT_FLOAT_EQ(root->getScaleY(), 6);
}

TEST_F(ActionsTest, SettingAPositionWithoutParentUsesTheRootContainerSize) {
    auto* manager = new CCBAnimationManager();
    // The node has no parent to measure against, so this size takes that place. It has to be set
    // before the position is applied.
    manager->setRootContainerSize(Size(200, 100));
    Node* node = Node::create();
    // The third entry is the position type, kept with the base value. The value applied next has
    // only x and y and relies on type 1 from here: y is measured from the top, so 20 in a height
    // of 100 becomes 80.
    manager->setBaseValue(Value(ValueVector{Value(0.0f), Value(0.0f), Value(1)}), node, "position");
    manager->applyPropertyValue("position", node, Value(ValueVector{Value(10.0f), Value(20.0f)}), nullptr, 0);
    EXPECT_EQ(node->getPosition(), Vec2(10, 80));
    ::testing::internal::CaptureStdout();
    // An unknown property name has two ways in, a direct set and the building of an action. Each
    // has its own message, and the second must also return null.
    manager->applyPropertyValue("wobble", node, Value(1.0f), nullptr, 0);
    auto* keyframe = new builder::CCBKeyframe();
    keyframe->autorelease();
    EXPECT_EQ(manager->actionForKeyframes(nullptr, keyframe, "wobble", node), nullptr);
    const std::string logged = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("unsupported property name is wobble"), std::string::npos) << logged;
    EXPECT_NE(logged.find("CCBReader: Failed to create animation for property: wobble"), std::string::npos) << logged;
    manager->release();
}

// Frames of a sprite sheet by name; a missing one gives a keyframe without
// frame, which changes nothing when it comes.
TEST_F(ActionsTest, SpriteFrameKeyframesSwitchTheFrameAtTheirTimes) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    SpriteFrame* first = ccbi_test::addSolidFrame("first.png", 8, 8);
    SpriteFrame* second = ccbi_test::addSolidFrame("second.png", 16, 16);
    Document doc;
    doc.sequences = {{3.0f, "s", 0, -1, {}, {}}};
    doc.autoPlayId = 0;
    NodeRecord sprite;
    sprite.className = "CCSprite";
    sprite.properties = {{10, "displayFrame", value::frame("sheet.plist", "first.png")}};
    // The sheet has frames for the first two keyframes but none for the third, at 2 s.
    sprite.sequences = {{0,
                         {{"displayFrame", 10,
                           {{0.0f, 1, 0.0f, value::frame("sheet.plist", "first.png")},
                            {1.0f, 1, 0.0f, value::frame("sheet.plist", "second.png")},
                            {2.0f, 1, 0.0f, value::frame("sheet.plist", "missing.png")}}}}}};
    doc.root.children = {sprite};
    std::string logged;
    Node* root = enter(readLogged(newReader(), doc.bytes(), logged));
    ASSERT_NE(root, nullptr);
    auto* node = dynamic_cast<Sprite*>(root->getChildren().at(0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getSpriteFrame(), first);
    // A frame holds for its whole segment: at 0.9 s the first is still shown, and at 1.1 s the
    // second has replaced it.
    advance(0.9f);
    EXPECT_EQ(node->getSpriteFrame(), first);
    advance(0.2f);
    EXPECT_EQ(node->getSpriteFrame(), second);
    ::testing::internal::CaptureStdout();
    // Moves past the third keyframe, to 2.1 s. It has no frame to set, so the sprite keeps the
    // second one, and the log says why nothing changed.
    advance(1.0f);
    logged = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(node->getSpriteFrame(), second);
    EXPECT_NE(logged.find("\"displayFrame\" without a sprite frame"), std::string::npos) << logged;
}

TEST_F(ActionsTest, DisplayFrameOnANodeThatIsNotASpriteIsIgnored) {
    auto* manager = new CCBAnimationManager();
    Node* node = Node::create();
    ::testing::internal::CaptureStdout();
    // The plain node goes through both routes, the direct property set and the action. The action
    // is made even with a null frame, so the trouble shows only when it runs.
    manager->applyPropertyValue("displayFrame", node, Value(), nullptr, 0);
    builder::CCBSetSpriteFrame* action = builder::CCBSetSpriteFrame::create(nullptr);
    ASSERT_NE(action, nullptr);
    action->startWithTarget(node);
    action->update(1);
    const std::string logged = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("not a sprite"), std::string::npos) << logged;
    manager->release();
}

TEST_F(ActionsTest, SoundEffectsCopyTheirFileName) {
    builder::CCBSoundEffect* effect = builder::CCBSoundEffect::create("hit.wav");
    ASSERT_NE(effect, nullptr);
    // A sound has no backward form: the reversed effect names the same file, just as the clone
    // does.
    EXPECT_EQ(effect->clone()->getSoundFile(), "hit.wav");
    EXPECT_EQ(effect->reverse()->getSoundFile(), "hit.wav");
}

}  // namespace ccbi_actions_test
}  // namespace mosaic
