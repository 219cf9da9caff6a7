#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <new>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace mosaic {
namespace physics3d_allocation_test {

// The k-th block from now finds no memory (0: none).
size_t& p3aFailAt() {
    static size_t k = 0;
    return k;
}
size_t& p3aBlocks() {
    static size_t n = 0;
    return n;
}
// Whether every block from the k-th on fails (memory gone), or that one.
bool& p3aFailRest() {
    static bool rest = false;
    return rest;
}
bool p3aFails() {
    ++p3aBlocks();
    return p3aFailRest() ? p3aFailAt() && p3aBlocks() >= p3aFailAt() : p3aBlocks() == p3aFailAt();
}

struct P3aRun {
    size_t blocks = 0;
    bool thrown = false;
};

// A small scene made and played with the k-th allocation failing: a world,
// shapes of each kind, bodies piled in one place, a hinge, steps, a ray.
// Makers throw what Bullet could not allocate; the world's own calls refuse
// it themselves. Nothing is written through a null block (ASan sees it).
P3aRun p3aPlay(size_t failAt, bool withWorld = true, bool failRest = false) {
    P3aRun run;
    p3aFailAt() = failAt;
    p3aFailRest() = failRest;
    p3aBlocks() = 0;
    MemoryRanOut::failBlocksForTesting(p3aFails);
    Physics3DWorld* world = nullptr;
    try {
        world = withWorld ? Physics3DWorld::create(nullptr) : nullptr;
        if (world) world->retain();
        const Vec3 hull[] = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
        const Vec3 mesh[] = {Vec3(-9, 0, -9), Vec3(9, 0, -9), Vec3(0, 0, 9)};
        std::vector<Physics3DShape*> shapes{Physics3DShape::createBox(Vec3(1, 1, 1)),
                                            Physics3DShape::createSphere(0.5f),
                                            Physics3DShape::createCapsule(0.3f, 1.0f),
                                            Physics3DShape::createCylinder(1.0f, 1.0f),
                                            Physics3DShape::createConvexHull(hull, 4)};
        // Bullet's mesh shape is built in its constructor, which loses its
        // tree when a block after it is thrown: made only where a block
        // comes from the reserve.
        Physics3DShape* ground = withWorld ? Physics3DShape::createMesh(mesh, 1) : nullptr;
        Physics3DRigidBody* previous = nullptr;
        for (int i = 0; i < 12; ++i) {
            Physics3DRigidBodyDes des;
            des.mass = 1.0f;
            des.shape = shapes[size_t(i) % shapes.size()];
            Mat4::createTranslation(Vec3(0, 1, 0), &des.originalTransform);
            Physics3DRigidBody* body = des.shape ? Physics3DRigidBody::create(&des) : nullptr;
            if (!body) continue;
            if (world) world->addPhysics3DObject(body);
            if (previous) {
                auto* hinge = Physics3DHingeConstraint::create(previous, body, Vec3(0, 0.5f, 0),
                                                               Vec3(0, -0.5f, 0), Vec3(1, 0, 0),
                                                               Vec3(1, 0, 0));
                if (hinge && world) world->addPhysics3DConstraint(hinge, true);
            }
            previous = body;
        }
        if (world && ground) {
            Physics3DRigidBodyDes des;
            des.shape = ground;
            if (Physics3DRigidBody* floor = Physics3DRigidBody::create(&des))
                world->addPhysics3DObject(floor);
        }
        for (int i = 0; world && i < 3; ++i) world->stepSimulate(1.0f / 60.0f);
        Physics3DWorld::HitResult hit;
        if (world) world->rayCast(Vec3(0, 10, 0), Vec3(0, -10, 0), &hit);
    } catch (const std::bad_alloc&) {
        run.thrown = true;
    }
    MemoryRanOut::failBlocksForTesting(nullptr);
    run.blocks = p3aBlocks();
    if (world) world->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return run;
}

// One block that finds no memory, wherever it falls (a maker, a body added
// and its pairs, a step): made from the reserve, so every call goes on whole.
TEST(Physics3DAllocation, ABlockBulletCannotHaveComesFromTheReserve) {
    const P3aRun whole = p3aPlay(0);
    ASSERT_FALSE(whole.thrown);
    // Bullet's own blocks come through the engine: the world, its pools,
    // the bodies, their pairs and the solver's rows.
    ASSERT_GT(whole.blocks, 100u);
    for (size_t k = 1; k <= whole.blocks; ++k) {
        const P3aRun run = p3aPlay(k);
        EXPECT_FALSE(run.thrown) << "block " << k;
        EXPECT_EQ(run.blocks, whole.blocks + 1)
            << "block " << k << " was made again, the rest as before";
    }
}

// Memory gone from the k-th block on: a maker throws (the bindings refuse
// the making with a line) and leaves nothing behind (LeakSanitizer).
TEST(Physics3DAllocation, MakersThrowWhatCannotBeMadeAndLeaveNothing) {
    const P3aRun whole = p3aPlay(0, false);
    ASSERT_GT(whole.blocks, 20u);
    for (size_t k = 1; k <= whole.blocks; ++k)
        EXPECT_TRUE(p3aPlay(k, false, true).thrown) << "block " << k;
}

}  // namespace physics3d_allocation_test
}  // namespace mosaic
