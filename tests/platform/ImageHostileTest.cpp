#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Image.h"

namespace image_hostile_test {

std::vector<unsigned char> imageHostileFixture(const std::string& name) {
    std::ifstream in(std::string(MOSAIC_FIXTURES_DIR) + "/images/hostile/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    ::testing::Values(
        // Scan data that stops at a marker: libjpeg pads the rest and warns.
        "jpeg_64_hit_marker.jpg", "jpeg_16384_truncated.jpg",
        // The same stream cut at the end of the data.
        "jpeg_64_cut_eof.jpg",
        // 16384 x 16384 headers with almost no data behind them.
        "png_16384_truncated.png", "webp_16384_truncated.webp", "tiff_16384_empty_strip.tif"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        for (char& c : name) {
            if (c == '.') c = '_';
        }
        return name;
    });

}  // namespace image_hostile_test
