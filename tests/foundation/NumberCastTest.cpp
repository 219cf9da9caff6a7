/*
 * Checks that saturatingCast turns floating-point numbers into integers without leaving the target
 * type's range. Fractions are cut toward zero, numbers past a bound become that bound, and NaN
 * becomes 0. One table row states the expected result for four integer types, and the
 * parameterised test runs it from both double and float; a separate test covers values just inside
 * the bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/foundation/NumberCast.h"

namespace mosaic {
namespace number_cast_test {

// What each hostile number becomes in the integer types readers convert to.
struct NumberCastCase {
    // Becomes the test's name suffix, so it may hold just letters, digits and underscores and must
    // differ from row to row.
    const char* name;
    double value;
    int32_t asInt;
    uint32_t asUnsigned;
    uint8_t asByte;
    int64_t asLong;
};

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

class NumberCastHostile : public ::testing::TestWithParam<NumberCastCase> {};

// The same number given as a float and as a double gives the same integer.
TEST_P(NumberCastHostile, HeldToEachIntegerRange) {
    const NumberCastCase& c = GetParam();
    // The narrowing does not disturb the expected results: the finite values here are exact in a
    // float except 1e30, which still lies beyond every target range.
    const float f = static_cast<float>(c.value);
    EXPECT_EQ(saturatingCast<int32_t>(c.value), c.asInt);
    EXPECT_EQ(saturatingCast<int32_t>(f), c.asInt);
    EXPECT_EQ(saturatingCast<uint32_t>(c.value), c.asUnsigned);
    EXPECT_EQ(saturatingCast<uint32_t>(f), c.asUnsigned);
    EXPECT_EQ(saturatingCast<uint8_t>(c.value), c.asByte);
    EXPECT_EQ(saturatingCast<uint8_t>(f), c.asByte);
    EXPECT_EQ(saturatingCast<int64_t>(c.value), c.asLong);
    EXPECT_EQ(saturatingCast<int64_t>(f), c.asLong);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberCastHostile,
    mosaic_params::Values(
        NumberCastCase{"zero", 0.0, 0, 0, 0, 0}, NumberCastCase{"fraction", 2.75, 2, 2, 2, 2},
        NumberCastCase{"negativeFraction", -0.75, 0, 0, 0, 0}, NumberCastCase{"negative", -7.5, -7, 0, 0, -7},
        NumberCastCase{"byteEdge", 255.5, 255, 255, 255, 255}, NumberCastCase{"pastByte", 256.0, 256, 256, 255, 256},
        NumberCastCase{"twoTo31", 2147483648.0, kIntMax, 2147483648u, 255, 2147483648LL},
        NumberCastCase{"minusTwoTo31", -2147483648.0, kIntMin, 0, 0, -2147483648LL},
        NumberCastCase{"twoTo32", 4294967296.0, kIntMax, 4294967295u, 255, 4294967296LL},
        NumberCastCase{"huge", 1e30, kIntMax, 4294967295u, 255, kLongMax},
        NumberCastCase{"minusHuge", -1e30, kIntMin, 0, 0, kLongMin},
        NumberCastCase{"inf", std::numeric_limits<double>::infinity(), kIntMax, 4294967295u, 255, kLongMax},
        NumberCastCase{"minusInf", -std::numeric_limits<double>::infinity(), kIntMin, 0, 0, kLongMin},
        NumberCastCase{"nan", std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<NumberCastCase>& info) { return std::string(info.param.name); });

// The last values below each bound still convert exactly.
TEST(NumberCast, ValuesJustInsideTheRangeAreKept) {
    EXPECT_EQ(saturatingCast<int32_t>(2147483647.0), kIntMax);
    // 2147483520 is 2^31 - 128, the largest float below 2^31; the next float is 2^31 itself, which
    // would be held to kIntMax.
    EXPECT_EQ(saturatingCast<int32_t>(2147483520.0f), 2147483520);
    EXPECT_EQ(saturatingCast<int32_t>(-2147483520.0f), -2147483520);
    // The fraction goes before the range matters: -32768.9 is cut to -32768, which int16_t can
    // still hold.
    EXPECT_EQ(saturatingCast<int16_t>(-32768.9), -32768);
    EXPECT_EQ(saturatingCast<int16_t>(32767.9f), 32767);
}

}  // namespace number_cast_test
}  // namespace mosaic
