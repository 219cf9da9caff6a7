#pragma once

#include <string>

#include "engine/foundation/Event.h"

namespace mosaic {

// A named event; the name is the listener id the dispatcher looks up.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName);

    const std::string& getEventName() const { return _eventName; }

    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

protected:
    void* _userData = nullptr;  // not owned
    std::string _eventName;
};

}  // namespace mosaic
