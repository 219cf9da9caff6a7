/*
 * Keeps handlers as Invocation objects in lists keyed by a single event bit, and runs them when a
 * control sends events. Adding, removing and sending all split a combined mask into its bits and
 * work on one list at a time, from the lowest bit up. The flag setters end in needsLayout, the
 * hook through which a subclass refreshes its look, and init wires a touch listener to the virtual
 * touch methods.
 */
#include "extensions/GUI/Control.h"

#include <new>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Touch.h"
#include "extensions/GUI/Invocation.h"

namespace mosaic {
namespace extension {

namespace {
// Matches the bits 0 to 8 of EventType. An event added at bit 9 would be skipped by the loops
// below until this count grows.
constexpr int kControlEventCount = 9;
}

Control* Control::create() {
    return initAutoreleased(new (std::nothrow) Control(),
                            [&](Control& made) { return made.init(); });
}

Control::Control() { _dispatchTable.max_load_factor(1.0f); }

Control::~Control() = default;

bool Control::init() {
    if (!Layer::init()) return false;
    _state = State::NORMAL;
    // These setters call the virtual needsLayout, so a subclass override can run during this init,
    // before the subclass has made its own parts.
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);

    // A control without its touches is not made.
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    // Each lambda makes a virtual call, so a subclass only overrides the method. The base
    // onTouchBegan returns false, which leaves the touch unclaimed.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Control::sendActionsForControlEvents(EventType controlEvents) {
    // A handler may drop the last outside reference to us; held however the
    // dispatch ends (a handler that runs out of memory unwinds through it).
    const ScopedRetain self(this);
    const int events = static_cast<int>(controlEvents);
    for (int i = 0; i < kControlEventCount; ++i) {
        // For TOUCH_DOWN | TOUCH_UP_INSIDE the mask is 1 + 32 = 33, so only i = 0 and i = 5 get
        // past this test.
        if (!(events & (1 << i))) continue;
        // Run the registrations present when this event's turn began, even if
        // a handler adds or removes some.
        const Vector<Invocation*> snapshot = dispatchListForControlEvent(1 << i);
        // The copy is taken per bit, so a handler that registers another for a higher bit of the
        // same mask will see it run in this send.
        for (Invocation* invocation : snapshot) invocation->invoke(this);
        if (_scriptType == kScriptTypeLua) {
            BasicScriptData data(this, const_cast<int*>(&events));
            ScriptEvent event(kControlEvent, &data);
            if (auto* engine = ScriptEngineManager::getInstance()->getScriptEngine()) engine->sendEvent(&event);
        }
    }
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents) {
    const int events = static_cast<int>(controlEvents);
    for (int i = 0; i < kControlEventCount; ++i) {
        if (!(events & (1 << i))) continue;
        // Each bit gets its own Invocation, and nothing looks for duplicates: registering the same
        // pair twice makes it run twice.
        Invocation* invocation = Invocation::create(target, action, 1 << i);
        if (invocation) dispatchListForControlEvent(1 << i).pushBack(invocation);
    }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents) {
    const int events = static_cast<int>(controlEvents);
    for (int i = 0; i < kControlEventCount; ++i) {
        if (!(events & (1 << i))) continue;
        Vector<Invocation*>& list = dispatchListForControlEvent(1 << i);
        // Null acts as a wildcard, and two nulls empty the whole list for this bit. With only the
        // target given, all of its actions for the bit go.
        if (!target && !action) {
            list.clear();
            continue;
        }
        // Matches are gathered first because erasing from the list while iterating over it would
        // invalidate the loop.
        std::vector<Invocation*> matches;
        for (Invocation* invocation : list) {
            const bool targetMatches = !target || target == invocation->getTarget();
            const bool actionMatches = !action || action == invocation->getAction();
            if (targetMatches && actionMatches) matches.push_back(invocation);
        }
        for (Invocation* invocation : matches) list.eraseObject(invocation);
    }
}

// The reference stays valid when other lists are added, since unordered_map does not move its
// elements on a rehash.
Vector<Invocation*>& Control::dispatchListForControlEvent(int controlEvent) {
    // The table holds its lists: one it cannot take in is not made at all.
    return _dispatchTable[controlEvent];
}

Vec2 Control::getTouchLocation(Touch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool Control::isTouchInside(Touch* touch) {
    if (!_parent) return false;
    // The bounding box is in the parent's space, so the touch is converted there and not to the
    // control's own space.
    const Vec2 location = _parent->convertToNodeSpace(touch->getLocation());
    return getBoundingBox().containsPoint(location);
}

bool Control::hasVisibleParents() const {
    // A control without a parent never enters the loop and gets true.
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
    }
    return true;
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    // Only this setter changes the state after init; selecting or highlighting sets a flag and
    // leaves it alone.
    _state = enabled ? State::NORMAL : State::DISABLED;
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    needsLayout();
}

void Control::setOpacityModifyRGB(bool value) {
    _isOpacityModifyRGB = value;
    for (Node* child : getChildren()) child->setOpacityModifyRGB(value);
}

}  // namespace extension
}  // namespace mosaic
