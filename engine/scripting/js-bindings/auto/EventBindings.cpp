/*
 * Publishes the base Event and EventTouch classes to scripts, the second as a child of the first.
 */
#include "engine/scripting/js-bindings/auto/EventBindings.h"

#include <new>

#include "engine/foundation/Event.h"
#include "engine/foundation/EventTouch.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// The constructor's only argument is the event type.
void js_mosaic_Event_register(BindingContext& ctx) {
    // The nothrow new yields null when memory runs out instead of throwing an exception.
    ctx.cls<Event>("cc", "Event")
        // The type converts from the first argument (undefined when there is
        // none, which fails): no count test.
        .constructor([](Event::Type type) { return new (std::nothrow) Event(type); })
        .method("isStopped", &Event::isStopped)
        .method("getType", &Event::getType)
        .method("getCurrentTarget", &Event::getCurrentTarget)
        .method("stopPropagation", &Event::stopPropagation);
}

// Scripts get the default constructor and set the event code afterwards with setEventCode.
void js_mosaic_EventTouch_register(BindingContext& ctx) {
    // Stopping an event and reading its type or target come from the parent class.
    ctx.cls<EventTouch>("cc", "EventTouch")
        .parent<Event>()
        .constructor()
        .method("getEventCode", &EventTouch::getEventCode)
        .method("setEventCode", &EventTouch::setEventCode);
}

}  // namespace mosaic
