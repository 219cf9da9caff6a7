/*
 * Checks printf-style formatting, conversion from UTF-8 to UTF-16, character classes, code point
 * stepping and a string that is edited by whole characters. One table of byte sequences goes
 * through the converter, the character counter and StringUTF8 together, so the three must agree on
 * what valid UTF-8 is. A second check writes a Python script to the test directory, runs it and
 * compares the same three with Python's answers, so it needs a working interpreter and a writable
 * directory. The tests share no variables and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/ConvertUTF.h"
#include "engine/foundation/StringUtils.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace string_utils_test {

// ---------------------------------------------------------------------------
// Formatting

TEST(StringUtilsFormat, FormatsLikePrintf) {
    EXPECT_EQ(StringUtils::format("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(StringUtils::format("%.2f|%5s|%%", 1.5, "ab"), "1.50|   ab|%");
    EXPECT_EQ(StringUtils::format("%s", ""), "");
}

// The limit is 102399 characters, which is 100 * 1024 - 1. Longer output is cut without an error
// and what remains is an exact prefix, so a caller sees the loss only by checking the size.
TEST(StringUtilsFormat, CutsVeryLongText) {
    const std::string longText(200000, 'w');
    const std::string result = StringUtils::format("%s", longText.c_str());
    EXPECT_EQ(result.size(), 102399u);
    EXPECT_EQ(result, longText.substr(0, 102399));
}

TEST(StringUtilsFormat, NullFormatGivesEmptyText) {
    const char* noFormat = nullptr;
    // The argument is never read; it keeps the call from looking like a text used as a format.
    EXPECT_EQ(StringUtils::format(noFormat, 0), "");
}

// ---------------------------------------------------------------------------
// UTF-8 validity and conversion

struct Utf8Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest allows there.
    const char* name;
    // Filled from a plain literal, which ends at the first zero byte. Text with a zero inside
    // therefore has its own test further down.
    std::string bytes;
    bool valid;
    std::u16string units;  // when valid
    // Counts code points, not UTF-16 units: the "mixed" row has four units but a count of 3.
    // Invalid text gives 0, just as empty text does, so the count alone does not tell the two
    // apart.
    int count;             // getCharacterCountInUTF8String
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// messages instead of dumping the raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8ValidityTest : public ::testing::TestWithParam<Utf8Case> {};

// Sends the same bytes through three entry points, so a change to the validity rules in just one
// of them shows up here.
TEST_P(Utf8ValidityTest, ConvertsOrRefuses) {
    const Utf8Case& c = GetParam();
    // Starts with text that matches no row, so an output left alone differs from one that was
    // cleared or partly written. A refused input must leave it alone.
    std::u16string out = u"untouched";
    EXPECT_EQ(StringUtils::UTF8ToUTF16(c.bytes, out), c.valid);
    if (c.valid) {
        EXPECT_EQ(out, c.units);
    } else {
        EXPECT_EQ(out, u"untouched");
    }
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(c.bytes), c.count);
    // StringUTF8 counts characters, so the expected length is derived from the units by leaving
    // out low surrogates, of which each pair has exactly one. For "mixed" that is 4 units minus 1,
    // giving 3. Invalid bytes leave the string empty.
    EXPECT_EQ(StringUtils::StringUTF8(c.bytes).length(),
              c.valid ? c.units.size() - std::count_if(c.units.begin(), c.units.end(),
                                                        [](char16_t u) {
                                                            return u >= 0xDC00 && u <= 0xDFFF;
                                                        })
                      : 0u);
}

// Rows sit on both sides of each limit. C2 80 is U+0080, the lowest value that needs two bytes,
// while C1 BF would spell U+007F in two bytes and is refused as overlong. ED 9F BF is U+D7FF and
// passes, but ED A0 80 would be the surrogate U+D800. F4 8F BF BF is U+10FFFF, and F4 90 80 80
// lies one past it. When adding rows, remember that a hex escape also swallows any hex digits that
// follow it, including the letters a to f.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ValidityTest,
    mosaic_params::Values(
        Utf8Case{"empty", "", true, u"", 0},
        Utf8Case{"ascii", "abc", true, u"abc", 3},
        Utf8Case{"mixed", "a\xE2\x82\xAC\xF0\x9D\x84\x9E", true, u"a\u20AC\xD834\xDD1E", 3},
        Utf8Case{"delete", "\x7F", true, u"\x7F", 1},
        Utf8Case{"twoByteLowest", "\xC2\x80", true, u"\x80", 1},
        Utf8Case{"twoByteHighest", "\xDF\xBF", true, u"\x7FF", 1},
        Utf8Case{"threeByteLowest", "\xE0\xA0\x80", true, u"\x800", 1},
        Utf8Case{"belowSurrogates", "\xED\x9F\xBF", true, u"\xD7FF", 1},
        Utf8Case{"aboveSurrogates", "\xEE\x80\x80", true, u"\xE000", 1},
        Utf8Case{"bmpHighest", "\xEF\xBF\xBF", true, u"\xFFFF", 1},
        Utf8Case{"fourByteLowest", "\xF0\x90\x80\x80", true, u"\xD800\xDC00", 1},
        Utf8Case{"unicodeHighest", "\xF4\x8F\xBF\xBF", true, u"\xDBFF\xDFFF", 1},
        Utf8Case{"byteFF", "\xFF", false, u"", 0},
        Utf8Case{"byteFE", "\xFE", false, u"", 0},
        Utf8Case{"strayContinuation", "a\x80", false, u"", 0},
        Utf8Case{"overlongNul", "\xC0\x80", false, u"", 0},
        Utf8Case{"overlongC1", "\xC1\xBF", false, u"", 0},
        Utf8Case{"overlongThree", "\xE0\x80\x80", false, u"", 0},
        Utf8Case{"overlongThreeHigh", "\xE0\x9F\xBF", false, u"", 0},
        Utf8Case{"overlongFour", "\xF0\x80\x80\x80", false, u"", 0},
        Utf8Case{"overlongFourHigh", "\xF0\x8F\xBF\xBF", false, u"", 0},
        Utf8Case{"highSurrogate", "\xED\xA0\x80", false, u"", 0},
        Utf8Case{"lowSurrogate", "\xED\xBF\xBF", false, u"", 0},
        Utf8Case{"aboveUnicode", "\xF4\x90\x80\x80", false, u"", 0},
        Utf8Case{"leadF5", "\xF5\x80\x80\x80", false, u"", 0},
        Utf8Case{"fiveByte", "\xF8\x88\x80\x80\x80", false, u"", 0},
        Utf8Case{"sixByte", "\xFC\x84\x80\x80\x80\x80", false, u"", 0},
        Utf8Case{"badContinuation", "\xC3\x28", false, u"", 0},
        Utf8Case{"badThirdByte", "\xE2\x82\x28", false, u"", 0},
        Utf8Case{"badFourthByte", "\xF0\x9D\x84\x28", false, u"", 0},
        Utf8Case{"truncatedTwo", "ab\xC3", false, u"", 0},
        Utf8Case{"truncatedThree", "\xE2\x82", false, u"", 0},
        Utf8Case{"truncatedFour", "x\xF0\x9D\x84", false, u"", 0},
        Utf8Case{"invalidAfterValid", "h\xC3\xA9llo\xFF", false, u"", 0}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

// Empty input is a success, so the old text has to go. Only a refused input keeps it.
TEST(Utf8Conversion, EmptyInputClearsTheOutput) {
    std::u16string out = u"old";
    EXPECT_TRUE(StringUtils::UTF8ToUTF16("", out));
    EXPECT_TRUE(out.empty());
}

// Both lengths are given explicitly because a string built from the literal alone would end at the
// zero. The converter has to go by the string's size, not by a terminator.
TEST(Utf8Conversion, EmbeddedZeroIsConverted) {
    std::u16string out;
    EXPECT_TRUE(StringUtils::UTF8ToUTF16(std::string("a\0b", 3), out));
    EXPECT_EQ(out, std::u16string(u"a\0b", 3));
}

// The length comes from the lead byte alone and says nothing about legality. C0 and F8 to FF
// cannot start a legal sequence yet still get 2, 5 and 6, and the continuation byte BF gets 1. The
// values checked are mostly the two ends of each range.
TEST(Utf8Conversion, LeadByteTable) {
    EXPECT_EQ(getNumBytesForUTF8(0x00), 1);
    EXPECT_EQ(getNumBytesForUTF8(0x7F), 1);
    EXPECT_EQ(getNumBytesForUTF8(0xBF), 1);
    EXPECT_EQ(getNumBytesForUTF8(0xC0), 2);
    EXPECT_EQ(getNumBytesForUTF8(0xDF), 2);
    EXPECT_EQ(getNumBytesForUTF8(0xE0), 3);
    EXPECT_EQ(getNumBytesForUTF8(0xEF), 3);
    EXPECT_EQ(getNumBytesForUTF8(0xF0), 4);
    EXPECT_EQ(getNumBytesForUTF8(0xF7), 4);
    EXPECT_EQ(getNumBytesForUTF8(0xF8), 5);
    EXPECT_EQ(getNumBytesForUTF8(0xFB), 5);
    EXPECT_EQ(getNumBytesForUTF8(0xFC), 6);
    EXPECT_EQ(getNumBytesForUTF8(0xFF), 6);
}

// The low-level converter reports progress by moving both pointers. When it stops early, the
// source must point at the first byte of the sequence that was not converted, and the target just
// past the last complete character written.
TEST(Utf8Conversion, CursorsStopOnTheFailingSequence) {
    const UTF8 text[] = {'a', 0xF0, 0x9D, 0x84, 0x9E, 'b'};
    char16_t buffer[8] = {};

    // Room for two units: 'a' fits, the surrogate pair does not.
    const UTF8* source = text;
    UTF16* target = buffer;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, text + sizeof text, &target, buffer + 2,
                                 strictConversion),
              targetExhausted);
    // The source stays on the lead byte F0 and the target does not count half a pair, so a caller
    // can carry on from both pointers with more room.
    EXPECT_EQ(source, text + 1);
    EXPECT_EQ(target, buffer + 1);
    EXPECT_EQ(buffer[0], u'a');

    // The input ends inside the four-byte sequence.
    source = text;
    target = buffer;
    // Only F0 9D of the four bytes are in range. A sequence cut off by the end of input is
    // reported as exhausted rather than illegal, which lets a caller tell missing data from bad
    // data.
    EXPECT_EQ(ConvertUTF8toUTF16(&source, text + 3, &target, buffer + 8, strictConversion),
              sourceExhausted);
    EXPECT_EQ(source, text + 1);
    EXPECT_EQ(target, buffer + 1);

    // ED A0 80 would decode to the surrogate U+D800, which strict conversion refuses. The two
    // letters before it are already converted, so both pointers stop at index 2.
    const UTF8 bad[] = {'x', 'y', 0xED, 0xA0, 0x80};
    source = bad;
    target = buffer;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, bad + sizeof bad, &target, buffer + 8, strictConversion),
              sourceIllegal);
    EXPECT_EQ(source, bad + 2);
    EXPECT_EQ(target, buffer + 2);

    // With enough room, six bytes become four units. F0 9D 84 9E is U+1D11E; less 0x10000 that
    // leaves 0xD11E, whose upper ten bits 0x34 give D834 and whose lower ten bits 0x11E give DD1E.
    source = text;
    target = buffer;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, text + sizeof text, &target, buffer + 8,
                                 strictConversion),
              conversionOK);
    EXPECT_EQ(source, text + sizeof text);
    EXPECT_EQ(target, buffer + 4);
    EXPECT_EQ(buffer[1], 0xD834);
    EXPECT_EQ(buffer[2], 0xDD1E);
    EXPECT_EQ(buffer[3], u'b');
}

// The caller states the sequence length, and a length outside 1 to 4 is refused even when the
// bytes themselves are fine, as the calls with 0 and 5 show.
TEST(Utf8Conversion, LegalityOfSingleSequences) {
    const UTF8 ok[] = {0xE2, 0x82, 0xAC};
    EXPECT_TRUE(isLegalUTF8(ok, 3));
    EXPECT_FALSE(isLegalUTF8(ok, 0));
    EXPECT_FALSE(isLegalUTF8(ok, 5));
    const UTF8 stray[] = {0x80};
    EXPECT_FALSE(isLegalUTF8(stray, 1));
    // A null pointer counts as empty text. In the last call three bytes make two characters, since
    // C3 A9 is a single one.
    EXPECT_EQ(getUTF8StringLength(nullptr), 0);
    EXPECT_EQ(getUTF8StringLength(reinterpret_cast<const UTF8*>("")), 0);
    EXPECT_EQ(getUTF8StringLength(reinterpret_cast<const UTF8*>("h\xC3\xA9")), 2);
}

// Random texts (valid ones and damaged copies) checked against Python's own
// strict UTF-8 decoder and UTF-16 encoder.
const char* const kUtf8ReferenceScript = R"PY(
import random, sys
r = random.Random(int(sys.argv[1]))
def code_point():
    k = r.randrange(5)
    if k == 0: return r.randrange(0x01, 0x80)
    if k == 1: return r.randrange(0x80, 0x800)
    if k == 2:
        while True:
            c = r.randrange(0x800, 0x10000)
            if not 0xD800 <= c <= 0xDFFF: return c
    return r.randrange(0x10000, 0x110000)
with open(sys.argv[2], 'w') as out:
    for i in range(int(sys.argv[3])):
        text = ''.join(chr(code_point()) for _ in range(r.randrange(1, 12)))
        b = bytearray(text.encode('utf-8'))
        if i % 2:
            op = r.randrange(3)
            pos = r.randrange(len(b))
            if op == 0: b[pos] = r.randrange(1, 256)
            elif op == 1: del b[pos:]
            else: b.insert(pos, r.randrange(0x80, 0x100))
        if not b: b = bytearray(b'z')
        try:
            decoded = bytes(b).decode('utf-8')
            out.write('%s %s %d\n' % (b.hex(), decoded.encode('utf-16-le').hex(), len(decoded)))
        except UnicodeDecodeError:
            out.write('%s - 0\n' % b.hex())
)PY";

// Turns two hex digits into one byte, so "e282ac" gives three bytes. A single leftover digit is
// dropped, and std::stoi throws if a pair does not start with a hex digit.
std::string utf8TestFromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The script takes a seed, an output path and a number of cases. Each line it writes holds the
// bytes in hex, the UTF-16 little-endian form in hex or "-" if Python refused the text, and the
// number of code points. Odd-numbered cases are damaged by replacing a byte, cutting the tail or
// inserting a high byte, and some of them stay valid, so Python's verdict decides and not the case
// number.
TEST(Utf8Conversion, RandomTextsMatchPython) {
    const std::string dir = MOSAIC_TEST_TMP_DIR;
    const std::string script = dir + "/utf8_reference.py";
    const std::string cases = dir + "/utf8_reference.txt";
    {
        // The surrounding block destroys the stream, which flushes and closes the script before
        // the interpreter opens it.
        std::ofstream out(script);
        out << kUtf8ReferenceScript;
    }
    // A fixed seed gives the same texts on each run with the same interpreter, so a failing line
    // can be reproduced.
    const unsigned seed = 20240611u;
    const std::string command = test_python::shell() + " " + script + " " +
                                std::to_string(seed) + " " + cases + " 4000";
    // Stops here on failure, because the comparison below would otherwise read a missing file or
    // one left from an earlier run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(cases);
    std::string hexBytes, hexUnits;
    int count = 0;
    int lines = 0, valid = 0;
    // Splitting on white space works only because no column is ever empty: the script swaps an
    // empty byte string for "z" and writes "-" where there are no units.
    while (in >> hexBytes >> hexUnits >> count) {
        ++lines;
        const std::string bytes = utf8TestFromHex(hexBytes);
        std::u16string out = u"untouched";
        const bool converted = StringUtils::UTF8ToUTF16(bytes, out);
        if (hexUnits == "-") {
            EXPECT_FALSE(converted) << hexBytes;
            EXPECT_EQ(out, u"untouched") << hexBytes;
            EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(bytes), 0) << hexBytes;
            continue;
        }
        ++valid;
        const std::string le = utf8TestFromHex(hexUnits);
        std::u16string expected;
        // The low byte comes first, so the bytes 34 D8 become 0xD834. Without the casts to
        // unsigned char, a low byte such as 9E could be sign-extended where char is signed and
        // would overwrite the upper half.
        for (size_t i = 0; i + 1 < le.size(); i += 2) {
            expected.push_back(static_cast<char16_t>(static_cast<unsigned char>(le[i]) |
                                                     (static_cast<unsigned char>(le[i + 1]) << 8)));
        }
        EXPECT_TRUE(converted) << hexBytes;
        EXPECT_EQ(out, expected) << hexBytes;
        EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(bytes), count) << hexBytes;
        // Splitting the text into characters and joining them again must give back the same bytes.
        EXPECT_EQ(StringUtils::StringUTF8(bytes).getAsCharSequence(), bytes) << hexBytes;
    }
    // Catches a loop that ended early on a short or malformed file, which would otherwise pass
    // with fewer comparisons.
    EXPECT_EQ(lines, 4000);
    // Both kinds must be well represented for the comparison to mean much.
    EXPECT_GT(valid, 1000);
    // The 2000 even-numbered texts are undamaged, so the lower bound is met with room to spare.
    // This bound requires that at least 101 of the damaged ones were refused.
    EXPECT_LT(valid, 3900);
}

// ---------------------------------------------------------------------------
// Character classes

struct CharClassCase {
    // A single UTF-16 unit, so both classifiers are asked only about the Basic Multilingual Plane.
    char16_t ch;
    bool expected;
};

class UnicodeSpaceTest : public ::testing::TestWithParam<CharClassCase> {};

TEST_P(UnicodeSpaceTest, Classifies) {
    // The cast to int in the message makes the hex manipulator apply, so a failure names the code
    // and not a glyph.
    EXPECT_EQ(StringUtils::isUnicodeSpace(GetParam().ch), GetParam().expected)
        << std::hex << static_cast<int>(GetParam().ch);
}

// Neighbours mark the ends of ranges: 0x0009 to 0x000D are spaces while 0x0008 and 0x000E are not,
// and 0x200A is the last of its run. The no-break spaces 0x00A0 and 0x202F count as spaces, but
// the zero width space 0x200B does not.
INSTANTIATE_TEST_SUITE_P(
    Table, UnicodeSpaceTest,
    mosaic_params::Values(CharClassCase{0x0008, false}, CharClassCase{0x0009, true},
                      CharClassCase{0x000D, true}, CharClassCase{0x000E, false},
                      CharClassCase{0x0020, true}, CharClassCase{u'a', false},
                      CharClassCase{0x0085, true}, CharClassCase{0x00A0, true},
                      CharClassCase{0x1680, true}, CharClassCase{0x1FFF, false},
                      CharClassCase{0x2000, true}, CharClassCase{0x200A, true},
                      CharClassCase{0x200B, false}, CharClassCase{0x2028, true},
                      CharClassCase{0x2029, true}, CharClassCase{0x202F, true},
                      CharClassCase{0x205F, true}, CharClassCase{0x3000, true},
                      CharClassCase{0x3001, false}));

class CjkUnicodeTest : public ::testing::TestWithParam<CharClassCase> {};

TEST_P(CjkUnicodeTest, Classifies) {
    EXPECT_EQ(StringUtils::isCJKUnicode(GetParam().ch), GetParam().expected)
        << std::hex << static_cast<int>(GetParam().ch);
}

// Most rows are the last unit inside a range and the first one outside, such as 0x9FBF and 0x9FC0.
// The class is wider than ideographs: the kana 0x3042 and the Hangul syllable 0xAC00 belong to it
// too.
INSTANTIATE_TEST_SUITE_P(
    Table, CjkUnicodeTest,
    mosaic_params::Values(CharClassCase{u'A', false}, CharClassCase{0x2E7F, false},
                      CharClassCase{0x2E80, true}, CharClassCase{0x2FDF, true},
                      CharClassCase{0x2FE0, false}, CharClassCase{0x2FF0, true},
                      CharClassCase{0x3042, true}, CharClassCase{0x30FF, true},
                      CharClassCase{0x3100, true}, CharClassCase{0x31C0, true},
                      CharClassCase{0x4DFF, true}, CharClassCase{0x4E00, true},
                      CharClassCase{0x9FBF, true}, CharClassCase{0x9FC0, false},
                      CharClassCase{0xABFF, false}, CharClassCase{0xAC00, true},
                      CharClassCase{0xD7AF, true}, CharClassCase{0xD7B0, false},
                      CharClassCase{0xF8FF, false}, CharClassCase{0xF900, true},
                      CharClassCase{0xFAFF, true}, CharClassCase{0xFB00, false},
                      CharClassCase{0xFE2F, false}, CharClassCase{0xFE30, true},
                      CharClassCase{0xFE4F, true}, CharClassCase{0xFE50, false}));

// ---------------------------------------------------------------------------
// Code points of UTF-16 text

// One step through UTF-16 text from its first unit: a high surrogate and a
// low one make one code point; any other unit, a lone half of a pair among
// them, is a code point of its own.
struct CodePointCase {
    const char* name;
    std::u16string text;
    char32_t expected;
    // The index after the step: 2 for a proper pair, otherwise 1, so a walk over damaged text
    // still moves forward.
    std::size_t next;
};

class CodePointAtTest : public ::testing::TestWithParam<CodePointCase> {};

TEST_P(CodePointAtTest, TakesAPairOrOneUnit) {
    const CodePointCase& row = GetParam();
    std::size_t at = 0;
    // The index is passed by reference, read as the start and then moved past the units taken.
    EXPECT_EQ(uint32_t(StringUtils::codePointAt(row.text, at)), uint32_t(row.expected));
    EXPECT_EQ(at, row.next);
}

// The last pair works out as 0x10000 + (0x3FF << 10) + 0x3FF = 0x10FFFF, and the letter after it
// shows that the step ends at 2 and not at the end of the text. The other rows put a unit just
// outside the high or low range next to a surrogate, where a comparison that is off by one would
// form a false pair.
INSTANTIATE_TEST_SUITE_P(
    Table, CodePointAtTest,
    mosaic_params::Values(CodePointCase{"Letter", u"AB", U'A', 1},
                          CodePointCase{"BelowTheHighs", {0xD7FF, 0xDC00}, 0xD7FF, 1},
                          CodePointCase{"FirstPair", {0xD800, 0xDC00}, 0x10000, 2},
                          CodePointCase{"LastPair", {0xDBFF, 0xDFFF, u'A'}, 0x10FFFF, 2},
                          CodePointCase{"HighAtTheEnd", {0xD83D}, 0xD83D, 1},
                          CodePointCase{"HighBeforeALetter", {0xD83D, u'A'}, 0xD83D, 1},
                          CodePointCase{"HighBeforeAHigh", {0xD800, 0xDBFF}, 0xD800, 1},
                          CodePointCase{"HighBeforeAUnitPastTheLows", {0xDBFF, 0xE000}, 0xDBFF, 1},
                          CodePointCase{"LoneLowBeforeALow", {0xDC00, 0xDC01}, 0xDC00, 1},
                          CodePointCase{"LastLowBeforeALow", {0xDFFF, 0xDC00}, 0xDFFF, 1},
                          CodePointCase{"PastTheLows", {0xE000, 0xDC00}, 0xE000, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// StringUTF8

TEST(StringUTF8Edit, DeletesAndInsertsWholeCharacters) {
    // Six bytes but five characters. Positions in the calls below count characters, so deleting at
    // 1 removes both bytes of C3 A9.
    StringUtils::StringUTF8 s("h\xC3\xA9llo");
    ASSERT_EQ(s.length(), 5u);
    EXPECT_EQ(s.getString()[1], "\xC3\xA9");

    EXPECT_TRUE(s.deleteChar(1));
    EXPECT_EQ(s.getAsCharSequence(), "hllo");
    // Position 4 equals the length after the deletion, which makes this an append.
    EXPECT_TRUE(s.insert(4, "\xC3\xBC"));
    EXPECT_EQ(s.getAsCharSequence(), "hllo\xC3\xBC");
    // One call can insert several characters. Two go in here, a three-byte and a four-byte one, so
    // the length rises from 5 to 7.
    EXPECT_TRUE(s.insert(1, "\xE6\x97\xA5\xF0\x9D\x84\x9E"));
    EXPECT_EQ(s.length(), 7u);
    EXPECT_EQ(s.getString()[2], "\xF0\x9D\x84\x9E");
    EXPECT_EQ(s.getAsCharSequence(), "h\xE6\x97\xA5\xF0\x9D\x84\x9Ello\xC3\xBC");
}

// Insertion accepts positions from 0 up to and including the length, deletion only those below it.
// With five characters, insert at 5 appends, while insert at 6 and delete at 5 are refused and
// change nothing.
TEST(StringUTF8Edit, RefusesPositionsOutOfRange) {
    StringUtils::StringUTF8 s("h\xC3\xA9llo");
    EXPECT_FALSE(s.insert(6, "x"));
    EXPECT_FALSE(s.deleteChar(5));
    EXPECT_EQ(s.getAsCharSequence(), "h\xC3\xA9llo");
    EXPECT_TRUE(s.insert(5, "x"));
    EXPECT_EQ(s.getAsCharSequence(), "h\xC3\xA9llox");
    EXPECT_TRUE(s.insert(0, ""));
    EXPECT_EQ(s.length(), 6u);

    // In an empty string, position 0 is a valid place to insert but holds no character to delete.
    StringUtils::StringUTF8 empty;
    EXPECT_FALSE(empty.deleteChar(0));
    EXPECT_TRUE(empty.insert(0, "a"));
    EXPECT_EQ(empty.getAsCharSequence(), "a");
}

// Invalid text is rejected as a whole: the good start "ab" is not kept.
TEST(StringUTF8Edit, InvalidTextIsRefused) {
    StringUtils::StringUTF8 invalid("ab\xFF");
    EXPECT_EQ(invalid.length(), 0u);
    EXPECT_EQ(invalid.getAsCharSequence(), "");

    StringUtils::StringUTF8 s("abc");
    // The inserted text is checked before the string changes, so not even its valid "x" gets in.
    EXPECT_FALSE(s.insert(1, "x\xC0\x80"));
    EXPECT_EQ(s.getAsCharSequence(), "abc");

    // Unlike a refused insert, replacing with invalid text discards the old content. The object
    // stays usable, as the next replace shows.
    s.replace("\xE2\x82");
    EXPECT_EQ(s.length(), 0u);
    s.replace("d\xC3\xA9");
    EXPECT_EQ(s.length(), 2u);
}

// ---------------------------------------------------------------------------
// cc_utf8_to_utf16

TEST(CcUtf8ToUtf16, ReturnsATerminatedArray) {
    int length = -1;
    unsigned short* units = cc_utf8_to_utf16("ab", 0, &length);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(units[0], 0x61);
    EXPECT_EQ(units[1], 0x62);
    // The terminator is not counted in the length, so the array holds one unit more than is
    // reported.
    EXPECT_EQ(units[2], 0);
    // The caller owns the array and must release it with delete[].
    delete[] units;

    // Passing 1 with a four-byte text still converts all of it, so the second argument does not
    // shorten the input. The length pointer can be left out.
    units = cc_utf8_to_utf16("\xF0\x9D\x84\x9E", 1);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units[0], 0xD834);
    EXPECT_EQ(units[1], 0xDD1E);
    EXPECT_EQ(units[2], 0);
    delete[] units;

    length = -1;
    // Empty text gives an array holding just the terminator. Null is kept for failure, so the two
    // can be told apart.
    units = cc_utf8_to_utf16("", -1, &length);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(units[0], 0);
    delete[] units;
}

// On failure the length is not written, as the surviving 77 shows, so callers must test the
// pointer before using the length.
TEST(CcUtf8ToUtf16, NullForNullOrInvalidText) {
    int length = 77;
    EXPECT_EQ(cc_utf8_to_utf16(nullptr, 0, &length), nullptr);
    EXPECT_EQ(cc_utf8_to_utf16("a\xED\xA0\x80", 4, &length), nullptr);
    EXPECT_EQ(length, 77);
}

}  // namespace string_utils_test
}  // namespace mosaic
