#pragma once

#include <vector>

#include "engine/foundation/EventKeyboard.h"

namespace mosaic {

class Acceleration;
class Event;
class EventListener;
class Touch;

namespace studio {

// Touch, accelerometer and keypad input for an object that is not a node:
// switching an input on registers a listener of its kind with the director's
// event dispatcher at a fixed priority, bound to the hooks below.
class InputDelegate {
public:
    virtual ~InputDelegate();

    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual bool isKeypadEnabled() const { return _keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);
    // 0: all touches at once; anything else: one by one, swallowing.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const { return _touchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return _touchPriority; }

    virtual void onAcceleration(Acceleration* acc, Event* event) {}
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event) {}
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) {}
    virtual bool onTouchBegan(Touch* touch, Event* event) { return true; }
    virtual void onTouchMoved(Touch* touch, Event* event) {}
    virtual void onTouchEnded(Touch* touch, Event* event) {}
    virtual void onTouchCancelled(Touch* touch, Event* event) {}
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {}

    // Touch modes.
    static constexpr int kTouchesAllAtOnce = 0;
    static constexpr int kTouchesOneByOne = 1;

protected:
    InputDelegate() = default;

    bool _touchEnabled = false;
    EventListener* _touchListener = nullptr;
    bool _accelerometerEnabled = false;
    EventListener* _accelerometerListener = nullptr;
    bool _keypadEnabled = false;
    EventListener* _keyboardListener = nullptr;
    int _touchPriority = -1;
    int _touchMode = kTouchesAllAtOnce;
};

}  // namespace studio
}  // namespace mosaic
