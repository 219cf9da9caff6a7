// Image decoding of the library formats (PNG, JPEG, TIFF, WebP, TGA) and the
// gzip / CCZ wrappers, from fixtures made at test time by the real tools:
// exact PNG bytes from a python3 writer, ImageMagick, cwebp, tiffcp.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/ZipUtils.h"
#include "engine/platform/Image.h"
#include "platform/ImageTestSupport.h"

namespace mosaic {
namespace image_test {

using imagetest::Bytes;
using Px = std::array<int, 4>;

// 8 × 8 RGBA pattern with the pixel (200, 100, 50, 128) at the top left and
// varied colours and alphas elsewhere (straight alpha).
Bytes imagePattern(int w = 8, int h = 8) {
    // Three bytes of colour and one of alpha per pixel, rows from the top. The tests rely on the
    // same call giving the same bytes, since they rebuild the pattern to get the expected pixels.
    Bytes out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 && y == 0) {
                out.insert(out.end(), {200, 100, 50, 128});
                continue;
            }
            // Every fourth diagonal is opaque and the other alphas stay between 40 and 239. None
            // is 0, so no colour is wiped out by premultiplying.
            const int a = (x + y) % 4 == 0 ? 255 : 40 + (x * 13 + y * 7) % 200;
            // The mask wraps values past 255, for example x = 7 gives 7 * 37 + 11 = 270, stored as
            // 14. Neighbouring pixels therefore differ clearly, and a swapped row, column or
            // channel does not go unnoticed.
            out.push_back(static_cast<unsigned char>((x * 37 + 11) & 255));
            out.push_back(static_cast<unsigned char>((y * 53 + 7) & 255));
            out.push_back(static_cast<unsigned char>((x * y * 29 + 90) & 255));
            out.push_back(static_cast<unsigned char>(a));
        }
    }
    return out;
}

Bytes imageDropAlpha(const Bytes& rgba) {
    // Needs a length that is a multiple of four. The colours are copied without scaling by alpha.
    Bytes out;
    for (size_t i = 0; i < rgba.size(); i += 4) out.insert(out.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return out;
}

Bytes imagePremultiplied(const Bytes& rgba) {
    // Computes what the PNG decoder must produce. Adding 1 to alpha makes 255 an exact identity (c
    // * 256 >> 8 = c) and alpha 0 gives 0; 200 at alpha 128 becomes 100. The alpha byte is never
    // written, so all three colours see the original value.
    Bytes out = rgba;
    for (size_t i = 0; i < out.size(); i += 4) {
        for (int c = 0; c < 3; ++c) out[i + c] = static_cast<unsigned char>((out[i + c] * (out[i + 3] + 1)) >> 8);
    }
    return out;
}

// Copies the pixels out, so the result stays valid after the image is reinitialised. It is meant
// for an image that has decoded.
Bytes imageBytes(Image& image) { return Bytes(image.getData(), image.getData() + image.getDataLen()); }

int imageMaxDifference(const Bytes& a, const Bytes& b) {
    // Buffers of different lengths report 1048576, far above the 255 that two bytes can differ by,
    // so a wrong size fails any tolerance a test uses.
    if (a.size() != b.size()) return 1 << 20;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// Gives each test a scratch folder and helpers that run in a chain: patternPng writes the source,
// convertPattern turns it into another format, and decodeFile or expectPrefixesFail feeds the
// result to Image.
class ImageFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { dir = imagetest::scratchDir(); }

    // The 8 × 8 pattern as an RGBA PNG (or RGB without alpha).
    std::string patternPng(bool alpha = true) {
        // The two variants have separate names, so one test can use both without one overwriting
        // the other. Colour type 6 is RGBA and 2 is RGB, and the samples must match the type in
        // bytes per pixel.
        const std::string path = dir + (alpha ? "pattern.png" : "pattern-rgb.png");
        const Bytes rgba = imagePattern();
        imagetest::makePng(dir, path, 8, 8, alpha ? 6 : 2, 8, alpha ? rgba : imageDropAlpha(rgba));
        return path;
    }

    // Runs ImageMagick on the pattern; skips when it is not installed.
    std::string convertPattern(const std::string& options, const std::string& name, bool alpha = true) {
        // Callers check for the tool with MOSAIC_REQUIRE_TOOL first. The options go to the shell
        // unquoted so that they split into separate arguments, while the paths are quoted.
        const std::string src = patternPng(alpha);
        const std::string out = dir + name;
        // A failed run is recorded with EXPECT, because the ASSERT macros cannot be used in a
        // function that returns a value. The path is returned all the same, and decodeFile then
        // reports a file that is empty.
        EXPECT_EQ(imagetest::run(std::string(imagetest::kConvert) + " " + imagetest::quote(src) + " " + options + " " +
                                 imagetest::quote(out)),
                  0)
            << options;
        return out;
    }

    bool decodeFile(Image& image, const std::string& path) {
        // Hands over the bytes and not the path, so the format must be recognised from the content
        // and the file extension plays no part.
        const Bytes bytes = imagetest::readBytes(path);
        EXPECT_FALSE(bytes.empty()) << path;
        return image.initWithImageData(bytes.data(), ssize_t(bytes.size()));
    }

    // Every prefix of a file shorter than `upTo` bytes fails to decode (and,
    // under the sanitizers, reads nothing beyond it).
    void expectPrefixesFail(const Bytes& whole, size_t from, size_t step = 1, size_t upTo = 0) {
        // Zero stands for the whole length. The end is exclusive, so the complete file itself is
        // never expected to fail.
        if (upTo == 0) upTo = whole.size();
        for (size_t n = from; n < upTo; n += step) {
            // Each prefix gets a buffer of its own. A pointer into the whole file would not do,
            // because a read past the cut would land on valid bytes and no sanitizer could notice
            // it.
            Bytes prefix(whole.begin(), whole.begin() + ptrdiff_t(n));
            Image image;
            EXPECT_FALSE(image.initWithImageData(prefix.data(), ssize_t(prefix.size()))) << "prefix " << n;
            // Refusal alone is not enough: an image that failed must not expose partly decoded
            // rows or a length that suggests there are some.
            EXPECT_EQ(image.getData(), nullptr);
            EXPECT_EQ(image.getDataLen(), 0);
        }
    }

    std::string dir;
};

// ---- format detection -------------------------------------------------------

struct DetectCase {
    // Also becomes the suffix of the test name, so it may hold only letters, digits and
    // underscores and must be unique within the list.
    const char* name;
    Bytes bytes;
    Image::Format format;
};

Bytes withSize(Bytes head, size_t size, size_t at = 0, const char* tag = nullptr) {
    // Only ever lengthens: a head longer than the requested size is kept whole, and added bytes
    // are zero.
    head.resize(std::max(head.size(), size), 0);
    // Copies the tag without its terminating zero. The caller must make size at least at plus the
    // tag's length, as in size 52 for "PVR!" at 44.
    if (tag) std::memcpy(head.data() + at, tag, std::strlen(tag));
    return head;
}

class ImageDetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(ImageDetectTest, RecognisesContent) {
    const DetectCase& c = GetParam();
    // Only detection runs here, so headers padded with zeros are enough and no case needs pixels
    // that would decode.
    EXPECT_EQ(Image::detectFormat(c.bytes.data(), ssize_t(c.bytes.size())), c.format);
}

// These eight bytes alone are reported as UNKNOWN; detection wants at least one byte after them,
// which is why the positive case pads to nine.
const Bytes kPngSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Several cases come in pairs around a minimum length: 8 and 9 bytes for PNG, 4 and 5 for JPEG, 12
// and 13 for WebP, 51 and 52 for the older PVR header. The two PKM headers differ in one byte.
// Both give a 6 x 5 image in big-endian fields, but the padded width is 8 in the first and 4 in
// the second, and a padded size below the real one is not accepted.
INSTANTIATE_TEST_SUITE_P(
    Signatures, ImageDetectTest,
    mosaic_params::Values(
        DetectCase{"png", withSize(kPngSignature, 9), Image::Format::PNG},
        DetectCase{"pngSignatureOnly", kPngSignature, Image::Format::UNKNOWN},
        DetectCase{"jpegFourBytes", {0xFF, 0xD8, 0xFF, 0xE0}, Image::Format::UNKNOWN},
        DetectCase{"jpegFiveBytes", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, Image::Format::JPG},
        DetectCase{"tiffLittle", {'I', 'I', 0x2A, 0x00, 0x08}, Image::Format::TIFF},
        DetectCase{"tiffBig", {'M', 'M', 0x00, 0x2A, 0x00}, Image::Format::TIFF},
        DetectCase{"tiffWrongOrder", {'I', 'I', 0x00, 0x2A, 0x08}, Image::Format::UNKNOWN},
        DetectCase{"webp", withSize(withSize({}, 13, 0, "RIFF"), 13, 8, "WEBP"), Image::Format::WEBP},
        DetectCase{"webpTwelveBytes", withSize(withSize({}, 12, 0, "RIFF"), 12, 8, "WEBP"), Image::Format::UNKNOWN},
        DetectCase{"pvr2", withSize({}, 52, 44, "PVR!"), Image::Format::PVR},
        DetectCase{"pvr2Short", withSize({}, 51, 44, "PVR!"), Image::Format::UNKNOWN},
        DetectCase{"pvr3", withSize({0x50, 0x56, 0x52, 0x03}, 52), Image::Format::PVR},
        DetectCase{"pkm", withSize({'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, 8, 0, 8, 0, 6, 0, 5}, 16),
                   Image::Format::ETC},
        DetectCase{"pkmInvalidSizes", withSize({'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, 4, 0, 8, 0, 6, 0, 5}, 16),
                   Image::Format::UNKNOWN},
        DetectCase{"dds", withSize({}, 128, 0, "DDS "), Image::Format::S3TC},
        DetectCase{"ktx", withSize({0xAB}, 64, 1, "KTX 11"), Image::Format::ATITC},
        DetectCase{"nothing", {0x00, 0x01, 0x02, 0x03, 0x04, 0x05}, Image::Format::UNKNOWN}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST(ImageDetectTest, FourJpegBytesAreUnknownThenFailAsTga) {
    // One byte short of what detection needs for a JPEG. TGA has no signature at its start, so
    // unrecognised content is tried as one, and four bytes cannot fill its 18-byte header.
    const Bytes bytes = {0xFF, 0xD8, 0xFF, 0xE0};
    Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
    EXPECT_EQ(image.getFileType(), Image::Format::UNKNOWN);
    EXPECT_EQ(image.getData(), nullptr);
}

TEST(ImageDetectTest, NullOrEmptyInputFails) {
    const unsigned char byte = 0;
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    // The pointer is valid in these two calls, so the size alone must cause the refusal. Sizes are
    // signed, and -5 turned into an unsigned length would be enormous.
    EXPECT_FALSE(image.initWithImageData(&byte, 0));
    EXPECT_FALSE(image.initWithImageData(&byte, -5));
}

// ---- PNG ----------------------------------------------------------------------

struct PngCase {
    // The samples are the packed row data in file order, the palette is RGB triples, and trns is
    // the raw content of the tRNS chunk. An empty plte or trns means the picture has none.
    const char* name;
    int colorType, bitDepth;
    Bytes samples, plte, trns;
    PixelFormat format;
    bool premultiplied;
    Bytes expected;  // 2 × 2 pixels after decoding
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class ImagePngTest : public ImageFixtureTest, public ::testing::WithParamInterface<PngCase> {};

TEST_P(ImagePngTest, DecodesToTheRenderFormat) {
    const PngCase& c = GetParam();
    const std::string path = dir + "case.png";
    imagetest::makePng(dir, path, 2, 2, c.colorType, c.bitDepth, c.samples, c.plte, c.trns);
    Image image;
    ASSERT_TRUE(decodeFile(image, path));
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    EXPECT_EQ(image.getRenderFormat(), c.format);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.hasPremultipliedAlpha(), c.premultiplied);
    // A plain picture counts as having no mipmaps at all: the base image is not included in the
    // number.
    EXPECT_EQ(image.getNumberOfMipmaps(), 0);
    EXPECT_EQ(imageBytes(image), c.expected);
}

// Low bit depths are widened to the full range: the 2-bit row 0xD0 holds 3 and 1, giving 255 and
// 85. Each row starts on a new byte, so 0x80 and 0x40 are two 1-bit rows. 16-bit samples keep
// their high byte, 0x1234 becoming 0x12. The gray value 0x0055 named in tRNS gets alpha 0 but
// stays 85, as gray with alpha is not premultiplied. In the last case trns covers palette entry 0
// only, so entry 1 remains opaque.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, ImagePngTest,
    mosaic_params::Values(
        PngCase{"gray8", 0, 8, {0, 85, 170, 255}, {}, {}, PixelFormat::I8, false, {0, 85, 170, 255}},
        PngCase{"gray1", 0, 1, {0x80, 0x40}, {}, {}, PixelFormat::I8, false, {255, 0, 0, 255}},
        PngCase{"gray2", 0, 2, {0xD0, 0x20}, {}, {}, PixelFormat::I8, false, {255, 85, 0, 170}},
        PngCase{"gray16", 0, 16, {0x12, 0x34, 0x80, 0x00, 0xFF, 0xFF, 0x00, 0x01}, {}, {}, PixelFormat::I8, false,
                {0x12, 0x80, 0xFF, 0x00}},
        PngCase{"grayTransparentValue", 0, 8, {0, 85, 170, 255}, {}, {0x00, 0x55}, PixelFormat::AI88, false,
                {0, 255, 85, 0, 170, 255, 255, 255}},
        PngCase{"grayAlpha", 4, 8, {10, 20, 30, 40, 50, 60, 70, 80}, {}, {}, PixelFormat::AI88, false,
                {10, 20, 30, 40, 50, 60, 70, 80}},
        PngCase{"rgb", 2, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}, PixelFormat::RGB888, false,
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        PngCase{"rgbaPremultiplied",
                6,
                8,
                {200, 100, 50, 128, 255, 255, 255, 0, 10, 20, 30, 255, 1, 2, 3, 4},
                {},
                {},
                PixelFormat::RGBA8888,
                true,
                {100, 50, 25, 128, 0, 0, 0, 0, 10, 20, 30, 255, 0, 0, 0, 4}},
        PngCase{"rgba16",
                6,
                16,
                {0xC8, 0x12, 0x64, 0x34, 0x32, 0x56, 0x80, 0x78, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF,
                 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0x20, 0, 0x30, 0, 0xFF, 0},
                {},
                {},
                PixelFormat::RGBA8888,
                true,
                {100, 50, 25, 128, 255, 0, 0, 255, 0, 0, 0, 0, 16, 32, 48, 255}},
        PngCase{"palette", 3, 8, {0, 1, 1, 0}, {255, 0, 0, 0, 255, 0}, {}, PixelFormat::RGB888, false,
                {255, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0}},
        PngCase{"palette4bit", 3, 4, {0x10, 0x01}, {255, 0, 0, 0, 255, 0}, {}, PixelFormat::RGB888, false,
                {0, 255, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0}},
        PngCase{"paletteTransparency", 3, 8, {0, 1, 1, 0}, {200, 100, 50, 0, 255, 0}, {128}, PixelFormat::RGBA8888,
                true, {100, 50, 25, 128, 0, 255, 0, 255, 0, 255, 0, 255, 100, 50, 25, 128}}),
    [](const ::testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

TEST_F(ImageFixtureTest, PngPatternPremultipliesEveryPixel) {
    Image image;
    ASSERT_TRUE(decodeFile(image, patternPng()));
    EXPECT_EQ(image.getDataLen(), 8 * 8 * 4);
    // An exact comparison is possible because the expected bytes use the same shift as the
    // decoder. A rounding change in either one breaks this test.
    EXPECT_EQ(imageBytes(image), imagePremultiplied(imagePattern()));
    EXPECT_EQ(image.getBitPerPixel(), 32);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isCompressed());
}

TEST_F(ImageFixtureTest, PngSixteenBitFromImageMagick) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    Image image;
    // Widening to 16 bits stores v as v * 257, whose high byte is v again. Dropping the low byte
    // therefore gives back the original pattern exactly.
    ASSERT_TRUE(decodeFile(image, convertPattern("-depth 16", "pattern16.png")));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(imageBytes(image), imagePremultiplied(imagePattern()));
}

TEST_F(ImageFixtureTest, PngTruncatedOrCorruptFails) {
    const Bytes whole = imagetest::readBytes(patternPng());
    // Cut anywhere before the closing IEND chunk (12 bytes): once every row
    // is there the image is complete.
    expectPrefixesFail(whole, 0, 1, whole.size() - 12);
    // A flipped byte inside the compressed data breaks its CRC.
    Bytes corrupt = whole;
    // Counted from the end, 12 bytes are IEND and 4 are the CRC of the data chunk, so the
    // 20th-last byte is still covered by that CRC.
    corrupt[corrupt.size() - 20] ^= 0x55;
    Image image;
    EXPECT_FALSE(image.initWithImageData(corrupt.data(), ssize_t(corrupt.size())));
}

TEST_F(ImageFixtureTest, PngWiderThanTheDecodeLimitFails) {
    // Asks for the limit instead of repeating a number, so the test follows it. With a single row
    // the pixel count stays tiny, and only the width can be the reason for refusal.
    const int wide = Image::getMaxDecodeDimension() + 1;
    const std::string path = dir + "wide.png";
    imagetest::makePng(dir, path, wide, 1, 0, 8, Bytes(size_t(wide), 7));
    Image image;
    EXPECT_FALSE(decodeFile(image, path));
    EXPECT_EQ(image.getData(), nullptr);
}

// ---- JPEG -----------------------------------------------------------------------

// 16 × 16 in four flat quadrants, which JPEG keeps almost exactly.
std::string imageQuadrantsPng(const std::string& dir) {
    // The order is top left, top right, bottom left, bottom right. Each quadrant is 8 x 8 and
    // lines up with JPEG's blocks, so no block has to encode a sharp edge in brightness.
    const unsigned char quadrant[4][3] = {{220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {240, 240, 240}};
    Bytes rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The integer divisions pick the quadrant: x = 4, y = 12 gives 1 * 2 + 0 = 2, the blue
            // one.
            const unsigned char* q = quadrant[(y / 8) * 2 + x / 8];
            rgb.insert(rgb.end(), q, q + 3);
        }
    const std::string path = dir + "quadrants.png";
    imagetest::makePng(dir, path, 16, 16, 2, 8, rgb);
    return path;
}

TEST_F(ImageFixtureTest, JpegColourAndGray) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const std::string src = imageQuadrantsPng(dir);
    const std::string rgb = dir + "q.jpg", gray = dir + "g.jpg";
    ASSERT_EQ(imagetest::run(std::string(imagetest::kConvert) + " " + imagetest::quote(src) + " -quality 100 " +
                             imagetest::quote(rgb)),
              0);
    // Asks for gray both as colour space and as image type, so that the file holds one component.
    // A gray picture stored as three components would not decode to I8.
    ASSERT_EQ(imagetest::run(std::string(imagetest::kConvert) + " " + imagetest::quote(src) +
                             " -colorspace Gray -type Grayscale -quality 100 " + imagetest::quote(gray)),
              0);

    Image colour;
    ASSERT_TRUE(decodeFile(colour, rgb));
    EXPECT_EQ(colour.getFileType(), Image::Format::JPG);
    EXPECT_EQ(colour.getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(colour.getDataLen(), 16 * 16 * 3);
    EXPECT_FALSE(colour.hasPremultipliedAlpha());
    // Row 4, column 4 is the middle of its quadrant, away from the edges where compression errors
    // gather. The margin of 6 covers the loss that remains even at quality 100.
    const unsigned char* p = colour.getData() + (4 * 16 + 4) * 3;  // inside the red quadrant
    EXPECT_NEAR(p[0], 220, 6);
    EXPECT_NEAR(p[1], 30, 6);
    EXPECT_NEAR(p[2], 30, 6);
    p = colour.getData() + (12 * 16 + 4) * 3;  // blue quadrant, bottom left
    EXPECT_NEAR(p[2], 210, 6);

    Image mono;
    ASSERT_TRUE(decodeFile(mono, gray));
    EXPECT_EQ(mono.getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(mono.getDataLen(), 16 * 16);
    // Row 12, column 12 lies in the near-white quadrant. There is one byte per pixel here, so the
    // index is not multiplied by 3.
    EXPECT_NEAR(mono.getData()[12 * 16 + 12], 240, 6);
}

TEST_F(ImageFixtureTest, JpegTruncatedOrGarbledFails) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const std::string src = imageQuadrantsPng(dir);
    const std::string path = dir + "q.jpg";
    ASSERT_EQ(imagetest::run(std::string(imagetest::kConvert) + " " + imagetest::quote(src) + " " +
                             imagetest::quote(path)),
              0);
    // The prefixes below begin at 5 bytes, the shortest length detection accepts as a JPEG, so the
    // cuts reach the JPEG decoder. A step of 7 keeps the number of decodes low.
    const Bytes whole = imagetest::readBytes(path);
    // Cut anywhere, including inside the entropy-coded data.
    expectPrefixesFail(whole, 5, 7);
    // Recognised as a JPEG, then broken: the frame header after FF C0 gives its length as 1, less
    // than the two bytes that the length field itself takes up.
    Bytes garbled = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x01, 0x02, 0x03, 0x04};
    Image image;
    EXPECT_FALSE(image.initWithImageData(garbled.data(), ssize_t(garbled.size())));
}

// ---- TIFF -----------------------------------------------------------------------

struct TiffCase {
    // Each case is made in up to two steps: ImageMagick writes the pattern with the first options,
    // then tiffcp may rewrite that file with another layout or compression.
    const char* name;
    const char* convertOptions;
    const char* tiffcpOptions;  // null: ImageMagick's file as it is
};

class ImageTiffTest : public ImageFixtureTest, public ::testing::WithParamInterface<TiffCase> {};

TEST_P(ImageTiffTest, DecodesPremultipliedRgba) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const TiffCase& c = GetParam();
    std::string path = convertPattern(c.convertOptions, "pattern.tif");
    // The second tool is required only inside this branch, so cases without tiffcp options do not
    // depend on it.
    if (c.tiffcpOptions) {
        MOSAIC_REQUIRE_TOOL(imagetest::kTiffcp);
        const std::string copy = dir + "copy.tif";
        ASSERT_EQ(imagetest::run(std::string(imagetest::kTiffcp) + " " + c.tiffcpOptions + " " +
                                 imagetest::quote(path) + " " + imagetest::quote(copy)),
                  0);
        path = copy;
    }
    Image image;
    ASSERT_TRUE(decodeFile(image, path));
    EXPECT_EQ(image.getFileType(), Image::Format::TIFF);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    ASSERT_EQ(image.getDataLen(), 8 * 8 * 4);
    // libtiff premultiplies with its own rounding: within one step.
    EXPECT_LE(imageMaxDifference(imageBytes(image), imagePremultiplied(imagePattern())), 1);
    const unsigned char* first = image.getData();
    // The known pixel must match exactly. 200 * 128 / 255 is 100.4, 50.2 and 25.1 follow for the
    // others, and the shift used for PNG gives the same 100, 50 and 25.
    EXPECT_EQ((Px{first[0], first[1], first[2], first[3]}), (Px{100, 50, 25, 128}));
}

// The cases cover both byte orders, tiles and strips. The 16 x 16 tile is larger than the 8 x 8
// picture, so its padding must be cut off, and two rows per strip make four strips to join.
INSTANTIATE_TEST_SUITE_P(Layouts, ImageTiffTest,
                         mosaic_params::Values(TiffCase{"imagemagick", "-compress None", nullptr},
                                           TiffCase{"bigEndian", "-endian MSB -compress None", nullptr},
                                           TiffCase{"lzwTiled", "-compress None", "-c lzw -t -w 16 -l 16"},
                                           TiffCase{"deflateStrips", "-compress None", "-c zip -r 2"}),
                         [](const ::testing::TestParamInfo<TiffCase>& info) { return std::string(info.param.name); });

TEST_F(ImageFixtureTest, TiffWithoutAlphaIsOpaque) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    Image image;
    // The source PNG still has alpha; ImageMagick removes it while converting. The decoder answers
    // with four bytes per pixel even so.
    ASSERT_TRUE(decodeFile(image, convertPattern("-alpha off -compress None", "rgb.tif")));
    const Bytes rgb = imageDropAlpha(imagePattern());
    ASSERT_EQ(image.getDataLen(), 8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        // The two buffers have different strides, four bytes against three, so pixel i starts at i
        // * 4 in one and i * 3 in the other. Opaque pixels are not changed by premultiplying, so
        // red must be exact.
        EXPECT_EQ(image.getData()[i * 4 + 0], rgb[size_t(i) * 3 + 0]);
        EXPECT_EQ(image.getData()[i * 4 + 3], 255);
    }
}

TEST_F(ImageFixtureTest, TiffTruncatedFails) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const Bytes whole = imagetest::readBytes(convertPattern("-compress None", "cut.tif"));
    // Cut anywhere up to the end of the first directory; what follows it are
    // colorimetry values that the raster does not need.
    ASSERT_EQ(whole[0], 'I');
    // Bytes 4 to 7 of the header hold the position of the first directory.
    const size_t ifd = size_t(whole[4]) | size_t(whole[5]) << 8 | size_t(whole[6]) << 16 | size_t(whole[7]) << 24;
    ASSERT_LT(ifd + 2, whole.size());
    const size_t entries = size_t(whole[ifd]) | size_t(whole[ifd + 1]) << 8;
    // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next one. The
    // minimum keeps the bound inside the file.
    const size_t ifdEnd = std::min(whole.size(), ifd + 2 + entries * 12 + 4);
    // The strip lies before the directory in ImageMagick's files.
    ASSERT_GT(ifd, size_t(8 * 8 * 4));
    expectPrefixesFail(whole, 0, 3, ifdEnd);
}

// A 4 × 4 8-bit gray TIFF of four one-row strips: the directory first, then
// the strip offset and length arrays, then the strips.
Bytes imageGrayTiff() {
    // The positions are worked out by hand, so the order of writing must match them: the directory
    // ends at 122, the strip offsets at 138, the lengths at 154, and the 16 pixels make 170 bytes
    // in all.
    imagetest::LEWriter w;
    // Little-endian mark, the magic number 42, the directory at byte 8, and its count of nine
    // entries. Adding or removing an entry means changing this count and the 9 in offsetsAt.
    w.text("II", 2).u16(42).u32(8).u16(9);
    const uint32_t offsetsAt = 8 + 2 + 9 * 12 + 4, countsAt = offsetsAt + 16, stripsAt = countsAt + 16;
    // An entry is tag, type (3 for 16-bit, 4 for 32-bit), number of values, and the value. A
    // 16-bit value can be written as 32 bits because in little-endian order it lands in the first
    // two bytes.
    w.u16(256).u16(3).u32(1).u32(4);          // ImageWidth
    w.u16(257).u16(3).u32(1).u32(4);          // ImageLength
    w.u16(258).u16(3).u32(1).u32(8);          // BitsPerSample
    w.u16(259).u16(3).u32(1).u32(1);          // Compression: none
    w.u16(262).u16(3).u32(1).u32(1);          // Photometric: black is zero
    // Four 32-bit values do not fit the entry's 4-byte value field, so this entry and the one for
    // the lengths hold the position of an array instead.
    w.u16(273).u16(4).u32(4).u32(offsetsAt);  // StripOffsets
    w.u16(277).u16(3).u32(1).u32(1);          // SamplesPerPixel
    w.u16(278).u16(3).u32(1).u32(1);          // RowsPerStrip
    w.u16(279).u16(4).u32(4).u32(countsAt);   // StripByteCounts
    // No further directory follows.
    w.u32(0);
    // The strips start at 154, 158, 162 and 166, each one row of four bytes long.
    for (uint32_t i = 0; i < 4; ++i) w.u32(stripsAt + i * 4);
    for (int i = 0; i < 4; ++i) w.u32(4);
    for (int i = 0; i < 16; ++i) w.u8(unsigned(i * 16));
    return w.bytes;
}

TEST(ImageTiffStripTest, StripCutShortFails) {
    const Bytes whole = imageGrayTiff();
    Image image;
    ASSERT_TRUE(image.initWithImageData(whole.data(), ssize_t(whole.size())));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    // Byte 20 starts pixel 5, the second one of the second row. Its gray sample is 5 * 16 = 80,
    // repeated over the three colours with full alpha.
    EXPECT_EQ((Px{image.getData()[20], image.getData()[21], image.getData()[22], image.getData()[23]}),
              (Px{80, 80, 80, 255}));
    // Header and directory intact, pixel data cut: a failure, not a
    // half-blank image.
    for (size_t cut = 1; cut <= 16; ++cut) {
        // The cuts run from the last byte of the last strip up to all 16 bytes of pixels. Even the
        // longest leaves 154 bytes, so the directory and both arrays are always complete.
        Image partial;
        EXPECT_FALSE(partial.initWithImageData(whole.data(), ssize_t(whole.size() - cut))) << "cut " << cut;
    }
}

TEST_F(ImageFixtureTest, TiffHugeDimensionsFailBeforeAllocating) {
    // A minimal little-endian TIFF: one IFD claiming 100000 × 100000 pixels.
    imagetest::LEWriter w;
    // Four entries and no pixel data: the file is 62 bytes long but claims ten billion pixels,
    // about 40 GB as RGBA. The sizes use the 32-bit type because 100000 does not fit 16 bits.
    w.text("II", 2).u16(42).u32(8).u16(4);
    w.u16(256).u16(4).u32(1).u32(100000);  // ImageWidth
    w.u16(257).u16(4).u32(1).u32(100000);  // ImageLength
    w.u16(273).u16(4).u32(1).u32(8);       // StripOffsets
    w.u16(279).u16(4).u32(1).u32(4);       // StripByteCounts
    w.u32(0);
    Image image;
    EXPECT_FALSE(image.initWithImageData(w.bytes.data(), ssize_t(w.bytes.size())));
}

// ---- WebP -----------------------------------------------------------------------

TEST_F(ImageFixtureTest, WebpLosslessWithAlphaIsPremultiplied) {
    MOSAIC_REQUIRE_TOOL(imagetest::kCwebp);
    const std::string out = dir + "alpha.webp";
    // The -exact option stops cwebp from changing colours under transparent pixels, so the file
    // keeps the pattern as it is.
    ASSERT_EQ(imagetest::run(std::string(imagetest::kCwebp) + " -lossless -exact " + imagetest::quote(patternPng()) +
                             " -o " + imagetest::quote(out)),
              0);
    Image image;
    ASSERT_TRUE(decodeFile(image, out));
    EXPECT_EQ(image.getFileType(), Image::Format::WEBP);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    // One step of difference is allowed, since premultiplying here may round differently from the
    // shift in imagePremultiplied.
    EXPECT_LE(imageMaxDifference(imageBytes(image), imagePremultiplied(imagePattern())), 1);
}

TEST_F(ImageFixtureTest, WebpOpaqueIsRgb) {
    MOSAIC_REQUIRE_TOOL(imagetest::kCwebp);
    const std::string lossless = dir + "rgb.webp", lossy = dir + "lossy.webp";
    const std::string src = imageQuadrantsPng(dir);
    // Lossless output can be compared byte for byte, so it uses the varied pattern. The lossy file
    // is made from the flat quadrants, where a single pixel well inside one is predictable.
    ASSERT_EQ(imagetest::run(std::string(imagetest::kCwebp) + " -lossless " + imagetest::quote(patternPng(false)) +
                             " -o " + imagetest::quote(lossless)),
              0);
    ASSERT_EQ(imagetest::run(std::string(imagetest::kCwebp) + " -q 95 " + imagetest::quote(src) + " -o " +
                             imagetest::quote(lossy)),
              0);
    Image exact;
    ASSERT_TRUE(decodeFile(exact, lossless));
    EXPECT_EQ(exact.getRenderFormat(), PixelFormat::RGB888);
    EXPECT_FALSE(exact.hasPremultipliedAlpha());
    EXPECT_EQ(imageBytes(exact), imageDropAlpha(imagePattern()));

    Image approximate;
    ASSERT_TRUE(decodeFile(approximate, lossy));
    EXPECT_EQ(approximate.getRenderFormat(), PixelFormat::RGB888);
    ASSERT_EQ(approximate.getDataLen(), 16 * 16 * 3);
    // Row 4, column 12, second byte: the green channel of the top right quadrant. The margin is
    // wider than for JPEG because lossy WebP stores colour at half resolution.
    EXPECT_NEAR(approximate.getData()[(4 * 16 + 12) * 3 + 1], 200, 12);  // green quadrant
}

TEST_F(ImageFixtureTest, WebpTruncatedFails) {
    MOSAIC_REQUIRE_TOOL(imagetest::kCwebp);
    const std::string out = dir + "cut.webp";
    ASSERT_EQ(imagetest::run(std::string(imagetest::kCwebp) + " -lossless " + imagetest::quote(patternPng()) + " -o " +
                             imagetest::quote(out)),
              0);
    // Every length is tried, from the empty buffer to one byte short of the file.
    expectPrefixesFail(imagetest::readBytes(out), 0);
}

// ---- TGA ------------------------------------------------------------------------

struct TgaCase {
    // The alpha flag selects both the source picture and the expected pixels, so it has to agree
    // with the type given in the options and with the format.
    const char* name;
    const char* options;
    bool alpha;
    PixelFormat format;
};

class ImageTgaTest : public ImageFixtureTest, public ::testing::WithParamInterface<TgaCase> {};

TEST_P(ImageTgaTest, TopRowFirstNotPremultiplied) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const TgaCase& c = GetParam();
    Image image;
    ASSERT_TRUE(decodeFile(image, convertPattern(c.options, "pattern.tga", c.alpha)));
    EXPECT_EQ(image.getFileType(), Image::Format::TGA);
    EXPECT_EQ(image.getRenderFormat(), c.format);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.getWidth(), 8);
    EXPECT_EQ(image.getHeight(), 8);
    // The straight pattern is expected, unlike for PNG, TIFF and WebP, which premultiply. TGA
    // stores blue first, so equality also shows that the channels were put into RGB order.
    const Bytes expected = c.alpha ? imagePattern() : imageDropAlpha(imagePattern());
    EXPECT_EQ(imageBytes(image), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageTgaTest,
    mosaic_params::Values(TgaCase{"rgba32", "-type TrueColorAlpha -orient TopLeft", true, PixelFormat::RGBA8888},
                      TgaCase{"rgba32Rle", "-type TrueColorAlpha -orient TopLeft -compress RLE", true,
                              PixelFormat::RGBA8888},
                      TgaCase{"rgb24", "-type TrueColor -orient TopLeft", false, PixelFormat::RGB888}),
    [](const ::testing::TestParamInfo<TgaCase>& info) { return std::string(info.param.name); });

TEST_F(ImageFixtureTest, TgaGrayAndBottomUpRows) {
    // Type 3 (gray), 2 × 2, rows stored bottom row first (origin bit clear).
    imagetest::LEWriter gray;
    // The 18-byte header: no id field, no colour map, type 3, nine unused bytes, width 2, height
    // 2, 8 bits per pixel, and the descriptor byte whose bit 0x20 means top row first.
    gray.u8(0).u8(0).u8(3).zeros(9).u16(2).u16(2).u8(8).u8(0);
    // Stored as 30 40 and then 10 20. With the bit clear the first stored row is the bottom one,
    // so decoding has to swap the two.
    gray.u8(30).u8(40).u8(10).u8(20);
    Image mono;
    ASSERT_TRUE(mono.initWithImageData(gray.bytes.data(), ssize_t(gray.bytes.size())));
    EXPECT_EQ(mono.getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(imageBytes(mono), (Bytes{10, 20, 30, 40}));

    // The same with the top-left origin bit: rows as stored.
    gray.bytes[17] = 0x20;
    Image topLeft;
    ASSERT_TRUE(topLeft.initWithImageData(gray.bytes.data(), ssize_t(gray.bytes.size())));
    EXPECT_EQ(imageBytes(topLeft), (Bytes{30, 40, 10, 20}));
}

TEST_F(ImageFixtureTest, Tga16BitBecomesRgb5A1) {
    // One pixel, A1 R5 G5 B5 = 1 11111 00000 00001 (opaque red with blue 1).
    imagetest::LEWriter w;
    // The alpha bit moves from the top to the bottom: the lower 15 bits of 0xFC01 are 0x7C01,
    // shifted left they are 0xF802, and with the alpha bit added 0xF803.
    w.u8(0).u8(0).u8(2).zeros(9).u16(1).u16(1).u8(16).u8(0x20).u16(0xFC01);
    Image image;
    ASSERT_TRUE(image.initWithImageData(w.bytes.data(), ssize_t(w.bytes.size())));
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGB5A1);
    ASSERT_EQ(image.getDataLen(), 2);
    uint16_t value = 0;
    // Copied out because the pixel buffer is a byte array, which should not be read through a
    // 16-bit pointer.
    std::memcpy(&value, image.getData(), 2);
    // R5 G5 B5 A1 as GL_UNSIGNED_SHORT_5_5_5_1 reads it.
    EXPECT_EQ(value, 0xF803);
}

TEST_F(ImageFixtureTest, TgaBadInputFails) {
    // Each of the three files carries its full pixel data, so they must be refused for their kind
    // and not for their length: a colour-mapped image, 15 bits per pixel, and 16-bit gray.
    imagetest::LEWriter indexed;
    indexed.u8(0).u8(1).u8(1).zeros(9).u16(1).u16(1).u8(8).u8(0).u8(0);
    imagetest::LEWriter depth15;
    depth15.u8(0).u8(0).u8(2).zeros(9).u16(1).u16(1).u8(15).u8(0).u16(0);
    imagetest::LEWriter gray16;
    gray16.u8(0).u8(0).u8(3).zeros(9).u16(1).u16(1).u8(16).u8(0).u16(0);
    for (const Bytes& bytes : {indexed.bytes, depth15.bytes, gray16.bytes}) {
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
        EXPECT_EQ(image.getData(), nullptr);
    }
    // Checked only now, so that the handmade files above are tested even where ImageMagick is not
    // installed.
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    expectPrefixesFail(imagetest::readBytes(convertPattern("-type TrueColorAlpha -orient TopLeft", "cut.tga")), 0, 5);
}

// ---- wrappers ---------------------------------------------------------------------

TEST_F(ImageFixtureTest, GzipWrappedPngDecodesLikeThePlainFile) {
    const std::string png = patternPng();
    const std::string gz = dir + "pattern.png.gz";
    // The snippet runs in Python with src and dst naming the two files.
    imagetest::pythonTransform(dir, "open(dst, 'wb').write(gzip.compress(open(src, 'rb').read()))", png, gz);
    Image plain, wrapped;
    ASSERT_TRUE(decodeFile(plain, png));
    ASSERT_TRUE(decodeFile(wrapped, gz));
    // The reported type is that of the content, not of the wrapper.
    EXPECT_EQ(wrapped.getFileType(), Image::Format::PNG);
    EXPECT_EQ(imageBytes(wrapped), imageBytes(plain));

    Bytes broken = imagetest::readBytes(gz);
    // Half a gzip stream cannot be unpacked in full, and no part of it may be passed on as an
    // image.
    broken.resize(broken.size() / 2);
    Image cut;
    EXPECT_FALSE(cut.initWithImageData(broken.data(), ssize_t(broken.size())));
}

// "CCZ!" (plain) and "CCZp" (enciphered) containers around the pattern PNG.
TEST_F(ImageFixtureTest, CczWrappedPngDecodes) {
    const std::string png = patternPng();
    // One script writes both containers and chooses by the name of the target, so the file names
    // below must keep their endings. The header is 16 bytes: magic, compression type, version, a
    // reserved field and the unpacked length, all big-endian, followed by the zlib data.
    const char* makeCcz =
        "data = open(src, 'rb').read()\n"
        "magic, version = (b'CCZ!', 2) if dst.endswith('plain.ccz') else (b'CCZp', 0)\n"
        "open(dst, 'wb').write(magic + struct.pack('>HHII', 0, version, 0, len(data)) + zlib.compress(data))\n";
    imagetest::pythonTransform(dir, makeCcz, png, dir + "plain.ccz");
    imagetest::pythonTransform(dir, makeCcz, png, dir + "secret.ccz");
    Image plain, reference;
    ASSERT_TRUE(decodeFile(reference, png));
    ASSERT_TRUE(decodeFile(plain, dir + "plain.ccz"));
    EXPECT_EQ(imageBytes(plain), imageBytes(reference));

    // The key must be set before the buffer is enciphered and still be the same when it is
    // decoded. It is static state in ZipUtils and outlasts this test, so a test that reads
    // enciphered data has to set its own.
    ZipUtils::setPvrEncryptionKey(0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);
    Bytes secret = imagetest::readBytes(dir + "secret.ccz");
    // Works in place. Until this call the buffer only carries the "CCZp" mark, with its contents
    // still plain.
    ASSERT_TRUE(ZipUtils::cipherCCZBuffer(secret.data(), ssize_t(secret.size())));
    Image enciphered;
    ASSERT_TRUE(enciphered.initWithImageData(secret.data(), ssize_t(secret.size())));
    EXPECT_EQ(imageBytes(enciphered), imageBytes(reference));

    // A wrong key yields no image.
    ZipUtils::setPvrEncryptionKey(1, 2, 3, 4);
    // Decodes the same buffer as before, so the key is the only thing that has changed.
    Image wrongKey;
    EXPECT_FALSE(wrongKey.initWithImageData(secret.data(), ssize_t(secret.size())));
}

// ---- files and raw data -----------------------------------------------------------

TEST_F(ImageFixtureTest, FromFilePathsKeepThePath) {
    const std::string png = patternPng();
    Image byPath, threadSafe, missing;
    ASSERT_TRUE(byPath.initWithImageFile(png));
    EXPECT_EQ(byPath.getFilePath(), png);
    EXPECT_EQ(byPath.getWidth(), 8);
    // The thread-safe entry point must end in the same state as the ordinary one, path and pixels
    // alike.
    ASSERT_TRUE(threadSafe.initWithImageFileThreadSafe(png));
    EXPECT_EQ(threadSafe.getFilePath(), png);
    EXPECT_EQ(imageBytes(threadSafe), imageBytes(byPath));
    EXPECT_FALSE(missing.initWithImageFile(dir + "nothing-here.png"));
    EXPECT_EQ(missing.getData(), nullptr);
}

TEST_F(ImageFixtureTest, ReinitialisingReplacesTheOldPixels) {
    Image image;
    ASSERT_TRUE(image.initWithImageFile(patternPng()));
    // A complete 1 x 1 gray TGA: 18 bytes of header and the pixel 77. It differs from the first
    // picture in format, size and type, so anything left over from that one would show.
    const Bytes gray = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0x20, 77};
    ASSERT_TRUE(image.initWithImageData(gray.data(), ssize_t(gray.size())));
    EXPECT_EQ(image.getFileType(), Image::Format::TGA);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(imageBytes(image), (Bytes{77}));
    // A failed decode leaves an empty image, not the previous one.
    EXPECT_FALSE(image.initWithImageData(gray.data(), 5));
    // Pixels, size and format are all reset, so a caller that overlooks the failure cannot mistake
    // the old picture for the new one.
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::NONE);
}

TEST(ImageRawDataTest, CopiesRgbaAndKeepsTheFlag) {
    Bytes pixels = imagePattern(4, 2);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 4, 2, 8, true));
    pixels[0] = 1;  // the image holds its own copy
    // Still 200, although the last argument said the data is premultiplied: the flag is recorded
    // for later use and the pixels are not scaled by it.
    EXPECT_EQ(image.getData()[0], 200);
    EXPECT_EQ(image.getDataLen(), 4 * 2 * 4);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image.getFileType(), Image::Format::RAW_DATA);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
}

TEST(ImageRawDataTest, RejectsEmptySizesAndShortBuffers) {
    // 64 bytes, exactly 4 x 4 pixels of four bytes, so a refusal of the calls with a zero or
    // negative side comes from the side and not from the length.
    const Bytes pixels(4 * 4 * 4, 9);
    Image image;
    EXPECT_FALSE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 0, 4, 8, false));
    EXPECT_FALSE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 4, 0, 8, false));
    EXPECT_FALSE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), -4, 4, 8, false));
    // The buffer holds 4 × 4 pixels, not 5 × 4.
    EXPECT_FALSE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 5, 4, 8, false));
    // The length fits the size here, so the null pointer is the only reason to refuse.
    EXPECT_FALSE(image.initWithRawData(nullptr, 64, 4, 4, 8, false));
    EXPECT_EQ(image.getData(), nullptr);
}

}  // namespace image_test
}  // namespace mosaic
