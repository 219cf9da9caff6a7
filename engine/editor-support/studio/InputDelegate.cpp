#include "engine/editor-support/studio/InputDelegate.h"

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerAcceleration.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/platform/Device.h"

namespace mosaic {
namespace studio {

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Removes a held listener (the dispatcher owns it) and forgets it.
void dropListener(EventListener*& listener) {
    if (listener == nullptr) return;
    if (EventDispatcher* events = dispatcher()) events->removeEventListener(listener);
    listener = nullptr;
}

}  // namespace

InputDelegate::~InputDelegate() {
    dropListener(_touchListener);
    dropListener(_keyboardListener);
    dropListener(_accelerometerListener);
    Device::setAccelerometerEnabled(false);
}

void InputDelegate::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (!enabled) {
        dropListener(_touchListener);
        return;
    }
    EventListener* listener = nullptr;
    if (_touchMode == kTouchesAllAtOnce) {
        auto* all = EventListenerTouchAllAtOnce::create();
        if (!all) {
            _touchEnabled = false;
            return;
        }
        all->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        all->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        all->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        all->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        listener = all;
    } else {
        auto* one = EventListenerTouchOneByOne::create();
        if (!one) {
            _touchEnabled = false;
            return;
        }
        one->setSwallowTouches(true);
        one->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        one->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        one->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        one->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        listener = one;
    }
    dispatcher()->addEventListenerWithFixedPriority(listener, _touchPriority);
    _touchListener = listener;
}

void InputDelegate::setTouchMode(int mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void InputDelegate::setTouchPriority(int priority) {
    if (_touchPriority == priority) return;
    _touchPriority = priority;
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void InputDelegate::setAccelerometerEnabled(bool enabled) {
    if (_accelerometerEnabled == enabled) return;
    _accelerometerEnabled = enabled;
    dropListener(_accelerometerListener);
    Device::setAccelerometerEnabled(enabled);
    if (!enabled) return;
    auto* listener =
        EventListenerAcceleration::create([this](Acceleration* acc, Event* e) { onAcceleration(acc, e); });
    if (!listener) {
        _accelerometerEnabled = false;
        Device::setAccelerometerEnabled(false);
        return;
    }
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    _accelerometerListener = listener;
}

void InputDelegate::setKeypadEnabled(bool enabled) {
    if (_keypadEnabled == enabled) return;
    _keypadEnabled = enabled;
    dropListener(_keyboardListener);
    if (!enabled) return;
    auto* listener = EventListenerKeyboard::create();
    if (!listener) {
        _keypadEnabled = false;
        return;
    }
    listener->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* e) { onKeyPressed(key, e); };
    listener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* e) { onKeyReleased(key, e); };
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    _keyboardListener = listener;
}

}  // namespace studio
}  // namespace mosaic
