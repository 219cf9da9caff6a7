#pragma once

#include <functional>

#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventListener.h"

namespace mosaic {

class EventListenerKeyboard : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerKeyboard* create();

    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

public:
    // Scripts construct with `new` and then call init.
    EventListenerKeyboard() = default;
    bool init();

protected:
};

}  // namespace mosaic
