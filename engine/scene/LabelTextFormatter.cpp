// The line layout of Label: placing every character (a code point, one or
// two UTF-16 units) on a line, breaking at newlines and at the maximum line
// width, alignment offsets, and the step by step shrinking of the SHRINK
// overflow mode.

#include <algorithm>
#include <unordered_map>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/StringUtils.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontFNT.h"
#include "engine/scene/Label.h"

namespace mosaic {

namespace {

// Pixels per point for the layout. Without a Director it falls back to 1, so a label can still be
// laid out.
float labelLayoutContentScale() {
    Director* director = Director::peekInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

}  // namespace

int Label::charLengthAt(const std::u16string& text, int start, int length) {
    // codePointAt moves the index past the character, and the distance moved is its length: 1 for
    // a plain unit, 2 for a surrogate pair. The min keeps a character at the very end from
    // reaching beyond length.
    size_t at = size_t(start);
    StringUtils::codePointAt(text, at);
    return std::min(int(at) - start, length - start);
}

int Label::wordLengthAt(const std::u16string& text, int start, int length) {
    const char16_t first = text[size_t(start)];
    // CJK characters, spaces and newlines are tokens by themselves, so a line can break on either
    // side of them. For "ab cd" the tokens have lengths 2, 1 and 2. The caller must pass a start
    // inside the text, since text[start] is read unchecked.
    if (StringUtils::isCJKUnicode(first) || StringUtils::isUnicodeSpace(first) || first == u'\n') return 1;
    int len = 1;
    for (int index = start + 1; index < length; ++index) {
        const char16_t ch = text[size_t(index)];
        if (ch == u'\n' || StringUtils::isUnicodeSpace(ch) || StringUtils::isCJKUnicode(ch)) break;
        ++len;
    }
    return len;
}

void Label::computeBMFontScale() {
    // Starts from 1, which stays in force for other label kinds, for a missing atlas and for a
    // font without a size.
    _bmfontScale = 1.0f;
    if (_currentLabelType != FontKind::BMFONT || !_fontAtlas) return;
    auto* font = dynamic_cast<FontFNT*>(_fontAtlas->getFont());
    if (!font) return;
    const float originalSize = static_cast<float>(font->getOriginalFontSize());
    // A font that gives no size cannot be scaled against it.
    if (originalSize == 0.0f) return;
    // A requested size of 24 at content scale 2, for a font made at 32, gives 24 * 2 / 32 = 1.5.
    _bmfontScale = _bmFontSize * labelLayoutContentScale() / originalSize;
}

void Label::recordSkippedLetter(int letterIndex, char32_t character) {
    if (letterIndex < 0) return;
    if (size_t(letterIndex) >= _lettersInfo.size()) _lettersInfo.resize(size_t(letterIndex) + 1);
    // Only the character and the flag are written; position and line keep whatever the slot held
    // before, so readers must test valid first.
    _lettersInfo[size_t(letterIndex)].character = character;
    _lettersInfo[size_t(letterIndex)].valid = false;
}

void Label::recordLetterPosition(const Vec2& point, char32_t character, int letterIndex,
                                 int lineIndex) {
    if (letterIndex < 0) return;
    // Entries are indexed by UTF-16 unit, the same index as the text, and the list grows on demand
    // without ever shrinking here. It can therefore be longer than the current text.
    if (size_t(letterIndex) >= _lettersInfo.size()) _lettersInfo.resize(size_t(letterIndex) + 1);
    LetterPlacement& info = _lettersInfo[size_t(letterIndex)];
    info.lineIndex = lineIndex;
    info.character = character;
    LetterDefinition def;
    info.valid = _fontAtlas && _fontAtlas->getLetterDefinition(character, def);
    info.positionX = point.x;
    info.positionY = point.y;
}

void Label::noteMissingCharacter(char32_t character) {
    if (_currentLabelType != FontKind::BMFONT) return;
    // The set of characters already reported belongs to one font; another font path starts it
    // afresh.
    if (_missingSaidFont != _bmFontPath) {
        _missingSaid.clear();
        _missingFound.clear();
        _missingSaidFont = _bmFontPath;
    }
    // insert tells whether the character is new, so each one is queued once per font even though
    // shrinking lays the same text out many times.
    if (_missingSaid.insert(character).second) _missingFound.push_back(character);
}

void Label::sayMissingCharacters() {
    if (_missingFound.empty()) return;
    // A text of many missing characters is said in one line of the first.
    constexpr size_t kListed = 8;
    std::string list;
    for (size_t i = 0; i < _missingFound.size() && i < kListed; ++i)
        list += StringUtils::format("%sU+%04X", i == 0 ? "" : ", ",
                                    static_cast<unsigned>(_missingFound[i]));
    // Ten missing characters are listed as eight followed by "and 2 more".
    if (_missingFound.size() > kListed)
        list += StringUtils::format(" and %zu more", _missingFound.size() - kListed);
    log("Label: the bitmap font '%s' holds no glyph for %s: not drawn", _missingSaidFont.c_str(),
        list.c_str());
    // Empties the queue only. _missingSaid stays, which keeps the next layout from reporting the
    // same characters again.
    _missingFound.clear();
}

// Places the text token by token, where segmentLength decides what a token is: a whole word or a
// single character. The pen (nextTokenX, nextTokenY) runs in pixels, starting at 0 and going down
// into negative y, while stored positions are divided by the content scale. _linesWidth is only
// appended to, so it must be empty on entry; it then ends with one entry per line. Empty text
// counts as one line of width 0.
bool Label::multilineTextWrap(SegmentLength segmentLength) {
    const int textLen = getStringLength();
    int lineIndex = 0;
    float nextTokenX = 0.0f;
    float nextTokenY = 0.0f;
    float longestLine = 0.0f;
    float letterRight = 0.0f;
    const float csf = labelLayoutContentScale();
    computeBMFontScale();
    const float lineStep = _lineHeight * _bmfontScale + _lineSpacing * csf;
    float highestY = 0.0f;
    float lowestY = 0.0f;
    bool advance = true;
    LetterDefinition letterDef;

    for (int index = 0; index < textLen;) {
        char32_t character = _utf16Text[size_t(index)];
        // Newlines are recognised only at the start of a token, so segmentLength must never return
        // a token with a newline further inside.
        if (character == u'\n') {
            _linesWidth.push_back(letterRight);
            letterRight = 0.0f;
            lineIndex++;
            nextTokenX = 0.0f;
            nextTokenY -= lineStep;
            recordSkippedLetter(index, character);
            index++;
            continue;
        }

        const int tokenLen = std::max(1, segmentLength(_utf16Text, index, textLen));
        // The token is measured in local copies that are taken over only once it fits, so a token
        // moved to the next line leaves no trace in the current line's width or extent.
        float tokenHighestY = highestY;
        float tokenLowestY = lowestY;
        float tokenRight = letterRight;
        float nextLetterX = nextTokenX;
        bool newLine = false;
        int units = 1;
        for (int tmp = 0; tmp < tokenLen && index + tmp < textLen; tmp += units) {
            const int letterIndex = index + tmp;
            size_t next = size_t(letterIndex);
            character = StringUtils::codePointAt(_utf16Text, next);
            units = int(next) - letterIndex;
            // The second unit of a pair is no letter of its own.
            if (units > 1)
                recordSkippedLetter(letterIndex + 1, _utf16Text[size_t(letterIndex) + 1]);
            if (character == u'\r') {
                recordSkippedLetter(letterIndex, character);
                continue;
            }
            // Makes the next placed letter leave the pen where it is, so the letter after that is
            // drawn over it. In "\bAB" both A and B start at the same pen position.
            if (character == u'\b') {
                recordSkippedLetter(letterIndex, character);
                advance = false;
                continue;
            }
            if (!_fontAtlas || !_fontAtlas->getLetterDefinition(character, letterDef)) {
                recordSkippedLetter(letterIndex, character);
                noteMissingCharacter(character);
                continue;
            }

            const float letterX = (nextLetterX + letterDef.offsetX * _bmfontScale) / csf;
            // nextTokenX > 0 means the line already holds something. A token that is too wide by
            // itself is thus left on its own line, and since a wrap resets nextTokenX to 0, the
            // retry cannot wrap again and the loop always moves on.
            if (_enableWrap && _maxLineWidth > 0.0f && nextTokenX > 0.0f &&
                letterX + letterDef.width * _bmfontScale > _maxLineWidth &&
                !StringUtils::isUnicodeSpace(character) && advance) {
                _linesWidth.push_back(letterRight);
                letterRight = 0.0f;
                lineIndex++;
                nextTokenX = 0.0f;
                nextTokenY -= lineStep;
                newLine = true;
                break;
            }
            const Vec2 position(letterX, (nextTokenY - letterDef.offsetY * _bmfontScale) / csf);
            recordLetterPosition(position, character, letterIndex, lineIndex);

            if (advance) {
                // The kerning entry used is that of the following character; units steps over the
                // second half of a pair, so the entry read is a real character's.
                if (_horizontalKernings && letterIndex + units < textLen)
                    nextLetterX += _horizontalKernings[letterIndex + units];
                nextLetterX += letterDef.xAdvance * _bmfontScale + _additionalKerning;
                tokenRight = position.x + letterDef.width * _bmfontScale;
            }
            advance = true;
            tokenHighestY = std::max(tokenHighestY, position.y);
            tokenLowestY = std::min(tokenLowestY, position.y - letterDef.height * _bmfontScale);
        }
        // index has not moved, so the same token is laid out again on the new line and overwrites
        // the positions recorded in the failed attempt.
        if (newLine) continue;

        nextTokenX = nextLetterX;
        letterRight = tokenRight;
        highestY = std::max(highestY, tokenHighestY);
        lowestY = std::min(lowestY, tokenLowestY);
        longestLine = std::max(longestLine, letterRight);
        index += tokenLen;
    }

    _linesWidth.push_back(letterRight);
    _numberOfLines = lineIndex + 1;
    // With three lines of height 40, bitmap scale 1, content scale 2 and line spacing 5 the height
    // is 3 * 40 / 2 + 2 * 5 = 70. Spacing is already in points and falls between lines only.
    _textDesiredHeight = (_numberOfLines * _lineHeight * _bmfontScale) / csf;
    if (_numberOfLines > 1) _textDesiredHeight += (_numberOfLines - 1) * _lineSpacing;

    Size contentSize(_labelWidth, _labelHeight);
    // A dimension of 0 or less means the label takes the size of its text; a positive one is kept
    // even if the text does not fit.
    if (_labelWidth <= 0.0f) contentSize.width = longestLine;
    if (_labelHeight <= 0.0f) contentSize.height = _textDesiredHeight;
    Node::setContentSize(contentSize);

    _tailoredTopY = contentSize.height;
    _tailoredBottomY = 0.0f;
    // Glyphs may reach above the first line or below the last; the tailored edges widen the
    // vertical range by that overshoot.
    if (highestY > 0.0f) _tailoredTopY = contentSize.height + highestY;
    if (lowestY < -_textDesiredHeight) _tailoredBottomY = _textDesiredHeight + lowestY;
    return true;
}

void Label::computeAlignmentOffset() {
    _linesOffsetX.clear();
    switch (_hAlignment) {
        case TextHAlignment::LEFT:
            _linesOffsetX.assign(size_t(std::max(0, _numberOfLines)), 0.0f);
            break;
        case TextHAlignment::CENTER:
            // One offset per line: in a box 200 wide, a line of 150 moves by 25 when centred and
            // by 50 when right aligned. A line wider than the box gets a negative offset.
            for (float lineWidth : _linesWidth) _linesOffsetX.push_back((_contentSize.width - lineWidth) / 2.0f);
            break;
        case TextHAlignment::RIGHT:
            for (float lineWidth : _linesWidth) _linesOffsetX.push_back(_contentSize.width - lineWidth);
            break;
    }
    switch (_vAlignment) {
        case TextVAlignment::TOP:
            // The offset is the height of the text's top edge, from which the letters' negative y
            // values count down. For a box 100 high and text 60 high it is 100, 80 or 60 for top,
            // centre and bottom.
            _letterOffsetY = _contentSize.height;
            break;
        case TextVAlignment::CENTER:
            _letterOffsetY = (_contentSize.height + _textDesiredHeight) / 2.0f;
            break;
        case TextVAlignment::BOTTOM:
            _letterOffsetY = _textDesiredHeight;
            break;
    }
}

// With no fixed height the layout makes the content exactly as high as the text, so this is false
// right after it.
bool Label::overflowsVertically() const { return _textDesiredHeight > _contentSize.height; }

bool Label::overflowsHorizontally() const {
    if (_labelWidth <= 0.0f || !_fontAtlas) return false;
    const int count = std::min<int>(_lengthOfString, static_cast<int>(_lettersInfo.size()));
    LetterDefinition letterDef;
    for (int ctr = 0; ctr < count; ++ctr) {
        const LetterPlacement& info = _lettersInfo[size_t(ctr)];
        if (!info.valid) continue;
        _fontAtlas->getLetterDefinition(info.character, letterDef);
        // A letter counts as outside once its middle passes the right edge. In a box 100 wide, a
        // letter 10 wide at x = 96 overflows (101), one at x = 94 does not (99).
        const float px = info.positionX + letterDef.width / 2 * _bmfontScale;
        if (_enableWrap) {
            const float lineWidth = info.lineIndex >= 0 && size_t(info.lineIndex) < _linesWidth.size()
                                        ? _linesWidth[size_t(info.lineIndex)]
                                        : 0.0f;
            // With wrapping on, the letter's whole line must be too wide as well.
            if (lineWidth > _contentSize.width && px > _contentSize.width) return true;
        } else if (px > _contentSize.width) {
            return true;
        }
    }
    return false;
}

// Tries sizes one unit smaller at a time until test no longer reports an overflow, scaling the
// atlas's letter definitions instead of making a font for each try. The real font size is changed
// once, at the end. If text of size 20 first fits at 17, the loop ends with i = 3 and the target
// is 17.
void Label::shrinkToFit(bool (Label::*test)() const) {
    if (!_fontAtlas) return;
    const float fontSize = getRenderingFontSize();
    // A full copy, because the definitions in the atlas are overwritten in the loop.
    const FontAtlas::LetterDefinitions unscaled = _fontAtlas->getLetterDefinitions();
    const float originalLineHeight = _lineHeight;

    int i = 0;
    bool ran = false;
    while ((this->*test)()) {
        ++i;
        ran = true;
        const float newFontSize = fontSize - i;
        if (newFontSize <= 0.0f) break;
        const float scale = newFontSize / fontSize;
        // scale is relative to the starting size, so each try must begin from the unscaled
        // definitions; otherwise the factors would multiply up.
        _fontAtlas->getLetterDefinitions() = unscaled;
        _fontAtlas->scaleLetterDefinitions(scale);
        _lineHeight = originalLineHeight * scale;
        _linesWidth.clear();
        if (_maxLineWidth > 0.0f && !_lineBreakWithoutSpaces)
            wrapByWord();
        else
            wrapByChar();
        // test reads the results of the layout, so both the wrapping and the offsets are redone
        // before it is asked again.
        computeAlignmentOffset();
    }
    // Line height and definitions go back to their unscaled values before the size changes, on
    // every way out of the loop, since the scaled ones were only for measuring.
    _lineHeight = originalLineHeight;
    _fontAtlas->getLetterDefinitions() = unscaled;

    if (!ran) return;
    float target = fontSize - i;
    if (target < 0.0f) return;
    // A TrueType or system font cannot be made at size 0: the smallest size
    // it can have is 1, and a label already there stays as it is.
    if (_currentLabelType == FontKind::TTF || _currentLabelType == FontKind::SYSTEM_FONT) {
        target = std::max(target, 1.0f);
        // A label of size 1 gets target 0, raised to 1, which is no reduction, so nothing is
        // changed.
        if (target >= fontSize) return;
    }
    shrinkFontSizeTo(target);
}

}  // namespace mosaic
