#include <gtest/gtest.h>

#include "engine/foundation/Event.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"

namespace mosaic {
namespace event_test {

TEST(EventRecordTest, KindsAndInitialState) {
    EventCustom custom("level_done");
    EXPECT_EQ(custom.getType(), Event::Type::CUSTOM);
    EXPECT_EQ(static_cast<int>(custom.getType()), 6);
    EXPECT_EQ(custom.getEventName(), "level_done");
    EXPECT_EQ(custom.getUserData(), nullptr);
    EXPECT_FALSE(custom.isStopped());
    EXPECT_EQ(custom.getCurrentTarget(), nullptr);
    int payload = 3;
    custom.setUserData(&payload);
    EXPECT_EQ(custom.getUserData(), &payload);

    EventTouch touches;
    EXPECT_EQ(touches.getType(), Event::Type::TOUCH);
    EXPECT_TRUE(touches.getTouches().empty());
    EXPECT_EQ(EventTouch::MAX_TOUCHES, 15);

    EventKeyboard key(EventKeyboard::KeyCode::KEY_ESCAPE, true);
    EXPECT_EQ(key.getType(), Event::Type::KEYBOARD);
    EXPECT_EQ(key.getKeyCode(), EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(key.isPressed());

    EventMouse mouse(EventMouse::MouseEventType::MOUSE_SCROLL);
    EXPECT_EQ(mouse.getType(), Event::Type::MOUSE);
    EXPECT_EQ(mouse.getMouseButton(), -1);
    mouse.setMouseButton(2);
    mouse.setScrollData(1.5f, -3.0f);
    EXPECT_EQ(mouse.getMouseButton(), 2);
    EXPECT_FLOAT_EQ(mouse.getScrollX(), 1.5f);
    EXPECT_FLOAT_EQ(mouse.getScrollY(), -3.0f);
}

TEST(EventRecordTest, StopPropagationSticksUntilReset) {
    EventCustom event("x");
    event.stopPropagation();
    EXPECT_TRUE(event.isStopped());
    event.stopPropagation();
    EXPECT_TRUE(event.isStopped());
    event.resetStopped();
    EXPECT_FALSE(event.isStopped());
}

TEST(TouchRecordTest, NewTouchHasEqualPointsAndNoForce) {
    Touch touch;
    EXPECT_EQ(touch.getID(), 0);
    touch.setTouchInfo(4, 10.0f, 20.0f, 0.5f, 1.0f);
    EXPECT_EQ(touch.getID(), 4);
    EXPECT_EQ(touch.getStartLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(touch.getLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(touch.getCurrentForce(), 0.5f);
    EXPECT_FLOAT_EQ(touch.getMaxForce(), 1.0f);
}

TEST(TouchRecordTest, SecondUpdateMovesPreviousAndKeepsStart) {
    Touch touch;
    touch.setTouchInfo(1, 10.0f, 20.0f, 0.7f, 2.0f);
    touch.setTouchInfo(1, 15.0f, 28.0f);
    EXPECT_EQ(touch.getStartLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(touch.getLocationInView(), Vec2(15.0f, 28.0f));
    // The three-argument form clears earlier force readings.
    EXPECT_FLOAT_EQ(touch.getCurrentForce(), 0.0f);
    EXPECT_FLOAT_EQ(touch.getMaxForce(), 0.0f);

    touch.setTouchInfo(1, 16.0f, 30.0f);
    EXPECT_EQ(touch.getStartLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(15.0f, 28.0f));
}

TEST(MouseRecordTest, FirstCursorPositionLeavesPreviousAtOrigin) {
    EventMouse mouse(EventMouse::MouseEventType::MOUSE_MOVE);
    mouse.setCursorPosition(10.0f, 20.0f);
    EXPECT_EQ(mouse.getStartLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(mouse.getLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(mouse.getPreviousLocationInView(), Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(mouse.getCursorX(), 10.0f);
    EXPECT_FLOAT_EQ(mouse.getCursorY(), 20.0f);

    mouse.setCursorPosition(12.0f, 25.0f);
    EXPECT_EQ(mouse.getStartLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(mouse.getPreviousLocationInView(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(mouse.getLocationInView(), Vec2(12.0f, 25.0f));
}

}  // namespace event_test
}  // namespace mosaic
