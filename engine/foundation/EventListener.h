#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

class Event;
class Node;

// What the event dispatcher stores and calls: the callbacks for one kind of
// event, the id it is filed under, and the flags and priority that decide
// whether and when it runs.
class EventListener : public Ref {
public:
    MOSAIC_CHARGED_ALLOCATION(ContentCosts::kEventListenerBytes, "an event listener")
    enum class Type {
        UNKNOWN = 0,
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        MOUSE = 4,
        ACCELERATION = 5,
        FOCUS = 6,
        CONTROLLER = 7,
        CUSTOM = 8,
    };

    using ListenerID = std::string;

    // The id of controller listeners; no listener class exists for it.
    static const ListenerID CONTROLLER_LISTENER_ID;

    ~EventListener() override;

    // May the dispatcher register this listener?
    virtual bool checkAvailable();
    // A new autoreleased listener with the same callbacks, or null.
    virtual EventListener* clone() = 0;

    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    bool isRegistered() const { return _isRegistered; }
    bool isPaused() const { return _paused; }
    int getFixedPriority() const { return _fixedPriority; }
    Node* getAssociatedNode() const { return _node; }

protected:
    EventListener();
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    void setPaused(bool paused) { _paused = paused; }
    void setRegistered(bool registered) { _isRegistered = registered; }
    void setFixedPriority(int priority) { _fixedPriority = priority; }
    void setAssociatedNode(Node* node) { _node = node; }

    // The generic callback: every kind but touch forwards from here.
    std::function<void(Event*)> _onEvent;
    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isRegistered = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;  // not retained
    bool _paused = true;
    bool _isEnabled = true;
    // Accepted during a dispatch and not yet filed: an older entry of the
    // same listener (removed earlier in that dispatch) must not run it.
    bool _awaitingAddition = false;
    // Where the dispatcher last filed it in its list: a removal checks this
    // slot before it searches.
    std::size_t _dispatcherSlot = 0;
    // Its place among its node's listeners, likewise.
    std::size_t _nodeSlot = 0;

    friend class EventDispatcher;
};

}  // namespace mosaic
