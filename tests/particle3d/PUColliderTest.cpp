// Box, sphere and plane colliders.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ComponentTestSupport.h"
#include "ParticleTestSupport.h"
#include "engine/particle3d/affectors/PUBoxCollider.h"
#include "engine/particle3d/affectors/PUPlaneCollider.h"
#include "engine/particle3d/affectors/PUSphereCollider.h"

namespace mosaic {
namespace {

using testing::PinnedRand;
using testing::randFor;

// Runs one update of a collider on a lone particle and compares its position, direction and
// collided flag with a table row. The rows get their colliders from the small builders below, so
// settings a builder leaves out stay at the collider's defaults, and many expected numbers rest on
// those. Separate tests cover flow on a plane, the change of spin after a hit and the copying of
// settings. Colliders made with create() are let go by clearing the current autorelease pool at
// the end of a test; those on the stack need no such step.
struct ColliderCase {
    const char* name;
    // A function, not a finished collider: the table is built before the tests run, while the
    // collider must be born in the test that uses it and then clears the pool.
    std::function<PUBaseCollider*()> make;
    Vec3 position;
    Vec3 direction;
    // The collider does not advance the particle along its direction: rows without a collision
    // expect the starting position unchanged.
    Vec3 expectedPosition;
    Vec3 expectedDirection;
    // Can be true with both vectors unchanged, as for the flow row at the sphere's centre, so the
    // flag is checked apart from them.
    bool collides;
};

// No size is set here. The rows count on the default box around the origin, whose sides lie 50
// from the centre.
PUBoxCollider* box(bool inner, PUBaseCollider::CollisionType type) {
    PUBoxCollider* collider = PUBoxCollider::create();
    collider->setInnerCollision(inner);
    collider->setCollisionType(type);
    return collider;
}

// The radius stays at its default of 100, which the rows near 99.99 depend on.
PUSphereCollider* sphere(bool inner, PUBaseCollider::CollisionType type,
                         PUBaseCollider::IntersectionType intersection = PUBaseCollider::INTERSECT_POINT) {
    PUSphereCollider* collider = PUSphereCollider::create();
    collider->setInnerCollision(inner);
    collider->setCollisionType(type);
    collider->setIntersectionType(intersection);
    return collider;
}

// A zero vector means "set no normal", so the setter is skipped and the collider keeps what it was
// created with. The collision type is left alone too; PlaneBounce shows that the default turns the
// direction round.
PUPlaneCollider* plane(const Vec3& normal) {
    PUPlaneCollider* collider = PUPlaneCollider::create();
    if (!normal.isZero()) collider->setNormal(normal);
    return collider;
}

class ColliderTableTest : public ::testing::TestWithParam<ColliderCase> {};

TEST_P(ColliderTableTest, OneStep) {
    const ColliderCase& c = GetParam();
    // Pins the random draw while the test runs, so that a collision which draws a number ends the
    // same way on each run.
    PinnedRand rand({randFor(0.25)});
    PUBaseCollider* collider = c.make();
    // Goes before the update and takes the same step of 1, as a frame would do it.
    collider->preUpdateAffector(1.0f);
    PUParticle3D particle;
    particle.position = c.position;
    particle.direction = c.direction;
    collider->updatePUAffector(&particle, 1.0f);
    const Vec3& p = particle.position;
    const Vec3& d = particle.direction;
    // A tolerance of 0.001 still tells the scaled radius 99.99 from the plain 100 in the inner
    // flow row.
    EXPECT_NEAR(p.x, c.expectedPosition.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expectedPosition.y, 1e-3f);
    EXPECT_NEAR(p.z, c.expectedPosition.z, 1e-3f);
    EXPECT_NEAR(d.x, c.expectedDirection.x, 1e-4f);
    EXPECT_NEAR(d.y, c.expectedDirection.y, 1e-4f);
    EXPECT_NEAR(d.z, c.expectedDirection.z, 1e-4f);
    EXPECT_EQ(particle.hasEventFlags(PUParticle3D::PEF_COLLIDED), c.collides);
    // The test holds no reference to the collider, so clearing the pool disposes of it. The checks
    // above are EXPECT, not ASSERT, so a failed one does not skip this line.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

using CT = PUBaseCollider;

// With a step of 1 the direction is also the distance ahead. PlaneBounce looks from y 1 to −19 and
// hits, PlaneAbove from 30 to 10 and stays clear. SphereBounceOutside looks from 110 to 90, inside
// 99.99, and turns round without being moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderTableTest,
    mosaic_params::Values(
        // The bottom side is the nearest (−10): y turns round.
        ColliderCase{"BoxBounceOffTheBottom", [] { return box(false, CT::COLLIDE_BOUNCE); }, Vec3(0, -60, 0),
                     Vec3(0, 20, 0), Vec3(0, -60, 0), Vec3(0, -20, 0), true},
        // Flow zeroes the component and scales by −friction (0): the particle stops.
        ColliderCase{"BoxFlowStops", [] { return box(false, CT::COLLIDE_FLOW); }, Vec3(0, -60, 0), Vec3(0, 20, 0),
                     Vec3(0, -60, 0), Vec3(0, 0, 0), true},
        // Already inside a box that keeps particles out: one step back first.
        ColliderCase{"BoxWrongSideMovesBack", [] { return box(false, CT::COLLIDE_BOUNCE); }, Vec3(0, 0, 0),
                     Vec3(0, 5, 0), Vec3(0, -5, 0), Vec3(0, -5, 0), true},
        // A point on a side counts as inside.
        ColliderCase{"BoxBoundaryIsInside", [] { return box(true, CT::COLLIDE_BOUNCE); }, Vec3(50, 0, 0),
                     Vec3(0, 0, 0), Vec3(50, 0, 0), Vec3(0, 0, 0), false},
        ColliderCase{"BoxKeepsAParticleGoingNowhere", [] { return box(false, CT::COLLIDE_BOUNCE); }, Vec3(0, 80, 0),
                     Vec3(1, 0, 0), Vec3(0, 80, 0), Vec3(1, 0, 0), false},
        // The scaled radius is 100 × 0.9999.
        ColliderCase{"SphereJustOutside", [] { return sphere(false, CT::COLLIDE_BOUNCE); }, Vec3(99.995f, 0, 0),
                     Vec3(0, 0, 0), Vec3(99.995f, 0, 0), Vec3(0, 0, 0), false},
        ColliderCase{"SphereJustInside", [] { return sphere(false, CT::COLLIDE_BOUNCE); }, Vec3(99.98f, 0, 0),
                     Vec3(0, 0, 0), Vec3(99.98f, 0, 0), Vec3(0, 0, 0), true},
        ColliderCase{"SphereBounceOutside", [] { return sphere(false, CT::COLLIDE_BOUNCE); }, Vec3(0, 110, 0),
                     Vec3(0, -20, 0), Vec3(0, 110, 0), Vec3(0, 20, 0), true},
        // Inner collision with flow: placed on the surface, direction kept.
        ColliderCase{"SphereInnerFlowOntoTheSurface", [] { return sphere(true, CT::COLLIDE_FLOW); }, Vec3(90, 0, 0),
                     Vec3(20, 0, 0), Vec3(99.99f, 0, 0), Vec3(20, 0, 0), true},
        // A particle at the centre has no way onto the surface: left where it is.
        ColliderCase{"SphereFlowAtTheCentre", [] { return sphere(false, CT::COLLIDE_FLOW); }, Vec3(0, 0, 0),
                     Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0), true},
        ColliderCase{"SphereBoxIntersectionNeverCollides",
                     [] { return sphere(false, CT::COLLIDE_BOUNCE, CT::INTERSECT_BOX); }, Vec3(0, 0, 0),
                     Vec3(0, 5, 0), Vec3(0, 0, 0), Vec3(0, 5, 0), false},
        ColliderCase{"PlaneBounce", [] { return plane(Vec3(0, 1, 0)); }, Vec3(0, 1, 0), Vec3(0, -20, 0),
                     Vec3(0, 1, 0), Vec3(0, 20, 0), true},
        ColliderCase{"PlaneAbove", [] { return plane(Vec3(0, 1, 0)); }, Vec3(0, 30, 0), Vec3(0, -20, 0),
                     Vec3(0, 30, 0), Vec3(0, -20, 0), false},
        // No normal: every particle touches the plane, steps back and keeps its direction.
        ColliderCase{"PlaneWithoutNormal", [] { return plane(Vec3()); }, Vec3(4, 4, 4), Vec3(1, 2, 0),
                     Vec3(3, 2, 4), Vec3(1, 2, 0), true}),
    [](const ::testing::TestParamInfo<ColliderCase>& info) { return std::string(info.param.name); });

TEST(ColliderTest, FlowOnAPlaneSlidesAlongTheNormal) {
    PUPlaneCollider* collider = plane(Vec3(0, 1, 0));
    collider->setCollisionType(PUBaseCollider::COLLIDE_FLOW);
    collider->preUpdateAffector(0.5f);
    PUParticle3D particle;
    particle.position = Vec3(0, 0.5f, 0);
    particle.direction = Vec3(0, -4, 0);
    collider->updatePUAffector(&particle, 0.5f);
    // 0.5 plus the 2 units of the step, now along the normal, gives 2.5.
    EXPECT_FLOAT_EQ(particle.position.y, 2.5f);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// One row for the spin change: both rotation speeds must end as their start value times the
// expected factor.
struct SpinCase {
    float friction;
    // The random draw as a fraction; 0.25 and 0.75 fall on the two sides that decide the sign.
    double draw;
    uint32_t particleType;
    float expected;
};

class SpinAfterCollisionTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinAfterCollisionTest, FrictionAndSign) {
    PUPlaneCollider collider;
    collider.setFriction(GetParam().friction);
    PinnedRand rand({randFor(GetParam().draw)});
    PUParticle3D particle;
    particle.particleType = GetParam().particleType;
    // Two different start values, so that one speed copied into the other shows wherever the
    // factor is not 0.
    particle.rotationSpeed = 2.0f;
    particle.zRotationSpeed = 4.0f;
    collider.changeSpinAfterCollision(&particle);
    EXPECT_FLOAT_EQ(particle.rotationSpeed, 2.0f * GetParam().expected);
    EXPECT_FLOAT_EQ(particle.zRotationSpeed, 4.0f * GetParam().expected);
}

// For visual particles the factor has the size 1 − friction: full friction stops the spin, none
// keeps its speed, and the draw of 0.25 reverses it where 0.75 does not. The emitter particle
// keeps its spin despite friction 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, SpinAfterCollisionTest,
                         mosaic_params::Values(SpinCase{1.0f, 0.25, PUParticle3D::PT_VISUAL, 0.0f},
                                           SpinCase{0.0f, 0.25, PUParticle3D::PT_VISUAL, -1.0f},
                                           SpinCase{0.0f, 0.75, PUParticle3D::PT_VISUAL, 1.0f},
                                           SpinCase{0.5f, 0.25, PUParticle3D::PT_EMITTER, 1.0f}));

TEST(ColliderTest, CloneKeepsTheColliderSettings) {
    PUSphereCollider source;
    source.setFriction(0.3f);
    source.setBouncyness(0.6f);
    source.setIntersectionType(PUBaseCollider::INTERSECT_BOX);
    source.setCollisionType(PUBaseCollider::COLLIDE_FLOW);
    source.setRadius(7.0f);
    PUSphereCollider copy;
    // One call has to carry both the settings shared by colliders and the sphere's own radius; 7
    // differs from the default 100, so a radius left out would show.
    source.copyAttributesTo(&copy);
    EXPECT_FLOAT_EQ(copy.getFriction(), 0.3f);
    EXPECT_FLOAT_EQ(copy.getBouncyness(), 0.6f);
    EXPECT_EQ(copy.getIntersectionType(), PUBaseCollider::INTERSECT_BOX);
    EXPECT_EQ(copy.getCollisionType(), PUBaseCollider::COLLIDE_FLOW);
    EXPECT_FLOAT_EQ(copy.getRadius(), 7.0f);
}

}  // namespace
}  // namespace mosaic
