#pragma once

#include <string>

#include "engine/foundation/Ref.h"

namespace mosaic {

class FontAtlas;

// A glyph source that labels draw from: TrueType faces, bitmap fonts and
// char maps. A font fills a FontAtlas with letter definitions and pages.
class Font : public Ref {
public:
    ~Font() override = default;

    virtual FontAtlas* createFontAtlas() = 0;
    // One kerning per character of the text (entry i applies between
    // characters i - 1 and i; entry 0 is 0), owned by the caller (delete[]);
    // null when the font has no kerning or the text is empty.
    virtual int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const = 0;
    // The line height in pixels; fonts that set it on their atlas answer 0.
    virtual int getFontMaxHeight() const { return 0; }
};

}  // namespace mosaic
