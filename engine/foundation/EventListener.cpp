#include "engine/foundation/EventListener.h"

namespace mosaic {

const EventListener::ListenerID EventListener::CONTROLLER_LISTENER_ID = "__cc_controller";

EventListener::EventListener() = default;

EventListener::~EventListener() = default;

bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _onEvent = callback;
    _type = type;
    _listenerID = listenerID;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

bool EventListener::checkAvailable() { return static_cast<bool>(_onEvent); }

}  // namespace mosaic
