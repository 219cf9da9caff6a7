#include "engine/foundation/EventListenerTouchOneByOne.h"

#include <new>

namespace mosaic {

const EventListener::ListenerID EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";

// No generic callback: the dispatcher calls the touch callbacks directly.
bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return initAutoreleased(new (std::nothrow) EventListenerTouchOneByOne(),
                            [&](EventListenerTouchOneByOne& listener) { return listener.init(); });
}

bool EventListenerTouchOneByOne::checkAvailable() {
    // Moves and ends only reach touches that onTouchBegan claimed.
    return static_cast<bool>(onTouchBegan);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* listener = create();
    if (!listener) return nullptr;
    listener->onTouchBegan = onTouchBegan;
    listener->onTouchMoved = onTouchMoved;
    listener->onTouchEnded = onTouchEnded;
    listener->onTouchCancelled = onTouchCancelled;
    listener->_claimedTouches = _claimedTouches;
    listener->_needSwallow = _needSwallow;
    return listener;
}

}  // namespace mosaic
