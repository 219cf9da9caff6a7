#include "engine/foundation/EventListenerFocus.h"

#include <new>

#include "engine/foundation/EventFocus.h"

namespace mosaic {

const EventListener::ListenerID EventListenerFocus::LISTENER_ID = "__cc_focus_event";

bool EventListenerFocus::init() {
    auto forward = [this](Event* event) {
        if (!event || event->getType() != Event::Type::FOCUS) return;
        auto* focusEvent = static_cast<EventFocus*>(event);
        if (onFocusChanged) onFocusChanged(focusEvent->getWidgetLoseFocus(), focusEvent->getWidgetGetFocus());
    };
    return EventListener::init(Type::FOCUS, LISTENER_ID, forward);
}

EventListenerFocus* EventListenerFocus::create() {
    auto* listener = new (std::nothrow) EventListenerFocus();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerFocus::checkAvailable() { return static_cast<bool>(onFocusChanged); }

EventListenerFocus* EventListenerFocus::clone() {
    auto* listener = create();
    if (!listener) return nullptr;
    listener->onFocusChanged = onFocusChanged;
    return listener;
}

}  // namespace mosaic
