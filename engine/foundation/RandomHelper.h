#pragma once

#include <random>
#include <type_traits>

namespace mosaic {

// The engine's one pseudo-random generator, seeded once per process from
// the operating system's entropy source. Engine thread only: drawing numbers
// is not thread-safe (building the generator is).
class RandomHelper {
public:
    // The same generator on every call.
    static std::mt19937& getEngine();

    // A value in [min, max); the bounds may come in either order.
    template <typename T>
    static T random_real(T min, T max) {
        static_assert(std::is_floating_point<T>::value, "random_real needs a floating-point type");
        if (max < min) std::swap(min, max);
        if (!(min < max)) return min;
        std::uniform_real_distribution<T> distribution(min, max);
        return distribution(getEngine());
    }

    // A value in [min, max], both ends included; the bounds may come in either order.
    template <typename T>
    static T random_int(T min, T max) {
        static_assert(std::is_integral<T>::value && sizeof(T) >= sizeof(short),
                      "random_int needs an integer type of at least short");
        if (max < min) std::swap(min, max);
        std::uniform_int_distribution<T> distribution(min, max);
        return distribution(getEngine());
    }
};

}  // namespace mosaic
