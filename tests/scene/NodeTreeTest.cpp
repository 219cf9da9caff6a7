#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace node_tree_test {

// root
//   a
//     b
//     c
//       b
//   enemy1
//   x
//     enemy2
//     9lives
struct NodeTreeFixture {
    NodeTreeFixture() {
        root = make("root");
        a = make("a");
        ab = make("b");
        c = make("c");
        cb = make("b");
        enemy1 = make("enemy1");
        x = make("x");
        enemy2 = make("enemy2");
        lives = make("9lives");
        root->addChild(a);
        a->addChild(ab);
        a->addChild(c);
        c->addChild(cb);
        root->addChild(enemy1);
        root->addChild(x);
        x->addChild(enemy2);
        x->addChild(lives);
    }
    static Node* make(const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }
    // Full paths of what the enumeration visits, stopping after `limit`.
    std::vector<std::string> visit(const std::string& path, std::size_t limit = 100) const {
        std::vector<std::string> out;
        root->enumerateChildren(path, [&](Node* node) {
            out.push_back(fullName(node));
            return out.size() >= limit;
        });
        return out;
    }
    std::string fullName(const Node* node) const {
        std::string name = node->getName();
        for (const Node* p = node->getParent(); p && p != root; p = p->getParent()) name = p->getName() + "/" + name;
        return name;
    }
    Node *root, *a, *ab, *c, *cb, *enemy1, *x, *enemy2, *lives;
};

struct NodeTreePathCase {
    std::string label;
    std::string path;
    std::size_t limit;
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const NodeTreePathCase& c) { return out << c.path; }

class NodeTreePathTest : public ::testing::TestWithParam<NodeTreePathCase> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_P(NodeTreePathTest, VisitsTheMatchingNodesInOrder) {
    const NodeTreePathCase& c = GetParam();
    NodeTreeFixture tree;
    EXPECT_EQ(tree.visit(c.path, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NodeTreePathTest,
    mosaic_params::Values(
        NodeTreePathCase{"child", "a", 100, {"a"}},
        NodeTreePathCase{"wholeNameOnly", "enemy", 100, {}},
        NodeTreePathCase{"pattern", "enemy.*", 100, {"enemy1"}},
        NodeTreePathCase{"nested", "a/b", 100, {"a/b"}},
        NodeTreePathCase{"nestedPattern", "[ax]/.*", 100, {"a/b", "a/c", "x/enemy2", "x/9lives"}},
        NodeTreePathCase{"recursiveDepthFirst", "//b", 100, {"a/b", "a/c/b"}},
        NodeTreePathCase{"recursivePattern", "//enemy.*", 100, {"enemy1", "x/enemy2"}},
        NodeTreePathCase{"recursiveStops", "//.*", 2, {"a", "enemy1"}},
        // "/.." puts one alphanumeric level in front of the rest.
        NodeTreePathCase{"parentSuffix", "b/..", 100, {"a/b"}},
        NodeTreePathCase{"alnumLevelSkipsNothingElse", "enemy2/..", 100, {"x/enemy2"}},
        // Two characters are a pattern by themselves.
        NodeTreePathCase{"twoSlashesAreAPattern", "//", 100, {}},
        NodeTreePathCase{"invalidPattern", "[unclosed", 100, {}},
        NodeTreePathCase{"invalidNestedPattern", "a/(", 100, {}},
        NodeTreePathCase{"emptyPath", "", 100, {}}),
    [](const ::testing::TestParamInfo<NodeTreePathCase>& info) { return info.param.label; });

class NodeTreeTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(NodeTreeTest, ANodeWithAParentIsNotAddedAgain) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child, 3, 7);
    const unsigned int refs = child->getReferenceCount();
    second->addChild(child);
    first->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(child->getReferenceCount(), refs);
    EXPECT_EQ(child->getTag(), 7);
    EXPECT_EQ(child->getLocalZOrder(), 3);

    // After leaving, it can be added elsewhere.
    child->removeFromParentAndCleanup(true);
    second->addChild(child);
    EXPECT_EQ(child->getParent(), second);

    first->addChild(nullptr);
    first->addChild(nullptr, 1);
    first->addChild(first);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    first->reorderChild(nullptr, 1);
}

TEST_F(NodeTreeTest, AddingWithANameOrATagLeavesTheOtherAlone) {
    Node* parent = Node::create();
    Node* child = Node::create();
    child->setTag(4);
    child->setName("kept");
    parent->addChild(child, 0, "named");
    EXPECT_EQ(child->getTag(), 4);
    EXPECT_EQ(parent->getChildByName("named"), child);
    Node* tagged = Node::create();
    tagged->setName("stays");
    parent->addChild(tagged, 0, 9);
    EXPECT_EQ(tagged->getName(), "stays");
    EXPECT_EQ(parent->getChildByTag(9), tagged);

    parent->removeChildByName("named");
    parent->removeChildByTag(9);
    parent->removeChildByTag(12345);
    parent->removeChildByName("absent");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, ArrivalOrderBreaksTiesAndReorderMovesBehindEquals) {
    Node* parent = Node::create();
    std::vector<Node*> kids;
    for (int z : {2, 0, -1, 0, 2}) {
        Node* kid = Node::create();
        parent->addChild(kid, z);
        kids.push_back(kid);
    }
    parent->sortAllChildren();
    std::vector<Node*> order(parent->getChildren().begin(), parent->getChildren().end());
    EXPECT_EQ(order, (std::vector<Node*>{kids[2], kids[1], kids[3], kids[0], kids[4]}));

    kids[1]->setLocalZOrder(2);  // through the parent's reorder
    parent->sortAllChildren();
    order.assign(parent->getChildren().begin(), parent->getChildren().end());
    EXPECT_EQ(order, (std::vector<Node*>{kids[2], kids[3], kids[0], kids[4], kids[1]}));
    EXPECT_GT(kids[1]->getOrderOfArrival(), kids[4]->getOrderOfArrival());
}

TEST_F(NodeTreeTest, DestroyingAParentClearsTheChildrensParentPointers) {
    Node* child = Node::create();
    child->retain();
    {
        Node* parent = Node::create();
        parent->retain();
        parent->addChild(child);
        PoolManager::getInstance()->getCurrentPool()->clear();
        parent->release();  // frees the parent
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getScene(), nullptr);
    child->release();
}

}  // namespace node_tree_test
}  // namespace mosaic
