// The component scripts of the fixtures, hostile ones included, translated
// and played for a fixed number of steps: nothing crashes, nothing becomes
// not-a-number, and the well-formed ones emit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ComponentTestSupport.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace {

// Loads a component script by file name, counts its techniques and steps each of them directly for
// 40 frames of 0.05 s, two seconds in all, with no scene or renderer. Each row states how many
// techniques the file must yield and whether a particle may ever appear.
std::string fixture(const char* name) {
    return FileUtils::getInstance()->getStringFromFile(std::string(MOSAIC_FIXTURES_DIR) + "/particle3d-components/" +
                                                       name);
}

struct FixtureCase {
    const char* file;
    size_t techniques;
    bool emits;
};

class ComponentFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ComponentFixtureTest, PlaysHeadless) {
    const std::string text = fixture(GetParam().file);
    // Stops on a file that is missing or empty, which would otherwise look like a script with no
    // techniques.
    ASSERT_FALSE(text.empty());
    testing::ScriptSystem script(text);
    // technique() gives null past the last index, which ends the count.
    size_t techniques = 0;
    while (script.technique(techniques)) ++techniques;
    EXPECT_EQ(techniques, GetParam().techniques);
    script.root->startParticleSystem();
    // The highest count is kept, since particles may have expired by the last frame.
    int peak = 0;
    for (int frame = 0; frame < 40; ++frame) {
        for (size_t i = 0; i < techniques; ++i) {
            PUParticleSystem3D* technique = script.technique(i);
            technique->update(0.05f);
            peak = std::max(peak, technique->getAliveParticleCount());
            for (PUParticle3D* p : testing::liveParticles(technique)) {
                ASSERT_TRUE(std::isfinite(p->position.x) && std::isfinite(p->position.y) &&
                            std::isfinite(p->position.z))
                    << GetParam().file << " frame " << frame;
            }
        }
    }
    // Works both ways: a row marked false fails if anything is emitted.
    EXPECT_EQ(peak > 0, GetParam().emits);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ComponentFixtureTest,
                         mosaic_params::Values(FixtureCase{"emitters_affectors.pu", 1, true},
                                           FixtureCase{"observers_handlers.pu", 2, true},
                                           FixtureCase{"hostile_values.pu", 1, true},
                                           FixtureCase{"hostile_truncated.pu", 1, false}));

}  // namespace
}  // namespace mosaic
