// seeds: fixtures/fonts
// Font files opened through FreeType, with their metrics and kerning read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/FontFreeType.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool fontFuzzQuiet = fuzz_support::silenceStandardOutput();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("input.ttf", data, size);
    mosaic::FontFreeType* font = mosaic::FontFreeType::create(path, 16.0f, mosaic::GlyphCollection::DYNAMIC, nullptr);
    if (font) {
        int letters = 0;
        int* kerning = font->getHorizontalKerningForTextUTF16(u"AV A.", letters);
        delete[] kerning;
        volatile int sink = font->getFontMaxHeight() + font->getFontAscender();
        (void)sink;
        font->release();
    }
    // The same path holds another font next time: forget the cached file.
    mosaic::FontFreeType::shutdownFreeType();
    fuzz_support::endFrame();
    return 0;
}
