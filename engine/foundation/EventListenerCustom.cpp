#include "engine/foundation/EventListenerCustom.h"

#include <new>

#include "engine/foundation/EventCustom.h"

namespace mosaic {

bool EventListenerCustom::init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback) {
    _onCustomEvent = callback;
    auto forward = [this](Event* event) {
        // Only custom events are forwarded: a custom listener may share its id
        // with an engine kind ("__cc_keyboard") whose events are no EventCustom.
        if (!event || event->getType() != Event::Type::CUSTOM) return;
        if (_onCustomEvent) _onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(Type::CUSTOM, listenerId, forward);
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return initAutoreleased(new (std::nothrow) EventListenerCustom(),
                            [&](EventListenerCustom& listener) { return listener.init(eventName, callback); });
}

bool EventListenerCustom::checkAvailable() { return EventListener::checkAvailable() && _onCustomEvent; }

EventListenerCustom* EventListenerCustom::clone() { return create(_listenerID, _onCustomEvent); }

}  // namespace mosaic
