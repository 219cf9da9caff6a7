#pragma once

#include "engine/foundation/Ref.h"

namespace mosaic {

class Node;

// Base of every record the event dispatcher delivers. An event is built by its
// sender for one dispatch; it retains nothing it points at.
class Event : public Ref {
public:
    enum class Type {
        TOUCH = 0,
        KEYBOARD = 1,
        ACCELERATION = 2,
        MOUSE = 3,
        FOCUS = 4,
        CONTROLLER = 5,  // reserved: only the dispatcher's listener id exists
        CUSTOM = 6,
    };

    explicit Event(Type type);
    ~Event() override;

    Type getType() const { return _type; }

    // Ends the walk over listeners after the current one returns.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // For senders that reuse one event object across dispatches: a stop seen
    // in one dispatch must not starve the next.
    void resetStopped() { _isStopped = false; }

    // The node of the listener being called (null for fixed-priority ones).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

protected:
    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace mosaic
