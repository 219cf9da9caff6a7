#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/TransitionTestSupport.h"
#include "engine/actions/TransitionFade.h"
#include "engine/actions/TransitionMoveIn.h"
#include "engine/foundation/EventAcceleration.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventFocus.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventListenerAcceleration.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/EventListenerFocus.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerMouse.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Node.h"

namespace transition_events_test {

using mosaic::Color4B;
using mosaic::Event;
using mosaic::EventDispatcher;
using mosaic::EventListener;
using mosaic::testing::TransitionLogScene;
using mosaic::testing::TransitionStage;

// One kind of event: a listener that counts what it hears, and the event to
// send it. Null when the kind has no listener of its own to hear it.
struct EventProbe {
    EventListener* listener = nullptr;
    std::unique_ptr<Event> event;
    std::unique_ptr<mosaic::Touch> touch;  // a touch event's own
};

EventProbe probeFor(Event::Type type, int* heard) {
    EventProbe probe;
    switch (type) {
        case Event::Type::TOUCH: {
            auto* listener = mosaic::EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [heard](mosaic::Touch*, Event*) { return ++*heard > 0; };
            probe.listener = listener;
            probe.touch = std::make_unique<mosaic::Touch>();
            probe.touch->setTouchInfo(1, 10, 10);
            auto event = std::make_unique<mosaic::EventTouch>();
            event->setEventCode(mosaic::EventTouch::EventCode::BEGAN);
            event->setTouches({probe.touch.get()});
            probe.event = std::move(event);
            break;
        }
        case Event::Type::KEYBOARD: {
            auto* listener = mosaic::EventListenerKeyboard::create();
            listener->onKeyPressed = [heard](mosaic::EventKeyboard::KeyCode, Event*) { ++*heard; };
            probe.listener = listener;
            probe.event = std::make_unique<mosaic::EventKeyboard>(
                mosaic::EventKeyboard::KeyCode::KEY_A, true);
            break;
        }
        case Event::Type::ACCELERATION:
            probe.listener = mosaic::EventListenerAcceleration::create(
                [heard](mosaic::Acceleration*, Event*) { ++*heard; });
            probe.event = std::make_unique<mosaic::EventAcceleration>(mosaic::Acceleration());
            break;
        case Event::Type::MOUSE: {
            auto* listener = mosaic::EventListenerMouse::create();
            listener->onMouseDown = [heard](mosaic::EventMouse*) { ++*heard; };
            probe.listener = listener;
            probe.event = std::make_unique<mosaic::EventMouse>(
                mosaic::EventMouse::MouseEventType::MOUSE_DOWN);
            break;
        }
        case Event::Type::FOCUS: {
            auto* listener = mosaic::EventListenerFocus::create();
            listener->onFocusChanged = [heard](mosaic::ui::Widget*, mosaic::ui::Widget*) {
                ++*heard;
            };
            probe.listener = listener;
            probe.event = std::make_unique<mosaic::EventFocus>(nullptr, nullptr);
            break;
        }
        case Event::Type::CUSTOM:
            probe.listener = mosaic::EventListenerCustom::create(
                "game_note", [heard](mosaic::EventCustom*) { ++*heard; });
            probe.event = std::make_unique<mosaic::EventCustom>("game_note");
            break;
        case Event::Type::CONTROLLER:  // reserved: no listener kind hears it
            break;
    }
    return probe;
}

// Every kind of event there is, each with whether it is the player's input.
struct TransitionEventCase {
    Event::Type type;
    bool input;
};

std::vector<TransitionEventCase> everyEventKind() {
    std::vector<TransitionEventCase> cases;
    for (int t = 0; t <= static_cast<int>(Event::Type::CUSTOM); ++t) {
        const auto type = static_cast<Event::Type>(t);
        int unused = 0;
        if (!probeFor(type, &unused).listener) continue;
        const bool input = type == Event::Type::TOUCH || type == Event::Type::MOUSE ||
                           type == Event::Type::KEYBOARD;
        cases.push_back({type, input});
    }
    return cases;
}

class TransitionStageTest : public mosaic::testing::TransitionRedThenBlueTest<64, 48> {
public:
    void TearDown() override {
        mosaic::safeRelease(c);
        TransitionRedThenBlueTest::TearDown();
    }
    EventDispatcher* dispatcher() const { return stage.director()->getEventDispatcher(); }

    TransitionLogScene* c = nullptr;  // a third scene, where a case needs one
};

class TransitionEvents : public TransitionStageTest,
                         public ::testing::WithParamInterface<TransitionEventCase> {};

// A transition holds the player's input and nothing else: every other event
// reaches its listener while it runs, and input is taken again once it lands.
TEST_P(TransitionEvents, OnlyInputIsHeldWhileATransitionRuns) {
    int heard = 0;
    EventProbe probe = probeFor(GetParam().type, &heard);
    dispatcher()->addEventListenerWithFixedPriority(probe.listener, 1);
    dispatcher()->dispatchEvent(probe.event.get());
    ASSERT_EQ(heard, 1) << "the listener does not hear its event without a transition";

    stage.director()->replaceScene(mosaic::TransitionFade::create(0.5f, b));
    stage.frames(10);
    ASSERT_TRUE(stage.director()->getRunningScene() != b && b->isRunning())
        << "the transition is not running";
    dispatcher()->dispatchEvent(probe.event.get());
    EXPECT_EQ(heard, GetParam().input ? 1 : 2)
        << (GetParam().input ? "input reached a listener during the transition"
                             : "the event was lost to the transition");

    ASSERT_GT(stage.framesUntilRunning(b, 60), 0);
    stage.frames(1);
    dispatcher()->dispatchEvent(probe.event.get());
    EXPECT_EQ(heard, GetParam().input ? 2 : 3)
        << "the listener does not hear its event after the transition";
    dispatcher()->removeEventListener(probe.listener);
}

std::string eventKindName(const ::testing::TestParamInfo<TransitionEventCase>& info) {
    switch (info.param.type) {
        case Event::Type::TOUCH:
            return "Touch";
        case Event::Type::KEYBOARD:
            return "Keyboard";
        case Event::Type::ACCELERATION:
            return "Acceleration";
        case Event::Type::MOUSE:
            return "Mouse";
        case Event::Type::FOCUS:
            return "Focus";
        case Event::Type::CONTROLLER:
            return "Controller";
        case Event::Type::CUSTOM:
            return "Custom";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TransitionEvents, mosaic_params::ValuesIn(everyEventKind()),
                         eventKindName);

// Listeners ranked by their nodes keep the draw order while a transition
// runs and after it: the node drawn on top hears first, in either scene,
// whichever listener was added first.
class TransitionRanks : public TransitionStageTest {};

TEST_F(TransitionRanks, SceneListenersHearTopNodeFirstDuringAndAfterTheTransition) {
    std::vector<std::string> order;
    auto listen = [&](mosaic::Node* node, const std::string& name) {
        auto* listener = mosaic::EventListenerCustom::create(
            "rank", [&order, name](mosaic::EventCustom*) { order.push_back(name); });
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    };
    auto* bottomOfA = mosaic::Node::create();
    auto* bottomOfB = mosaic::Node::create();
    auto* topOfB = mosaic::Node::create();
    a->addChild(bottomOfA, 1);
    b->addChild(bottomOfB, 1);
    b->addChild(topOfB, 2);
    // Added bottom first: only a ranking puts the top one first.
    listen(bottomOfA, "A");
    listen(bottomOfB, "B bottom");
    listen(topOfB, "B top");

    // A move-in draws the in scene over the out scene.
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(0.5f, b));
    stage.frames(10);
    ASSERT_TRUE(stage.director()->getRunningScene() != b && b->isRunning())
        << "the transition is not running";
    dispatcher()->dispatchCustomEvent("rank");
    EXPECT_EQ(order, (std::vector<std::string>{"B top", "B bottom", "A"}));

    order.clear();
    ASSERT_GT(stage.framesUntilRunning(b, 60), 0);
    stage.frames(1);
    dispatcher()->dispatchCustomEvent("rank");
    EXPECT_EQ(order, (std::vector<std::string>{"B top", "B bottom"}));
    dispatcher()->removeEventListenersForTarget(b, true);
    dispatcher()->removeEventListenersForTarget(a, true);
}

// What a listener calls from an event it hears while a transition runs is
// carried out as anywhere else: a scene change waits for the landing and
// then enters its scene, a listener it adds hears the events after that
// dispatch, a listener that removes itself hears no more.
struct TransitionCallbackCase {
    const char* name;
    // The call, made from the listener's first hearing; the check, once the
    // transition has landed and the event was sent again.
    std::function<void(TransitionStageTest&, mosaic::EventListenerCustom* self)> call;
    std::function<void(TransitionStageTest&, int heardBySelf)> check;
};

class TransitionCallbacks : public TransitionStageTest,
                            public ::testing::WithParamInterface<TransitionCallbackCase> {};

TEST_P(TransitionCallbacks, AreCarriedOutDuringATransition) {
    int heard = 0;
    mosaic::EventListenerCustom* self = nullptr;
    self = mosaic::EventListenerCustom::create("ask", [&](mosaic::EventCustom*) {
        if (++heard == 1) GetParam().call(*this, self);
    });
    self->retain();  // kept past a case that removes it
    dispatcher()->addEventListenerWithFixedPriority(self, 1);
    stage.director()->replaceScene(mosaic::TransitionFade::create(0.5f, b));
    stage.frames(10);
    ASSERT_TRUE(stage.director()->getRunningScene() != b && b->isRunning())
        << "the transition is not running";
    dispatcher()->dispatchCustomEvent("ask");
    ASSERT_EQ(heard, 1) << "the listener did not hear the event during the transition";
    ASSERT_GT(stage.framesUntilRunning(b, 60), 0);
    stage.frames(1);
    dispatcher()->dispatchCustomEvent("ask");
    GetParam().check(*this, heard);
    dispatcher()->removeEventListener(self);
    self->release();
}

int& nestedHeard() {
    static int heard = 0;
    return heard;
}

std::vector<TransitionCallbackCase> transitionCallbackCases() {
    return {
        {"ReplaceScene",
         [](TransitionStageTest& t, mosaic::EventListenerCustom*) {
             t.c = TransitionStage::coloured("C", Color4B(0, 255, 0, 255), &t.log);
             t.c->retain();
             t.stage.director()->replaceScene(t.c);
         },
         [](TransitionStageTest& t, int) {
             // The change waited for the landing: B arrived whole, then C.
             mosaic::testing::expectAskedForSceneLanded(t.stage, t.a, t.b, t.c, 30);
         }},
        {"DispatchAndAddAListener",
         [](TransitionStageTest& t, mosaic::EventListenerCustom*) {
             nestedHeard() = 0;
             auto* nested = mosaic::EventListenerCustom::create(
                 "nested", [](mosaic::EventCustom*) { ++nestedHeard(); });
             t.dispatcher()->addEventListenerWithFixedPriority(nested, 1);
             // Added during a dispatch, it is filed when that ends: the
             // nested event finds no listener yet.
             t.dispatcher()->dispatchCustomEvent("nested");
         },
         [](TransitionStageTest& t, int heardBySelf) {
             EXPECT_EQ(heardBySelf, 2);
             EXPECT_EQ(nestedHeard(), 0);
             t.dispatcher()->dispatchCustomEvent("nested");
             EXPECT_EQ(nestedHeard(), 1) << "the listener added from the callback is not heard";
             t.dispatcher()->removeCustomEventListeners("nested");
         }},
        {"RemoveItself",
         [](TransitionStageTest& t, mosaic::EventListenerCustom* self) {
             t.dispatcher()->removeEventListener(self);
         },
         [](TransitionStageTest&, int heardBySelf) { EXPECT_EQ(heardBySelf, 1); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Calls, TransitionCallbacks,
                         mosaic_params::ValuesIn(transitionCallbackCases()),
                         [](const ::testing::TestParamInfo<TransitionCallbackCase>& info) {
                             return info.param.name;
                         });

}  // namespace transition_events_test
