#include "engine/foundation/EventListenerAcceleration.h"

#include <new>

namespace mosaic {

const EventListener::ListenerID EventListenerAcceleration::LISTENER_ID = "__cc_acceleration";

bool EventListenerAcceleration::init(const std::function<void(Acceleration*, Event*)>& callback) {
    auto forward = [this](Event* event) {
        if (!event || event->getType() != Event::Type::ACCELERATION) return;
        // The listener counts as available without a callback; delivery to
        // such a listener does nothing.
        if (!onAccelerationEvent) return;
        auto* accEvent = static_cast<EventAcceleration*>(event);
        onAccelerationEvent(accEvent->getAcceleration(), event);
    };
    if (!EventListener::init(Type::ACCELERATION, LISTENER_ID, forward)) return false;
    onAccelerationEvent = callback;
    return true;
}

EventListenerAcceleration* EventListenerAcceleration::create(const std::function<void(Acceleration*, Event*)>& callback) {
    return initAutoreleased(new (std::nothrow) EventListenerAcceleration(),
                            [&](EventListenerAcceleration& listener) { return listener.init(callback); });
}

bool EventListenerAcceleration::checkAvailable() { return true; }

EventListenerAcceleration* EventListenerAcceleration::clone() { return create(onAccelerationEvent); }

}  // namespace mosaic
