#pragma once

#include <functional>
#include <string>

#include "engine/foundation/EventListener.h"

namespace mosaic {

class EventCustom;

// Listens for custom events of one name; the name is its listener id.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() override;
    EventListenerCustom* clone() override;

public:
    // Scripts construct with `new`; the listener stays unavailable until created
    // through create.
    EventListenerCustom() = default;

protected:
    bool init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback);

    std::function<void(EventCustom*)> _onCustomEvent;
};

}  // namespace mosaic
