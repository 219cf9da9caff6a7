// Pixel conversions, format tables and upload alignment: pure functions, no GL.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/renderer/Texture2D.h"

namespace mosaic {
namespace texture2_d_conversion_test {

using PF = Texture2D::PixelFormat;

// Labels a format in test output. Formats for which pixelFormatName gives no name are shown by
// their enum number, so a null pointer never becomes a std::string.
std::string conversionFormatName(PF f) {
    switch (f) {
        case PF::BGRA8888: return "BGRA8888";
        case PF::AUTO: return "AUTO";
        case PF::NONE: return "NONE";
        default: {
            const char* name = pixelFormatName(f);
            return name ? name : std::to_string(static_cast<int>(f));
        }
    }
}

// Copies the two bytes because p need not be aligned for a 16-bit read. The value comes out in the
// machine's byte order, the same order in which the expected words are held.
uint16_t conversionRead16(const unsigned char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// A source pixel run and the exact bytes each target must produce. 16-bit
// results are given as values and compared in machine order.
struct ConversionCase {
    // A row fills either bytes or words and leaves the other empty. The test chooses its
    // comparison by whether words is empty.
    PF origin;
    std::vector<unsigned char> input;
    PF target;
    std::vector<unsigned char> bytes;   // expected for 8-bit-per-channel targets
    std::vector<uint16_t> words;        // expected for 16-bit targets
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing row would be printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const ConversionCase& c) {
    return os << conversionFormatName(c.origin) << "->" << conversionFormatName(c.target);
}

class Texture2DConversionTable : public ::testing::TestWithParam<ConversionCase> {};

// Covers the case where a conversion takes place: the returned format is the target, and out
// points to a new buffer that the caller must free.
TEST_P(Texture2DConversionTable, ConvertsEveryPixelToTheTargetLayout) {
    const ConversionCase& c = GetParam();
    unsigned char* out = nullptr;
    ssize_t outLen = 0;
    const PF result = Texture2D::convertDataToFormat(c.input.data(), static_cast<ssize_t>(c.input.size()), c.origin,
                                                     c.target, &out, &outLen);
    ASSERT_EQ(result, c.target);
    // This has to be an ASSERT. If out were the input, going on would hand the vector's own
    // storage to free.
    ASSERT_NE(out, c.input.data()) << "a converted result lives in a buffer of its own";
    if (!c.words.empty()) {
        // outLen counts bytes, two for each 16-bit pixel. Checking it first keeps the loop from
        // reading past the end of the buffer.
        ASSERT_EQ(outLen, static_cast<ssize_t>(c.words.size() * 2));
        for (size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(conversionRead16(out + 2 * i), c.words[i]) << "pixel " << i << std::hex << " got 0x"
                                                                 << conversionRead16(out + 2 * i);
    } else {
        ASSERT_EQ(outLen, static_cast<ssize_t>(c.bytes.size()));
        EXPECT_EQ(std::vector<unsigned char>(out, out + outLen), c.bytes);
    }
    // The converted buffer is released with free, not delete[], so the converter has to allocate
    // it with malloc or a relative.
    std::free(out);
}

// 16-bit packers written out field by field, independent of the engine's.
constexpr uint16_t conv565(unsigned r5, unsigned g6, unsigned b5) { return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5); }
// Red is in the top four bits and alpha in the lowest, so conv4444(12, 12, 12, 7) is 0xCCC7.
// Arguments are not masked: one above 15 would spill into its neighbour's field.
constexpr uint16_t conv4444(unsigned r, unsigned g, unsigned b, unsigned a) {
    return static_cast<uint16_t>(r << 12 | g << 8 | b << 4 | a);
}
// Five bits for each colour and alpha in bit 0, so conv5551(31, 0, 0, 1) is 0xF801. Alpha can only
// be 0 or 1.
constexpr uint16_t conv5551(unsigned r, unsigned g, unsigned b, unsigned a) {
    return static_cast<uint16_t>(r << 11 | g << 6 | b << 1 | a);
}

// Sources: I8 200 and 7; AI88 (200, 127) and (10, 128); RGB888 red and
// (10, 200, 30); RGBA8888 (255, 0, 0, 127) and (10, 200, 30, 128).
// Luminance: red -> 76; (10, 200, 30) -> (2990 + 117400 + 3420 + 500) / 1000 = 124.
const std::vector<unsigned char> convI8 = {200, 7};
// The alphas 127 and 128 sit on either side of the point where the top bit changes. They give 0
// and 1 in a one-bit alpha, and 7 and 8 in a four-bit one.
const std::vector<unsigned char> convAI88 = {200, 127, 10, 128};
// The weights behind the luminance are 299, 587 and 114 in a thousand, with 500 added to round.
// Red gives (76245 + 500) / 1000 = 76 in whole numbers.
const std::vector<unsigned char> convRGB = {255, 0, 0, 10, 200, 30};
// The colours are those of convRGB with an alpha added, so both sources must give the same
// luminance and the same 565 values.
const std::vector<unsigned char> convRGBA = {255, 0, 0, 127, 10, 200, 30, 128};

// Narrower channels keep the top bits: 200 becomes 25 in five bits, 50 in six and 12 in four.
// Scaling by 31 / 255 would give 24 instead of 25 and fail. Sources without alpha come out opaque,
// as 255, 15 or 1. The A8 target depends on the source: RGB888 yields its luminance, while AI88
// and RGBA8888 yield their alpha.
INSTANTIATE_TEST_SUITE_P(
    EverySupportedPair, Texture2DConversionTable,
    mosaic_params::Values(
        // I8
        ConversionCase{PF::I8, convI8, PF::RGBA8888, {200, 200, 200, 255, 7, 7, 7, 255}, {}},
        ConversionCase{PF::I8, convI8, PF::RGB888, {200, 200, 200, 7, 7, 7}, {}},
        ConversionCase{PF::I8, convI8, PF::RGB565, {}, {conv565(25, 50, 25), conv565(0, 1, 0)}},
        ConversionCase{PF::I8, convI8, PF::AI88, {200, 255, 7, 255}, {}},
        ConversionCase{PF::I8, convI8, PF::RGBA4444, {}, {conv4444(12, 12, 12, 15), conv4444(0, 0, 0, 15)}},
        ConversionCase{PF::I8, convI8, PF::RGB5A1, {}, {conv5551(25, 25, 25, 1), conv5551(0, 0, 0, 1)}},
        // AI88
        ConversionCase{PF::AI88, convAI88, PF::RGBA8888, {200, 200, 200, 127, 10, 10, 10, 128}, {}},
        ConversionCase{PF::AI88, convAI88, PF::RGB888, {200, 200, 200, 10, 10, 10}, {}},
        ConversionCase{PF::AI88, convAI88, PF::RGB565, {}, {conv565(25, 50, 25), conv565(1, 2, 1)}},
        ConversionCase{PF::AI88, convAI88, PF::A8, {127, 128}, {}},
        ConversionCase{PF::AI88, convAI88, PF::I8, {200, 10}, {}},
        ConversionCase{PF::AI88, convAI88, PF::RGBA4444, {}, {conv4444(12, 12, 12, 7), conv4444(0, 0, 0, 8)}},
        ConversionCase{PF::AI88, convAI88, PF::RGB5A1, {}, {conv5551(25, 25, 25, 0), conv5551(1, 1, 1, 1)}},
        // RGB888
        ConversionCase{PF::RGB888, convRGB, PF::RGBA8888, {255, 0, 0, 255, 10, 200, 30, 255}, {}},
        ConversionCase{PF::RGB888, convRGB, PF::RGB565, {}, {conv565(31, 0, 0), conv565(1, 50, 3)}},
        ConversionCase{PF::RGB888, convRGB, PF::A8, {76, 124}, {}},
        ConversionCase{PF::RGB888, convRGB, PF::I8, {76, 124}, {}},
        ConversionCase{PF::RGB888, convRGB, PF::AI88, {76, 255, 124, 255}, {}},
        ConversionCase{PF::RGB888, convRGB, PF::RGBA4444, {}, {conv4444(15, 0, 0, 15), conv4444(0, 12, 1, 15)}},
        ConversionCase{PF::RGB888, convRGB, PF::RGB5A1, {}, {conv5551(31, 0, 0, 1), conv5551(1, 25, 3, 1)}},
        // RGBA8888
        ConversionCase{PF::RGBA8888, convRGBA, PF::RGB888, {255, 0, 0, 10, 200, 30}, {}},
        ConversionCase{PF::RGBA8888, convRGBA, PF::RGB565, {}, {conv565(31, 0, 0), conv565(1, 50, 3)}},
        ConversionCase{PF::RGBA8888, convRGBA, PF::A8, {127, 128}, {}},
        ConversionCase{PF::RGBA8888, convRGBA, PF::I8, {76, 124}, {}},
        ConversionCase{PF::RGBA8888, convRGBA, PF::AI88, {76, 127, 124, 128}, {}},
        ConversionCase{PF::RGBA8888, convRGBA, PF::RGBA4444, {}, {conv4444(15, 0, 0, 7), conv4444(0, 12, 1, 8)}},
        // Alpha 127 drops to bit 0, 128 gives bit 1.
        ConversionCase{PF::RGBA8888, convRGBA, PF::RGB5A1, {}, {conv5551(31, 0, 0, 0), conv5551(1, 25, 3, 1)}}));

// Pairs that convert nothing: the input comes back with its own format.
struct PassThroughCase {
    // No expected data is needed here, since the outcome is the same for each row: same pointer,
    // same length, origin format.
    PF origin;
    PF target;
};

std::ostream& operator<<(std::ostream& os, const PassThroughCase& c) {
    return os << conversionFormatName(c.origin) << "->" << conversionFormatName(c.target);
}

class Texture2DPassThrough : public ::testing::TestWithParam<PassThroughCase> {};

// The result is the caller's own buffer, so nothing is freed here. A caller has to compare out
// with its input before releasing it.
TEST_P(Texture2DPassThrough, ReturnsTheInputAndTheOriginFormat) {
    const PassThroughCase& c = GetParam();
    unsigned char input[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char* out = nullptr;
    // Starts at -1, so a converter that forgot to set the length would be noticed.
    ssize_t outLen = -1;
    EXPECT_EQ(Texture2D::convertDataToFormat(input, sizeof(input), c.origin, c.target, &out, &outLen), c.origin);
    EXPECT_EQ(out, input);
    EXPECT_EQ(outLen, static_cast<ssize_t>(sizeof(input)));
}

// The rows cover equal formats, the AUTO target, targets that are not supported for the source,
// and sources that are not expanded at all. Support is one-way: RGBA8888 converts to RGB565, but
// RGB565 does not convert back.
INSTANTIATE_TEST_SUITE_P(UnsupportedOrIdentical, Texture2DPassThrough,
                         mosaic_params::Values(PassThroughCase{PF::RGBA8888, PF::RGBA8888},
                                           PassThroughCase{PF::RGBA8888, PF::AUTO},
                                           PassThroughCase{PF::RGBA8888, PF::BGRA8888},
                                           PassThroughCase{PF::I8, PF::A8}, PassThroughCase{PF::RGB888, PF::RGB888},
                                           PassThroughCase{PF::RGB565, PF::RGBA8888},
                                           PassThroughCase{PF::A8, PF::RGBA8888},
                                           PassThroughCase{PF::RGBA4444, PF::RGBA8888},
                                           PassThroughCase{PF::PVRTC4, PF::RGBA8888}));

// Seven bytes hold 7 / 3 = 2 whole pixels. A loop that ran while any input was left would start a
// third pixel and read past the array.
TEST(Texture2DConversion, IgnoresTheBytesOfAPartialTrailingPixel) {
    // Two RGB888 pixels and one stray byte.
    const unsigned char input[7] = {255, 0, 0, 0, 255, 0, 99};
    unsigned char* out = nullptr;
    ssize_t outLen = 0;
    ASSERT_EQ(Texture2D::convertDataToFormat(input, sizeof(input), PF::RGB888, PF::RGBA8888, &out, &outLen),
              PF::RGBA8888);
    // Two pixels of four bytes each; a third output pixel would make it 12.
    ASSERT_EQ(outLen, 8);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), (std::vector<unsigned char>{255, 0, 0, 255, 0, 255, 0, 255}));
    std::free(out);
}

// The expected size is in bits, not bytes, because the compressed formats take less than a byte
// for each pixel.
struct BitsCase {
    PF format;
    unsigned int bpp;
};

std::ostream& operator<<(std::ostream& os, const BitsCase& c) { return os << conversionFormatName(c.format); }

class Texture2DBitsPerPixel : public ::testing::TestWithParam<BitsCase> {};

TEST_P(Texture2DBitsPerPixel, ComesFromTheFormatTable) {
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(GetParam().format), GetParam().bpp);
}

// A result of 0 means that no size is known for the format. AUTO and NONE give it, and so do ETC
// and S3TC_DXT5, so code that divides by the result or sizes a buffer with it has to handle 0.
INSTANTIATE_TEST_SUITE_P(Formats, Texture2DBitsPerPixel,
                         mosaic_params::Values(BitsCase{PF::BGRA8888, 32}, BitsCase{PF::RGBA8888, 32},
                                           BitsCase{PF::RGB888, 24}, BitsCase{PF::RGB565, 16},
                                           BitsCase{PF::RGBA4444, 16}, BitsCase{PF::RGB5A1, 16},
                                           BitsCase{PF::AI88, 16}, BitsCase{PF::A8, 8}, BitsCase{PF::I8, 8},
                                           BitsCase{PF::PVRTC4A, 4}, BitsCase{PF::PVRTC2, 2}, BitsCase{PF::AUTO, 0},
                                           BitsCase{PF::NONE, 0}, BitsCase{PF::ETC, 0},
                                           BitsCase{PF::S3TC_DXT5, 0}));

// Adding a format to the table or removing one means changing this number. ETC is looked up with
// count, which does not insert an entry as operator[] on a map would.
TEST(Texture2DFormats, TableHasExactlyTheThirteenUploadableFormats) {
    EXPECT_EQ(Texture2D::getPixelFormatInfoMap().size(), 13u);
    EXPECT_EQ(Texture2D::getPixelFormatInfoMap().count(PF::ETC), 0u);
}

// A texture can be built and destroyed without a GL context, as no GL name has been made for it
// yet. Its format is AUTO, for which the name is a null pointer rather than an empty string, so
// callers must check before printing it.
TEST(Texture2DFormats, NewTextureHasNoFormatNameAndNoBits) {
    Texture2D* texture = new Texture2D();
    EXPECT_EQ(texture->getPixelFormat(), PF::AUTO);
    EXPECT_EQ(texture->getStringForFormat(), nullptr);
    EXPECT_EQ(texture->getBitsPerPixelForFormat(), 0u);
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getDescription(),
              "<Texture2D | Name = 0 | Dimensions = 0 x 0 | Coordinates = (0.00, 0.00)>");
    // The object was created with new and never given to a pool, so this gives back the one
    // reference the test holds.
    texture->release();
}

// The filter setters have to work before any upload: they record the choice, which isAntialiased
// reports. An update has no texture to write into and says so by returning false.
TEST(Texture2DFormats, WithoutGLNameFilteringOnlyFlipsTheFlagAndUpdateFails) {
    Texture2D* texture = new Texture2D();
    texture->setAliasTexParameters();
    EXPECT_FALSE(texture->isAntialiased());
    texture->setAntiAliasTexParameters();
    EXPECT_TRUE(texture->isAntialiased());
    const unsigned char pixel[4] = {0, 0, 0, 0};
    EXPECT_FALSE(texture->updateWithData(pixel, 0, 0, 1, 1));
    texture->release();
}

// The default is static and shared by the whole process, so the old value is put back. The check
// between is an EXPECT, which does not leave the test early and skip that step.
TEST(Texture2DFormats, DefaultAlphaPixelFormatIsProcessWide) {
    const PF before = Texture2D::getDefaultAlphaPixelFormat();
    Texture2D::setDefaultAlphaPixelFormat(PF::RGBA4444);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), PF::RGBA4444);
    Texture2D::setDefaultAlphaPixelFormat(before);
}

// Width is in pixels; the alignment is the one passed to GL for unpacking, which can be 1, 2, 4 or
// 8.
struct AlignmentCase {
    PF format;
    int width;
    int alignment;
};

std::ostream& operator<<(std::ostream& os, const AlignmentCase& c) {
    return os << conversionFormatName(c.format) << " x" << c.width;
}

class Texture2DUnpackAlignment : public ::testing::TestWithParam<AlignmentCase> {};

// The expected value is the largest of 8, 4, 2 and 1 that divides the bytes in a row. Three RGB888
// pixels take 9 bytes, which gives 1; two take 6, which gives 2.
TEST_P(Texture2DUnpackAlignment, FollowsTheBytesPerRow) {
    EXPECT_EQ(Texture2D::unpackAlignmentFor(GetParam().format, GetParam().width), GetParam().alignment);
}

// GL steps from row to row in multiples of the alignment. With 4, rows of 9 bytes would be read 12
// apart and the picture would shear, so tightly packed data needs an alignment that divides its
// row size.
INSTANTIATE_TEST_SUITE_P(Rows, Texture2DUnpackAlignment,
                         mosaic_params::Values(AlignmentCase{PF::RGB888, 3, 1},     // 9 bytes
                                           AlignmentCase{PF::RGBA8888, 4, 8},   // 16 bytes
                                           AlignmentCase{PF::RGB565, 2, 4},     // 4 bytes
                                           AlignmentCase{PF::RGBA8888, 1, 4},   // 4 bytes
                                           AlignmentCase{PF::RGB888, 2, 2},     // 6 bytes
                                           AlignmentCase{PF::A8, 5, 1},         // 5 bytes
                                           AlignmentCase{PF::AI88, 3, 2},       // 6 bytes
                                           AlignmentCase{PF::I8, 24, 8}));      // 24 bytes

TEST(Texture2DNinePatch, FrameInsetsFallBackToTheDefaultAndCanBeRemoved) {
    Texture2D* texture = new Texture2D();
    EXPECT_FALSE(texture->hasNinePatchInfo());
    // A made-up address that stands for a frame. It works only while the insets code uses the
    // pointer as a lookup key and does not read or retain the frame.
    SpriteFrame* frame = reinterpret_cast<SpriteFrame*>(static_cast<uintptr_t>(0x1000));
    texture->setFrameCapInsets(frame, Rect(1, 2, 3, 4));
    EXPECT_TRUE(texture->hasNinePatchInfo());
    // A null frame sets the texture's default insets. The next check shows that this leaves the
    // frame's own entry alone.
    texture->setFrameCapInsets(nullptr, Rect(5, 6, 7, 8));
    EXPECT_TRUE(texture->getFrameCapInsets(frame).equals(Rect(1, 2, 3, 4)));
    EXPECT_TRUE(texture->getFrameCapInsets(nullptr).equals(Rect(5, 6, 7, 8)));
    texture->removeFrameCapInsets(frame);
    // Once its entry is gone the frame gets the default (5, 6, 7, 8), the same answer a null frame
    // gets.
    EXPECT_TRUE(texture->getFrameCapInsets(frame).equals(Rect(5, 6, 7, 8)));
    texture->release();
}

}  // namespace texture2_d_conversion_test
}  // namespace mosaic
