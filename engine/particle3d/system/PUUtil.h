#pragma once

#include "engine/foundation/Vec3.h"

namespace mosaic {

// Direction helpers of the emitters.
class PUUtil {
public:
    // A unit vector perpendicular to v (v × x-axis, or v × y-axis when v is along x).
    static Vec3 perpendicular(const Vec3& v);
    // direction turned by angle (radians) about up spun randomly around direction;
    // a zero up uses perpendicular(direction).
    static Vec3 randomDeviation(const Vec3& direction, const Vec3& up, float angle);
};

}  // namespace mosaic
