#pragma once

#include <vector>

#include "engine/foundation/Event.h"

namespace mosaic {

class Touch;

// The touches of one report from the GL view. The touches are not retained:
// the view owns them for the length of the gesture.
class EventTouch : public Event {
public:
    static constexpr int MAX_TOUCHES = 15;

    enum class EventCode { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

    EventTouch();

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode code) { _eventCode = code; }

    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    // The sender sets the code before dispatching.
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

}  // namespace mosaic
