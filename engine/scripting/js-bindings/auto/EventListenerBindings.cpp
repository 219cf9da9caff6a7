/*
 * Publishes the event dispatcher, its listener classes and several event classes to scripts. Event
 * classes derive from Event and listener classes from EventListener, so each registers only what
 * it adds. Custom listeners carry a script callback, so both ways of making one here, through the
 * dispatcher and through the static create, record the listener for cleanup. Focus events use
 * their own argument type, which accepts null but no object. Several methods have a script name
 * that differs from the C++ one.
 */
#include "engine/scripting/js-bindings/auto/EventListenerBindings.h"

#include <functional>
#include <new>
#include <string>

#include "engine/foundation/Event.h"
#include "engine/foundation/EventAcceleration.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventFocus.h"
#include "engine/foundation/EventListener.h"
#include "engine/foundation/EventListenerAcceleration.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/EventListenerFocus.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerMouse.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/EventMouse.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"

namespace mosaic {

// A widget argument of cc.EventFocus. No widget class is bound in this
// program, so no script object can stand for one: null passes, an object
// without a native is reported at once, and a native of any bound class is
// a failed conversion (never a cast to a widget).
struct EventListenerBindingsWidget {
    // Stays null throughout: the conversion below has no path that stores a widget.
    ui::Widget* widget = nullptr;
};

// Teaches the binding layer to convert a script value to the wrapper above. The wrapper is needed
// because a bare ui::Widget pointer would ask for the conversion of a bound class.
template <>
struct JsbArg<EventListenerBindingsWidget> {
    using Storage = EventListenerBindingsWidget;
    // There are three outcomes. Null gives Ok with a null widget. A value that is no object, such
    // as undefined or 3, and an object backed by a native give Failed. An object without a native
    // gives Abort, with the error already reported. So new cc.EventFocus(null, null) works, and
    // new cc.EventFocus({}, null) stops at the first argument.
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        // Cleared first, so the storage holds null whichever way the function returns.
        out.widget = nullptr;
        if (v.isNull()) return JsbConv::Ok;
        if (!v.isObject()) return JsbConv::Failed;
        js_proxy* p = jsb_get_js_proxy(&v.toObject());
        // The class of the native is not looked at: with no widget class bound, it cannot be a
        // widget, and casting it to one would treat an unrelated object as a widget.
        if (p && p->native) return JsbConv::Failed;
        // The report must come before Abort, which tells the caller that an error has been raised
        // and that it should stop.
        jsbBindingReportNoNative(c, v);
        return JsbConv::Abort;
    }
    // Hands on the wrapper itself, and the EventFocus constructor lambda below unpacks the
    // pointer.
    static Storage& pass(Storage& s) { return s; }
};

// The acceleration data is converted from the script's single argument and handed to the event's
// constructor.
void js_mosaic_EventAcceleration_register(BindingContext& ctx) {
    ctx.cls<EventAcceleration>("cc", "EventAcceleration")
        .parent<Event>()
        .constructor([](const Acceleration& acc) { return new (std::nothrow) EventAcceleration(acc); });
}

// The name given to the constructor is what getEventName is there to read back.
void js_mosaic_EventCustom_register(BindingContext& ctx) {
    ctx.cls<EventCustom>("cc", "EventCustom")
        .parent<Event>()
        .constructor([](const std::string& name) { return new (std::nothrow) EventCustom(name); })
        .method("getEventName", &EventCustom::getEventName);
}

// The shared base of the listener classes. Scripts cannot construct it, but its methods are
// inherited by the listener classes below.
void js_mosaic_EventListener_register(BindingContext& ctx) {
    ctx.cls<EventListener>("cc", "EventListener")
        .noConstructor()
        .method("setEnabled", &EventListener::setEnabled)
        .method("isEnabled", &EventListener::isEnabled)
        .method("clone", [](EventListener& l) { return l.clone(); })
        .method("checkAvailable", &EventListener::checkAvailable);
}

// Several script names are shorter than the C++ ones, such as removeListener for
// removeEventListener. The optional flag of pauseTarget and resumeTarget is false when left out.
// In removeListeners, a node alone gives false as the flag, a node and a boolean pass that boolean
// on, and a number alone, say 2, fails the node form and is taken as a listener type.
void js_mosaic_EventDispatcher_register(BindingContext& ctx) {
    ctx.cls<EventDispatcher>("cc", "EventDispatcher")
        .constructor()
        .method("setEnabled", &EventDispatcher::setEnabled)
        .method("removeAllListeners", "removeAllEventListeners", &EventDispatcher::removeAllEventListeners)
        .method("addEventListenerWithSceneGraphPriority", &EventDispatcher::addEventListenerWithSceneGraphPriority)
        .method("addCustomListener", "addCustomEventListener",
                [](EventDispatcher& dispatcher, const std::string& name,
                   const std::function<void(EventCustom*)>& callback) {
                    // The dispatcher makes and registers the listener in one call, so the callback
                    // can be reached from the dispatcher as soon as this returns.
                    EventListenerCustom* listener = dispatcher.addCustomEventListener(name, callback);
                    // Recording the listener with its dispatcher lets cleanup remove it before the
                    // script runtime behind the callback goes away. Null is not recorded, and is
                    // simply returned to the script.
                    if (listener) jsb_track_script_listener(listener, &dispatcher);
                    return listener;
                })
        .method("addEventListenerWithFixedPriority", &EventDispatcher::addEventListenerWithFixedPriority)
        // The node forms first: a number is no node and falls through to the
        // listener-type form.
        .method("removeListeners", "removeEventListenersForTarget",
                overloads([](EventDispatcher& d, Node* n) { d.removeEventListenersForTarget(n, false); },
                          [](EventDispatcher& d, Node* n, bool r) { d.removeEventListenersForTarget(n, r); },
                          [](EventDispatcher& d, int type) {
                              // The script passes the type as a plain number, which the cast turns
                              // into the enum that the C++ method expects.
                              d.removeEventListenersOfKind(static_cast<EventListener::Type>(type));
                          }))
        .method("resumeTarget", "resumeEventListenersForTarget",
                defaults(&EventDispatcher::resumeEventListenersForTarget, false))
        .method("setPriority", &EventDispatcher::setPriority)
        .method("dispatchEvent", &EventDispatcher::dispatchEvent)
        .method("pauseTarget", "pauseEventListenersForTarget",
                defaults(&EventDispatcher::pauseEventListenersForTarget, false))
        .method("removeCustomListeners", "removeCustomEventListeners", &EventDispatcher::removeCustomEventListeners)
        .method("removeListener", "removeEventListener", &EventDispatcher::removeEventListener)
        .method("isEnabled", &EventDispatcher::isEnabled);
}

// The order of the arguments matters: the widget losing focus comes first and the one gaining it
// second.
void js_mosaic_EventFocus_register(BindingContext& ctx) {
    ctx.cls<EventFocus>("cc", "EventFocus")
        .parent<Event>()
        .constructor([](EventListenerBindingsWidget lose, EventListenerBindingsWidget get) {
            // Both pointers are null by now, since the argument conversion lets nothing else
            // through.
            return new (std::nothrow) EventFocus(lose.widget, get.widget);
        });
}

// Scripts can use the static create, or new together with init.
void js_mosaic_EventListenerAcceleration_register(BindingContext& ctx) {
    ctx.cls<EventListenerAcceleration>("cc", "EventListenerAcceleration")
        .parent<EventListener>()
        .constructor()
        .method("init", &EventListenerAcceleration::init)
        .staticMethod("create", &EventListenerAcceleration::create);
}

// Both arguments of create are converted before it runs: the event name to a string and the script
// function to a std::function that the listener keeps for later calls.
void js_mosaic_EventListenerCustom_register(BindingContext& ctx) {
    ctx.cls<EventListenerCustom>("cc", "EventListenerCustom")
        .parent<EventListener>()
        .constructor()
        // A listener with a script callback is recorded, so host cleanup
        // takes it out of the dispatcher before the callback's runtime goes.
        .staticMethod("create", [](const std::string& name, const std::function<void(EventCustom*)>& callback) {
            EventListenerCustom* listener = EventListenerCustom::create(name, callback);
            // No dispatcher is passed, unlike in addCustomListener, because the listener has only
            // just been made and has not been added to one.
            if (listener) jsb_track_script_listener(listener);
            return listener;
        });
}

// init is a method of its own, so a script can run it on a listener made with new.
void js_mosaic_EventListenerFocus_register(BindingContext& ctx) {
    ctx.cls<EventListenerFocus>("cc", "EventListenerFocus")
        .parent<EventListener>()
        .constructor()
        .method("init", &EventListenerFocus::init);
}

// Follows the same pattern as the focus listener: a default constructor and a separate init.
void js_mosaic_EventListenerKeyboard_register(BindingContext& ctx) {
    ctx.cls<EventListenerKeyboard>("cc", "EventListenerKeyboard")
        .parent<EventListener>()
        .constructor()
        .method("init", &EventListenerKeyboard::init);
}

// The event type arrives as a number and is cast to the enum. The cursor methods are published
// with location names: setLocation calls setCursorPosition, and getLocationX and getLocationY call
// getCursorX and getCursorY. Likewise, getButton and setButton stand for getMouseButton and
// setMouseButton.
void js_mosaic_EventMouse_register(BindingContext& ctx) {
    ctx.cls<EventMouse>("cc", "EventMouse")
        .parent<Event>()
        .constructor([](int type) {
            return new (std::nothrow) EventMouse(static_cast<EventMouse::MouseEventType>(type));
        })
        .method("getButton", "getMouseButton", &EventMouse::getMouseButton)
        .method("getLocation", &EventMouse::getLocation)
        .method("setButton", "setMouseButton", &EventMouse::setMouseButton)
        .method("setScrollData", &EventMouse::setScrollData)
        .method("getPreviousLocationInView", &EventMouse::getPreviousLocationInView)
        .method("getDelta", &EventMouse::getDelta)
        .method("getStartLocation", &EventMouse::getStartLocation)
        .method("getLocationY", "getCursorY", &EventMouse::getCursorY)
        .method("getLocationX", "getCursorX", &EventMouse::getCursorX)
        .method("getLocationInView", &EventMouse::getLocationInView)
        .method("getScrollY", &EventMouse::getScrollY)
        .method("setLocation", "setCursorPosition", &EventMouse::setCursorPosition)
        .method("getScrollX", &EventMouse::getScrollX)
        .method("getPreviousLocation", &EventMouse::getPreviousLocation)
        .method("getStartLocationInView", &EventMouse::getStartLocationInView);
}

// Enabling, cloning and the availability check come from EventListener; only init is added.
void js_mosaic_EventListenerMouse_register(BindingContext& ctx) {
    ctx.cls<EventListenerMouse>("cc", "EventListenerMouse")
        .parent<EventListener>()
        .constructor()
        .method("init", &EventListenerMouse::init);
}

// Adds the swallow setting, as a getter and setter pair, to the constructor and init that the
// other listeners have.
void js_mosaic_EventListenerTouchOneByOne_register(BindingContext& ctx) {
    ctx.cls<EventListenerTouchOneByOne>("cc", "EventListenerTouchOneByOne")
        .parent<EventListener>()
        .constructor()
        .method("isSwallowTouches", &EventListenerTouchOneByOne::isSwallowTouches)
        .method("setSwallowTouches", &EventListenerTouchOneByOne::setSwallowTouches)
        .method("init", &EventListenerTouchOneByOne::init);
}

// Has no swallow setting, unlike the one-by-one listener above, so the two are not interchangeable
// in scripts that call setSwallowTouches.
void js_mosaic_EventListenerTouchAllAtOnce_register(BindingContext& ctx) {
    ctx.cls<EventListenerTouchAllAtOnce>("cc", "EventListenerTouchAllAtOnce")
        .parent<EventListener>()
        .constructor()
        .method("init", &EventListenerTouchAllAtOnce::init);
}

}  // namespace mosaic
