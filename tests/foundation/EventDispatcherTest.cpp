/*
 * Drives an event dispatcher through a director harness with a fake view and checks order,
 * pausing, removal, touch routing, reference counts and cost. Most tests file listeners that
 * append a tag to a shared log; fire empties the log, dispatches one custom event and returns what
 * ran, so an expectation reads as a delivery sequence. Listeners and nodes come from create calls
 * and are also held by the autorelease pool, so tests that compare reference counts first retain
 * what they read later and then clear the pool. Changes made inside a callback wait for the
 * outermost dispatch to end, which a large part of the tests probe. The last groups run random
 * sequences and count steps at growing sizes to bound the work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DirectorTestSupport.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventListenerAcceleration.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/EventListenerFocus.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerMouse.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {
namespace event_dispatcher_test {

using StringList = std::vector<std::string>;

// A director with a fake view and a running scene; the director's own
// dispatcher is the one under test, as nodes report to it.
class DispatcherSceneTest : public testing::DirectorHarness {
protected:
    // The base SetUp comes first because it provides the director. The ASSERT lines leave only
    // this function when they fail, so a derived SetUp has to test HasFatalFailure before it uses
    // dispatcher or scene.
    void SetUp() override {
        DirectorHarness::SetUp();
        dispatcher = director->getEventDispatcher();
        ASSERT_NE(dispatcher, nullptr);
        ASSERT_TRUE(dispatcher->isEnabled());
        scene = Scene::create();
        // Our own reference, given back in TearDown, keeps this pointer usable in tests that clear
        // the autorelease pool halfway.
        scene->retain();
        director->runWithScene(scene);
        // The scene is checked as the running one only after a tick. Nodes added to it from then
        // on are running at once, so listeners filed on them start unpaused.
        tick();
        ASSERT_EQ(director->getRunningScene(), scene);
        ASSERT_TRUE(scene->isRunning());
    }

    // Gives back the reference taken in SetUp while the director still exists, then lets the
    // harness take the director down.
    void TearDown() override {
        safeRelease(scene);
        DirectorHarness::TearDown();
    }

    // The returned pointer is borrowed: the parent keeps the node alive. Siblings with equal z
    // values are drawn in the order added, so the node added last is the first to receive an
    // event.
    Node* addNode(Node* parent, int localZ = 0, float globalZ = 0.0f) {
        Node* node = Node::create();
        parent->addChild(node, localZ);
        node->setGlobalZOrder(globalZ);
        return node;
    }

    // A custom listener that writes `tag` into the log.
    EventListenerCustom* recorder(const std::string& eventName, const std::string& tag,
                                  std::function<void(EventCustom*)> extra = nullptr) {
        // The tag and the extra callback are captured by value and so outlive the caller's
        // arguments. The tag is logged before extra runs, which is why a nested dispatch started
        // in extra shows up after its outer listener in the log.
        return EventListenerCustom::create(eventName, [this, tag, extra](EventCustom* event) {
            log.push_back(tag);
            if (extra) extra(event);
        });
    }

    // Files a recorder by number: negative priorities run before the scene graph and positive ones
    // after it. Priority 0 is refused by the dispatcher, so a listener passed with 0 would come
    // back unregistered.
    EventListenerCustom* addFixed(const std::string& eventName, int priority, const std::string& tag,
                                  std::function<void(EventCustom*)> extra = nullptr) {
        EventListenerCustom* listener = recorder(eventName, tag, std::move(extra));
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    // Files a recorder by node. It is paused from the start if the node is not running, so it logs
    // nothing until the node enters the scene or its listeners are resumed.
    EventListenerCustom* addOnNode(const std::string& eventName, Node* node, const std::string& tag,
                                   std::function<void(EventCustom*)> extra = nullptr) {
        EventListenerCustom* listener = recorder(eventName, tag, std::move(extra));
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Must not be called from inside a callback, as it would wipe the log of the dispatch in
    // progress; callbacks use dispatchCustomEvent instead. The log is returned as a copy, so a
    // later fire leaves an earlier result intact.
    StringList fire(const std::string& eventName) {
        log.clear();
        dispatcher->dispatchCustomEvent(eventName);
        return log;
    }

    // Borrowed from the director, so TearDown does not release it.
    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    // Filled by the recorders in the order they run. Tests that dispatch an event object directly
    // instead of calling fire have to clear it themselves.
    StringList log;
};

// ---- order ------------------------------------------------------------------------

struct DispatchOrderCase {
    const char* name;
    // Takes the base fixture because DispatchOrderTest is declared further down; ORDER_BUILDER
    // casts it to the derived class.
    std::function<void(DispatcherSceneTest&)> build;
    StringList expected;
};

// Makes the protected helpers of the base public, since the builder lambdas live outside the class
// and could not call them otherwise.
class DispatchOrderTest : public DispatcherSceneTest, public ::testing::WithParamInterface<DispatchOrderCase> {
public:
    // The builders reach the fixture's helpers through these.
    using DispatcherSceneTest::addFixed;
    using DispatcherSceneTest::addNode;
    using DispatcherSceneTest::addOnNode;
    using DispatcherSceneTest::dispatcher;
    using DispatcherSceneTest::scene;
};

// The builder runs after SetUp, so its nodes join a running scene. The first dispatch has to sort
// the fresh listeners, while the second walks lists that are sorted already; both must give the
// same sequence.
TEST_P(DispatchOrderTest, ListenersRunInDocumentedOrder) {
    GetParam().build(*this);
    EXPECT_EQ(fire("order"), GetParam().expected);
    // A second dispatch without changes keeps the order.
    EXPECT_EQ(fire("order"), GetParam().expected);
}

// The cast down is valid because the test passes its own object, whose type derives from
// DispatchOrderTest. Commas in a body must stand inside parentheses: braces do not shield them
// from the preprocessor, so a declaration such as two pointers in one statement would split the
// macro argument.
#define ORDER_BUILDER(body) [](DispatcherSceneTest & base) { auto& t = static_cast<DispatchOrderTest&>(base); body; }

// Expected lists follow one rule: negative fixed priorities ascending, then nodes from the last
// drawn to the first, then positive priorities ascending. In the first case -5 leads, B comes
// before A because b was added later, and 3 ends the list. In the second, a at global z 1 beats
// both nodes at 0, and of those c is drawn over its parent b, which gives A, C, B.
const DispatchOrderCase kDispatchOrderCases[] = {
    {"FixedAroundSceneGraph", ORDER_BUILDER({
         Node* a = t.addNode(t.scene);
         Node* b = t.addNode(t.scene);
         t.addFixed("order", 3, "f3");
         t.addOnNode("order", a, "A");
         t.addFixed("order", -5, "f-5");
         t.addOnNode("order", b, "B");
     }),
     {"f-5", "B", "A", "f3"}},
    {"HigherGlobalZFirstWhateverTheTree", ORDER_BUILDER({
         Node* a = t.addNode(t.scene, 0, 1.0f);
         Node* b = t.addNode(t.scene);
         Node* c = t.addNode(b);
         t.addOnNode("order", a, "A");
         t.addOnNode("order", b, "B");
         t.addOnNode("order", c, "C");
     }),
     {"A", "C", "B"}},
    {"NegativeGlobalZLast", ORDER_BUILDER({
         Node* a = t.addNode(t.scene, 0, -1.0f);
         Node* b = t.addNode(t.scene);
         t.addOnNode("order", a, "A");
         t.addOnNode("order", b, "B");
     }),
     {"B", "A"}},
    {"ChildrenBelowZeroDrawBeforeTheirParent", ORDER_BUILDER({
         Node* parent = t.addNode(t.scene);
         Node* front = t.addNode(parent, 0);
         Node* back = t.addNode(parent, -1);
         t.addOnNode("order", back, "back");
         t.addOnNode("order", parent, "parent");
         t.addOnNode("order", front, "front");
     }),
     {"front", "parent", "back"}},
    {"LocalZOrderAmongSiblings", ORDER_BUILDER({
         Node* high = t.addNode(t.scene, 5);
         Node* low = t.addNode(t.scene, 0);
         t.addOnNode("order", high, "high");
         t.addOnNode("order", low, "low");
     }),
     {"high", "low"}},
    {"FixedPrioritiesAscending", ORDER_BUILDER({
         t.addFixed("order", 7, "7");
         t.addFixed("order", -1, "-1");
         t.addFixed("order", 2, "2");
         t.addFixed("order", -9, "-9");
     }),
     {"-9", "-1", "2", "7"}},
    {"NodesOutsideTheSceneComeLast", ORDER_BUILDER({
         Node* inside = t.addNode(t.scene);
         Node* outside = Node::create();  // kept alive by the pool until the test ends
         t.addOnNode("order", outside, "outside");
         t.dispatcher->resumeEventListenersForTarget(outside);
         t.addOnNode("order", inside, "inside");
         t.addFixed("order", 1, "f1");
     }),
     {"inside", "outside", "f1"}},
};

#undef ORDER_BUILDER

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DispatchOrderTest, mosaic_params::ValuesIn(kDispatchOrderCases),
                         [](const ::testing::TestParamInfo<DispatchOrderCase>& info) {
                             return std::string(info.param.name);
                         });

// A z change after a dispatch must make the dispatcher rank the nodes again, although no listener
// was added or removed in between.
TEST_F(DispatcherSceneTest, ReorderingANodeReordersItsListeners) {
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    addOnNode("order", a, "A");
    addOnNode("order", b, "B");
    EXPECT_EQ(fire("order"), (StringList{"B", "A"}));
    // Both nodes had local z 0 and b was drawn last. With a at 2 it is drawn over b and its
    // listener moves to the front.
    a->setLocalZOrder(2);
    EXPECT_EQ(fire("order"), (StringList{"A", "B"}));
    // Global z outranks local z: b at global 3 runs ahead of a, whose local 2 counts only among
    // nodes of equal global z.
    b->setGlobalZOrder(3.0f);
    EXPECT_EQ(fire("order"), (StringList{"B", "A"}));
}

// Switching the dispatcher off must lose the events but not the knowledge that a node moved;
// otherwise the order after switching on again would still be the old B, A.
TEST_F(DispatcherSceneTest, DisabledDispatcherDropsEventsAndKeepsDirtyNodes) {
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    addOnNode("order", a, "A");
    addOnNode("order", b, "B");
    EXPECT_EQ(fire("order"), (StringList{"B", "A"}));

    dispatcher->setEnabled(false);
    a->setGlobalZOrder(5.0f);  // recorded as a dirty node
    EXPECT_TRUE(fire("order").empty());
    EventKeyboard key(EventKeyboard::KeyCode::KEY_A, true);
    // No keyboard listener is filed here; the call only has to return quietly while the dispatcher
    // is off.
    dispatcher->dispatchEvent(&key);

    dispatcher->setEnabled(true);
    // The events sent while disabled are not delivered late: the log holds this one dispatch, in
    // the order that follows from a at global z 5.
    EXPECT_EQ(fire("order"), (StringList{"A", "B"}));
}

TEST_F(DispatcherSceneTest, ListenerOnANodeThatIsNotRunningWaitsForResume) {
    Node* detached = Node::create();
    // Filing succeeds on a node outside the scene, but the listener starts paused. Registered and
    // paused are separate states, and delivery needs the first without the second.
    EventListenerCustom* listener = addOnNode("order", detached, "detached");
    EXPECT_TRUE(listener->isRegistered());
    EXPECT_TRUE(listener->isPaused());
    EXPECT_TRUE(fire("order").empty());

    scene->addChild(detached);  // entering the running scene resumes it
    EXPECT_FALSE(listener->isPaused());
    EXPECT_EQ(fire("order"), (StringList{"detached"}));

    // Pausing the node pauses its listeners without unfiling them, so resume brings the listener
    // back with no new registration.
    detached->pause();
    EXPECT_TRUE(fire("order").empty());
    detached->resume();
    EXPECT_EQ(fire("order"), (StringList{"detached"}));

    // The listener's own enabled flag is a further condition beside pausing: the node is running
    // and resumed here, yet nothing is delivered.
    listener->setEnabled(false);
    EXPECT_TRUE(fire("order").empty());
}

// Filing on a running node resumes the node's whole set, so the first listener comes back although
// nobody called resume. Two listeners on one node run in the order they were filed.
TEST_F(DispatcherSceneTest, AddingToAPausedRunningNodeResumesAllItsListeners) {
    Node* node = addNode(scene);
    addOnNode("order", node, "first");
    node->pause();
    EXPECT_TRUE(fire("order").empty());
    addOnNode("order", node, "second");
    EXPECT_EQ(fire("order"), (StringList{"first", "second"}));
}

// The second argument decides whether a call reaches the subtree. Node pausing is not involved:
// the calls go straight to the dispatcher, so the nodes themselves keep running.
TEST_F(DispatcherSceneTest, RecursivePauseAndRemovalReachChildren) {
    Node* parent = addNode(scene);
    Node* child = addNode(parent);
    addOnNode("order", parent, "parent");
    addOnNode("order", child, "child");
    dispatcher->pauseEventListenersForTarget(parent, true);
    EXPECT_TRUE(fire("order").empty());
    dispatcher->resumeEventListenersForTarget(parent, true);
    EXPECT_EQ(fire("order"), (StringList{"child", "parent"}));
    // Without recursion the child keeps its listener even though it hangs below the parent.
    dispatcher->removeEventListenersForTarget(parent, false);
    EXPECT_EQ(fire("order"), (StringList{"child"}));
    // The parent has no listener of its own left at this point; the recursive removal still has to
    // descend and find the child's.
    dispatcher->removeEventListenersForTarget(parent, true);
    EXPECT_TRUE(fire("order").empty());
    EXPECT_FALSE(dispatcher->hasEventListener("order"));
}

// The listener at -1 stops the event, so -2 has already run, while the node's listener and the one
// at 4 are cut off. Stopping therefore ends the later phases too, not just the negative one.
TEST_F(DispatcherSceneTest, StoppingEndsTheWalk) {
    Node* a = addNode(scene);
    addFixed("stop", -1, "f-1", [](EventCustom* e) { e->stopPropagation(); });
    addFixed("stop", -2, "f-2");
    addOnNode("stop", a, "A");
    addFixed("stop", 4, "f4");
    EXPECT_EQ(fire("stop"), (StringList{"f-2", "f-1"}));

    // An event stopped before the dispatch reaches one listener at most, and
    // the dispatch does not clear the flag.
    log.clear();
    // Dispatched by hand because fire builds its own event, which could not be stopped beforehand
    // or inspected afterwards.
    EventCustom stopped("stop");
    stopped.stopPropagation();
    dispatcher->dispatchEvent(&stopped);
    EXPECT_EQ(log, (StringList{"f-2"}));
    EXPECT_TRUE(stopped.isStopped());
}

TEST_F(DispatcherSceneTest, CurrentTargetIsTheListenersNode) {
    Node* a = addNode(scene);
    std::vector<Node*> targets;
    auto note = [&targets](EventCustom* e) { targets.push_back(e->getCurrentTarget()); };
    addOnNode("target", a, "A", note);
    // The fixed listener runs after the node's on purpose: the null it sees proves that the target
    // of the previous listener is not left behind on the event.
    addFixed("target", 2, "f2", note);
    fire("target");
    EXPECT_EQ(targets, (std::vector<Node*>{a, nullptr}));
}

// ---- changes from inside callbacks -------------------------------------------------

TEST_F(DispatcherSceneTest, ListenerAddedInsideACallbackMissesTheCurrentEvent) {
    Node* a = addNode(scene);
    // Guards against filing the two late listeners again on the second dispatch, which would
    // lengthen the expected list.
    bool added = false;
    addFixed("grow", -1, "first", [&](EventCustom*) {
        if (added) return;
        added = true;
        addFixed("grow", 2, "late");
        addOnNode("grow", a, "lateA");
    });
    EXPECT_EQ(fire("grow"), (StringList{"first"}));
    // Both additions are in place now and sorted by phase, not by filing time: lateA belongs to a
    // node and so runs before late at priority 2, though late was filed first.
    EXPECT_EQ(fire("grow"), (StringList{"first", "lateA", "late"}));
}

TEST_F(DispatcherSceneTest, ListenerRemovedInsideACallbackIsSkippedAndReleasedAtTheEnd) {
    // Because b is added after a, B would run before A. The remover at -2 runs ahead of both
    // victims, so neither has been called when it is taken away.
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    EventListenerCustom* victim = addFixed("shrink", -1, "victim");
    EventListenerCustom* victimB = addOnNode("shrink", b, "B");
    // Our own references keep both victims readable after the dispatcher has let go of them.
    victim->retain();
    victimB->retain();
    addOnNode("shrink", a, "A");
    addFixed("shrink", -2, "remover", [&](EventCustom*) {
        dispatcher->removeEventListener(victim);
        dispatcher->removeEventListener(victimB);
    });
    unsigned int heldDuringDispatch = 0;
    // Reads the count late in the same dispatch, after the removal. The victim is skipped by then
    // but still referenced, because the walk may yet pass over its entry.
    addFixed("shrink", 3, "f3", [&](EventCustom*) { heldDuringDispatch = victim->getReferenceCount(); });
    // Drops the pool's references, so from here on a count is ours plus the dispatcher's and
    // nothing else.
    PoolManager::getInstance()->getCurrentPool()->clear();

    EXPECT_EQ(fire("shrink"), (StringList{"remover", "A", "f3"}));
    EXPECT_EQ(heldDuringDispatch, 2u);  // still the dispatcher's until the end
    EXPECT_EQ(victim->getReferenceCount(), 1u);
    EXPECT_EQ(victimB->getReferenceCount(), 1u);
    // Removal has to reset the listener's own state as well, so that it could be filed again: no
    // registration, and no link to the former node.
    EXPECT_FALSE(victim->isRegistered());
    EXPECT_EQ(victimB->getAssociatedNode(), nullptr);
    EXPECT_EQ(fire("shrink"), (StringList{"remover", "A", "f3"}));
    victim->release();
    victimB->release();
}

TEST_F(DispatcherSceneTest, ListenerAddedAndRemovedInOneDispatchNeverRuns) {
    // Doubles as the guard: once set, the callback returns early, so the second dispatch adds
    // nothing.
    EventListenerCustom* ghost = nullptr;
    addFixed("flash", 1, "first", [&](EventCustom*) {
        if (ghost) return;
        ghost = addFixed("flash", 2, "ghost");
        ghost->retain();
        EXPECT_EQ(ghost->getReferenceCount(), 3u);  // ours, the pool's, the pending addition's
        // The listener was never filed, just queued, so the removal has to find it among the
        // pending additions and drop that entry with its reference.
        dispatcher->removeEventListener(ghost);
    });
    EXPECT_EQ(fire("flash"), (StringList{"first"}));
    EXPECT_EQ(fire("flash"), (StringList{"first"}));
    EXPECT_FALSE(ghost->isRegistered());
    // With the pool's reference gone, a count of 1 means the pending addition's was given back and
    // ours is the last.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(ghost->getReferenceCount(), 1u);
    ghost->release();
}

// The end of the inner dispatch must not file the waiting listener, because the outer walk is
// still going. The first fire therefore logs outer and inner alone, and the next dispatch of
// inner, started from idle, finds both listeners in priority order 1, 5.
TEST_F(DispatcherSceneTest, NestedDispatchAppliesChangesOnlyAtTheOutermostEnd) {
    int depth = 0;
    addFixed("outer", 1, "outer", [&](EventCustom*) {
        ++depth;
        addFixed("inner", 5, "added-in-outer");
        dispatcher->dispatchCustomEvent("inner");
        --depth;
    });
    addFixed("inner", 1, "inner");
    EXPECT_EQ(fire("outer"), (StringList{"outer", "inner"}));
    EXPECT_EQ(fire("inner"), (StringList{"inner", "added-in-outer"}));
}

// Removing one listener twice during a dispatch must erase and release it once.
struct DoubleRemovalCase {
    const char* name;
    bool victimOnNode;            // a scene-graph listener instead of a fixed one
    bool victimInDispatchedId;    // filed under the event being dispatched
    // Runs inside a callback of the dispatched event and receives the dispatcher, the victim and
    // the node the victim may be filed on.
    std::function<void(EventDispatcher*, EventListener*, Node*)> removeTwice;
    StringList victimIdAfterwards;  // what the victim's id still reaches
};

class DoubleRemovalTest : public DispatcherSceneTest, public ::testing::WithParamInterface<DoubleRemovalCase> {};

// The count tells the story: 3 is our two references plus the dispatcher's, and 2 means one
// release. A second release would leave 1, which the check catches without the object being
// destroyed.
TEST_P(DoubleRemovalTest, ReleasesExactlyOnce) {
    const DoubleRemovalCase& c = GetParam();
    Node* node = addNode(scene);
    // The id elsewhere has no dispatch running on its own list, so these cases check that removal
    // there also copes with a dispatch of another id being open.
    const std::string victimId = c.victimInDispatchedId ? "twice" : "elsewhere";
    EventListenerCustom* victim = c.victimOnNode ? addOnNode(victimId, node, "victim") : addFixed(victimId, 2, "victim");
    // Two references of our own, so a double release cannot free it and the
    // count shows the fault.
    victim->retain();
    victim->retain();
    // Takes away the pool's reference, so that the counts below depend only on this test and the
    // dispatcher.
    PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_EQ(victim->getReferenceCount(), 3u);

    // At -1 the remover precedes a victim at fixed priority 2 as well as one on a node, so the
    // victim must not appear in the log.
    addFixed("twice", -1, "remover", [&](EventCustom*) { c.removeTwice(dispatcher, victim, node); });
    StringList seen = fire("twice");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "victim"), 0);
    EXPECT_EQ(victim->getReferenceCount(), 2u);
    EXPECT_FALSE(victim->isRegistered());
    // Where the victim shared the dispatched id and the remover survived, this runs the remover
    // once more and so also removes a victim that is already unregistered.
    EXPECT_EQ(fire(victimId), c.victimIdAfterwards);

    // Still usable: filed again and removed again while idle.
    dispatcher->addEventListenerWithFixedPriority(victim, 7);
    EXPECT_EQ(victim->getReferenceCount(), 3u);
    dispatcher->removeEventListener(victim);
    // The second call finds the listener unregistered and must leave the count at our two.
    dispatcher->removeEventListener(victim);
    EXPECT_EQ(victim->getReferenceCount(), 2u);
    victim->release();
    victim->release();
}

// The last column follows from who is left on the victim's id. A victim on the dispatched id
// leaves the remover behind, unless the whole id was removed; a victim filed elsewhere was alone
// there, so its list is empty.
const DoubleRemovalCase kDoubleRemovalCases[] = {
    {"SameCallTwice", false, true, [](EventDispatcher* d, EventListener* l, Node*) {
         d->removeEventListener(l);
         d->removeEventListener(l);
     }, {"remover"}},
    {"SameCallTwiceOtherId", false, false, [](EventDispatcher* d, EventListener* l, Node*) {
         d->removeEventListener(l);
         d->removeEventListener(l);
     }, {}},
    // Removing the id takes the remover too.
    {"ByIdThenDirectly", false, true, [](EventDispatcher* d, EventListener* l, Node*) {
         d->removeCustomEventListeners("twice");
         d->removeEventListener(l);
     }, {}},
    {"DirectlyThenByIdOtherId", false, false, [](EventDispatcher* d, EventListener* l, Node*) {
         d->removeEventListener(l);
         d->removeEventListenersForListenerID("elsewhere");
     }, {}},
    {"SceneGraphDirectlyThenByNode", true, true, [](EventDispatcher* d, EventListener* l, Node* n) {
         d->removeEventListener(l);
         // Reaches the victim through its node after it has been removed directly, so the node's
         // own record must not lead to a second release.
         d->removeEventListenersForTarget(n);
         d->removeEventListener(l);
     }, {"remover"}},
    {"SceneGraphByNodeThenDirectlyOtherId", true, false, [](EventDispatcher* d, EventListener* l, Node* n) {
         d->removeEventListenersForTarget(n);
         d->removeEventListener(l);
     }, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DoubleRemovalTest, mosaic_params::ValuesIn(kDoubleRemovalCases),
                         [](const ::testing::TestParamInfo<DoubleRemovalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DispatcherSceneTest, RemovedThenReAddedDuringADispatchIsFiledOnce) {
    // The listener moves from fixed priority 2 to this node within one dispatch, so the old entry
    // and the new filing exist side by side until the dispatch ends.
    Node* node = addNode(scene);
    EventListenerCustom* phoenix = addFixed("rise", 2, "phoenix");
    phoenix->retain();
    bool done = false;
    addFixed("rise", -1, "remover", [&](EventCustom*) {
        // Keeps the exchange to the first dispatch; without it the second would take phoenix away
        // again before its turn.
        if (done) return;
        done = true;
        dispatcher->removeEventListener(phoenix);
        dispatcher->addEventListenerWithSceneGraphPriority(phoenix, node);  // back, now by node
    });
    StringList first = fire("rise");
    // The old entry is removed and the new filing waits, so phoenix misses this event from both
    // sides.
    EXPECT_EQ(std::count(first.begin(), first.end(), "phoenix"), 0);
    EXPECT_EQ(fire("rise"), (StringList{"remover", "phoenix"}));
    EXPECT_EQ(phoenix->getAssociatedNode(), node);
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Our reference plus one from the dispatcher. If the old entry's reference were kept, or the
    // listener filed twice, this would read 3.
    EXPECT_EQ(phoenix->getReferenceCount(), 2u);
    dispatcher->removeEventListener(phoenix);
    EXPECT_EQ(phoenix->getReferenceCount(), 1u);
    EXPECT_TRUE(fire("rise") == (StringList{"remover"}));
    phoenix->release();
}

// A nested dispatch sorts the fixed list while a removed listener is still in
// it; once that listener is purged, the split between negative and positive
// priorities must follow.
TEST_F(DispatcherSceneTest, NegativePhaseStaysWithinNegativePrioritiesAfterNestedSortAndPurge) {
    Node* a = addNode(scene);
    // Stands between M and P by priority: the fixed list is -2, -1, 3 with two negative entries
    // until this one is purged.
    EventListenerCustom* doomed = addFixed("split", -1, "L");
    bool nested = false;
    addFixed("split", -2, "M", [&](EventCustom*) {
        // The nested dispatch calls M again; returning here keeps it from recursing without end.
        if (nested) return;
        nested = true;
        dispatcher->removeEventListener(doomed);
        dispatcher->dispatchCustomEvent("split");
    });
    addFixed("split", 3, "P");
    addOnNode("split", a, "S");
    // The outer M logs itself and starts the nested walk, which logs M, S and P while L is
    // skipped. The outer walk then goes on past L and logs S and P.
    EXPECT_EQ(fire("split"), (StringList{"M", "M", "S", "P", "S", "P"}));
    // After the purge the list is -2, 3 with one negative entry. With a split still at 2, P would
    // run in the negative phase, ahead of S.
    EXPECT_EQ(fire("split"), (StringList{"M", "S", "P"}));
}

// Unlike the case before, no positive listener follows. After the purge the fixed list holds M
// alone, so a split still at 2 would make the negative phase read beyond its end.
TEST_F(DispatcherSceneTest, NegativePhaseNeverRunsPastTheEndAfterNestedSortAndPurge) {
    Node* a = addNode(scene);
    EventListenerCustom* doomed = addFixed("edge", -1, "L");
    bool nested = false;
    addFixed("edge", -2, "M", [&](EventCustom*) {
        if (nested) return;
        nested = true;
        dispatcher->removeEventListener(doomed);
        dispatcher->dispatchCustomEvent("edge");
    });
    addOnNode("edge", a, "S");
    EXPECT_EQ(fire("edge"), (StringList{"M", "M", "S", "S"}));
    EXPECT_EQ(fire("edge"), (StringList{"M", "S"}));
}

// ---- removal by kind and all -------------------------------------------------------

TEST_F(DispatcherSceneTest, RemoveAllKeepsTheInternalIds) {
    // The ids that removeAllEventListeners passes over. The listeners on them must survive and
    // still be called, not merely stay listed.
    const StringList internal = {"event_come_to_foreground", "event_come_to_background", "event_renderer_recreated"};
    for (const std::string& id : internal) addFixed(id, 1, id);
    addFixed("plain", 1, "plain");
    // A listener of another kind, so that the wipe is checked for more than custom events.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode, Event*) { log.push_back("key"); };
    dispatcher->addEventListenerWithFixedPriority(keys, 1);

    dispatcher->removeAllEventListeners();
    for (const std::string& id : internal) {
        EXPECT_TRUE(dispatcher->hasEventListener(id)) << id;
        EXPECT_EQ(fire(id), StringList{id});
    }
    EXPECT_FALSE(dispatcher->hasEventListener("plain"));
    EXPECT_TRUE(fire("plain").empty());
    // The key event is dispatched directly and does not go through fire, so the log is emptied by
    // hand.
    log.clear();
    EventKeyboard press(EventKeyboard::KeyCode::KEY_A, true);
    dispatcher->dispatchEvent(&press);
    EXPECT_TRUE(log.empty());

    // Still removable one by one.
    dispatcher->removeCustomEventListeners("event_come_to_foreground");
    EXPECT_FALSE(dispatcher->hasEventListener("event_come_to_foreground"));
}

// The wiper queues a listener and then removes everything, itself included. Its own callback still
// finishes, and the queued listener must be dropped rather than filed when the dispatch ends.
TEST_F(DispatcherSceneTest, RemoveAllDuringADispatchAlsoDropsPendingAdditions) {
    EventListenerCustom* pending = nullptr;
    addFixed("wipe", 1, "wiper", [&](EventCustom*) {
        pending = addFixed("wipe", 2, "pending");
        // Lets the test read the listener's state after the pool has been cleared.
        pending->retain();
        dispatcher->removeAllEventListeners();
    });
    EXPECT_EQ(fire("wipe"), (StringList{"wiper"}));
    EXPECT_FALSE(dispatcher->hasEventListener("wipe"));
    // Shows that the callback ran at all, before the pointer is used.
    ASSERT_NE(pending, nullptr);
    EXPECT_FALSE(pending->isRegistered());
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Only our reference is left, so the queue's was given back along with the entry.
    EXPECT_EQ(pending->getReferenceCount(), 1u);
    pending->release();
}

struct RemoveKindCase {
    // Passed to removeEventListenersOfKind. Some kinds have no id that the call removes, and these
    // are paired with a null id.
    EventListener::Type kind;
    const char* removedId;  // null: nothing goes
};

class RemoveKindTest : public DispatcherSceneTest, public ::testing::WithParamInterface<RemoveKindCase> {};

// One listener of each sort is filed, all at priority 1, and then one kind is removed. The loop
// checks all of them, so a call that took too much fails as surely as one that took nothing.
TEST_P(RemoveKindTest, RemovesOnlyThatKindsId) {
    auto* oneByOne = EventListenerTouchOneByOne::create();
    // A one-by-one listener without a began callback counts as unavailable and would not be filed,
    // which would spoil the check for the surviving listeners.
    oneByOne->onTouchBegan = [](Touch*, Event*) { return false; };
    auto* allAtOnce = EventListenerTouchAllAtOnce::create();
    allAtOnce->onTouchesBegan = [](const std::vector<Touch*>&, Event*) {};
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
    auto* focus = EventListenerFocus::create();
    focus->onFocusChanged = [](ui::Widget*, ui::Widget*) {};
    std::vector<EventListener*> all = {oneByOne,
                                       allAtOnce,
                                       keyboard,
                                       EventListenerMouse::create(),
                                       EventListenerAcceleration::create(nullptr),
                                       focus,
                                       EventListenerCustom::create("custom", [](EventCustom*) {})};
    for (EventListener* listener : all) dispatcher->addEventListenerWithFixedPriority(listener, 1);

    dispatcher->removeEventListenersOfKind(GetParam().kind);
    for (EventListener* listener : all) {
        // The null test has to come first: a string must not be compared with a null character
        // pointer.
        bool shouldGo = GetParam().removedId && listener->getListenerID() == GetParam().removedId;
        EXPECT_EQ(listener->isRegistered(), !shouldGo) << listener->getListenerID();
        EXPECT_EQ(dispatcher->hasEventListener(listener->getListenerID()), !shouldGo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RemoveKindTest,
    mosaic_params::Values(RemoveKindCase{EventListener::Type::TOUCH_ONE_BY_ONE, "__cc_touch_one_by_one"},
                      RemoveKindCase{EventListener::Type::TOUCH_ALL_AT_ONCE, "__cc_touch_all_at_once"},
                      RemoveKindCase{EventListener::Type::KEYBOARD, "__cc_keyboard"},
                      RemoveKindCase{EventListener::Type::MOUSE, "__cc_mouse"},
                      RemoveKindCase{EventListener::Type::ACCELERATION, "__cc_acceleration"},
                      RemoveKindCase{EventListener::Type::FOCUS, nullptr},
                      RemoveKindCase{EventListener::Type::CUSTOM, nullptr},
                      RemoveKindCase{EventListener::Type::UNKNOWN, nullptr}));

// ---- registration rules ------------------------------------------------------------

TEST_F(DispatcherSceneTest, RegistrationRefusals) {
    // Unavailable listeners are ignored.
    auto* noBegan = EventListenerTouchOneByOne::create();
    // Only the moved callback is set. Without onTouchBegan the listener could never claim a touch,
    // and filing it is refused.
    noBegan->onTouchMoved = [](Touch*, Event*) {};
    dispatcher->addEventListenerWithFixedPriority(noBegan, 1);
    EXPECT_FALSE(noBegan->isRegistered());

    // Priority 0 would be a scene-graph listener without a node.
    EventListenerCustom* zero = recorder("rules", "zero");
    dispatcher->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());
    // The same listener is tried by node with a null node. Both refusals leave it unregistered, so
    // the first attempt does not block or alter the second.
    dispatcher->addEventListenerWithSceneGraphPriority(zero, nullptr);
    EXPECT_FALSE(zero->isRegistered());

    // Filing a registered listener a second time is ignored.
    EventListenerCustom* once = addFixed("rules", 1, "once");
    // Taken after the first filing. Two refused filings must leave the count, the priority 1 and
    // the single delivery as they are, although one of them uses the other way of filing.
    unsigned int count = once->getReferenceCount();
    dispatcher->addEventListenerWithFixedPriority(once, 2);
    dispatcher->addEventListenerWithSceneGraphPriority(once, addNode(scene));
    EXPECT_EQ(once->getReferenceCount(), count);
    EXPECT_EQ(once->getFixedPriority(), 1);
    EXPECT_EQ(fire("rules"), (StringList{"once"}));

    // A custom listener without a callback comes back unregistered.
    EventListenerCustom* empty = dispatcher->addCustomEventListener("rules", nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isRegistered());
    EventListenerCustom* full = dispatcher->addCustomEventListener("rules", [this](EventCustom*) { log.push_back("full"); });
    EXPECT_TRUE(full->isRegistered());
    // Filing through addCustomEventListener puts the listener at fixed priority 1, hence after the
    // scene graph.
    EXPECT_EQ(full->getFixedPriority(), 1);
}

// Lets tests read which lists of an id wait for sorting.
class EventDispatcherInspector : public EventDispatcher {
public:
    // An id without an entry reads as 0, the same as an entry with nothing to sort, so tests need
    // not care whether the dispatcher erases or resets it.
    int dirtyFlags(const std::string& id) const {
        auto it = _priorityDirtyFlagMap.find(id);
        return it == _priorityDirtyFlagMap.end() ? 0 : it->second;
    }
};

TEST(EventDispatcherPriorityTest, SetPriorityReordersAndSameValueMarksNothing) {
    // This dispatcher belongs to no director, so the test enables it itself and gives up its
    // single reference at the end.
    auto* d = new EventDispatcherInspector();
    d->setEnabled(true);
    StringList seen;
    auto make = [&seen](const char* tag) {
        // The tag is captured as a pointer, which holds because the callers pass string literals.
        return EventListenerCustom::create("prio", [&seen, tag](EventCustom*) { seen.push_back(tag); });
    };
    EventListenerCustom* a = make("a");
    EventListenerCustom* b = make("b");
    d->addEventListenerWithFixedPriority(a, 1);
    d->addEventListenerWithFixedPriority(b, 2);
    d->dispatchCustomEvent("prio");
    EXPECT_EQ(seen, (StringList{"a", "b"}));
    // The dispatch sorted the list and cleared the mark, so any later mark stems from a
    // setPriority call.
    EXPECT_EQ(d->dirtyFlags("prio"), 0);

    d->setPriority(a, 1);
    EXPECT_EQ(d->dirtyFlags("prio"), 0);
    d->setPriority(a, 0);  // refused: 0 is no fixed priority
    EXPECT_EQ(a->getFixedPriority(), 1);

    // A real change only marks the list; the sorting itself waits for the next dispatch, which
    // then gives b at 2 before a at 3.
    d->setPriority(a, 3);
    EXPECT_EQ(d->dirtyFlags("prio"), 1);
    seen.clear();
    d->dispatchCustomEvent("prio");
    EXPECT_EQ(seen, (StringList{"b", "a"}));

    // Moves a from the positive to the negative side, so besides the order the split between the
    // two phases has to be worked out anew.
    d->setPriority(a, -4);
    seen.clear();
    d->dispatchCustomEvent("prio");
    EXPECT_EQ(seen, (StringList{"a", "b"}));

    // Unregistered listeners keep their priority.
    EventListenerCustom* loose = make("loose");
    // The listener was never filed, so the call has no effect and the priority stays at its
    // initial 0.
    d->setPriority(loose, 9);
    EXPECT_EQ(loose->getFixedPriority(), 0);
    d->release();
}

TEST(EventDispatcherPriorityTest, DestructionReleasesEveryListener) {
    auto* d = new EventDispatcher();
    d->setEnabled(true);
    // An id that removeAllEventListeners leaves alone. Destruction has to go further and release
    // the listeners of such ids too.
    EventListenerCustom* internal = EventListenerCustom::create("event_come_to_background", [](EventCustom*) {});
    EventListenerCustom* plain = EventListenerCustom::create("plain", [](EventCustom*) {});
    internal->retain();
    plain->retain();
    d->addEventListenerWithFixedPriority(internal, 1);
    d->addEventListenerWithFixedPriority(plain, -1);
    // Leaves two references on each listener, ours and the dispatcher's, so the drop to 1 below
    // can come only from the dispatcher's end.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(internal->getReferenceCount(), 2u);
    // Gives up the only reference to the dispatcher, which destroys it. The listeners must be
    // unregistered as well as released, since they live on and could be filed elsewhere.
    d->release();
    EXPECT_EQ(internal->getReferenceCount(), 1u);
    EXPECT_EQ(plain->getReferenceCount(), 1u);
    EXPECT_FALSE(internal->isRegistered());
    internal->release();
    plain->release();
}

// ---- touches ---------------------------------------------------------------------------

// Two one-by-one listeners on stacked nodes (top drawn last) and an
// all-at-once listener underneath both.
struct TouchMatrixCase {
    const char* name;
    // Applies to the top listener alone; the bottom one is created without swallowing in all
    // cases.
    bool topSwallows;
    // Ids for which onTouchBegan answers true. An unclaimed finger is offered at its beginning,
    // but its moves and end do not reach that listener.
    std::set<int> topClaims;
    std::set<int> bottomClaims;
    bool withAllAtOnce;
    std::vector<int> fingers;
    // Entries read name:phase:finger for the one-by-one listeners. The all-at-once listener logs
    // one entry per event with its fingers joined by commas, such as all:began:0,1.
    StringList began;
    StringList moved;
    StringList ended;
};

// Builds the listeners and touches of a case in SetUp. The same Touch objects are sent through all
// three phases, so a claim made at the beginning can be matched on move and end.
class TouchMatrixTest : public DispatcherSceneTest, public ::testing::WithParamInterface<TouchMatrixCase> {
protected:
    void SetUp() override {
        DispatcherSceneTest::SetUp();
        // A fatal failure in the base ends only that function; going on would use a dispatcher or
        // scene that may be null.
        if (HasFatalFailure()) return;
        const TouchMatrixCase& c = GetParam();
        // The order of these three calls sets the stacking: top is added last, drawn last and
        // therefore asked first.
        Node* under = addNode(scene);
        Node* bottom = addNode(scene);
        Node* top = addNode(scene);
        topListener = makeOneByOne("top", c.topClaims, c.topSwallows);
        dispatcher->addEventListenerWithSceneGraphPriority(topListener, top);
        bottomListener = makeOneByOne("bottom", c.bottomClaims, false);
        dispatcher->addEventListenerWithSceneGraphPriority(bottomListener, bottom);
        if (c.withAllAtOnce) {
            auto* all = EventListenerTouchAllAtOnce::create();
            // Makes one callback per phase. The phase is kept as a pointer to a string literal, so
            // it stays valid after note has returned.
            auto note = [this](const char* phase) {
                return [this, phase](const std::vector<Touch*>& touches, Event*) {
                    std::string ids;
                    // The separator is put before an id only when one is there already, so fingers
                    // 0 and 1 give 0,1 and a single finger has no comma.
                    for (Touch* t : touches) ids += (ids.empty() ? "" : ",") + std::to_string(t->getID());
                    log.push_back(std::string("all:") + phase + ":" + ids);
                };
            };
            all->onTouchesBegan = note("began");
            all->onTouchesMoved = note("moved");
            all->onTouchesEnded = note("ended");
            dispatcher->addEventListenerWithSceneGraphPriority(all, under);
        }
        for (int id : c.fingers) {
            // Created with a reference of our own and outside the pool; TearDown releases it once
            // the test no longer sends it.
            auto* touch = new Touch();
            touch->setTouchInfo(id, 100.0f + id, 100.0f);
            touches.push_back(touch);
        }
    }
    void TearDown() override {
        for (Touch* touch : touches) touch->release();
        DispatcherSceneTest::TearDown();
    }

    EventListenerTouchOneByOne* makeOneByOne(const std::string& name, std::set<int> claims, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The return value is the claim. Name and claims are captured by value because the
        // callback outlives the call that made the listener.
        listener->onTouchBegan = [this, name, claims](Touch* t, Event*) {
            log.push_back(name + ":began:" + std::to_string(t->getID()));
            return claims.count(t->getID()) != 0;
        };
        listener->onTouchMoved = [this, name](Touch* t, Event*) {
            log.push_back(name + ":moved:" + std::to_string(t->getID()));
        };
        listener->onTouchEnded = [this, name](Touch* t, Event*) {
            log.push_back(name + ":ended:" + std::to_string(t->getID()));
        };
        return listener;
    }

    // All touches are moved to one far point before each phase, so what arrives later can depend
    // only on the claims, not on where the touch lies.
    StringList send(EventTouch::EventCode code) {
        log.clear();
        for (Touch* touch : touches) touch->setTouchInfo(touch->getID(), 300.0f, 300.0f);  // far outside
        EventTouch event;
        event.setEventCode(code);
        event.setTouches(touches);
        dispatcher->dispatchEvent(&event);
        return log;
    }

    EventListenerTouchOneByOne* topListener = nullptr;
    EventListenerTouchOneByOne* bottomListener = nullptr;
    std::vector<Touch*> touches;
};

TEST_P(TouchMatrixTest, ClaimsAndSwallows) {
    const TouchMatrixCase& c = GetParam();
    EXPECT_EQ(send(EventTouch::EventCode::BEGAN), c.began);
    // The top listener is asked first about every finger, so its claims are complete. The bottom
    // one's are not compared here, because a swallowed finger never gets that far.
    EXPECT_EQ(topListener->getClaimedTouches().size(), c.topClaims.size());
    EXPECT_EQ(send(EventTouch::EventCode::MOVED), c.moved);
    EXPECT_EQ(send(EventTouch::EventCode::ENDED), c.ended);
    // The end of a touch has to clear the claim, or a new touch with the same id would be taken
    // for one already claimed.
    EXPECT_TRUE(topListener->getClaimedTouches().empty());
    EXPECT_TRUE(bottomListener->getClaimedTouches().empty());
}

// One-by-one listeners are served finger by finger, and the all-at-once listener then gets what
// was not swallowed. In TwoFingersOneSwallowed, top claims and swallows finger 0, so bottom and
// the all-at-once listener never hear of it. Finger 1 is declined by top and bottom and ends in
// all:began:1. On the move, top gets finger 0, bottom gets nothing for lack of a claim, and the
// all-at-once listener gets finger 1.
const TouchMatrixCase kTouchMatrixCases[] = {
    {"OneByOneOnlySwallowed", true, {0}, {0}, false, {0},
     {"top:began:0"}, {"top:moved:0"}, {"top:ended:0"}},
    {"OneByOneOnlyNotSwallowed", false, {0}, {0}, false, {0},
     {"top:began:0", "bottom:began:0"}, {"top:moved:0", "bottom:moved:0"}, {"top:ended:0", "bottom:ended:0"}},
    {"UnclaimedTouchGetsNoMoveOrEnd", false, {}, {0}, false, {0},
     {"top:began:0", "bottom:began:0"}, {"bottom:moved:0"}, {"bottom:ended:0"}},
    {"SwallowedTouchLeavesNothingForAllAtOnce", true, {0}, {}, true, {0},
     {"top:began:0"}, {"top:moved:0"}, {"top:ended:0"}},
    {"TwoFingersBothSwallowed", true, {0, 1}, {}, true, {0, 1},
     {"top:began:0", "top:began:1"}, {"top:moved:0", "top:moved:1"}, {"top:ended:0", "top:ended:1"}},
    {"TwoFingersOneSwallowed", true, {0}, {}, true, {0, 1},
     {"top:began:0", "top:began:1", "bottom:began:1", "all:began:1"},
     {"top:moved:0", "all:moved:1"},
     {"top:ended:0", "all:ended:1"}},
    {"NotSwallowedReachesAllAtOnceWithEveryFinger", false, {0, 1}, {1}, true, {0, 1},
     {"top:began:0", "bottom:began:0", "top:began:1", "bottom:began:1", "all:began:0,1"},
     {"top:moved:0", "top:moved:1", "bottom:moved:1", "all:moved:0,1"},
     {"top:ended:0", "top:ended:1", "bottom:ended:1", "all:ended:0,1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TouchMatrixTest, mosaic_params::ValuesIn(kTouchMatrixCases),
                         [](const ::testing::TestParamInfo<TouchMatrixCase>& info) {
                             return std::string(info.param.name);
                         });

// For touch tests that file their own listeners. Here send leaves positions alone, and finger
// hands out touches that TearDown releases.
class TouchDispatchTest : public DispatcherSceneTest {
protected:
    void TearDown() override {
        for (Touch* touch : touches) touch->release();
        DispatcherSceneTest::TearDown();
    }
    // The fixture owns the touch, so callers pass the pointer on and do not release it.
    Touch* finger(int id) {
        auto* touch = new Touch();
        touch->setTouchInfo(id, 10.0f, 10.0f);
        touches.push_back(touch);
        return touch;
    }
    void send(EventTouch::EventCode code, const std::vector<Touch*>& fingers) {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches(fingers);
        dispatcher->dispatchEvent(&event);
    }
    // Its claim is fixed for all fingers. If cameras is given, the camera being walked is noted at
    // each call; that vector must outlive the dispatches that reach the listener.
    EventListenerTouchOneByOne* tracker(const std::string& name, bool claim, std::vector<Camera*>* cameras = nullptr) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name, claim, cameras](Touch* t, Event*) {
            log.push_back(name + ":" + std::to_string(t->getID()));
            if (cameras) cameras->push_back(Camera::getVisitingCamera());
            return claim;
        };
        return listener;
    }
    std::vector<Touch*> touches;
};

TEST_F(TouchDispatchTest, StoppingSkipsTheRemainingTouches) {
    Node* a = addNode(scene);
    auto* listener = tracker("a", true);
    // Replaces the tracker's callback by one that also stops the event. Finger 0 is claimed, yet
    // finger 1 is not offered to anyone.
    listener->onTouchBegan = [this](Touch* t, Event* e) {
        log.push_back("a:" + std::to_string(t->getID()));
        e->stopPropagation();
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, a);
    int allCalls = 0;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&allCalls](const std::vector<Touch*>&, Event*) { ++allCalls; };
    // Filed by number, so neither node order nor camera decides about it: its silence is due to
    // the stopped event.
    dispatcher->addEventListenerWithFixedPriority(all, 1);
    send(EventTouch::EventCode::BEGAN, {finger(0), finger(1)});
    EXPECT_EQ(log, (StringList{"a:0"}));
    EXPECT_EQ(allCalls, 0);
}

TEST_F(TouchDispatchTest, FixedPriorityTouchListenersFrameTheSceneGraph) {
    Node* a = addNode(scene);
    auto* early = tracker("early", false);
    auto* late = tracker("late", false);
    // Filed before the early one, so the expected order can come only from the priorities. None of
    // the three claims the finger, so it travels through all phases.
    dispatcher->addEventListenerWithFixedPriority(late, 4);
    dispatcher->addEventListenerWithFixedPriority(early, -4);
    dispatcher->addEventListenerWithSceneGraphPriority(tracker("node", false), a);
    send(EventTouch::EventCode::BEGAN, {finger(3)});
    EXPECT_EQ(log, (StringList{"early:3", "node:3", "late:3"}));
}

TEST_F(TouchDispatchTest, CameraMaskFiltersSceneGraphListeners) {
    Node* hidden = addNode(scene);
    // Gives the node to USER1 alone, a flag no camera in the scene has yet, so touches cannot
    // reach it at first.
    hidden->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    Node* both = addNode(scene);
    // The mask is a set of bits, so this node belongs to both cameras and is offered a touch once
    // for each of them.
    both->setCameraMask(static_cast<unsigned short>(CameraFlag::DEFAULT) | static_cast<unsigned short>(CameraFlag::USER1));
    std::vector<Camera*> seenBy;
    dispatcher->addEventListenerWithSceneGraphPriority(tracker("hidden", false, &seenBy), hidden);
    dispatcher->addEventListenerWithSceneGraphPriority(tracker("both", false, &seenBy), both);

    // Only the default camera: the USER1 node sees no touch.
    send(EventTouch::EventCode::BEGAN, {finger(0)});
    EXPECT_EQ(log, (StringList{"both:0"}));
    EXPECT_EQ(seenBy, (std::vector<Camera*>{scene->getDefaultCamera()}));
    // The visiting camera is a global that is set during the walk; it has to be null again once
    // the dispatch is over.
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);

    // A USER1 camera drawn after the default one is walked first.
    Camera* user = Camera::create();
    user->setCameraFlag(CameraFlag::USER1);
    user->setDepth(1);
    scene->addChild(user);
    log.clear();
    seenBy.clear();
    send(EventTouch::EventCode::BEGAN, {finger(1)});
    // Within the user camera the node drawn last, both, comes before hidden. As nobody claims the
    // touch, it goes on to the default camera, where both is asked again and hidden is filtered
    // out.
    EXPECT_EQ(log, (StringList{"both:1", "hidden:1", "both:1"}));
    EXPECT_EQ(seenBy, (std::vector<Camera*>{user, user, scene->getDefaultCamera()}));
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);

    // Invisible cameras are skipped.
    user->setVisible(false);
    log.clear();
    send(EventTouch::EventCode::BEGAN, {finger(2)});
    EXPECT_EQ(log, (StringList{"both:2"}));

    // Mouse events walk the cameras the same way; custom events do not.
    user->setVisible(true);
    log.clear();
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseDown = [this](EventMouse*) { log.push_back("mouse:hidden"); };
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, hidden);
    EventMouse down(EventMouse::MouseEventType::MOUSE_DOWN);
    dispatcher->dispatchEvent(&down);
    // One call, not two: the node is visible to the user camera alone.
    EXPECT_EQ(log, (StringList{"mouse:hidden"}));
    user->removeFromParent();
    log.clear();
    dispatcher->dispatchEvent(&down);
    // With the user camera gone, no camera matches the mask and the same mouse event finds nobody.
    EXPECT_TRUE(log.empty());
    addOnNode("plain", hidden, "custom:hidden");
    EXPECT_EQ(fire("plain"), (StringList{"custom:hidden"}));
}

TEST_F(TouchDispatchTest, ListenerRemovingItselfOnBeganKeepsNoClaim) {
    Node* a = addNode(scene);
    auto* listener = EventListenerTouchOneByOne::create();
    // The removal happens while the listener's own callback is running, and the checks afterwards
    // still read the object.
    listener->retain();
    // The listener is captured as a plain pointer, so it holds no reference to itself that would
    // distort the count below.
    listener->onTouchBegan = [this, listener](Touch*, Event*) {
        dispatcher->removeEventListener(listener);
        // Claims the touch after the listener has been removed. The dispatcher must look at the
        // registration again when the callback returns, or the claim would stay on a listener that
        // gets no end event.
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, a);
    send(EventTouch::EventCode::BEGAN, {finger(0)});
    EXPECT_TRUE(listener->getClaimedTouches().empty());
    EXPECT_FALSE(dispatcher->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Ours is the last reference; the dispatcher's was given back once, although the removal came
    // from inside the listener's callback.
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();
}

// Listeners are looked up by id, and custom ones may be filed under any name. A touch dispatch
// must therefore check the kind before it treats an entry as a touch listener.
TEST_F(TouchDispatchTest, CustomListenerUnderATouchIdIsNotMistakenForATouchListener) {
    int customCalls = 0;
    dispatcher->addCustomEventListener(EventListenerTouchOneByOne::LISTENER_ID, [&](EventCustom*) { ++customCalls; });
    dispatcher->addCustomEventListener(EventListenerTouchAllAtOnce::LISTENER_ID, [&](EventCustom*) { ++customCalls; });
    dispatcher->addEventListenerWithFixedPriority(tracker("real", false), 2);
    send(EventTouch::EventCode::BEGAN, {finger(0)});
    EXPECT_EQ(log, (StringList{"real:0"}));
    EXPECT_EQ(customCalls, 0);
    // A custom event under that name reaches the custom listener only.
    log.clear();
    dispatcher->dispatchCustomEvent(EventListenerTouchOneByOne::LISTENER_ID);
    // The two custom listeners share one counter, so 1 also shows that the one under the
    // all-at-once id was not called.
    EXPECT_EQ(customCalls, 1);
    EXPECT_TRUE(log.empty());
}

// ---- without a running scene ---------------------------------------------------------

class DispatcherWithoutSceneTest : public testing::DirectorHarness {};

// Without a running scene there is no tree to rank the nodes by, so the order of filing stands,
// even against a global z of 9 on b.
TEST_F(DispatcherWithoutSceneTest, SceneGraphListenersKeepRegistrationOrderAndMissTouches) {
    ASSERT_EQ(director->getRunningScene(), nullptr);
    EventDispatcher* dispatcher = director->getEventDispatcher();
    StringList seen;
    Node* a = Node::create();
    Node* b = Node::create();
    b->setGlobalZOrder(9.0f);
    auto note = [&seen](const char* tag) {
        return EventListenerCustom::create("loose", [&seen, tag](EventCustom*) { seen.push_back(tag); });
    };
    dispatcher->addEventListenerWithSceneGraphPriority(note("A"), a);
    dispatcher->addEventListenerWithSceneGraphPriority(note("B"), b);
    // The nodes never enter a scene, so their listeners were filed paused and have to be resumed
    // by hand.
    dispatcher->resumeEventListenersForTarget(a);
    dispatcher->resumeEventListenersForTarget(b);
    dispatcher->dispatchCustomEvent("loose");
    EXPECT_EQ(seen, (StringList{"A", "B"}));

    auto* touchListener = EventListenerTouchOneByOne::create();
    int began = 0;
    touchListener->onTouchBegan = [&began](Touch*, Event*) {
        ++began;
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, a);
    dispatcher->resumeEventListenersForTarget(a);
    // Touch and event can live on the stack because the dispatch is over before they go out of
    // scope.
    Touch touch;
    touch.setTouchInfo(0, 1, 1);
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::BEGAN);
    event.setTouches({&touch});
    dispatcher->dispatchEvent(&event);
    // Touches reach node listeners through cameras, and there is no scene to supply one. The
    // custom event above needed none and was delivered.
    EXPECT_EQ(began, 0);

    // The callbacks refer to the locals seen and began, so their listeners are taken off the
    // director's dispatcher before those variables are gone.
    dispatcher->removeEventListenersForTarget(a);
    dispatcher->removeEventListenersForTarget(b);
}

// ---- delta sign through the director's projection -------------------------------------

class PointerDeltaTest : public testing::DirectorHarness,
                         public ::testing::WithParamInterface<Director::Projection> {};

// Screen y grows downwards while the reported y grows upwards. Going from (100, 100) to (103, 105)
// must therefore give a delta of (3, -5) under either projection.
TEST_P(PointerDeltaTest, MovingDownTheScreenGivesNegativeY) {
    director->setProjection(GetParam());
    Touch touch;
    // The first position has no predecessor, so it serves as start and previous point alike and
    // the delta is zero.
    touch.setTouchInfo(0, 100.0f, 100.0f);
    EXPECT_NEAR(touch.getDelta().x, 0.0f, 1e-3f);
    EXPECT_NEAR(touch.getDelta().y, 0.0f, 1e-3f);
    touch.setTouchInfo(0, 103.0f, 105.0f);
    EXPECT_NEAR(touch.getDelta().x, 3.0f, 1e-2f);
    EXPECT_NEAR(touch.getDelta().y, -5.0f, 1e-2f);
    // Locations go through the depth of the projection's clip space, which
    // costs the 3D projection some float precision; the flip is what counts.
    EXPECT_NEAR(touch.getLocation().y, 640.0f - 105.0f, 1.0f);
    // The start stays at the first point, 640 - 100 = 540, while the current location has moved to
    // 640 - 105 = 535.
    EXPECT_NEAR(touch.getStartLocation().y, 640.0f - 100.0f, 1.0f);
    EXPECT_NEAR(touch.getPreviousLocation().x, 100.0f, 1.0f);

    // The mouse event must agree with the touch on the same two points, sign of y included.
    EventMouse mouse(EventMouse::MouseEventType::MOUSE_MOVE);
    mouse.setCursorPosition(100.0f, 100.0f);
    mouse.setCursorPosition(103.0f, 105.0f);
    EXPECT_NEAR(mouse.getDelta().x, 3.0f, 1e-2f);
    EXPECT_NEAR(mouse.getDelta().y, -5.0f, 1e-2f);
    EXPECT_NEAR(mouse.getLocation().y, 640.0f - 105.0f, 1.0f);
    EXPECT_NEAR(mouse.getStartLocation().y, 640.0f - 100.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Projections, PointerDeltaTest,
                         mosaic_params::Values(Director::Projection::_2D, Director::Projection::_3D));

// ---- random add / remove / dispatch sequences -------------------------------------------

// Listeners of three ids, added and removed at random from the outside and
// from inside their own callbacks (with nested dispatches). While idle each
// listener must hold exactly one reference of ours plus one of the dispatcher
// while registered; a quiet dispatch must reach exactly the registered,
// unpaused listeners of its id, once each, in priority order.
class DispatcherFuzzTest : public DispatcherSceneTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Together with kPerId this gives 15 listeners. The id of a listener is its index divided by
    // 5, so index 7 belongs to fuzz1.
    static constexpr int kIds = 3;
    static constexpr int kPerId = 5;
    static constexpr int kNodes = 4;

    void SetUp() override {
        DispatcherSceneTest::SetUp();
        if (HasFatalFailure()) return;
        random.seed(GetParam());
        // Node 2 becomes a child of node 0 and the others hang on the scene, so recursive removal,
        // pausing and resuming have a subtree to work on.
        for (int i = 0; i < kNodes; ++i) nodes.push_back(addNode(i % 2 ? scene : (nodes.empty() ? scene : nodes[0])));
        for (int i = 0; i < kIds * kPerId; ++i) {
            const int index = i;
            EventListenerCustom* listener = EventListenerCustom::create(idName(i / kPerId), [this, index](EventCustom*) {
                onCalled(index);
            });
            // Our reference lets listeners be unfiled and filed again for the whole run. With the
            // pool cleared afterwards, the only counts possible while idle are 1 and 2.
            listener->retain();
            pool.push_back(listener);
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void TearDown() override {
        for (EventListenerCustom* listener : pool) {
            // Does nothing for a listener that is not registered, so after it the count must be 1
            // whatever state the run ended in.
            dispatcher->removeEventListener(listener);
            EXPECT_EQ(listener->getReferenceCount(), 1u);
            listener->release();
        }
        DispatcherSceneTest::TearDown();
    }

    static std::string idName(int id) { return "fuzz" + std::to_string(id); }

    // Gives a number from 0 to n - 1, so n must be at least 1. The same seed repeats a run only
    // with the same standard library, since the distribution's algorithm is left to the
    // implementation.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    void onCalled(int index) {
        // Quiet dispatches bypass dispatchId and leave dispatchSerial empty, so this branch has to
        // return before back() is used. It also changes nothing in the dispatcher, which lets the
        // result be compared with the registrations.
        if (quiet) {
            EXPECT_TRUE(calledInQuiet.insert(index).second) << "listener " << index << " called twice";
            quietOrder.push_back(index);
            return;
        }
        // Counts by the innermost open dispatch. A listener may run again in a nested dispatch of
        // the same id, but not twice within one walk.
        ++callsInDispatch[dispatchSerial.back()][index];
        EXPECT_EQ(callsInDispatch[dispatchSerial.back()][index], 1) << "listener " << index << " called twice";
        if (pick(3) == 0) randomOperation();
        // The bound allows four dispatches open at once, which keeps callbacks that start further
        // dispatches from recursing without end.
        if (pick(4) == 0 && static_cast<int>(dispatchSerial.size()) < 4) dispatchId(pick(kIds));
    }

    // A fresh serial per dispatch keeps nested walks of one id apart. It is popped afterwards so
    // that calls still to come in the outer walk count for the outer one again.
    void dispatchId(int id) {
        dispatchSerial.push_back(nextSerial++);
        dispatcher->dispatchCustomEvent(idName(id));
        dispatchSerial.pop_back();
    }

    // Draws freely without asking whether the step makes sense: filing a registered listener or
    // removing an unregistered one must be ignored, and that is part of what is tested. It runs
    // from idle and from inside callbacks alike.
    void randomOperation() {
        EventListenerCustom* listener = pool[pick(static_cast<int>(pool.size()))];
        Node* node = nodes[pick(kNodes)];
        // Leaves out 0, which both filing by number and setPriority refuse.
        static const int priorities[] = {-3, -2, -1, 1, 2, 3};
        switch (pick(9)) {
            // Filing by number and direct removal take two of the nine draws each, so listeners
            // keep coming and going and the lists neither fill up nor run dry for long.
            case 0:
            case 1:
                dispatcher->addEventListenerWithFixedPriority(listener, priorities[pick(6)]);
                break;
            case 2:
                dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
                break;
            case 3:
            case 4:
                dispatcher->removeEventListener(listener);
                break;
            case 5:
                // Takes a whole id away, which from inside a callback can include the listener
                // being run.
                dispatcher->removeEventListenersForListenerID(idName(pick(kIds)));
                break;
            case 6:
                dispatcher->removeEventListenersForTarget(node, pick(2) == 0);
                break;
            case 7:
                if (pick(2)) {
                    node->pause();
                } else {
                    node->resume();
                }
                break;
            case 8:
                dispatcher->setPriority(listener, priorities[pick(6)]);
                break;
        }
    }

    // Compares what the dispatcher does with what the listeners say about themselves. The ASSERT
    // leaves only this function, so the caller checks for failures afterwards.
    void checkIdle() {
        ASSERT_FALSE(dispatcher->isDispatching());
        for (size_t i = 0; i < pool.size(); ++i) {
            EventListenerCustom* listener = pool[i];
            // One reference is ours and the second the dispatcher's while the listener is filed. A
            // lost or doubled release in any earlier step shows up here.
            EXPECT_EQ(listener->getReferenceCount(), listener->isRegistered() ? 2u : 1u) << "listener " << i;
        }
        for (int id = 0; id < kIds; ++id) {
            quiet = true;
            calledInQuiet.clear();
            quietOrder.clear();
            dispatcher->dispatchCustomEvent(idName(id));
            quiet = false;
            std::set<int> expected;
            for (int k = 0; k < kPerId; ++k) {
                // The inverse of the split used in SetUp: id 2 and k 3 give index 13.
                EventListenerCustom* listener = pool[id * kPerId + k];
                if (listener->isRegistered() && !listener->isPaused()) expected.insert(id * kPerId + k);
            }
            EXPECT_EQ(calledInQuiet, expected) << "id " << id;
            // Negative fixed priorities ascending, then nodes, then positive ascending.
            int phase = 0;  // 0 negative, 1 scene graph, 2 positive
            // Lies below every priority in use, so the first listener of a phase passes the
            // comparison.
            int last = -100;
            for (int index : quietOrder) {
                int priority = pool[index]->getFixedPriority();
                // Maps the priority to its phase. A valid order of priorities such as -2, -1, 0,
                // 0, 1, 3 gives the phases 0, 0, 1, 1, 2, 2, which never fall.
                int p = priority < 0 ? 0 : priority == 0 ? 1 : 2;
                EXPECT_GE(p, phase) << "listener " << index << " out of phase";
                if (p != phase) last = -100;
                phase = p;
                // Listeners on nodes all have priority 0, so their order among themselves is not
                // checked here.
                if (p != 1) {
                    EXPECT_GE(priority, last) << "listener " << index << " out of priority order";
                    last = priority;
                }
            }
        }
    }

    std::mt19937 random;
    std::vector<Node*> nodes;
    std::vector<EventListenerCustom*> pool;
    // Serials of the dispatches now open, innermost last.
    std::vector<int> dispatchSerial;
    int nextSerial = 0;
    // Calls by dispatch serial and then by listener index.
    std::map<int, std::map<int, int>> callsInDispatch;
    bool quiet = false;
    std::set<int> calledInQuiet;
    std::vector<int> quietOrder;
};

TEST_P(DispatcherFuzzTest, ReferenceCountsBalanceAndDeliveryMatchesRegistration) {
    // About a third of the steps dispatch and the rest change something from idle. Checking after
    // each step ties a failure to the step that caused it.
    for (int step = 0; step < 400; ++step) {
        if (pick(3) == 0) {
            dispatchId(pick(kIds));
        } else {
            randomOperation();
        }
        checkIdle();
        if (HasFailure()) {
            // Names the seed and step so the run can be repeated, and stops, since later failures
            // would mostly be consequences of this one.
            ADD_FAILURE() << "seed " << GetParam() << " step " << step;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DispatcherFuzzTest, mosaic_params::Values(1u, 2u, 3u, 17u, 4242u, 90001u));

// ---- cost in proportion ----------------------------------------------------------

// The shape of a scene whose cost is counted in nodes stepped on: n and 10n
// nodes, each carrying a listener, and what the scene does with them.
struct DispatcherScaleCase {
    const char* name;
    bool chain;  // nested one in another, or siblings under one node
};

class DispatcherScaleTest : public DispatcherSceneTest,
                            public ::testing::WithParamInterface<DispatcherScaleCase> {
protected:
    // Builds n nodes off the scene, each with a listener that logs its depth
    // or index, and answers the top one.
    Node* build(size_t n) {
        // Carries no listener itself, so n nodes give n deliveries and the top just lets the whole
        // group enter and leave in one call.
        Node* top = Node::create();
        Node* parent = top;
        for (size_t i = 0; i < n; ++i) {
            Node* node = Node::create();
            parent->addChild(node);
            // The nodes are not in a scene yet, so these listeners are filed paused and wake up
            // when top is added.
            addOnNode("scale", node, std::to_string(i));
            // Moving the parent along nests node i inside node i - 1; otherwise all nodes stay
            // children of top.
            if (GetParam().chain) parent = node;
        }
        return top;
    }

    // Steps taken to enter the scene and deliver one event, then to leave it.
    std::pair<size_t, size_t> enterDeliverLeave(size_t n) {
        Node* top = build(n);
        // Read after the building, so the steps counted cover entering the scene, ranking the
        // nodes and delivering.
        const size_t before = dispatcher->nodeSteps();
        scene->addChild(top);
        const StringList order = fire("scale");
        const size_t entered = dispatcher->nodeSteps() - before;
        EXPECT_EQ(order.size(), n);
        // The top-most is drawn last: the deepest (or last added) first.
        if (!order.empty()) {
            EXPECT_EQ(order.front(), std::to_string(n - 1));
            EXPECT_EQ(order.back(), "0");
        }
        const size_t beforeLeave = dispatcher->nodeSteps();
        top->removeFromParent();
        // The returned pair holds entering with delivery first and leaving second; each is a
        // difference of a running counter that is not reset.
        return {entered, dispatcher->nodeSteps() - beforeLeave};
    }
};

TEST_P(DispatcherScaleTest, EnteringAndRankingCostInProportionToTheNodes) {
    // Small enough that the recursion of a chain's entry and destruction
    // stays within a sanitizer build's stack.
    const size_t n = 500;
    const auto small = enterDeliverLeave(n);
    // The first tree has left the scene, so its listeners must stay silent; the size check inside
    // would otherwise see more than 5000 deliveries.
    const auto large = enterDeliverLeave(10 * n);
    // Each node is marked once when it enters and once in the ranking walk:
    // a few steps a node, and ten times the nodes take ten times the steps
    // (a cascade over each subtree would take a thousand times as many).
    EXPECT_LE(small.first, 4 * n);
    // At 5000 nodes the limit is 20000 steps. Work that grew with the square of the nodes would
    // run into millions.
    EXPECT_LE(large.first, 4 * 10 * n);
    EXPECT_LE(large.second, 4 * 10 * n);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DispatcherScaleTest,
                         mosaic_params::Values(DispatcherScaleCase{"Chain", true},
                                           DispatcherScaleCase{"Siblings", false}),
                         [](const ::testing::TestParamInfo<DispatcherScaleCase>& info) {
                             return info.param.name;
                         });

// The listeners of one node taken away in each order a game takes them,
// counted in entries the dispatcher visits or moves: a few a listener, at n
// and 10n (a removal that shifted the node's others, searched for its entry
// or searched the listeners waiting to be filed would take n²/2 of them).
// Before any delivery their places are the ones they were filed at; during
// one, as many new listeners wait to be filed as are taken away.
enum class RemovalOrder {
    FrontToBack,
    BackToFront,
    Random,
    DuringADelivery,
    NodeRemoval,
    GameEnd,
    BeforeAnyDelivery,
    WhileAdditionsWait,
};

struct RemovalScaleCase {
    const char* name;
    RemovalOrder order;
    size_t count;
};

// Googletest finds this function through the argument's namespace and uses it to print the
// parameter; without it a failure would show the struct as raw bytes.
void PrintTo(const RemovalScaleCase& c, std::ostream* out) {
    *out << c.name << "_" << c.count;
}

class DispatcherRemovalScaleTest : public DispatcherSceneTest,
                                   public ::testing::WithParamInterface<RemovalScaleCase> {};

TEST_P(DispatcherRemovalScaleTest, RemovingANodesListenersCostsInProportion) {
    const RemovalScaleCase& c = GetParam();
    Node* node = addNode(scene);
    std::vector<EventListener*> listeners;
    listeners.reserve(c.count);
    size_t calls = 0;
    // The step counter runs on through the whole test, so the cost of each part is the difference
    // between two readings.
    const size_t beforeMaking = dispatcher->listenerSteps();
    for (size_t i = 0; i < c.count; ++i) {
        auto* listener = EventListenerCustom::create("scale", [&calls](EventCustom*) { ++calls; });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        listener->retain();  // read after their removal
        listeners.push_back(listener);
    }
    // Delivered once: ranked and sorted as a game's listeners are.
    if (c.order != RemovalOrder::BeforeAnyDelivery) {
        dispatcher->dispatchCustomEvent("scale");
        // Shows that all listeners are really filed and unpaused before their removal is measured.
        ASSERT_EQ(calls, c.count);
    }
    // Made in proportion too: each addition resumes the new listener only.
    EXPECT_LE(dispatcher->listenerSteps() - beforeMaking, 6 * c.count);

    // A copy, so that reordering the removals leaves the original list for the checks and releases
    // at the end.
    std::vector<EventListener*> order = listeners;
    if (c.order == RemovalOrder::BackToFront) std::reverse(order.begin(), order.end());
    // The fixed seed gives the same shuffle in each run, so the step count is repeatable.
    if (c.order == RemovalOrder::Random) std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const size_t before = dispatcher->listenerSteps();
    if (c.order == RemovalOrder::NodeRemoval) {
        // Taken out and freed, as a game's frame ends.
        node->removeFromParentAndCleanup(true);
        // Frees the node once the pool held its last reference. Clearing inside the measured part
        // makes the cost of that clean-up count too.
        PoolManager::getInstance()->getCurrentPool()->clear();
    } else if (c.order == RemovalOrder::GameEnd) {
        dispatcher->removeAllEventListeners();
    } else if (c.order == RemovalOrder::DuringADelivery ||
               c.order == RemovalOrder::WhileAdditionsWait) {
        // A listener that runs first takes them all away, first to last
        // (having filed as many new ones, which wait for the delivery's end).
        const bool adds = c.order == RemovalOrder::WhileAdditionsWait;
        auto* remover = EventListenerCustom::create("scale", [&](EventCustom*) {
            for (size_t i = 0; adds && i < c.count; ++i)
                dispatcher->addEventListenerWithSceneGraphPriority(
                    EventListenerCustom::create("later", [](EventCustom*) {}), node);
            // Runs inside the dispatch, so the entries can only be marked and skipped until the
            // walk ends. The cost of looking each one up is what this case measures.
            for (EventListener* listener : order) dispatcher->removeEventListener(listener);
        });
        dispatcher->addEventListenerWithFixedPriority(remover, -1);
        calls = 0;
        dispatcher->dispatchCustomEvent("scale");
        // The remover at -1 comes before the node's listeners and is not counted itself, so zero
        // means that none of the removed ones ran.
        EXPECT_EQ(calls, 0u);
        dispatcher->removeEventListener(remover);
        // The additions are filed once the dispatch has ended, so the id exists exactly in the
        // case that made them.
        EXPECT_EQ(dispatcher->hasEventListener("later"), adds);
    } else {
        // Half, then a delivery reaches exactly those left, then the rest.
        const size_t half = order.size() / 2;
        // With 10000 listeners, 5000 go first and the delivery must then count 5000 calls. In the
        // case without an earlier delivery, this is the first time the list is ranked and sorted.
        for (size_t i = 0; i < half; ++i) dispatcher->removeEventListener(order[i]);
        calls = 0;
        dispatcher->dispatchCustomEvent("scale");
        EXPECT_EQ(calls, c.count - half);
        for (size_t i = half; i < order.size(); ++i) dispatcher->removeEventListener(order[i]);
    }
    const size_t steps = dispatcher->listenerSteps() - before;
    EXPECT_FALSE(dispatcher->hasEventListener("scale"));
    for (EventListener* listener : listeners) ASSERT_FALSE(listener->isRegistered());
    // For 10000 listeners the limit is 60000 steps, against some 50 million if each removal had to
    // search or shift the rest.
    EXPECT_LE(steps, 6 * c.count) << steps << " steps for " << c.count << " listeners";
    for (EventListener* listener : listeners) listener->release();
    // Clears what the waiting additions left on the node; for the other cases there is nothing
    // under this id.
    dispatcher->removeEventListenersForListenerID("later");
}

// Crosses the eight orders with two sizes into sixteen cases. The size is ten times larger in the
// second, so a cost that is not proportional cannot pass both limits by luck.
std::vector<RemovalScaleCase> removalScaleCases() {
    const std::pair<const char*, RemovalOrder> orders[] = {
        {"FrontToBack", RemovalOrder::FrontToBack},
        {"BackToFront", RemovalOrder::BackToFront},
        {"Random", RemovalOrder::Random},
        {"DuringADelivery", RemovalOrder::DuringADelivery},
        {"NodeRemoval", RemovalOrder::NodeRemoval},
        {"GameEnd", RemovalOrder::GameEnd},
        {"BeforeAnyDelivery", RemovalOrder::BeforeAnyDelivery},
        {"WhileAdditionsWait", RemovalOrder::WhileAdditionsWait},
    };
    std::vector<RemovalScaleCase> cases;
    for (const auto& order : orders)
        for (size_t count : {size_t(10000), size_t(100000)})
            cases.push_back({order.first, order.second, count});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Orders, DispatcherRemovalScaleTest,
                         mosaic_params::ValuesIn(removalScaleCases()),
                         [](const ::testing::TestParamInfo<RemovalScaleCase>& info) {
                             // The size is part of the name because each order occurs twice and
                             // test names have to be unique.
                             return std::string(info.param.name) + "_" +
                                    std::to_string(info.param.count);
                         });

// Removing listeners leaves holes that later reads skip: the order of those
// left, their delivery and their removal stay as if each went at once.
struct DispatcherRemovalCase {
    const char* name;
    std::vector<int> removed;  // indexes of the 40 listeners, in removal order
};

class DispatcherRemovalTest : public DispatcherSceneTest,
                              public ::testing::WithParamInterface<DispatcherRemovalCase> {};

// Keeps a model beside the dispatcher: the first delivery gives the list, and every removal
// strikes two tags from it. The remaining deliveries must match the model exactly.
TEST_P(DispatcherRemovalTest, TheOthersKeepTheirOrder) {
    const DispatcherRemovalCase& c = GetParam();
    std::vector<EventListenerCustom*> fixed;
    std::vector<EventListenerCustom*> onNodes;
    for (int i = 0; i < 40; ++i) {
        // Priorities cycle through 1, 2 and 3, so the fixed listeners are filed out of order and
        // many share a priority.
        fixed.push_back(addFixed("holes", 1 + i % 3, "f" + std::to_string(i)));
        onNodes.push_back(addOnNode("holes", addNode(scene), "n" + std::to_string(i)));
        fixed.back()->retain();
        onNodes.back()->retain();
    }
    // Taken from the dispatcher and not written out, so the test asks that the order stays as it
    // was, including among equal priorities.
    StringList expected = fire("holes");
    // The indexes must be distinct and below 40: each tag occurs once in the model, and the erase
    // below needs to find it.
    for (int index : c.removed) {
        // Read just before the removal and compared as a difference, because the pool's references
        // are still there and the absolute count does not matter.
        const unsigned fixedRefs = fixed[index]->getReferenceCount();
        const unsigned nodeRefs = onNodes[index]->getReferenceCount();
        dispatcher->removeEventListener(fixed[index]);
        dispatcher->removeEventListener(onNodes[index]);
        // Removing again is a no-op.
        dispatcher->removeEventListener(onNodes[index]);
        const std::string tags[] = {"f" + std::to_string(index), "n" + std::to_string(index)};
        for (const std::string& tag : tags)
            expected.erase(std::find(expected.begin(), expected.end(), tag));
        // Released by the removal, once.
        EXPECT_EQ(fixed[index]->getReferenceCount(), fixedRefs - 1);
        // The node's listener was removed twice, and the count must still have dropped by one.
        EXPECT_EQ(onNodes[index]->getReferenceCount(), nodeRefs - 1);
        // A few removals, then a look, then more: holes are dropped at reads.
        if (index % 7 == 0) {
            // Looking after some removals and not others makes holes pile up in between: going
            // first to last, the reads come after indexes 0, 7, 14 and so on.
            EXPECT_EQ(fire("holes"), expected);
        }
    }
    EXPECT_EQ(fire("holes"), expected);
    // The two cases that remove everything leave the model empty, and the id must then count as
    // having no listener, even if holes remain inside.
    EXPECT_EQ(dispatcher->hasEventListener("holes"), expected.size() != 0);
    for (auto* listener : fixed) listener->release();
    for (auto* listener : onNodes) listener->release();
}

// The end is excluded, and the sign of step picks the comparison: 39, -1, -1 counts down to 0. A
// step of zero must not be passed, as the loop would never end when from is above to.
std::vector<int> dispatcherRemovalRange(int from, int to, int step) {
    std::vector<int> out;
    for (int i = from; step > 0 ? i < to : i > to; i += step) out.push_back(i);
    return out;
}

// AllButOne starts at 1 and so leaves f0 and n0 as the last entries behind a long run of holes.
// OneInTheMiddle makes a single hole that is first met by the final delivery, as 17 is no multiple
// of 7.
INSTANTIATE_TEST_SUITE_P(
    Orders, DispatcherRemovalTest,
    mosaic_params::Values(DispatcherRemovalCase{"FirstToLast", dispatcherRemovalRange(0, 40, 1)},
                      DispatcherRemovalCase{"LastToFirst", dispatcherRemovalRange(39, -1, -1)},
                      DispatcherRemovalCase{"EveryOther", dispatcherRemovalRange(0, 40, 2)},
                      DispatcherRemovalCase{"AllButOne", dispatcherRemovalRange(1, 40, 1)},
                      DispatcherRemovalCase{"OneInTheMiddle", {17}}),
    [](const ::testing::TestParamInfo<DispatcherRemovalCase>& info) { return info.param.name; });

}  // namespace event_dispatcher_test
}  // namespace mosaic
