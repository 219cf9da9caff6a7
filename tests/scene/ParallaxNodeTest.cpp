#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/ProtectedNode.h"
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

// Seeded trees of plain, protected and parallax nodes, changed at random
// (positions set, subtrees moved, children added): a child added to a
// parallax node is placed for the positions above it as they are now, the
// same as a child of a lone parallax node standing where the positions add
// up to (the remembered sums never outlive a change above them).
class ParallaxPlacementHistory : public ParallaxNodeTest,
                                 public ::testing::WithParamInterface<uint32_t> {};

Vec2 parallaxNaiveAbsolute(const Node* node) {
    Vec2 sum;
    for (const Node* at = node; at; at = at->getParent()) sum = sum + at->getPosition();
    return sum;
}

void parallaxHistoryLink(Node* parent, Node* child, std::mt19937& rng) {
    if (auto* parallax = dynamic_cast<ParallaxNode*>(parent)) {
        parallax->addChild(child, 0, Vec2(float(rng() % 3) / 2, float(rng() % 3) / 2),
                           Vec2(float(rng() % 5), 1));
    } else if (auto* holder = dynamic_cast<ProtectedNode*>(parent); holder && rng() % 2) {
        holder->addProtectedChild(child);
    } else {
        parent->addChild(child);
    }
}

TEST_P(ParallaxPlacementHistory, AChildIsPlacedForThePositionsAboveAsTheyAreNow) {
    std::mt19937 rng(GetParam());
    std::vector<Node*> nodes;
    Node* root = Node::create();
    root->retain();
    nodes.push_back(root);
    for (int i = 0; i < 30; ++i) {
        const unsigned kind = rng() % 3;
        Node* made = kind == 0   ? static_cast<Node*>(ParallaxNode::create())
                     : kind == 1 ? static_cast<Node*>(ProtectedNode::create())
                                 : Node::create();
        made->setPosition(float(rng() % 41) - 20, float(rng() % 41) - 20);
        parallaxHistoryLink(nodes[rng() % nodes.size()], made, rng);
        nodes.push_back(made);
    }
    int probes = 0;
    for (int step = 0; step < 400; ++step) {
        Node* at = nodes[1 + rng() % (nodes.size() - 1)];
        switch (rng() % 3) {
            case 0:
                at->setPosition(float(rng() % 41) - 20, float(rng() % 41) - 20);
                break;
            case 1: {
                Node* to = nodes[rng() % nodes.size()];
                if (at->isAncestorOrSelfOf(to)) break;
                at->retain();
                if (auto* holder = dynamic_cast<ProtectedNode*>(at->getParent()))
                    holder->removeProtectedChild(at, false);
                at->removeFromParentAndCleanup(false);
                parallaxHistoryLink(to, at, rng);
                at->release();
                break;
            }
            default: {
                auto* parallax = dynamic_cast<ParallaxNode*>(at);
                if (!parallax) break;
                const Vec2 ratio(float(rng() % 3) / 2, float(rng() % 3) / 2),
                    offset(float(rng() % 5), 2);
                Node* child = Node::create();
                parallax->addChild(child, 0, ratio, offset);
                ParallaxNode* alone = ParallaxNode::create();
                alone->setPosition(parallaxNaiveAbsolute(parallax));
                Node* reference = Node::create();
                alone->addChild(reference, 0, ratio, offset);
                EXPECT_EQ(child->getPosition(), reference->getPosition())
                    << "seed " << GetParam() << ", step " << step;
                parallax->removeChild(child, true);
                ++probes;
            }
        }
    }
    EXPECT_GT(probes, 20);
    root->release();
}

// A node freed while a node it held lives on: the positions above that one
// are gone with it.
TEST_F(ParallaxNodeTest, AChildIsPlacedWithoutTheParentThatWent) {
    Node* gone = Node::create();
    gone->retain();
    gone->setPosition(70, 0);
    Node* kept = Node::create();
    kept->retain();
    gone->addChild(kept);
    ParallaxNode* under = ParallaxNode::create();
    kept->addChild(under);
    Node* first_probe = Node::create();
    under->addChild(first_probe, 0, Vec2::ZERO, Vec2::ZERO);
    PoolManager::getInstance()->getCurrentPool()->clear();  // nothing else here holds children
    gone->release();                                        // freed: the node it held is a root now
    Node* left = Node::create();
    under->addChild(left, 0, Vec2::ZERO, Vec2::ZERO);
    EXPECT_EQ(left->getPosition(), Vec2::ZERO) << "above it a parent that went";
    kept->release();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ParallaxPlacementHistory, ::testing::Range(1u, 9u));

// The two changes above a parallax node that no child list shows (a child
// with no ratio is placed at minus the parallax node's absolute position): the node
// itself, without children, linked elsewhere; and a node that holds it as a
// protected child's descendant moved.
TEST_F(ParallaxNodeTest, AChildIsPlacedForTheAncestorsItHasNow) {
    Node* first = Node::create();
    Node* second = Node::create();
    first->setPosition(10, 0);
    second->setPosition(40, 0);
    ParallaxNode* parallax = ParallaxNode::create();
    first->addChild(parallax);
    Node* probe = Node::create();
    parallax->addChild(probe, 0, Vec2::ZERO, Vec2::ZERO);
    parallax->removeChild(probe, true);
    parallax->retain();
    parallax->removeFromParentAndCleanup(false);
    second->addChild(parallax);
    parallax->release();
    Node* moved = Node::create();
    parallax->addChild(moved, 0, Vec2::ZERO, Vec2::ZERO);
    EXPECT_EQ(moved->getPosition(), Vec2(-40, 0)) << "linked below another parent";

    ProtectedNode* holder = ProtectedNode::create();
    Node* inner = Node::create();
    holder->addProtectedChild(inner);
    ParallaxNode* deep = ParallaxNode::create();
    inner->addChild(deep);
    Node* before = Node::create();
    deep->addChild(before, 0, Vec2::ZERO, Vec2::ZERO);
    holder->setPosition(0, 30);
    Node* after = Node::create();
    deep->addChild(after, 0, Vec2::ZERO, Vec2::ZERO);
    EXPECT_EQ(after->getPosition(), Vec2(0, -30)) << "below a protected child of a node that moved";
}

}  // namespace parallax_node_test
}  // namespace mosaic
