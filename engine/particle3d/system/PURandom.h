#pragma once

#include <cstdint>
#include <functional>

namespace mosaic {

// The two random sources of the scripted particle system: the C library's
// rand() (scaled by 2^-31) and the engine-wide Mersenne Twister (scaled by
// 2^-32). Every particle component draws through here so that tests can pin
// the sequence of raw draws and check the arithmetic built on them.
class PURandom {
public:
    // rand() converted to float and multiplied by 2^-31: a value in [0, 1]
    // (the largest results of rand() round to exactly 1 in single precision).
    static float rand01();
    // The raw next rand() value.
    static int randInt();
    // The next 32-bit output of RandomHelper::getEngine().
    static uint32_t engineBits();
    // engineBits() converted to float and multiplied by 2^-32.
    static float engine01();

    // Replace the sources (tests); an empty function restores the real one.
    static void setRandSource(std::function<int()> source);
    static void setEngineSource(std::function<uint32_t()> source);
};

}  // namespace mosaic
