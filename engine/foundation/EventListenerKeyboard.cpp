#include "engine/foundation/EventListenerKeyboard.h"

#include <new>

namespace mosaic {

const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";

bool EventListenerKeyboard::init() {
    auto forward = [this](Event* event) {
        // A custom event may carry this listener's id as its name; only a
        // real key event is forwarded.
        if (!event || event->getType() != Event::Type::KEYBOARD) return;
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        if (keyEvent->isPressed()) {
            if (onKeyPressed) onKeyPressed(keyEvent->getKeyCode(), event);
        } else {
            if (onKeyReleased) onKeyReleased(keyEvent->getKeyCode(), event);
        }
    };
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, forward);
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return initAutoreleased(new (std::nothrow) EventListenerKeyboard(),
                            [&](EventListenerKeyboard& listener) { return listener.init(); });
}

bool EventListenerKeyboard::checkAvailable() { return onKeyPressed || onKeyReleased; }

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* listener = create();
    if (!listener) return nullptr;
    listener->onKeyPressed = onKeyPressed;
    listener->onKeyReleased = onKeyReleased;
    return listener;
}

}  // namespace mosaic
