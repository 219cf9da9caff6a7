/*
 * Exercises a node that keeps a second, protected list of children beside its ordinary one. Owners
 * are built directly and driven by hand through calls such as visit, onEnter, onExit and cleanup,
 * and the effect is read back from the children. For draw order, the owner and its probes write to
 * one log held by the fixture, so a visit leaves its sequence there. Nodes come autoreleased from
 * their create functions, so the pool keeps them alive until it is cleared. The last test renders
 * a scene and reads pixels instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProtectedNode.h"
#include "engine/scene/Scene.h"
#include "support/StandInScriptHost.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace protected_node_test {

using testing::Rgba;
using testing::SceneRenderHarness;

// Appends its name to a shared log when drawn.
class ProtectedNodeTestProbe : public Node {
public:
    // The log is borrowed, not owned, so it must outlive any visit that reaches the probe. The
    // reference from new passes to the autorelease pool, so the caller has nothing to release.
    static ProtectedNodeTestProbe* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new ProtectedNodeTestProbe();
        node->setName(name);
        node->_log = log;
        node->autorelease();
        return node;
    }
    // Queues nothing on the renderer: the name is logged during the visit itself, so the log holds
    // traversal order.
    void draw(Renderer*, const Mat4&, uint32_t) override { _log->push_back(getName()); }

private:
    std::vector<std::string>* _log = nullptr;
};

class ProtectedNodeTestOwner : public ProtectedNode {
public:
    static ProtectedNodeTestOwner* create(std::vector<std::string>* log) {
        auto* node = new ProtectedNodeTestOwner();
        node->init();
        node->_log = log;
        node->autorelease();
        return node;
    }
    // The fixed word marks where the owner's own drawing falls among its children's names.
    void draw(Renderer*, const Mat4&, uint32_t) override { _log->push_back("self"); }

private:
    std::vector<std::string>* _log = nullptr;
};

class ProtectedNodeTest : public ::testing::Test {
protected:
    // Drops the pool's references after each fixture test, also when an ASSERT ended it early. The
    // fixture's log is destroyed only later, so nodes released here never outlive it.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    void visit(Node* node) { node->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0); }
    ProtectedNodeTestProbe* probe(const std::string& name) { return ProtectedNodeTestProbe::create(name, &drawn); }

    std::vector<std::string> drawn;
};

TEST_F(ProtectedNodeTest, DrawsNegativeOrdinaryThenNegativeProtectedThenSelfThenTheRest) {
    ProtectedNodeTestOwner* owner = ProtectedNodeTestOwner::create(&drawn);
    // Insertion order differs from the expected order, and both lists use the same z values, so
    // the result also shows how ties between lists fall: at -1 the ordinary child comes first, at
    // 1 the protected one does.
    owner->addChild(probe("o+1"), 1);
    owner->addProtectedChild(probe("p+1"), 1);
    owner->addChild(probe("o-1"), -1);
    owner->addProtectedChild(probe("p-1"), -1);
    visit(owner);
    EXPECT_EQ(drawn, (std::vector<std::string>{"o-1", "p-1", "self", "p+1", "o+1"}));
}

TEST_F(ProtectedNodeTest, EqualZOrderDrawsInArrivalAndReorderMovesToTheEnd) {
    ProtectedNodeTestOwner* owner = ProtectedNodeTestOwner::create(&drawn);
    ProtectedNodeTestProbe* first = probe("first");
    owner->addProtectedChild(first, 2);
    owner->addProtectedChild(probe("second"), 2);
    owner->addProtectedChild(probe("third"), 2);
    visit(owner);
    EXPECT_EQ(drawn, (std::vector<std::string>{"self", "first", "second", "third"}));

    // The log accumulates across visits; without this the second comparison would see eight names
    // instead of four.
    drawn.clear();
    // The z stays 2, so only the arrival order can change: first goes behind third.
    owner->reorderProtectedChild(first, 2);
    visit(owner);
    EXPECT_EQ(drawn, (std::vector<std::string>{"self", "second", "third", "first"}));
    EXPECT_EQ(owner->getProtectedChildren().back(), first);
}

TEST_F(ProtectedNodeTest, OrdinaryOperationsNeverSeeProtectedChildren) {
    ProtectedNode* owner = ProtectedNode::create();
    ASSERT_NE(owner, nullptr);
    Node* inner = Node::create();
    // The last argument is the tag, 42, which the ordinary lookup below must miss and the
    // protected one must find.
    owner->addProtectedChild(inner, 0, 42);
    EXPECT_EQ(inner->getParent(), owner);
    EXPECT_EQ(inner->getTag(), 42);
    EXPECT_EQ(owner->getChildrenCount(), 0u);
    EXPECT_EQ(owner->getChildByTag(42), nullptr);
    EXPECT_EQ(owner->getProtectedChildByTag(42), inner);

    owner->removeChild(inner, true);  // not an ordinary child: nothing happens
    EXPECT_EQ(inner->getParent(), owner);
    // No child carries tag 7, so the list keeps its single entry.
    owner->removeProtectedChildByTag(7);
    EXPECT_EQ(owner->getProtectedChildren().size(), 1u);

    owner->removeProtectedChildByTag(42);
    EXPECT_EQ(owner->getProtectedChildren().size(), 0u);
    EXPECT_EQ(owner->getProtectedChildByTag(42), nullptr);
}

TEST_F(ProtectedNodeTest, ChildWithAParentIsRefused) {
    Node* elsewhere = Node::create();
    Node* child = Node::create();
    elsewhere->addChild(child);
    ProtectedNode* owner = ProtectedNode::create();
    owner->addProtectedChild(child);
    EXPECT_EQ(child->getParent(), elsewhere);
    EXPECT_TRUE(owner->getProtectedChildren().empty());
    // Null is ignored too, leaving the list empty rather than holding a null entry.
    owner->addProtectedChild(nullptr);
    EXPECT_TRUE(owner->getProtectedChildren().empty());
}

TEST_F(ProtectedNodeTest, LifeCycleReachesProtectedChildren) {
    ProtectedNode* owner = ProtectedNode::create();
    Node* before = Node::create();
    // Added while the owner is not running, so this child starts only when onEnter is passed on to
    // it.
    owner->addProtectedChild(before);
    owner->onEnter();
    EXPECT_TRUE(before->isRunning());

    Node* late = Node::create();
    owner->addProtectedChild(late);  // added to a running node: enters at once
    EXPECT_TRUE(late->isRunning());

    owner->onExit();
    EXPECT_FALSE(before->isRunning());
    EXPECT_FALSE(late->isRunning());

    // Running again, so that the removal itself has to stop the child.
    owner->onEnter();
    // The test's own reference keeps the child readable after the owner lets go of it; the release
    // below balances it.
    late->retain();
    owner->removeProtectedChild(late, true);
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(late->getParent(), nullptr);
    late->release();
    owner->onExit();
}

TEST_F(ProtectedNodeTest, CleanupStopsProtectedChildrenTimers) {
    ProtectedNode* owner = ProtectedNode::create();
    Node* inner = Node::create();
    owner->addProtectedChild(inner);
    inner->schedule([](float) {}, "tick");
    // Shows the timer was registered, so its absence later is the work of cleanup.
    EXPECT_TRUE(inner->isScheduled("tick"));
    owner->cleanup();
    EXPECT_FALSE(inner->isScheduled("tick"));
}

TEST_F(ProtectedNodeTest, ProtectedChildrenAlwaysTakeTheOpacityAndColour) {
    ProtectedNode* owner = ProtectedNode::create();
    Node* ordinary = Node::create();
    Node* inner = Node::create();
    owner->addChild(ordinary);
    owner->addProtectedChild(inner);
    // The values below must reach the protected child with cascading off, so the default is
    // checked first.
    ASSERT_FALSE(owner->isCascadeOpacityEnabled());

    owner->updateDisplayedOpacity(128);
    EXPECT_EQ(owner->getDisplayedOpacity(), 128);
    EXPECT_EQ(inner->getDisplayedOpacity(), 128);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);

    owner->updateDisplayedColor(Color3B(255, 0, 128));
    EXPECT_EQ(inner->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(ordinary->getDisplayedColor(), Color3B(255, 255, 255));

    // Only with cascading on does the ordinary child follow: it goes from 255 to 64.
    owner->setCascadeOpacityEnabled(true);
    owner->updateDisplayedOpacity(64);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 64);
    owner->setCascadeOpacityEnabled(false);  // everyone back to full
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);
    EXPECT_EQ(inner->getDisplayedOpacity(), 255);

    // The protected child was last seen at 255, 0, 128; switching cascading on and off again must
    // return it to white.
    owner->setCascadeColorEnabled(true);
    owner->setCascadeColorEnabled(false);
    EXPECT_EQ(inner->getDisplayedColor(), Color3B(255, 255, 255));
}

TEST_F(ProtectedNodeTest, CameraMaskReachesProtectedChildrenWhenApplied) {
    ProtectedNode* owner = ProtectedNode::create();
    Node* inner = Node::create();
    Node* grandChild = Node::create();
    inner->addChild(grandChild);
    owner->addProtectedChild(inner);
    // Without the second argument set, the child keeps its mask of 1; with it, 4 travels down to
    // the grandchild as well.
    owner->setCameraMask(4, false);
    EXPECT_EQ(inner->getCameraMask(), 1);
    owner->setCameraMask(4, true);
    EXPECT_EQ(inner->getCameraMask(), 4);
    EXPECT_EQ(grandChild->getCameraMask(), 4);
}

TEST_F(ProtectedNodeTest, DestroyingTheNodeReleasesItsProtectedChildren) {
    Node* inner = Node::create();
    inner->retain();
    {
        ProtectedNode* owner = ProtectedNode::create();
        owner->addProtectedChild(inner);
        EXPECT_EQ(inner->getReferenceCount(), 3u);  // the pool, the test, the owner
        // The pool held the owner's only reference, so the owner is destroyed here. For the child,
        // the pool's and the owner's references go, taking the count from 3 to 1.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The child outlives its owner, so a parent pointer left set would dangle.
    EXPECT_EQ(inner->getParent(), nullptr);
    EXPECT_EQ(inner->getReferenceCount(), 1u);
    inner->release();
}

TEST_F(ProtectedNodeTest, ScriptHostThatHandlesTheLifeCycleSkipsTheNativeOne) {
    Node* inner = Node::create();  // made before the host: native only
    std::vector<int> actions;
    ScriptEngineManager::getInstance()->setScriptEngine(new testing::NodeEventScriptHost(&actions));
    ProtectedNode* owner = ProtectedNode::create();
    owner->addProtectedChild(inner);
    owner->onEnter();
    owner->onEnterTransitionDidFinish();
    owner->onExitTransitionDidStart();
    owner->onExit();
    owner->cleanup();
    // The manager is shared by the whole process, so the host is taken out before the checks and
    // later tests run without it.
    ScriptEngineManager::getInstance()->removeScriptEngine();
    EXPECT_EQ(actions, (std::vector<int>{kNodeOnEnter, kNodeOnEnterTransitionDidFinish, kNodeOnExitTransitionDidStart,
                                         kNodeOnExit, kNodeOnCleanup}));
    EXPECT_FALSE(owner->isRunning());
    EXPECT_FALSE(inner->isRunning());
}

// What a person sees: a protected background under an ordinary child.
TEST(ProtectedNodeRenderTest, ProtectedBackgroundDrawsUnderOrdinaryChildren) {
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* scene = Scene::create();
    ProtectedNode* owner = ProtectedNode::create();
    owner->addProtectedChild(LayerColor::create(Color4B(255, 0, 0, 255), 64, 64), -1);
    owner->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 32, 64), 1);
    scene->addChild(owner);
    harness.run(scene);
    // The green layer covers x from 0 to 31, so x = 10 shows it over the red; x = 50 lies beyond
    // it and shows the protected background.
    EXPECT_EQ(harness.pixel(10, 30), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(harness.pixel(50, 30), (Rgba{255, 0, 0, 255}));
}

}  // namespace protected_node_test
}  // namespace mosaic
