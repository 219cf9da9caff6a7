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
            probe.event = std::make_unique<mosaic::EventKeyboard>(mosaic::EventKeyboard::KeyCode::KEY_A, true);
            break;
        }
        case Event::Type::ACCELERATION:
            probe.listener =
                mosaic::EventListenerAcceleration::create([heard](mosaic::Acceleration*, Event*) { ++*heard; });
            probe.event = std::make_unique<mosaic::EventAcceleration>(mosaic::Acceleration());
            break;
        case Event::Type::MOUSE: {
            auto* listener = mosaic::EventListenerMouse::create();
            listener->onMouseDown = [heard](mosaic::EventMouse*) { ++*heard; };
            probe.listener = listener;
            probe.event = std::make_unique<mosaic::EventMouse>(mosaic::EventMouse::MouseEventType::MOUSE_DOWN);
            break;
        }
        case Event::Type::FOCUS: {
            auto* listener = mosaic::EventListenerFocus::create();
            listener->onFocusChanged = [heard](mosaic::ui::Widget*, mosaic::ui::Widget*) { ++*heard; };
            probe.listener = listener;
            probe.event = std::make_unique<mosaic::EventFocus>(nullptr, nullptr);
            break;
        }
        case Event::Type::CUSTOM:
            probe.listener = mosaic::EventListenerCustom::create("game_note", [heard](mosaic::EventCustom*) { ++*heard; });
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
        const bool input = type == Event::Type::TOUCH || type == Event::Type::MOUSE || type == Event::Type::KEYBOARD;
        cases.push_back({type, input});
    }
    return cases;
}

class TransitionEvents : public ::testing::TestWithParam<TransitionEventCase> {
protected:
    void SetUp() override {
        if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        stage.runRedThenBlue(&log, a, b);
    }
    void TearDown() override {
        mosaic::safeRelease(a);
        mosaic::safeRelease(b);
    }
    EventDispatcher* dispatcher() const { return stage.director()->getEventDispatcher(); }

    std::vector<std::string> log;
    TransitionStage stage{64, 48};
    TransitionLogScene* a = nullptr;
    TransitionLogScene* b = nullptr;
};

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
    ASSERT_TRUE(stage.director()->getRunningScene() != b && b->isRunning()) << "the transition is not running";
    dispatcher()->dispatchEvent(probe.event.get());
    EXPECT_EQ(heard, GetParam().input ? 1 : 2) << (GetParam().input ? "input reached a listener during the transition"
                                                                      : "the event was lost to the transition");

    ASSERT_GT(stage.framesUntilRunning(b, 60), 0);
    stage.frames(1);
    dispatcher()->dispatchEvent(probe.event.get());
    EXPECT_EQ(heard, GetParam().input ? 2 : 3) << "the listener does not hear its event after the transition";
    dispatcher()->removeEventListener(probe.listener);
}

std::string eventKindName(const ::testing::TestParamInfo<TransitionEventCase>& info) {
    switch (info.param.type) {
        case Event::Type::TOUCH: return "Touch";
        case Event::Type::KEYBOARD: return "Keyboard";
        case Event::Type::ACCELERATION: return "Acceleration";
        case Event::Type::MOUSE: return "Mouse";
        case Event::Type::FOCUS: return "Focus";
        case Event::Type::CONTROLLER: return "Controller";
        case Event::Type::CUSTOM: return "Custom";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TransitionEvents, mosaic_params::ValuesIn(everyEventKind()), eventKindName);

// Listeners ranked by their nodes keep the draw order while a transition
// runs and after it: the node drawn on top hears first, in either scene,
// whichever listener was added first.
class TransitionRanks : public TransitionEvents {};

TEST_F(TransitionRanks, SceneListenersHearTopNodeFirstDuringAndAfterTheTransition) {
    std::vector<std::string> order;
    auto listen = [&](mosaic::Node* node, const std::string& name) {
        auto* listener = mosaic::EventListenerCustom::create("rank", [&order, name](mosaic::EventCustom*) {
            order.push_back(name);
        });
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
    ASSERT_TRUE(stage.director()->getRunningScene() != b && b->isRunning()) << "the transition is not running";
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

}  // namespace transition_events_test
