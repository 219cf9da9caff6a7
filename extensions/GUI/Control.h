#pragma once

#include <unordered_map>

#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Layer.h"

namespace mosaic {

class Touch;
class Event;

namespace extension {

class Invocation;

// The base of the target-action controls: a layer with enabled, selected and
// highlighted flags that runs registered handlers when it sends events.
class Control : public Layer {
public:
    enum class EventType : int {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    enum class State : int { NORMAL = 1, HIGHLIGHTED = 2, DISABLED = 4, SELECTED = 8 };

    // A member function of the target, called with the sender and one event.
    using Handler = void (Ref::*)(Ref* sender, EventType controlEvent);

    static Control* create();

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return _highlighted; }
    virtual void needsLayout() {}
    virtual void sendActionsForControlEvents(EventType controlEvents);
    virtual void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents);
    virtual void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents);
    virtual Vec2 getTouchLocation(Touch* touch);
    virtual bool isTouchInside(Touch* touch);
    virtual State getState() const { return _state; }

    bool init() override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }

    bool onTouchBegan(Touch* touch, Event* event) override { return false; }
    void onTouchMoved(Touch* touch, Event* event) override {}
    void onTouchEnded(Touch* touch, Event* event) override {}
    void onTouchCancelled(Touch* touch, Event* event) override {}

    // False when an ancestor (not the control itself) is hidden.
    bool hasVisibleParents() const;

    Control();
    ~Control() override;

protected:
    // The list of one event bit, created empty on first use.
    Vector<Invocation*>& dispatchListForControlEvent(int controlEvent);

    bool _enabled = false;
    bool _selected = false;
    bool _highlighted = false;
    std::unordered_map<int, Vector<Invocation*>> _dispatchTable;
    bool _isOpacityModifyRGB = false;
    State _state = State::NORMAL;
};

inline Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<int>(a) | static_cast<int>(b));
}

// Casts a handler of a Ref subclass to the stored action type.
template <class T>
inline Control::Handler controlSelector(void (T::*action)(Ref*, Control::EventType)) {
    return static_cast<Control::Handler>(action);
}

}  // namespace extension
}  // namespace mosaic
