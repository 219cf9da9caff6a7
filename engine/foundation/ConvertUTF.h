#pragma once

namespace mosaic {

// The small UTF-8 -> UTF-16 layer under StringUtils, shaped like Unicode's
// reference converter.
using UTF8 = unsigned char;
using UTF16 = char16_t;
using UTF32 = char32_t;

enum ConversionResult : int {
    conversionOK = 0,     // every sequence converted
    sourceExhausted = 1,  // the input ends inside a sequence
    targetExhausted = 2,  // no room left in the output
    sourceIllegal = 3,    // an illegal sequence
};

enum ConversionFlags : int {
    strictConversion = 0,
    lenientConversion = 1,  // surrogates and values above U+10FFFF become U+FFFD
};

// 1 + the number of bytes that follow the lead byte (1 to 6).
int getNumBytesForUTF8(UTF8 leadByte);

// Checks one sequence of length bytes (the length its lead byte announces):
// rejects overlong forms, encoded surrogates, values above U+10FFFF and stray
// continuation bytes.
bool isLegalUTF8(const UTF8* source, int length);

// Code points in a zero-terminated text; 0 when empty or invalid anywhere.
int getUTF8StringLength(const UTF8* utf8);

// Converts [*sourceStart, sourceEnd) into [*targetStart, targetEnd); on
// return both cursors show how far the conversion got.
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF16** targetStart, UTF16* targetEnd,
                                    ConversionFlags flags);

}  // namespace mosaic
