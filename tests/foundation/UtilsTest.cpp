/*
 * Checks rounding up to a power of two and reading numbers, points, sizes and rectangles from
 * text. The inputs sit in tables, with separate loops or cases for ranges and buffer limits. Bad
 * input is never reported as an error: the helpers answer with zero or a zero value, and the
 * tables fix which texts count as bad.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/foundation/Utils.h"

namespace mosaic {
namespace utils_test {

struct UtilsPotCase {
    int x;
    int expected;
};

class UtilsNextPowerOfTwo : public ::testing::TestWithParam<UtilsPotCase> {};

TEST_P(UtilsNextPowerOfTwo, Table) { EXPECT_EQ(ccNextPowerOfTwo(GetParam().x), GetParam().expected); }

// 1 << 30 is the largest power of two an int can hold, so one more already has no answer. Zero
// also maps to 0, which means a result of 0 does not by itself signal overflow.
INSTANTIATE_TEST_SUITE_P(
    Values, UtilsNextPowerOfTwo,
    mosaic_params::Values(UtilsPotCase{0, 0}, UtilsPotCase{1, 1}, UtilsPotCase{2, 2}, UtilsPotCase{3, 4},
                      UtilsPotCase{5, 8}, UtilsPotCase{63, 64}, UtilsPotCase{64, 64}, UtilsPotCase{65, 128},
                      UtilsPotCase{1023, 1024}, UtilsPotCase{1025, 2048}, UtilsPotCase{(1 << 29) + 1, 1 << 30},
                      UtilsPotCase{1 << 30, 1 << 30},
                      // No int power of two holds these: reported as 0, never a wrapped value.
                      UtilsPotCase{(1 << 30) + 1, 0}, UtilsPotCase{INT_MAX, 0}, UtilsPotCase{-1, 0},
                      UtilsPotCase{INT_MIN, 0}));

// The three checks together define the smallest power of two not below x: it is large enough, has
// a single bit set, and its half is too small. For 5 the answer is 8, since 8 & 7 is 0 and 4 is
// less than 5.
TEST(UtilsNextPowerOfTwo, EveryValueUpTo4096) {
    for (int x = 1; x <= 4096; ++x) {
        int p = ccNextPowerOfTwo(x);
        ASSERT_GE(p, x);
        ASSERT_EQ(p & (p - 1), 0) << x;
        ASSERT_LT(p / 2, x) << x;
    }
}

struct UtilsAtofCase {
    std::string text;
    std::string sameAs;  // what the C library must read to give the same number
};

class UtilsAtof : public ::testing::TestWithParam<UtilsAtofCase> {};

TEST_P(UtilsAtof, CutsSevenDigitsAfterThePoint) {
    // Compared without a tolerance: the result must be the very double that the C library reads
    // from the shortened text.
    EXPECT_EQ(utils::atof(GetParam().text.c_str()), std::atof(GetParam().sameAs.c_str()));
}

// In "1.00000001e5" the seven digits kept after the point are zeros, and the rest, exponent
// included, is dropped, so the value is 1. In "1.5e3" only three characters follow the point,
// nothing is cut and the exponent counts.
INSTANTIATE_TEST_SUITE_P(
    Texts, UtilsAtof,
    mosaic_params::Values(UtilsAtofCase{"3.14159265", "3.1415926"}, UtilsAtofCase{"12", "12"},
                      UtilsAtofCase{"-0.123456789", "-0.1234567"}, UtilsAtofCase{"2.5", "2.5"},
                      UtilsAtofCase{"1.1234567", "1.1234567"}, UtilsAtofCase{"1.12345678", "1.1234567"},
                      // The cut runs before the exponent is read.
                      UtilsAtofCase{"1.00000001e5", "1.0000000"}, UtilsAtofCase{"1.5e3", "1500"},
                      UtilsAtofCase{"  42.75 ", "42.75"}, UtilsAtofCase{"abc", "0"},
                      UtilsAtofCase{"", "0"}, UtilsAtofCase{"7.", "7"}));

TEST(UtilsAtof, NullIsZero) { EXPECT_EQ(utils::atof(nullptr), 0.0); }

TEST(UtilsAtof, OnlyTheFirst255CharactersCount) {
    // 254 zeros then "12": the copy keeps one "1" of the tail.
    std::string text = std::string(254, '0') + "12";
    // The 254 zeros and the "1" make up the 255 characters, so the "2" is lost and the result is
    // 1, not 12.
    EXPECT_EQ(utils::atof(text.c_str()), 1.0);
    // A point near the end of the buffer leaves too little room for the cut.
    std::string late = std::string(250, '0') + "1.123456789";
    // 250 zeros, "1." and "123" fill the 255 characters, so only three decimals survive instead of
    // seven.
    EXPECT_EQ(utils::atof(late.c_str()), std::atof((std::string(250, '0') + "1.123").c_str()));
}


struct UtilsPairCase {
    std::string text;
    bool valid;
    // The first number of the pair, expected as x of the point and as width of the size; the next
    // field is y and height.
    float a;
    float b;
};

class UtilsPairParsers : public ::testing::TestWithParam<UtilsPairCase> {};

TEST_P(UtilsPairParsers, PointAndSizeFollowThePairRule) {
    const auto& c = GetParam();
    // A refused text gives zeros in both parts, even if one number was readable, so the result
    // looks the same as for "{0,0}".
    const float a = c.valid ? c.a : 0.0f;
    const float b = c.valid ? c.b : 0.0f;
    Vec2 point = PointFromString(c.text);
    EXPECT_FLOAT_EQ(point.x, a) << c.text;
    EXPECT_FLOAT_EQ(point.y, b) << c.text;
    Size size = SizeFromString(c.text);
    EXPECT_FLOAT_EQ(size.width, a) << c.text;
    EXPECT_FLOAT_EQ(size.height, b) << c.text;
}

// A pair needs exactly one opening brace, one comma and two items that are not empty. An item with
// unreadable text passes as 0, but a missing one refuses the whole text: compare "{x,4}" with
// "{,4}".
INSTANTIATE_TEST_SUITE_P(
    Texts, UtilsPairParsers,
    mosaic_params::Values(UtilsPairCase{"{3,4}", true, 3, 4}, UtilsPairCase{"{ 3 , 4 }", true, 3, 4},
                      UtilsPairCase{"{-1.5,2.25}", true, -1.5f, 2.25f},
                      UtilsPairCase{"point {7,8} tail", true, 7, 8},  // text outside the braces is ignored
                      UtilsPairCase{"{3.123456789,0}", true, 3.1234567f, 0},
                      UtilsPairCase{"{x,4}", true, 0, 4},  // an unparsable item reads as 0
                      UtilsPairCase{"{3,4,5}", false, 0, 0}, UtilsPairCase{"{3}", false, 0, 0},
                      UtilsPairCase{"{,4}", false, 0, 0}, UtilsPairCase{"{3,}", false, 0, 0},
                      UtilsPairCase{"{3,4,}", false, 0, 0}, UtilsPairCase{"3,4", false, 0, 0},
                      UtilsPairCase{"}3,4{", false, 0, 0}, UtilsPairCase{"{3,4", false, 0, 0},
                      UtilsPairCase{"{}", false, 0, 0}, UtilsPairCase{"{{3,4}", false, 0, 0},
                      UtilsPairCase{"", false, 0, 0}));

struct UtilsRectCase {
    std::string text;
    Rect expected;
};

class UtilsRectParser : public ::testing::TestWithParam<UtilsRectCase> {};

// Both halves follow the pair rule, the first giving the origin and the second the size.
TEST_P(UtilsRectParser, ReadsOriginAndSize) {
    Rect r = RectFromString(GetParam().text);
    const Rect& e = GetParam().expected;
    EXPECT_FLOAT_EQ(r.origin.x, e.origin.x) << GetParam().text;
    EXPECT_FLOAT_EQ(r.origin.y, e.origin.y) << GetParam().text;
    EXPECT_FLOAT_EQ(r.size.width, e.size.width) << GetParam().text;
    EXPECT_FLOAT_EQ(r.size.height, e.size.height) << GetParam().text;
}

// One bad half spoils the whole rectangle: "{{1},{3,4}}" gives zeros and does not keep the size 3
// by 4. The outer braces are required, and spaces around braces, commas and numbers do no harm.
INSTANTIATE_TEST_SUITE_P(
    Texts, UtilsRectParser,
    mosaic_params::Values(UtilsRectCase{"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
                      UtilsRectCase{"{ { 1 , 2 } , { 3 , 4 } }", Rect(1, 2, 3, 4)},
                      UtilsRectCase{"{{-10.5,0},{640,480.25}}", Rect(-10.5f, 0, 640, 480.25f)},
                      UtilsRectCase{"{1,2},{3,4}", Rect::ZERO},  // only two closing braces
                      UtilsRectCase{"{{1,2}{3,4}}", Rect::ZERO},  // no comma between the halves
                      UtilsRectCase{"{{1,2,5},{3,4}}", Rect::ZERO}, UtilsRectCase{"{{1},{3,4}}", Rect::ZERO},
                      UtilsRectCase{"{{1,2},{3}}", Rect::ZERO}, UtilsRectCase{"{{1,2},{,4}}", Rect::ZERO},
                      UtilsRectCase{"}}}{", Rect::ZERO}, UtilsRectCase{"{{1,2},{3,4}", Rect::ZERO},
                      UtilsRectCase{"", Rect::ZERO}));

}  // namespace utils_test
}  // namespace mosaic
