#pragma once

#include "engine/foundation/Event.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

// One accelerometer sample.
class Acceleration : public Ref {
public:
    Acceleration() = default;
    Acceleration(double ax, double ay, double az, double time) : x(ax), y(ay), z(az), timestamp(time) {}

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Carries its own copy of the sample, so the sender may reuse its record.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc);

    Acceleration* getAcceleration() { return &_acc; }
    const Acceleration* getAcceleration() const { return &_acc; }

private:
    Acceleration _acc;
};

}  // namespace mosaic
