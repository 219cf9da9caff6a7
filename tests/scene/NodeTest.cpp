/*
 * Checks a node tree's visit order, life cycle, local matrix, lookups, camera masks and opacity.
 * Most cases build a small tree of recorder nodes that append their steps to the fixture's one
 * log, drive it with a visit, a scene render or life-cycle calls, and compare the whole log with
 * the expected sequence. Because all the nodes of a case write to the same log, it shows the order
 * between nodes as well as what happened. Cases with several stages clear it in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/DirectorTeardown.h"

namespace mosaic {
namespace node_test {

// A node that logs its draw and life-cycle steps as "<name>.<step>".
class NodeTestRecorder : public Node {
public:
    // The autorelease pool holds the new node, so a test that clears the pool must have given it
    // another holder first. The log must outlive the node, since even the destructor writes to it.
    static NodeTestRecorder* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new NodeTestRecorder(name, log);
        node->autorelease();
        return node;
    }
    // Marks the moment the last reference goes, which lets a test tell a child that was merely
    // detached from one that was freed.
    ~NodeTestRecorder() override { note("gone"); }
    void draw(Renderer*, const Mat4&, uint32_t) override {
        // Logged before the hook runs, so whatever the hook causes follows this node's draw:
        // "a.draw", then "b.cleanup".
        note("draw");
        if (_onDraw) _onDraw();
    }
    // A step of the test run by the draw (detaching or adding nodes).
    void setOnDraw(std::function<void()> onDraw) { _onDraw = std::move(onDraw); }
    void onEnter() override {
        // Each life-cycle override logs before calling the base, which passes the step on to the
        // children. That is why "P.enter" stands before "early.enter" in the expected logs.
        note("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterDone");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }

private:
    NodeTestRecorder(std::string name, std::vector<std::string>* log) : _label(std::move(name)), _log(log) {}
    void note(const char* step) { _log->push_back(_label + "." + step); }
    std::string _label;
    // Borrowed from the test and never freed here.
    std::vector<std::string>* _log;
    std::function<void()> _onDraw;
};

class NodeTest : public ::testing::Test {
protected:
    // The cases reach the director's renderer without a GL context, so its
    // program cache holds programs that never compiled: a later case with a
    // real view must not inherit them.
    void TearDown() override { testing::endSharedDirector(); }
    std::vector<std::string> log;
};

TEST_F(NodeTest, DrawOrderIsNegativeChildrenSelfThenTheRestByArrival) {
    auto* parent = NodeTestRecorder::create("P", &log);
    auto* first = NodeTestRecorder::create("first", &log);
    auto* negative = NodeTestRecorder::create("neg", &log);
    auto* second = NodeTestRecorder::create("second", &log);
    parent->addChild(first, 0);
    parent->addChild(negative, -1);
    parent->addChild(second, 0);
    // P was never entered, so adding the children logged no enter steps and the log holds draws
    // alone.
    parent->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"neg.draw", "P.draw", "first.draw", "second.draw"}));

    // The same z again changes nothing; a reorder moves the child behind its equals.
    log.clear();
    first->setLocalZOrder(0);
    parent->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"neg.draw", "P.draw", "first.draw", "second.draw"}));
    log.clear();
    parent->reorderChild(first, 0);
    parent->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"neg.draw", "P.draw", "second.draw", "first.draw"}));
}

// A draw that changes its parent's children during the visit: what the
// visit then draws, and that a child freed before its turn is never touched
// (under the sanitizers a read of it is reported).
struct VisitChangeCase {
    const char* name;
    // List them by ascending z: the expectation for the second visit is built in this order and
    // not sorted.
    std::vector<std::pair<std::string, int>> children;  // of P: name, local z, in order
    // Must be "P" or the name of one of the children, since it is looked up with at(), which
    // throws on an unknown key.
    std::string drawer;                                 // whose draw changes P's children
    // Removed in this order, which is also the order of their cleanup steps in the log.
    std::vector<std::string> removes;                   // taken out with cleanup, held by nothing else
    bool addsLate;                                      // the drawer adds "late" to P
    // Holds the cleanup and gone steps of removed children as well as the draws.
    std::vector<std::string> expected;                  // the log of one visit
};

// Takes the log and the teardown from NodeTest and adds only the parameter.
class NodeVisitChangeTest : public NodeTest, public ::testing::WithParamInterface<VisitChangeCase> {};

TEST_P(NodeVisitChangeTest, TheVisitDrawsWhatIsStillAttached) {
    const VisitChangeCase& c = GetParam();
    auto* parent = NodeTestRecorder::create("P", &log);
    // Keeps P alive when the pool is cleared below; the release at the end of the test pairs with
    // it.
    parent->retain();
    // Plain pointers that hold no reference: the entry of a freed child dangles, so after the
    // first visit only names are used.
    std::map<std::string, NodeTestRecorder*> nodes{{"P", parent}};
    for (const auto& [name, z] : c.children) {
        nodes[name] = NodeTestRecorder::create(name, &log);
        parent->addChild(nodes[name], z);
    }
    // Only the parent holds the children from here on.
    PoolManager::getInstance()->getCurrentPool()->clear();
    nodes.at(c.drawer)->setOnDraw([&] {
        // With the pool cleared, the parent's list held the last reference to a child that is not
        // being drawn, so it is freed here, before the next sibling's turn. No exit steps are
        // logged, as P is not running.
        for (const std::string& name : c.removes) parent->removeChild(nodes.at(name), true);
        if (c.addsLate) {
            auto* late = NodeTestRecorder::create("late", &log);
            // At z -10 the new child sorts before every other one, although P's negative children
            // have already had their turn in this visit.
            parent->addChild(late, -10);
        }
        nodes.at(c.drawer)->setOnDraw(nullptr);
    });
    parent->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(log, c.expected);

    // The next visit draws the children as they are now.
    std::vector<std::string> next;
    // "late" comes first because its z of -10 is below that of any child in the cases.
    if (c.addsLate) next.push_back("late.draw");
    for (const auto& [name, z] : c.children) {
        // Surviving children with negative z are drawn before P; the second loop adds those from
        // zero up after it.
        if (z < 0 && std::find(c.removes.begin(), c.removes.end(), name) == c.removes.end()) {
            next.push_back(name + ".draw");
        }
    }
    next.push_back("P.draw");
    for (const auto& [name, z] : c.children) {
        if (z >= 0 && std::find(c.removes.begin(), c.removes.end(), name) == c.removes.end()) {
            next.push_back(name + ".draw");
        }
    }
    log.clear();
    parent->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(log, next);
    parent->release();
}

// In "ItselfAndTheNext", a's draw removes a and then b, yet "b.gone" comes before "a.gone": b is
// freed on removal, while a stays alive until its own draw is over. The negative case removes one
// child on each side of P, so both halves of the walk are covered.
INSTANTIATE_TEST_SUITE_P(
    Draws, NodeVisitChangeTest,
    mosaic_params::Values(
        VisitChangeCase{"ALaterSibling", {{"a", 0}, {"b", 0}, {"c", 0}}, "a", {"b"}, false,
                        {"P.draw", "a.draw", "b.cleanup", "b.gone", "c.draw"}},
        VisitChangeCase{"ItselfAndTheNext", {{"a", 0}, {"b", 0}, {"c", 0}}, "a", {"a", "b"}, false,
                        {"P.draw", "a.draw", "a.cleanup", "b.cleanup", "b.gone", "a.gone", "c.draw"}},
        VisitChangeCase{"AnEarlierSibling", {{"a", 0}, {"b", 0}, {"c", 0}}, "b", {"a"}, false,
                        {"P.draw", "a.draw", "b.draw", "a.cleanup", "a.gone", "c.draw"}},
        VisitChangeCase{"NegativesAndTheRestFromANegative", {{"n1", -2}, {"n2", -1}, {"a", 0}, {"b", 1}}, "n1",
                        {"n2", "a"}, false,
                        {"n1.draw", "n2.cleanup", "n2.gone", "a.cleanup", "a.gone", "P.draw", "b.draw"}},
        VisitChangeCase{"FromTheParentsOwnDraw", {{"n", -1}, {"a", 0}, {"b", 0}}, "P", {"a"}, false,
                        {"n.draw", "P.draw", "a.cleanup", "a.gone", "b.draw"}},
        VisitChangeCase{"EveryChild", {{"a", 0}, {"b", 0}}, "P", {"a", "b"}, false,
                        {"P.draw", "a.cleanup", "a.gone", "b.cleanup", "b.gone"}},
        VisitChangeCase{"AnAddedChildWaitsForTheNextFrame", {{"a", 0}, {"b", 0}}, "a", {}, true,
                        {"P.draw", "a.draw", "b.draw"}}),
    [](const ::testing::TestParamInfo<VisitChangeCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, HiddenNodeSkipsItsSubtreeButAHiddenNegativeChildKeepsTheOrder) {
    auto* parent = NodeTestRecorder::create("P", &log);
    auto* hiddenNegative = NodeTestRecorder::create("neg", &log);
    auto* child = NodeTestRecorder::create("child", &log);
    auto* grandchild = NodeTestRecorder::create("grand", &log);
    parent->addChild(hiddenNegative, -5);
    parent->addChild(child, 1);
    child->addChild(grandchild);
    hiddenNegative->setVisible(false);
    child->setVisible(false);
    // "grand" is visible itself but hangs under a hidden child, so it must not appear. The hidden
    // child at z -5 must not keep P from drawing in its place.
    parent->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"P.draw"}));
}

TEST_F(NodeTest, AddingToARunningParentEntersTheChildAndRemovingExitsIt) {
    auto* parent = NodeTestRecorder::create("P", &log);
    parent->retain();
    parent->onEnter();
    auto* early = NodeTestRecorder::create("early", &log);
    // Added between the parent's two enter steps: "early" enters at once, but gets its enterDone
    // only when the parent does. "late", added after both, gets the two together.
    parent->addChild(early);
    parent->onEnterTransitionDidFinish();
    auto* late = NodeTestRecorder::create("late", &log);
    parent->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"P.enter", "early.enter", "P.enterDone", "early.enterDone",
                                             "late.enter", "late.enterDone"}));
    EXPECT_TRUE(late->isRunning());

    log.clear();
    // Keeps "late" valid for the checks after its removal. The count is read after this retain, so
    // the only change measured is the parent's reference.
    late->retain();
    const unsigned int heldBefore = late->getReferenceCount();
    // Passing false leaves out the cleanup step; the removal of "early" below passes true and logs
    // it after the exit.
    parent->removeChild(late, false);
    EXPECT_EQ(log, (std::vector<std::string>{"late.exitStart", "late.exit"}));
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_EQ(late->getReferenceCount(), heldBefore - 1) << "the parent let go of it";
    late->release();

    log.clear();
    parent->removeAllChildrenWithCleanup(true);
    // There is no "early.gone", because the pool has not been cleared and still holds the node.
    EXPECT_EQ(log, (std::vector<std::string>{"early.exitStart", "early.exit", "early.cleanup"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The parent was entered by hand, so it is taken out of the running state by hand before its
    // release.
    parent->onExit();
    parent->release();
}

TEST_F(NodeTest, LocalMatrixPlacesTheAnchorAtThePosition) {
    Node* node = Node::create();
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setContentSize(Size(100, 50));
    node->setPosition(10, 20);
    node->setScale(2);
    const Mat4& m = node->getNodeToParentTransform();
    // The anchor is at (50, 25) in the node's own space, or (100, 50) once scaled by 2. The
    // translation is the position less that: 10 - 100 = -90 and 20 - 50 = -30.
    EXPECT_NEAR(m.m[12], -90.0f, 1e-4f);
    EXPECT_NEAR(m.m[13], -30.0f, 1e-4f);
    Vec4 anchor;
    // With w = 1 the translation applies: 2 × 50 - 90 = 10 and 2 × 25 - 30 = 20, which is the
    // position.
    m.transformVector(Vec4(50, 25, 0, 1), &anchor);
    EXPECT_NEAR(anchor.x, 10.0f, 1e-4f);
    EXPECT_NEAR(anchor.y, 20.0f, 1e-4f);

    // The position now places the unscaled node's corner, but scaling is still about the anchor:
    // 10 + 50 - 100 = -40 and 20 + 25 - 50 = -5. At scale 1 the anchor terms cancel and the
    // position itself remains.
    node->ignoreAnchorPointForPosition(true);
    EXPECT_NEAR(node->getNodeToParentTransform().m[12], -40.0f, 1e-4f);
    EXPECT_NEAR(node->getNodeToParentTransform().m[13], -5.0f, 1e-4f);
    node->setScale(1);
    EXPECT_NEAR(node->getNodeToParentTransform().m[12], 10.0f, 1e-4f);
    EXPECT_NEAR(node->getNodeToParentTransform().m[13], 20.0f, 1e-4f);
}

TEST_F(NodeTest, SceneAnswersGetSceneForItsDescendantsOnly) {
    Scene* scene = Scene::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    scene->addChild(child);
    child->addChild(grandchild);
    // A scene does not count as its own ancestor, so it answers null for itself.
    EXPECT_EQ(scene->getScene(), nullptr);
    EXPECT_EQ(child->getScene(), scene);
    EXPECT_EQ(grandchild->getScene(), scene);
    Node* loose = Node::create();
    loose->addChild(Node::create());
    // This child has a parent, but the top of its tree is no Scene.
    EXPECT_EQ(loose->getChildren().at(0)->getScene(), nullptr);
}

TEST_F(NodeTest, CameraMaskDecidesTheOwnDrawOnlyDuringACameraPass) {
    auto* parent = NodeTestRecorder::create("P", &log);
    auto* child = NodeTestRecorder::create("child", &log);
    parent->addChild(child);
    // The false keeps the mask from reaching the child, which is already attached and has to stay
    // visible to the default camera.
    parent->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1), false);
    Scene* scene = Scene::create();
    scene->addChild(parent);
    scene->retain();
    scene->onEnter();
    // The default camera sees flag DEFAULT only: the parent's own draw is
    // skipped, its child (mask 1) still draws.
    scene->render(Director::getInstance()->getRenderer());
    EXPECT_EQ(log, (std::vector<std::string>{"P.enter", "child.enter", "child.draw"}));
    // The visiting camera must be unset once rendering ends, or later visits outside a camera pass
    // would still be filtered by mask.
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
    log.clear();
    scene->onExit();
    scene->release();
}

TEST_F(NodeTest, NamesTagsAndEnumeration) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* enemy1 = Node::create();
    Node* enemy2 = Node::create();
    a->setName("a");
    enemy1->setName("enemy1");
    enemy2->setName("enemy2");
    root->addChild(a, 0, 7);
    a->addChild(enemy1);
    root->addChild(enemy2, 0, "enemy2");
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByName("enemy2"), enemy2);
    EXPECT_EQ(root->getChildByName("nobody"), nullptr);

    std::vector<Node*> found;
    // The leading "//" searches all depths and the rest is a regular expression. Returning false
    // lets the search go on. The direct child enemy2 is found before enemy1, which sits one level
    // deeper under "a".
    root->enumerateChildren("//enemy.*", [&found](Node* n) {
        found.push_back(n);
        return false;
    });
    EXPECT_EQ(found, (std::vector<Node*>{enemy2, enemy1}));
    found.clear();
    // Without "//" the path is followed level by level from root: first "a", then its child
    // "enemy1".
    root->enumerateChildren("a/enemy1", [&found](Node* n) {
        found.push_back(n);
        return false;
    });
    EXPECT_EQ(found, (std::vector<Node*>{enemy1}));
    found.clear();
    root->enumerateChildren("[unclosed", [&found](Node* n) {
        found.push_back(n);
        return false;
    });
    EXPECT_TRUE(found.empty()) << "an invalid pattern matches nothing";
    EXPECT_EQ(a->getDescription(), "<Node | Tag = 7>");
}

TEST_F(NodeTest, CascadingOpacity) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // The child's own opacity is still full, so it shows the parent's 128 unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(100);
    // Own opacity times the parent's, over 255: 100 × 128 / 255 is about 50.2, cut to 50.
    EXPECT_EQ(child->getDisplayedOpacity(), 50);
    parent->setCascadeOpacityEnabled(false);
    // Cascading changes only the displayed value; the child's own 100 was kept and shows again
    // once the parent stops passing its opacity down.
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
}

}  // namespace node_test
}  // namespace mosaic
