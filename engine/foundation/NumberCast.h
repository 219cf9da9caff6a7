#pragma once

#include <limits>
#include <type_traits>

namespace mosaic {

// A number read from a file or handed in by a script, turned into an integer
// without undefined behaviour: truncated toward zero and held to the
// integer's range (1e30 gives the largest, -1e30 the smallest); not a number
// gives 0.
template <typename Int, typename Real>
constexpr Int saturatingCast(Real v) {
    static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Real>);
    // Both bounds are exact or round up to the next power of two, so every
    // value strictly between them converts.
    constexpr Real lowest = static_cast<Real>(std::numeric_limits<Int>::min());
    constexpr Real highest = static_cast<Real>(std::numeric_limits<Int>::max());
    if (!(v == v)) return 0;
    if (v <= lowest) return std::numeric_limits<Int>::min();
    if (v >= highest) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

}  // namespace mosaic
