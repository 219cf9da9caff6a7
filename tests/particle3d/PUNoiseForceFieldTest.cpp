// 3D noise and the force field it drives.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/particle3d/affectors/PUForceField.h"
#include "engine/particle3d/system/PUNoise3D.h"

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

}  // namespace
}  // namespace mosaic
