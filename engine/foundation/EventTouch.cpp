/*
 * Builds touch events with storage reserved up front for MAX_TOUCHES pointers.
 */
#include "engine/foundation/EventTouch.h"

namespace mosaic {

EventTouch::EventTouch() : Event(Type::TOUCH) { _touches.reserve(MAX_TOUCHES); }

}  // namespace mosaic
