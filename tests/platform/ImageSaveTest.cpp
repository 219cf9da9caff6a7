// Image::saveToFile: PNG (with or without alpha) and JPEG, read back by
// ImageMagick and by the decoder, written atomically.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "platform/ImageTestSupport.h"

namespace mosaic {
namespace image_save_test {

using imagetest::Bytes;

// 4 × 4 straight-alpha RGBA with (200, 100, 50, 128) at the top left.
Bytes savePattern() {
    // Every value fits a byte: red reaches 190, green 215 and blue 171. Alpha is 255 where x + y
    // is odd and otherwise 64 + x * 30, so from 64 to 154. No pixel is fully transparent, which
    // would make its straight colour impossible to recover once premultiplied.
    Bytes out;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (x == 0 && y == 0) {
                out.insert(out.end(), {200, 100, 50, 128});
            } else {
                out.insert(out.end(), {uint8_t(x * 60 + 10), uint8_t(y * 70 + 5), uint8_t(90 + x * y * 9),
                                       uint8_t((x + y) % 2 ? 255 : 64 + x * 30)});
            }
        }
    return out;
}

// Directory iteration has no fixed order, so the bare file names are sorted before a test compares
// them with an exact list.
std::vector<std::string> saveListDir(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// File names are appended straight to dir, so it has to end in a separator. It also has to start
// out empty, because two tests compare its whole listing.
class ImageSaveTest : public ::testing::Test {
protected:
    void SetUp() override { dir = imagetest::scratchDir(); }

    // PNG colour type from the IHDR chunk: 2 RGB, 6 RGBA.
    static int pngColourType(const Bytes& png) { return png.size() > 25 ? png[25] : -1; }

    std::string dir;
};

TEST_F(ImageSaveTest, PngWithAlphaKeepsStraightPixels) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const Bytes pixels = savePattern();
    Image image;
    // The last argument declares the pixels as straight alpha, so saving has nothing to divide out
    // and the file must match them byte for byte.
    ASSERT_TRUE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 4, 4, 8, false));
    // The extension is matched in any case.
    const std::string path = dir + "shot.PNG";
    ASSERT_TRUE(image.saveToFile(path, false));
    const Bytes file = imagetest::readBytes(path);
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(Image::detectFormat(file.data(), ssize_t(file.size())), Image::Format::PNG);
    EXPECT_EQ(pngColourType(file), 6);
    EXPECT_EQ(imagetest::decodeWithImageMagick(dir, path), pixels);

    // And the decoder reads it back, premultiplied.
    Image back;
    ASSERT_TRUE(back.initWithImageData(file.data(), ssize_t(file.size())));
    EXPECT_EQ(back.getRenderFormat(), PixelFormat::RGBA8888);
    // The decoder scales each colour by (c * (a + 1)) >> 8. With alpha 128 that makes 200 * 129 >>
    // 8 = 100, 100 * 129 >> 8 = 50 and 50 * 129 >> 8 = 25.
    EXPECT_EQ(back.getData()[0], 100);
    EXPECT_EQ(back.getData()[1], 50);
    EXPECT_EQ(back.getData()[2], 25);
    EXPECT_EQ(back.getData()[3], 128);
}

TEST_F(ImageSaveTest, PremultipliedPixelsAreStoredStraight) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const Bytes straight = savePattern();
    Bytes premultiplied = straight;
    // Uses the decoder's own formula and leaves alpha alone, so that each colour of a pixel is
    // scaled by the same unchanged value.
    for (size_t i = 0; i < premultiplied.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            premultiplied[i + c] = uint8_t((premultiplied[i + c] * (premultiplied[i + 3] + 1)) >> 8);
    Image image;
    ASSERT_TRUE(image.initWithRawData(premultiplied.data(), ssize_t(premultiplied.size()), 4, 4, 8, true));
    const std::string path = dir + "premultiplied.png";
    ASSERT_TRUE(image.saveToFile(path, false));
    const Bytes back = imagetest::decodeWithImageMagick(dir, path);
    ASSERT_EQ(back.size(), straight.size());
    for (size_t i = 0; i < back.size(); i += 4) {
        // The allowed error grows as alpha shrinks: 2 for alpha 255, 3 for alpha 128 and 5 for
        // alpha 64, the lowest in the pattern.
        const int a = straight[i + 3];
        EXPECT_EQ(back[i + 3], a);
        // Premultiplying lost up to 256 / a of precision.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[i + c], straight[i + c], 256 / a + 1) << "byte " << i + c;
    }
    // A tighter bound than the 3 the loop grants at alpha 128: 200 was stored as 100, and 100 *
    // 255 / 128 is about 199.
    EXPECT_NEAR(back[0], 200, 1);
    EXPECT_NEAR(back[1], 100, 1);
    EXPECT_NEAR(back[2], 50, 1);
}

TEST_F(ImageSaveTest, PngToRgbDropsAlpha) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    const Bytes pixels = savePattern();
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 4, 4, 8, false));
    const std::string path = dir + "rgb.png";
    // Without the second argument saveToFile writes RGB only; the tests that keep alpha pass
    // false.
    ASSERT_TRUE(image.saveToFile(path));
    EXPECT_EQ(pngColourType(imagetest::readBytes(path)), 2);
    const Bytes back = imagetest::decodeWithImageMagick(dir, path);
    ASSERT_EQ(back.size(), pixels.size());
    for (size_t i = 0; i < back.size(); i += 4) {
        // The colours must come through as they were, neither scaled by alpha nor blended: 200
        // stays 200 although its alpha was 128. ImageMagick hands back four bytes per pixel, with
        // alpha filled in as 255.
        EXPECT_EQ(back[i], pixels[i]);
        EXPECT_EQ(back[i + 2], pixels[i + 2]);
        EXPECT_EQ(back[i + 3], 255);
    }
}

TEST_F(ImageSaveTest, JpegHasNoAlpha) {
    MOSAIC_REQUIRE_TOOL(imagetest::kConvert);
    // 8 × 8 flat colour with alpha: JPEG keeps the colour bytes only.
    Bytes pixels;
    // The very low alpha makes a mistake visible: scaled by alpha 10, the red of 30 would drop to
    // 30 * 11 >> 8 = 1, far outside the tolerance of 3 below.
    for (int i = 0; i < 64; ++i) pixels.insert(pixels.end(), {30, 140, 220, 10});
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 8, 8, 8, false));
    const std::string path = dir + "a.jpg";
    // Passing false asks for alpha to be kept, but the format cannot hold it, so the save must
    // still succeed.
    ASSERT_TRUE(image.saveToFile(path, false));
    const Bytes file = imagetest::readBytes(path);
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    const Bytes back = imagetest::decodeWithImageMagick(dir, path);
    ASSERT_EQ(back.size(), pixels.size());
    EXPECT_NEAR(back[0], 30, 3);
    EXPECT_NEAR(back[1], 140, 3);
    EXPECT_NEAR(back[2], 220, 3);
    EXPECT_EQ(back[3], 255);

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(file.data(), ssize_t(file.size())));
    EXPECT_EQ(decoded.getRenderFormat(), PixelFormat::RGB888);
}

TEST_F(ImageSaveTest, RgbImageSavesAsPngAndJpeg) {
    const std::string png = dir + "plain.png";
    // Colour type 2 at 8 bits: two RGB pixels side by side, with no alpha to keep or drop.
    imagetest::makePng(dir, png, 2, 1, 2, 8, {10, 20, 30, 40, 50, 60});
    Image image;
    ASSERT_TRUE(image.initWithImageFile(png));
    ASSERT_EQ(image.getRenderFormat(), PixelFormat::RGB888);
    ASSERT_TRUE(image.saveToFile(dir + "copy.png", false));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(dir + "copy.png"));
    EXPECT_EQ(back.getRenderFormat(), PixelFormat::RGB888);
    // PNG is lossless, so the copy must hold the same six bytes. The JPEG below is checked only by
    // its first marker byte.
    EXPECT_EQ(Bytes(back.getData(), back.getData() + back.getDataLen()), (Bytes{10, 20, 30, 40, 50, 60}));
    ASSERT_TRUE(image.saveToFile(dir + "copy.jpeg"));
    EXPECT_EQ(imagetest::readBytes(dir + "copy.jpeg")[0], 0xFF);
}

TEST_F(ImageSaveTest, ReplacesAtomicallyAndLeavesNoTemporaryFile) {
    const Bytes pixels = savePattern();
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 4, 4, 8, false));
    const std::string path = dir + "out.png";
    // The target already exists, so this save has to replace a file and not just create one.
    imagetest::writeText(path, "old contents");
    ASSERT_TRUE(image.saveToFile(path, false));
    const Bytes file = imagetest::readBytes(path);
    EXPECT_EQ(Image::detectFormat(file.data(), ssize_t(file.size())), Image::Format::PNG);
    // A temporary file left beside the target would show up as a second name here.
    EXPECT_EQ(saveListDir(dir), (std::vector<std::string>{"out.png"}));
}

TEST_F(ImageSaveTest, FailuresWriteNothing) {
    const Bytes pixels = savePattern();
    Image rgba;
    ASSERT_TRUE(rgba.initWithRawData(pixels.data(), ssize_t(pixels.size()), 4, 4, 8, false));
    // No such folder.
    EXPECT_FALSE(rgba.saveToFile(dir + "missing/shot.png", false));

    // Gray data cannot be saved as RGB rows.
    const std::string grayPng = dir + "gray.png";
    imagetest::makePng(dir, grayPng, 2, 2, 0, 8, {1, 2, 3, 4});
    Image gray;
    ASSERT_TRUE(gray.initWithImageFile(grayPng));
    ASSERT_EQ(gray.getRenderFormat(), PixelFormat::I8);
    EXPECT_FALSE(gray.saveToFile(dir + "gray-out.png"));
    EXPECT_FALSE(gray.saveToFile(dir + "gray-out.jpg"));

    Image empty;
    EXPECT_FALSE(empty.saveToFile(dir + "empty.png"));
    // Only the source picture and the script that makePng leaves behind may be here. Any output of
    // the refused saves, even an empty file, would add a name.
    EXPECT_EQ(saveListDir(dir), (std::vector<std::string>{"gray.png", "make_png.py"}));
}

}  // namespace image_save_test
}  // namespace mosaic
