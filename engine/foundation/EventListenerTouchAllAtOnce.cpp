#include "engine/foundation/EventListenerTouchAllAtOnce.h"

#include <new>

namespace mosaic {

const EventListener::ListenerID EventListenerTouchAllAtOnce::LISTENER_ID = "__cc_touch_all_at_once";

// No generic callback: the dispatcher calls the touch callbacks directly.
bool EventListenerTouchAllAtOnce::init() { return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr); }

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return initAutoreleased(new (std::nothrow) EventListenerTouchAllAtOnce(),
                            [&](EventListenerTouchAllAtOnce& listener) { return listener.init(); });
}

bool EventListenerTouchAllAtOnce::checkAvailable() {
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto* listener = create();
    if (!listener) return nullptr;
    listener->onTouchesBegan = onTouchesBegan;
    listener->onTouchesMoved = onTouchesMoved;
    listener->onTouchesEnded = onTouchesEnded;
    listener->onTouchesCancelled = onTouchesCancelled;
    return listener;
}

}  // namespace mosaic
