// seeds: fixtures/studio/armature
// Feeds any bytes to the binary (.csb) armature reader and its container:
// they must decode or refuse, never crash, and finish in bounded time.
#include <cstddef>
#include <cstdint>

#include "engine/editor-support/studio/DataReaderHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mosaic::studio::DataReaderHelper::DataInfo info;
    info.autoLoadSpriteFile = true;
    mosaic::studio::DataReaderHelper::addDataFromBinaryCache(reinterpret_cast<const char*>(data), size, &info);
    return 0;
}
