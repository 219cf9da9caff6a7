#pragma once

#include <functional>

#include "engine/foundation/EventListener.h"
#include "engine/foundation/EventMouse.h"

namespace mosaic {

class EventListenerMouse : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerMouse* create();

    bool checkAvailable() override;
    EventListenerMouse* clone() override;

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

public:
    // Scripts construct with `new` and then call init.
    EventListenerMouse() = default;
    bool init();

protected:
};

}  // namespace mosaic
