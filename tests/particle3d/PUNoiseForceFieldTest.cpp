// 3D noise and the force field it drives.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/particle3d/affectors/PUForceField.h"
#include "engine/particle3d/affectors/PUForceFieldAffector.h"
#include "engine/particle3d/system/PUNoise3D.h"
#include "tests/particle3d/ComponentTestSupport.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace mosaic {
namespace {

// Ken Perlin's improved noise written out independently of the engine:
// gradients from the 12 cube-edge directions chosen by hash & 15.
double referenceNoise(const int* p, double x, double y, double z) {
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    auto lerp = [](double t, double a, double b) { return (1 - t) * a + t * b; };
    auto grad = [](int hash, double gx, double gy, double gz) {
        static const double g[16][3] = {{1, 1, 0},  {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                        {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1},
                                        {1, 1, 0},  {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};
        const double* v = g[hash & 15];
        return v[0] * gx + v[1] * gy + v[2] * gz;
    };
    const int X = static_cast<int>(std::floor(x)) & 255, Y = static_cast<int>(std::floor(y)) & 255,
              Z = static_cast<int>(std::floor(z)) & 255;
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    const double u = fade(x), v = fade(y), w = fade(z);
    auto h = [&](int i, int j, int k) { return p[p[p[X + i] + Y + j] + Z + k]; };
    const double x00 = lerp(u, grad(h(0, 0, 0), x, y, z), grad(h(1, 0, 0), x - 1, y, z));
    const double x10 = lerp(u, grad(h(0, 1, 0), x, y - 1, z), grad(h(1, 1, 0), x - 1, y - 1, z));
    const double x01 = lerp(u, grad(h(0, 0, 1), x, y, z - 1), grad(h(1, 0, 1), x - 1, y, z - 1));
    const double x11 = lerp(u, grad(h(0, 1, 1), x, y - 1, z - 1), grad(h(1, 1, 1), x - 1, y - 1, z - 1));
    return std::fabs(lerp(w, lerp(v, x00, x10), lerp(v, x01, x11)));
}

TEST(Noise3DTest, PermutationIsTheReferenceOneTwice) {
    PUNoise3D noise;
    const int* p = noise.getPermutation();
    EXPECT_EQ(p[0], 151);
    EXPECT_EQ(p[1], 160);
    EXPECT_EQ(p[5], 15);
    EXPECT_EQ(p[255], 180);
    std::set<int> seen(p, p + 256);
    EXPECT_EQ(seen.size(), 256u);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(p[i], p[i + 256]);
}

TEST(Noise3DTest, OneOctaveMatchesAnIndependentReference) {
    PUNoise3D noise;
    noise.initialise(1, 1.0, 1.0, 1.0);
    const double points[][3] = {{3.14, 42.0, 7.0}, {0.5, 0.25, 0.75}, {-1.3, 2.7, 100.45}};
    for (const auto& q : points) {
        const double expected = referenceNoise(noise.getPermutation(), q[0], q[1], q[2]);
        EXPECT_NEAR(noise.noise(q[0], q[1], q[2]), expected, 1e-12) << q[0] << " " << q[1] << " " << q[2];
    }
    EXPECT_GT(noise.noise(0.5, 0.25, 0.75), 0.0);
}

TEST(Noise3DTest, FractalSumAndZeroCases) {
    PUNoise3D noise;
    noise.initialise(2, 1.0, 2.0, 3.0);
    const double one = noise.noiseOctave(0.3, 0.6, 0.9);
    const double two = noise.noiseOctave(0.6, 1.2, 1.8);
    EXPECT_NEAR(noise.noise(0.3, 0.6, 0.9), 2.0 * one + 6.0 * two, 1e-12);
    // Integer lattice points give 0; no octaves give 0 everywhere.
    EXPECT_DOUBLE_EQ(noise.noiseOctave(2.0, -3.0, 7.0), 0.0);
    noise.initialise(0);
    EXPECT_DOUBLE_EQ(noise.noise(0.3, 0.6, 0.9), 0.0);
}

TEST(Noise3DTest, HostileOctavesAndCoordinatesStayFinite) {
    PUNoise3D noise;
    // Thousands of octaves: the frequency overflows long before the last one.
    noise.initialise(65535, 1.0, 1.0, 3.0);
    const double value = noise.noise(0.3, 0.6, 0.9);
    EXPECT_TRUE(std::isfinite(value));
    PUNoise3D few;
    few.initialise(60, 1.0, 1.0, 3.0);
    EXPECT_DOUBLE_EQ(value, few.noise(0.3, 0.6, 0.9));
    // Coordinates past the int range and not-a-number ones.
    noise.initialise(1);
    EXPECT_TRUE(std::isfinite(noise.noise(3e12, -7e15, 0.5)));
    EXPECT_DOUBLE_EQ(noise.noise(std::nan(""), 0.5, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(noise.noise(1e300 * 1e300, 0.5, 0.5), 0.0);
}

TEST(ForceFieldTest, ZeroOutsideTheBoxCornersInside) {
    PUForceField field;
    field.initialise(PUForceField::FF_REALTIME_CALC, Vec3(0, 0, 0), 64, 2, 1.0, 1.0, 3.0, Vec3(500, 500, 500));
    EXPECT_FLOAT_EQ(field.getForceFieldPosition().x, -250.0f);
    Vec3 force(9, 9, 9);
    field.determineForce(Vec3(300, 0, 0), force, 1.0f);
    EXPECT_TRUE(force.isZero());
    // The corners map to 0 and 1 exactly, which count as inside: a force is computed.
    PUNoise3D reference;
    reference.initialise(2, 1.0, 1.0, 3.0);
    field.determineForce(Vec3(-250, -250, -250), force, 0.5f);
    EXPECT_FLOAT_EQ(force.x, static_cast<float>(reference.noise(0.5, 0, 0) - reference.noise(-0.5, 0, 0)));
    field.determineForce(Vec3(250, 250, 250), force, 0.5f);
    EXPECT_FLOAT_EQ(force.y, static_cast<float>(reference.noise(1, 1.5, 1) - reference.noise(1, 0.5, 1)));
}

TEST(ForceFieldTest, OctavesZeroGivesNoForce) {
    PUForceField field;
    field.initialise(PUForceField::FF_REALTIME_CALC, Vec3(), 64, 0, 1.0, 1.0, 3.0, Vec3(500, 500, 500));
    Vec3 force(1, 1, 1);
    field.determineForce(Vec3(10, 20, 30), force, 1.0f);
    EXPECT_TRUE(force.isZero());
}

TEST(ForceFieldTest, MatrixTypeWithoutACalculationFallsBackToRealTime) {
    PUForceField field;
    field.initialise(PUForceField::FF_MATRIX_CALC, Vec3(), 64, 1, 1.0, 1.0, 1.0, Vec3(500, 500, 500));
    ASSERT_NE(field.getCalculationFactory(), nullptr);
    // A later matrix request keeps the calculation it has.
    PUForceFieldCalculationFactory* first = field.getCalculationFactory();
    EXPECT_EQ(field.createCalculationFactory(PUForceField::FF_MATRIX_CALC), first);
    Vec3 force;
    field.determineForce(Vec3(30, 70, 110), force, 0.1f);
    EXPECT_FALSE(force.isZero());
}

TEST(ForceFieldTest, CalculationIgnoresZeroWorldSizeAndKeepsNoSize) {
    PURealTimeForceFieldCalculationFactory calculation;
    calculation.generate(64, 1, 1.0, 1.0, 1.0, Vec3(100, 200, 400));
    EXPECT_FLOAT_EQ(calculation.getMapScale().y, 1.0f / 200.0f);
    calculation.setWorldSize(Vec3());
    EXPECT_FLOAT_EQ(calculation.getWorldSize().x, 100.0f);
    EXPECT_FLOAT_EQ(calculation.getMapScale().z, 1.0f / 400.0f);
    EXPECT_EQ(calculation.getForceFieldSize(), 1u);
}

// The octaves a field's noise can resolve: cells no narrower than a float
// step of a position mapped into the box, which 1 / size sets.
struct OctaveCase {
    const char* name;
    unsigned short octaves;
    double frequency;
    Vec3 worldSize;
    unsigned short kept;
};

class ResolvableOctaves : public ::testing::TestWithParam<OctaveCase> {};

TEST_P(ResolvableOctaves, HoldTheOctavesToThePositionsStep) {
    const OctaveCase& c = GetParam();
    EXPECT_EQ(PUForceFieldCalculationFactory::resolvableOctaves(c.octaves, c.frequency, c.worldSize), c.kept);
    // The calculation's noise sums the octaves kept; the field keeps what was asked.
    PURealTimeForceFieldCalculationFactory calculation;
    calculation.generate(64, c.octaves, c.frequency, 1.0, 3.0, c.worldSize);
    EXPECT_EQ(calculation.getNoiseOctaves(), c.kept);
    EXPECT_EQ(calculation.getOctaves(), c.octaves);
}

const double kNaNFrequency = std::numeric_limits<double>::quiet_NaN();
const double kInfiniteFrequency = std::numeric_limits<double>::infinity();
const float kUnmappedSize = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvableOctaves,
    mosaic_params::Values(
        OctaveCase{"ScriptDefaults", 2, 1.0, Vec3(500, 500, 500), 2},
        // 2^0 .. 2^24 cells across the box: the 25th octave's cells are one float step wide.
        OctaveCase{"ManyAtFrequencyOne", 65535, 1.0, Vec3(500, 500, 500), 25},
        OctaveCase{"NegativeFrequencyAsItsSize", 65535, -1.0, Vec3(500, 500, 500), 25},
        // 1e-38 doubles 150 times before its cells pass 2^-24.
        OctaveCase{"TinyFrequency", 65535, 1e-38, Vec3(500, 500, 500), 151},
        // 1 / 3e38 is subnormal: a mapped position keeps some 21 bits, not 24.
        OctaveCase{"TinyFrequencyHugeWorld", 65535, 1e-38, Vec3(3e38f, 3e38f, 3e38f), 148},
        // The finest axis decides; an axis no position maps into does not.
        OctaveCase{"OneAxisMaps", 65535, 1.0, Vec3(kUnmappedSize, 500, kUnmappedSize), 25},
        OctaveCase{"NoAxisMaps", 8, 1.0, Vec3(0, 0, 0), 0},
        OctaveCase{"NoneAsked", 0, 1.0, Vec3(500, 500, 500), 0},
        OctaveCase{"ZeroFrequency", 8, 0.0, Vec3(500, 500, 500), 0},
        OctaveCase{"NaNFrequency", 8, kNaNFrequency, Vec3(500, 500, 500), 0},
        OctaveCase{"InfiniteFrequency", 8, kInfiniteFrequency, Vec3(500, 500, 500), 0},
        // Finer than the step from the first octave: that one stays.
        OctaveCase{"FirstOctaveTooFine", 8, 1e9, Vec3(500, 500, 500), 1}),
    [](const ::testing::TestParamInfo<OctaveCase>& info) { return std::string(info.param.name); });

// The cut octaves are the ones the noise could not resolve anyway: a field
// asked for thousands pushes as one asked for exactly those kept.
TEST(ForceFieldTest, CutOctavesPushAsTheKeptOnes) {
    const Vec3 world(3e38f, 3e38f, 3e38f);
    const unsigned short kept = PUForceFieldCalculationFactory::resolvableOctaves(65535, 1e-38, world);
    ASSERT_LT(kept, 65535);
    PUForceField asked, exact;
    asked.initialise(PUForceField::FF_REALTIME_CALC, Vec3(), 64, 65535, 1e-38, 1.0, 0.5, world);
    exact.initialise(PUForceField::FF_REALTIME_CALC, Vec3(), 64, kept, 1e-38, 1.0, 0.5, world);
    for (const Vec3& at : {Vec3(1, 1, 1), Vec3(-4e37f, 2e37f, 1e30f), Vec3(1e38f, -1e38f, 5e37f)}) {
        Vec3 fromAsked, fromExact;
        asked.determineForce(at, fromAsked, 0.25f);
        exact.determineForce(at, fromExact, 0.25f);
        EXPECT_EQ(fromAsked, fromExact);
    }
}

// A call of the affector costs its noise: six samples of every octave kept.
TEST(ForceFieldTest, AffectorCallWeighsTheOctavesKept) {
    PUForceFieldAffector* plain = PUForceFieldAffector::create();
    PUForceFieldAffector* hostile = PUForceFieldAffector::create();
    hostile->setOctaves(65535);
    hostile->setFrequency(1e-38);
    hostile->setWorldSize(Vec3(3e38f, 3e38f, 3e38f));
    EXPECT_EQ(plain->getKeptOctaves(), 2);
    EXPECT_EQ(hostile->getKeptOctaves(), 148);
    EXPECT_EQ(hostile->callWeight() - plain->callWeight(), 6u * (148 - 2));
    EXPECT_GE(plain->callWeight(), 1u + 6u * 2);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// One line for a system whose force fields ask for more octaves than they
// resolve, however many fields and techniques ask; none when all resolve.
TEST(ForceFieldTest, CutOctavesAreSaidOnceASystem) {
    const std::string hostile = "affector ForceField\n{\noctaves 65535\nfrequency 1e-38\n}\n";
    const std::string technique = "technique %\n{\nvisual_particle_quota 10\nemitter Point\n{\n}\n" + hostile +
                                  hostile + "}\n";
    auto named = [&](const char* name) {
        std::string text = technique;
        text.replace(text.find('%'), 1, name);
        return text;
    };
    testing::ScriptSystem script("system fields\n{\n" + named("a") + named("b") + "}\n");
    ::testing::internal::CaptureStdout();
    script.root->startParticleSystem();
    testing::stepTechniques(script.root, 0.05f);
    testing::stepTechniques(script.root, 0.05f);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string line = "particle system 'fields': ForceField affector '' of technique 'a' asks for octaves "
                             "65535 at frequency 1e-38 over a world of 500 x 500 x 500; its noise resolves 151 of them";
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
    EXPECT_EQ(printed.find("ForceField"), printed.rfind("ForceField")) << printed;

    testing::ScriptSystem plain("system plain\n{\ntechnique t\n{\nemitter Point\n{\n}\n"
                                "affector ForceField\n{\noctaves 20\n}\n}\n}\n");
    ::testing::internal::CaptureStdout();
    plain.root->startParticleSystem();
    testing::stepTechniques(plain.root, 0.05f);
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("ForceField"), std::string::npos);
}

}  // namespace
}  // namespace mosaic
