#include "engine/foundation/EventListenerMouse.h"

#include <new>

namespace mosaic {

const EventListener::ListenerID EventListenerMouse::LISTENER_ID = "__cc_mouse";

bool EventListenerMouse::init() {
    auto forward = [this](Event* event) {
        if (!event || event->getType() != Event::Type::MOUSE) return;
        auto* mouseEvent = static_cast<EventMouse*>(event);
        switch (mouseEvent->getMouseEventType()) {
            case EventMouse::MouseEventType::MOUSE_DOWN:
                if (onMouseDown) onMouseDown(mouseEvent);
                break;
            case EventMouse::MouseEventType::MOUSE_UP:
                if (onMouseUp) onMouseUp(mouseEvent);
                break;
            case EventMouse::MouseEventType::MOUSE_MOVE:
                if (onMouseMove) onMouseMove(mouseEvent);
                break;
            case EventMouse::MouseEventType::MOUSE_SCROLL:
                if (onMouseScroll) onMouseScroll(mouseEvent);
                break;
            default:
                break;
        }
    };
    return EventListener::init(Type::MOUSE, LISTENER_ID, forward);
}

EventListenerMouse* EventListenerMouse::create() {
    return initAutoreleased(new (std::nothrow) EventListenerMouse(),
                            [&](EventListenerMouse& listener) { return listener.init(); });
}

bool EventListenerMouse::checkAvailable() { return true; }

EventListenerMouse* EventListenerMouse::clone() {
    auto* listener = create();
    if (!listener) return nullptr;
    listener->onMouseDown = onMouseDown;
    listener->onMouseUp = onMouseUp;
    listener->onMouseMove = onMouseMove;
    listener->onMouseScroll = onMouseScroll;
    return listener;
}

}  // namespace mosaic
