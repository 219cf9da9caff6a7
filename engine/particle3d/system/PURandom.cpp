/*
 * Each draw asks a replaceable source first and falls back to std::rand() or the engine-wide
 * generator when that source is empty. The float draws scale the integer ones, so a replaced
 * source drives both.
 */
#include "engine/particle3d/system/PURandom.h"

#include <cstdlib>

#include "engine/foundation/RandomHelper.h"

namespace mosaic {

namespace {

// Built on the first call, so a draw made while other files' statics are still being initialised
// finds a constructed function.
std::function<int()>& randSource() {
    static std::function<int()> source;
    return source;
}

std::function<uint32_t()>& engineSource() {
    static std::function<uint32_t()> source;
    return source;
}

}  // namespace

int PURandom::randInt() {
    auto& source = randSource();
    return source ? source() : std::rand();
}

float PURandom::rand01() {
    return static_cast<float>(randInt()) * 4.656612873077392578125e-10f;  // 2^-31
}

uint32_t PURandom::engineBits() {
    auto& source = engineSource();
    return source ? source() : static_cast<uint32_t>(RandomHelper::getEngine()());
}

float PURandom::engine01() {
    return static_cast<float>(engineBits()) * 2.3283064365386962890625e-10f;  // 2^-32
}

void PURandom::setRandSource(std::function<int()> source) { randSource() = std::move(source); }

void PURandom::setEngineSource(std::function<uint32_t()> source) { engineSource() = std::move(source); }

}  // namespace mosaic
