#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/physics3d/Physics3DAllocation.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DPairAccount.h"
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
    // Bullet's blocks held after everything the play made was let go,
    // beyond those held before it.
    long long kept = 0;
    // The world's additions that held and the objects it holds at the end.
    size_t added = 0;
    size_t inWorld = 0;
    // Calls of the world that met a block found nowhere inside Bullet.
    size_t cutShort = 0;
    // Once memory was found again: a body added and moved by a step.
    bool resumed = false;
};

// A small scene made and played with the k-th allocation failing: a world,
// shapes of each kind, bodies piled in one place, a hinge, steps, a ray.
// Makers throw what Bullet could not allocate; the world's own calls refuse
// it themselves. Nothing is written through a null block (ASan sees it).
P3aRun p3aPlay(size_t failAt, bool withWorld = true, bool failRest = false) {
    P3aRun run;
    // Its reserve taken before the blocks are counted.
    physics3dInstallAllocation();
    PoolManager::getInstance()->getCurrentPool()->clear();
    const size_t heldBefore = physics3dBlocksHeld();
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
        Physics3DShape* ground = Physics3DShape::createMesh(mesh, 1);
        // Everything made first, then added: an addition's blocks are its
        // own, not a maker's.
        std::vector<Physics3DRigidBody*> bodies;
        std::vector<Physics3DConstraint*> hinges;
        for (int i = 0; i < 12; ++i) {
            Physics3DRigidBodyDes des;
            des.mass = 1.0f;
            des.shape = shapes[size_t(i) % shapes.size()];
            Mat4::createTranslation(Vec3(0, 1, 0), &des.originalTransform);
            Physics3DRigidBody* body = des.shape ? Physics3DRigidBody::create(&des) : nullptr;
            if (!body) continue;
            if (!bodies.empty()) {
                hinges.push_back(Physics3DHingeConstraint::create(
                    bodies.back(), body, Vec3(0, 0.5f, 0), Vec3(0, -0.5f, 0), Vec3(1, 0, 0),
                    Vec3(1, 0, 0)));
            }
            bodies.push_back(body);
        }
        if (ground) {
            Physics3DRigidBodyDes des;
            des.shape = ground;
            if (Physics3DRigidBody* floor = Physics3DRigidBody::create(&des))
                bodies.push_back(floor);
        }
        for (Physics3DRigidBody* body : bodies)
            if (world && world->addPhysics3DObject(body)) ++run.added;
        for (Physics3DConstraint* hinge : hinges)
            if (hinge && world) world->addPhysics3DConstraint(hinge, true);
        for (int i = 0; world && i < 3; ++i) world->stepSimulate(1.0f / 60.0f);
        Physics3DWorld::HitResult hit;
        if (world) world->rayCast(Vec3(0, 10, 0), Vec3(0, -10, 0), &hit);
    } catch (const std::bad_alloc&) {
        run.thrown = true;
    }
    MemoryRanOut::failBlocksForTesting(nullptr);
    run.blocks = p3aBlocks();
    if (world) {
        run.inWorld = world->getPhysicsObjects().size();
        run.cutShort = world->getMemoryFailures();
        Physics3DRigidBodyDes des;
        des.mass = 1.0f;
        des.shape = Physics3DShape::createSphere(0.5f);
        Mat4::createTranslation(Vec3(40, 5, 0), &des.originalTransform);
        Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
        if (body && world->addPhysics3DObject(body)) {
            world->stepSimulate(1.0f / 60.0f);
            run.resumed = body->getWorldTransform().m[13] < 5.0f;
        }
        world->release();
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    run.kept = static_cast<long long>(physics3dBlocksHeld()) - static_cast<long long>(heldBefore);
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
        EXPECT_EQ(run.blocks, whole.blocks)
            << "block " << k << " was carved from the reserve, the rest as before";
        EXPECT_EQ(run.kept, 0) << "block " << k << ": Bullet's blocks kept after the world went";
    }
}

// Memory gone from the k-th block on: a maker throws (the bindings refuse
// the making with a line) and leaves nothing behind (LeakSanitizer).
// The reserve is spent (a byte of it left), so no block is carved.
TEST(Physics3DAllocation, MakersThrowWhatCannotBeMadeAndLeaveNothing) {
    const P3aRun whole = p3aPlay(0, false);
    ASSERT_GT(whole.blocks, 20u);
    physics3dResizeReserveForTesting(1);
    for (size_t k = 1; k <= whole.blocks; ++k) {
        const P3aRun run = p3aPlay(k, false, true);
        EXPECT_TRUE(run.thrown) << "block " << k;
        EXPECT_EQ(run.kept, 0) << "block " << k << ": Bullet's blocks kept after the shapes went";
    }
    physics3dResizeReserveForTesting(0);
}

// Memory gone from the k-th block on, for every block a world's making,
// its additions, its steps and a ray make, with a reserve that the play
// spends (so that a block it cannot hold either fails as memory truly
// gone): a world that cannot be made leaves nothing; an addition or a step
// past half of the reserve is refused (the addition in a line, false) or
// held still before Bullet is touched, so Bullet is left whole (the rest of
// the play and the world's going read it; ASan sees any write through a
// half-made structure); the world holds what it said it took; once memory
// is found again it takes a body and steps it; every block is given back
// once all of it goes.
TEST(Physics3DAllocation, MemoryGoneInsideAnAddOrAStepLeavesTheWorldWhole) {
    const P3aRun whole = p3aPlay(0);
    ASSERT_FALSE(whole.thrown);
    ASSERT_EQ(whole.kept, 0) << "a whole play gives back every block";
    ASSERT_TRUE(whole.resumed);
    size_t refused = 0;
    // Reserves below the pools of the world's making: the additions' and
    // steps' own blocks come from what is left, a few of them or some dozens.
    // The smallest is below a step's bound: the reserve grows to hold the
    // step before it starts, or the step holds still. Each play starts from
    // the reserve's own size.
    for (const size_t reserve : {size_t(24) << 10, size_t(64) << 10}) {
        for (size_t k = 1; k <= whole.blocks; ++k) {
            physics3dResizeReserveForTesting(reserve);
            const P3aRun run = p3aPlay(k, true, true);
            const std::string at = "block " + std::to_string(k) + " of a reserve of " +
                                   std::to_string(reserve) + " bytes";
            EXPECT_EQ(run.kept, 0) << at << ": Bullet's blocks kept after the world went";
            EXPECT_EQ(run.added, run.inWorld) << at << ": the world holds what it took";
            EXPECT_EQ(run.cutShort, 0u) << at << ": a call was started that the reserve "
                                                 "could not hold";
            if (run.inWorld) {
                EXPECT_TRUE(run.resumed) << at;
            }
            refused += whole.added - run.added;
        }
    }
    physics3dResizeReserveForTesting(0);
    EXPECT_GT(refused, 0u) << "the walk reached additions refused for want of memory";
}

// A reserve far below what a pile's step needs, as a pile of some hundred
// pairs against the reserve's few thousand.
constexpr size_t kP3aSmallReserve = size_t(24) << 10;

// Boxes in one place, their pairs made as they were added (the first step
// makes each pair's algorithm, manifold and solver rows), or apart in rows
// of 32, with memory found; held in place (no motion along any axis), a
// pile keeps its pairs as it steps.
struct P3aPile {
    explicit P3aPile(int boxes, float apart = 0.0f, bool held = false) {
        physics3dInstallAllocation();
        world = Physics3DWorld::create(nullptr);
        world->retain();
        for (int i = 0; i < boxes; ++i) {
            const Vec3 at = apart > 0.0f ? Vec3(apart * float(i % 32), 0, apart * float(i / 32))
                                         : Vec3(0.125f * float(i % 4), 0.03125f * float(i), 0);
            bodies.push_back(add(at, 1.0f));
            if (held && bodies.back()) bodies.back()->setLinearFactor(Vec3(0, 0, 0));
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ~P3aPile() {
        if (world) world->release();
        for (Physics3DRigidBody* body : bodies)
            if (body) body->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // A box of the given width, added (and held), or null when the world
    // refused it.
    Physics3DRigidBody* add(const Vec3& at, float width) {
        Physics3DRigidBodyDes des;
        des.mass = 1.0f;
        des.shape = Physics3DShape::createBox(Vec3(width, 1, width));
        Mat4::createTranslation(at, &des.originalTransform);
        Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
        if (!world->addPhysics3DObject(body)) return nullptr;
        body->retain();
        return body;
    }
    std::vector<float> heights() const {
        std::vector<float> out;
        for (Physics3DRigidBody* body : bodies)
            if (body) out.push_back(body->getWorldTransform().m[13]);
        return out;
    }
    Physics3DWorld* world = nullptr;
    std::vector<Physics3DRigidBody*> bodies;
};

// A call bigger than the whole reserve, memory gone from each of its blocks
// on: the reserve is grown to hold it before Bullet is touched, or the call
// is refused (the addition) or held still (the step); none ends inside
// Bullet, and the world steps on once memory is found.
struct P3aBigCall {
    const char* name;
    int boxes;
    float apart;
    std::function<void(P3aPile&)> call;
};

class Physics3DBigCall : public ::testing::TestWithParam<P3aBigCall> {};

TEST_P(Physics3DBigCall, IsHeldByTheReserveOrRefusedBeforeBulletIsTouched) {
    const size_t heldBefore = physics3dBlocksHeld();
    size_t blocks = 0;
    {
        physics3dResizeReserveForTesting(kP3aSmallReserve);
        P3aPile pile(GetParam().boxes, GetParam().apart);
        p3aFailAt() = 0;
        p3aBlocks() = 0;
        const size_t pairsBefore = pile.world->getPairAccount()->pairs();
        MemoryRanOut::failBlocksForTesting(p3aFails);
        GetParam().call(pile);
        MemoryRanOut::failBlocksForTesting(nullptr);
        blocks = p3aBlocks();
        ASSERT_GT(std::max(pairsBefore, pile.world->getPairAccount()->pairs()),
                  size_t(GetParam().boxes))
            << "the call met the boxes' pairs";
    }
    ASSERT_GT(blocks, 10u);
    size_t helds = 0;
    for (size_t k = 1; k <= blocks; ++k) {
        physics3dResizeReserveForTesting(kP3aSmallReserve);
        P3aPile pile(GetParam().boxes, GetParam().apart);
        const std::vector<float> before = pile.heights();
        p3aFailAt() = k;
        p3aFailRest() = true;
        p3aBlocks() = 0;
        MemoryRanOut::failBlocksForTesting(p3aFails);
        GetParam().call(pile);
        MemoryRanOut::failBlocksForTesting(nullptr);
        p3aFailRest() = false;
        EXPECT_EQ(pile.world->getMemoryFailures(), 0u)
            << "memory gone from block " << k << " of " << blocks << ": the call ended in Bullet";
        if (pile.world->isHeldStill()) ++helds;
        pile.world->stepSimulate(1.0f / 60.0f);
        EXPECT_FALSE(pile.world->isHeldStill()) << "block " << k;
        EXPECT_NE(pile.heights(), before)
            << "block " << k << ": the pile moved once memory was found";
    }
    physics3dResizeReserveForTesting(0);
    EXPECT_EQ(physics3dBlocksHeld(), heldBefore) << "every block given back";
    if (std::string(GetParam().name) == "Step") {
        EXPECT_GT(helds, 0u) << "memory gone before the step's reserve was had holds it still";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, Physics3DBigCall,
    ::testing::Values(P3aBigCall{"Step", 32, 0.0f,
                                 [](P3aPile& p) { p.world->stepSimulate(1.0f / 60.0f); }},
                      // Boxes apart brought to one place: the step makes their pairs
                      // itself, each counted against the reserve as it is made.
                      P3aBigCall{"AStepThatGathersAField", 32, 2.0f,
                                 [](P3aPile& p) {
                                     Mat4 here;
                                     for (size_t i = 0; i < p.bodies.size(); ++i) {
                                         Mat4::createTranslation(
                                             Vec3(0.125f * float(i % 4), 0.03125f * float(i), 0),
                                             &here);
                                         p.bodies[i]->setCenterOfMassTransform(here);
                                     }
                                     p.world->stepSimulate(1.0f / 60.0f);
                                 }},
                      // Boxes added where the pile is: each meets every box there,
                      // and the pairs' room doubles past 512.
                      P3aBigCall{"AdditionsToThePile", 32, 0.0f,
                                 [](P3aPile& p) {
                                     for (int i = 0; i < 4; ++i)
                                         p.bodies.push_back(p.add(Vec3(0, 0.25f * float(i), 0),
                                                                  1.0f));
                                 }}),
    [](const ::testing::TestParamInfo<P3aBigCall>& info) { return std::string(info.param.name); });

// A reserve grown for a big pile, then the pile let go in each way a game
// lets a level go (with a second, smaller world beside it, or a big one
// kept): the reserve is what the live worlds' next calls need, half as much
// again, or its base size, and every world left steps on with it, neither
// taken again nor smaller. The piles are held in place, so that their pairs
// stay as they step.
constexpr int kP3aBigPile = 64;    // some 1,500 pairs: a step of some 12 MiB
constexpr int kP3aSmallPile = 48;  // some 1,060 pairs: a step past the 8 MiB base

// Half as much again, as the reserve is taken for a need.
size_t p3aHalfAgain(size_t need) { return need + need / 2; }

using P3aPiles = std::unique_ptr<P3aPile>;

struct P3aLetGo {
    const char* name;
    // A smaller world made beside the big pile.
    bool withSmall;
    // Lets go of what the row lets go of: the reserve then, from the base
    // size and what the big pile's step grew it to.
    std::function<size_t(P3aPiles& big, P3aPiles& small, size_t base, size_t grown)> letGo;
};

void PrintTo(const P3aLetGo& way, std::ostream* os) { *os << way.name; }

class Physics3DReserveLetGo : public ::testing::TestWithParam<P3aLetGo> {};

TEST_P(Physics3DReserveLetGo, GivesBackWhatNoLiveWorldNeeds) {
    const size_t heldBefore = physics3dBlocksHeld();
    physics3dResizeReserveForTesting(0);
    const size_t base = ContentLimits::kPhysics3DReserveBytes;
    ASSERT_EQ(physics3dReserveBytes(), base);
    {
        auto big = std::make_unique<P3aPile>(kP3aBigPile, 0.0f, true);
        P3aPiles small;
        if (GetParam().withSmall) {
            small = std::make_unique<P3aPile>(kP3aSmallPile, 0.0f, true);
            small->world->stepSimulate(1.0f / 60.0f);
            ASSERT_GT(small->world->reserveNeed(), base) << "the small world needs more than the base";
        }
        big->world->stepSimulate(1.0f / 60.0f);
        const size_t grown = physics3dReserveBytes();
        ASSERT_GT(grown, base + ContentLimits::kPhysics3DReserveSlackBytes)
            << "the big pile's step grew the reserve";
        ASSERT_GE(grown, big->world->reserveNeed());
        if (small) {
            ASSERT_GT(grown, p3aHalfAgain(small->world->reserveNeed()) +
                                 ContentLimits::kPhysics3DReserveSlackBytes);
        }
        const size_t expected = GetParam().letGo(big, small, base, grown);
        EXPECT_EQ(physics3dReserveBytes(), expected);
        // Whatever is left steps on with that reserve, taken neither again
        // nor smaller.
        for (P3aPile* pile : {big.get(), small.get()}) {
            if (!pile || !pile->world) continue;
            for (int i = 0; i < 3; ++i) pile->world->stepSimulate(1.0f / 60.0f);
            EXPECT_FALSE(pile->world->isHeldStill());
            EXPECT_EQ(pile->world->getMemoryFailures(), 0u);
            EXPECT_LE(pile->world->reserveNeed(), expected);
            EXPECT_EQ(physics3dReserveBytes(), expected) << "the steps kept the reserve";
        }
    }
    EXPECT_EQ(physics3dReserveBytes(), base) << "every world gone";
    EXPECT_EQ(physics3dBlocksHeld(), heldBefore) << "every block given back";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Physics3DReserveLetGo,
    ::testing::Values(
        P3aLetGo{"BodiesRemoved", false,
                 [](P3aPiles& big, P3aPiles&, size_t base, size_t) {
                     big->world->removeAllPhysics3DObjects();
                     return base;
                 }},
        P3aLetGo{"BodiesRemovedOneByOne", false,
                 [](P3aPiles& big, P3aPiles&, size_t base, size_t) {
                     for (Physics3DRigidBody* body : big->bodies)
                         big->world->removePhysics3DObject(body);
                     return base;
                 }},
        P3aLetGo{"WorldDestroyed", false,
                 [](P3aPiles& big, P3aPiles&, size_t base, size_t) {
                     big->world->release();
                     big->world = nullptr;
                     return base;
                 }},
        // The bodies stay, spread apart and let fall: their pairs go in the
        // steps (the broadphase looks a tenth of its pairs over in each that
        // moves a body).
        P3aLetGo{"PileSpreadApart", false,
                 [](P3aPiles& big, P3aPiles&, size_t base, size_t) {
                     Mat4 apart;
                     for (size_t i = 0; i < big->bodies.size(); ++i) {
                         Mat4::createTranslation(Vec3(4.0f * float(i), 0, 0), &apart);
                         big->bodies[i]->setCenterOfMassTransform(apart);
                         big->bodies[i]->setLinearFactor(Vec3(1, 1, 1));
                     }
                     for (int i = 0; i < 30; ++i) big->world->stepSimulate(1.0f / 60.0f);
                     return base;
                 }},
        P3aLetGo{"BigWorldDestroyedSmallKept", true,
                 [](P3aPiles& big, P3aPiles& small, size_t, size_t) {
                     big.reset();
                     return p3aHalfAgain(small->world->reserveNeed());
                 }},
        P3aLetGo{"BigWorldsBodiesRemovedSmallKept", true,
                 [](P3aPiles& big, P3aPiles& small, size_t, size_t) {
                     big->world->removeAllPhysics3DObjects();
                     return p3aHalfAgain(small->world->reserveNeed());
                 }},
        // The world still holding its pairs keeps what they need.
        P3aLetGo{"SmallWorldDestroyedBigKept", true,
                 [](P3aPiles&, P3aPiles& small, size_t, size_t grown) {
                     small.reset();
                     return grown;
                 }},
        // Then a body of the small world removed (its 30-odd pairs): a need
        // a little smaller is not worth a renewal.
        P3aLetGo{"AFewPairsFewer", true,
                 [](P3aPiles& big, P3aPiles& small, size_t, size_t) {
                     big.reset();
                     const size_t kept = p3aHalfAgain(small->world->reserveNeed());
                     small->world->removePhysics3DObject(small->bodies.back());
                     EXPECT_LT(p3aHalfAgain(small->world->reserveNeed()), kept);
                     return kept;
                 }}),
    [](const ::testing::TestParamInfo<P3aLetGo>& info) { return std::string(info.param.name); });

// A block carved from a grown reserve (memory was gone as a body was made)
// keeps the reserve whole under it when the big world goes: the body is
// stepped and read in another world; the reserve is given back with its
// last block.
TEST(Physics3DAllocation, AGrownReserveWithABlockCarvedIsKeptUnderItUntilTheBlockGoes) {
    const size_t heldBefore = physics3dBlocksHeld();
    physics3dResizeReserveForTesting(kP3aSmallReserve);
    Physics3DRigidBody* carved = nullptr;
    size_t grown = 0;
    {
        P3aPile pile(32);
        pile.world->stepSimulate(1.0f / 60.0f);
        grown = physics3dReserveBytes();
        ASSERT_GT(grown, kP3aSmallReserve + ContentLimits::kPhysics3DReserveSlackBytes);
        p3aFailAt() = 1;
        p3aFailRest() = true;
        p3aBlocks() = 0;
        MemoryRanOut::failBlocksForTesting(p3aFails);
        Physics3DRigidBodyDes des;
        des.mass = 1.0f;
        des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
        Mat4::createTranslation(Vec3(0, 10, 0), &des.originalTransform);
        carved = Physics3DRigidBody::create(&des);
        MemoryRanOut::failBlocksForTesting(nullptr);
        p3aFailRest() = false;
        ASSERT_NE(carved, nullptr) << "the body's blocks came from the reserve";
        ASSERT_GT(p3aBlocks(), 0u);
        carved->retain();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_EQ(physics3dReserveBytes(), grown) << "kept under the body's blocks";
    {
        Physics3DWorld* world = Physics3DWorld::create(nullptr);
        world->retain();
        ASSERT_TRUE(world->addPhysics3DObject(carved));
        // What a freed reserve's pages would be taken for next.
        std::vector<unsigned char> other(grown, 0xA5);
        for (int i = 0; i < 30; ++i) world->stepSimulate(1.0f / 60.0f);
        const float y = carved->getWorldTransform().m[13];
        EXPECT_LT(y, 10.0f) << "the body fell";
        EXPECT_GT(y, 5.0f) << "half a second of free fall";
        EXPECT_EQ(physics3dReserveBytes(), grown) << "kept under the body's blocks";
        world->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    carved->release();
    EXPECT_EQ(physics3dReserveBytes(), kP3aSmallReserve) << "given back with its last block";
    physics3dResizeReserveForTesting(0);
    EXPECT_EQ(physics3dBlocksHeld(), heldBefore) << "every block given back";
}

size_t p3aCount(const std::string& text, const std::string& words) {
    size_t n = 0;
    for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) ++n;
    return n;
}

// Memory gone while blocks of the reserve are kept (bodies added, which
// the reserve's rest held, took them): the pile's step, which the rest
// cannot hold, holds still, said once over many frames; once the game
// frees memory the reserve is taken anew, the world says so once and steps
// on, and the retired reserve is freed with its last block.
TEST(Physics3DAllocation, AWorldHeldStillSaysSoOnceAndStepsOnOnceMemoryIsFound) {
    const size_t heldBefore = physics3dBlocksHeld();
    physics3dResizeReserveForTesting(kP3aSmallReserve);
    {
        P3aPile pile(32);
        const std::vector<float> before = pile.heights();
        p3aFailAt() = 1;
        p3aFailRest() = true;
        p3aBlocks() = 0;
        MemoryRanOut::failBlocksForTesting(p3aFails);
        ::testing::internal::CaptureStdout();
        Physics3DRigidBody* apart = pile.add(Vec3(40, 0, 0), 1.0f);
        for (int i = 0; i < 30; ++i) pile.world->stepSimulate(1.0f / 60.0f);
        const std::string held = ::testing::internal::GetCapturedStdout();
        MemoryRanOut::failBlocksForTesting(nullptr);
        p3aFailRest() = false;
        ASSERT_NE(apart, nullptr) << "a body apart is held by the reserve's rest";
        pile.bodies.push_back(apart);
        EXPECT_TRUE(pile.world->isHeldStill());
        std::vector<float> still = pile.heights();
        still.pop_back();
        EXPECT_EQ(still, before) << "the pile held still";
        EXPECT_EQ(p3aCount(held, "holds still"), 1u) << held;
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < 30; ++i) pile.world->stepSimulate(1.0f / 60.0f);
        const std::string resumed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(p3aCount(resumed, "memory found again"), 1u) << resumed;
        EXPECT_EQ(p3aCount(resumed, "holds still"), 0u) << resumed;
        EXPECT_FALSE(pile.world->isHeldStill());
        still = pile.heights();
        still.pop_back();
        EXPECT_NE(still, before) << "the pile stepped on";
        EXPECT_EQ(pile.world->getMemoryFailures(), 0u);
    }
    physics3dResizeReserveForTesting(0);
    EXPECT_EQ(physics3dBlocksHeld(), heldBefore)
        << "every block given back, the retired reserve's too";
}

}  // namespace physics3d_allocation_test
}  // namespace mosaic
