/*
 * Checks how a Control dispatches events to registered handlers, how registrations are removed,
 * and how its flags behave. Tests register member functions of small Ref subclasses, send a mask
 * through sendActionsForControlEvents and read back what ran from logs or counters. Meddler acts
 * on the control from inside a dispatch, and Spender throws out of one. Expected strings contain
 * raw event values: TOUCH_DOWN reads as 1, TOUCH_UP_INSIDE as 32 and VALUE_CHANGED as 256, so
 * renumbering EventType breaks them.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "extensions/GUI/Control.h"
#include "extensions/GUI/Invocation.h"
#include "ui/UiTestSupport.h"

namespace control_test {

using namespace mosaic;
using namespace mosaic::extension;
using ET = Control::EventType;

// A target that logs which of its handlers ran for which event.
class Recorder : public Ref {
public:
    // The letter in a log entry names the handler, not the object: "a" is first() and "b" is
    // second(), although the fixture's two recorders are called a and b as well. So b.log can hold
    // "a256".
    void first(Ref*, ET e) { log.push_back("a" + std::to_string(static_cast<int>(e))); }
    void second(Ref*, ET e) { log.push_back("b" + std::to_string(static_cast<int>(e))); }
    std::vector<std::string> log;
};

std::string controlTestJoined(const std::vector<std::string>& log) {
    std::string out;
    for (const std::string& s : log) out += (out.empty() ? "" : ",") + s;
    return out;
}

class Controls : public uitest::UiSceneTest {
protected:
    Control* makeControl() {
        Control* c = Control::create();
        c->setContentSize(Size(40, 40));
        c->setPosition(Vec2(100, 100));
        scene->addChild(c);
        return c;
    }
    Recorder a, b;
};

TEST_F(Controls, EventsOfAMaskRunByBitThenInRegistrationOrder) {
    Control* c = makeControl();
    c->addTargetWithActionForControlEvents(&b, controlSelector(&Recorder::second), ET::TOUCH_UP_INSIDE);
    c->addTargetWithActionForControlEvents(&a, controlSelector(&Recorder::first),
                                           ET::TOUCH_UP_INSIDE | ET::TOUCH_DOWN);
    // This overlaps the registration above for TOUCH_DOWN and must not be merged with it: bit 1
    // runs a twice. Bit 32 then runs b before a, because b registered first.
    c->addTargetWithActionForControlEvents(&a, controlSelector(&Recorder::first), ET::TOUCH_DOWN);
    c->sendActionsForControlEvents(ET::TOUCH_UP_INSIDE | ET::TOUCH_DOWN);
    EXPECT_EQ(controlTestJoined(a.log), "a1,a1,a32");
    EXPECT_EQ(controlTestJoined(b.log), "b32");
    a.log.clear();
    c->sendActionsForControlEvents(static_cast<ET>(512 | 1024));
    EXPECT_TRUE(a.log.empty());
}

// One row of the removal table. With byTarget or byAction false the test passes null, which
// matches any target or any action; mask holds the events to remove from. wantA and wantB are the
// joined logs of the two recorders after both events are sent.
struct RemoveCase {
    const char* name;
    bool byTarget;
    bool byAction;
    int mask;
    const char* wantA;
    const char* wantB;
};

class ControlRemoval : public Controls, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(ControlRemoval, TakesOutOnlyTheMatchingRegistrations) {
    const RemoveCase& rc = GetParam();
    Control* c = makeControl();
    const ET both = ET::VALUE_CHANGED | ET::TOUCH_DOWN;
    c->addTargetWithActionForControlEvents(&a, controlSelector(&Recorder::first), both);
    c->addTargetWithActionForControlEvents(&a, controlSelector(&Recorder::second), both);
    c->addTargetWithActionForControlEvents(&b, controlSelector(&Recorder::first), both);
    c->removeTargetWithActionForControlEvents(rc.byTarget ? &a : nullptr,
                                              rc.byAction ? controlSelector(&Recorder::first) : nullptr,
                                              static_cast<ET>(rc.mask));
    c->sendActionsForControlEvents(both);
    EXPECT_EQ(controlTestJoined(a.log), rc.wantA);
    EXPECT_EQ(controlTestJoined(b.log), rc.wantB);
}

// With nothing removed, a.log is "a1,b1,a256,b256" and b.log "a1,a256", as in noMatchingBit, where
// mask 2 shares no bit with 1 or 256. In targetAndAction just the "a256" of a.log goes. Row names
// end up in the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlRemoval,
    mosaic_params::Values(RemoveCase{"allOfValueChanged", false, false, 256, "a1,b1", "a1"},
                      RemoveCase{"targetOnly", true, false, 256 | 1, "", "a1,a256"},
                      RemoveCase{"targetAndAction", true, true, 256, "a1,b1,b256", "a1,a256"},
                      RemoveCase{"actionOnly", false, true, 1, "b1,a256,b256", "a256"},
                      RemoveCase{"noMatchingBit", true, false, 2, "a1,b1,a256,b256", "a1,a256"}),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

// Changes the registrations of the control while it dispatches.
class Meddler : public Ref {
public:
    void addMore(Ref* sender, ET) {
        ++ran;
        static_cast<Control*>(sender)->addTargetWithActionForControlEvents(
            this, controlSelector(&Meddler::addMore), ET::VALUE_CHANGED);
    }
    void removeOther(Ref* sender, ET) {
        ++ran;
        static_cast<Control*>(sender)->removeTargetWithActionForControlEvents(other, nullptr, ET::VALUE_CHANGED);
    }
    void dropControl(Ref* sender, ET) {
        ++ran;
        // The sender is still read after this release, which works as long as the dispatch holds a
        // reference of its own.
        sender->release();
        seenCount = sender->getReferenceCount();
    }
    Ref* other = nullptr;
    int ran = 0;
    unsigned int seenCount = 0;
};

TEST_F(Controls, ADispatchRunsTheRegistrationsItStartedWith) {
    Control* c = makeControl();
    Meddler m;
    c->addTargetWithActionForControlEvents(&m, controlSelector(&Meddler::addMore), ET::VALUE_CHANGED);
    c->sendActionsForControlEvents(ET::VALUE_CHANGED);
    EXPECT_EQ(m.ran, 1);
    // The first send ran one registration and added a second, which had to wait. This send runs
    // both, so ran goes from 1 to 3.
    c->sendActionsForControlEvents(ET::VALUE_CHANGED);
    EXPECT_EQ(m.ran, 3);

    Control* d = makeControl();
    Meddler n;
    n.other = &a;
    d->addTargetWithActionForControlEvents(&n, controlSelector(&Meddler::removeOther), ET::VALUE_CHANGED);
    d->addTargetWithActionForControlEvents(&a, controlSelector(&Recorder::first), ET::VALUE_CHANGED);
    // The handler of n runs first and removes a, yet a is still called because it was registered
    // when this dispatch began. The next send no longer finds it, so the log stays at one entry.
    d->sendActionsForControlEvents(ET::VALUE_CHANGED);
    EXPECT_EQ(controlTestJoined(a.log), "a256");
    d->sendActionsForControlEvents(ET::VALUE_CHANGED);
    EXPECT_EQ(controlTestJoined(a.log), "a256");
}

TEST_F(Controls, StaysAliveWhileAHandlerDropsTheLastReference) {
    // The control stays out of the scene so that no parent holds it.
    Control* c = Control::create();
    c->retain();  // the only reference once the pool drains
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    pool->clear();
    Meddler m;
    c->addTargetWithActionForControlEvents(&m, controlSelector(&Meddler::dropControl), ET::TOUCH_DOWN);
    c->addTargetWithActionForControlEvents(&a, controlSelector(&Recorder::first), ET::TOUCH_DOWN);
    // The dispatch's hold raises the count from 1 to 2 and dropControl brings it back to 1, after
    // which a must still be called. The control goes when that hold ends, so c must not be used
    // below.
    c->sendActionsForControlEvents(ET::TOUCH_DOWN);
    EXPECT_EQ(m.ran, 1);
    EXPECT_EQ(m.seenCount, 1u);  // the dispatch's own reference
    EXPECT_EQ(controlTestJoined(a.log), "a1");
}

// A handler that runs out of memory: the dispatch ends with the exception.
class Spender : public Ref {
public:
    void runOut(Ref*, ET) { throw std::bad_alloc(); }
};

TEST_F(Controls, AHandlerThatRunsOutOfMemoryLeavesTheControlHeldAsBefore) {
    Control* c = makeControl();
    Spender s;
    c->addTargetWithActionForControlEvents(&s, controlSelector(&Spender::runOut), ET::TOUCH_DOWN);
    const unsigned int held = c->getReferenceCount();
    EXPECT_THROW(c->sendActionsForControlEvents(ET::TOUCH_DOWN), std::bad_alloc);
    // The dispatch's own reference went with it: no hold the control never
    // gives back.
    EXPECT_EQ(c->getReferenceCount(), held);
}

TEST_F(Controls, FlagsAndState) {
    Control* c = makeControl();
    EXPECT_TRUE(c->isEnabled());
    EXPECT_EQ(c->getState(), Control::State::NORMAL);
    c->setEnabled(false);
    EXPECT_EQ(c->getState(), Control::State::DISABLED);
    c->setEnabled(true);
    c->setSelected(true);
    EXPECT_TRUE(c->isSelected());
    EXPECT_EQ(c->getState(), Control::State::NORMAL);
    // Unlike being disabled, selected and highlighted are flags that leave getState() at NORMAL.
    c->setHighlighted(true);
    EXPECT_TRUE(c->isHighlighted());
    EXPECT_EQ(c->getState(), Control::State::NORMAL);
}

TEST_F(Controls, HasVisibleParentsLooksAtEveryAncestorButItself) {
    Node* grand = Node::create();
    Node* parent = Node::create();
    scene->addChild(grand);
    grand->addChild(parent);
    Control* c = Control::create();
    parent->addChild(c);
    // Hiding the control itself must not count; hiding its grandparent must, though the parent
    // between them stays visible.
    c->setVisible(false);
    EXPECT_TRUE(c->hasVisibleParents());
    c->setVisible(true);
    grand->setVisible(false);
    EXPECT_FALSE(c->hasVisibleParents());
}

TEST_F(Controls, InvocationWithoutTargetOrActionDoesNothing) {
    Invocation* noTarget = Invocation::create(nullptr, controlSelector(&Recorder::first), 1);
    noTarget->invoke(nullptr);
    Invocation* noAction = Invocation::create(&a, nullptr, 1);
    noAction->invoke(nullptr);
    EXPECT_TRUE(a.log.empty());
    // The event number given at creation is what the handler receives, hence "a8".
    Invocation* both = Invocation::create(&a, controlSelector(&Recorder::first), 8);
    both->invoke(nullptr);
    EXPECT_EQ(controlTestJoined(a.log), "a8");
    EXPECT_EQ(both->getControlEvent(), 8);
    EXPECT_EQ(both->getTarget(), &a);
}

TEST_F(Controls, OpacityModifyRGBReachesEveryChild) {
    Control* c = makeControl();
    Sprite* s = Sprite::create();
    c->addChild(s);
    c->setOpacityModifyRGB(false);
    EXPECT_FALSE(s->isOpacityModifyRGB());
    c->setOpacityModifyRGB(true);
    EXPECT_TRUE(c->isOpacityModifyRGB());
    EXPECT_TRUE(s->isOpacityModifyRGB());
}

}  // namespace control_test
