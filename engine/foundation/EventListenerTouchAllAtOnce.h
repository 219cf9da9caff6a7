#pragma once

#include <functional>
#include <vector>

#include "engine/foundation/EventListener.h"

namespace mosaic {

class Touch;

// Receives the touches of an event at once, after the one-by-one listeners
// have taken the touches they swallow.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchAllAtOnce* create();

    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;
    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

public:
    // Scripts construct with `new` and then call init.
    EventListenerTouchAllAtOnce() = default;
    bool init();

protected:
};

}  // namespace mosaic
