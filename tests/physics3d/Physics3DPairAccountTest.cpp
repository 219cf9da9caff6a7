/*
 * Checks that the overlapping pairs in Bullet's broadphase are charged to the process-wide content
 * account, and that a full account stops new pairs without stopping the world. The fixture reads
 * the account once the world exists, and the tests compare growth over that base with the pair
 * count. Since the account is shared by the whole process, teardown restores the limit that a test
 * lowers.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DPairAccount.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace mosaic {
namespace physics3d_pair_account_test {

class Physics3DPairAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Physics3DWorld::create(nullptr);
        world->retain();
        // Read after the world is made, so that whatever its creation charges belongs to the base
        // and is not taken for pairs.
        base = ContentAccount::process().bytes();
        limit = ContentAccount::process().limit();
    }
    void TearDown() override {
        // The pool still holds its own reference from creation, so the world goes only with the
        // clear that follows.
        safeRelease(world);
        PoolManager::getInstance()->getCurrentPool()->clear();
        ContentAccount::process().setLimitForTesting(limit);
    }
    // Unit cubes given the same x overlap fully and pair up as they are added. The pool owns the
    // body until teardown, so the returned pointer stays usable after the body leaves the world.
    Physics3DRigidBody* box(float x) {
        Physics3DRigidBodyDes des;
        des.mass = 1.0f;
        des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
        Mat4::createTranslation(Vec3(x, 0, 0), &des.originalTransform);
        Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
        world->addPhysics3DObject(body);
        return body;
    }
    size_t pairsInCache() const {
        return size_t(world->getBtWorld()
                          ->getBroadphase()
                          ->getOverlappingPairCache()
                          ->getNumOverlappingPairs());
    }
    Physics3DWorld* world = nullptr;
    size_t base = 0;
    size_t limit = 0;
};

// Each pair Bullet keeps is charged while it lives and given back as it goes.
TEST_F(Physics3DPairAccountTest, EveryPairIsChargedWhileItLives) {
    std::vector<Physics3DRigidBody*> bodies;
    for (int i = 0; i < 20; ++i) bodies.push_back(box(0.0f));
    world->stepSimulate(1.0f / 60.0f);
    const Physics3DPairAccount* pairs = world->getPairAccount();
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs->pairs(), pairsInCache());
    EXPECT_EQ(pairs->pairs(), 20u * 19u / 2u);
    EXPECT_EQ(pairs->chargedBytes(), pairs->pairs() * ContentCosts::kPhysics3DPairBytes);
    EXPECT_EQ(ContentAccount::process().bytes() - base, pairs->chargedBytes());
    // Each removal takes the body's pairs along: the first drops 19, the next 18, down to 0.
    for (Physics3DRigidBody* body : bodies) world->removePhysics3DObject(body);
    EXPECT_EQ(pairs->pairs(), 0u);
    EXPECT_EQ(ContentAccount::process().bytes(), base);
}

// Past the account a new pair is not made, whether the bodies meet as they
// are added or in a step; the world steps on and the pairs made stay
// within the account.
TEST_F(Physics3DPairAccountTest, PairsPastTheAccountAreNotMadeAndTheWorldStepsOn) {
    const size_t room = 30 * ContentCosts::kPhysics3DPairBytes;
    ContentAccount::process().setLimitForTesting(base + room);
    std::vector<Physics3DRigidBody*> apart;
    // Twelve cubes in one place meet in 12 * 11 / 2 = 66 pairs; 30 fit, so 36 find no room.
    for (int i = 0; i < 12; ++i) box(0.0f);
    const Physics3DPairAccount* pairs = world->getPairAccount();
    EXPECT_EQ(pairs->pairs(), 30u) << "66 pairs met as the bodies were added";
    EXPECT_GT(pairs->refused(), 0u);
    // Bodies far apart, moved together: their pairs come in the step.
    for (int i = 0; i < 12; ++i) apart.push_back(box(10.0f + 3.0f * float(i)));
    // Taken after the spaced boxes are added, so only refusals made during the steps can raise it.
    const size_t refusedBefore = pairs->refused();
    for (Physics3DRigidBody* body : apart) {
        Mat4 at;
        Mat4::createTranslation(Vec3(10, 0, 0), &at);
        body->setCenterOfMassTransform(at);
    }
    for (int i = 0; i < 5; ++i) world->stepSimulate(1.0f / 60.0f);
    EXPECT_GT(pairs->refused(), refusedBefore);
    EXPECT_LE(ContentAccount::process().bytes() - base, room);
    EXPECT_EQ(pairs->pairs(), pairsInCache());
    EXPECT_LT(apart[0]->getWorldTransform().m[13], 0.0f) << "the world stepped: the bodies fell";
}

}  // namespace physics3d_pair_account_test
}  // namespace mosaic
