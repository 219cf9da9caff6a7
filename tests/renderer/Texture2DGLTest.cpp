// Texture uploads, drawing and filtering on Mesa.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Texture2D.h"
#include "renderer/TexturesTestSupport.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace texture2_dgl_test {

using PF = Texture2D::PixelFormat;
using testing::GLCallRecorder;
using testing::TexturesGLTest;

// Goes through a real PNG file and the image decoder, so the tests see the formats decoding
// produces. The returned image holds the reference from new, which the caller has to release; on a
// failed load that reference is dropped here and the result is null.
Image* texture2DGLLoadPng(const std::string& name, int width, int height, int colorType,
                          const std::vector<unsigned char>& pixels) {
    const std::string path = testing::texturesWritePng(name, width, height, colorType, pixels);
    Image* image = new Image();
    if (!image->initWithImageFile(path)) {
        image->release();
        return nullptr;
    }
    return image;
}

// Draws the texture over the whole surface with identity matrices.
void texture2DGLDrawFullScreen(Texture2D* texture) {
    Director* director = Director::getInstance();
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // Blue differs from the colours the callers expect, so a draw that leaves the surface
    // untouched shows up as a wrong pixel. With blending off, the texture's own alpha is what gets
    // read back.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    // With identity matrices these are clip-space units: x and y run from -1 to 1, which is the
    // full surface.
    texture->drawInRect(Rect(-1, -1, 2, 2));
}

// --- mipmap levels ---

struct MipCase {
    int width;
    int height;
    // Has to equal sent.size(), because the test builds one MipmapInfo per entry of sent and
    // passes this count along with that array.
    int levels;
    // Expected width and height per level; the position in the list is the GL level number.
    std::vector<std::pair<int, int>> sent;
};

// Gives failed cases a readable size instead of a byte dump of the struct.
std::ostream& operator<<(std::ostream& os, const MipCase& c) {
    return os << c.width << "x" << c.height << " with " << c.levels << " levels";
}

class Texture2DMipLevels : public TexturesGLTest, public ::testing::WithParamInterface<MipCase> {};

// Builds a full chain of pixel buffers, uploads it in one call and compares the recorded GL calls
// with the expected sizes.
TEST_P(Texture2DMipLevels, SendsHalvedSizesNeverBelowOne) {
    const MipCase& c = GetParam();
    // Owns the pixels. The MipmapInfo entries hold plain pointers into these buffers, so storage
    // has to outlive the upload.
    std::vector<std::vector<unsigned char>> storage;
    std::vector<MipmapInfo> levels;
    // Four bytes per RGBA8888 pixel: the 8x8 level takes 256 bytes and the 1x1 level takes 4.
    for (const auto& size : c.sent) storage.emplace_back(static_cast<size_t>(size.first) * size.second * 4, 0x80);
    // Pointers are taken in a second pass, once storage has stopped growing.
    for (auto& bytes : storage) {
        MipmapInfo info;
        info.address = bytes.data();
        info.len = static_cast<int>(bytes.size());
        levels.push_back(info);
    }

    Texture2D* texture = new Texture2D();
    // Recording starts just before the upload, so the counts below belong to initWithMipmaps.
    GLCallRecorder recorder;
    ASSERT_TRUE(texture->initWithMipmaps(levels.data(), c.levels, PF::RGBA8888, c.width, c.height));
    const auto uploads = recorder.named("glTexImage2D");
    ASSERT_EQ(uploads.size(), c.sent.size()) << recorder.dump();
    for (size_t i = 0; i < uploads.size(); ++i) {
        // Recorded arguments of glTexImage2D begin at the level, without the target: 0 is the
        // level, 2 the width and 3 the height.
        EXPECT_EQ(uploads[i].args[0], static_cast<long long>(i));
        EXPECT_EQ(uploads[i].args[2], c.sent[i].first) << "level " << i;
        EXPECT_EQ(uploads[i].args[3], c.sent[i].second) << "level " << i;
    }
    // Several levels: byte alignment and a mipmapped minification filter.
    const auto stores = recorder.named("glPixelStorei");
    // Unpack alignment is context state that stays until changed, so a single call serves the
    // whole chain.
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0].args, (std::vector<long long>{GL_UNPACK_ALIGNMENT, 1}));
    // Each minification call overwrites the flag, so the last filter sent decides. A plain
    // GL_LINEAR sent after the mipmapped one would make this false.
    bool mipFilter = false;
    for (const auto& call : recorder.named("glTexParameteri"))
        if (call.args[1] == GL_TEXTURE_MIN_FILTER) mipFilter = call.args[2] == GL_LINEAR_MIPMAP_NEAREST;
    EXPECT_TRUE(mipFilter);
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    texture->release();
}

// The square chain halves both sides down to 1x1. The 4x1 chain covers the clamp: half of height 1
// would be 0, but the height stays 1 while the width goes 4, 2, 1.
INSTANTIATE_TEST_SUITE_P(Sizes, Texture2DMipLevels,
                         mosaic_params::Values(MipCase{8, 8, 4, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
                                           MipCase{4, 1, 3, {{4, 1}, {2, 1}, {1, 1}}}));

// --- unpack alignment of one level, as GL holds it after the upload ---

struct GLAlignmentCase {
    PF format;
    int width;
    // The value GL should hold once the upload is done.
    GLint alignment;
};

std::ostream& operator<<(std::ostream& os, const GLAlignmentCase& c) {
    return os << static_cast<int>(c.format) << " x" << c.width;
}

class Texture2DGLAlignment : public TexturesGLTest, public ::testing::WithParamInterface<GLAlignmentCase> {};

TEST_P(Texture2DGLAlignment, IsSetBeforeTheUpload) {
    const GLAlignmentCase& c = GetParam();
    // Larger than the biggest case, which needs 4 pixels of 4 bytes, or 16 bytes, so the length
    // check cannot be what fails.
    std::vector<unsigned char> bytes(64, 0);
    // Puts GL in a known state first, so an alignment left behind by earlier work cannot decide
    // the result.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(bytes.data(), static_cast<ssize_t>(bytes.size()), c.format, c.width, 1,
                                      Size(static_cast<float>(c.width), 1)));
    GLint alignment = 0;
    // Asks GL itself rather than a call recorder, so what counts is the state in force and not how
    // it was set.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, c.alignment);
    texture->release();
}

// The expected value follows from the bytes in a row. Three RGB888 pixels take 9 bytes, which only
// alignment 1 divides; four RGBA8888 pixels take 16, which 8 divides; two RGB565 pixels take 4,
// which allows 4 but not 8.
INSTANTIATE_TEST_SUITE_P(Rows, Texture2DGLAlignment,
                         mosaic_params::Values(GLAlignmentCase{PF::RGB888, 3, 1}, GLAlignmentCase{PF::RGBA8888, 4, 8},
                                           GLAlignmentCase{PF::RGB565, 2, 4}));

// --- one-level uploads ---

TEST_F(TexturesGLTest, InitWithDataRecordsSizeFormatAndTheDirectDrawProgram) {
    // 3 x 2 pixels of 4 bytes, 24 in all. The content size passed below is 100 x 100 on purpose,
    // so a reported 3 x 2 can come only from the pixel dimensions.
    std::vector<unsigned char> bytes(3 * 2 * 4, 0xFF);
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(bytes.data(), static_cast<ssize_t>(bytes.size()), PF::RGBA8888, 3, 2,
                                      Size(100, 100)));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_TRUE(glIsTexture(texture->getName()));
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_TRUE(texture->getContentSizeInPixels().equals(Size(3, 2))) << "the content-size argument is not used";
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_STREQ(texture->getStringForFormat(), "RGBA8888");
    ASSERT_NE(texture->getGLProgram(), nullptr);
    // Compares pointers: the texture has to use the program held by the shared cache, not an equal
    // copy.
    EXPECT_EQ(texture->getGLProgram(),
              GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE));
    const std::string expected = "<Texture2D | Name = " + std::to_string(texture->getName()) +
                                 " | Dimensions = 3 x 2 | Coordinates = (1.00, 1.00)>";
    EXPECT_EQ(texture->getDescription(), expected);

    // Copied before the release, because getName() returns 0 afterwards and the old name is needed
    // to ask GL whether the object is gone.
    const GLuint name = texture->getName();
    texture->releaseGLTexture();
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_FALSE(glIsTexture(name));
    texture->release();
}

TEST_F(TexturesGLTest, ReuploadReplacesTheOldGLTexture) {
    // 64 bytes, exactly one 4x4 RGBA8888 level.
    std::vector<unsigned char> bytes(4 * 4 * 4, 0);
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(bytes.data(), 64, PF::RGBA8888, 4, 4, Size(4, 4)));
    const GLuint first = texture->getName();
    ASSERT_TRUE(texture->initWithData(bytes.data(), 64, PF::RGBA8888, 4, 4, Size(4, 4)));
    // GL may hand a freed name out again. If both uploads get name 7, a live 7 is the new texture
    // and passes; if the second gets 8 while 7 is still live, the old texture leaked and the check
    // fails.
    EXPECT_FALSE(glIsTexture(first) && first != texture->getName()) << "the first texture was not deleted";
    texture->release();
}

TEST_F(TexturesGLTest, ALevelShorterThanItsPixelsIsRefusedButNullDataReservesStorage) {
    // 63 bytes, one short of the 64 that a 4x4 RGBA8888 level needs.
    std::vector<unsigned char> bytes(4 * 4 * 4 - 1, 0);
    Texture2D* texture = new Texture2D();
    EXPECT_FALSE(texture->initWithData(bytes.data(), static_cast<ssize_t>(bytes.size()), PF::RGBA8888, 4, 4,
                                       Size(4, 4)));
    // A refused upload leaves the size at 0 and the object usable; the next call initialises the
    // same texture.
    EXPECT_EQ(texture->getPixelsWide(), 0);
    // Null data with length 0 is exempt from the length check. GL then allocates the level with
    // undefined contents, to be filled later.
    EXPECT_TRUE(texture->initWithData(nullptr, 0, PF::RGBA8888, 4, 4, Size(4, 4)));
    EXPECT_EQ(texture->getPixelsWide(), 4);
    texture->release();
}

struct RefusedUploadCase {
    const char* what;
    PF format;
    // At most 1 in the table, since the test passes the address of a single MipmapInfo.
    int levels;
};

std::ostream& operator<<(std::ostream& os, const RefusedUploadCase& c) { return os << c.what; }

class Texture2DRefusedUploads : public TexturesGLTest, public ::testing::WithParamInterface<RefusedUploadCase> {};

// A refused upload has to leave the texture as if nothing was tried: no GL name and the format
// still AUTO.
TEST_P(Texture2DRefusedUploads, FailWithoutAGLName) {
    const RefusedUploadCase& c = GetParam();
    // Refusal of PVRTC depends on the driver, so the case means nothing where the format is
    // supported.
    if (c.format == PF::PVRTC4 && Configuration::getInstance()->supportsPVRTC())
        GTEST_SKIP() << "this driver samples PVRTC";
    // 256 bytes is what 8x8 RGBA8888 needs, so the case without levels is refused for its count
    // and not for short data.
    std::vector<unsigned char> bytes(256, 0);
    MipmapInfo level;
    level.address = bytes.data();
    level.len = static_cast<int>(bytes.size());
    Texture2D* texture = new Texture2D();
    EXPECT_FALSE(texture->initWithMipmaps(&level, c.levels, c.format, 8, 8));
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelFormat(), PF::AUTO);
    texture->release();
}

INSTANTIATE_TEST_SUITE_P(Cases, Texture2DRefusedUploads,
                         mosaic_params::Values(RefusedUploadCase{"no levels", PF::RGBA8888, 0},
                                           RefusedUploadCase{"ETC has no table entry", PF::ETC, 1},
                                           RefusedUploadCase{"AUTO has no table entry", PF::AUTO, 1},
                                           RefusedUploadCase{"PVRTC without compressed support", PF::PVRTC4, 1}));

// --- from images: the default alpha pixel format decides the upload ---

struct ImageFormatCase {
    const char* what;
    // PNG colour type: 2 is RGB with three bytes per pixel, 0 is greyscale with one. The length of
    // pixel has to match.
    int colorType;
    std::vector<unsigned char> pixel;  // one source pixel, repeated 2x2
    // Handed to setDefaultAlphaPixelFormat. AUTO keeps the format the image was decoded to, as the
    // RGB888 and I8 rows show.
    PF defaultFormat;
    PF textureFormat;
    std::vector<unsigned char> seen;   // RGBA read back after drawing
};

std::ostream& operator<<(std::ostream& os, const ImageFormatCase& c) { return os << c.what; }

class Texture2DFromImage : public TexturesGLTest, public ::testing::WithParamInterface<ImageFormatCase> {};

// Follows one colour from a PNG through decoding, format conversion and upload to the pixel on the
// surface, checking the chosen format on the way.
TEST_P(Texture2DFromImage, ConvertsToTheWantedFormatAndShowsTheColour) {
    const ImageFormatCase& c = GetParam();
    // A static setting read during initWithImage, so it has to be in place before the texture is
    // initialised.
    Texture2D::setDefaultAlphaPixelFormat(c.defaultFormat);
    std::vector<unsigned char> pixels;
    // Four equal pixels make a solid 2x2 image, so linear filtering between texels cannot shift
    // the colour read back.
    for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
    // Per process: cases of one colour type run side by side with other pixels.
    Image* image = texture2DGLLoadPng(std::string("tex2d_") + std::to_string(c.colorType) + "_" +
                                          std::to_string(getpid()) + ".png",
                                      2, 2, c.colorType, pixels);
    ASSERT_NE(image, nullptr);

    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getPixelFormat(), c.textureFormat);
    EXPECT_EQ(texture->getPath(), image->getFilePath());
    EXPECT_EQ(texture->hasPremultipliedAlpha(), image->hasPremultipliedAlpha());

    texture2DGLDrawFullScreen(texture);
    const std::vector<unsigned char> seen = gl->pixel(32, 32);
    // One step of tolerance covers rounding in conversion and sampling.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], c.seen[i], 1) << "channel " << i;
    texture->release();
    image->release();
}

// The RGBA4444 row uses 255 and 0 because both survive four bits: 255 becomes 15 and expands back
// to 255.
INSTANTIATE_TEST_SUITE_P(
    Formats, Texture2DFromImage,
    mosaic_params::Values(
        ImageFormatCase{"RGB to RGBA8888", 2, {255, 0, 0}, PF::RGBA8888, PF::RGBA8888, {255, 0, 0, 255}},
        ImageFormatCase{"grey to RGBA8888", 0, {200}, PF::RGBA8888, PF::RGBA8888, {200, 200, 200, 255}},
        ImageFormatCase{"RGB kept with AUTO", 2, {0, 255, 0}, PF::AUTO, PF::RGB888, {0, 255, 0, 255}},
        ImageFormatCase{"grey kept with AUTO", 0, {200}, PF::AUTO, PF::I8, {200, 200, 200, 255}},
        ImageFormatCase{"RGB to RGBA4444", 2, {255, 0, 0}, PF::RGBA4444, PF::RGBA4444, {255, 0, 0, 255}}));

TEST_F(TexturesGLTest, ImageLargerThanTheMaximumTextureSizeIsRefused) {
    Image* image = new Image();
    std::vector<unsigned char> pixels(2 * 2 * 4, 0xFF);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 2, 2, 8, false));
    Configuration::GPUInfo info;
    // A limit of 1 is below the 2x2 image, so the size check has to refuse it before any GL name
    // is created.
    info.maxTextureSize = 1;
    Configuration::getInstance()->applyGPUInfo(info);
    Texture2D* texture = new Texture2D();
    EXPECT_FALSE(texture->initWithImage(image));
    EXPECT_EQ(texture->getName(), 0u);
    texture->release();
    image->release();
    Texture2D* empty = new Texture2D();
    EXPECT_FALSE(empty->initWithImage(nullptr));
    empty->release();
}

TEST_F(TexturesGLTest, AFailedGLUploadIsReportedAsAFailure) {
    // The configuration is told of a larger limit than the driver has, so the
    // size check passes and GL itself rejects the upload.
    GLint driverMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverMax);
    ASSERT_GT(driverMax, 0);
    // Bounds the buffer below: at the cut-off, 32769 pixels of 4 bytes take about 128 KB.
    if (driverMax > 32768) GTEST_SKIP() << "driver limit too large for a cheap oversized image";
    Configuration::GPUInfo info;
    info.maxTextureSize = INT_MAX;
    Configuration::getInstance()->applyGPUInfo(info);

    // One pixel past the driver's limit and one row high, the cheapest size GL has to reject. A
    // limit of 16384 gives 16385 pixels, or 65540 bytes.
    const int width = driverMax + 1;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * 4, 0xFF);
    Image* image = new Image();
    // If the image itself refuses the width, GL is not reached and there is nothing to test. The
    // image is released first because GTEST_SKIP returns from the test.
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, 1, 8, false)) {
        image->release();
        GTEST_SKIP() << "the image refuses a width of " << width;
    }
    Texture2D* texture = new Texture2D();
    EXPECT_FALSE(texture->initWithImage(image));
    texture->release();
    image->release();
}

TEST_F(TexturesGLTest, UpdateWithDataReplacesARectangleOfLevelZero) {
    std::vector<unsigned char> red = testing::texturesSolidRGBA(2, 2, 255, 0, 0, 255);
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(red.data(), static_cast<ssize_t>(red.size()), PF::RGBA8888, 2, 2, Size(2, 2)));
    // Nearest filtering keeps the four texels as hard-edged quarters; linear filtering would mix
    // red and green in the samples.
    texture->setAliasTexParameters();
    const unsigned char green[4] = {0, 255, 0, 255};
    // The arguments after the data are x, y, width and height: one texel at (1, 1).
    ASSERT_TRUE(texture->updateWithData(green, 1, 1, 1, 1));
    texture2DGLDrawFullScreen(texture);
    // Rows run from the top of the rectangle: texel (1, 1) is the bottom-right
    // quarter, texel (0, 0) the top-left.
    EXPECT_EQ(gl->pixel(48, 16), (std::vector<unsigned char>{0, 255, 0, 255}));
    EXPECT_EQ(gl->pixel(16, 48), (std::vector<unsigned char>{255, 0, 0, 255}));
    // The top-right quarter is texel (1, 0). It stays red, so the update did not spill into the
    // row above.
    EXPECT_EQ(gl->pixel(48, 48), (std::vector<unsigned char>{255, 0, 0, 255}));
    texture->release();
}

TEST_F(TexturesGLTest, DrawAtPointCoversPixelsWideTimesMaxS) {
    std::vector<unsigned char> white = testing::texturesSolidRGBA(16, 16, 255, 255, 255, 255);
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(
        texture->initWithData(white.data(), static_cast<ssize_t>(white.size()), PF::RGBA8888, 16, 16, Size(16, 16)));
    Director* director = Director::getInstance();
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // Map 0..64 pixels onto the surface.
    Mat4 projection;
    // One unit equals one pixel on the 64-pixel surface, so the point and the sizes below can be
    // read as pixels.
    Mat4::createOrthographicOffCenter(0, 64, 0, 64, -1, 1, &projection);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    texture->setMaxS(0.5f);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    texture->drawAtPoint(Vec2(10, 10));
    // Width 16 × 0.5 = 8 from x 10, height 16 from y 10.
    EXPECT_EQ(gl->pixel(11, 11)[0], 255);
    // The last covered pixel: the quad spans x 10 to 18 and y 10 to 26.
    EXPECT_EQ(gl->pixel(17, 25)[0], 255);
    // This sample and the next two lie just outside the quad: right of x 18, above y 26 and left
    // of x 10.
    EXPECT_EQ(gl->pixel(19, 11)[0], 0);
    EXPECT_EQ(gl->pixel(11, 27)[0], 0);
    EXPECT_EQ(gl->pixel(9, 11)[0], 0);
    texture->release();
}

TEST_F(TexturesGLTest, FilteringChangesReachGLOnlyWhenTheModeChanges) {
    std::vector<unsigned char> bytes(16, 0);
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(bytes.data(), 16, PF::RGBA8888, 2, 2, Size(2, 2)));
    // Created after the upload, so filter calls made while initialising are not counted.
    GLCallRecorder recorder;
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(recorder.count("glTexParameteri"), 0u) << "already antialiased";
    texture->setAliasTexParameters();
    // The repeated call has to send nothing: the two calls counted below are the minification and
    // magnification filters of the first one.
    texture->setAliasTexParameters();
    const auto calls = recorder.named("glTexParameteri");
    ASSERT_EQ(calls.size(), 2u) << recorder.dump();
    EXPECT_EQ(calls[0].args, (std::vector<long long>{GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST}));
    EXPECT_EQ(calls[1].args, (std::vector<long long>{GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST}));

    recorder.clear();
    texture->generateMipmap();
    EXPECT_TRUE(texture->hasMipmaps());
    // No clear since generateMipmap, so the two calls counted cover both steps. With mipmaps
    // present, the minification filter becomes the mipmapped one instead of GL_LINEAR.
    texture->setAntiAliasTexParameters();
    const auto mipCalls = recorder.named("glTexParameteri");
    ASSERT_EQ(mipCalls.size(), 2u);
    EXPECT_EQ(mipCalls[0].args[2], GL_LINEAR_MIPMAP_NEAREST);

    recorder.clear();
    // Two filters and two wrap modes, sent as four calls. The 2x2 size matters, as OpenGL ES 2
    // supports repeating only for power-of-two textures.
    texture->setTexParameters({GL_NEAREST, GL_LINEAR, GL_REPEAT, GL_MIRRORED_REPEAT});
    EXPECT_EQ(recorder.count("glTexParameteri"), 4u);
    texture->release();
}

TEST_F(TexturesGLTest, TextRendersIntoATextureInTheDefaultFormat) {
    Texture2D* texture = new Texture2D();
    // Empty and null text are refused without spoiling the object, which then takes real text.
    EXPECT_FALSE(texture->initWithString("", "DejaVu Sans", 16));
    EXPECT_FALSE(texture->initWithString(nullptr, "DejaVu Sans", 16));
    ASSERT_TRUE(texture->initWithString("Hi", "DejaVu Sans", 16));
    // Exact sizes depend on the font and its rasteriser, so the test asks just for a non-empty
    // texture.
    EXPECT_GT(texture->getPixelsWide(), 0);
    EXPECT_GT(texture->getPixelsHigh(), 0);
    EXPECT_EQ(texture->getPixelFormat(), PF::RGBA8888);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    // The new default applies to textures made from here on, so a second texture is needed to see
    // the conversion.
    Texture2D::setDefaultAlphaPixelFormat(PF::RGBA4444);
    Texture2D* converted = new Texture2D();
    ASSERT_TRUE(converted->initWithString("Hi", "DejaVu Sans", 16));
    EXPECT_EQ(converted->getPixelFormat(), PF::RGBA4444);
    converted->release();
    texture->release();
}

}  // namespace texture2_dgl_test
}  // namespace mosaic
