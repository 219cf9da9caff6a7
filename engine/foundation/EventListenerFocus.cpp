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
    return initAutoreleased(new (std::nothrow) EventListenerFocus(),
                            [&](EventListenerFocus& listener) { return listener.init(); });
}

bool EventListenerFocus::checkAvailable() { return static_cast<bool>(onFocusChanged); }

EventListenerFocus* EventListenerFocus::clone() {
    auto* listener = create();
    if (!listener) return nullptr;
    listener->onFocusChanged = onFocusChanged;
    return listener;
}

}  // namespace mosaic
