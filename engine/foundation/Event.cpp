#include "engine/foundation/Event.h"

namespace mosaic {

Event::Event(Type type) : _type(type) {}

Event::~Event() = default;

}  // namespace mosaic
