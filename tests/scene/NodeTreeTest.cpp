#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProtectedNode.h"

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

// Nesting: however a tree is made (a level at a time from the top or the
// bottom, subtrees joined, protected children, nodes moved away or freed),
// a node may be kMaxNodeDepth levels below its root and no deeper. Each
// case makes a tree whose deepest node is at the limit, through
// `toTheLimit`, then asks one more level of it through `pastIt`.
constexpr size_t kLimit = ContentLimits::kMaxNodeDepth;

Node* plainNode(size_t) {
    return Node::create();
}

// A chain of `levels` nodes below a new root, the i-th made by `make(i)`:
// its root and its deepest node.
std::pair<Node*, Node*> chainBelow(Node* root, size_t levels, Node* (*make)(size_t) = plainNode) {
    Node* deepest = root;
    for (size_t i = 0; i < levels; ++i) {
        Node* next = make(i);
        deepest->addChild(next);
        deepest = next;
    }
    return {root, deepest};
}

struct NestingCase {
    const char* name;
    // Makes the tree; gives the node to add below and its root.
    std::function<std::pair<Node*, Node*>()> toTheLimit;
};

void PrintTo(const NestingCase& c, std::ostream* out) { *out << c.name; }

void nestToTheLimitAndPast(const NestingCase& c);

class NodeNesting : public ::testing::TestWithParam<NestingCase> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Runs `body` on a thread whose stack is what the shell grows its main
// stack to for the deepest tree: the tree's walks (a search, the
// destruction) must fit it.
void onTheDeepestTreesStack(const std::function<void()>& body) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(
                  &attr, ContentLimits::kMaxNodeDepth * ContentLimits::kStackBytesPerNodeLevel),
              0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST_P(NodeNesting, ANodeFitsAtTheLimitAndOneLevelMoreIsRefused) {
    onTheDeepestTreesStack([] { nestToTheLimitAndPast(GetParam()); });
}

void nestToTheLimitAndPast(const NestingCase& c) {
    const auto [root, deepest] = c.toTheLimit();
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(deepest->depthBelowRoot(), kLimit);
    EXPECT_EQ(root->levelsBelow(), kLimit);
    // One level more, from below or as a subtree of two levels one up.
    Node* leaf = Node::create();
    const auto [pair, pairLeaf] = chainBelow(Node::create(), 1);
    const size_t refusals = Node::nodeDepthRefusals();
    ::testing::internal::CaptureStdout();
    deepest->addChild(leaf);
    deepest->getParent()->addChild(pair);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(leaf->getParent(), nullptr);
    EXPECT_EQ(pair->getParent(), nullptr);
    EXPECT_EQ(deepest->getChildrenCount(), 0u);
    EXPECT_EQ(Node::nodeDepthRefusals(), refusals + 2);
    // One line for both.
    EXPECT_EQ(out, "Node::addChild: the child would put a node 100001 levels below its scene, past "
                   "the most of 100000; not added\n");
    (void)pairLeaf;
    // A search walks the depth of its children (protected ones are not
    // searched).
    size_t found = 0;
    root->enumerateChildren("//.*", [&found](Node*) { return ++found, false; });
    EXPECT_GE(found, kLimit / 2);
    root->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    root->release();  // frees the tree, a level at a time
}

INSTANTIATE_TEST_SUITE_P(
    Trees, NodeNesting,
    mosaic_params::Values(
        NestingCase{"from_the_top", [] { return chainBelow(Node::create(), kLimit); }},
        // Each new root takes the tree so far as its child.
        NestingCase{"from_the_bottom",
                    [] {
                        Node* deepest = Node::create();
                        Node* root = deepest;
                        for (size_t i = 0; i < kLimit; ++i) {
                            Node* above = Node::create();
                            above->addChild(root);
                            root = above;
                        }
                        return std::make_pair(root, deepest);
                    }},
        // Two chains joined, the lower one a subtree of its own first.
        NestingCase{"subtree_joined",
                    [] {
                        const auto upper = chainBelow(Node::create(), kLimit / 2);
                        const auto lower = chainBelow(Node::create(), kLimit - kLimit / 2 - 1);
                        upper.second->addChild(lower.first);
                        return std::make_pair(upper.first, lower.second);
                    }},
        // A root that knows its levels takes a deeper subtree beside a
        // shallow one: the subtree's levels and the one it is below.
        NestingCase{"deeper_subtree_onto_a_root",
                    [] {
                        const auto shallow = chainBelow(Node::create(), 1);
                        const auto deep = chainBelow(Node::create(), kLimit - 1);
                        Node* root = Node::create();
                        root->addChild(shallow.first);
                        root->addChild(deep.first);
                        return std::make_pair(root, deep.second);
                    }},
        // A protected child counts as a level as a child does.
        NestingCase{"protected_children",
                    [] {
                        const auto upper = chainBelow(Node::create(), kLimit / 2 - 1);
                        ProtectedNode* holder = ProtectedNode::create();
                        upper.second->addChild(holder);
                        const auto lower = chainBelow(Node::create(), kLimit - kLimit / 2 - 1);
                        holder->addProtectedChild(lower.first);
                        return std::make_pair(upper.first, lower.second);
                    }},
        // A deep part moved away and back, and a part freed, leave no
        // level behind: the tree reaches the limit again.
        NestingCase{"parts_moved_and_freed",
                    [] {
                        const auto tree = chainBelow(Node::create(), kLimit);
                        Node* middle = tree.second;
                        for (size_t i = 0; i < kLimit / 2; ++i) middle = middle->getParent();
                        Node* part = middle->getChildren().at(0);
                        part->retain();
                        part->removeFromParent();
                        // Made deeper while away, then as deep again.
                        const auto longer = chainBelow(Node::create(), 3);
                        tree.second->addChild(longer.first);
                        EXPECT_EQ(part->levelsBelow(), kLimit / 2 + 3);
                        tree.second->removeAllChildren();
                        middle->addChild(part);
                        EXPECT_EQ(part->getParent(), middle);
                        part->release();
                        // A node whose parent is freed is a root again.
                        Node* freedParent = Node::create();
                        freedParent->retain();
                        const auto orphan = chainBelow(Node::create(), kLimit - 1);
                        freedParent->addChild(orphan.first);
                        EXPECT_EQ(orphan.second->depthBelowRoot(), kLimit);
                        tree.first->retain();
                        orphan.first->retain();
                        PoolManager::getInstance()->getCurrentPool()->clear();
                        freedParent->release();
                        tree.first->autorelease();
                        orphan.first->autorelease();
                        EXPECT_EQ(orphan.first->getParent(), nullptr);
                        EXPECT_EQ(tree.second->depthBelowRoot(), kLimit);
                        // Its deepest node is a level nearer its root now.
                        Node* leaf = Node::create();
                        orphan.second->addChild(leaf);
                        EXPECT_EQ(leaf->getParent(), orphan.second);
                        return std::make_pair(orphan.first, leaf);
                    }}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

// A line of nodes walked through the script is held to kMaxScriptNodeDepth
// of them, however it is made (from the top or the bottom, plain levels
// between them, joined from parts, through protected children or the bare
// setParent, or a linked node found to be one): one more of them is
// refused with its reason, and a plain level more still fits.
constexpr size_t kScriptLimit = ContentLimits::kMaxScriptNodeDepth;

// Nodes walked through the script among a node and its ancestors.
size_t nodeLinkNaiveScriptLevels(const Node* node) {
    size_t levels = 0;
    for (const Node* at = node; at; at = at->getParent()) levels += at->walksThroughScript();
    return levels;
}

Node* scriptNode() {
    Node* node = Node::create();
    node->setWalksThroughScript(true);
    return node;
}

Node* hookedNode(size_t) {
    return scriptNode();
}

// Plain and script nodes in turn, a script node last.
Node* plainThenHooked(size_t i) {
    return i % 2 ? scriptNode() : Node::create();
}

struct ScriptLineCase {
    const char* name;
    std::function<std::pair<Node*, Node*>()> toTheLimit;
    // Whether the child lists show the whole line (the walks follow them).
    bool listed = true;
};

void PrintTo(const ScriptLineCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptNodeNesting : public ::testing::TestWithParam<ScriptLineCase> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_P(ScriptNodeNesting, ALineFitsAtTheLimitAndOneScriptLevelMoreIsRefused) {
    const auto [root, deepest] = GetParam().toTheLimit();
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(root->getParent(), nullptr);
    // The rest asks the line made whole.
    ASSERT_EQ(deepest->scriptLevelsAbove(), kScriptLimit);
    ASSERT_EQ(nodeLinkNaiveScriptLevels(deepest), kScriptLimit);
    if (GetParam().listed) {
        EXPECT_EQ(root->scriptLevelsBelow() + root->walksThroughScript(), kScriptLimit);
        // The whole line below one more.
        Node* above = scriptNode();
        above->addChild(root);
        EXPECT_EQ(root->getParent(), nullptr);
    }
    Node* leaf = scriptNode();
    const auto [pair, pairLeaf] = chainBelow(scriptNode(), 1, hookedNode);
    Node* bare = scriptNode();
    ::testing::internal::CaptureStdout();
    const size_t refusals = Node::nodeDepthRefusals();
    const char* refused = nullptr;
    {
        Node::LinkRefusals links;
        deepest->addChild(leaf);
        // A subtree of two, one level up.
        deepest->getParent()->addChild(pair);
        bare->linkToParent(deepest);
        refused = links.refused();
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(leaf->getParent(), nullptr);
    EXPECT_EQ(bare->getParent(), nullptr);
    EXPECT_EQ(Node::nodeDepthRefusals() - refusals, 3u);
    EXPECT_STREQ(refused, Node::kScriptNestingRefusedText);
    const std::string most = "past the most of " + std::to_string(kScriptLimit);
    const std::string past =
        "put " + std::to_string(kScriptLimit + 1) + " nodes whose script class hooks";
    EXPECT_EQ(out.find("Node::addChild: the child would " + past), 0u) << out;
    EXPECT_NE(out.find("Node::setParent: the node would " + past), std::string::npos) << out;
    EXPECT_NE(out.find(most + ": the walk through each runs through the script's frames"),
              std::string::npos)
        << out;
    (void)pairLeaf;
    // Below its deepest node a plain level still fits.
    Node* plain = Node::create();
    deepest->addChild(plain);
    EXPECT_EQ(plain->getParent(), deepest);
    EXPECT_EQ(plain->scriptLevelsAbove(), kScriptLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptNodeNesting,
    mosaic_params::Values(
        ScriptLineCase{"from_the_top",
                       [] { return chainBelow(Node::create(), kScriptLimit, hookedNode); }},
        ScriptLineCase{"from_the_bottom",
                       [] {
                           Node* deepest = scriptNode();
                           Node* root = deepest;
                           for (size_t i = 1; i < kScriptLimit; ++i) {
                               Node* above = scriptNode();
                               above->addChild(root);
                               root = above;
                           }
                           return std::make_pair(root, deepest);
                       }},
        ScriptLineCase{
            "plain_levels_between",
            [] { return chainBelow(Node::create(), 2 * kScriptLimit, plainThenHooked); }},
        ScriptLineCase{"subtree_joined",
                       [] {
                           const auto upper =
                               chainBelow(scriptNode(), kScriptLimit / 2 - 1, hookedNode);
                           const auto lower = chainBelow(
                               scriptNode(), kScriptLimit - kScriptLimit / 2 - 1, hookedNode);
                           upper.second->addChild(lower.first);
                           return std::make_pair(upper.first, lower.second);
                       }},
        ScriptLineCase{"protected_children",
                       [] {
                           const auto upper =
                               chainBelow(Node::create(), kScriptLimit / 2, hookedNode);
                           ProtectedNode* holder = ProtectedNode::create();
                           holder->setWalksThroughScript(true);
                           upper.second->addChild(holder);
                           const auto lower = chainBelow(
                               Node::create(), kScriptLimit - kScriptLimit / 2 - 1, hookedNode);
                           holder->addProtectedChild(lower.first);
                           return std::make_pair(upper.first, lower.second);
                       }},
        ScriptLineCase{"bare_set_parent",
                       [] {
                           Node* root = Node::create();
                           const auto line = chainBelow(scriptNode(), kScriptLimit - 1, hookedNode);
                           line.first->linkToParent(root);
                           return std::make_pair(root, line.second);
                       },
                       false},
        // A node of a linked line found to be walked through the script.
        ScriptLineCase{"found_once_linked",
                       [] {
                           const auto line =
                               chainBelow(Node::create(), kScriptLimit - 1, hookedNode);
                           Node* middle = line.second;
                           for (size_t i = 0; i < kScriptLimit / 2; ++i)
                               middle = middle->getParent();
                           Node* plain = Node::create();
                           Node* below = middle->getChildren().at(0);
                           below->retain();
                           below->removeFromParent();
                           middle->addChild(plain);
                           plain->addChild(below);
                           below->release();
                           EXPECT_EQ(line.second->scriptLevelsAbove(), kScriptLimit - 1);
                           plain->setWalksThroughScript(true);
                           return line;
                       }}),
    [](const ::testing::TestParamInfo<ScriptLineCase>& info) {
        return std::string(info.param.name);
    });

// Seeded histories of links over a forest of plain and protected nodes
// (children added, protected children added, subtrees of any size moved,
// the script's bare setParent, nodes freed): after each step the depth the
// tree records of a node is the one its parents give, and a link is refused
// for a loop exactly when the node would be its own ancestor.
class NodeLinkHistory : public ::testing::TestWithParam<uint32_t> {};

size_t nodeLinkNaiveDepth(const Node* node) {
    size_t depth = 0;
    for (const Node* at = node->getParent(); at; at = at->getParent()) ++depth;
    return depth;
}

bool nodeLinkListed(const Node* node) {
    const Node* parent = node->getParent();
    if (!parent) return false;
    if (parent->getChildren().contains(const_cast<Node*>(node))) return true;
    const auto* holder = dynamic_cast<const ProtectedNode*>(parent);
    return holder && holder->getProtectedChildren().contains(const_cast<Node*>(node));
}

// The most nodes walked through the script on a line below `top`, from
// every node's own way up: through the child lists alone, or through every
// parent link (the script's bare setParent too).
size_t nodeLinkNaiveScriptBelow(const Node* top, const std::vector<Node*>& nodes, bool listedOnly) {
    size_t most = 0;
    for (const Node* node : nodes) {
        size_t levels = 0;
        const Node* at = node;
        for (; at != top && at->getParent() && (!listedOnly || nodeLinkListed(at));
             at = at->getParent())
            levels += at->walksThroughScript();
        if (at == top && node != top) most = std::max(most, levels);
    }
    return most;
}

TEST_P(NodeLinkHistory, RecordedDepthsAndLoopsAreWhatTheParentsGive) {
    std::mt19937 rng(GetParam());
    // Which nodes the script walks through, and when that changes, from a
    // stream of its own: the links made are those of the seed.
    std::mt19937 hooks(GetParam() * 7919u);
    std::vector<Node*> nodes;
    auto pick = [&]() { return nodes[rng() % nodes.size()]; };
    for (int i = 0; i < 40; ++i) {
        Node* made = rng() % 3 == 0 ? static_cast<Node*>(ProtectedNode::create()) : Node::create();
        made->retain();
        made->setWalksThroughScript(hooks() % 3 == 0);
        nodes.push_back(made);
    }
    for (int step = 0; step < 600 && !HasFatalFailure(); ++step) {
        if (hooks() % 40 == 0) {
            Node* node = nodes[hooks() % nodes.size()];
            node->setWalksThroughScript(!node->walksThroughScript());
        }
        Node* child = pick();
        Node* parent = pick();
        const bool loop = child->isAncestorOrSelfOf(parent);
        const size_t refusals = Node::nodeDepthRefusals();
        switch (rng() % 4) {
            case 0:
            case 1: {
                // A move: out of its place, then below the other.
                if (auto* holder = dynamic_cast<ProtectedNode*>(child->getParent()))
                    holder->removeProtectedChild(child, false);
                child->removeFromParentAndCleanup(false);
                if (child->getParent()) child->linkToParent(nullptr);
                if (child == parent) break;
                const bool loopNow = child->isAncestorOrSelfOf(parent);
                auto* holder = dynamic_cast<ProtectedNode*>(parent);
                if (holder && rng() % 2) {
                    holder->addProtectedChild(child);
                } else {
                    parent->addChild(child);
                }
                EXPECT_EQ(child->getParent() == parent, !loopNow)
                    << "seed " << GetParam() << ", step " << step;
                EXPECT_EQ(Node::nodeDepthRefusals() != refusals, loopNow)
                    << "seed " << GetParam() << ", step " << step;
                break;
            }
            case 2:
                // The script's road: only the parent pointer.
                if (child->getParent() == nullptr) {
                    child->linkToParent(parent);
                    EXPECT_EQ(Node::nodeDepthRefusals() != refusals, loop && parent != nullptr)
                        << "seed " << GetParam() << ", step " << step;
                }
                break;
            default:
                if (child->getParent() && child->getParent()->getChildren().contains(child)) {
                    child->removeFromParentAndCleanup(false);
                }
        }
        for (Node* node : nodes) {
            ASSERT_EQ(node->depthBelowRoot(), nodeLinkNaiveDepth(node))
                << "seed " << GetParam() << ", step " << step;
            ASSERT_EQ(node->scriptLevelsAbove(), nodeLinkNaiveScriptLevels(node))
                << "seed " << GetParam() << ", step " << step;
            // What the lists show below it at least (a link refused on it
            // counts them), and no line that is not there.
            const size_t below = node->scriptLevelsBelow();
            ASSERT_GE(below, nodeLinkNaiveScriptBelow(node, nodes, true))
                << "seed " << GetParam() << ", step " << step;
            ASSERT_LE(below, nodeLinkNaiveScriptBelow(node, nodes, false))
                << "seed " << GetParam() << ", step " << step;
        }
    }
    // Bare links first: a node freed must not leave a parent pointer behind.
    for (Node* node : nodes) {
        if (node->getParent() && !node->getParent()->getChildren().contains(node))
            node->linkToParent(nullptr);
    }
    for (Node* node : nodes) node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

INSTANTIATE_TEST_SUITE_P(Seeds, NodeLinkHistory, ::testing::Range(1u, 13u));

}  // namespace node_tree_test
}  // namespace mosaic
