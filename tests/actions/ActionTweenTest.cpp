/*
 * Drives ActionTween by hand against a node that records the values and keys it is given, without
 * an action manager. A test creates the tween, starts it on a target, steps it and then compares
 * the recorded list with the expected values. The objects are autoreleased, so the fixture clears
 * the current pool after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/ActionTween.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace action_tween_test {

class TweenTestNode : public Node, public ActionTweenDelegate {
public:
    static TweenTestNode* create() {
        auto* node = new TweenTestNode();
        node->init();
        node->autorelease();
        return node;
    }
    void updateTweenAction(float value, const std::string& key) override { received.emplace_back(value, key); }
    std::vector<std::pair<float, std::string>> received;
};

class TweenTestFixture : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(TweenTestFixture, DelegateReceivesTheValueUnderTheKey) {
    TweenTestNode* node = TweenTestNode::create();
    ActionTween* tween = ActionTween::create(2.0f, "zoomScale", 1.0f, 3.0f);
    tween->startWithTarget(node);
    // Reports progress 0, so the start value is recorded. With a duration of 2, the next step of 1
    // gives progress 0.5 and 1 + 0.5 * (3 - 1) = 2, and the last one reaches 3.
    tween->step(0);
    tween->step(1.0f);
    tween->step(1.0f);
    ASSERT_EQ(node->received.size(), 3u);
    EXPECT_FLOAT_EQ(node->received[0].first, 1.0f);
    EXPECT_FLOAT_EQ(node->received[1].first, 2.0f);
    EXPECT_EQ(node->received[2].first, 3.0f) << "the end value exactly";
    for (const auto& r : node->received) EXPECT_EQ(r.second, "zoomScale");
}

TEST_F(TweenTestFixture, EqualEndsPassTheEndValueThroughout) {
    TweenTestNode* node = TweenTestNode::create();
    ActionTween* tween = ActionTween::create(1.0f, "k", 7.0f, 7.0f);
    tween->startWithTarget(node);
    // The steps add up to the full duration, so start, middle and end are all covered.
    for (float dt : {0.0f, 0.3f, 0.7f}) tween->step(dt);
    ASSERT_EQ(node->received.size(), 3u);
    for (const auto& r : node->received) EXPECT_EQ(r.first, 7.0f);
}

TEST_F(TweenTestFixture, ReverseSwapsTheEndsUnderTheSameKey) {
    TweenTestNode* node = TweenTestNode::create();
    ActionTween* reversed = ActionTween::create(1.0f, "sliderXPosition", 0.0f, 100.0f)->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getKey(), "sliderXPosition");
    reversed->startWithTarget(node);
    reversed->step(0);
    reversed->step(1.0f);
    ASSERT_EQ(node->received.size(), 2u);
    EXPECT_FLOAT_EQ(node->received[0].first, 100.0f);
    EXPECT_FLOAT_EQ(node->received[1].first, 0.0f);
}

TEST_F(TweenTestFixture, CloneTweensAnotherTargetIndependently) {
    TweenTestNode* first = TweenTestNode::create();
    TweenTestNode* second = TweenTestNode::create();
    ActionTween* tween = ActionTween::create(1.0f, "k", 0.0f, 10.0f);
    ActionTween* copy = tween->clone();
    tween->startWithTarget(first);
    copy->startWithTarget(second);
    tween->step(0);
    copy->step(0);
    // Only the copy moves on: half of its duration gives 0 + 0.5 * 10 = 5, while the first node
    // keeps its single start value.
    copy->step(0.5f);
    EXPECT_EQ(first->received.size(), 1u);
    ASSERT_EQ(second->received.size(), 2u);
    EXPECT_FLOAT_EQ(second->received[1].first, 5.0f);
}

TEST_F(TweenTestFixture, TargetThatIsNoDelegateIsLeftAlone) {
    Node* plain = Node::create();
    plain->setPosition(Vec2(3, 4));
    ActionTween* tween = ActionTween::create(1.0f, "k", 0.0f, 10.0f);
    tween->startWithTarget(plain);
    tween->step(0);
    tween->step(1.0f);
    // The action still runs out its time; a target without the delegate interface only means that
    // no value is delivered.
    EXPECT_TRUE(tween->isDone());
    EXPECT_EQ(plain->getPosition(), Vec2(3, 4));
}

}  // namespace action_tween_test
}  // namespace mosaic
