#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Types.h"

namespace mosaic {
namespace math_test_color_types {

struct ColorConstantCase {
    const char* name;
    Color3B c3;
    Color4B c4;
    Color4F cf;
    Color3B expected3;
    Color4B expected4;
    Color4F expectedF;
};

class MathColorConstantTest : public ::testing::TestWithParam<ColorConstantCase> {};

TEST_P(MathColorConstantTest, HasTheDocumentedValues) {
    const ColorConstantCase& c = GetParam();
    EXPECT_EQ(c.c3, c.expected3);
    EXPECT_EQ(c.c4, c.expected4);
    EXPECT_EQ(c.cf, c.expectedF);
    // The three forms of a constant agree.
    EXPECT_EQ(Color4B(c.c3), c.c4);
    EXPECT_EQ(Color3B(c.c4), c.c3);
}

const ColorConstantCase kColorConstantCases[] = {
    {"White", Color3B::WHITE, Color4B::WHITE, Color4F::WHITE, {255, 255, 255}, {255, 255, 255, 255}, {1, 1, 1, 1}},
    {"Yellow", Color3B::YELLOW, Color4B::YELLOW, Color4F::YELLOW, {255, 255, 0}, {255, 255, 0, 255}, {1, 1, 0, 1}},
    {"Green", Color3B::GREEN, Color4B::GREEN, Color4F::GREEN, {0, 255, 0}, {0, 255, 0, 255}, {0, 1, 0, 1}},
    {"Blue", Color3B::BLUE, Color4B::BLUE, Color4F::BLUE, {0, 0, 255}, {0, 0, 255, 255}, {0, 0, 1, 1}},
    {"Red", Color3B::RED, Color4B::RED, Color4F::RED, {255, 0, 0}, {255, 0, 0, 255}, {1, 0, 0, 1}},
    {"Magenta", Color3B::MAGENTA, Color4B::MAGENTA, Color4F::MAGENTA, {255, 0, 255}, {255, 0, 255, 255}, {1, 0, 1, 1}},
    {"Black", Color3B::BLACK, Color4B::BLACK, Color4F::BLACK, {0, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 1}},
    {"Orange", Color3B::ORANGE, Color4B::ORANGE, Color4F::ORANGE, {255, 127, 0}, {255, 127, 0, 255}, {1, 0.5f, 0, 1}},
    {"Gray", Color3B::GRAY, Color4B::GRAY, Color4F::GRAY, {166, 166, 166}, {166, 166, 166, 255},
     {0.65f, 0.65f, 0.65f, 1}},
};

INSTANTIATE_TEST_SUITE_P(Table, MathColorConstantTest, mosaic_params::ValuesIn(kColorConstantCases),
                         [](const ::testing::TestParamInfo<ColorConstantCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MathColorTest, DefaultsAreZero) {
    EXPECT_EQ(Color3B(), Color3B(0, 0, 0));
    EXPECT_EQ(Color4B(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(Color4F(), Color4F(0, 0, 0, 0));
}

TEST(MathColorTest, FloatToByteTruncates) {
    EXPECT_EQ(Color4B(Color4F(0.5f, 0.5f, 0.5f, 1)), Color4B(127, 127, 127, 255));
    EXPECT_EQ(Color4B(Color4F(0.999f, 0.004f, 0.0039f, 0.2f)), Color4B(254, 1, 0, 51));
    EXPECT_EQ(Color3B(Color4F(1, 0.5f, 0.25f, 0)), Color3B(255, 127, 63));
}

TEST(MathColorTest, OutOfRangeFloatsAreClamped) {
    // Converting 1.5 × 255 or a NaN straight to a byte is undefined; the
    // channel is clamped instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Color4B(Color4F(1.5f, -0.5f, nan, 2)), Color4B(255, 0, 0, 255));
    EXPECT_EQ(Color3B(Color4F(-1, 300, std::numeric_limits<float>::infinity(), 1)), Color3B(0, 255, 255));
}

TEST(MathColorTest, ByteToFloatDividesBy255) {
    const Color4F f(Color4B(255, 0, 51, 128));
    EXPECT_EQ(f.r, 1.0f);
    EXPECT_EQ(f.g, 0.0f);
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_EQ(f.a, 128 / 255.0f);
    const Color4F fromThree(Color3B(0, 255, 102));
    EXPECT_FLOAT_EQ(fromThree.b, 0.4f);
    EXPECT_EQ(fromThree.a, 1.0f);
    EXPECT_EQ(Color4B(Color3B(1, 2, 3)), Color4B(1, 2, 3, 255));
    EXPECT_EQ(Color4B(Color3B(1, 2, 3), 9), Color4B(1, 2, 3, 9));
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
}

TEST(MathColorTest, MixedComparisonsFollowTheLeftOperand) {
    // A Color4B compares with the truncated float × 255: 0.5 becomes 127.
    EXPECT_TRUE(Color4B(127, 127, 127, 255) == Color4F(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(Color4B(127, 127, 127, 255) != Color4F(0.5f, 0.5f, 0.5f, 1));
    // A Color4F compares with byte / 255 exactly: 127 / 255 is not 0.5.
    EXPECT_FALSE(Color4F(0.5f, 0.5f, 0.5f, 1) == Color4B(127, 127, 127, 255));
    EXPECT_TRUE(Color4F(0.5f, 0.5f, 0.5f, 1) != Color4B(127, 127, 127, 255));
    EXPECT_TRUE(Color4F(1, 0, 0, 1) == Color4B(255, 0, 0, 255));

    EXPECT_TRUE(Color3B(1, 2, 3) == Color3B(1, 2, 3));
    EXPECT_TRUE(Color3B(1, 2, 3) != Color3B(1, 2, 4));
    EXPECT_TRUE(Color4B(1, 2, 3, 4) != Color4B(1, 2, 3, 5));
    EXPECT_FALSE(Color4B(1, 2, 3, 4) != Color4B(1, 2, 3, 4));
    EXPECT_TRUE(Color3B(1, 2, 3) == Color4B(1, 2, 3, 255));
    EXPECT_FALSE(Color3B(1, 2, 3) == Color4B(1, 2, 3, 254)) << "a Color3B is opaque";
    EXPECT_TRUE(Color3B::RED == Color4F::RED);
    EXPECT_TRUE(Color4F::RED == Color3B::RED);
    EXPECT_FALSE(Color4F(1, 0, 0, 0.5f) == Color3B::RED);
}

TEST(MathTypesTest, VertexLayoutsMatchTheAttributePointers) {
    EXPECT_EQ(sizeof(V3F_C4B_T2F), 24u);
    EXPECT_EQ(offsetof(V3F_C4B_T2F, vertices), 0u);
    EXPECT_EQ(offsetof(V3F_C4B_T2F, colors), 12u);
    EXPECT_EQ(offsetof(V3F_C4B_T2F, texCoords), 16u);
    EXPECT_EQ(sizeof(V3F_C4B_T2F_Quad), 96u);
    EXPECT_EQ(offsetof(V3F_C4B_T2F_Quad, tl), 0u);
    EXPECT_EQ(offsetof(V3F_C4B_T2F_Quad, bl), 24u);
    EXPECT_EQ(offsetof(V3F_C4B_T2F_Quad, tr), 48u);
    EXPECT_EQ(offsetof(V3F_C4B_T2F_Quad, br), 72u);

    EXPECT_EQ(sizeof(V2F_C4B_T2F), 20u);
    EXPECT_EQ(offsetof(V2F_C4B_T2F, colors), 8u);
    EXPECT_EQ(offsetof(V2F_C4B_T2F, texCoords), 12u);
    EXPECT_EQ(sizeof(V2F_C4B_T2F_Triangle), 60u);
    EXPECT_EQ(sizeof(V2F_C4F_T2F), 32u);
    EXPECT_EQ(offsetof(V2F_C4F_T2F, texCoords), 24u);
    EXPECT_EQ(sizeof(Tex2F), 8u);
    EXPECT_EQ(sizeof(Color4B), 4u);
    EXPECT_EQ(sizeof(Color4F), 16u);
}

TEST(MathTypesTest, BlendFunctionsCarryTheGlValues) {
    EXPECT_EQ(BlendFunc::DISABLE.src, 1u);  // GL_ONE
    EXPECT_EQ(BlendFunc::DISABLE.dst, 0u);  // GL_ZERO
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED, (BlendFunc{1u, 0x0303u}));
    EXPECT_EQ(BlendFunc::ALPHA_NON_PREMULTIPLIED, (BlendFunc{0x0302u, 0x0303u}));
    EXPECT_EQ(BlendFunc::ADDITIVE, (BlendFunc{0x0302u, 1u}));
    EXPECT_NE(BlendFunc::DISABLE, BlendFunc::ADDITIVE);
    EXPECT_TRUE(BlendFunc::DISABLE < BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST(MathTypesTest, AlignmentsAndEmptyString) {
    EXPECT_EQ(static_cast<int>(TextHAlignment::LEFT), 0);
    EXPECT_EQ(static_cast<int>(TextHAlignment::CENTER), 1);
    EXPECT_EQ(static_cast<int>(TextHAlignment::RIGHT), 2);
    EXPECT_EQ(static_cast<int>(TextVAlignment::TOP), 0);
    EXPECT_EQ(static_cast<int>(TextVAlignment::CENTER), 1);
    EXPECT_EQ(static_cast<int>(TextVAlignment::BOTTOM), 2);
    EXPECT_TRUE(STD_STRING_EMPTY.empty());
    EXPECT_EQ(Tex2F(), Tex2F(0, 0));
}

}  // namespace math_test_color_types
}  // namespace mosaic
