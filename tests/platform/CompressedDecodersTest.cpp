// The software decoders for ETC1, S3TC, ATITC and PVRTC: hand-built blocks
// with pixels worked out by hand from the block formats, output bounds, and
// (where Mesa can sample the format) a cross-check against the GPU driver's
// own decoding of the same blocks.

#include "engine/platform/GLCalls.h"
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/platform/ATITCDecoder.h"
#include "engine/platform/ETC1Decoder.h"
#include "engine/platform/PVRTCDecoder.h"
#include "engine/platform/S3TCDecoder.h"
#include "support/HeadlessGLContext.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace mosaic {
namespace compressed_decoders_test {

using Rgba = std::array<int, 4>;
using Rgb = std::array<int, 3>;

// The bytes are read as tightly packed RGBA rows of `width` pixels, so pixel (x, y) starts at (y *
// width + x) * 4. Nothing checks the range: x and y must lie inside the decoded image.
Rgba decoderPixel(const std::vector<uint8_t>& out, int width, int x, int y) {
    const uint8_t* p = out.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// ---- ETC1 -----------------------------------------------------------------

std::vector<uint8_t> etcHeader(const char* magic, int format, int encodedW, int encodedH, int w, int h) {
    // Six bytes are taken from the literal, which leaves its terminating zero out. With the five
    // 16-bit fields below the header comes to 16 bytes.
    std::vector<uint8_t> header(magic, magic + 6);
    // Each field is stored high byte first, in this fixed order: 0x0FFE becomes 0x0F, 0xFE.
    // Reordering the list would swap the encoded sizes with the real ones.
    for (int v : {format, encodedW, encodedH, w, h}) {
        header.push_back(uint8_t(v >> 8));
        header.push_back(uint8_t(v));
    }
    return header;
}

// `encodedW` and `encodedH` are the sizes rounded up for whole blocks, `w` and `h` the visible
// ones. `valid` is the expected verdict on the header as a whole.
struct PkmCase {
    const char* name;
    const char* magic;
    int format, encodedW, encodedH, w, h;
    bool valid;
};

class EtcPkmHeaderTest : public ::testing::TestWithParam<PkmCase> {};

// The width and height getters are checked for rejected headers too: they must return the visible
// size, not the encoded one, whatever the validity check says.
TEST_P(EtcPkmHeaderTest, Validity) {
    const PkmCase& c = GetParam();
    const auto header = etcHeader(c.magic, c.format, c.encodedW, c.encodedH, c.w, c.h);
    EXPECT_EQ(bool(etc1_pkm_is_valid(header.data())), c.valid);
    EXPECT_EQ(etc1_pkm_get_width(header.data()), etc1_uint32(c.w));
    EXPECT_EQ(etc1_pkm_get_height(header.data()), etc1_uint32(c.h));
}

// An encoded size passes when it is at least the visible size and less than four above it: 32 for
// 30 is accepted, 28 for 32 is too small and 36 for 32 is a whole block too many. It need not be a
// multiple of four, as 0x0FFE for 0x0FFC shows. The sizes above 255 make sure both bytes of each
// field count.
INSTANTIATE_TEST_SUITE_P(
    Headers, EtcPkmHeaderTest,
    mosaic_params::Values(PkmCase{"exact", "PKM 10", 0, 32, 32, 32, 32, true},
                      PkmCase{"width30_encoded32", "PKM 10", 0, 32, 32, 30, 32, true},
                      PkmCase{"width32_encoded28", "PKM 10", 0, 28, 32, 32, 32, false},
                      PkmCase{"height_short", "PKM 10", 0, 32, 28, 32, 32, false},
                      PkmCase{"four_to_spare", "PKM 10", 0, 36, 32, 32, 32, false},
                      PkmCase{"big_sizes", "PKM 10", 0, 0x1000, 0x0FFE, 0x0FFF, 0x0FFC, true},
                      PkmCase{"format1", "PKM 10", 1, 32, 32, 32, 32, false},
                      PkmCase{"version20", "PKM 20", 0, 32, 32, 32, 32, false}),
    [](const ::testing::TestParamInfo<PkmCase>& info) { return std::string(info.param.name); });

// Two blocks side by side (8 × 4 pixels):
// left: individual mode, no flip; sub-block colours (255,136,0) and (0,0,255),
// tables {2,8} and {47,183}; pixel (0,0) +8, (2,1) -47, (3,3) -183, rest +small.
// right: differential mode, flipped; base 16/31/0 with deltas -4/0/+3, tables
// {5,17} (top) and {9,29} (bottom), every index +small.
const uint8_t kEtcTwoBlocks[16] = {
    0xF0, 0x80, 0x0F, 0x1C, 0x82, 0x00, 0x80, 0x01,  // individual
    0x84, 0xF8, 0x03, 0x2B, 0x00, 0x00, 0x00, 0x00,  // differential + flip
};

// Unlike `decoderPixel`, this takes the stride in bytes, so rows with spare bytes at the end can
// be read as well. Each pixel is three bytes, so it suits only output decoded with pixel size 3.
Rgb etcPixel(const std::vector<uint8_t>& out, int stride, int x, int y) {
    const uint8_t* p = out.data() + size_t(y) * size_t(stride) + size_t(x) * 3;
    return {p[0], p[1], p[2]};
}

// Only a few pixels are probed, chosen so that both sub-blocks of each block and each of the four
// modifier kinds used in the data are seen.
TEST(EtcDecodeTest, IndividualAndDifferentialBlocks) {
    std::vector<uint8_t> out(8 * 4 * 3, 0);
    ASSERT_EQ(etc1_decode_image(kEtcTwoBlocks, out.data(), 8, 4, 3, 8 * 3), 0);
    // Individual block: modifiers clamp at 255 and 0.
    EXPECT_EQ(etcPixel(out, 24, 0, 0), (Rgb{255, 144, 8}));
    // Pixel index 0 selects the small positive modifier: 136 + 2 = 138 and 0 + 2 = 2, while red
    // stays at 255.
    EXPECT_EQ(etcPixel(out, 24, 1, 0), (Rgb{255, 138, 2}));
    // Index bits run down the columns, so (2,1) is bit 2 * 4 + 1 = 9. It is set in the high half
    // 0x8200 but not in the low half 0x8001, which selects minus the small modifier: 255 - 47 =
    // 208.
    EXPECT_EQ(etcPixel(out, 24, 2, 1), (Rgb{0, 0, 208}));
    // Bit 15 is set in both halves, which selects minus the large modifier: 255 - 183 = 72, with
    // red and green held at 0.
    EXPECT_EQ(etcPixel(out, 24, 3, 3), (Rgb{0, 0, 72}));
    EXPECT_EQ(etcPixel(out, 24, 3, 0), (Rgb{47, 47, 255}));
    // Differential block, flipped: the top two rows are the base colour
    // (132,255,0)+5, the bottom two the delta colour (99,255,24)+9.
    EXPECT_EQ(etcPixel(out, 24, 4, 0), (Rgb{137, 255, 5}));
    EXPECT_EQ(etcPixel(out, 24, 7, 1), (Rgb{137, 255, 5}));
    // Red is 16 - 4 = 12 in five bits, widened to 12 * 8 + 12 / 4 = 99, and the modifier makes it
    // 108. Blue is 0 + 3, widened to 24, then 33. The delta is thus added before widening, not
    // after.
    EXPECT_EQ(etcPixel(out, 24, 4, 2), (Rgb{108, 255, 33}));
    EXPECT_EQ(etcPixel(out, 24, 7, 3), (Rgb{108, 255, 33}));
}

// Single bytes are compared instead of a 16-bit value, so the byte order of the machine running
// the test cannot hide a swapped result.
TEST(EtcDecodeTest, Rgb565IsLittleEndian) {
    std::vector<uint8_t> out(8 * 4 * 2, 0);
    ASSERT_EQ(etc1_decode_image(kEtcTwoBlocks, out.data(), 8, 4, 2, 8 * 2), 0);
    // (255,144,8) is R5 31, G6 36, B5 1: 0xFC81.
    EXPECT_EQ(out[0], 0x81);
    EXPECT_EQ(out[1], 0xFC);
}

// The buffer has room for four bytes per pixel, so even a decoder that accepted these sizes would
// stay inside it, and the fill value would reveal that it had written something.
TEST(EtcDecodeTest, PixelSizeOtherThanTwoOrThreeFails) {
    std::vector<uint8_t> out(8 * 4 * 4, 0x5A);
    EXPECT_EQ(etc1_decode_image(kEtcTwoBlocks, out.data(), 8, 4, 4, 8 * 4), -1);
    EXPECT_EQ(etc1_decode_image(kEtcTwoBlocks, out.data(), 8, 4, 1, 8), -1);
    for (uint8_t b : out) ASSERT_EQ(b, 0x5A);
}

TEST(EtcDecodeTest, SixBySixWritesOnlyItsPixels) {
    // 2 × 2 blocks; a stride with 5 spare bytes and a spare row after.
    std::vector<uint8_t> blocks(etc1_get_encoded_data_size(6, 6));
    ASSERT_EQ(blocks.size(), 32u);
    // The two-block pattern repeats for both block rows, so each row holds the individual block on
    // the left and the differential one on the right.
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = kEtcTwoBlocks[i % 16];
    // 18 bytes of pixels plus 5 spare give 23 per row. The last two columns and rows of the 8 × 8
    // block area fall outside the image and must be dropped; writing them would land in the spare
    // bytes or the seventh row.
    const int stride = 6 * 3 + 5;
    std::vector<uint8_t> out(size_t(stride) * 7, 0xAB);
    ASSERT_EQ(etc1_decode_image(blocks.data(), out.data(), 6, 6, 3, stride), 0);
    int written = 0;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < stride; ++x) {
            const bool inside = y < 6 && x < 18;
            if (!inside) {
                EXPECT_EQ(out[size_t(y) * stride + x], 0xAB) << x << "," << y;
            } else if (out[size_t(y) * stride + x] != 0xAB) {
                // This counts bytes that differ from the fill value. A decoded byte could happen
                // to equal the fill, so the test asks only for more than zero and not for an exact
                // count.
                ++written;
            }
        }
    }
    EXPECT_GT(written, 0);
    // The second block column starts at x = 4: the right block's colour.
    EXPECT_EQ(etcPixel(out, stride, 4, 0), (Rgb{137, 255, 5}));
}

// ---- S3TC -----------------------------------------------------------------

std::vector<uint8_t> dxtColourPart(uint16_t c0, uint16_t c1, uint32_t indices) {
    // Both endpoints and the index word are stored low byte first. The first pixel's index sits in
    // the lowest two bits, so 0xE4, binary 11 10 01 00, gives the first four pixels 0, 1, 2, 3.
    // The ATITC tests build their blocks with this helper too.
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8),
            uint8_t(indices), uint8_t(indices >> 8), uint8_t(indices >> 16), uint8_t(indices >> 24)};
}

// The first argument is taken by value and extended, so a caller can grow a list with `blocks =
// concat(blocks, ...)`. For blocks with alpha the order matters: the eight alpha bytes go first,
// then the colour part.
std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> decodeS3tc(const std::vector<uint8_t>& block, int w, int h, S3TCDecodeFlag flag) {
    // The fill value makes pixels the decoder leaves alone show up as 0xCD instead of as a
    // plausible black or zero alpha.
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4, 0xCD);
    s3tc_decode(block.data(), out.data(), w, h, flag);
    return out;
}

// Pixel indices 0, 1, 2, 3 for the first four pixels, 0 for the rest.
constexpr uint32_t kFirstFourIndices = 0xE4;

TEST(S3tcDecodeTest, Dxt1FourColourPalette) {
    // c0 white > c1 black: thirds computed as × 21 >> 6.
    const auto out = decodeS3tc(dxtColourPart(0xFFFF, 0x0000, kFirstFourIndices), 4, 4, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(decoderPixel(out, 4, 0, 0), (Rgba{248, 255, 248, 255}));
    EXPECT_EQ(decoderPixel(out, 4, 1, 0), (Rgba{0, 0, 0, 255}));
    // Red is (2 * 248 + 0) * 21 >> 6 = 162 and green (2 * 255 + 0) * 21 >> 6 = 167. The endpoint
    // itself is 248 in red and blue because five bits are only shifted up, while the six green
    // bits are widened to a full 255.
    EXPECT_EQ(decoderPixel(out, 4, 2, 0), (Rgba{162, 167, 162, 255}));
    EXPECT_EQ(decoderPixel(out, 4, 3, 0), (Rgba{81, 83, 81, 255}));
    EXPECT_EQ(decoderPixel(out, 4, 3, 3), (Rgba{248, 255, 248, 255}));
}

// The order of the endpoints selects the mode: with c0 not above c1, index 2 is the plain average,
// 248 / 2 = 124 and 255 / 2 = 127, and index 3 becomes transparent black.
TEST(S3tcDecodeTest, Dxt1ThreeColourPaletteHasTransparentBlack) {
    const auto out = decodeS3tc(dxtColourPart(0x0000, 0xFFFF, kFirstFourIndices), 4, 4, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(decoderPixel(out, 4, 2, 0), (Rgba{124, 127, 124, 255}));
    EXPECT_EQ(decoderPixel(out, 4, 3, 0), (Rgba{0, 0, 0, 0}));
}

TEST(S3tcDecodeTest, EqualEndpointsDxt1TransparentDxt3Interpolated) {
    // Pixel 0 index 0, every other pixel index 3.
    const auto colour = dxtColourPart(0xF800, 0xF800, 0xFFFFFFFC);
    // The same colour bytes go through both formats. DXT1 compares the endpoints and treats equal
    // ones as the three-colour mode, so index 3 is transparent.
    const auto dxt1 = decodeS3tc(colour, 4, 4, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(decoderPixel(dxt1, 4, 0, 0), (Rgba{248, 0, 0, 255}));
    EXPECT_EQ(decoderPixel(dxt1, 4, 1, 0), (Rgba{0, 0, 0, 0}));

    // Explicit alpha: pixel 0 nibble 15, pixel 1 nibble 5, the rest 0.
    const std::vector<uint8_t> alpha = {0x5F, 0, 0, 0, 0, 0, 0, 0};
    // DXT3 keeps its alpha apart and uses the four-colour palette whatever the endpoint order. The
    // low nibble of 0x5F belongs to pixel 0, and a nibble n widens to n * 17, so 5 becomes 85.
    const auto dxt3 = decodeS3tc(concat(alpha, colour), 4, 4, S3TCDecodeFlag::DXT3);
    EXPECT_EQ(decoderPixel(dxt3, 4, 0, 0), (Rgba{248, 0, 0, 255}));
    // Mixing a colour with itself does not return it exactly: (248 + 2 * 248) * 21 >> 6 = 244.
    // Expecting 248 here would be wrong for this arithmetic.
    EXPECT_EQ(decoderPixel(dxt3, 4, 1, 0), (Rgba{244, 0, 0, 85}));
    EXPECT_EQ(decoderPixel(dxt3, 4, 2, 0), (Rgba{244, 0, 0, 0}));
}

// `alphas` holds the expected alpha for the matching entry in `indices`, with `a0` and `a1` as the
// stored endpoints.
struct Dxt5AlphaCase {
    const char* name;
    uint8_t a0, a1;
    std::array<int, 3> indices;  // of pixels 0, 1, 2
    std::array<int, 3> alphas;
};

class S3tcDxt5AlphaTest : public ::testing::TestWithParam<Dxt5AlphaCase> {};

TEST_P(S3tcDxt5AlphaTest, AlphaTable) {
    const Dxt5AlphaCase& c = GetParam();
    // Alpha indices take three bits each, pixel 0 lowest. Indices 7, 6, 2 pack to 7 + 48 + 128 =
    // 183, so the first index byte is 0xB7. The third index straddles two bytes, which is why a
    // wide integer is built first.
    const uint64_t bits = uint64_t(c.indices[0]) | (uint64_t(c.indices[1]) << 3) | (uint64_t(c.indices[2]) << 6);
    std::vector<uint8_t> block = {c.a0, c.a1};
    // Sixteen pixels at three bits fill 48 bits, so exactly six bytes follow the endpoints. The
    // colour part then starts at byte 8.
    for (int i = 0; i < 6; ++i) block.push_back(uint8_t(bits >> (8 * i)));
    block = concat(block, dxtColourPart(0xFFFF, 0x0000, 0));
    const auto out = decodeS3tc(block, 4, 4, S3TCDecodeFlag::DXT5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(decoderPixel(out, 4, i, 0)[3], c.alphas[i]) << "pixel " << i;
        // Red from the white endpoint shows that the colour part was read from behind the alpha
        // part and not from the start of the block.
        EXPECT_EQ(decoderPixel(out, 4, i, 0)[0], 248);
    }
}

// When a0 is not above a1, indices 2 to 5 are fifths, 255 / 5 = 51 up to 204, index 6 is 0 and
// index 7 is 255. When a0 is above a1, indices 2 to 7 are sevenths, rounded down: 6 * 255 / 7 =
// 218 and 255 / 7 = 36. Equal endpoints fall in the first group, so index 7 gives 255 and not 90.
INSTANTIATE_TEST_SUITE_P(Tables, S3tcDxt5AlphaTest,
                         mosaic_params::Values(Dxt5AlphaCase{"fiveStepIndex7Is255", 0, 255, {7, 6, 2}, {255, 0, 51}},
                                           Dxt5AlphaCase{"fiveStepMiddle", 0, 255, {3, 4, 5}, {102, 153, 204}},
                                           Dxt5AlphaCase{"sevenStep", 255, 0, {2, 7, 1}, {218, 36, 0}},
                                           Dxt5AlphaCase{"equalEndpointsSixStep", 90, 90, {4, 6, 7}, {90, 0, 255}}),
                         [](const ::testing::TestParamInfo<Dxt5AlphaCase>& info) {
                             return std::string(info.param.name);
                         });

struct SmallLevelCase {
    int w, h;
};

class S3tcSmallLevelTest : public ::testing::TestWithParam<SmallLevelCase> {};

// The output is packed to the real width, so a decoder that wrote whole 4 × 4 blocks would run
// past the last pixel into the guard bytes.
TEST_P(S3tcSmallLevelTest, WritesOnlyItsPixels) {
    const SmallLevelCase c = GetParam();
    // Every block decodes to white; rows are w pixels apart.
    std::vector<uint8_t> blocks;
    // Partial blocks count as whole ones: 5 × 3 needs 2 × 1 blocks, 16 bytes in DXT1. The size is
    // asserted before the input is built from it.
    const long encoded = s3tc_encoded_size(c.w, c.h, S3TCDecodeFlag::DXT1);
    ASSERT_EQ(encoded, long((c.w + 3) / 4) * ((c.h + 3) / 4) * 8);
    while (long(blocks.size()) < encoded) blocks = concat(blocks, dxtColourPart(0xFFFF, 0x0000, 0));
    const size_t pixels = size_t(c.w) * size_t(c.h);
    // The 64 extra bytes are as large as one fully decoded block, so an overrun of that size stays
    // inside the vector and is caught by the comparison below.
    std::vector<uint8_t> out(pixels * 4 + 64, 0xCD);
    s3tc_decode(blocks.data(), out.data(), c.w, c.h, S3TCDecodeFlag::DXT1);
    for (size_t i = 0; i < pixels; ++i) ASSERT_EQ(out[i * 4 + 3], 255) << "pixel " << i;
    for (size_t i = pixels * 4; i < out.size(); ++i) ASSERT_EQ(out[i], 0xCD) << "byte " << i;
}

// The sizes cover a part of one block, one that spills a single column into a second block, whole
// blocks only, and a single row across two blocks.
INSTANTIATE_TEST_SUITE_P(Sizes, S3tcSmallLevelTest,
                         mosaic_params::Values(SmallLevelCase{1, 1}, SmallLevelCase{2, 2}, SmallLevelCase{5, 3},
                                           SmallLevelCase{4, 8}, SmallLevelCase{7, 1}));

TEST(S3tcDecodeTest, BlocksRunLeftToRightThenDown) {
    // 8 × 8: four DXT1 blocks, each one solid colour.
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    std::vector<uint8_t> blocks;
    // With c1 zero and all indices zero, each block shows only its own c0, so a pixel's colour
    // tells which block it was taken from.
    for (uint16_t c : colours) blocks = concat(blocks, dxtColourPart(c, 0, 0));
    const auto out = decodeS3tc(blocks, 8, 8, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(decoderPixel(out, 8, 0, 0), (Rgba{248, 0, 0, 255}));
    EXPECT_EQ(decoderPixel(out, 8, 7, 3), (Rgba{0, 255, 0, 255}));
    // This pixel separates the two possible orders: blocks stored column by column would put the
    // second colour, green, here instead of the third.
    EXPECT_EQ(decoderPixel(out, 8, 0, 4), (Rgba{0, 0, 248, 255}));
    EXPECT_EQ(decoderPixel(out, 8, 7, 7), (Rgba{248, 255, 248, 255}));
}

// The output holds only four pixels, and nothing may be written to it. A zero width and a negative
// height are each tried with the other size valid, so each must stop the decoder by itself.
TEST(S3tcDecodeTest, NonPositiveSizesDecodeNothing) {
    std::vector<uint8_t> block = dxtColourPart(0xFFFF, 0, 0);
    std::vector<uint8_t> out(16, 0xCD);
    s3tc_decode(block.data(), out.data(), 0, 4, S3TCDecodeFlag::DXT1);
    s3tc_decode(block.data(), out.data(), 4, -1, S3TCDecodeFlag::DXT1);
    for (uint8_t b : out) EXPECT_EQ(b, 0xCD);
    EXPECT_EQ(s3tc_encoded_size(0, 4, S3TCDecodeFlag::DXT5), 0);
}

// ---- ATITC ----------------------------------------------------------------

std::vector<uint8_t> decodeAtc(const std::vector<uint8_t>& block, ATITCDecodeFlag flag) {
    // The output is always one full 4 × 4 block. The flag decides whether `block` must hold 8
    // bytes or, for the two alpha formats, 16.
    std::vector<uint8_t> out(4 * 4 * 4, 0xCD);
    atitc_decode(block.data(), out.data(), 4, 4, flag);
    return out;
}

TEST(AtitcDecodeTest, ModeClearInterpolatesBetweenEndpoints) {
    // c0 = 0x7C00 (five bits at 10-14), c1 = 0x001F (bits 0-4). Output bytes
    // are lane 0 (bits 0-4), lane 1, lane 2, alpha.
    const auto out = decodeAtc(dxtColourPart(0x7C00, 0x001F, kFirstFourIndices), ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(decoderPixel(out, 4, 0, 0), (Rgba{0, 0, 248, 255}));
    // The palette is in order along the line from c0 to c1, so index 1 is two thirds c0 and index
    // 3 is c1 itself. S3TC instead keeps c1 at index 1. The thirds use the same arithmetic: 248 *
    // 21 >> 6 = 81 and 496 * 21 >> 6 = 162.
    EXPECT_EQ(decoderPixel(out, 4, 1, 0), (Rgba{81, 0, 162, 255}));
    EXPECT_EQ(decoderPixel(out, 4, 2, 0), (Rgba{162, 0, 81, 255}));
    EXPECT_EQ(decoderPixel(out, 4, 3, 0), (Rgba{248, 0, 0, 255}));
}

TEST(AtitcDecodeTest, ModeSetPaletteIsBlackLessQuarterC0C1) {
    // c0 = mode | 0x7C00; c1 = 0x8010 (16 in both outer lanes).
    const auto out = decodeAtc(dxtColourPart(0xFC00, 0x8010, kFirstFourIndices), ATITCDecodeFlag::ATC_RGB);
    // ATC RGB has no transparent texel: black stays opaque.
    EXPECT_EQ(decoderPixel(out, 4, 0, 0), (Rgba{0, 0, 0, 255}));
    // c0 − c1/4 per lane; lane 0 would go below zero and stays 0.
    EXPECT_EQ(decoderPixel(out, 4, 1, 0), (Rgba{0, 0, 216, 255}));
    EXPECT_EQ(decoderPixel(out, 4, 2, 0), (Rgba{0, 0, 248, 255}));
    // Index 3 is c1 and index 2 is c0. c1 has no mode bit, so its upper lane starts at bit 11 and
    // not at bit 10 as in c0: 0x8010 >> 11 = 16, shifted up to 128. A quarter of that is the 32
    // taken off 248 above.
    EXPECT_EQ(decoderPixel(out, 4, 3, 0), (Rgba{128, 0, 128, 255}));
}

TEST(AtitcDecodeTest, GreenOfC0ComesFromBitsFourToNine) {
    const auto fiveBits = decodeAtc(dxtColourPart(0x03E0, 0, 0), ATITCDecodeFlag::ATC_RGB);
    // Bits 5 to 9 set and bit 4 clear make a six-bit green of 62, widened to 62 * 4 + 62 / 16 =
    // 251. Reading only the upper five bits would give another value.
    EXPECT_EQ(decoderPixel(fiveBits, 4, 0, 0)[1], 0xFB);
    const auto sixBits = decodeAtc(dxtColourPart(0x03F0, 0, 0), ATITCDecodeFlag::ATC_RGB);
    // Bit 4 is shared: it completes green to 63, hence 255, and is also the top bit of lane 0,
    // which becomes 16 * 8 = 128.
    EXPECT_EQ(decoderPixel(sixBits, 4, 0, 0), (Rgba{128, 255, 0, 255}));
}

// Pixel 0 of c0 gives the same colour in all three formats, so only alpha may change. The eight
// alpha bytes stand in front of the colour bytes, as in DXT3 and DXT5.
TEST(AtitcDecodeTest, AlphaBlocksAsS3tc) {
    const auto colour = dxtColourPart(0x7C00, 0x001F, 0);
    const auto explicitAlpha =
        decodeAtc(concat({0x5F, 0, 0, 0, 0, 0, 0, 0}, colour), ATITCDecodeFlag::ATC_EXPLICIT_ALPHA);
    EXPECT_EQ(decoderPixel(explicitAlpha, 4, 0, 0), (Rgba{0, 0, 248, 255}));
    EXPECT_EQ(decoderPixel(explicitAlpha, 4, 1, 0), (Rgba{0, 0, 248, 85}));
    EXPECT_EQ(decoderPixel(explicitAlpha, 4, 2, 0), (Rgba{0, 0, 248, 0}));

    // a0 = 0, a1 = 255, pixel 0 index 7 → 255, pixel 1 index 2 → 51.
    const auto interpolated =
        decodeAtc(concat({0, 255, 0x17, 0, 0, 0, 0, 0}, colour), ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA);
    EXPECT_EQ(decoderPixel(interpolated, 4, 0, 0)[3], 255);
    EXPECT_EQ(decoderPixel(interpolated, 4, 1, 0)[3], 51);
    // 0x17 holds the indices 7, 2 and 0 from its low end. Index 0 is the first endpoint, here 0.
    EXPECT_EQ(decoderPixel(interpolated, 4, 2, 0)[3], 0);
}

TEST(AtitcDecodeTest, PartialBlocksWriteOnlyTheirPixels) {
    std::vector<uint8_t> block = dxtColourPart(0x7FFF, 0x7FFF, 0);
    std::vector<uint8_t> out(3 * 2 * 4 + 32, 0xCD);
    atitc_decode(block.data(), out.data(), 3, 2, ATITCDecodeFlag::ATC_RGB);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[size_t(i) * 4 + 3], 255);
    // Three by two pixels take 24 bytes; everything after them must keep the fill value.
    for (size_t i = 24; i < out.size(); ++i) ASSERT_EQ(out[i], 0xCD);
    // Five pixels need two blocks each way, and the alpha formats store 16 bytes per block instead
    // of 8.
    EXPECT_EQ(atitc_encoded_size(5, 5, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA), 4 * 16);
}

// ---- PVRTC ----------------------------------------------------------------

std::vector<uint8_t> pvrtcBlock(uint32_t modulation, uint16_t colourA, uint16_t colourB) {
    // The modulation word comes first, then a colour word with A in its low half and B in the high
    // half, all low byte first.
    const uint32_t colour = (uint32_t(colourB) << 16) | colourA;
    return {uint8_t(modulation), uint8_t(modulation >> 8), uint8_t(modulation >> 16), uint8_t(modulation >> 24),
            uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
}

// Equal blocks throughout make the interpolated endpoint colours constant over the image, wrapping
// included, so the caller sees the effect of modulation alone.
std::vector<uint8_t> pvrtcRepeat(const std::vector<uint8_t>& block, int count) {
    std::vector<uint8_t> blocks;
    for (int i = 0; i < count; ++i) blocks = concat(blocks, block);
    return blocks;
}

// Opaque endpoint colours: A is 5:5:4 (bit 0 the mode flag), B is 5:5:5.
constexpr uint16_t kPvrRedA = 0xFC00;
// The same red with bit 0 set. In 4 bpp that flag selects punch-through modulation, in 2 bpp it
// selects two-bit modulation on a checkerboard, so one constant serves both tests.
constexpr uint16_t kPvrRedPunchA = 0xFC01;
// The top bit marks the colour as opaque. B has a full five-bit blue, where A has only four bits
// because its lowest bit is the flag.
constexpr uint16_t kPvrBlueB = 0x801F;

// `modulation` repeats one two-bit index for all sixteen pixels of a block: 0x55555555 is index 1
// everywhere and 0xAAAAAAAA index 2.
struct PvrtcModulationCase {
    const char* name;
    uint32_t modulation;
    uint16_t colourA;
    Rgba expected;
};

class PvrtcModulationTest : public ::testing::TestWithParam<PvrtcModulationCase> {};

TEST_P(PvrtcModulationTest, UniformBlocks4bpp) {
    const PvrtcModulationCase& c = GetParam();
    const auto blocks = pvrtcRepeat(pvrtcBlock(c.modulation, c.colourA, kPvrBlueB), 4);
    std::vector<uint8_t> out(8 * 8 * 4, 0xCD);
    pvrtc_decode(blocks.data(), 8, 8, out.data(), false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(decoderPixel(out, 8, x, y), c.expected) << x << "," << y;
}

// The weight of B is 0, 3, 5 or 8 eighths. Index 1 gives red 255 * 5 / 8 = 159 and blue 255 * 3 /
// 8 = 95, rounded down. With the punch flag indices 1 and 2 both mix half and half, 255 / 2 = 127,
// and index 2 also sets alpha to 0 while keeping the colour.
INSTANTIATE_TEST_SUITE_P(
    Weights, PvrtcModulationTest,
    mosaic_params::Values(PvrtcModulationCase{"index0_colourA", 0x00000000, kPvrRedA, {255, 0, 0, 255}},
                      PvrtcModulationCase{"index1_three_eighths", 0x55555555, kPvrRedA, {159, 0, 95, 255}},
                      PvrtcModulationCase{"index2_five_eighths", 0xAAAAAAAA, kPvrRedA, {95, 0, 159, 255}},
                      PvrtcModulationCase{"index3_colourB", 0xFFFFFFFF, kPvrRedA, {0, 0, 255, 255}},
                      PvrtcModulationCase{"punch_index1_half", 0x55555555, kPvrRedPunchA, {127, 0, 127, 255}},
                      PvrtcModulationCase{"punch_index2_transparent", 0xAAAAAAAA, kPvrRedPunchA, {127, 0, 127, 0}},
                      PvrtcModulationCase{"punch_index3_colourB", 0xFFFFFFFF, kPvrRedPunchA, {0, 0, 255, 255}}),
    [](const ::testing::TestParamInfo<PvrtcModulationCase>& info) { return std::string(info.param.name); });

TEST(PvrtcDecodeTest, TwiddledBlocksInterpolateBilinearly) {
    // Blocks (x, y) in twiddled order: (0,0), (0,1), (1,0), (1,1).
    const uint16_t red = 0xFC00, blue = 0x801E, green = 0x83E0, white = 0xFFFE;
    std::vector<uint8_t> blocks;
    // Zero modulation shows colour A alone, so the output is the interpolated A plane. Bit 0 is
    // clear in all four values, which keeps the punch flag off.
    for (uint16_t a : {red, blue, green, white}) blocks = concat(blocks, pvrtcBlock(0, a, kPvrBlueB));
    std::vector<uint8_t> out(8 * 8 * 4, 0xCD);
    pvrtc_decode(blocks.data(), 8, 8, out.data(), false);
    // Block centres take their own block's colour.
    EXPECT_EQ(decoderPixel(out, 8, 2, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(decoderPixel(out, 8, 6, 2), (Rgba{0, 255, 0, 255}));
    // Blue is second in the data yet sits below red and not to its right, because y supplies the
    // lowest bit of the twiddled index.
    EXPECT_EQ(decoderPixel(out, 8, 2, 6), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(decoderPixel(out, 8, 6, 6), (Rgba{255, 255, 255, 255}));
    // The corner lies between all four centres (wrapping at the edges).
    EXPECT_EQ(decoderPixel(out, 8, 0, 0), (Rgba{127, 127, 127, 255}));
    // Halfway between red and green centres: red 31 × 8 + 0 → 124 + 3.
    EXPECT_EQ(decoderPixel(out, 8, 4, 2), (Rgba{127, 127, 0, 255}));
}

// With the mode flag clear, 2 bpp blocks carry one bit per pixel: 0 is colour A, 1 is colour B,
// with no mix between. The lowest bit belongs to the block's first pixel.
TEST(PvrtcDecodeTest, TwoBitDirectModulation) {
    // 16 × 8: 2 × 2 blocks of 8 × 4; only pixel (0,0) of each block picks B.
    const auto blocks = pvrtcRepeat(pvrtcBlock(0x00000001, kPvrRedA, kPvrBlueB), 4);
    std::vector<uint8_t> out(16 * 8 * 4, 0xCD);
    pvrtc_decode(blocks.data(), 16, 8, out.data(), true);
    EXPECT_EQ(decoderPixel(out, 16, 0, 0), (Rgba{0, 0, 255, 255}));
    // This is the first pixel of the block at (1,1), so it also checks that a block is eight
    // pixels wide and four high.
    EXPECT_EQ(decoderPixel(out, 16, 8, 4), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(decoderPixel(out, 16, 1, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(decoderPixel(out, 16, 15, 7), (Rgba{255, 0, 0, 255}));
}

// The pixels with x + y odd have no stored bits and take the average of the four pixels beside
// them.
TEST(PvrtcDecodeTest, TwoBitInterpolatedModulationAveragesNeighbours) {
    // Mode flag set: stored pixels (x + y even) carry 2 bits each. Only the
    // second stored pixel of row 0, (2,0), has index 3 (weight 8).
    const auto blocks = pvrtcRepeat(pvrtcBlock(0x0000000C, kPvrRedPunchA, kPvrBlueB), 4);
    std::vector<uint8_t> out(16 * 8 * 4, 0xCD);
    pvrtc_decode(blocks.data(), 16, 8, out.data(), true);
    EXPECT_EQ(decoderPixel(out, 16, 2, 0), (Rgba{0, 0, 255, 255}));
    // (1,0) and (3,0) average 0 + 8 + 0 + 0 to weight (8 + 2) / 4 = 2.
    EXPECT_EQ(decoderPixel(out, 16, 1, 0), (Rgba{191, 0, 63, 255}));
    EXPECT_EQ(decoderPixel(out, 16, 3, 0), (Rgba{191, 0, 63, 255}));
    EXPECT_EQ(decoderPixel(out, 16, 2, 1), (Rgba{191, 0, 63, 255}));
    EXPECT_EQ(decoderPixel(out, 16, 0, 0), (Rgba{255, 0, 0, 255}));
    // Another pixel without stored bits, but none of its neighbours is (2,0), so its weight stays
    // 0 and it shows plain A.
    EXPECT_EQ(decoderPixel(out, 16, 5, 0), (Rgba{255, 0, 0, 255}));
}

// At least two blocks are stored each way, even when fewer would cover the image, so the smallest
// non-empty size is 2 * 2 * 8 = 32 bytes. An empty image needs none.
TEST(PvrtcDecodeTest, SmallTextureUsesTwoByTwoBlocks) {
    EXPECT_EQ(pvrtc_encoded_size(4, 4, false), 32);
    EXPECT_EQ(pvrtc_encoded_size(1, 1, true), 32);
    EXPECT_EQ(pvrtc_encoded_size(32, 16, true), 4 * 4 * 8);
    EXPECT_EQ(pvrtc_encoded_size(0, 16, true), 0);
    // Exactly the 32 bytes of 2 × 2 blocks on the heap, so an over-read shows
    // under the sanitizer; only the 4 × 4 pixels are written.
    auto* blocks = static_cast<uint8_t*>(malloc(32));
    const auto block = pvrtcBlock(0xFFFFFFFF, kPvrRedA, kPvrBlueB);
    for (int i = 0; i < 32; ++i) blocks[i] = block[size_t(i % 8)];
    std::vector<uint8_t> out(4 * 4 * 4 + 16, 0xCD);
    pvrtc_decode(blocks, 4, 4, out.data(), false);
    // The input is released before the checks, since a failing `ASSERT_EQ` returns from the test
    // at once and would leave it allocated.
    free(blocks);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(decoderPixel(out, 4, i % 4, i / 4), (Rgba{0, 0, 255, 255}));
    for (size_t i = 64; i < out.size(); ++i) ASSERT_EQ(out[i], 0xCD);
}

TEST(PvrtcDecodeTest, HeightBelowOneDecodesNothing) {
    const auto blocks = pvrtcRepeat(pvrtcBlock(0, kPvrRedA, kPvrBlueB), 4);
    std::vector<uint8_t> out(64, 0xCD);
    pvrtc_decode(blocks.data(), 4, 0, out.data(), false);
    for (uint8_t b : out) EXPECT_EQ(b, 0xCD);
}

// ---- cross-check against Mesa ------------------------------------------------

// llvmpipe keeps a few bytes per drawing context whose allocation stacks run
// through its JIT code, which no leak suppression can name. The driver calls
// run with leak checking paused on this thread; our decoders run outside.
class MesaLeakPause {
public:
    // Pauses nest per thread and each one must be ended. Tying them to an object covers the early
    // returns that `GTEST_SKIP` and `ASSERT_TRUE` make in the middle of a scope.
    MesaLeakPause() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~MesaLeakPause() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    // A copy would run the destructor a second time and end a pause that was never begun.
    MesaLeakPause(const MesaLeakPause&) = delete;
    MesaLeakPause& operator=(const MesaLeakPause&) = delete;
};

// Draws a texture 1:1 into the context's frame buffer with nearest sampling and
// reads it back top row first.
class MesaTextureReader {
public:
    // Needs a current GL context and must succeed before `upload` and `draw`, which use the size
    // and program set here. `size` is the side of a square in pixels, for both the texture and the
    // viewport.
    bool begin(int size) {
        _size = size;
        // The vertical coordinate is flipped: the top edge, y = 1, samples v = 0. The first row of
        // texture data thus appears at the top of the picture.
        static const char* vs =
            "attribute vec2 a_position; varying vec2 v_uv;\n"
            "void main() { v_uv = vec2(a_position.x * 0.5 + 0.5, 0.5 - a_position.y * 0.5);\n"
            "  gl_Position = vec4(a_position, 0.0, 1.0); }\n";
        static const char* fs =
            "precision mediump float; varying vec2 v_uv; uniform sampler2D u_tex;\n"
            "void main() { gl_FragColor = texture2D(u_tex, v_uv); }\n";
        _program = glCreateProgram();
        for (auto [type, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) return false;
            glAttachShader(_program, shader);
            // GL keeps an attached shader alive after this until the program goes, so deleting the
            // program later frees both.
            glDeleteShader(shader);
        }
        // Attribute bindings take effect at link time, so this has to come before linking. `draw`
        // relies on position being attribute 0.
        glBindAttribLocation(_program, 0, "a_position");
        glLinkProgram(_program);
        GLint linked = 0;
        glGetProgramiv(_program, GL_LINK_STATUS, &linked);
        return linked != 0;
    }
    ~MesaTextureReader() {
        // A program that is still in use is only marked for deletion, so it is released from use
        // first. The final `glFinish` waits until the driver has completed the outstanding
        // commands.
        glUseProgram(0);
        if (_program) glDeleteProgram(_program);
        glFinish();
    }

    // Uploads compressed blocks; false when the driver refuses them.
    bool upload(GLenum internalFormat, const std::vector<uint8_t>& blocks) {
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        // Only level 0 is uploaded. The default minifying filter expects mipmaps and would make
        // the texture incomplete; nearest sampling also hands back texel values without blending
        // them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, _size, _size, 0, GLsizei(blocks.size()),
                               blocks.data());
        // An error recorded by an earlier GL call would be returned here as well, so `false` means
        // a refusal only if the calls before were free of errors. On success the texture stays
        // bound for `draw`.
        return glGetError() == GL_NO_ERROR;
    }

    std::vector<uint8_t> draw() {
        glViewport(0, 0, _size, _size);
        // Blending would mix alpha into the colours and spoil the comparison with the raw decoder
        // output.
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(_program);
        glUniform1i(glGetUniformLocation(_program, "u_tex"), 0);
        const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // With a buffer bound, the pointer given next would be taken as an offset into it instead
        // of as the address of `quad`.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        std::vector<uint8_t> bottomUp(size_t(_size) * _size * 4);
        // Rows are read without padding whatever alignment was set before, which the row size
        // computed below depends on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _size, _size, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        // The texture is used up by one call: a further `draw` needs a new `upload` first.
        glDeleteTextures(1, &_texture);
        std::vector<uint8_t> topDown(bottomUp.size());
        // GL returns the bottom row first. With 32 rows, output row 0 is copied from row 31, which
        // gives the same order as our decoders write.
        const size_t row = size_t(_size) * 4;
        for (int y = 0; y < _size; ++y)
            std::copy_n(bottomUp.data() + row * size_t(_size - 1 - y), row, topDown.data() + row * size_t(y));
        return topDown;
    }

private:
    int _size = 0;
    GLuint _program = 0;
    GLuint _texture = 0;
};

// Needs a current context; a null extension string counts as not supported. The search matches
// parts of names, so pass the full name.
bool mesaHasExtension(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::string(extensions).find(name) != std::string::npos;
}

std::vector<uint8_t> randomBytes(size_t n, unsigned seed) {
    // The standard fixes this generator's sequence, so a given seed yields the same blocks on
    // every run and a failing pixel can be reproduced.
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = uint8_t(rng());
    return bytes;
}

struct MesaS3tcCase {
    const char* name;
    GLenum internalFormat;
    S3TCDecodeFlag flag;
};

class S3tcMesaCrossCheckTest : public ::testing::TestWithParam<MesaS3tcCase> {};

// Each format gets its own seed through the flag's value. The input is generated before the scope
// below, and the same bytes go to the driver and to our decoder.
TEST_P(S3tcMesaCrossCheckTest, RandomBlocksMatchTheDriver) {
    const MesaS3tcCase& c = GetParam();
    std::vector<uint8_t> mesa;
    constexpr int size = 32;
    const auto blocks = randomBytes(size_t(s3tc_encoded_size(size, size, c.flag)), 1234 + unsigned(c.flag));
    {
        MesaLeakPause pause;
        MOSAIC_REQUIRE_GL(gl);
        if (!mesaHasExtension("GL_EXT_texture_compression_s3tc") &&
            !mesaHasExtension("GL_ANGLE_texture_compression_dxt"))
            GTEST_SKIP() << "the driver samples no S3TC";
        MesaTextureReader reader;
        ASSERT_TRUE(reader.begin(size));
        if (!reader.upload(c.internalFormat, blocks)) GTEST_SKIP() << "the driver refused the upload";
        // The picture is copied out into a vector declared outside the scope, so it outlives the
        // reader and the leak pause.
        mesa = reader.draw();
    }
    std::vector<uint8_t> ours(size_t(size) * size * 4);
    s3tc_decode(blocks.data(), ours.data(), size, size, c.flag);
    // Our endpoints leave red and blue without low-bit replication and mix
    // thirds as × 21 >> 6: a few steps below the driver's exact thirds.
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(int(ours[i]) - int(mesa[i])));
    // The gap is largest where a mix of two full endpoints is involved: ours gives (3 * 248) * 21
    // >> 6 = 244 against 255, a difference of 11. A plain endpoint differs by at most 7.
    EXPECT_LE(worst, 12);
    // Alpha has no such approximation.
    for (size_t i = 3; i < ours.size(); i += 4) ASSERT_NEAR(int(ours[i]), int(mesa[i]), 1) << "pixel " << i / 4;
}

// DXT1 is uploaded under its RGBA name, so its transparent texels come back with alpha 0 as in our
// output; the RGB variant would return them opaque.
INSTANTIATE_TEST_SUITE_P(Formats, S3tcMesaCrossCheckTest,
                         mosaic_params::Values(MesaS3tcCase{"DXT1", GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, S3TCDecodeFlag::DXT1},
                                           MesaS3tcCase{"DXT3", 0x83F2, S3TCDecodeFlag::DXT3},
                                           MesaS3tcCase{"DXT5", 0x83F3, S3TCDecodeFlag::DXT5}),
                         [](const ::testing::TestParamInfo<MesaS3tcCase>& info) {
                             return std::string(info.param.name);
                         });

// ETC1 decoding is defined in whole numbers with clamping, so no tolerance is needed here, unlike
// for S3TC.
TEST(EtcMesaCrossCheckTest, RandomBlocksMatchTheDriverExactly) {
    constexpr int size = 32;
    const auto blocks = randomBytes(etc1_get_encoded_data_size(size, size), 99);
    std::vector<uint8_t> mesa;
    {
        MesaLeakPause pause;
        MOSAIC_REQUIRE_GL(gl);
        if (!mesaHasExtension("GL_OES_compressed_ETC1_RGB8_texture")) GTEST_SKIP() << "the driver samples no ETC1";
        MesaTextureReader reader;
        ASSERT_TRUE(reader.begin(size));
        if (!reader.upload(GL_ETC1_RGB8_OES, blocks)) GTEST_SKIP() << "the driver refused the upload";
        mesa = reader.draw();
    }
    std::vector<uint8_t> ours(size_t(size) * size * 3);
    ASSERT_EQ(etc1_decode_image(blocks.data(), ours.data(), size, size, 3, size * 3), 0);
    // The two buffers differ in pixel size, three bytes against four, so the loop counts pixels
    // and scales each offset by itself. The driver's alpha is left out, since ETC1 stores none.
    for (int i = 0; i < size * size; ++i) {
        ASSERT_EQ(ours[size_t(i) * 3 + 0], mesa[size_t(i) * 4 + 0]) << "pixel " << i;
        ASSERT_EQ(ours[size_t(i) * 3 + 1], mesa[size_t(i) * 4 + 1]) << "pixel " << i;
        ASSERT_EQ(ours[size_t(i) * 3 + 2], mesa[size_t(i) * 4 + 2]) << "pixel " << i;
    }
}

}  // namespace compressed_decoders_test
}  // namespace mosaic
