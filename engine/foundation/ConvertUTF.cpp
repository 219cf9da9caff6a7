/*
 * Measures, validates and converts UTF-8 text one sequence at a time. The lead byte gives the
 * sequence length, that length is checked against the input's end or its terminating zero, and
 * only then does isLegalUTF8 read the following bytes; this order keeps reads inside the input.
 * The converter then sums the bytes, takes off the marker offset and writes one UTF-16 unit or a
 * surrogate pair.
 */
#include "engine/foundation/ConvertUTF.h"

namespace mosaic {

namespace {

// Bytes that follow a lead byte.
int convertUtfTrailingBytes(UTF8 lead) {
    // A stray continuation byte (0x80 to 0xBF) also counts as a sequence of one, which isLegalUTF8
    // then rejects by its lead.
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

// What the lead and continuation markers add to a sequence of n+1 bytes when
// it is accumulated six bits at a time.
const UTF32 convertUtfOffsets[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                    0x03C82080UL, 0xFA082080UL, 0x82082080UL};

const UTF32 convertUtfReplacement = 0x0000FFFD;
const UTF32 convertUtfMaxBmp = 0x0000FFFF;
const UTF32 convertUtfMaxUtf16 = 0x0010FFFF;
const UTF32 convertUtfSurrogateHighStart = 0xD800;
const UTF32 convertUtfSurrogateLowStart = 0xDC00;
const UTF32 convertUtfSurrogateLowEnd = 0xDFFF;

}  // namespace

int getNumBytesForUTF8(UTF8 leadByte) {
    return 1 + convertUtfTrailingBytes(leadByte);
}

// The length is not compared with the lead, and bytes up to source[length - 1] are read, so the
// caller must pass the announced length and have that many bytes.
bool isLegalUTF8(const UTF8* source, int length) {
    if (source == nullptr || length < 1 || length > 4) return false;
    if (length >= 4 && (source[3] < 0x80 || source[3] > 0xBF)) return false;
    if (length >= 3 && (source[2] < 0x80 || source[2] > 0xBF)) return false;
    if (length >= 2) {
        const UTF8 second = source[1];
        if (second < 0x80 || second > 0xBF) return false;
        // The plain 0x80 to 0xBF range is too wide after these leads: E0 9F BF would give U+07FF,
        // which fits in two bytes, and F4 90 80 80 would give U+110000.
        switch (source[0]) {
            case 0xE0:  // overlong three-byte forms
                if (second < 0xA0) return false;
                break;
            case 0xED:  // encoded surrogates
                if (second >= 0xA0) return false;
                break;
            case 0xF0:  // overlong four-byte forms
                if (second < 0x90) return false;
                break;
            case 0xF4:  // above U+10FFFF
                if (second >= 0x90) return false;
                break;
            default:
                break;
        }
    }
    const UTF8 lead = source[0];
    if (lead >= 0x80 && lead < 0xC2) return false;
    if (lead > 0xF4) return false;
    return true;
}

int getUTF8StringLength(const UTF8* utf8) {
    if (utf8 == nullptr || *utf8 == 0) return 0;
    int count = 0;
    const UTF8* p = utf8;
    while (*p != 0) {
        const int length = getNumBytesForUTF8(*p);
        // A terminating zero inside the sequence means it runs past the end.
        for (int i = 1; i < length; ++i) {
            if (p[i] == 0) return 0;
        }
        if (!isLegalUTF8(p, length)) return 0;
        ++count;
        p += length;
    }
    return count;
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF16** targetStart, UTF16* targetEnd,
                                    ConversionFlags flags) {
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        const int extra = convertUtfTrailingBytes(*source);
        // Comes before the legality check, so a lead that announces more bytes than remain gives
        // sourceExhausted whatever follows it; source stays on the lead, where a caller with more
        // input can resume.
        if (extra >= sourceEnd - source) {
            result = sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, extra + 1)) {
            result = sourceIllegal;
            break;
        }
        const UTF8* sequence = source;
        UTF32 ch = 0;
        // Legal sequences are at most four bytes long.
        for (int i = 0; i < extra; ++i) {
            ch += *source++;
            ch <<= 6;
        }
        ch += *source++;
        // For C3 A9, 0xC3 << 6 is 0x30C0, adding 0xA9 gives 0x3169, and taking off 0x3080 leaves
        // U+00E9.
        ch -= convertUtfOffsets[extra];

        // Decoding has already moved source, hence the step back: the unwritten character is
        // converted again when the caller returns with more room.
        if (target >= targetEnd) {
            source = sequence;
            result = targetExhausted;
            break;
        }
        if (ch <= convertUtfMaxBmp) {
            if (ch >= convertUtfSurrogateHighStart && ch <= convertUtfSurrogateLowEnd) {
                if (flags == strictConversion) {
                    source = sequence;
                    result = sourceIllegal;
                    break;
                }
                *target++ = static_cast<UTF16>(convertUtfReplacement);
            } else {
                *target++ = static_cast<UTF16>(ch);
            }
        } else if (ch > convertUtfMaxUtf16) {
            if (flags == strictConversion) {
                source = sequence;
                result = sourceIllegal;
                break;
            }
            *target++ = static_cast<UTF16>(convertUtfReplacement);
        } else {
            // A pair needs two free units; with one left nothing is written, so the output never
            // ends in half a pair.
            if (target + 1 >= targetEnd) {
                source = sequence;
                result = targetExhausted;
                break;
            }
            // U+1F600 becomes 0xF600 here: its upper bits, 0x3D, give 0xD83D and its lower ten,
            // 0x200, give 0xDE00.
            ch -= 0x0010000UL;
            *target++ = static_cast<UTF16>((ch >> 10) + convertUtfSurrogateHighStart);
            *target++ = static_cast<UTF16>((ch & 0x3FFUL) + convertUtfSurrogateLowStart);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

}  // namespace mosaic
