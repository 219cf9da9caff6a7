// Siblings taken out one by one from a running parent, in the orders games
// take them (the first made first, the last made first, a seeded order), by
// each road (removeFromParent, removeChild, removeProtectedChild) and from
// inside a visit: after every removal the parent's list holds the rest in
// their order, the removed child has no parent and exited once, and the
// others have neither exited nor lost their parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/ProtectedNode.h"
#include "support/DirectorTeardown.h"

namespace mosaic {
namespace node_sibling_removal_test {

// Counts its exits; its draw runs what the test gives it.
class Sibling : public Node {
public:
    static Sibling* create() {
        auto* node = new Sibling();
        node->autorelease();
        return node;
    }
    void onExit() override {
        ++exits;
        if (onExitHook) onExitHook();
        Node::onExit();
    }
    void draw(Renderer*, const Mat4&, uint32_t) override {
        ++draws;
        if (onDraw) onDraw();
    }
    int exits = 0;
    int draws = 0;
    std::function<void()> onDraw;
    std::function<void()> onExitHook;
};

// A parent whose own draw runs what the test gives it.
template <class Base>
class Parent : public Base {
public:
    static Parent* create() {
        auto* node = new Parent();
        node->init();
        node->autorelease();
        return node;
    }
    void draw(Renderer*, const Mat4&, uint32_t) override {
        if (onDraw) onDraw();
    }
    std::function<void()> onDraw;
};

enum class Road { RemoveFromParent, RemoveChild, RemoveProtectedChild };

struct RemovalCase {
    const char* name;
    Road road;
    // The order of removal: positions in the order made; seed 0 first-first,
    // -1 last-first, else a shuffle of that seed.
    long seed;
};

constexpr std::size_t kSiblings = 200;

std::vector<std::size_t> removalOrder(long seed) {
    std::vector<std::size_t> order(kSiblings);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (seed == -1) std::reverse(order.begin(), order.end());
    if (seed > 0)
        std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(seed)));
    return order;
}

class NodeSiblingRemovalTest : public ::testing::TestWithParam<RemovalCase> {
protected:
    void SetUp() override {
        if (GetParam().road == Road::RemoveProtectedChild) {
            protectedParent = Parent<ProtectedNode>::create();
            parent = protectedParent;
        } else {
            plainParent = Parent<Node>::create();
            parent = plainParent;
        }
        parent->retain();
        parent->onEnter();
        parent->onEnterTransitionDidFinish();
        for (std::size_t i = 0; i < kSiblings; ++i) {
            made.push_back(Sibling::create());
            if (GetParam().road == Road::RemoveProtectedChild) {
                protectedParent->addProtectedChild(made.back());
            } else {
                parent->addChild(made.back());
            }
        }
        // Only the parent holds the siblings from here on.
        for (Sibling* sibling : made) sibling->retain();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    void TearDown() override {
        parent->onExit();
        parent->release();
        for (Sibling* sibling : made) sibling->release();
        testing::endSharedDirector();
    }

    const Vector<Node*>& list() const {
        return protectedParent ? protectedParent->getProtectedChildren() : parent->getChildren();
    }

    void remove(Sibling* sibling) {
        switch (GetParam().road) {
            case Road::RemoveFromParent:
                sibling->removeFromParent();
                break;
            case Road::RemoveChild:
                parent->removeChild(sibling);
                break;
            case Road::RemoveProtectedChild:
                protectedParent->removeProtectedChild(sibling);
                break;
        }
    }

    // Why the parent's list and the siblings' state differ from the removed
    // set, or "" when they agree.
    std::string differs(const std::vector<bool>& removed) const {
        std::vector<Node*> expected;
        for (std::size_t i = 0; i < kSiblings; ++i) {
            if (!removed[i]) expected.push_back(made[i]);
        }
        if (!std::equal(list().begin(), list().end(), expected.begin(), expected.end()))
            return "the list differs";
        for (std::size_t i = 0; i < kSiblings; ++i) {
            const bool gone = removed[i];
            if ((made[i]->getParent() == nullptr) != gone)
                return "sibling " + std::to_string(i) + "'s parent";
            if (made[i]->exits != (gone ? 1 : 0))
                return "sibling " + std::to_string(i) + " exited " +
                       std::to_string(made[i]->exits) + " times";
            if (made[i]->isRunning() == gone) return "sibling " + std::to_string(i) + "'s running";
            if (made[i]->getReferenceCount() != (gone ? 1u : 2u))
                return "sibling " + std::to_string(i) + "'s count";
        }
        return "";
    }

    void visitParent() { parent->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0); }
    void onParentDraw(std::function<void()> draw) {
        if (plainParent)
            plainParent->onDraw = std::move(draw);
        else
            protectedParent->onDraw = std::move(draw);
    }

    Node* parent = nullptr;
    Parent<Node>* plainParent = nullptr;
    Parent<ProtectedNode>* protectedParent = nullptr;
    std::vector<Sibling*> made;
};

TEST_P(NodeSiblingRemovalTest, EachRemovalLeavesTheRestInOrder) {
    std::vector<bool> removed(kSiblings, false);
    for (std::size_t index : removalOrder(GetParam().seed)) {
        remove(made[index]);
        removed[index] = true;
        ASSERT_EQ(differs(removed), "") << "after removing sibling " << index;
        // Taking out what is already out changes nothing.
        remove(made[index]);
        ASSERT_EQ(differs(removed), "") << "after removing sibling " << index << " again";
    }
    EXPECT_TRUE(list().empty());
}

// Each sibling's exit takes the one made before it out as well (a hook that
// changes the list under the removal that called it, its place moved): both
// go, and the rest stay in order.
TEST_P(NodeSiblingRemovalTest, AnExitTakingOutTheOneBeforeLeavesTheRestInOrder) {
    std::vector<bool> removed(kSiblings, false);
    bool inHook = false;
    for (std::size_t i = 1; i < kSiblings; ++i) {
        made[i]->onExitHook = [&, i] {
            if (inHook) return;  // the one before takes no other with it
            inHook = true;
            remove(made[i - 1]);
            inHook = false;
        };
    }
    for (std::size_t index : removalOrder(GetParam().seed)) {
        if (removed[index]) continue;
        if (index > 0) removed[index - 1] = true;
        removed[index] = true;
        remove(made[index]);
        ASSERT_EQ(differs(removed), "") << "after removing sibling " << index;
    }
    EXPECT_TRUE(list().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, NodeSiblingRemovalTest,
    ::testing::Values(RemovalCase{"FromParentFirstFirst", Road::RemoveFromParent, 0},
                      RemovalCase{"FromParentLastFirst", Road::RemoveFromParent, -1},
                      RemovalCase{"FromParentSeed7", Road::RemoveFromParent, 7},
                      RemovalCase{"ChildFirstFirst", Road::RemoveChild, 0},
                      RemovalCase{"ChildLastFirst", Road::RemoveChild, -1},
                      RemovalCase{"ChildSeed8", Road::RemoveChild, 8},
                      RemovalCase{"ProtectedFirstFirst", Road::RemoveProtectedChild, 0},
                      RemovalCase{"ProtectedLastFirst", Road::RemoveProtectedChild, -1},
                      RemovalCase{"ProtectedSeed9", Road::RemoveProtectedChild, 9}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

// Removals from inside a visit, of the ordinary children and of the
// protected ones, whose walk leaves out what a draw took out before its turn
// (the tables of the orders say only which road the removals take in the
// walk's own order).
class NodeSiblingRemovalInVisitTest : public NodeSiblingRemovalTest {};

// The parent's own draw comes before its children of z 0: it takes half of
// them out, in the case's order, and the visit draws exactly the other half.
TEST_P(NodeSiblingRemovalInVisitTest, HalfRemovedByTheParentsDrawAreNotDrawn) {
    std::vector<bool> removed(kSiblings, false);
    const std::vector<std::size_t> order = removalOrder(GetParam().seed);
    onParentDraw([&] {
        for (std::size_t k = 0; k < kSiblings / 2; ++k) {
            remove(made[order[k]]);
            removed[order[k]] = true;
        }
    });
    visitParent();
    EXPECT_EQ(differs(removed), "");
    for (std::size_t i = 0; i < kSiblings; ++i)
        EXPECT_EQ(made[i]->draws, removed[i] ? 0 : 1) << "sibling " << i;
}

// Each drawn sibling's draw takes itself and the next one out, from the
// walk's front (where the list keeps its gap): every other one is drawn, in
// order, and the list ends empty.
TEST_P(NodeSiblingRemovalInVisitTest, EachDrawTakingOutItselfAndTheNext) {
    std::vector<bool> removed(kSiblings, false);
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < kSiblings; ++i) {
        made[i]->onDraw = [&, i] {
            drawn.push_back(i);
            for (std::size_t k = i; k < std::min(i + 2, kSiblings); ++k) {
                remove(made[k]);
                removed[k] = true;
            }
        };
    }
    visitParent();
    std::vector<std::size_t> everyOther;
    for (std::size_t i = 0; i < kSiblings; i += 2) everyOther.push_back(i);
    EXPECT_EQ(drawn, everyOther);
    EXPECT_EQ(differs(removed), "");
}

INSTANTIATE_TEST_SUITE_P(
    Orders, NodeSiblingRemovalInVisitTest,
    ::testing::Values(RemovalCase{"FromParentFirstFirst", Road::RemoveFromParent, 0},
                      RemovalCase{"FromParentLastFirst", Road::RemoveFromParent, -1},
                      RemovalCase{"ChildSeed8", Road::RemoveChild, 8},
                      RemovalCase{"ProtectedFirstFirst", Road::RemoveProtectedChild, 0},
                      RemovalCase{"ProtectedSeed9", Road::RemoveProtectedChild, 9}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

}  // namespace node_sibling_removal_test
}  // namespace mosaic
