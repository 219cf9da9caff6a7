/*
 * Checks what a transition, the director and the two scenes owe one another. The first tests drive
 * the director frame by frame and read the scenes' callbacks from a shared log: their order, how
 * often each comes, and when input is given back. The next ones build trees of nodes, shown parts
 * and transitions and check that a link is refused exactly when it would make a node draw itself,
 * with a graph kept by the test as the judge. The last ones cover a start without a running scene
 * and the size of the tile grid.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "actions/TransitionTestSupport.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/TransitionMoveIn.h"
#include "engine/actions/TransitionRotoZoom.h"
#include "engine/actions/TransitionScene.h"
#include "engine/actions/TransitionTurnOffTiles.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ProtectedNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace transition_scene_test {

using mosaic::Color4B;
using mosaic::testing::TransitionLogScene;
using mosaic::testing::TransitionStage;

// Each test starts with A running, B made but not shown, and an empty log. The fixture has its own
// references to both scenes, so a test may still ask them things after the director has dropped
// them.
class TransitionSceneLifeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        stage.runRedThenBlue(&log, a, b);
        log.clear();
    }
    void TearDown() override {
        mosaic::safeRelease(a);
        mosaic::safeRelease(b);
    }
    // Input reaches listeners: the dispatcher is on and holds none.
    bool inputTaken() const {
        const auto* dispatcher = stage.director()->getEventDispatcher();
        return dispatcher->isEnabled() && !dispatcher->isInputHeld();
    }

    // Above the stage on purpose: it is then destroyed later, and the scenes can log while the
    // stage ends.
    std::vector<std::string> log;
    TransitionStage stage{64, 48};
    TransitionLogScene* a = nullptr;
    TransitionLogScene* b = nullptr;
};

TEST_F(TransitionSceneLifeCycle, ReplaceCallsEachStepOnceAndCleansTheOutScene) {
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(0.25f, b));
    stage.frames(2);
    // Started: the out scene was told it is leaving, the in scene entered.
    EXPECT_EQ(log, (std::vector<std::string>{"A.exitStart", "B.enter"}));
    EXPECT_FALSE(inputTaken());
    // Being told to leave does not stop A. Both scenes run for as long as the transition does, and
    // A's exit comes with the hand-over.
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    ASSERT_GT(stage.framesUntilRunning(b), 0);
    stage.frames(1);
    EXPECT_EQ(a->count(".exitStart"), 1);
    EXPECT_EQ(a->count(".exit"), 1);
    EXPECT_EQ(a->count(".cleanup"), 1);
    EXPECT_EQ(b->count(".enter"), 1);
    EXPECT_EQ(b->count(".enterDone"), 1);
    // B passes from the transition to the director without leaving the stage in between; an exit
    // here would mean it had been stopped and started again.
    EXPECT_EQ(b->count(".exit"), 0);
    EXPECT_TRUE(inputTaken());
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(a->isRunning());
}

TEST_F(TransitionSceneLifeCycle, TouchesReachNoListenerUntilTheHandOver) {
    int touched = 0;
    auto* listener = mosaic::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touched](mosaic::Touch*, mosaic::Event*) {
        ++touched;
        // Claims the touch, so the listener also gets the end of it.
        return true;
    };
    // A fixed-priority listener hears every touch the dispatcher delivers,
    // whatever scene runs.
    stage.director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // Sends the begin and the end together, so the id is free again when the second tap uses it.
    auto tap = [this] {
        const intptr_t id = 1;
        float x = 20;
        float y = 20;
        stage.harness.view()->injectTouches(mosaic::TouchPhase::BEGAN, 1, &id, &x, &y);
        stage.harness.view()->injectTouches(mosaic::TouchPhase::ENDED, 1, &id, &x, &y);
    };
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(0.5f, b));
    stage.frames(10);
    tap();
    // The frame gives a touch that waits for the next turn its chance to arrive, so the 0 below
    // means it was held back and not just late.
    stage.frames(1);
    EXPECT_EQ(touched, 0);
    ASSERT_GT(stage.framesUntilRunning(b), 0);
    stage.frames(1);
    tap();
    stage.frames(1);
    EXPECT_EQ(touched, 1);
    // A fixed-priority listener is tied to no node, so no scene's end removes it, and its lambda
    // refers to a local variable that is about to go.
    stage.director()->getEventDispatcher()->removeEventListener(listener);
}

// A replace asked for while a transition runs (from a timer or an action)
// waits for the transition to land: its in scene arrives whole and then
// leaves, and the scene asked for enters, each callback once.
TEST_F(TransitionSceneLifeCycle, AReplaceWhileATransitionRunsEntersItsSceneAfterTheHandOver) {
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(1.0f, b));
    stage.frames(10);
    // Makes sure the move is really acting on B. Otherwise finding no actions on B at the end
    // would prove nothing.
    ASSERT_GT(b->getNumberOfRunningActions(), 0);
    TransitionLogScene* c = TransitionStage::coloured("C", Color4B(0, 255, 0, 255), &log);
    stage.director()->replaceScene(c);
    // 1 s at 60 frames a second, with room for the hand-over frames.
    expectAskedForSceneLanded(stage, a, b, c, 90);
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(b->getNumberOfRunningActions(), 0) << "the move no longer holds the in scene";
    EXPECT_TRUE(inputTaken());
}

TEST_F(TransitionSceneLifeCycle, ReplacingATransitionByItsInSceneKeepsThatSceneRunning) {
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(1.0f, b));
    stage.frames(10);
    // B is now the in scene of the running transition and also the scene asked for, so it must not
    // be taken for a scene that is being left.
    stage.director()->replaceScene(b);
    ASSERT_GT(stage.framesUntilRunning(b, 90), 0);
    stage.frames(1);
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(b->count(".enter"), 1);
    EXPECT_EQ(b->count(".enterDone"), 1);
    // A cleanup stops a node's actions and timers, which must not happen to a scene that goes on
    // running.
    EXPECT_EQ(b->count(".cleanup"), 0);
    EXPECT_EQ(a->count(".cleanup"), 1);
}

TEST_F(TransitionSceneLifeCycle, ATransitionReplacedBeforeItShowsLeavesItsInSceneAlone) {
    // At 10 s it far outlasts the test, so it can only be missing at the end if something stopped
    // it.
    b->runAction(mosaic::RotateBy::create(10.0f, 90.0f));
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(1.0f, b));
    // No frame runs between the two calls, so the first transition is dropped before it has
    // entered, and it must not clean up a scene it has not yet taken over.
    stage.director()->replaceScene(mosaic::TransitionMoveInR::create(0.2f, b));
    ASSERT_GT(stage.framesUntilRunning(b, 30), 0);
    EXPECT_EQ(b->count(".cleanup"), 0);
    // The 0.2 s move has ended by now, so the one action left is the rotation started above.
    EXPECT_EQ(b->getNumberOfRunningActions(), 1) << "its own action still runs";
}

TEST_F(TransitionSceneLifeCycle, PushKeepsTheOutSceneForAPop) {
    stage.director()->pushScene(mosaic::TransitionMoveInR::create(0.25f, b));
    ASSERT_GT(stage.framesUntilRunning(b), 0);
    stage.frames(1);
    EXPECT_EQ(a->count(".exit"), 1);
    // A stays on the director's stack below B. A cleanup would strip it of the actions and timers
    // it needs when it comes back.
    EXPECT_EQ(a->count(".cleanup"), 0);
    EXPECT_TRUE(inputTaken());

    stage.director()->popScene();
    ASSERT_GT(stage.framesUntilRunning(a), 0);
    // A comes back without a transition of its own, so whatever the way out did to it must have
    // been undone before this point.
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getPosition(), mosaic::Vec2(0, 0));
    EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(a->getRotation(), 0.0f);
}

TEST_F(TransitionSceneLifeCycle, FinishResetsWhatTheActionsLeftOnTheInScene) {
    // The roto-zoom leaves the in scene turned by -720 degrees.
    stage.director()->replaceScene(mosaic::TransitionRotoZoom::create(0.2f, b));
    ASSERT_GT(stage.framesUntilRunning(b), 0);
    EXPECT_FLOAT_EQ(b->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(b->getPosition(), mosaic::Vec2(0, 0));
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(a->isVisible()) << "the out scene is shown again after the hand-over";
}

TEST_F(TransitionSceneLifeCycle, ZeroDurationEndsWithinAFewFrames) {
    auto* transition = mosaic::TransitionMoveInL::create(0.0f, b);
    ASSERT_NE(transition, nullptr);
    // The zero is kept as given and not raised to some minimum, so the code that works out the
    // progress has to cope with a duration of 0.
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.0f);
    stage.director()->replaceScene(transition);
    const int frames = stage.framesUntilRunning(b, 10);
    // Switch in, progress 0, progress 1 and finish, swap, switch out.
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 5);
    EXPECT_TRUE(inputTaken());
}

TEST_F(TransitionSceneLifeCycle, TheRunningSceneIsNoIncomingScene) {
    // A is running and would be the out scene as well. The create answers null here as it does for
    // a missing scene, so callers have to test the result.
    EXPECT_EQ(mosaic::TransitionMoveInL::create(1.0f, a), nullptr);
    EXPECT_EQ(mosaic::TransitionMoveInL::create(1.0f, nullptr), nullptr);
}

TEST_F(TransitionSceneLifeCycle, BaseOrderDrawsTheInSceneOnTop) {
    auto* transition = mosaic::TransitionScene::create(1.0f, b);
    ASSERT_NE(transition, nullptr);
    // Kinds may choose otherwise: the slide from the left and the forward page turn put the in
    // scene below.
    EXPECT_TRUE(transition->isInSceneOnTop());
    EXPECT_EQ(transition->getInScene(), b);
}

// Made while A runs, a transition shows A: linked below A, below a node of
// A or below B (its in scene), on every road, it would draw, enter and exit
// itself inside itself for ever; below another scene it is a node as any.
TEST_F(TransitionSceneLifeCycle, ATransitionIsNoNodeOfTheScenesItShows) {
    auto* transition = mosaic::TransitionMoveInL::create(0.25f, b);
    ASSERT_NE(transition, nullptr);
    transition->retain();  // past the frames' pools
    mosaic::Node* inA = mosaic::Node::create();
    a->addChild(inA);
    auto* protectedInB = mosaic::ProtectedNode::create();
    b->addChild(protectedInB);
    // The counter belongs to the class and not to one node, so it is compared with its value from
    // before the attempts.
    const size_t refusals = mosaic::Node::nodeDepthRefusals();
    // Five ways to the same loop: directly below A, deeper in A, below B, as a protected child
    // inside B, and by linking to the parent without addChild. Each must be refused and counted
    // once, which gives the + 5.
    a->addChild(transition);
    inA->addChild(transition);
    b->addChild(transition);
    protectedInB->addProtectedChild(transition);
    transition->linkToParent(inA);
    EXPECT_EQ(transition->getParent(), nullptr);
    EXPECT_EQ(mosaic::Node::nodeDepthRefusals(), refusals + 5);
    EXPECT_STREQ(mosaic::Node::linkRefusedText(), mosaic::Node::kCycleRefusedText);
    // Draws the trees after the refusals. Had one of the links been kept, drawing A would come
    // back to A.
    stage.frames(2);
    EXPECT_TRUE(a->isRunning());

    mosaic::Scene* other = mosaic::Scene::create();
    other->addChild(transition);
    EXPECT_EQ(transition->getParent(), other);
    transition->release();
}

// What a node draws besides its children, each a kind of node that
// shows another tree and the setter a script calls: a grid its target, a
// clipping node its stencil, a render texture its sprite (a transition's
// scenes, given at its making, are the generator's own step).
struct ShownPart {
    const char* name;
    mosaic::Node* (*make)();
    // Must be asked before set, because the sprite row casts its argument without checking it.
    bool (*takes)(const mosaic::Node* tree);  // the setter's type
    mosaic::Node* (*get)(mosaic::Node* self);
    // Gives no answer of its own, so a refusal shows in get, which then still returns the earlier
    // tree.
    void (*set)(mosaic::Node* self, mosaic::Node* tree);
};

bool anyNode(const mosaic::Node*) {
    return true;
}
bool aSprite(const mosaic::Node* tree) {
    return dynamic_cast<const mosaic::Sprite*>(tree);
}

// The order of the rows matters to the seeded test, which numbers its node kinds as kPart + row. A
// new row joins that test without further changes.
const ShownPart kShownParts[] = {
    {"grid target", [] { return static_cast<mosaic::Node*>(mosaic::NodeGrid::create()); }, anyNode,
     [](mosaic::Node* n) { return static_cast<mosaic::NodeGrid*>(n)->getTarget(); },
     [](mosaic::Node* n, mosaic::Node* t) { static_cast<mosaic::NodeGrid*>(n)->setTarget(t); }},
    {"stencil", [] { return static_cast<mosaic::Node*>(mosaic::ClippingNode::create()); }, anyNode,
     [](mosaic::Node* n) { return static_cast<mosaic::ClippingNode*>(n)->getStencil(); },
     [](mosaic::Node* n, mosaic::Node* t) {
         static_cast<mosaic::ClippingNode*>(n)->setStencil(t);
     }},
    {"render texture's sprite",
     [] { return static_cast<mosaic::Node*>(mosaic::RenderTexture::create(8, 8)); }, aSprite,
     [](mosaic::Node* n) -> mosaic::Node* {
         return static_cast<mosaic::RenderTexture*>(n)->getSprite();
     },
     [](mosaic::Node* n, mosaic::Node* t) {
         // Good for null and for trees that aSprite has accepted; another kind of node must not
         // get here.
         static_cast<mosaic::RenderTexture*>(n)->setSprite(static_cast<mosaic::Sprite*>(t));
     }},
};

// Nodes, protected nodes, sprites, scenes, transitions and every kind of
// kShownParts linked, unlinked, aimed and shown in a seeded order (none
// below the running scene, so none runs): each link, part and scene given
// is refused exactly when the oracle's graph of what draws what would then
// hold a loop, and what each node draws is what the graph reaches.
TEST_F(TransitionSceneLifeCycle, SeededLinksPartsAndScenesRefuseExactlyTheDrawLoops) {
    using mosaic::Node;
    const size_t parts = std::size(kShownParts);
    // kPart has to stay last: it and the numbers after it stand for the rows of kShownParts, so 5,
    // 6 and 7 are the grid, the clipping node and the render texture.
    enum Kind { kNode, kProtected, kSprite, kScene, kTransition, kPart };
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // This generator gives the same numbers for a seed on every platform. The choices are
        // taken with % and not with a standard distribution, whose results differ between
        // libraries, so the seed and step in a failure message can be replayed.
        std::mt19937 random(seed);
        std::vector<Node*> nodes;
        std::vector<int> kinds;              // a Kind, or kPart + the part's row
        std::vector<mosaic::Scene*> scenes;  // what a transition may show
        for (size_t i = 0; i < 16; ++i) {
            // Five plain kinds and three parts make eight, so the 16 nodes are two of each.
            const int kind = static_cast<int>(i % (kPart + parts));
            Node* node = nullptr;
            if (kind == kNode) node = Node::create();
            if (kind == kProtected) node = mosaic::ProtectedNode::create();
            if (kind == kSprite) node = mosaic::Sprite::create();
            if (kind == kScene) node = mosaic::Scene::create();
            // Shows B, with the running A as its out scene. Neither is in `nodes`, so no step
            // below links anything to them and they are end points in the graph.
            if (kind == kTransition) node = mosaic::TransitionScene::create(1.0f, b);
            if (kind >= kPart) node = kShownParts[kind - kPart].make();
            ASSERT_NE(node, nullptr);
            // A node without a parent has no other lasting owner, and the steps below keep
            // unlinking nodes.
            node->retain();
            nodes.push_back(node);
            kinds.push_back(kind);
            if (kind == kScene || kind == kTransition)
                scenes.push_back(static_cast<mosaic::Scene*>(node));
        }
        // The oracle: each node's child links and what it shows besides.
        std::map<const Node*, std::multiset<const Node*>> draws;
        // Tells how a linked node was added, since a protected child has to be removed by another
        // call than a plain one.
        std::map<const Node*, bool> isProtected;
        for (size_t i = 0; i < nodes.size(); ++i) {
            // Some nodes are made with children, such as a scene's camera, so the graph starts
            // from what the engine reports and not from nothing.
            for (Node* child : nodes[i]->getChildren()) draws[nodes[i]].insert(child);
            if (kinds[i] == kTransition) {
                auto* t = static_cast<mosaic::TransitionScene*>(nodes[i]);
                draws[t].insert({t->getInScene(), t->getOutScene()});
            }
            if (kinds[i] >= kPart) {
                // A part may be filled from the start; the graph needs that link, or the erase
                // when the part is set anew would find nothing.
                if (Node* shown = kShownParts[kinds[i] - kPart].get(nodes[i]))
                    draws[nodes[i]].insert(shown);
            }
        }
        // Walks the graph from `from` with a stack of its own. A node reaches itself at once, so
        // linking a node below itself counts as a loop, and `seen` keeps a subtree that several
        // nodes draw from being walked again.
        auto reaches = [&draws](const Node* from, const Node* to) {
            std::vector<const Node*> pending{from};
            std::set<const Node*> seen;
            while (!pending.empty()) {
                const Node* at = pending.back();
                pending.pop_back();
                if (at == to) return true;
                if (!seen.insert(at).second) continue;
                for (const Node* next : draws[at]) pending.push_back(next);
            }
            return false;
        };
        auto pick = [&](const std::vector<Node*>& among) { return among[random() % among.size()]; };
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Three values in eight link and two unlink, so the trees tend to grow. 5 and 6 need a
            // certain kind of x; when x is another, they fall through with 7 to the question at
            // the end.
            const int op = static_cast<int>(random() % 8);
            Node* x = pick(nodes);
            Node* y = pick(nodes);
            const int kind = kinds[std::find(nodes.begin(), nodes.end(), x) - nodes.begin()];
            if (op < 3) {  // link y below x
                // Only nodes without a parent are linked, so a refusal below can be put down to a
                // loop.
                if (y->getParent()) continue;
                // Worked out before the engine is asked. x would come to draw y, so there is a
                // loop if y already draws x: with y above z and z above x, the link would close x,
                // y, z, x.
                const bool loop = reaches(y, x);
                const bool asProtected = kind == kProtected && random() % 2;
                if (asProtected)
                    static_cast<mosaic::ProtectedNode*>(x)->addProtectedChild(y);
                else
                    x->addChild(y);
                // y had no parent, so a parent other than x means that the link was refused.
                ASSERT_EQ(y->getParent() != x, loop) << "a link below a node it draws";
                if (!loop) {
                    draws[x].insert(y);
                    isProtected[y] = asProtected;
                }
            } else if (op < 5) {  // unlink
                Node* parent = y->getParent();
                if (!parent) continue;
                if (isProtected[y])
                    static_cast<mosaic::ProtectedNode*>(parent)->removeProtectedChild(y);
                else
                    y->removeFromParent();
                ASSERT_EQ(y->getParent(), nullptr);
                // Removes one entry by its iterator. Erasing by value would take out all equal
                // ones, and a grid may draw the same node twice, as its child and as its target.
                draws[parent].erase(draws[parent].find(y));
            } else if (op == 5 && kind >= kPart) {  // a shown part set anew
                const ShownPart& part = kShownParts[kind - kPart];
                SCOPED_TRACE(part.name);
                // One time in four the part is emptied, which cannot make a loop and has to be
                // accepted.
                Node* tree = random() % 4 ? y : nullptr;
                if (tree && !part.takes(tree)) continue;
                Node* before = part.get(x);
                const bool loop = tree && reaches(tree, x);
                part.set(x, tree);
                // A refused set must leave the part as it was, and not empty it.
                ASSERT_EQ(part.get(x), loop ? before : tree) << "a part that draws its node";
                if (!loop) {
                    // Old entry out, then new entry in: this also comes out right when the same
                    // tree is set again.
                    if (before) draws[x].erase(draws[x].find(before));
                    if (tree) draws[x].insert(tree);
                }
            } else if (op == 6 && kind == kTransition) {  // a transition's scene given anew
                auto* t = static_cast<mosaic::TransitionScene*>(x);
                // The list holds the transitions too, x among them, so a transition may be offered
                // itself or another transition as its in scene.
                mosaic::Scene* scene = scenes[random() % scenes.size()];
                const bool loop = reaches(scene, x);
                mosaic::Scene* before = t->getInScene();
                const bool given = t->initWithDuration(1.0f, scene);
                ASSERT_EQ(!given, loop) << "a transition shown a scene that draws it";
                ASSERT_EQ(t->getInScene(), given ? scene : before);
                if (given) {
                    // Only the in scene is exchanged in the graph. The out scene is still the
                    // running A, and its entry stays.
                    draws[x].erase(draws[x].find(before));
                    draws[x].insert(scene);
                }
            } else {  // what a node draws, asked of the engine
                // Compares the engine's answer with the graph for pairs that nobody is linking, so
                // knowledge gone stale after an unlink shows up even when no loop is tried.
                ASSERT_EQ(x->drawsInto(y), reaches(x, y));
            }
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            // Parts are emptied and links undone for all nodes before the first release, so that
            // no node is still held or shown by another when its turn comes.
            if (kinds[i] >= kPart) kShownParts[kinds[i] - kPart].set(nodes[i], nullptr);
            Node* parent = nodes[i]->getParent();
            if (parent && isProtected[nodes[i]])
                static_cast<mosaic::ProtectedNode*>(parent)->removeProtectedChild(nodes[i]);
            else if (parent)
                nodes[i]->removeFromParent();
        }
        for (Node* node : nodes) node->release();
    }
}

// Loops a seeded order seldom makes: each hides behind what the tree
// remembers of the levels below a node (a root that took a child before,
// a grid aimed while it had a parent) or behind a transition shown by
// another, and each is refused at its last link.
struct DrawLoopCase {
    const char* name;
    // Makes the loop's first links in `scene` and answers whether the last
    // one was refused.
    bool (*lastLinkRefused)(mosaic::Scene* scene);
};

// Takes the whole life-cycle fixture because the cases make transitions, which need a stage and
// take the running A as their out scene.
class TransitionDrawLoop : public TransitionSceneLifeCycle,
                           public ::testing::WithParamInterface<DrawLoopCase> {};

TEST_P(TransitionDrawLoop, TheLastLinkIsRefused) {
    mosaic::Scene* scene = mosaic::Scene::create();
    scene->retain();
    const size_t refusals = mosaic::Node::nodeDepthRefusals();
    EXPECT_TRUE(GetParam().lastLinkRefused(scene));
    // Exactly one more: the links before the last must have been accepted, so a case that is
    // refused too early fails here.
    EXPECT_EQ(mosaic::Node::nodeDepthRefusals(), refusals + 1);
    EXPECT_STREQ(mosaic::Node::linkRefusedText(), mosaic::Node::kCycleRefusedText);
    scene->removeAllChildren();
    scene->release();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, TransitionDrawLoop,
    mosaic_params::Values(DrawLoopCase{"aTransitionTakenByARootThatHadAChild",
                                       [](mosaic::Scene* scene) {
                                           // root has a child before it takes the transition, so
                                           // what the tree noted at the first child must be
                                           // brought up to date at the second. The last link would
                                           // close scene, inScene, root, transition, scene.
                                           auto* root = mosaic::Node::create();
                                           root->addChild(mosaic::Node::create());
                                           root->addChild(
                                               mosaic::TransitionScene::create(1.0f, scene));
                                           auto* inScene = mosaic::Node::create();
                                           scene->addChild(inScene);
                                           inScene->addChild(root);
                                           return root->getParent() == nullptr;
                                       }},
                          DrawLoopCase{"aGridAimedBelowARootThenTakenByItsTarget",
                                       [](mosaic::Scene* scene) {
                                           auto* root = mosaic::Node::create();
                                           auto* grid = mosaic::NodeGrid::create();
                                           root->addChild(grid);
                                           root->addChild(mosaic::Node::create());
                                           // The grid already has a parent when it is aimed, so
                                           // root has to learn that it now draws `scene` two
                                           // levels down. Taking root into `scene` would then
                                           // close the circle.
                                           grid->setTarget(scene);
                                           scene->addChild(root);
                                           return root->getParent() == nullptr;
                                       }},
                          DrawLoopCase{"aTransitionShownByOneItsSceneHolds",
                                       [](mosaic::Scene* scene) {
                                           // `scene` holds a transition that shows `shown`. Giving
                                           // `scene` to `shown` would close the loop through two
                                           // transitions, with no parent link at its end, so the
                                           // refusal is read from the answer of initWithDuration.
                                           auto* shown = mosaic::TransitionScene::create(
                                               1.0f, mosaic::Scene::create());
                                           scene->addChild(
                                               mosaic::TransitionScene::create(1.0f, shown));
                                           return !shown->initWithDuration(1.0f, scene);
                                       }}),
    [](const ::testing::TestParamInfo<DrawLoopCase>& info) {
        return std::string(info.param.name);
    });

TEST(TransitionSceneWithoutRunningScene, UsesAnEmptyOutScene) {
    std::vector<std::string> log;  // outlives the stage, whose end exits the scene
    TransitionStage stage(32, 32);
    if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    TransitionLogScene* b = TransitionStage::coloured("B", Color4B(0, 255, 0, 255), &log);
    ASSERT_EQ(stage.director()->getRunningScene(), nullptr);
    auto* transition = mosaic::TransitionMoveInB::create(0.1f, b);
    ASSERT_NE(transition, nullptr);
    // There is no scene to replace, so the transition itself is the first one the director runs,
    // and it must have an out scene of its own to start from.
    stage.director()->runWithScene(transition);
    ASSERT_GT(stage.framesUntilRunning(b), 0);
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(stage.director()->getEventDispatcher()->isInputHeld());
}

// A window size and the number of columns expected for it; the rows are the same for all windows.
struct TransitionGridCase {
    float width;
    float height;
    float columns;
};

class TransitionTileGrid : public ::testing::TestWithParam<TransitionGridCase> {};

// Columns are 12 x width / height as a whole number: 480 x 320 gives 18, 320 x 480 gives 8, and
// 1136 x 640 gives 21.3, which becomes 21. This keeps the tiles close to square.
TEST_P(TransitionTileGrid, TwelveRowsAndColumnsByAspect) {
    const TransitionGridCase& c = GetParam();
    const mosaic::Size grid = mosaic::transitionTileGridSize(mosaic::Size(c.width, c.height));
    EXPECT_FLOAT_EQ(grid.width, c.columns);
    EXPECT_FLOAT_EQ(grid.height, 12.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, TransitionTileGrid,
                         mosaic_params::Values(TransitionGridCase{480, 320, 18}, TransitionGridCase{320, 480, 8},
                                           TransitionGridCase{1136, 640, 21}, TransitionGridCase{64, 64, 12}));

}  // namespace transition_scene_test
