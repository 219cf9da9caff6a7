#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/DistanceFieldTransform.h"
#include "engine/scene/FontFreeType.h"

namespace mosaic {
namespace distance_field_transform_test {

struct DistanceFieldRun {
    std::vector<double> distance;
    std::vector<int16_t> offsetX;
    std::vector<int16_t> offsetY;
};

DistanceFieldRun distanceFieldRun(const std::vector<double>& image, int width, int height) {
    std::vector<double> gx(image.size(), 0.0);
    std::vector<double> gy(image.size(), 0.0);
    DistanceFieldRun run;
    run.distance.assign(image.size(), -1.0);
    run.offsetX.assign(image.size(), 77);
    run.offsetY.assign(image.size(), 77);
    computeGradient(image.data(), width, height, gx.data(), gy.data());
    distanceTransform(image.data(), gx.data(), gy.data(), width, height, run.offsetX.data(), run.offsetY.data(),
                      run.distance.data());
    return run;
}

TEST(DistanceFieldTransform, SinglePixelGivesHalfDiagonalAndOneAndAHalf) {
    std::vector<double> image(25, 0.0);
    image[2 * 5 + 2] = 1.0;
    const DistanceFieldRun run = distanceFieldRun(image, 5, 5);
    auto at = [&](int x, int y) { return run.distance[size_t(y * 5 + x)]; };
    EXPECT_DOUBLE_EQ(at(2, 2), 0.0);
    for (auto p : {std::make_pair(1, 2), std::make_pair(3, 2), std::make_pair(2, 1), std::make_pair(2, 3)})
        EXPECT_NEAR(at(p.first, p.second), 0.5, 1e-9) << p.first << "," << p.second;
    for (auto p : {std::make_pair(1, 1), std::make_pair(3, 1), std::make_pair(1, 3), std::make_pair(3, 3)})
        EXPECT_NEAR(at(p.first, p.second), std::sqrt(2.0) / 2, 1e-6) << p.first << "," << p.second;
    for (auto p : {std::make_pair(0, 2), std::make_pair(4, 2), std::make_pair(2, 0), std::make_pair(2, 4)})
        EXPECT_NEAR(at(p.first, p.second), 1.5, 1e-9) << p.first << "," << p.second;
    // The offsets lead back to the covered pixel.
    EXPECT_EQ(run.offsetX[size_t(2 * 5 + 4)], 2);
    EXPECT_EQ(run.offsetY[size_t(2 * 5 + 4)], 0);
    EXPECT_EQ(run.offsetY[size_t(0 * 5 + 2)], -2);
}

struct DistanceFieldUniformCase {
    const char* name;
    double coverage;
    double expected;
};

class DistanceFieldUniform : public ::testing::TestWithParam<DistanceFieldUniformCase> {};

TEST_P(DistanceFieldUniform, FillsEveryPixelAndLeavesOffsetsZero) {
    const auto& param = GetParam();
    const std::vector<double> image(6 * 4, param.coverage);
    const DistanceFieldRun run = distanceFieldRun(image, 6, 4);
    for (size_t i = 0; i < image.size(); ++i) {
        EXPECT_DOUBLE_EQ(run.distance[i], param.expected) << i;
        EXPECT_EQ(run.offsetX[i], 0);
        EXPECT_EQ(run.offsetY[i], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, DistanceFieldUniform,
                         mosaic_params::Values(DistanceFieldUniformCase{"empty", 0.0, 1000000.0},
                                           DistanceFieldUniformCase{"full", 1.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DistanceFieldTransform, EdgeDistanceEstimates) {
    // A horizontal gradient and half coverage: the edge runs through the centre.
    EXPECT_DOUBLE_EQ(edgeDistance(1.0, 0.0, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(edgeDistance(0.0, 1.0, 0.25), 0.25);
    // Symmetric in sign and in exchanging the axes.
    EXPECT_NEAR(edgeDistance(0.6, 0.8, 0.1), edgeDistance(-0.8, 0.6, 0.1), 1e-12);
    // A diagonal edge through a quarter-covered pixel lies off the centre.
    EXPECT_GT(edgeDistance(1.0, 1.0, 0.1), 0.0);
    EXPECT_LT(edgeDistance(1.0, 1.0, 0.9), 0.0);
}

TEST(DistanceFieldTransform, GradientOnlyForInteriorEdgePixels) {
    // 3 x 3 with a half-covered centre and a covered right column.
    const std::vector<double> image = {0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1};
    std::vector<double> gx(9, 0.0), gy(9, 0.0);
    computeGradient(image.data(), 3, 3, gx.data(), gy.data());
    EXPECT_NEAR(gx[4], 1.0, 1e-9);
    EXPECT_NEAR(gy[4], 0.0, 1e-9);
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_EQ(gx[size_t(i)], 0.0) << i;

    // Narrower than 3 pixels: no gradients, and the transform still runs.
    const std::vector<double> narrow = {0, 0.5, 1, 0.5};
    std::vector<double> nx(4, 0.0), ny(4, 0.0), distance(4, 0.0);
    std::vector<int16_t> ox(4, 0), oy(4, 0);
    computeGradient(narrow.data(), 2, 2, nx.data(), ny.data());
    for (double v : nx) EXPECT_EQ(v, 0.0);
    distanceTransform(narrow.data(), nx.data(), ny.data(), 2, 2, ox.data(), oy.data(), distance.data());
    EXPECT_EQ(distance[2], 0.0);
    EXPECT_LT(distance[0], 1000000.0);
}

TEST(DistanceFieldTransform, GlyphDistanceMapHasTheSpreadOnEverySide) {
    // A 10 x 12 glyph: a fully covered block.
    std::vector<unsigned char> glyph(10 * 12, 255);
    const std::vector<unsigned char> map = FontFreeType::buildDistanceMap(glyph.data(), 10, 12);
    ASSERT_EQ(map.size(), 16u * 18u);
    auto at = [&](int x, int y) { return int(map[size_t(y * 16 + x)]); };
    // Inside is above 128 by 16 per pixel of depth; the corner of the margin
    // is far outside.
    EXPECT_GT(at(8, 9), 128 + 16 * 4);
    EXPECT_LT(at(0, 0), 128 - 16 * 3);
    // The glyph sits in the middle: the rows above and below mirror each other.
    EXPECT_EQ(at(8, 0), at(8, 17));
    EXPECT_EQ(at(0, 9), at(15, 9));
    // Just outside the covered block is below 128, just inside above.
    EXPECT_LT(at(8, 2), 128);
    EXPECT_GT(at(8, 3), 128);

    // Deeper than 8 pixels clamps at 255.
    std::vector<unsigned char> big(24 * 24, 255);
    const std::vector<unsigned char> bigMap = FontFreeType::buildDistanceMap(big.data(), 24, 24);
    ASSERT_EQ(bigMap.size(), 30u * 30u);
    EXPECT_EQ(bigMap[size_t(15 * 30 + 15)], 255);
}

}  // namespace distance_field_transform_test
}  // namespace mosaic
