#include "engine/foundation/RandomHelper.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace mosaic {

namespace {

std::random_device randomHelperOpenDevice() {
    // A system without "/dev/urandom" falls back to the library's default
    // entropy source rather than failing the first draw.
    try {
        return std::random_device("/dev/urandom");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "RandomHelper: cannot open /dev/urandom (%s); using the default source\n", e.what());
        return std::random_device();
    }
}

std::random_device& randomHelperDevice() {
    static std::random_device device = randomHelperOpenDevice();
    return device;
}

std::mt19937::result_type randomHelperSeed() {
    try {
        return randomHelperDevice()();
    } catch (const std::exception&) {
        // No entropy at all: the clock still differs between runs.
        return static_cast<std::mt19937::result_type>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

}  // namespace

std::mt19937& RandomHelper::getEngine() {
    static std::mt19937 engine(randomHelperSeed());
    return engine;
}

}  // namespace mosaic
