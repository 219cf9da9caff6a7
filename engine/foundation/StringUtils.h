#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

namespace mosaic {
namespace StringUtils {

// printf-style formatting into a std::string. The text is cut at 102399
// characters; an allocation failure or a null format gives an empty string.
std::string format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string vformat(const char* format, va_list args);

// Converts UTF-8 to UTF-16 (surrogate pairs above U+FFFF). Invalid or
// truncated input returns false and leaves out untouched.
bool UTF8ToUTF16(const std::string& utf8, std::u16string& out);

// The code point at `at` of a UTF-16 text, moving `at` past it: a surrogate
// pair is one code point of two units; a lone surrogate stands for itself.
// `at` must be inside the text.
char32_t codePointAt(const std::u16string& text, std::size_t& at);

// Number of code points; 0 for an empty or invalid string.
int getCharacterCountInUTF8String(const std::string& utf8);

// The white-space characters where a line may break.
bool isUnicodeSpace(char16_t ch);
// CJK characters, after which a line may break without white space.
bool isCJKUnicode(char16_t ch);

// An editable sequence of UTF-8 characters (one to four bytes each), used by
// text fields that insert and delete whole characters.
class StringUTF8 {
public:
    using CharUTF8Store = std::vector<std::string>;

    StringUTF8() = default;
    explicit StringUTF8(const std::string& text);

    // Replaces the contents; an invalid text leaves the sequence empty.
    void replace(const std::string& text);

    std::size_t length() const { return _str.size(); }
    std::string getAsCharSequence() const;

    // False when position is past the last character.
    bool deleteChar(std::size_t position);
    // Inserts before the character at position (position == length appends).
    // False when position > length or when the text is not valid UTF-8.
    bool insert(std::size_t position, const std::string& text);

    const CharUTF8Store& getString() const { return _str; }

private:
    CharUTF8Store _str;
};

}  // namespace StringUtils

// UTF-8 C string to a new zero-terminated UTF-16 array (free with delete[]);
// the length argument is ignored, the whole C string is converted. Null for a
// null or invalid text. The unit count (without the zero) goes to outLength.
unsigned short* cc_utf8_to_utf16(const char* text, int length = -1, int* outLength = nullptr);

}  // namespace mosaic
