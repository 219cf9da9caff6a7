// seeds: fixtures/studio/localization
// Feeds any bytes to the compiled language file reader: the FlatBuffers
// verifier must refuse every buffer whose offsets lead astray before the
// table is read.
#include <cstddef>
#include <cstdint>

#include "engine/editor-support/studio/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mosaic::studio::BinLocalizationManager manager;
    if (manager.initLanguageBuffer(data, size)) manager.getLocalizationString("title");
    return 0;
}
