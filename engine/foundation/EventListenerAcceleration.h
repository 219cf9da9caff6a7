#pragma once

#include <functional>

#include "engine/foundation/EventAcceleration.h"
#include "engine/foundation/EventListener.h"

namespace mosaic {

class EventListenerAcceleration : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);

    bool checkAvailable() override;
    EventListenerAcceleration* clone() override;

public:
    // Scripts construct with `new` and then call init.
    EventListenerAcceleration() = default;
    bool init(const std::function<void(Acceleration*, Event*)>& callback);

protected:

    std::function<void(Acceleration*, Event*)> onAccelerationEvent;
};

}  // namespace mosaic
