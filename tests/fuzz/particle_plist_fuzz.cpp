// seeds: fixtures/particles
// Feeds arbitrary bytes to the particle property-list loader: the bytes are
// read as a property list and the dictionary loaded into a quad system. Any
// outcome but a crash, a hang or a leak is fine.
#include <cstddef>
#include <cstdint>

#include "engine/actions/ParticleSystemQuad.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    mosaic::Director::getInstance();
    mosaic::ValueMap dictionary = mosaic::FileUtils::getInstance()->getValueMapFromData(
        reinterpret_cast<const char*>(data), static_cast<int>(size));
    mosaic::ParticleSystemQuad::create(dictionary);
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
