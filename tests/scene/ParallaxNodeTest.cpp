#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace parallax_node_test {

using testing::Rgba;
using testing::SceneRenderHarness;

class ParallaxNodeTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    void visit(Node* node) { node->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0); }
};

struct ParallaxRatioCase {
    const char* name;
    Vec2 ratio;
    Vec2 offset;
    Vec2 parentPosition;  // of the parallax node's parent
    Vec2 nodePosition;
    Vec2 expectedChild;  // in the parallax node's space
};

void PrintTo(const ParallaxRatioCase& c, std::ostream* out) { *out << c.name; }

class ParallaxRatioTest : public ParallaxNodeTest, public ::testing::WithParamInterface<ParallaxRatioCase> {};

TEST_P(ParallaxRatioTest, ChildFollowsItsShareOfTheMovement) {
    const ParallaxRatioCase& c = GetParam();
    Node* parent = Node::create();
    parent->setPosition(c.parentPosition);
    ParallaxNode* parallax = ParallaxNode::create();
    ASSERT_NE(parallax, nullptr);
    parent->addChild(parallax);
    Node* child = Node::create();
    parallax->addChild(child, 0, c.ratio, c.offset);
    parallax->setPosition(c.nodePosition);
    visit(parent);
    EXPECT_FLOAT_EQ(child->getPosition().x, c.expectedChild.x);
    EXPECT_FLOAT_EQ(child->getPosition().y, c.expectedChild.y);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, ParallaxRatioTest,
    mosaic_params::Values(
        // Half the node's movement: moved by -200, the child sits at +100 in the node.
        ParallaxRatioCase{"HalfSpeed", {0.5f, 1}, {0, 0}, {0, 0}, {-200, 0}, {100, 0}},
        // Ratio 1: the child moves with the node and stays at its offset.
        ParallaxRatioCase{"WithTheNode", {1, 1}, {5, 7}, {0, 0}, {-300, 40}, {5, 7}},
        // Ratio 0: the child cancels the movement and stays put on screen.
        ParallaxRatioCase{"Fixed", {0, 0}, {3, 4}, {0, 0}, {-50, 20}, {53, -16}},
        // Ancestors count: position is accumulated up the tree.
        ParallaxRatioCase{"AncestorMovementCounts", {0.5f, 0.5f}, {0, 0}, {-100, 60}, {-100, 0}, {100, -30}},
        ParallaxRatioCase{"OffsetAddsOn", {2, 0.25f}, {10, 20}, {0, 0}, {30, 40}, {40, -10}}),
    [](const ::testing::TestParamInfo<ParallaxRatioCase>& info) { return std::string(info.param.name); });

TEST_F(ParallaxNodeTest, AddPlacesTheChildForTheCurrentPositionAtOnce) {
    ParallaxNode* parallax = ParallaxNode::create();
    parallax->setPosition(-200, 0);
    Node* child = Node::create();
    parallax->addChild(child, 3, Vec2(0.5f, 1), Vec2(1, 2));
    EXPECT_EQ(child->getPosition(), Vec2(101, 2));
    EXPECT_EQ(child->getParent(), parallax);
    EXPECT_EQ(child->getLocalZOrder(), 3);
    ASSERT_EQ(parallax->getParallaxArray()->num, 1);
    auto* point = static_cast<PointObject*>(parallax->getParallaxArray()->arr[0]);
    EXPECT_EQ(point->getChild(), child);
    EXPECT_EQ(point->getRatio(), Vec2(0.5f, 1));
    EXPECT_EQ(point->getOffset(), Vec2(1, 2));
}

TEST_F(ParallaxNodeTest, FirstVisitAtTheStartPositionLeavesChildrenWhereTheyAre) {
    ParallaxNode* parallax = ParallaxNode::create();
    parallax->setPosition(-100, -100);
    Node* child = Node::create();
    parallax->addChild(child, 0, Vec2(0.5f, 0.5f), Vec2(0, 0));
    EXPECT_EQ(child->getPosition(), Vec2(50, 50));
    child->setPosition(7, 8);
    visit(parallax);
    EXPECT_EQ(child->getPosition(), Vec2(7, 8));
    parallax->setPosition(-100, -98);
    visit(parallax);
    EXPECT_EQ(child->getPosition(), Vec2(50, 49));
}

TEST_F(ParallaxNodeTest, OtherAddFormsAddNothing) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* child = Node::create();
    parallax->addChild(child, 0, 5);
    parallax->addChild(child, 0, std::string("name"));
    parallax->addChild(child);
    parallax->addChild(child, 1);
    EXPECT_EQ(parallax->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parallax->getParallaxArray()->num, 0);
}

TEST_F(ParallaxNodeTest, RemovingAChildDropsItsRatio) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* a = Node::create();
    Node* b = Node::create();
    a->retain();
    parallax->addChild(a, 0, Vec2(0.5f, 0.5f), Vec2());
    parallax->addChild(b, 0, Vec2(2, 2), Vec2(1, 1));
    parallax->removeChild(a, true);
    ASSERT_EQ(parallax->getParallaxArray()->num, 1);
    EXPECT_EQ(static_cast<PointObject*>(parallax->getParallaxArray()->arr[0])->getChild(), b);

    // The old ratio is gone: moving the node no longer moves a (now unparented).
    a->setPosition(9, 9);
    parallax->setPosition(10, 10);
    visit(parallax);
    EXPECT_EQ(a->getPosition(), Vec2(9, 9));
    EXPECT_EQ(b->getPosition(), Vec2(11, 11));

    // Adding again needs a ratio and an offset.
    parallax->addChild(a, 0, 1);
    EXPECT_EQ(a->getParent(), nullptr);
    parallax->addChild(a, 0, Vec2(1, 1), Vec2(4, 4));
    EXPECT_EQ(a->getParent(), parallax);
    EXPECT_EQ(parallax->getParallaxArray()->num, 2);
    a->release();

    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parallax->getParallaxArray()->num, 0);
    EXPECT_EQ(parallax->getChildrenCount(), 0u);
}

TEST_F(ParallaxNodeTest, ChildOfAnotherParentIsRefusedWithoutARecord) {
    Node* elsewhere = Node::create();
    Node* child = Node::create();
    elsewhere->addChild(child);
    ParallaxNode* parallax = ParallaxNode::create();
    parallax->addChild(child, 0, Vec2(1, 1), Vec2(0, 0));
    EXPECT_EQ(child->getParent(), elsewhere);
    EXPECT_EQ(parallax->getParallaxArray()->num, 0);
}

// On screen the half-speed layer moves half as far as the node.
TEST(ParallaxNodeRenderTest, HalfSpeedLayerMovesHalfAsFar) {
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* scene = Scene::create();
    ParallaxNode* parallax = ParallaxNode::create();
    parallax->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 8, 64), 0, Vec2(0.5f, 1), Vec2(20, 0));
    scene->addChild(parallax);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(24, 30), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(34, 30), (Rgba{0, 0, 0, 255}));

    parallax->setPosition(20, 0);  // the strip moves by 10
    harness.step(1);
    EXPECT_EQ(harness.pixel(24, 30), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(34, 30), (Rgba{255, 0, 0, 255}));
}

}  // namespace parallax_node_test
}  // namespace mosaic
