// The input delegate through the director's real event dispatcher.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/editor-support/studio/InputDelegate.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventAcceleration.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/linux/AccelerometerDispatcher.h"

namespace mosaic {
namespace input_delegate_test {

// Turns the callbacks it overrides into text in a log owned by the test fixture, so a test can
// compare the order of events as one string. The delegate does not own the log and must end before
// it does; the tests declare it as a local, which is destroyed before the fixture.
class RecordingDelegate : public studio::InputDelegate {
public:
    explicit RecordingDelegate(std::vector<std::string>* log) : _log(log) {}
    bool onTouchBegan(Touch* touch, Event* event) override {
        _log->push_back("began");
        // The answer comes from the base class, so the log also shows whether the default handler
        // claims a touch: one that is claimed and swallowed leaves no "later" entry.
        return InputDelegate::onTouchBegan(touch, event);
    }
    void onTouchEnded(Touch*, Event*) override { _log->push_back("ended"); }
    void onTouchesBegan(const std::vector<Touch*>& touches, Event*) override {
        _log->push_back("touches began " + std::to_string(touches.size()));
    }
    void onKeyPressed(EventKeyboard::KeyCode, Event*) override { _log->push_back("key pressed"); }
    void onKeyReleased(EventKeyboard::KeyCode, Event*) override { _log->push_back("key released"); }
    void onAcceleration(Acceleration* acc, Event*) override {
        // The cast drops the fraction: an x of 3.9 would be logged as 3.
        _log->push_back("acceleration " + std::to_string(static_cast<int>(acc->x)));
    }

private:
    std::vector<std::string>* _log;
};

// Reports a successful start without any hardware and never calls its handler, so samples come
// solely from a test's own calls to the device.
class SilentSource : public AccelerometerSource {
public:
    bool start(double, SampleHandler) override { return true; }
    void stop() override {}
    void setInterval(double) override {}
};

class InputDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dispatcher belongs to the director and outlives the fixture, so whatever is added
        // here has to be taken out again in TearDown.
        dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->setEnabled(true);
        // A later listener that sees whatever the delegate leaves.
        later = EventListenerTouchOneByOne::create();
        later->onTouchBegan = [this](Touch*, Event*) {
            log.push_back("later");
            return true;
        };
        dispatcher->addEventListenerWithFixedPriority(later, 1);
    }
    void TearDown() override {
        // The listener's lambda holds the fixture's this pointer; left in the shared dispatcher,
        // it could be called after the fixture is gone.
        dispatcher->removeEventListener(later);
        // Dropping the shared instance keeps the enabled state and the source set by one test out
        // of the next.
        AccelerometerDispatcher::destroyInstance();
    }

    // The touch and the event live on the stack just for the dispatch, so handlers must not keep
    // the pointers; the recorder stores text alone.
    void touch(EventTouch::EventCode code) {
        Touch t;
        t.setTouchInfo(1, 5, 5);
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({&t});
        dispatcher->dispatchEvent(&event);
    }

    EventDispatcher* dispatcher = nullptr;
    EventListenerTouchOneByOne* later = nullptr;
    std::vector<std::string> log;
};

std::string joined(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& e : entries) out += (out.empty() ? "" : ", ") + e;
    return out;
}

TEST_F(InputDelegateTest, OneByOneTouchesAreClaimedAndSwallowedAtPriorityMinusOne) {
    RecordingDelegate delegate(&log);
    EXPECT_EQ(delegate.getTouchPriority(), -1);
    delegate.setTouchMode(studio::InputDelegate::kTouchesOneByOne);
    delegate.setTouchEnabled(true);
    delegate.setTouchEnabled(true);  // once: one listener
    touch(EventTouch::EventCode::BEGAN);
    touch(EventTouch::EventCode::ENDED);
    EXPECT_EQ(joined(log), "began, ended");
}

TEST_F(InputDelegateTest, AllAtOnceTouchesClaimNothing) {
    RecordingDelegate delegate(&log);
    // No mode is set before this call, so the test also pins the default: all touches at once.
    delegate.setTouchEnabled(true);
    touch(EventTouch::EventCode::BEGAN);
    // One-by-one listeners are offered a touch first; the delegate claims nothing.
    EXPECT_EQ(joined(log), "later, touches began 1");
}

TEST_F(InputDelegateTest, PriorityAndModeChangesReplaceTheListener) {
    RecordingDelegate delegate(&log);
    delegate.setTouchMode(studio::InputDelegate::kTouchesOneByOne);
    delegate.setTouchPriority(5);  // off: only stored
    delegate.setTouchEnabled(true);
    touch(EventTouch::EventCode::BEGAN);  // priority 5 comes after the listener at 1
    EXPECT_EQ(joined(log), "later, began");
    log.clear();
    // Changed while touches are on, the priority takes effect without switching them off and on.
    // At -3 the delegate comes before the listener at 1 and swallows the touch. In the round above
    // "later" returned true and the delegate was still called, so claiming alone does not swallow.
    delegate.setTouchPriority(-3);
    touch(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(joined(log), "began");
    log.clear();
    // The priority is still -3, yet "later" is logged first: across the two kinds of listener the
    // kind decides the order, not the number.
    delegate.setTouchMode(studio::InputDelegate::kTouchesAllAtOnce);
    touch(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(joined(log), "later, touches began 1");
    log.clear();
    delegate.setTouchEnabled(false);
    touch(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(joined(log), "later");
}

TEST_F(InputDelegateTest, KeypadListensUntilSwitchedOff) {
    RecordingDelegate delegate(&log);
    delegate.setKeypadEnabled(true);
    EventKeyboard press(EventKeyboard::KeyCode::KEY_A, true);
    dispatcher->dispatchEvent(&press);
    EventKeyboard release(EventKeyboard::KeyCode::KEY_A, false);
    dispatcher->dispatchEvent(&release);
    delegate.setKeypadEnabled(false);
    // Sends the same press again; a keyboard listener still in place would add a third entry.
    dispatcher->dispatchEvent(&press);
    EXPECT_EQ(joined(log), "key pressed, key released");
}

TEST_F(InputDelegateTest, AccelerometerSwitchesTheDeviceAndTheDestructorTurnsItOff) {
    AccelerometerDispatcher* device = AccelerometerDispatcher::getInstance();
    // The source has to be in place before the delegate enables the device, which is then switched
    // on through SilentSource.
    device->setSource(std::make_unique<SilentSource>());
    {
        RecordingDelegate delegate(&log);
        delegate.setAccelerometerEnabled(true);
        EXPECT_TRUE(device->isEnabled());
        Acceleration sample;
        sample.x = 3;
        device->accelerometer(sample);
        EXPECT_TRUE(delegate.isAccelerometerEnabled());
        // Another user turns the device on; the delegate's end still turns it off.
        device->setAccelerometerEnabled(true);
    }
    EXPECT_FALSE(device->isEnabled());
    Acceleration later;
    device->accelerometer(later);  // no listener left
    EXPECT_EQ(log.size(), 1u);
    ASSERT_FALSE(log.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the logged number is left unchecked.
    EXPECT_EQ(log[0].rfind("acceleration", 0), 0u);
}

TEST_F(InputDelegateTest, DestroyedDelegateLeavesNoListener) {
    {
        RecordingDelegate delegate(&log);
        delegate.setTouchMode(studio::InputDelegate::kTouchesOneByOne);
        delegate.setTouchEnabled(true);
        delegate.setKeypadEnabled(true);
    }
    // A surviving touch listener at -1 would run before "later" and swallow the touch, so the
    // single "later" entry shows that it is gone.
    touch(EventTouch::EventCode::BEGAN);
    EventKeyboard press(EventKeyboard::KeyCode::KEY_A, true);
    dispatcher->dispatchEvent(&press);
    EXPECT_EQ(joined(log), "later");
}

}  // namespace input_delegate_test
}  // namespace mosaic
