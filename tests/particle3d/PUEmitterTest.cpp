// The emitter base and the concrete emitters.

#include <gtest/gtest.h>

#include <cmath>

#include "ComponentTestSupport.h"
#include "ParticleTestSupport.h"
#include "engine/particle3d/emitters/CCPUBoxEmitter.h"
#include "engine/particle3d/emitters/PUCircleEmitter.h"
#include "engine/particle3d/emitters/PULineEmitter.h"
#include "engine/particle3d/emitters/PUMeshSurfaceEmitter.h"
#include "engine/particle3d/emitters/PUPointEmitter.h"
#include "engine/particle3d/emitters/PUPositionEmitter.h"
#include "engine/particle3d/emitters/PUSphereSurfaceEmitter.h"

namespace mosaic {
namespace {

using testing::engineFor;
using testing::PinnedEngine;
using testing::PinnedRand;
using testing::randFor;

// One row of the rate table. The length of expected also sets how many frames are run, so a longer
// list tests a longer run with the same dt.
struct RequestCase {
    const char* name;
    float rate;
    bool force;
    float dt;
    std::vector<int> expected;
};

class RequestedCountTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestedCountTest, PerFrame) {
    const RequestCase& c = GetParam();
    PUPointEmitter emitter;
    emitter.setDynEmissionRate(new PUDynamicAttributeFixed(c.rate));
    emitter.setForceEmission(c.force);
    // The emitter is started once before the first request, and the frames then run on from each
    // other, since fractions and the forced burst carry state between calls.
    emitter.notifyStart();
    std::vector<int> counts;
    for (size_t i = 0; i < c.expected.size(); ++i) counts.push_back(emitter.calculateRequestedParticles(c.dt));
    EXPECT_EQ(counts, c.expected);
}

// The fraction left over from a frame is carried to the next: 10 per second over 0.05 s asks for
// 0.5, so every second frame gives 1, and at 60 frames a second it takes six sixths. A forced
// emission takes the rate as a count without regard to dt and is spent after one call. The cap is
// 65535, the largest 16-bit count. Converting a float that does not fit the integer type is
// undefined in C++, hence the rows with 1e29 and NaN.
INSTANTIATE_TEST_SUITE_P(
    Rates, RequestedCountTest,
    mosaic_params::Values(RequestCase{"TenPerSecondAtTwentyFps", 10.0f, false, 0.05f, {0, 1, 0, 1, 0, 1}},
                      RequestCase{"SixtyFpsEverySixthFrame", 10.0f, false, 1.0f / 60.0f, {0, 0, 0, 0, 0, 1}},
                      RequestCase{"ForcedOnceThenNothing", 25.0f, true, 0.05f, {25, 0, 0}},
                      RequestCase{"NegativeRateAsksNothing", -30.0f, false, 0.1f, {0, 0, 0}},
                      RequestCase{"HugeRateCappedAt16Bits", 1e9f, false, 1.0f, {65535}},
                      // Beyond a long, and not a number: bounded before the conversion.
                      RequestCase{"RateBeyondALongCapped", 1e29f, false, 1.0f, {65535, 65535}},
                      RequestCase{"ForcedRateBeyondALongCapped", 1e29f, true, 1.0f, {65535, 0}},
                      RequestCase{"NotANumberAsksNothing", std::nanf(""), false, 1.0f, {0, 0}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST(EmitterTest, ForceEmissionRepeatsAfterEveryStart) {
    PUPointEmitter emitter;
    emitter.setDynEmissionRate(new PUDynamicAttributeFixed(25.0f));
    emitter.setForceEmission(true);
    emitter.notifyStart();
    EXPECT_EQ(emitter.calculateRequestedParticles(0.1f), 25);
    // The burst has been spent, so the same dt now gives nothing. It takes a new notifyStart to
    // arm it again.
    EXPECT_EQ(emitter.calculateRequestedParticles(0.1f), 0);
    emitter.unPrepare();
    emitter.notifyStart();
    EXPECT_EQ(emitter.calculateRequestedParticles(0.1f), 25);
}

TEST(EmitterTest, DurationAndRepeatDelayCycle) {
    PUPointEmitter emitter;
    emitter.setDynEmissionRate(new PUDynamicAttributeFixed(10.0f));
    emitter.setDynDuration(new PUDynamicAttributeFixed(2.0f));
    emitter.setDynRepeatDelay(new PUDynamicAttributeFixed(1.0f));
    emitter.notifyStart();
    std::vector<int> counts;
    std::vector<bool> enabled;
    for (int frame = 0; frame < 8; ++frame) {
        counts.push_back(emitter.calculateRequestedParticles(0.5f));
        // The state is read after the request, so it shows what the frame left behind. The fourth
        // frame completes the 2 s and still emits its 10 × 0.5 = 5, yet already reads as disabled.
        // The sixth completes the 1 s delay and reads as enabled, though its count is 0.
        enabled.push_back(emitter.isEnabled());
    }
    // 2 s of emission, 1 s off (the frame that re-enables still emits nothing), again.
    EXPECT_EQ(counts, (std::vector<int>{5, 5, 5, 5, 0, 0, 5, 5}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false, false, true, true, true}));
    // With a repeat delay set the emitter keeps coming back, so it does not count as done.
    EXPECT_FALSE(emitter.isEmitterDone());
}

TEST(EmitterTest, DisabledWithoutRepeatDelayIsDone) {
    PUPointEmitter emitter;
    // This is the first call to setEnabled on this emitter, which makes false the value that a
    // start goes back to, in spite of the later setEnabled(true).
    emitter.setEnabled(false);
    EXPECT_TRUE(emitter.isEmitterDone());
    EXPECT_EQ(emitter.calculateRequestedParticles(1.0f), 0);
    // The first value given is the one every start restores.
    emitter.setEnabled(true);
    emitter.notifyStart();
    EXPECT_FALSE(emitter.isEnabled());
}

struct TextureCase {
    double u;
    unsigned short expected;
};

class TextureRangeTest : public ::testing::TestWithParam<TextureCase> {};

TEST_P(TextureRangeTest, EveryIndexOfTheRangeReachable) {
    // The engine is pinned before the emitter is made and stays pinned to the end of the scope, so
    // the draw in initParticleTextureCoords is the one given by the row.
    PinnedEngine engine({engineFor(GetParam().u)});
    PUPointEmitter emitter;
    emitter.setParticleTextureCoordsRangeStart(2);
    emitter.setParticleTextureCoordsRangeEnd(5);
    PUParticle3D particle;
    emitter.initParticleTextureCoords(&particle);
    EXPECT_EQ(particle.textureCoordsCurrent, GetParam().expected);
}

// The end of the range is included, so the four indices 2 to 5 share the draw at about a quarter
// each: 0.24 still gives 2, 0.26 gives 3 and 0.76 gives 5. A draw of 0.5 sits on a boundary and
// goes to the lower index, 3. Even 0.999999 must not step past 5.
INSTANTIATE_TEST_SUITE_P(Draws, TextureRangeTest,
                         mosaic_params::Values(TextureCase{0.0, 2}, TextureCase{0.24, 2}, TextureCase{0.26, 3},
                                           TextureCase{0.5, 3}, TextureCase{0.76, 5}, TextureCase{0.999999, 5}));

TEST(EmitterTest, ColourRangeDrawsEachChannel) {
    // One draw for each channel, in the order red, green, blue, alpha. Green and alpha have equal
    // bounds, so their draws cannot change the result.
    PinnedEngine engine({engineFor(0.0), engineFor(0.5), engineFor(0.25), engineFor(0.75)});
    PUPointEmitter emitter;
    emitter.setParticleColorRangeStart(Vec4(1, 0, 0, 1));
    emitter.setParticleColorRangeEnd(Vec4(0, 0, 1, 1));
    PUParticle3D particle;
    emitter.initParticleColor(&particle);
    // Red runs from 1 down to 0, and a draw of 0 gives the lower bound, 0, not the start of the
    // range.
    EXPECT_FLOAT_EQ(particle.colour.x, 0.0f);
    EXPECT_FLOAT_EQ(particle.colour.y, 0.0f);
    EXPECT_FLOAT_EQ(particle.colour.z, 0.25f);
    EXPECT_FLOAT_EQ(particle.colour.w, 1.0f);
    // The emission colour holds the same drawn colour as the particle; it is not a second draw.
    EXPECT_FLOAT_EQ(particle.emissionColour.z, 0.25f);
}

TEST(EmitterTest, DefaultDimensionsFollowTheTechniqueAndScale) {
    testing::SystemOfTechniques system({"t"});
    PUPointEmitter* emitter = PUPointEmitter::create();
    // The technique supplies the default dimensions, so the emitter has to be added to it before a
    // particle is sized.
    system[0]->addEmitter(emitter);
    system[0]->setDefaultWidth(20.0f);
    emitter->notifyRescaled(Vec3(2, 1, 3));
    PUParticle3D particle;
    emitter->initParticleDimensions(&particle);
    // Each default is multiplied by the scale on its own axis: width 20 × 2, height 50 × 1, depth
    // 50 × 3. The radius below is half of the greatest of the three, 150 / 2 = 75.
    EXPECT_FLOAT_EQ(particle.width, 40.0f);
    EXPECT_FLOAT_EQ(particle.height, 50.0f);
    EXPECT_FLOAT_EQ(particle.depth, 150.0f);
    EXPECT_FLOAT_EQ(particle.radius, 75.0f);
    // A set width wins; unset height and depth keep the particle's values.
    emitter->setDynParticleWidth(new PUDynamicAttributeFixed(4.0f));
    // A fresh particle, because the first already carries the technique's defaults and would hide
    // which values were left alone.
    PUParticle3D own;
    emitter->initParticleDimensions(&own);
    // The emitter's own width is scaled like the default: 4 × 2 = 8. The height of 1 is what a new
    // particle starts with.
    EXPECT_FLOAT_EQ(own.width, 8.0f);
    EXPECT_FLOAT_EQ(own.height, 1.0f);
    EXPECT_TRUE(own.ownDimensions);
}

TEST(EmitterTest, InitParticleWithoutAngleKeepsTheDirection) {
    PUPointEmitter emitter;
    // An angle of zero keeps the particle on the emitter's direction, so the result can be
    // compared without pinning a random draw.
    emitter.setDynAngle(new PUDynamicAttributeFixed(0.0f));
    emitter.setParticleDirection(Vec3(0, 5, 0));
    emitter.setDynVelocity(new PUDynamicAttributeFixed(3.0f));
    emitter.setDynTotalTimeToLive(new PUDynamicAttributeFixed(7.0f));
    emitter.setLocalPosition(Vec3(1, 2, 3));
    PUParticle3D particle;
    emitter.initParticle(&particle);
    EXPECT_EQ(particle.parentEmitter, &emitter);
    // The velocity sets the length and the direction just the heading: (0, 5, 0) with velocity 3
    // becomes (0, 3, 0). The emitter's own direction keeps its length of 5, so the next particle
    // starts from the same vector.
    EXPECT_FLOAT_EQ(particle.direction.y, 3.0f);
    EXPECT_FLOAT_EQ(emitter.getOriginalParticleDirection().y, 5.0f);
    EXPECT_FLOAT_EQ(particle.emissionScaledDirectionLength, 3.0f);
    EXPECT_FLOAT_EQ(particle.timeToLive, 7.0f);
    EXPECT_FLOAT_EQ(particle.totalTimeToLive, 7.0f);
    // The emitter has no technique here, so the particle starts at the local position itself.
    EXPECT_FLOAT_EQ(particle.position.z, 3.0f);
}

TEST(BoxEmitterTest, OffsetsWithinTheHalfRanges) {
    testing::SystemOfTechniques system({"t"});
    CCPUBoxEmitter* box = CCPUBoxEmitter::create();
    system[0]->addEmitter(box);
    box->setBoxWidth(40.0f);
    box->setLocalPosition(Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(box->getWidth(), 40.0f);
    // r = 0 → −1, r = 0.5 → 0, r = 0.75 → 0.5 of each half range.
    PinnedRand rand({randFor(0.0), randFor(0.5), randFor(0.75)});
    PUParticle3D particle;
    box->initParticlePosition(&particle);
    // The draws are used in the order x, y, z. Width 40 has a half range of 20, and −1 × 20 is
    // added to the local x. Depth is left at its default, whose half range of 50 gives 0.5 × 50 =
    // 25 on z.
    EXPECT_FLOAT_EQ(particle.position.x, 1.0f - 20.0f);
    EXPECT_FLOAT_EQ(particle.position.y, 2.0f);
    EXPECT_FLOAT_EQ(particle.position.z, 3.0f + 25.0f);
}

TEST(SphereSurfaceEmitterTest, OnTheSurfaceAndOutwards) {
    testing::SystemOfTechniques system({"t"});
    PUSphereSurfaceEmitter* sphere = PUSphereSurfaceEmitter::create();
    system[0]->addEmitter(sphere);
    sphere->setAutoDirection(true);
    // Without this the direction could be turned away from the outward normal, and the dot product
    // below would no longer be 1.
    sphere->setDynAngle(new PUDynamicAttributeFixed(0.0f));
    PinnedRand rand({randFor(0.9), randFor(0.2), randFor(0.6)});
    PUParticle3D particle;
    sphere->initParticle(&particle);
    EXPECT_NEAR(particle.position.length(), 10.0f, 1e-4f);
    const Vec3 out = particle.position.getNormalized();
    const Vec3 dir = particle.direction.getNormalized();
    EXPECT_NEAR(out.dot(dir), 1.0f, 1e-5f);
    // Neither the radius nor the velocity is set, so 10 above and 100 here are the emitter's
    // defaults.
    EXPECT_NEAR(particle.direction.length(), 100.0f, 1e-3f);
}

TEST(PositionEmitterTest, InOrderEmitsEachPositionOncePerStart) {
    testing::SystemOfTechniques system({"t"});
    PUPositionEmitter* emitter = PUPositionEmitter::create();
    system[0]->addEmitter(emitter);
    // With random choice off the positions are used in the order they were added, which the loop
    // below relies on.
    emitter->setRandomized(false);
    emitter->setDynEmissionRate(new PUDynamicAttributeFixed(100.0f));
    for (float x : {1.0f, 2.0f, 3.0f}) emitter->addPosition(Vec3(x, 0, 0));
    emitter->notifyStart();
    // The rate alone asks for 100 × 0.1 = 10, but in order each position is used once, so the
    // request is cut to the three that are left.
    ASSERT_EQ(emitter->calculateRequestedParticles(0.1f), 3);
    for (float x : {1.0f, 2.0f, 3.0f}) {
        PUParticle3D particle;
        emitter->initParticlePosition(&particle);
        EXPECT_FLOAT_EQ(particle.position.x, x);
        EXPECT_FLOAT_EQ(particle.emissionPosition.x, x);
    }
    EXPECT_EQ(emitter->calculateRequestedParticles(0.1f), 0);
    // A start makes the whole list available again; the positions need not be added a second time.
    emitter->notifyStart();
    EXPECT_EQ(emitter->calculateRequestedParticles(0.1f), 3);
}

// One pinned draw r, the number of listed positions and the x expected. Positions stand at x = 10,
// 20, 30, so the x tells which index was chosen.
struct RandomPositionCase {
    double r;
    size_t count;
    float expectedX;
};

class RandomPositionTest : public ::testing::TestWithParam<RandomPositionCase> {};

TEST_P(RandomPositionTest, EveryListedPositionEligible) {
    testing::SystemOfTechniques system({"t"});
    PUPositionEmitter* emitter = PUPositionEmitter::create();
    system[0]->addEmitter(emitter);
    for (size_t i = 0; i < GetParam().count; ++i) emitter->addPosition(Vec3(10.0f * (i + 1), 0, 0));
    // A draw of 1 is given directly as the largest 31-bit value, the top of the pinned generator's
    // range.
    PinnedRand rand({GetParam().r >= 1.0 ? 2147483647 : randFor(GetParam().r)});
    PUParticle3D particle;
    emitter->initParticlePosition(&particle);
    EXPECT_FLOAT_EQ(particle.position.x, GetParam().expectedX);
}

// The index is r times the count, cut to a whole number: 0.75 × 2 = 1.5 gives index 1 and 0.7 × 3
// = 2.1 gives index 2. With r = 1 the product is 2, one past the end of two positions, so it must
// be held at the last.
INSTANTIATE_TEST_SUITE_P(Draws, RandomPositionTest,
                         mosaic_params::Values(RandomPositionCase{0.0, 2, 10.0f}, RandomPositionCase{0.75, 2, 20.0f},
                                           RandomPositionCase{1.0, 2, 20.0f}, RandomPositionCase{0.5, 1, 10.0f},
                                           RandomPositionCase{0.7, 3, 30.0f}));

TEST(LineEmitterTest, WalksTheSegmentOncePerStart) {
    testing::SystemOfTechniques system({"t"});
    PULineEmitter* line = PULineEmitter::create();
    system[0]->addEmitter(line);
    line->setEnd(Vec3(10, 0, 0));
    line->setMaxIncrement(2.0f);
    line->setMinIncrement(0.0f);
    line->notifyRescaled(Vec3(1, 1, 1));
    line->notifyStart();
    PinnedRand rand({randFor(0.5)});
    // The increment is 0 + 0.5 × (2 − 0) = 1, multiplied by the length of the scale vector (1, 1,
    // 1), which is √3. One step is therefore about 1.732.
    const float step = 0.5f * 2.0f * std::sqrt(3.0f);
    std::vector<float> xs;
    for (int i = 0; i < 7; ++i) {
        // The check stops the test with the number of the particle if the line ends early. The
        // size of the count does not matter, since one particle is placed per pass.
        ASSERT_GT(line->calculateRequestedParticles(1.0f), 0) << "particle " << i;
        PUParticle3D particle;
        line->initParticlePosition(&particle);
        xs.push_back(particle.position.x);
    }
    EXPECT_FLOAT_EQ(xs[0], 0.0f);
    // The first particle sits at the start of the line and each later one a step further, so xs[6]
    // is about 10.39. The emitter notices the end after placing that particle, not before.
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(xs[i], step * i, 1e-4f);
    // The seventh passed the end (6 × 1.732 > 10): no more until a restart.
    EXPECT_EQ(line->calculateRequestedParticles(1.0f), 0);
    line->notifyStart();
    EXPECT_GT(line->calculateRequestedParticles(1.0f), 0);
}

TEST(LineEmitterTest, ZeroLengthSegmentStaysAtTheEmitter) {
    testing::SystemOfTechniques system({"t"});
    PULineEmitter* line = PULineEmitter::create();
    system[0]->addEmitter(line);
    // No end is set, so the segment has no length and no direction to normalise; dividing by that
    // length would give NaN.
    line->setMaxIncrement(2.0f);
    line->notifyRescaled(Vec3(1, 1, 1));
    line->notifyStart();
    PinnedRand rand({randFor(0.5)});
    // Two particles are needed: the first would sit at the start anyway, and the second is placed
    // after an increment has been applied.
    for (int i = 0; i < 2; ++i) {
        PUParticle3D particle;
        line->initParticlePosition(&particle);
        EXPECT_TRUE(std::isfinite(particle.position.x));
        EXPECT_FLOAT_EQ(particle.position.x, 0.0f);
    }
}

TEST(CircleEmitterTest, SteppingAndWrap) {
    testing::SystemOfTechniques system({"t"});
    PUCircleEmitter* circle = PUCircleEmitter::create();
    system[0]->addEmitter(circle);
    circle->setRandom(false);
    circle->setRadius(2.0f);
    circle->setStep(2.0f);
    circle->setCircleAngle(0.0f);
    circle->notifyStart();
    // The step is added before the particle is placed, so the first angle is 2 and not the start
    // angle of 0. The fourth, 8, is past a full turn and becomes 8 − 2π ≈ 1.717.
    const float expected[] = {2.0f, 4.0f, 6.0f, static_cast<float>(8.0 - 6.283185307179586)};
    for (float angle : expected) {
        PUParticle3D particle;
        circle->initParticlePosition(&particle);
        // The untilted circle lies in the x–z plane, with the cosine on x and the sine on z, both
        // times the radius.
        EXPECT_NEAR(particle.position.x, 2.0f * std::cos(angle), 1e-4f);
        EXPECT_NEAR(particle.position.z, 2.0f * std::sin(angle), 1e-4f);
        EXPECT_FLOAT_EQ(particle.position.y, 0.0f);
    }
    // A start returns to the start angle: the next particle is one step on.
    circle->notifyStart();
    PUParticle3D particle;
    circle->initParticlePosition(&particle);
    EXPECT_NEAR(particle.position.x, 2.0f * std::cos(2.0f), 1e-4f);
}

struct RotationCase {
    const char* name;
    Vec3 to;
    Quaternion expected;
};

class RotationToTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationToTest, FromUp) {
    // The third argument is the axis to turn about when the two directions are opposite, since no
    // single axis then follows from them.
    const Quaternion q = PUCircleEmitter::getRotationTo(Vec3(0, 1, 0), GetParam().to, Vec3(1, 0, 0));
    EXPECT_NEAR(q.x, GetParam().expected.x, 1e-6f);
    EXPECT_NEAR(q.y, GetParam().expected.y, 1e-6f);
    EXPECT_NEAR(q.z, GetParam().expected.z, 1e-6f);
    EXPECT_NEAR(q.w, GetParam().expected.w, 1e-6f);
}

// A turn by θ has sin(θ / 2) times its axis in x, y, z and cos(θ / 2) in w. Forward is a quarter
// turn about (0, 1, 0) × (0, 0, 1) = (1, 0, 0), so both parts are √0.5. Down is a half turn about
// the fallback axis, with w close to 0. A zero target has no direction and gives the identity.
INSTANTIATE_TEST_SUITE_P(
    Normals, RotationToTest,
    mosaic_params::Values(RotationCase{"Up", Vec3(0, 1, 0), Quaternion(0, 0, 0, 1)},
                      RotationCase{"Down", Vec3(0, -1, 0), Quaternion(1, 0, 0, std::cos(3.1415927f / 2))},
                      RotationCase{"Forward", Vec3(0, 0, 1), Quaternion(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f))},
                      RotationCase{"Zero", Vec3(0, 0, 0), Quaternion(0, 0, 0, 1)}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST(CircleEmitterTest, NormalTipsTheCircle) {
    testing::SystemOfTechniques system({"t"});
    PUCircleEmitter* circle = PUCircleEmitter::create();
    system[0]->addEmitter(circle);
    circle->setRandom(false);
    circle->setRadius(1.0f);
    // The first particle is one step on from the start angle, so a step of π/2 puts it at exactly
    // that angle.
    circle->setStep(3.1415927f / 2.0f);
    circle->setNormal(Vec3(0, 0, 1));
    circle->notifyStart();
    PUParticle3D particle;
    circle->initParticlePosition(&particle);
    // The angle π/2 puts the point at local (0, 0, 1), turned into the x–y plane.
    EXPECT_NEAR(particle.position.z, 0.0f, 1e-5f);
    // The absolute value accepts either sense of the tilt; what matters is that the point keeps
    // its distance of 1 and leaves the z axis.
    EXPECT_NEAR(std::fabs(particle.position.y), 1.0f, 1e-5f);
}

// The corners are the three unit vectors, so the coordinates of the point are its weights. The
// draws 0.7 and 0.6 add up to 1.3, which lies outside the triangle, and are folded to 1 − 0.7 =
// 0.3 and 1 − 0.6 = 0.4. The third weight is the rest, 1 − 0.3 − 0.4 = 0.3.
TEST(MeshSurfaceEmitterTest, TrianglePointFolds) {
    const PUMeshTriangle triangle = PUMeshTriangle::fromVertices(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1));
    PinnedRand rand({randFor(0.7), randFor(0.6)});
    const Vec3 p = triangle.getRandomTrianglePosition();
    EXPECT_NEAR(p.x, 0.3f, 1e-6f);
    EXPECT_NEAR(p.y, 0.4f, 1e-6f);
    EXPECT_NEAR(p.z, 0.3f, 1e-6f);
}

TEST(MeshSurfaceEmitterTest, EdgeAndVertexChoice) {
    PUMeshTriangle triangle = PUMeshTriangle::fromVertices(Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(0, 4, 0));
    // These values are not real normals. They are set to tell which edge or vertex the normal was
    // taken from.
    triangle.edgeNormal2 = Vec3(9, 9, 9);
    triangle.vertexNormal2 = Vec3(7, 7, 7);
    {
        // t = 0.25, then k = 3 × 0.5 = 1.5: the second edge, from vertex 3 towards vertex 2.
        PinnedRand rand({randFor(0.25), randFor(0.5)});
        const PUMeshSurfacePoint point = triangle.getRandomEdgePosition();
        // A quarter of the way from (0, 4, 0) to (4, 0, 0) is (1, 3, 0).
        EXPECT_FLOAT_EQ(point.position.x, 1.0f);
        EXPECT_FLOAT_EQ(point.position.y, 3.0f);
        EXPECT_FLOAT_EQ(point.normal.x, 9.0f);
    }
    {
        // The vertex is chosen by 3 × 0.5 = 1.5, cut to index 1, the second vertex. Its own normal
        // comes with it, not the surface normal.
        PinnedRand rand({randFor(0.5)});
        const PUMeshSurfacePoint point = triangle.getRandomVertexAndNormal();
        EXPECT_FLOAT_EQ(point.position.x, 4.0f);
        EXPECT_FLOAT_EQ(point.normal.x, 7.0f);
    }
}

TEST(MeshSurfaceEmitterTest, TriangleIndexFormulas) {
    PUMeshTriangleSet set;
    // With 101 triangles the highest index is 100, so a draw of r maps to 100 × r and the expected
    // indices can be read off directly. The triangles may all be alike, since just the index is
    // tested.
    for (int i = 0; i < 101; ++i) set.addTriangle(PUMeshTriangle::fromVertices(Vec3(), Vec3(1, 0, 0), Vec3(0, 1, 0)));
    set.distribution = PUMeshSurfaceDistribution::Heterogeneous2;
    {
        PinnedRand rand({2147483647});  // r = 1 exactly in single precision
        // A draw of exactly 1 has to give the last index and not one past it.
        EXPECT_EQ(set.getRandomTriangleIndex(), 100u);
    }
    {
        PinnedRand rand({randFor(0.5)});
        EXPECT_EQ(set.getRandomTriangleIndex(), 50u);
    }
    set.distribution = PUMeshSurfaceDistribution::Homogeneous;
    {
        // (0.9, 0.9) lies outside the unit circle and is drawn again; then
        // u1 = 0.6, u2 = 0: g = 0.6 √(−2 ln 0.36 / 0.36) ≈ 1.4294, index 100 × g / 4.
        PinnedRand rand({randFor(0.9), randFor(0.9), randFor(0.6), 0});
        // 100 × 1.4294 / 4 ≈ 35.7, cut to 35.
        EXPECT_EQ(set.getRandomTriangleIndex(), 35u);
        // Four draws show that the pair is drawn again as a whole; keeping either value of the
        // first pair would have used fewer.
        EXPECT_EQ(rand.draws(), 4u);
    }
    PUMeshTriangleSet single;
    single.addTriangle(PUMeshTriangle::fromVertices(Vec3(), Vec3(1, 0, 0), Vec3(0, 1, 0)));
    PinnedRand rand({randFor(0.3), randFor(0.2)});
    // One triangle leaves index 0 as the sole valid answer, whatever the draws give.
    EXPECT_EQ(single.getRandomTriangleIndex(), 0u);
}

TEST(MeshSurfaceEmitterTest, EmptySetLeavesPositionsAndAutoDirectionUsesTheNormal) {
    testing::SystemOfTechniques system({"t"});
    PUMeshSurfaceEmitter* mesh = PUMeshSurfaceEmitter::create();
    system[0]->addEmitter(mesh);
    // No mesh has been named yet, so nothing can be placed and nothing is requested.
    EXPECT_EQ(mesh->calculateRequestedParticles(1.0f), 0);
    mesh->setMeshName("ground.c3b", true);
    // A name that yields no triangles still leaves a set, an empty one, to which triangles can be
    // added by hand.
    ASSERT_NE(mesh->getTriangleSet(), nullptr);
    PUParticle3D untouched;
    untouched.position = Vec3(5, 5, 5);
    // With no triangle to choose from, the particle keeps the position it came with.
    mesh->initParticlePosition(&untouched);
    EXPECT_FLOAT_EQ(untouched.position.x, 5.0f);

    // The order of the vertices decides which way the normal points: (2, 0, 0) × (0, 0, −2) = (0,
    // 4, 0), so it faces up. Swapping the last two would turn it, and the emitted direction, down.
    mesh->getTriangleSet()->addTriangle(PUMeshTriangle::fromVertices(Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(0, 0, -2)));
    mesh->setAutoDirection(true);
    mesh->setDynAngle(new PUDynamicAttributeFixed(0.0f));
    PinnedRand rand({randFor(0.5), 0, randFor(0.25), randFor(0.5)});
    PUParticle3D particle;
    mesh->initParticle(&particle);
    EXPECT_NEAR(particle.direction.getNormalized().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(particle.position.y, 0.0f);
}

class MeshModelTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MeshModelTest, TrianglesOfTheNamedModel) {
    testing::SystemOfTechniques system({"t"});
    PUMeshSurfaceEmitter* mesh = PUMeshSurfaceEmitter::create();
    system[0]->addEmitter(mesh);
    // The scale is set before the name, so that it is already in place when setMeshName is called.
    mesh->setMeshScale(Vec3(2, 2, 2));
    mesh->setMeshName(std::string(MOSAIC_FIXTURES_DIR) + "/3d/models/" + GetParam(), true);
    ASSERT_NE(mesh->getTriangleSet(), nullptr);
    const auto& triangles = mesh->getTriangleSet()->triangles;
    ASSERT_FALSE(triangles.empty());
    // The bounds start from a real vertex. Starting from zero would stretch the box to the origin
    // for a model that does not reach it.
    Vec3 low = triangles[0].vertex1, high = triangles[0].vertex1;
    for (const PUMeshTriangle& t : triangles) {
        for (const Vec3& v : {t.vertex1, t.vertex2, t.vertex3}) {
            low.set(std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z));
            high.set(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z));
        }
        EXPECT_NEAR(t.surfaceNormal.length(), 1.0f, 1e-4f);
    }
    EXPECT_GT(mesh->calculateRequestedParticles(1.0f), 0);
    PUParticle3D particle;
    // This lies far outside the bounds, so the upper limits below fail if the emitter leaves the
    // particle untouched.
    particle.position = Vec3(1e6f, 1e6f, 1e6f);
    mesh->initParticlePosition(&particle);
    // A point on a triangle cannot leave the box around its vertices; the margin of 1e-4 just
    // allows for rounding.
    EXPECT_GE(particle.position.x, low.x - 1e-4f);
    EXPECT_LE(particle.position.x, high.x + 1e-4f);
    EXPECT_GE(particle.position.y, low.y - 1e-4f);
    EXPECT_LE(particle.position.y, high.y + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Models, MeshModelTest, mosaic_params::Values("triangle.c3b", "triangle.c3t", "quad.obj"));

TEST(EmitterTest, CloneCopiesSettingsAndOwnsItsAttributes) {
    PULineEmitter* line = PULineEmitter::create();
    line->setName("trail");
    line->setEnd(Vec3(0, 4, 0));
    line->setMaxDeviation(2.0f);
    line->setDynEmissionRate(new PUDynamicAttributeFixed(33.0f));
    line->setParticleColor(Vec4(0.5f, 0.25f, 1, 1));
    // clone() is used through a cast because End and MaxDeviation belong to the line emitter. The
    // checks below cover both these and the settings of the base.
    auto* copy = static_cast<PULineEmitter*>(line->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "trail");
    EXPECT_FLOAT_EQ(copy->getEnd().y, 4.0f);
    EXPECT_FLOAT_EQ(copy->getMaxDeviation(), 2.0f);
    EXPECT_FLOAT_EQ(copy->getParticleColor().y, 0.25f);
    // The attribute has to be a separate object with the same value. If both emitters held one
    // pointer, each would release it.
    ASSERT_NE(copy->getDynEmissionRate(), line->getDynEmissionRate());
    EXPECT_FLOAT_EQ(copy->getDynEmissionRate()->getValue(), 33.0f);
    // Neither emitter was added to a technique, so the current pool is cleared to let go of both
    // here. This must stay the last statement, since line and copy may not be used after it.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace mosaic
