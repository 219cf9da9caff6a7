#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Image.h"

namespace image_hostile_test {

std::vector<unsigned char> imageFixtureBytes(const std::string& name) {
    std::ifstream in(std::string(MOSAIC_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> imageHostileFixture(const std::string& name) { return imageFixtureBytes("hostile/" + name); }

std::string imageFixtureTestName(const char* file) {
    std::string name = file;
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

// The small sound files beside the hostile ones (they also seed the image
// fuzzing): each decodes to its 8 x 8 pixels.
class ImageSeedFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ImageSeedFileTest, DecodesToEightByEight) {
    const std::vector<unsigned char> bytes = imageFixtureBytes(GetParam());
    ASSERT_FALSE(bytes.empty()) << GetParam();
    mosaic::Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
    EXPECT_EQ(image.getWidth(), 8);
    EXPECT_EQ(image.getHeight(), 8);
    EXPECT_NE(image.getData(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ImageSeeds, ImageSeedFileTest,
                         mosaic_params::Values("gradient.jpg", "gradient_progressive.jpg", "gray.jpg", "gradient.pkm",
                                           "gradient.tga", "gradient.tif", "gradient_atc.ktx", "gradient_dxt1.dds",
                                           "gradient_etc1.pvr", "gradient_pvrtc4.pvr",
                                           "gradient_lossless.webp", "gradient_lossy.webp", "gradient_rgb.png",
                                           "gradient_rgba.png"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return imageFixtureTestName(info.param);
                         });

// The largest image a decoder allocates for is a setting: the same seed files
// are refused once their 64 pixels exceed it, before any decoding.
class ImageMaxPixelsTest : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { mosaic::Image::setMaxDecodePixels(0); }
};

TEST_P(ImageMaxPixelsTest, HeadersBeyondTheSettingAreRefused) {
    const std::vector<unsigned char> bytes = imageFixtureBytes(GetParam());
    ASSERT_FALSE(bytes.empty()) << GetParam();
    EXPECT_EQ(mosaic::Image::getMaxDecodePixels(), 8192LL * 8192LL);
    mosaic::Image::setMaxDecodePixels(63);
    mosaic::Image refused;
    EXPECT_FALSE(refused.initWithImageData(bytes.data(), ssize_t(bytes.size())));
    EXPECT_EQ(refused.getData(), nullptr);
    mosaic::Image::setMaxDecodePixels(64);
    mosaic::Image taken;
    EXPECT_TRUE(taken.initWithImageData(bytes.data(), ssize_t(bytes.size())));
}

INSTANTIATE_TEST_SUITE_P(Decoders, ImageMaxPixelsTest,
                         mosaic_params::Values("gradient.jpg", "gradient.tif", "gradient_lossless.webp",
                                           "gradient_lossy.webp", "gradient_rgba.png"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return imageFixtureTestName(info.param);
                         });

class ImageHostileFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ImageHostileFileTest, DecodeFailsAndKeepsNoPixels) {
    const std::vector<unsigned char> bytes = imageHostileFixture(GetParam());
    ASSERT_FALSE(bytes.empty()) << GetParam();
    mosaic::Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getDataLen(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ImageHostile, ImageHostileFileTest,
    mosaic_params::Values(
        // Scan data that stops at a marker: libjpeg pads the rest and warns.
        "jpeg_64_hit_marker.jpg", "jpeg_16384_truncated.jpg",
        // The same stream cut at the end of the data.
        "jpeg_64_cut_eof.jpg",
        // 16384 x 16384 headers with almost no data behind them.
        "png_16384_truncated.png", "webp_16384_truncated.webp", "tiff_16384_empty_strip.tif",
        // Below the pixel maximum, with the same 13 bytes of stream.
        "webp_8000_truncated.webp"),
    [](const ::testing::TestParamInfo<const char*>& info) { return imageFixtureTestName(info.param); });

// WebP packs pixels too well for a bytes-per-pixel bound, so a header that
// claims far more image than its bytes hold is decoded at a small scale
// first: a stream that does not hold its image is refused before the full
// allocation, while plain one-colour images of 4096 x 4096 in a few hundred
// bytes still decode.
TEST(ImageWebpStreamTest, AHeaderItsStreamDoesNotHoldIsRefusedBeforeAllocation) {
    const std::vector<unsigned char> bytes = imageHostileFixture("webp_8000_truncated.webp");
    ASSERT_FALSE(bytes.empty());
    ::testing::internal::CaptureStdout();
    mosaic::Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("does not hold the 8000 x 8000 image its header claims"), std::string::npos) << printed;
    EXPECT_EQ(image.getData(), nullptr);
}

class ImageWebpSolidTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ImageWebpSolidTest, HighlyPackedImagesStillDecode) {
    const std::vector<unsigned char> bytes = imageFixtureBytes(GetParam());
    ASSERT_FALSE(bytes.empty()) << GetParam();
    ASSERT_LT(bytes.size(), size_t(4096) * 4096 * 3 / 1024) << "the fixture must be packed beyond 1024 : 1";
    mosaic::Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
    EXPECT_EQ(image.getWidth(), 4096);
    EXPECT_EQ(image.getHeight(), 4096);
    const unsigned char* last = image.getData() + image.getDataLen() - 3;
    EXPECT_NEAR(last[0], 10, 3);
    EXPECT_NEAR(last[1], 200, 3);
    EXPECT_NEAR(last[2], 30, 3);
}

INSTANTIATE_TEST_SUITE_P(Streams, ImageWebpSolidTest,
                         mosaic_params::Values("solid_4096_lossless.webp", "solid_4096_lossy.webp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return imageFixtureTestName(info.param);
                         });

}  // namespace image_hostile_test
