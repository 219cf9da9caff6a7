#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "engine/3d/Bundle3D.h"

namespace mosaic {
namespace bundle3_d_test {

// Four vertices of 5 floats (position + 2 extra), 20 bytes each.
std::vector<float> bundle3DTestVertices() {
    return {
        0.0f,  0.0f, 0.0f, 100.0f, 100.0f,  // 0
        1.0f,  2.0f, 3.0f, 100.0f, 100.0f,  // 1
        -4.0f, 5.0f, 1.0f, 100.0f, 100.0f,  // 2
        2.0f, -1.0f, 7.0f, 100.0f, 100.0f,  // 3
    };
}

struct Bundle3DBoxCase {
    const char* name;
    std::vector<unsigned short> indices;
    Vec3 min;
    Vec3 max;
};

// Test names in the listing, not object bytes.
void PrintTo(const Bundle3DBoxCase& c, std::ostream* os) { *os << c.name; }

class Bundle3DCalculateAABBTest : public ::testing::TestWithParam<Bundle3DBoxCase> {};

TEST_P(Bundle3DCalculateAABBTest, BoxOfTheReferencedPositions) {
    const Bundle3DBoxCase& c = GetParam();
    const AABB box = Bundle3D::calculateAABB(bundle3DTestVertices(), 20, c.indices);
    EXPECT_EQ(box.min, c.min);
    EXPECT_EQ(box.max, c.max);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bundle3DCalculateAABBTest,
    mosaic_params::Values(
        Bundle3DBoxCase{"EmptyListGivesTheEmptyBox", {}, Vec3(99999, 99999, 99999), Vec3(-99999, -99999, -99999)},
        Bundle3DBoxCase{"OneIndexIsADegenerateBox", {2}, Vec3(-4, 5, 1), Vec3(-4, 5, 1)},
        // Only vertices 1 and 3: the extra floats and the unreferenced vertices stay out.
        Bundle3DBoxCase{"OnlyReferencedVertices", {1, 3, 1}, Vec3(1, -1, 3), Vec3(2, 2, 7)},
        Bundle3DBoxCase{"AllVertices", {0, 1, 2, 3}, Vec3(-4, -1, 0), Vec3(2, 5, 7)},
        // An index past the vertex count must not be read.
        Bundle3DBoxCase{"IndicesPastTheEndAreSkipped", {0, 1, 4, 65535}, Vec3(0, 0, 0), Vec3(1, 2, 3)}),
    [](const ::testing::TestParamInfo<Bundle3DBoxCase>& info) { return info.param.name; });

TEST(Bundle3DTest, ThePositionMustFitWhollyInsideTheArray) {
    // Vertex 1 would start at float 5 of a 7-float array: only two floats left.
    const std::vector<float> vertices = {1, 1, 1, 0, 0, 9, 9};
    const AABB box = Bundle3D::calculateAABB(vertices, 20, {0, 1});
    EXPECT_EQ(box.min, Vec3(1, 1, 1));
    EXPECT_EQ(box.max, Vec3(1, 1, 1));
}

}  // namespace bundle3_d_test
}  // namespace mosaic
