// seeds: fixtures/fnt
// Bitmap-font descriptions, text and binary ("BMF"), as a game uses them:
// the configuration is read, then a label of the font is put on a running
// scene and drawn, its text the font's first characters (of any plane, on
// any of its pages) and one it lacks. The pages the seeds name ("font.png",
// "page0.png" to "page3.png") lie beside the input as small pictures.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "engine/scene/FontFNT.h"
#include "engine/scene/Label.h"
#include "tests/fuzz/FuzzStage.h"

namespace {

// Characters of the font a label shows: a line of text.
constexpr size_t kShownCharacters = 24;

bool preparePages() {
    fuzz_stage::scene();
    fuzz_support::writeScratchPictures({"font.png", "page0.png", "page1.png", "page2.png", "page3.png"});
    return true;
}

void appendUtf8(std::string& out, unsigned int c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The font's first characters that UTF-8 can carry, then one past them.
std::string textOf(const mosaic::BMFontConfiguration& config) {
    std::string text;
    size_t shown = 0;
    unsigned int last = 0;
    if (const std::set<unsigned int>* characters = config.getCharacterSet()) {
        for (unsigned int c : *characters) {
            if (shown == kShownCharacters) break;
            if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) continue;
            appendUtf8(text, c);
            last = c;
            ++shown;
        }
    }
    if (last < 0x10FFFF && !(last + 1 >= 0xD800 && last + 1 <= 0xDFFF)) appendUtf8(text, last + 1);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic;
    static const bool ready = preparePages();
    (void)ready;
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched;
    const std::string path = fuzz_support::writeScratch("input.fnt", data, size);
    // Every input is the same path: what the last one cached goes.
    BMFontConfiguration::purgeCache();
    if (BMFontConfiguration* config = BMFontConfiguration::create(path)) {
        volatile size_t sink = config->getFontDefDictionary().size() + config->getKerningDictionary().size() +
                               config->getDescription().size() + config->getPageFiles().size();
        (void)sink;
        if (Label* label = Label::createWithBMFont(path, textOf(*config))) {
            label->setPosition(4, 24);
            fuzz_stage::show(label);
            fuzz_stage::runFrames(2);
        }
    }
    fuzz_stage::clear();
    return 0;
}
