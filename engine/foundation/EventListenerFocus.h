#pragma once

#include <functional>

#include "engine/foundation/EventListener.h"

namespace mosaic {

namespace ui {
class Widget;
}

class EventListenerFocus : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerFocus* create();

    bool checkAvailable() override;
    EventListenerFocus* clone() override;

    // (widget losing focus, widget getting focus)
    std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;

public:
    // Scripts construct with `new` and then call init.
    EventListenerFocus() = default;
    bool init();

protected:
};

}  // namespace mosaic
