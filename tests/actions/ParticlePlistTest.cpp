#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <system_error>

#include "engine/actions/ParticleSystemQuad.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "support/SceneRenderHarness.h"
#include "support/PythonTool.h"

namespace particle_plist_test {

using mosaic::ParticleSystem;
using mosaic::ParticleSystemQuad;
using mosaic::ValueMap;

// The property lists are written at test time by the fixture script (Python's
// plistlib), into a scratch folder of this process.
class ParticlePlistFiles {
public:
    static const std::string& folder() {
        static const std::string made = make();
        return made;
    }
    static std::string path(const std::string& name) { return folder() + name; }

private:
    static std::string make() {
        const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/particle-plists-" + std::to_string(getpid()) + "/";
        // A folder of an earlier process with the same id goes first; this
        // one goes when the process ends.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        static const std::string removeAtExit = dir;
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(removeAtExit, error);
        });
        const std::string command = test_python::shell() + " " + MOSAIC_FIXTURES_DIR +
                                    "/particles/make_particle_fixtures.py " + dir;
        if (std::system(command.c_str()) != 0) return "";
        return dir;
    }
};

class ParticlePlist : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        ASSERT_FALSE(ParticlePlistFiles::folder().empty()) << "the fixture script failed";
    }
    ValueMap read(const std::string& name) {
        return mosaic::FileUtils::getInstance()->getValueMapFromFile(ParticlePlistFiles::path(name));
    }
    mosaic::testing::SceneRenderHarness harness{16, 16};
};

TEST_F(ParticlePlist, EditorFileSetsEveryGravityKey) {
    ParticleSystemQuad* p = ParticleSystemQuad::create(ParticlePlistFiles::path("editor_gravity.plist"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getResourceFile(), ParticlePlistFiles::path("editor_gravity.plist"));
    EXPECT_EQ(p->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(p->getAngle(), 90);
    EXPECT_FLOAT_EQ(p->getAngleVar(), 10);
    EXPECT_FLOAT_EQ(p->getDuration(), -1);
    EXPECT_EQ(p->getStartColor(), mosaic::Color4F(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(p->getStartSize(), 16);
    EXPECT_FLOAT_EQ(p->getStartSizeVar(), 2);
    EXPECT_FLOAT_EQ(p->getEndSize(), -1);
    EXPECT_EQ(p->getPosition(), mosaic::Vec2(120, 80));
    EXPECT_EQ(p->getSourcePosition(), mosaic::Vec2(0, 0)) << "the source position keys move the node";
    EXPECT_EQ(p->getPosVar(), mosaic::Vec2(5, 6));
    EXPECT_FLOAT_EQ(p->getEndSpin(), 90);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(p->getGravity(), mosaic::Vec2(0, -30));
    EXPECT_FLOAT_EQ(p->getSpeed(), 60);
    EXPECT_FLOAT_EQ(p->getSpeedVar(), 20);
    EXPECT_FLOAT_EQ(p->getRadialAccel(), 1.5f);
    EXPECT_FLOAT_EQ(p->getRadialAccelVar(), 0.5f);
    EXPECT_FLOAT_EQ(p->getTangentialAccel(), 2.5f);
    EXPECT_FLOAT_EQ(p->getTangentialAccelVar(), 0.25f);
    EXPECT_TRUE(p->getRotationIsDir());
    EXPECT_FLOAT_EQ(p->getStartRadius(), 0) << "radius keys are not read in gravity mode";
    EXPECT_FLOAT_EQ(p->getLife(), 2);
    EXPECT_FLOAT_EQ(p->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 25);
    EXPECT_EQ(p->getYCoordFlipped(), -1);
    // The named texture is missing, so the embedded gzip PNG (4 x 4) is used.
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 4);
    // Blending as the file says; the texture set afterwards leaves it alone.
    EXPECT_EQ(p->getBlendFunc().src, 770u);
    EXPECT_EQ(p->getBlendFunc().dst, 1u);
}

TEST_F(ParticlePlist, NamedRadiusFileReadsWholeNumbersAndDefaults) {
    ParticleSystemQuad* p = ParticleSystemQuad::create(ParticlePlistFiles::path("editor_radius.plist"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getConfigName(), "ring");
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(p->getStartRadius(), 100) << "with an emitter name the radius is a whole number";
    EXPECT_FLOAT_EQ(p->getStartRadiusVar(), 3);
    EXPECT_FLOAT_EQ(p->getEndRadius(), 4);
    EXPECT_FLOAT_EQ(p->getEndRadiusVar(), 0) << "absent minRadiusVariance";
    EXPECT_FLOAT_EQ(p->getRotatePerSecond(), 45);
    EXPECT_FLOAT_EQ(p->getSpeed(), 0) << "gravity keys are not read in radius mode";
    EXPECT_EQ(p->getYCoordFlipped(), 1) << "absent yCoordFlipped";
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 2) << "the embedded zlib PNG";
}

TEST_F(ParticlePlist, UnnamedRadiusKeepsFractions) {
    ValueMap d = read("editor_radius.plist");
    d["configName"] = mosaic::Value("");
    ParticleSystemQuad* p = ParticleSystemQuad::create(d);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getStartRadius(), 100.7f);
    EXPECT_FLOAT_EQ(p->getRotatePerSecond(), 45.5f);
}

TEST_F(ParticlePlist, NamedImageWinsOverTheEmbeddedOne) {
    ValueMap d = read("editor_gravity.plist");
    d["textureFileName"] = mosaic::Value("spark.png");
    auto* p = ParticleSystemQuad::create(ParticlePlistFiles::path("editor_gravity.plist"));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->initWithDictionary(d, ParticlePlistFiles::folder()));
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 8);
}

struct ParticleTextureNameCase {
    const char* name;
    std::string textureFileName;  // "@" stands for the fixture folder
    bool withDirname;
    bool found;
};

class ParticleTextureName : public ParticlePlist, public ::testing::WithParamInterface<ParticleTextureNameCase> {};

TEST_P(ParticleTextureName, IsLookedUpBesideThePropertyList) {
    const ParticleTextureNameCase& c = GetParam();
    std::string name = c.textureFileName;
    if (name[0] == '@') name = ParticlePlistFiles::folder() + name.substr(1);
    ValueMap d = read("editor_gravity.plist");
    d.erase("textureImageData");
    d["textureFileName"] = mosaic::Value(name);
    auto* p = ParticleSystemQuad::create();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->initWithDictionary(d, c.withDirname ? ParticlePlistFiles::folder() : ""));
    EXPECT_EQ(p->getTexture() != nullptr, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ParticleTextureName,
    mosaic_params::Values(ParticleTextureNameCase{"BareName", "spark.png", true, true},
                      ParticleTextureNameCase{"OtherFolder", "somewhere/else/spark.png", true, true},
                      ParticleTextureNameCase{"SameFolder", "@spark.png", true, true},
                      ParticleTextureNameCase{"BareNameNoFolder", "spark.png", false, false},
                      ParticleTextureNameCase{"FullPathNoFolder", "@spark.png", false, true},
                      ParticleTextureNameCase{"MissingFile", "nothing-here.png", true, false}),
    [](const ::testing::TestParamInfo<ParticleTextureNameCase>& info) { return std::string(info.param.name); });

struct ParticleBadFileCase {
    const char* file;
    bool loads;
    int total;
};

class ParticleBadFile : public ParticlePlist, public ::testing::WithParamInterface<ParticleBadFileCase> {};

TEST_P(ParticleBadFile, GivesAClearResultAndNoCrash) {
    const ParticleBadFileCase& c = GetParam();
    ParticleSystemQuad* p = ParticleSystemQuad::create(ParticlePlistFiles::path(c.file));
    ASSERT_EQ(p != nullptr, c.loads);
    if (p) {
        EXPECT_EQ(p->getTotalParticles(), c.total);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParticleBadFile,
    mosaic_params::Values(ParticleBadFileCase{"bad_emitter_type.plist", false, 0},
                      ParticleBadFileCase{"hostile_inflate_bomb.plist", false, 0},
                      ParticleBadFileCase{"hostile_bad_base64.plist", false, 0},
                      ParticleBadFileCase{"hostile_truncated_gzip.plist", false, 0},
                      ParticleBadFileCase{"hostile_not_an_image.plist", false, 0},
                      // Cut to the 64 of its 16-point particles that cover
                      // the 16x16 view 64 times a frame, with a line.
                      ParticleBadFileCase{"hostile_huge_count.plist", true, 64},
                      ParticleBadFileCase{"hostile_negative_count.plist", false, 0},
                      ParticleBadFileCase{"hostile_rates_out_of_range.plist", true, 50},
                      // An unreadable file is an empty dictionary: no particles.
                      ParticleBadFileCase{"hostile_truncated_file.plist", true, 0},
                      ParticleBadFileCase{"no_such_file.plist", true, 0}),
    [](const ::testing::TestParamInfo<ParticleBadFileCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// What a file's particles cover a frame (its count times the larger of its
// start and finish particles' mean area, each at most the 16x16 view) is
// held to 64 views' worth where the file is read: past that, the particles
// that fit are kept, at the size the file states, with one line.
struct ParticleFillCase {
    const char* name;
    int count;
    float startSize;
    float startSizeVar;
    float finishSize;  // -1: the start size
    float finishSizeVar;
    int kept;
    const char* line;  // part of the one line; null when nothing is cut
};

void PrintTo(const ParticleFillCase& c, std::ostream* out) {
    *out << c.name;
}

class ParticleFill : public ParticlePlist,
                     public ::testing::WithParamInterface<ParticleFillCase> {};

TEST_P(ParticleFill, IsHeldWhereTheFileIsRead) {
    const ParticleFillCase& c = GetParam();
    ValueMap d = read("editor_gravity.plist");
    d["maxParticles"] = mosaic::Value(c.count);
    d["startParticleSize"] = mosaic::Value(c.startSize);
    d["startParticleSizeVariance"] = mosaic::Value(c.startSizeVar);
    d["finishParticleSize"] = mosaic::Value(c.finishSize);
    d["finishParticleSizeVariance"] = mosaic::Value(c.finishSizeVar);
    d.erase("textureFileName");  // the embedded image, without a line for the missing file
    ASSERT_EQ(mosaic::Director::getInstance()->getWinSize(), mosaic::Size(16, 16));
    ::testing::internal::CaptureStdout();
    ParticleSystemQuad* p = ParticleSystemQuad::create(d);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), c.kept);
    // Each particle keeps the size its file states.
    if (!std::isnan(c.startSize)) {
        EXPECT_FLOAT_EQ(p->getStartSize(), c.startSize);
    }
    if (c.line) {
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    } else {
        EXPECT_EQ(out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParticleFill,
    mosaic_params::Values(
        ParticleFillCase{"SmallEffect", 50, 2, 0, -1, 0, 50, nullptr},
        // 1,024 particles of 16 square points are 64 views of 256.
        ParticleFillCase{"AtTheMost", 1024, 4, 0, -1, 0, 1024, nullptr},
        ParticleFillCase{
            "OnePastTheMost", 1025, 4, 0, -1, 0, 1024,
            "1025 particles of 4 points would cover the 16x16 view 64 times a frame, past "
            "the most of 64 views a system's file may fill; the first 1024 are kept"},
        // Each covers the view once, however large it is said to be.
        ParticleFillCase{"LargerThanTheView", 1000, 2000, 0, -1, 0, 64,
                         "1000 particles of 2000 points would cover the 16x16 view 1000 times"},
        ParticleFillCase{"InfinitelyLarge", 100, std::numeric_limits<float>::infinity(), 0, -1, 0,
                         64, "100 particles of inf points"},
        // The larger of the start and finish sizes counts.
        ParticleFillCase{"GrowingParticles", 300, 1, 0, 8, 0, 256, "300 particles of 8 points"},
        ParticleFillCase{"ShrinkingParticles", 300, 8, 0, 1, 0, 256, "300 particles of 8 points"},
        // A size spread over -12 to 12 covers 144 / 3 square points on average.
        ParticleFillCase{"SpreadSizes", 1000, 0, 12, -1, 0, 341, "the first 341 are kept"},
        ParticleFillCase{"SpreadFinishSizes", 1000, 0, 0, 0, 12, 341, "the first 341 are kept"},
        ParticleFillCase{"NegativeSize", 1025, -4, 0, -1, 0, 1024, "the first 1024 are kept"},
        // A size that is not a number draws nothing.
        ParticleFillCase{"SizeNotANumber", 5000, std::numeric_limits<float>::quiet_NaN(), 0, -1, 0,
                         5000, nullptr},
        // Small particles within the fill still meet the most a system holds.
        ParticleFillCase{"TinyParticlesPastTheSystemsMost", 100000, 0.1f, 0, -1, 0, 65536,
                         "past the most of 65536 a system"}),
    [](const ::testing::TestParamInfo<ParticleFillCase>& info) {
        return std::string(info.param.name);
    });

// A blend factor of 1e30 and a lifespan of -1e-30 (an emission rate of
// -5e31) are held to what an integer holds: the factor saturates, and a
// negative rate has no particle due, however long the system runs.
TEST_F(ParticlePlist, NumbersBeyondIntegersAreHeldWhereTheyBecomeIntegers) {
    ParticleSystemQuad* p = ParticleSystemQuad::create(ParticlePlistFiles::path("hostile_rates_out_of_range.plist"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getBlendFunc().src, static_cast<unsigned int>(std::numeric_limits<int>::max()));
    EXPECT_LT(p->getEmissionRate(), -1e30f);
    p->onEnter();
    for (int frame = 0; frame < 10; ++frame) p->update(0.1f);
    EXPECT_EQ(p->getParticleCount(), 0);
    p->onExit();
}

TEST_F(ParticlePlist, EmptyEmbeddedDataLeavesTheSystemWithoutTexture) {
    ValueMap d = read("editor_gravity.plist");
    d["textureImageData"] = mosaic::Value("");
    ParticleSystemQuad* p = ParticleSystemQuad::create(d);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTexture(), nullptr);
}

TEST_F(ParticlePlist, MirroredFileMovesParticlesAgainstTheirVelocity) {
    ValueMap d = read("editor_gravity.plist");
    d["gravityy"] = mosaic::Value(0.0f);
    d["radialAcceleration"] = mosaic::Value(0.0f);
    d["radialAccelVariance"] = mosaic::Value(0.0f);
    d["tangentialAcceleration"] = mosaic::Value(0.0f);
    d["tangentialAccelVariance"] = mosaic::Value(0.0f);
    d["sourcePositionVariancex"] = mosaic::Value(0.0f);
    d["sourcePositionVariancey"] = mosaic::Value(0.0f);
    ParticleSystemQuad* p = ParticleSystemQuad::create(d);
    ASSERT_NE(p, nullptr);
    p->addParticles(1);
    const mosaic::ParticleData& data = p->getParticleData();
    const float dirY = data.modeA_dirY[0];
    ASSERT_GT(dirY, 0.0f) << "emitted upwards (90 +- 10 degrees)";
    p->update(0.5f);
    EXPECT_NEAR(data.posY[0], -dirY * 0.5f, 1e-3f);
}

// The fuzzer's path over the kept seeds, cut at several lengths: every
// prefix reads as some dictionary (often an empty one) and loads or fails
// cleanly.
TEST_F(ParticlePlist, SeedPrefixesLoadOrFailCleanly) {
    const char* seeds[] = {"editor_gravity.plist", "editor_radius.plist", "hostile_bad_base64.plist",
                           "hostile_truncated_gzip.plist", "hostile_not_an_image.plist"};
    for (const char* seed : seeds) {
        mosaic::Data data = mosaic::FileUtils::getInstance()->getDataFromFile(std::string(MOSAIC_FIXTURES_DIR) +
                                                                             "/particles/" + seed);
        ASSERT_FALSE(data.isNull()) << seed;
        const ssize_t size = data.getSize();
        for (int eighth = 1; eighth <= 8; ++eighth) {
            const int length = static_cast<int>(size * eighth / 8);
            ValueMap d = mosaic::FileUtils::getInstance()->getValueMapFromData(
                reinterpret_cast<const char*>(data.getBytes()), length);
            ParticleSystemQuad* p = ParticleSystemQuad::create(d);
            if (eighth < 8) continue;
            // Whole seeds: the editor files load, the hostile ones do not.
            const bool editor = std::string(seed).rfind("editor", 0) == 0;
            EXPECT_EQ(p != nullptr, editor) << seed;
        }
    }
}

}  // namespace particle_plist_test
