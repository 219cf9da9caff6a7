#include "engine/foundation/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/foundation/ConvertUTF.h"
#include "engine/foundation/MallocedBlock.h"
#include "engine/foundation/MemoryRanOut.h"

namespace mosaic {
namespace StringUtils {

namespace {

// Long enough for every description text; longer output is cut.
constexpr std::size_t stringUtilsFormatBufferSize = 100 * 1024;

// Splits valid UTF-8 into characters; false (and nothing added) when invalid.
bool stringUtilsSplitUtf8(const std::string& text, StringUTF8::CharUTF8Store& out) {
    if (text.empty()) return true;
    const auto* bytes = reinterpret_cast<const UTF8*>(text.c_str());
    // The length count stops at a zero byte, so a text with embedded zeros is
    // checked sequence by sequence instead.
    StringUTF8::CharUTF8Store chars;
    std::size_t i = 0;
    while (i < text.size()) {
        const int length = getNumBytesForUTF8(bytes[i]);
        if (static_cast<std::size_t>(length) > text.size() - i) return false;
        if (!isLegalUTF8(bytes + i, length)) return false;
        chars.emplace_back(text, i, static_cast<std::size_t>(length));
        i += static_cast<std::size_t>(length);
    }
    out.insert(out.end(), chars.begin(), chars.end());
    return true;
}

}  // namespace

std::string vformat(const char* format, va_list args) {
    if (format == nullptr) return std::string();
    // Freed however the copy into the result ends (it may run out of memory).
    const MallocedBlock<char> buffer(
        static_cast<char*>(MemoryRanOut::allocate(stringUtilsFormatBufferSize)));
    if (buffer == nullptr) return std::string();
    std::string result;
    const int written = std::vsnprintf(buffer.get(), stringUtilsFormatBufferSize, format, args);
    if (written >= 0) result = buffer.get();
    return result;
}

std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = vformat(format, args);
    va_end(args);
    return result;
}

bool UTF8ToUTF16(const std::string& utf8, std::u16string& out) {
    if (utf8.empty()) {
        out.clear();
        return true;
    }
    // Each byte yields at most one unit (four bytes give a pair), so twice the
    // byte length is always room enough.
    std::u16string working(utf8.size() * 2, u'\0');
    const auto* source = reinterpret_cast<const UTF8*>(utf8.data());
    const UTF8* sourceEnd = source + utf8.size();
    UTF16* target = &working[0];
    UTF16* const targetBegin = target;
    UTF16* const targetEnd = targetBegin + working.size();
    if (ConvertUTF8toUTF16(&source, sourceEnd, &target, targetEnd, strictConversion) !=
        conversionOK) {
        return false;
    }
    working.resize(static_cast<std::size_t>(target - targetBegin));
    out = std::move(working);
    return true;
}

int getCharacterCountInUTF8String(const std::string& utf8) {
    return getUTF8StringLength(reinterpret_cast<const UTF8*>(utf8.c_str()));
}

char32_t codePointAt(const std::u16string& text, std::size_t& at) {
    const char16_t first = text[at++];
    if (first < 0xD800 || first > 0xDBFF || at >= text.size()) return first;
    const char16_t second = text[at];
    if (second < 0xDC00 || second > 0xDFFF) return first;
    ++at;
    return 0x10000u + ((char32_t(first) - 0xD800u) << 10) + (char32_t(second) - 0xDC00u);
}

bool isUnicodeSpace(char16_t ch) {
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 ||
           ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 ||
           ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

bool isCJKUnicode(char16_t ch) {
    return (ch >= 0x4E00 && ch <= 0x9FBF)     // CJK unified ideographs
           || (ch >= 0x2E80 && ch <= 0x2FDF)  // radicals, Kangxi radicals
           || (ch >= 0x2FF0 && ch <= 0x30FF)  // description, punctuation, kana
           || (ch >= 0x3100 && ch <= 0x31BF)  // Bopomofo, Hangul compatibility
           || (ch >= 0x31C0 && ch <= 0x4DFF)  // strokes .. extension A
           || (ch >= 0xAC00 && ch <= 0xD7AF)  // Hangul syllables
           || (ch >= 0xF900 && ch <= 0xFAFF)  // compatibility ideographs
           || (ch >= 0xFE30 && ch <= 0xFE4F); // compatibility forms
}

StringUTF8::StringUTF8(const std::string& text) {
    replace(text);
}

void StringUTF8::replace(const std::string& text) {
    _str.clear();
    stringUtilsSplitUtf8(text, _str);
}

std::string StringUTF8::getAsCharSequence() const {
    std::string result;
    for (const std::string& ch : _str) result += ch;
    return result;
}

bool StringUTF8::deleteChar(std::size_t position) {
    if (position >= _str.size()) return false;
    _str.erase(_str.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

bool StringUTF8::insert(std::size_t position, const std::string& text) {
    CharUTF8Store chars;
    if (!stringUtilsSplitUtf8(text, chars)) return false;
    if (position > _str.size()) return false;
    _str.insert(_str.begin() + static_cast<std::ptrdiff_t>(position), chars.begin(), chars.end());
    return true;
}

}  // namespace StringUtils

unsigned short* cc_utf8_to_utf16(const char* text, int length, int* outLength) {
    if (text == nullptr) return nullptr;
    std::u16string converted;
    if (!StringUtils::UTF8ToUTF16(text, converted)) return nullptr;
    auto* result = new (std::nothrow) unsigned short[converted.size() + 1];
    if (result == nullptr) return nullptr;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        result[i] = static_cast<unsigned short>(converted[i]);
    }
    result[converted.size()] = 0;
    if (outLength != nullptr) *outLength = static_cast<int>(converted.size());
    return result;
}

}  // namespace mosaic
