#pragma once

#include <cstdlib>

namespace mosaic {

// The random shift of one vertex coordinate in the shaking grid effects: a
// whole-point offset from -range to range - 1 drawn from the C library's
// generator (so a seeded run repeats); none for a range of 0 or below, where
// the remainder would divide by zero.
inline float gridShakeOffset(int range) {
    if (range <= 0) return 0.0f;
    const long long span = static_cast<long long>(range) * 2;
    return static_cast<float>(static_cast<long long>(std::rand()) % span - range);
}

}  // namespace mosaic
