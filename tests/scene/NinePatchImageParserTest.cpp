// Nine-patch marker scanning over decoded RGBA pixels.

#include <gtest/gtest.h>

#include <cmath>

#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/scene/NinePatchImageParser.h"

namespace mosaic {
namespace nine_patch_image_parser_test {

// An RGBA image, transparent except for the listed opaque pixels.
Image* ninePatchTestImage(int width, int height, const std::vector<std::pair<int, int>>& opaque) {
    // Four bytes per pixel, all zero, so a pixel that is not listed keeps alpha 0. The cast makes
    // the product run in size_t rather than int.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
    // Sets just the alpha byte, the fourth of the pixel. In an image 10 wide, pixel (3, 0) writes
    // index (0 * 10 + 3) * 4 + 3 = 15. The index is used directly, so a case must list pixels
    // inside its image.
    for (const auto& p : opaque) pixels[(static_cast<size_t>(p.second) * width + p.first) * 4 + 3] = 255;
    // The caller owns the one reference this creates and must release it.
    Image* image = new Image();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8, false));
    return image;
}

// Both ends are included: (0, 3, 5) gives x 3, 4 and 5 on row 0.
std::vector<std::pair<int, int>> ninePatchTestRow(int y, int x0, int x1) {
    std::vector<std::pair<int, int>> out;
    for (int x = x0; x <= x1; ++x) out.emplace_back(x, y);
    return out;
}

// Takes x first, where the row helper takes y first. Both ends are included, so (5, 1, 1) is a
// single pixel.
std::vector<std::pair<int, int>> ninePatchTestColumn(int x, int y0, int y1) {
    std::vector<std::pair<int, int>> out;
    for (int y = y0; y <= y1; ++y) out.emplace_back(x, y);
    return out;
}

// The frame is given in image pixels, the expected insets in points, that is pixels divided by the
// content scale. For a rotated case the frame keeps its unrotated width and height.
struct NinePatchCase {
    const char* what;
    int width;
    int height;
    std::vector<std::pair<int, int>> opaque;
    Rect frame;
    bool rotated;
    float scale;
    Rect insets;
};

// GoogleTest prints the parameter with this, so a failing case shows its description instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const NinePatchCase& c) { return os << c.what; }

std::vector<std::pair<int, int>> ninePatchTestJoin(std::vector<std::pair<int, int>> a,
                                                   const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class NinePatchParserTable : public ::testing::TestWithParam<NinePatchCase> {
protected:
    // The content scale belongs to the shared Director, so it goes back to 1 here, also after a
    // failed case. Otherwise the case at scale 2 would halve the insets expected by later tests.
    void TearDown() override {
        if (Director* director = Director::peekInstance()) director->setContentScaleFactor(1.0f);
    }
};

TEST_P(NinePatchParserTable, GivesTheCapInsetsInPoints) {
    const NinePatchCase& c = GetParam();
    // Must be set before parsing, because the result depends on it: the same markers give a width
    // of 3 at scale 1 and 1.5 at scale 2.
    Director::getInstance()->setContentScaleFactor(c.scale);
    Image* image = ninePatchTestImage(c.width, c.height, c.opaque);
    NinePatchImageParser parser(image, c.frame, c.rotated);
    const Rect insets = parser.parseCapInsets();
    EXPECT_TRUE(insets.equals(c.insets)) << insets.origin.x << "," << insets.origin.y << " " << insets.size.width
                                         << "x" << insets.size.height;
    image->release();
}

// Marker runs count from their first opaque pixel to the first clear one after it. The row covers
// x 3 to 5, so it starts at 3 and ends at 6, width 3; the column covers y 2 to 7, so it starts at
// 2 and ends at 8, height 6.
const auto ninePatchTestBorder = ninePatchTestJoin(ninePatchTestRow(0, 3, 5), ninePatchTestColumn(0, 2, 7));

// Insets are relative to the frame: in the sheet case the row starts at x 6 in a frame at x 4,
// giving 2. In the rotated case the axes swap, so the one-pixel column gives width 1 and the
// two-pixel row gives height 2. A run that never closes has end 0, hence 0 - 2 = -2. Frames that
// do not fit the image must give a zero rect.
INSTANTIATE_TEST_SUITE_P(
    Images, NinePatchParserTable,
    mosaic_params::Values(
        NinePatchCase{"whole image", 10, 10, ninePatchTestBorder, Rect(0, 0, 10, 10), false, 1.0f, Rect(3, 2, 3, 6)},
        NinePatchCase{"content scale 2", 10, 10, ninePatchTestBorder, Rect(0, 0, 10, 10), false, 2.0f,
                      Rect(1.5f, 1, 1.5f, 3)},
        NinePatchCase{"no markers", 10, 10, {}, Rect(0, 0, 10, 10), false, 1.0f, Rect(0, 0, 0, 0)},
        // Runs reaching the end of their line never close: end 0.
        NinePatchCase{"runs to the edge", 6, 6,
                      ninePatchTestJoin(ninePatchTestRow(0, 2, 5), ninePatchTestColumn(0, 3, 5)), Rect(0, 0, 6, 6),
                      false, 1.0f, Rect(2, 3, -2, -3)},
        NinePatchCase{"frame inside a sheet", 12, 12,
                      ninePatchTestJoin(ninePatchTestRow(4, 6, 7), ninePatchTestColumn(4, 5, 6)), Rect(4, 4, 6, 6),
                      false, 1.0f, Rect(2, 1, 2, 2)},
        // Stored rotated: a 4 x 6 frame occupies 6 columns and 4 rows.
        NinePatchCase{"rotated frame", 6, 4,
                      ninePatchTestJoin(ninePatchTestRow(0, 1, 2), ninePatchTestColumn(5, 1, 1)), Rect(0, 0, 4, 6),
                      true, 1.0f, Rect(2, 3, 1, 2)},
        NinePatchCase{"frame outside the image", 4, 4, ninePatchTestRow(0, 1, 2), Rect(2, 2, 4, 4), false, 1.0f,
                      Rect(0, 0, 0, 0)},
        // Frames from a hostile sheet: an origin whose int sum with the width
        // would wrap, and values no int holds.
        NinePatchCase{"origin plus width wraps", 10, 10, ninePatchTestBorder, Rect(2147483520.0f, 0, 1000, 4), false,
                      1.0f, Rect(0, 0, 0, 0)},
        NinePatchCase{"origin beyond int", 10, 10, ninePatchTestBorder, Rect(3e9f, 0, 4, 4), false, 1.0f,
                      Rect(0, 0, 0, 0)},
        NinePatchCase{"infinite origin", 10, 10, ninePatchTestBorder, Rect(INFINITY, 0, 4, 4), false, 1.0f,
                      Rect(0, 0, 0, 0)},
        NinePatchCase{"NaN height", 10, 10, ninePatchTestBorder, Rect(0, 0, 4, NAN), false, 1.0f, Rect(0, 0, 0, 0)},
        NinePatchCase{"width beyond int", 10, 10, ninePatchTestBorder, Rect(0, 0, 1e10f, 4), false, 1.0f,
                      Rect(0, 0, 0, 0)},
        NinePatchCase{"negative origin", 10, 10, ninePatchTestBorder, Rect(-1, 0, 4, 4), false, 1.0f,
                      Rect(0, 0, 0, 0)}));

struct NinePatchSuffixCase {
    std::string path;
    bool nine;
};

std::ostream& operator<<(std::ostream& os, const NinePatchSuffixCase& c) { return os << '"' << c.path << '"'; }

class NinePatchSuffix : public ::testing::TestWithParam<NinePatchSuffixCase> {};

// The function gets a path string and no image, so none of these files has to exist.
TEST_P(NinePatchSuffix, IsRecognisedFromTheNameAlone) {
    EXPECT_EQ(NinePatchImageParser::hasNinePatchSuffix(GetParam().path), GetParam().nine) << GetParam().path;
}

// The match is case-sensitive, must sit at the very end of the path and needs something before it,
// which is why a bare ".9.png" is refused.
INSTANTIATE_TEST_SUITE_P(Names, NinePatchSuffix,
                         mosaic_params::Values(NinePatchSuffixCase{"button.9.png", true},
                                           NinePatchSuffixCase{"ui/a.9.png", true},
                                           NinePatchSuffixCase{"x.9.png", true},
                                           NinePatchSuffixCase{".9.png", false},
                                           NinePatchSuffixCase{"button.png", false},
                                           NinePatchSuffixCase{"button.9.PNG", false},
                                           NinePatchSuffixCase{"button.9.png.bak", false}));

}  // namespace nine_patch_image_parser_test
}  // namespace mosaic
