/*
 * Checks how a node and its components work together by comparing a log of hook calls with the
 * expected order. Recording components append to one vector owned by the fixture, and tests clear
 * it after setup so that just the calls under test remain. Updates reach a node in two ways:
 * through the scheduler, which needs the node entered and scheduled, or by calling its update
 * directly. Objects are autoreleased, so they live until the pool is cleared unless something else
 * retains them. The last test installs a script engine to see which hooks are forwarded to script.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "support/StandInScriptHost.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentContainer.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace component_test {

// A component that logs its hooks as "<name>.<hook>" and can run a callback
// from its update.
class ComponentTestRecorder : public Component {
public:
    static ComponentTestRecorder* create(const std::string& name, std::vector<std::string>* log) {
        auto* com = new ComponentTestRecorder(log);
        // The name prefixes each log entry, so it is set before any hook can run.
        com->setName(name);
        com->autorelease();
        return com;
    }
    void onAdd() override {
        // Noted before the base call, so the entry shows the owner as it was when the hook began.
        note(std::string("add owner=") + (getOwner() ? "set" : "null"));
        Component::onAdd();
    }
    void onRemove() override {
        note(std::string("remove owner=") + (getOwner() ? "set" : "null"));
        Component::onRemove();
    }
    void onEnter() override { note("enter"); }
    void onExit() override { note("exit"); }
    void update(float dt) override {
        note("update");
        // Runs after the note, so an update that removes components or detaches the node is still
        // logged. Calling an empty std::function would throw, hence the test.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    explicit ComponentTestRecorder(std::vector<std::string>* log) : _log(log) {}
    void note(const std::string& what) { _log->push_back(getName() + "." + what); }
    // Not owned; it must outlive the component.
    std::vector<std::string>* _log;
};

class ComponentTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so hooks triggered by nodes released here
    // can still write to the log.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    void tick() { Director::getInstance()->getScheduler()->update(0.1f); }
    std::vector<std::string> log;
};

TEST_F(ComponentTest, ANameIsTakenOnceAndTheSecondComponentIsLeftAlone) {
    Node* node = Node::create();
    auto* first = ComponentTestRecorder::create("c", &log);
    auto* second = ComponentTestRecorder::create("c", &log);
    // Taken after create, so the later comparison shows that a refused add leaves the count as it
    // was.
    const unsigned int secondRefs = second->getReferenceCount();
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_EQ(first->getOwner(), node);
    // Undoes the schedule made by the first add, so the update seen after the tick can come only
    // from the refused one.
    node->unscheduleUpdate();
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(second->getReferenceCount(), secondRefs);
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(node->getComponent("c"), first);
    EXPECT_EQ(log, (std::vector<std::string>{"c.add owner=set"}));

    // The refused add still scheduled the node's update.
    node->onEnter();
    log.clear();
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"c.update"}));
    node->onExit();
    node->removeAllComponents();
}

TEST_F(ComponentTest, RemovingByObjectRemovesWhateverHoldsItsName) {
    Node* node = Node::create();
    auto* registered = ComponentTestRecorder::create("shared", &log);
    auto* other = ComponentTestRecorder::create("shared", &log);
    node->addComponent(registered);
    log.clear();
    // This object was never added. The lookup goes by its name, "shared", so the registered
    // component is the one removed.
    EXPECT_TRUE(node->removeComponent(other));
    EXPECT_EQ(node->getComponent("shared"), nullptr);
    // The pool still holds the component, so it can be read after the container lets it go.
    EXPECT_EQ(registered->getOwner(), nullptr);
    // onRemove runs while the owner is still set.
    EXPECT_EQ(log, (std::vector<std::string>{"shared.remove owner=set"}));
    EXPECT_FALSE(node->removeComponent("shared"));
    EXPECT_FALSE(Node::create()->removeComponent("none")) << "no container yet";
    EXPECT_EQ(Node::create()->getComponent("none"), nullptr);
}

TEST_F(ComponentTest, EnterExitAndUpdateReachTheComponents) {
    Node* node = Node::create();
    node->addComponent(ComponentTestRecorder::create("a", &log));
    log.clear();
    node->onEnter();
    tick();
    node->onExit();
    tick();  // paused: no update
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.update", "a.exit"}));
    node->removeAllComponents();
}

// A node that counts its per-frame updates.
class ComponentTestCountingNode : public Node {
public:
    static ComponentTestCountingNode* create() {
        auto* node = new ComponentTestCountingNode();
        node->autorelease();
        return node;
    }
    // Counts calls to the node itself; the base call is what passes the update on to the
    // components.
    void update(float dt) override {
        ++updates;
        Node::update(dt);
    }
    int updates = 0;
};

TEST_F(ComponentTest, RemoveAllStopsTheNodesUpdateEvenItsOwn) {
    auto* node = ComponentTestCountingNode::create();
    node->onEnter();
    node->scheduleUpdate();
    node->addComponent(ComponentTestRecorder::create("a", &log));
    node->addComponent(ComponentTestRecorder::create("b", &log));
    tick();
    // The explicit schedule and the two adds still give one update a tick, not three.
    EXPECT_EQ(node->updates, 1);
    node->removeAllComponents();
    EXPECT_EQ(node->getComponent("a"), nullptr);
    EXPECT_EQ(node->getComponent("b"), nullptr);
    tick();
    EXPECT_EQ(node->updates, 1) << "the node's own scheduled update went too";
    // Removing all from an empty container leaves a new schedule alone.
    node->scheduleUpdate();
    node->removeAllComponents();
    tick();
    // One update from before the removal plus one from this tick: the second removeAllComponents
    // found nothing to remove and left the schedule in place.
    EXPECT_EQ(node->updates, 2);
    node->unscheduleUpdate();
    node->onExit();
}

TEST_F(ComponentTest, AComponentThatDetachesItsOwnerDoesNotFreeItMidUpdate) {
    Node* parent = Node::create();
    // Keeps the parent alive through the pool clear below; the release at the end balances it.
    parent->retain();
    parent->onEnter();
    Node* owner = Node::create();
    parent->addChild(owner);
    auto* remover = ComponentTestRecorder::create("remover", &log);
    auto* other = ComponentTestRecorder::create("other", &log);
    owner->addComponent(remover);
    owner->addComponent(other);
    PoolManager::getInstance()->getCurrentPool()->clear();  // the parent is the owner's only holder
    // Both components detach the owner, so the test holds whichever is updated first. The detach
    // drops the parent's reference while the owner's update is still running.
    remover->onUpdate = [owner] { owner->removeFromParent(); };
    other->onUpdate = [owner] { owner->removeFromParent(); };
    log.clear();
    owner->update(0.1f);  // under ASan a freed owner would show here
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->onExit();
    parent->release();
}

TEST_F(ComponentTest, AComponentRemovedDuringTheLoopGetsNoFurtherUpdate) {
    Node* node = Node::create();
    auto* a = ComponentTestRecorder::create("a", &log);
    auto* b = ComponentTestRecorder::create("b", &log);
    node->addComponent(a);
    node->addComponent(b);
    // Each removes the other, so the result does not depend on order. If a runs first, the log
    // gets a.update and b's removal but no b.update, and the counts add up to 1 + 0.
    a->onUpdate = [node] { node->removeComponent("b"); };
    b->onUpdate = [node] { node->removeComponent("a"); };
    log.clear();
    node->update(0.1f);
    // Whichever runs first removes the other before its turn.
    ASSERT_EQ(std::count(log.begin(), log.end(), "a.update") + std::count(log.begin(), log.end(), "b.update"), 1);
    node->removeAllComponents();
}

// A JavaScript-kind engine that records component events.
class ComponentTestScriptEngine : public testing::StandInScriptHost {
public:
    int sendEvent(ScriptEvent* event) override {
        // The type is checked first because the casts below hold only for component events. The
        // int is copied out, so no pointer into the event is kept.
        if (event->type == kComponentEvent) {
            auto* data = static_cast<BasicScriptData*>(event->data);
            actions.push_back(*static_cast<int*>(data->value));
        }
        return 0;
    }
    void setCalledFromScript(bool value) override { calledFromScript = value; }
    bool isCalledFromScript() override { return calledFromScript; }
    std::vector<int> actions;
    bool calledFromScript = false;
};

TEST_F(ComponentTest, ScriptComponentsForwardTheirHooks) {
    Component* early = Component::create();  // before the engine: never forwards
    auto* engine = new ComponentTestScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    Component* com = Component::create();
    ASSERT_NE(com, nullptr);
    EXPECT_TRUE(com->isEnabled());
    EXPECT_TRUE(com->readFromData(nullptr));

    early->onEnter();
    early->update(0.1f);
    EXPECT_TRUE(engine->actions.empty());

    // The codes follow the order of these calls: enter 0, exit 1, add 2, remove 3, update 4.
    com->onEnter();
    com->onExit();
    com->onAdd();
    com->onRemove();
    com->update(0.1f);
    EXPECT_EQ(engine->actions, (std::vector<int>{0, 1, 2, 3, 4}));

    // A hook called from script is not sent back; the next native call is.
    engine->actions.clear();
    // The flag works once: the next onEnter is swallowed and resets it, so the one after that
    // arrives as 0.
    engine->calledFromScript = true;
    com->onEnter();
    EXPECT_TRUE(engine->actions.empty());
    EXPECT_FALSE(engine->calledFromScript);
    com->onEnter();
    EXPECT_EQ(engine->actions, (std::vector<int>{0}));

    // The enabled flag is only stored.
    com->setEnabled(false);
    engine->actions.clear();
    com->update(0.1f);
    EXPECT_EQ(engine->actions, (std::vector<int>{4}));
    // The manager is shared by the whole process, so an engine left set would also receive events
    // from components made in later tests.
    ScriptEngineManager::getInstance()->removeScriptEngine();
}

}  // namespace component_test
}  // namespace mosaic
