// The affector base and the concrete affectors, one behaviour per test.

#include <gtest/gtest.h>

#include <cmath>

#include "ComponentTestSupport.h"
#include "ParticleTestSupport.h"
#include "engine/particle3d/affectors/PUAlignAffector.h"
#include "engine/particle3d/affectors/PUBaseForceAffector.h"
#include "engine/particle3d/affectors/PUColorAffector.h"
#include "engine/particle3d/affectors/PUFlockCenteringAffector.h"
#include "engine/particle3d/affectors/PUForceFieldAffector.h"
#include "engine/particle3d/affectors/PUGeometryRotator.h"
#include "engine/particle3d/affectors/PUGravityAffector.h"
#include "engine/particle3d/affectors/PUJetAffector.h"
#include "engine/particle3d/affectors/PULineAffector.h"
#include "engine/particle3d/affectors/PUParticleFollower.h"
#include "engine/particle3d/affectors/PUPathFollower.h"
#include "engine/particle3d/affectors/PURandomiser.h"
#include "engine/particle3d/affectors/PUScaleAffector.h"
#include "engine/particle3d/affectors/PUScaleVelocityAffector.h"
#include "engine/particle3d/affectors/PUTextureAnimator.h"
#include "engine/particle3d/affectors/PUTextureRotator.h"
#include "engine/particle3d/affectors/PUVortexAffector.h"
#include "engine/particle3d/emitters/PUPointEmitter.h"

namespace mosaic {
namespace {

using testing::PinnedRand;
using testing::randFor;
using testing::TechniqueWithParticles;

// The tolerance is absolute and applies to each component on its own. The checks are non-fatal, so
// one call can report up to three mismatches, and a failure is reported at these lines, not at the
// call in the test. A NaN component fails too, since it is not near any number.
void expectVec(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Counts the hooks the base drives.
class CountingAffector : public PUAffector {
public:
    // Both overrides only count, so a test can tell which hook process() reached without depending
    // on the effect of a concrete affector.
    void updatePUAffector(PUParticle3D*, float) override { ++updates; }
    void firstParticleUpdate(PUParticle3D*, float) override { ++firsts; }
    int updates = 0;
    int firsts = 0;
};

// Exclusion goes by emitter name. Adding "sparks" twice leaves one entry, and the particle's
// parentEmitter is what links it to that entry.
TEST(AffectorBaseTest, ExclusionSkipsTheUpdateButNotTheFirstParticleHook) {
    CountingAffector affector;
    PUPointEmitter sparks;
    sparks.setName("sparks");
    PUParticle3D particle;
    particle.parentEmitter = &sparks;
    affector.excludeEmitter("sparks");
    affector.excludeEmitter("sparks");
    EXPECT_EQ(affector.getExcludedEmitters().size(), 1u);
    // The last argument marks the first particle of a pass. That hook must still run for an
    // excluded particle, because affectors that set up a pass in it would otherwise keep the state
    // of the previous pass.
    affector.process(&particle, 0.1f, true);
    EXPECT_EQ(affector.firsts, 1);
    EXPECT_EQ(affector.updates, 0);
    // Renaming the emitter ends the exclusion at the next process() call, so the name is compared
    // at that moment and not remembered from when the exclusion was added.
    sparks.setName("smoke");
    affector.process(&particle, 0.1f, false);
    EXPECT_EQ(affector.updates, 1);
}

// The factor comes from the share of life already spent. With timeFraction 0.25, the increasing
// mode gives 0.25 and the decreasing mode 1 - 0.25 = 0.75.
TEST(AffectorBaseTest, SpecialisationFactorAndCopy) {
    PUGravityAffector affector;
    PUParticle3D particle;
    particle.timeFraction = 0.25f;
    affector.setAffectSpecialisation(PUAffector::AFFECT_TTL_INCREASE);
    EXPECT_FLOAT_EQ(affector.specialisationFactor(&particle), 0.25f);
    affector.setAffectSpecialisation(PUAffector::AFFECT_TTL_DECREASE);
    EXPECT_FLOAT_EQ(affector.specialisationFactor(&particle), 0.75f);
    // Without a particle there is no life to measure, so the factor is the neutral 1, even though
    // the decreasing mode is still set.
    EXPECT_FLOAT_EQ(affector.specialisationFactor(nullptr), 1.0f);
    affector.setMass(5.0f);
    affector.setName("pull");
    affector.setGravity(3.0f);
    PUGravityAffector copy;
    affector.copyAttributesTo(&copy);
    EXPECT_EQ(copy.getName(), "pull");
    EXPECT_FLOAT_EQ(copy.getGravity(), 3.0f);
    // Mass is not among the copied attributes: the source has 5 and the copy keeps its default of
    // 1, while name and gravity do carry over.
    EXPECT_FLOAT_EQ(copy.getMass(), 1.0f);
}

// The scale acts on the local offset only, not on the technique's own position: x = 10 + 1 × 2 =
// 12, y = 0 + 2 × 2 = 4, z = 0 + 3 × 2 = 6.
TEST(AffectorBaseTest, DerivedPositionFollowsTheTechnique) {
    TechniqueWithParticles t(1, 0);
    PUGravityAffector* affector = PUGravityAffector::create();
    t.technique->addAffector(affector);
    t.technique->setPosition3D(Vec3(10, 0, 0));
    affector->setLocalPosition(Vec3(1, 2, 3));
    affector->notifyRescaled(Vec3(2, 2, 2));
    expectVec(affector->getDerivedPosition(), 12, 4, 6);
}

TEST(ForceAffectorTest, LinearAddAndAverage) {
    PULinearForceAffector linear;
    linear.setForceVector(Vec3(0, -10, 0));
    PUParticle3D particle;
    // In the default additive mode each frame adds force × time, here -10 × 0.1 = -1, so y reads
    // -1, -2 and -3 after the three frames.
    for (int frame = 1; frame <= 3; ++frame) {
        linear.preUpdateAffector(0.1f);
        linear.updatePUAffector(&particle, 0.1f);
        EXPECT_NEAR(particle.direction.y, -1.0f * frame, 1e-5f);
    }
    // Averaging takes the midpoint of the direction and the force, ((2, 0, 0) + (0, 2, 0)) / 2 =
    // (1, 1, 0). The odd time step of 7 shows that elapsed time plays no part in this mode.
    linear.setForceApplication(PUBaseForceAffector::FA_AVERAGE);
    linear.setForceVector(Vec3(0, 2, 0));
    particle.direction = Vec3(2, 0, 0);
    linear.preUpdateAffector(7.0f);
    linear.updatePUAffector(&particle, 7.0f);
    expectVec(particle.direction, 1, 1, 0);
}

// The frequency setters have side effects that the first checks pin down: setting the maximum to 3
// makes the current frequency 3, and a minimum of 5 lifts it to 5 although the maximum is still 3.
TEST(ForceAffectorTest, SineFirstFrameWrapsThePhase) {
    PUSineForceAffector sine;
    sine.setForceVector(Vec3(0, 10, 0));
    sine.setFrequencyMin(2.0f);
    sine.setFrequencyMax(3.0f);
    EXPECT_FLOAT_EQ(sine.getFrequency(), 3.0f);
    sine.setFrequencyMin(5.0f);
    EXPECT_FLOAT_EQ(sine.getFrequency(), 5.0f);
    // With minimum and maximum both 5 the range holds a single value, so a newly drawn frequency
    // can only be 5 and the test needs no pinned random source.
    sine.setFrequencyMax(5.0f);
    PUParticle3D particle;
    sine.preUpdateAffector(0.1f);
    sine.updatePUAffector(&particle, 0.1f);
    // The first phase is 360 + 5 × 0.1 = 360.5, and it goes into the sine as radians without
    // conversion. The sine is about 0.706, so the expected y is about 0.706 after scaling by 10 ×
    // 0.1.
    const float expected = 10.0f * 0.1f * static_cast<float>(std::sin(static_cast<double>(360.0f + 5.0f * 0.1f)));
    EXPECT_NEAR(particle.direction.y, expected, 1e-5f);
    // Past 360 the angle restarts at 0, not at the 0.5 left over. The force of this frame still
    // uses the value from before the restart.
    EXPECT_FLOAT_EQ(sine.getAngle(), 0.0f);
    EXPECT_FLOAT_EQ(sine.getFrequency(), 5.0f);
}

// The expected -1 fits gravity × time / distance = 4 × 0.5 / 2, pointing from the particle at x =
// 2 back to the affector at the origin.
TEST(GravityAffectorTest, PullFallsOffAndNothingAtTheCentre) {
    TechniqueWithParticles t(1, 0);
    PUGravityAffector* gravity = PUGravityAffector::create();
    t.technique->addAffector(gravity);
    gravity->setGravity(4.0f);
    gravity->preUpdateAffector(0.5f);
    PUParticle3D particle;
    particle.position = Vec3(2, 0, 0);
    gravity->updatePUAffector(&particle, 0.5f);
    expectVec(particle.direction, -1, 0, 0);
    // This particle keeps the default position, which is also the affector's. The distance is 0,
    // so a division by it would turn the direction into NaN and the particle would be lost from
    // then on.
    PUParticle3D centred;
    gravity->updatePUAffector(&centred, 0.5f);
    expectVec(centred.direction, 0, 0, 0);
    EXPECT_TRUE(std::isfinite(centred.direction.x));
}

// The speed gained is acceleration × time = 2 × 0.5 = 1. It goes along the current direction or,
// when that is zero, along the emission direction. With both zero there is nothing to push along
// and the particle stays still.
TEST(JetAffectorTest, AlongTheDirectionOrTheEmissionDirection) {
    PUJetAffector jet;
    jet.setAcceleration(new PUDynamicAttributeFixed(2.0f));
    PUParticle3D still;
    jet.updatePUAffector(&still, 0.5f);
    expectVec(still.direction, 0, 0, 0);
    PUParticle3D stopped;
    stopped.emissionDirection = Vec3(0, 1, 0);
    jet.updatePUAffector(&stopped, 0.5f);
    expectVec(stopped.direction, 0, 1, 0);
    PUJetAffector copy;
    jet.copyAttributesTo(&copy);
    // Copying has to clone the attribute. Two affectors pointing to the same object would be tied
    // to each other's changes and lifetime, so the pointers must differ while the value of 2 stays
    // the same.
    ASSERT_NE(copy.getAcceleration(), jet.getAcceleration());
    EXPECT_FLOAT_EQ(copy.getAcceleration()->getValue(0.0f), 2.0f);
}

// A frame of 0.25 spans two whole steps of 0.1, yet the cell moves by just one. After the end cell
// 3 the loop goes back to the start cell 0.
TEST(TextureAnimatorTest, LoopAdvancesAtMostOncePerFrame) {
    PUTextureAnimator animator;
    animator.setTextureCoordsStart(0);
    animator.setTextureCoordsEnd(3);
    animator.setStartRandom(false);
    animator.setAnimationTimeStep(0.1f);
    PUParticle3D particle;
    animator.initParticleForEmission(&particle);
    std::vector<int> cells;
    for (int frame = 0; frame < 6; ++frame) {
        animator.preUpdateAffector(0.25f);
        animator.updatePUAffector(&particle, 0.25f);
        cells.push_back(particle.textureCoordsCurrent);
    }
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 3, 0, 1, 2}));
}

// Each frame of 0.15 exceeds the step of 0.1, so the cell moves every time. The direction turns at
// an end without showing that cell twice: 2, 3, 4, 3, 2.
TEST(TextureAnimatorTest, UpDownBouncesBetweenTheEnds) {
    PUTextureAnimator animator;
    animator.setTextureCoordsStart(2);
    animator.setTextureCoordsEnd(4);
    animator.setStartRandom(false);
    animator.setTextureAnimationType(PUTextureAnimator::ANIMATION_UP_DOWN);
    animator.setAnimationTimeStep(0.1f);
    PUParticle3D particle;
    animator.initParticleForEmission(&particle);
    std::vector<int> cells{particle.textureCoordsCurrent};
    for (int frame = 0; frame < 5; ++frame) {
        animator.preUpdateAffector(0.15f);
        animator.updatePUAffector(&particle, 0.15f);
        cells.push_back(particle.textureCoordsCurrent);
    }
    EXPECT_EQ(cells, (std::vector<int>{2, 3, 4, 3, 2, 3}));
}

// With no time step set, the particle gets its own: its life divided by the number of cells, both
// ends included. Cells 0 to 6 are seven, so 7 / 7 = 1 second each.
TEST(TextureAnimatorTest, OwnStepSpreadsTheCellsOverTheLife) {
    PUTextureAnimator animator;
    animator.setTextureCoordsEnd(6);
    animator.setStartRandom(false);
    PUParticle3D particle;
    particle.timeToLive = 7.0f;
    animator.initParticleForEmission(&particle);
    EXPECT_FLOAT_EQ(particle.textureAnimationTimeStep, 1.0f);
    std::vector<int> cells;
    // The particle carries its own clock here, so no preUpdateAffector() call is needed. The
    // elapsed time runs 0.6, 1.2, 1.8, 2.4 and passes 1 on the second frame and 2 on the fourth.
    for (int frame = 0; frame < 4; ++frame) {
        animator.updatePUAffector(&particle, 0.6f);
        cells.push_back(particle.textureCoordsCurrent);
    }
    EXPECT_EQ(cells, (std::vector<int>{0, 1, 1, 2}));
    // A random start can reach the last cell of the range.
    animator.setStartRandom(true);
    // 0xFFFFFF00 is the largest float below 2^32, so the fraction stays just under 1. Times seven
    // cells that is about 6.9999996, which truncates to 6. A count of six cells would never reach
    // the end.
    testing::PinnedEngine engine({0xFFFFFF00u});
    animator.initParticleForEmission(&particle);
    EXPECT_EQ(particle.textureCoordsCurrent, 6);
}

// A new randomiser starts out due, which explains the first true at only 0.3 s. The time then goes
// 0.6 (due, 0.1 left), 0.4 (not due), 0.7 (due).
TEST(RandomiserTest, StepTimingWithHalfSecondSteps) {
    TechniqueWithParticles t(2, 1);
    PURandomiser* randomiser = PURandomiser::create();
    t.technique->addAffector(randomiser);
    randomiser->setTimeStep(0.5f);
    std::vector<bool> due;
    for (int frame = 0; frame < 4; ++frame) {
        randomiser->preUpdateAffector(0.3f);
        due.push_back(randomiser->isStepDue());
        // This call clears the due flag. Without it the third frame would still report the step of
        // the second.
        randomiser->postUpdateAffector(0.3f);
    }
    EXPECT_EQ(due, (std::vector<bool>{true, true, false, true}));
}

TEST(RandomiserTest, DirectionAndPositionOffsets) {
    PURandomiser randomiser;
    randomiser.setMaxDeviationX(2.0f);
    randomiser.setMaxDeviationY(4.0f);
    // A draw f becomes (2f - 1) × deviation: 0.75 gives 0.5 × 2 = 1 for x, 0.25 gives -0.5 × 4 =
    // -2 for y, and 0.5 gives 0 for z whatever its deviation.
    PinnedRand rand({randFor(0.75), randFor(0.25), randFor(0.5)});
    PUParticle3D particle;
    particle.frozen = true;
    // Being frozen does not protect the direction: in direction mode the offsets are applied all
    // the same.
    randomiser.updatePUAffector(&particle, 0.1f);
    expectVec(particle.direction, 1.0f, -2.0f, 0.0f);
    // A frozen particle keeps its position in position mode.
    randomiser.setUseDirection(false);
    randomiser.updatePUAffector(&particle, 0.1f);
    expectVec(particle.position, 0, 0, 0);
}

TEST(RandomiserTest, NoLiveParticlesNoTime) {
    TechniqueWithParticles t(2, 0);
    PURandomiser* randomiser = PURandomiser::create();
    t.technique->addAffector(randomiser);
    randomiser->setTimeStep(0.5f);
    // A new randomiser is due from the start, so the flag is cleared first. Otherwise the check
    // below would see that initial state and not the effect of having no live particles.
    randomiser->postUpdateAffector(0.0f);
    randomiser->preUpdateAffector(1.0f);
    EXPECT_FALSE(randomiser->isStepDue());
}

// Updates gather positions and the next preUpdateAffector() turns them into the average, so the
// pull lags one frame. In the first frame the average is the affector's own position, the origin,
// which gives (0 - 10) × 0.1 = -1.
TEST(FlockCenteringTest, CentreOfThePreviousFrame) {
    TechniqueWithParticles t(1, 0);
    PUFlockCenteringAffector* flock = PUFlockCenteringAffector::create();
    t.technique->addAffector(flock);
    PUParticle3D particle;
    particle.position = Vec3(10, 0, 0);
    flock->preUpdateAffector(0.1f);
    flock->updatePUAffector(&particle, 0.1f);
    expectVec(particle.direction, -1, 0, 0);
    particle.direction = Vec3();
    flock->preUpdateAffector(0.1f);
    expectVec(flock->getAverage(), 10, 0, 0);
    // The average now equals the only particle's position, so the difference, and with it the
    // pull, is zero.
    flock->updatePUAffector(&particle, 0.1f);
    expectVec(particle.direction, 0, 0, 0);
    // A frame without particles: back to the affector's own position.
    flock->preUpdateAffector(0.1f);
    flock->preUpdateAffector(0.1f);
    expectVec(flock->getAverage(), 0, 0, 0);
}

// The turn of 1 radian is not scaled by the time step of 0.1. A quaternion holds half the angle,
// hence sin(0.5) in z and cos(0.5) in w. Starting from the identity makes the result equal to that
// one turn.
TEST(GeometryRotatorTest, OneRadianPerFrameAboutTheAxis) {
    PUGeometryRotator rotator;
    rotator.setRotationAxis(Vec3(0, 0, 1));
    PUParticle3D particle;
    rotator.initParticleForEmission(&particle);
    EXPECT_FLOAT_EQ(particle.orientation.w, 1.0f);
    rotator.updatePUAffector(&particle, 0.1f);
    EXPECT_NEAR(particle.orientation.z, std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(particle.orientation.w, std::cos(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(rotator.getLastAngle(), 1.0f);
}

// The order of the draws matters. The axis uses the last three, (0.2, 0.4, 0.4), of length √0.36 =
// 0.6, so x becomes 0.2 / 0.6 ≈ 0.333. Draws are not shifted to be symmetric about zero, so no
// component is negative.
TEST(GeometryRotatorTest, RandomAxisHasNonNegativeComponents) {
    PUGeometryRotator rotator;
    PinnedRand rand({randFor(0.1), randFor(0.9), randFor(0.5), randFor(0.7), randFor(0.2), randFor(0.4),
                     randFor(0.4)});
    PUParticle3D particle;
    rotator.initParticleForEmission(&particle);
    EXPECT_NEAR(particle.orientation.x * particle.orientation.x + particle.orientation.y * particle.orientation.y +
                    particle.orientation.z * particle.orientation.z + particle.orientation.w * particle.orientation.w,
                1.0f, 1e-5f);
    EXPECT_GE(particle.rotationAxis.x, 0.0f);
    EXPECT_NEAR(particle.rotationAxis.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(particle.rotationAxis.x, 0.2f / std::sqrt(0.36f), 1e-5f);
}

// With zero octaves there is no noise to add up, and the force must come out as exactly zero and
// not as a division by nothing.
TEST(ForceFieldAffectorTest, OctavesZeroAndIgnoredComponent) {
    TechniqueWithParticles t(1, 0);
    PUForceFieldAffector* field = PUForceFieldAffector::create();
    t.technique->addAffector(field);
    field->setOctaves(0);
    field->prepare();
    PUParticle3D particle;
    particle.position = Vec3(10, 20, 30);
    field->updatePUAffector(&particle, 0.1f);
    expectVec(particle.direction, 0, 0, 0);

    field->setOctaves(2);
    // The new octave count is followed by prepare(), which sets up the field again before it is
    // sampled.
    field->prepare();
    field->setIgnoreNegativeY(true);
    field->updatePUAffector(&particle, 0.1f);
    EXPECT_FLOAT_EQ(particle.direction.y, 0.0f);
    // The x component proves that the field did act, so the zero in y comes from the ignore flag
    // and not from an empty field.
    EXPECT_NE(particle.direction.x, 0.0f);
}

TEST(ForceFieldAffectorTest, MatrixTypeStillPreparesAField) {
    TechniqueWithParticles t(1, 0);
    PUForceFieldAffector* field = PUForceFieldAffector::create();
    t.technique->addAffector(field);
    // Generation is held back while the type changes, so the later prepare() has to build the
    // field on its own.
    field->setSuppressGeneration(true);
    field->setForceFieldType(PUForceField::FF_MATRIX_CALC);
    field->setSuppressGeneration(false);
    field->prepare();
    // This check is fatal on purpose: the update below runs only when a calculation factory is in
    // place.
    ASSERT_NE(field->getForceField().getCalculationFactory(), nullptr);
    PUParticle3D particle;
    particle.position = Vec3(33, 71, 12);
    field->updatePUAffector(&particle, 0.1f);
    EXPECT_TRUE(std::isfinite(particle.direction.x));
}

// Movement counts as set only while both the vector and the frequency are non-zero. Each is zeroed
// in turn with the other left non-zero, so either one alone is shown to switch it off.
TEST(ForceFieldAffectorTest, MovementSwitches) {
    PUForceFieldAffector field;
    EXPECT_FALSE(field.isMovementSet());
    field.setMovement(Vec3(1, 0, 0));
    EXPECT_TRUE(field.isMovementSet());
    field.setMovementFrequency(0.0f);
    EXPECT_FALSE(field.isMovementSet());
    field.setMovementFrequency(2.0f);
    field.setMovement(Vec3());
    EXPECT_FALSE(field.isMovementSet());
}

// A speed of π/2 radians per second over 1 s is a quarter turn, which by the right-hand rule about
// +Y takes +X to -Z. The direction turns with the position and keeps its length of 2.
TEST(VortexAffectorTest, QuarterTurnAboutY) {
    TechniqueWithParticles t(1, 0);
    PUVortexAffector* vortex = PUVortexAffector::create();
    t.technique->addAffector(vortex);
    vortex->setRotationVector(Vec3(0, 1, 0));
    vortex->setRotationSpeed(new PUDynamicAttributeFixed(static_cast<float>(M_PI / 2)));
    vortex->preUpdateAffector(1.0f);
    PUParticle3D particle;
    particle.position = Vec3(1, 0, 0);
    particle.direction = Vec3(2, 0, 0);
    vortex->updatePUAffector(&particle, 1.0f);
    expectVec(particle.position, 0, 0, -1);
    expectVec(particle.direction, 0, 0, -2);
    PUParticle3D frozen;
    frozen.position = Vec3(1, 0, 0);
    frozen.frozen = true;
    // The vortex moves particles by writing their position, so it has to honour the frozen flag
    // itself.
    vortex->updatePUAffector(&frozen, 1.0f);
    expectVec(frozen.position, 1, 0, 0);
}

class LineAffectorDriftTest : public ::testing::TestWithParam<float> {};

// The new position is drift × target + (1 - drift) × old. A drift of 0 leaves the second particle
// at (5, 5, 5), and 1 puts it right on the target, about (-0.919, 0.919, 0).
TEST_P(LineAffectorDriftTest, DriftBlendsTowardsTheTarget) {
    TechniqueWithParticles t(3, 2);
    PULineAffector* line = PULineAffector::create();
    t.technique->addAffector(line);
    line->setEnd(Vec3(0, 0, 10));
    line->setMaxDeviation(1.0f);
    line->setDrift(GetParam());
    PUParticle3D* first = t.particles[0];
    PUParticle3D* second = t.particles[1];
    first->position = Vec3(3, 3, 3);
    second->position = Vec3(5, 5, 5);
    line->preUpdateAffector(0.2f);
    ASSERT_TRUE(line->isStepDue());
    // One pinned value answers every draw. Used as is, 0.75 scales the deviation; mapped to the
    // range -1 to 1, it gives the 0.5 components of the random vector.
    PinnedRand rand({randFor(0.75)});
    line->process(first, 0.2f, true);
    line->process(second, 0.2f, false);
    // The first particle of a pass never moves.
    expectVec(first->position, 3, 3, 3);
    // end × (0.5, 0.5, 0.5) = (−5, 5, 0); the deviation scales with |scale| = √3.
    const float reach = std::sqrt(3.0f) * 0.75f * std::sqrt(0.5f);
    // The cross product is perpendicular to the line, which runs along z, so the target has no z
    // part. Each of the two equal components is the deviation times √0.5.
    const Vec3 target(-reach, reach, 0);
    const float drift = GetParam();
    expectVec(second->position, drift * target.x + (1 - drift) * 5, drift * target.y + (1 - drift) * 5,
              drift * target.z + (1 - drift) * 5, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drifts, LineAffectorDriftTest, mosaic_params::Values(0.0f, 1.0f));

TEST(LineAffectorTest, TimeStepSubtractedUntilWithin) {
    TechniqueWithParticles t(1, 1);
    PULineAffector* line = PULineAffector::create();
    t.technique->addAffector(line);
    // Clears the due state a new affector may start with, so that the flag checked below comes
    // from the 0.25 s that pass.
    line->postUpdateAffector(0.0f);
    line->preUpdateAffector(0.25f);
    EXPECT_TRUE(line->isStepDue());
    // Whole steps are taken off the elapsed time until less than one is left, and that rest is
    // carried into the next frame.
    EXPECT_NEAR(line->getTimeSinceLastUpdate(), 0.05f, 1e-6f);
    // A time step of 0 from a script must not hang the frame.
    line->setTimeStep(0.0f);
    line->postUpdateAffector(0.0f);
    line->preUpdateAffector(0.25f);
    EXPECT_TRUE(line->isStepDue());
}

struct ColourCase {
    const char* name;
    std::vector<std::pair<float, Vec4>> map;
    // In these cases 1 sets the colour from the map and ignores the emission colour, while 0
    // multiplies the two.
    int operation;
    float t;
    Vec4 expected;
};

class ColourAffectorTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourAffectorTest, ColourAtLifeFraction) {
    const ColourCase& c = GetParam();
    PUColorAffector colour;
    for (const auto& entry : c.map) colour.addColour(entry.first, entry.second);
    colour.setColourOperation(c.operation);
    PUParticle3D particle;
    particle.totalTimeToLive = 4.0f;
    // The affector works out the life fraction from these two times, so they are chosen to give t
    // back: for t = 0.25 the time left is 3 of 4, and (4 - 3) / 4 = 0.25.
    particle.timeToLive = 4.0f * (1.0f - c.t);
    particle.emissionColour = Vec4(0.5f, 0.5f, 0.5f, 1.0f);
    colour.updatePUAffector(&particle, 0.1f);
    EXPECT_NEAR(particle.colour.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(particle.colour.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(particle.colour.z, c.expected.z, 1e-5f);
    EXPECT_NEAR(particle.colour.w, c.expected.w, 1e-5f);
}

// Outside the keys the colour is extrapolated without clamping: at 0.25, with keys 0.5 and 1, the
// factor is (0.25 - 0.5) / 0.5 = -0.5 and white becomes 1.5. A single entry holds for the whole
// life, and a second entry with the same key replaces the first. The names become test names, so
// they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Maps, ColourAffectorTest,
    mosaic_params::Values(
        ColourCase{"Interpolate", {{0.0f, Vec4(1, 0, 0, 1)}, {1.0f, Vec4(0, 0, 1, 1)}}, 1, 0.25f,
                   Vec4(0.75f, 0, 0.25f, 1)},
        ColourCase{"SingleEntry", {{0.5f, Vec4(0, 1, 0, 1)}}, 1, 0.9f, Vec4(0, 1, 0, 1)},
        ColourCase{"Extrapolate", {{0.5f, Vec4(1, 1, 1, 1)}, {1.0f, Vec4(0, 0, 0, 1)}}, 1, 0.25f,
                   Vec4(1.5f, 1.5f, 1.5f, 1)},
        ColourCase{"Multiply", {{0.0f, Vec4(1, 0, 0, 1)}}, 0, 0.5f, Vec4(0.5f, 0, 0, 1)},
        ColourCase{"ReplacedKey", {{0.0f, Vec4(1, 1, 1, 1)}, {0.0f, Vec4(0, 0, 0, 0)}}, 1, 0.5f, Vec4(0, 0, 0, 0)}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// A total life of 0 would make the life fraction 0 / 0. The affector must skip such a particle,
// which keeps its default colour of 1.
TEST(ColourAffectorTest, ParticleWithoutLifeIsLeftAlone) {
    PUColorAffector colour;
    colour.addColour(0.0f, Vec4(0, 0, 0, 0));
    colour.addColour(1.0f, Vec4(1, 1, 1, 1));
    PUParticle3D particle;
    particle.totalTimeToLive = 0.0f;
    particle.timeToLive = 0.0f;
    colour.updatePUAffector(&particle, 0.1f);
    EXPECT_FLOAT_EQ(particle.colour.x, 1.0f);
    EXPECT_TRUE(std::isfinite(particle.colour.y));
}

// Each frame adds -100 × 0.01 = -1, so nine frames bring the width from 10 to 1. A tenth would
// give 0, which is not positive, so the change is dropped instead of clamped.
TEST(ScaleAffectorTest, ShrinkStopsAtTheLastPositiveSize) {
    PUScaleAffector scale;
    scale.setDynScaleX(new PUDynamicAttributeFixed(-100.0f));
    PUParticle3D particle;
    particle.width = 10.0f;
    particle.height = 3.0f;
    for (int frame = 1; frame <= 9; ++frame) {
        scale.updatePUAffector(&particle, 0.01f);
        EXPECT_NEAR(particle.width, 10.0f - frame, 1e-4f);
    }
    for (int frame = 0; frame < 3; ++frame) scale.updatePUAffector(&particle, 0.01f);
    EXPECT_NEAR(particle.width, 1.0f, 1e-4f);
    // Only the x scale was set, so the height stays as it was. The particle is still marked as
    // having its own dimensions.
    EXPECT_FLOAT_EQ(particle.height, 3.0f);
    EXPECT_TRUE(particle.ownDimensions);
}

// The growth is multiplied by 1 - timeFraction. A particle at the start of its life gets 10 × 1
// and reaches 11; one at the end gets 10 × 0 and stays at 1.
TEST(ScaleAffectorTest, UniformScaleHonoursTheSpecialisation) {
    PUScaleAffector scale;
    scale.setDynScaleXYZ(new PUDynamicAttributeFixed(10.0f));
    scale.setAffectSpecialisation(PUAffector::AFFECT_TTL_DECREASE);
    PUParticle3D young;
    young.width = young.height = young.depth = 1.0f;
    scale.updatePUAffector(&young, 1.0f);
    EXPECT_FLOAT_EQ(young.width, 11.0f);
    PUParticle3D old;
    old.timeFraction = 1.0f;
    old.width = old.height = old.depth = 1.0f;
    scale.updatePUAffector(&old, 1.0f);
    EXPECT_FLOAT_EQ(old.width, 1.0f);
}

TEST(ScaleVelocityAffectorTest, ZeroDirectionAndStopAtFlip) {
    PUScaleVelocityAffector scale;
    scale.setDynScaleVelocity(new PUDynamicAttributeFixed(-20.0f));
    // A zero direction has no unit vector to scale along, and normalising it by hand would yield
    // NaN.
    PUParticle3D still;
    scale.updatePUAffector(&still, 0.5f);
    EXPECT_TRUE(std::isfinite(still.direction.x));
    expectVec(still.direction, 0, 0, 0);
    PUParticle3D moving;
    moving.direction = Vec3(0, 5, 0);
    // The change would be -20 × 0.5 = -10 against a speed of 5, which reverses the direction. With
    // the switch on, the whole change is refused and the speed stays at 5; it is not cut to 0.
    scale.setStopAtFlip(true);
    scale.updatePUAffector(&moving, 0.5f);
    expectVec(moving.direction, 0, 5, 0);
    scale.setStopAtFlip(false);
    // -20 × 0.1 = -2 leaves 3, so this change does not reverse the direction.
    scale.updatePUAffector(&moving, 0.1f);
    expectVec(moving.direction, 0, 3, 0);
}

// The default speed of 10 over 1 s gives an angle of 10, above 2π, so 2π is taken off once: 10 -
// 6.28319 ≈ 3.71681.
TEST(TextureRotatorTest, WrapsOnceAboveTwoPi) {
    PUTextureRotator rotator;
    PUParticle3D particle;
    rotator.initParticleForEmission(&particle);
    EXPECT_FLOAT_EQ(particle.zRotationSpeed, 10.0f);
    rotator.updatePUAffector(&particle, 1.0f);
    EXPECT_FLOAT_EQ(particle.zRotation, 3.7168145f);
    // Negative angles are not wrapped: -50 - 1 stays -51.
    particle.zRotation = -50.0f;
    rotator.setRotationSpeed(new PUDynamicAttributeFixed(-1.0f));
    rotator.updatePUAffector(&particle, 1.0f);
    EXPECT_FLOAT_EQ(particle.zRotation, -51.0f);
}

TEST(AlignAffectorTest, ThreeParticlesInALine) {
    PUAlignAffector align;
    PUParticle3D particles[3];
    for (int i = 0; i < 3; ++i) particles[i].position = Vec3(0, static_cast<float>(i), 0);
    // The order of the calls matters, because each particle is aligned to the one processed just
    // before it. The first has no predecessor, so its orientation keeps a zero vector part.
    for (int i = 0; i < 3; ++i) align.process(&particles[i], 0.1f, i == 0);
    expectVec(Vec3(particles[0].orientation.x, particles[0].orientation.y, particles[0].orientation.z), 0, 0, 0);
    for (int i = 1; i < 3; ++i) {
        // The orientation holds a direction vector with w = 1, not a rotation: the previous
        // position minus the own one, for example (0, 0, 0) - (0, 1, 0) = (0, -1, 0).
        expectVec(Vec3(particles[i].orientation.x, particles[i].orientation.y, particles[i].orientation.z), 0, -1, 0);
        EXPECT_FLOAT_EQ(particles[i].orientation.w, 1.0f);
    }
    align.setResize(true);
    PUParticle3D a, b;
    b.position = Vec3(0, 4, 0);
    // Passing true starts a new pass, so b is measured against a and not against the last particle
    // of the loop above. With resizing on, the height becomes that distance, 4.
    align.process(&a, 0.1f, true);
    align.process(&b, 0.1f, false);
    EXPECT_FLOAT_EQ(b.height, 4.0f);
}

// The path is applied as displacements, so the particle keeps its offset: it starts at (1, 1, 1),
// moves 10 along x and ends at (11, 1, 1), not on the path itself. The five updates run at life
// fractions 0, 0.25, 0.5, 0.75 and 1.
TEST(PathFollowerTest, DisplacementsAddUpToThePath) {
    PUPathFollower path;
    path.addPoint(Vec3(0, 0, 0));
    path.addPoint(Vec3(10, 0, 0));
    PUParticle3D particle;
    particle.position = Vec3(1, 1, 1);
    particle.totalTimeToLive = particle.timeToLive = 1.0f;
    for (int frame = 0; frame < 5; ++frame) {
        path.updatePUAffector(&particle, 0.25f);
        particle.timeToLive -= 0.25f;
    }
    expectVec(particle.position, 11, 1, 1, 1e-4f);
    PUParticle3D lifeless;
    // With a total life of 0 no life fraction can be formed, so the particle must stay where it
    // is. A path without points likewise moves nothing.
    lifeless.totalTimeToLive = lifeless.timeToLive = 0.0f;
    path.updatePUAffector(&lifeless, 0.25f);
    expectVec(lifeless.position, 0, 0, 0);
    PUPathFollower empty;
    PUParticle3D untouched;
    empty.updatePUAffector(&untouched, 0.25f);
    expectVec(untouched.position, 0, 0, 0);
}

struct FollowerCase {
    // Distance along +x from the leader, which stays at the origin, before the pass;
    // expectedBehind is the same distance afterwards.
    float behind;
    float maxDistance;
    float expectedBehind;
};

class ParticleFollowerTest : public ::testing::TestWithParam<FollowerCase> {};

TEST_P(ParticleFollowerTest, PulledToTheMinimumDistance) {
    PUParticleFollower follower;
    follower.setMaxDistance(GetParam().maxDistance);
    PUParticle3D leader, follower1;
    follower1.position = Vec3(GetParam().behind, 0, 0);
    // The leader goes first with the flag set. It has nothing to follow, so it does not move and
    // only serves as the reference for the next particle.
    follower.process(&leader, 0.1f, true);
    follower.process(&follower1, 0.1f, false);
    EXPECT_NEAR(follower1.position.x, GetParam().expectedBehind, 1e-4f);
    expectVec(leader.position, 0, 0, 0);
}

// A distance of 0 is still more than the minimum of -5, so the particle counts as too far behind.
// The vector between the two has no direction, and normalising it must not produce NaN.
TEST(ParticleFollowerTest, NegativeMinimumOnTopOfThePreviousParticle) {
    PUParticleFollower follower;
    follower.setMinDistance(-5.0f);
    PUParticle3D leader, sameSpot;
    follower.process(&leader, 0.1f, true);
    follower.process(&sameSpot, 0.1f, false);
    EXPECT_TRUE(std::isfinite(sameSpot.position.x));
    expectVec(sameSpot.position, 0, 0, 0);
}

// At 20 the follower is pulled to just under 10, the minimum distance. At 5 it is already closer
// and stays. With a maximum of 15 a gap of 20 is out of reach, so the particle is left alone.
INSTANTIATE_TEST_SUITE_P(Distances, ParticleFollowerTest,
                         mosaic_params::Values(FollowerCase{20.0f, 3.40282e38f, 9.999f},
                                           FollowerCase{5.0f, 3.40282e38f, 5.0f},
                                           FollowerCase{20.0f, 15.0f, 20.0f}));

}  // namespace
}  // namespace mosaic
