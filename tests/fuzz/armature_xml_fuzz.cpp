// seeds: fixtures/studio/armature
// Feeds any bytes to the XML armature reader: it must decode or refuse, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/editor-support/studio/DataReaderHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mosaic::studio::DataReaderHelper::DataInfo info;
    // A queued load: the reader then looks armatures up only in the file
    // itself and in the copy taken when it was queued, never in the store.
    mosaic::studio::DataReaderHelper::AsyncLoadRequest request;
    info.asyncRequest = &request;
    mosaic::studio::DataReaderHelper::addDataFromCache(std::string(reinterpret_cast<const char*>(data), size), &info);
    info.asyncRequest = nullptr;
    return 0;
}
