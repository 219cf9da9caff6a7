#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/EventAcceleration.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventFocus.h"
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
#include "support/DirectorTeardown.h"

namespace mosaic {
namespace event_listener_test {

// ---- checkAvailable per class ---------------------------------------------

struct ListenerAvailabilityCase {
    const char* name;
    std::function<EventListener*()> make;
    bool available;
};

class EventListenerAvailabilityTest : public ::testing::TestWithParam<ListenerAvailabilityCase> {};

TEST_P(EventListenerAvailabilityTest, MatchesCallbacksSet) {
    EventListener* listener = GetParam().make();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->checkAvailable(), GetParam().available);
    // A fresh listener is unregistered, paused and enabled.
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_TRUE(listener->isPaused());
    EXPECT_TRUE(listener->isEnabled());
}

const ListenerAvailabilityCase kListenerAvailabilityCases[] = {
    {"OneByOneEmpty", [] { return EventListenerTouchOneByOne::create(); }, false},
    {"OneByOneOnlyMoved",
     [] {
         auto* l = EventListenerTouchOneByOne::create();
         l->onTouchMoved = [](Touch*, Event*) {};
         l->onTouchEnded = [](Touch*, Event*) {};
         return l;
     },
     false},
    {"OneByOneBegan",
     [] {
         auto* l = EventListenerTouchOneByOne::create();
         l->onTouchBegan = [](Touch*, Event*) { return true; };
         return l;
     },
     true},
    {"AllAtOnceEmpty", [] { return EventListenerTouchAllAtOnce::create(); }, false},
    {"AllAtOnceOnlyCancelled",
     [] {
         auto* l = EventListenerTouchAllAtOnce::create();
         l->onTouchesCancelled = [](const std::vector<Touch*>&, Event*) {};
         return l;
     },
     true},
    {"KeyboardEmpty", [] { return EventListenerKeyboard::create(); }, false},
    {"KeyboardOnlyReleased",
     [] {
         auto* l = EventListenerKeyboard::create();
         l->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
         return l;
     },
     true},
    {"MouseEmpty", [] { return EventListenerMouse::create(); }, true},
    {"AccelerationEmptyCallback", [] { return EventListenerAcceleration::create(nullptr); }, true},
    {"AccelerationWithCallback",
     [] { return EventListenerAcceleration::create([](Acceleration*, Event*) {}); }, true},
    {"FocusEmpty", [] { return EventListenerFocus::create(); }, false},
    {"FocusSet",
     [] {
         auto* l = EventListenerFocus::create();
         l->onFocusChanged = [](ui::Widget*, ui::Widget*) {};
         return l;
     },
     true},
    {"CustomEmptyCallback", [] { return EventListenerCustom::create("game_over", nullptr); }, false},
    {"CustomWithCallback", [] { return EventListenerCustom::create("game_over", [](EventCustom*) {}); }, true},
};

INSTANTIATE_TEST_SUITE_P(PerClass, EventListenerAvailabilityTest, mosaic_params::ValuesIn(kListenerAvailabilityCases),
                         [](const ::testing::TestParamInfo<ListenerAvailabilityCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- listener ids ------------------------------------------------------------

TEST(EventListenerIdTest, FixedIdsPerKind) {
    EXPECT_EQ(EventListenerTouchOneByOne::create()->getListenerID(), "__cc_touch_one_by_one");
    EXPECT_EQ(EventListenerTouchAllAtOnce::create()->getListenerID(), "__cc_touch_all_at_once");
    EXPECT_EQ(EventListenerKeyboard::create()->getListenerID(), "__cc_keyboard");
    EXPECT_EQ(EventListenerMouse::create()->getListenerID(), "__cc_mouse");
    EXPECT_EQ(EventListenerAcceleration::create(nullptr)->getListenerID(), "__cc_acceleration");
    EXPECT_EQ(EventListenerFocus::create()->getListenerID(), "__cc_focus_event");
    EXPECT_EQ(EventListener::CONTROLLER_LISTENER_ID, "__cc_controller");
    EXPECT_EQ(EventListenerCustom::create("score", [](EventCustom*) {})->getListenerID(), "score");

    EXPECT_EQ(EventListenerTouchOneByOne::create()->getType(), EventListener::Type::TOUCH_ONE_BY_ONE);
    EXPECT_EQ(EventListenerCustom::create("x", nullptr)->getType(), EventListener::Type::CUSTOM);
    EXPECT_EQ(static_cast<int>(EventListener::Type::CUSTOM), 8);
}

// ---- delivery through a dispatcher ---------------------------------------------

class ListenerDeliveryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher = new EventDispatcher();
        dispatcher->setEnabled(true);
    }
    void TearDown() override {
        dispatcher->release();
        // Mouse events convert their points through the director, which makes
        // it on first use.
        testing::endSharedDirector();
    }

    EventDispatcher* dispatcher = nullptr;
};

TEST_F(ListenerDeliveryFixture, KeyboardOnlyReleasedIgnoresPresses) {
    std::vector<std::string> calls;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        calls.push_back("released " + std::to_string(static_cast<int>(code)));
    };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    EventKeyboard press(EventKeyboard::KeyCode::KEY_A, true);
    dispatcher->dispatchEvent(&press);
    EXPECT_TRUE(calls.empty());

    EventKeyboard release(EventKeyboard::KeyCode::KEY_A, false);
    dispatcher->dispatchEvent(&release);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "released " + std::to_string(static_cast<int>(EventKeyboard::KeyCode::KEY_A)));
}

TEST_F(ListenerDeliveryFixture, KeyboardPressAndRelease) {
    std::vector<bool> presses;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { presses.push_back(true); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { presses.push_back(false); };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    EventKeyboard down(EventKeyboard::KeyCode::KEY_SPACE, true);
    EventKeyboard up(EventKeyboard::KeyCode::KEY_SPACE, false);
    dispatcher->dispatchEvent(&down);
    dispatcher->dispatchEvent(&up);
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

struct MouseRoutingCase {
    EventMouse::MouseEventType type;
    const char* expected;  // "" when nothing is called
};

class EventListenerMouseRoutingTest : public ListenerDeliveryFixture,
                                      public ::testing::WithParamInterface<MouseRoutingCase> {};

TEST_P(EventListenerMouseRoutingTest, CallsTheCallbackOfTheType) {
    std::string called;
    auto* listener = EventListenerMouse::create();
    listener->onMouseDown = [&](EventMouse*) { called += "down"; };
    listener->onMouseUp = [&](EventMouse*) { called += "up"; };
    listener->onMouseMove = [&](EventMouse*) { called += "move"; };
    listener->onMouseScroll = [&](EventMouse*) { called += "scroll"; };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    EventMouse event(GetParam().type);
    dispatcher->dispatchEvent(&event);
    EXPECT_EQ(called, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Types, EventListenerMouseRoutingTest,
                         mosaic_params::Values(MouseRoutingCase{EventMouse::MouseEventType::MOUSE_NONE, ""},
                                           MouseRoutingCase{EventMouse::MouseEventType::MOUSE_DOWN, "down"},
                                           MouseRoutingCase{EventMouse::MouseEventType::MOUSE_UP, "up"},
                                           MouseRoutingCase{EventMouse::MouseEventType::MOUSE_MOVE, "move"},
                                           MouseRoutingCase{EventMouse::MouseEventType::MOUSE_SCROLL, "scroll"}));

TEST_F(ListenerDeliveryFixture, MouseListenerWithoutCallbacksIgnoresEvents) {
    auto* listener = EventListenerMouse::create();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    EXPECT_TRUE(listener->isRegistered());
    EventMouse down(EventMouse::MouseEventType::MOUSE_DOWN);
    dispatcher->dispatchEvent(&down);  // must simply do nothing
    EXPECT_FALSE(down.isStopped());
}

TEST_F(ListenerDeliveryFixture, AccelerationWithoutCallbackIsHarmless) {
    auto* silent = EventListenerAcceleration::create(nullptr);
    std::vector<double> seen;
    auto* loud = EventListenerAcceleration::create([&](Acceleration* acc, Event*) {
        seen = {acc->x, acc->y, acc->z, acc->timestamp};
    });
    dispatcher->addEventListenerWithFixedPriority(silent, 1);
    dispatcher->addEventListenerWithFixedPriority(loud, 2);

    Acceleration sample(0.5, -1.0, 9.8, 12.25);
    EventAcceleration event(sample);
    sample.x = 100;  // the event holds its own copy
    dispatcher->dispatchEvent(&event);
    EXPECT_EQ(seen, (std::vector<double>{0.5, -1.0, 9.8, 12.25}));
}

TEST_F(ListenerDeliveryFixture, FocusCallbackGetsLosingThenGetting) {
    auto* losing = reinterpret_cast<ui::Widget*>(0x1000);
    auto* getting = reinterpret_cast<ui::Widget*>(0x2000);
    EventFocus event(losing, getting);
    EXPECT_EQ(event.getWidgetLoseFocus(), losing);
    EXPECT_EQ(event.getWidgetGetFocus(), getting);

    ui::Widget* gotLosing = nullptr;
    ui::Widget* gotGetting = nullptr;
    auto* listener = EventListenerFocus::create();
    listener->onFocusChanged = [&](ui::Widget* a, ui::Widget* b) {
        gotLosing = a;
        gotGetting = b;
    };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    dispatcher->dispatchEvent(&event);
    EXPECT_EQ(gotLosing, losing);
    EXPECT_EQ(gotGetting, getting);
}

TEST_F(ListenerDeliveryFixture, CustomListenerSharingAKindIdIgnoresThatKind) {
    // A custom listener named like the keyboard id must not treat a key
    // event as a custom one, and the keyboard listener must not treat a
    // custom event as a key event.
    int customCalls = 0;
    int keyCalls = 0;
    dispatcher->addCustomEventListener("__cc_keyboard", [&](EventCustom*) { ++customCalls; });
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { ++keyCalls; };
    dispatcher->addEventListenerWithFixedPriority(keys, 2);

    EventKeyboard press(EventKeyboard::KeyCode::KEY_Q, true);
    dispatcher->dispatchEvent(&press);
    EXPECT_EQ(keyCalls, 1);
    EXPECT_EQ(customCalls, 0);

    dispatcher->dispatchCustomEvent("__cc_keyboard");
    EXPECT_EQ(keyCalls, 1);
    EXPECT_EQ(customCalls, 1);
}

// ---- clone -----------------------------------------------------------------------

// Dispatching a touch asks the director for its running scene, which makes
// the director on first use.
class EventListenerCloneTest : public ::testing::Test {
protected:
    void TearDown() override { testing::endSharedDirector(); }
};

TEST_F(EventListenerCloneTest, OneByOneCopiesCallbacksClaimsAndSwallow) {
    auto* original = EventListenerTouchOneByOne::create();
    int began = 0;
    original->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return true;
    };
    original->setSwallowTouches(true);

    auto* dispatcher = new EventDispatcher();
    dispatcher->setEnabled(true);
    dispatcher->addEventListenerWithFixedPriority(original, 1);
    auto* touch = new Touch();
    touch->setTouchInfo(0, 10, 10);
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::BEGAN);
    event.setTouches({touch});
    dispatcher->dispatchEvent(&event);
    ASSERT_EQ(original->getClaimedTouches().size(), 1u);

    EventListenerTouchOneByOne* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getClaimedTouches(), original->getClaimedTouches());
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isPaused());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(copy->getFixedPriority(), 0);
    EXPECT_EQ(copy->getAssociatedNode(), nullptr);
    ASSERT_TRUE(copy->onTouchBegan);
    copy->onTouchBegan(touch, &event);
    EXPECT_EQ(began, 2);

    dispatcher->release();
    touch->release();
}

TEST_F(EventListenerCloneTest, CustomCloneKeepsNameAndCallback) {
    int calls = 0;
    auto* original = EventListenerCustom::create("ping", [&](EventCustom*) { ++calls; });
    EventListenerCustom* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getListenerID(), "ping");
    EXPECT_TRUE(copy->checkAvailable());

    auto* dispatcher = new EventDispatcher();
    dispatcher->setEnabled(true);
    dispatcher->addEventListenerWithFixedPriority(copy, 1);
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, 1);
    dispatcher->release();
}

TEST_F(EventListenerCloneTest, OtherKindsCloneTheirCallbacks) {
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
    EXPECT_TRUE(keyboard->clone()->checkAvailable());

    auto* allAtOnce = EventListenerTouchAllAtOnce::create();
    allAtOnce->onTouchesEnded = [](const std::vector<Touch*>&, Event*) {};
    auto* allCopy = allAtOnce->clone();
    EXPECT_TRUE(allCopy->onTouchesEnded != nullptr);
    EXPECT_FALSE(allCopy->onTouchesBegan != nullptr);

    auto* focus = EventListenerFocus::create();
    EXPECT_FALSE(focus->clone()->checkAvailable());

    auto* mouse = EventListenerMouse::create();
    mouse->onMouseScroll = [](EventMouse*) {};
    EXPECT_TRUE(mouse->clone()->onMouseScroll != nullptr);

    EXPECT_EQ(EventListenerAcceleration::create(nullptr)->clone()->getType(), EventListener::Type::ACCELERATION);
}

}  // namespace event_listener_test
}  // namespace mosaic
