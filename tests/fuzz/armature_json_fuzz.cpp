// seeds: fixtures/studio/armature
// Feeds any bytes to the JSON armature reader: it must decode or refuse, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/editor-support/studio/DataReaderHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mosaic::studio::DataReaderHelper::DataInfo info;
    info.autoLoadSpriteFile = true;
    mosaic::studio::DataReaderHelper::addDataFromJsonCache(std::string(reinterpret_cast<const char*>(data), size),
                                                           &info);
    return 0;
}
