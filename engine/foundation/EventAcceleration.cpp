#include "engine/foundation/EventAcceleration.h"

namespace mosaic {

EventAcceleration::EventAcceleration(const Acceleration& acc)
    : Event(Type::ACCELERATION), _acc(acc.x, acc.y, acc.z, acc.timestamp) {}

}  // namespace mosaic
