// Hostile skeleton files from the fixtures: each read fails with a clear
// error (or drops only what is broken), never crashes.

#include <gtest/gtest.h>

#include <string>

#include "SkeletalTestSupport.h"

namespace {

using mosaic::skeletal_test::fixturePath;
using mosaic::skeletal_test::JsonRead;

struct HostileCase {
    const char* file;
    bool readsData;     // the setup data survives (only animations are dropped)
    std::string error;  // the start of the error text
};

class HostileSkeletonTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileSkeletonTest, FailsClearly) {
    const HostileCase& c = GetParam();
    JsonRead reader("{\"bones\": []}");
    spSkeletonData* data =
        spSkeletonJson_readSkeletonDataFile(reader.json, fixturePath(std::string("hostile/") + c.file).c_str());
    EXPECT_EQ(data != nullptr, c.readsData);
    if (data) {
        EXPECT_EQ(data->animationsCount, 0);
    }
    EXPECT_EQ(reader.error().substr(0, c.error.size()), c.error);
    spSkeletonData_dispose(data);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileSkeletonTest,
    mosaic_params::Values(HostileCase{"deep_nesting.json", false, "Invalid skeleton JSON: ["},
                      HostileCase{"truncated.json", false, "Invalid skeleton JSON: "},
                      HostileCase{"backslash_at_end.json", false, "Invalid skeleton JSON: "},
                      HostileCase{"huge_indices.json", false, "Triangle index out of range in: m"},
                      HostileCase{"huge_offsets.json", true, "Deformation does not fit the vertices of: m"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(HostileSkeleton, BinaryBytesAreNoSkeleton) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\rIHDR", 8);
    JsonRead read(bytes);
    EXPECT_EQ(read.data, nullptr);
    EXPECT_EQ(read.error().substr(0, 23), "Invalid skeleton JSON: ");
}

}  // namespace
