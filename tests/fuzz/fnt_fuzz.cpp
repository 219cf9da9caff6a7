// seeds: fixtures/fnt
// Bitmap-font descriptions, text and binary ("BMF").
#include <cstddef>
#include <cstdint>

#include "engine/scene/FontFNT.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool fntFuzzQuiet = fuzz_support::silenceStandardOutput();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("input.fnt", data, size);
    if (mosaic::BMFontConfiguration* config = mosaic::BMFontConfiguration::create(path)) {
        volatile size_t sink = config->getFontDefDictionary().size() + config->getKerningDictionary().size() +
                               config->getDescription().size();
        (void)sink;
    }
    fuzz_support::endFrame();
    return 0;
}
