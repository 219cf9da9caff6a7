/*
 * Checks how NavMeshObstacle components enter, follow and leave the Detour tile cache of a nav
 * mesh. Tests add an obstacle to a node, advance the mesh with step(), and compare three views of
 * it: the component's reference, the mesh's slot list and the cylinder record in the cache. Slots
 * and references change at once on add and remove, while the cache works through its requests
 * during later steps, so the order of steps and checks matters. The last group drives the same
 * paths through a running scene instead of direct calls on the mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <DetourTileCache.h>

#include "engine/foundation/Mat4.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/navmesh/NavMeshObstacle.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "navmesh/NavAgentTestSupport.h"

namespace mosaic {
namespace nav_mesh_obstacle_test {

using navagent_test::horizontalDistance;
using navagent_test::liveObstacles;
using navagent_test::toVec3;

// Counts instead of searching, so a double registration shows up as 2 and not just as present.
int navObstacleSlotCount(NavMesh* navMesh, NavMeshObstacle* obstacle) {
    const auto& slots = navMesh->getObstacleSlots();
    return static_cast<int>(std::count(slots.begin(), slots.end(), obstacle));
}

// Elements 12 to 14 hold the translation of the world matrix. It includes the rotation and scale
// of the parents, which getPosition3D() on the node would leave out.
Vec3 navObstacleWorldPosition(Node* node) {
    const Mat4 world = node->getNodeToWorldTransform();
    return Vec3(world.m[12], world.m[13], world.m[14]);
}

class NavMeshObstacleTest : public navagent_test::NavAgentMeshTest {
protected:
    // The position and the parent are set before the obstacle goes into the mesh, because callers
    // read the resulting cylinder without a step in between. A parent given here must already have
    // its own transform.
    NavMeshObstacle* addObstacleAt(const Vec3& position, Node* parent = nullptr, float radius = 1.0f,
                                   float height = 2.0f) {
        Node* node = Node::create();
        node->setPosition3D(position);
        if (parent) parent->addChild(node);
        NavMeshObstacle* obstacle = NavMeshObstacle::create(radius, height);
        node->addComponent(obstacle);
        navMesh->addNavMeshObstacle(obstacle);
        return obstacle;
    }
    // Looks the record up by the component's current reference. Fetch it again after a move, since
    // a reinsertion changes the reference and the old one stops resolving.
    const dtTileCacheObstacle* cacheObstacleOf(NavMeshObstacle* obstacle) {
        return navMesh->getTileCache()->getObstacleByRef(obstacle->getObstacleRef());
    }
};

// Pins the defaults as plain numbers: sync flag 3 has both copy directions on, and the reference
// is the all-ones value until a tile cache gives out a real one.
TEST(NavMeshObstacleCreateTest, CreateSetsSizeNameAndStartsOutsideAnyTileCache) {
    NavMeshObstacle* obstacle = NavMeshObstacle::create(1.0f, 2.0f);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_FLOAT_EQ(obstacle->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(obstacle->getHeight(), 2.0f);
    EXPECT_EQ(obstacle->getSyncFlag(), 3);
    EXPECT_EQ(obstacle->getObstacleRef(), 0xFFFFFFFFu);
    EXPECT_EQ(obstacle->getTileCache(), nullptr);
    EXPECT_EQ(obstacle->getName(), "___NavMeshObstacleComponent___");
    EXPECT_EQ(obstacle->getTileCacheObstacle(), nullptr);
    // This test has no fixture with a pool of its own, so the obstacle made by create() is let go
    // here.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Plain new skips the set-up done by create(). The object is in no pool either, so the test owns
// the only reference and releases it at the end.
TEST(NavMeshObstacleCreateTest, TheScriptConstructorHasNoSizeAndNoNameUntilInitWith) {
    NavMeshObstacle* obstacle = new NavMeshObstacle();
    EXPECT_EQ(obstacle->getRadius(), 0.0f);
    EXPECT_EQ(obstacle->getHeight(), 0.0f);
    EXPECT_EQ(obstacle->getName(), "");
    EXPECT_TRUE(obstacle->initWith(0.5f, 3.0f));
    EXPECT_FLOAT_EQ(obstacle->getRadius(), 0.5f);
    EXPECT_FLOAT_EQ(obstacle->getHeight(), 3.0f);
    EXPECT_EQ(obstacle->getName(), NavMeshObstacle::getNavMeshObstacleComponentName());
    obstacle->release();
}

// The parent's scale of 2 makes the local offset 1.5 into 3, and the turn of 90 degrees about y
// moves it from x to z. The obstacle thus stands at x = 8 and z = 8 plus or minus 3; fabs leaves
// the turning direction open. Radius and height must stay 0.8 and 1.7 despite the scale.
TEST_F(NavMeshObstacleTest, AnAddedObstacleStandsAtTheNodesWorldPositionWithItsSize) {
    Node* parent = Node::create();
    parent->setPosition3D(Vec3(8.0f, 0.0f, 8.0f));
    parent->setRotation3D(Vec3(0.0f, 90.0f, 0.0f));
    parent->setScale(2.0f);
    NavMeshObstacle* obstacle = addObstacleAt(Vec3(1.5f, 0.0f, 0.0f), parent, 0.8f, 1.7f);

    EXPECT_EQ(obstacle->getTileCache(), navMesh->getTileCache());
    ASSERT_NE(obstacle->getObstacleRef(), NavMeshObstacle::kNoObstacle);
    const dtTileCacheObstacle* record = cacheObstacleOf(obstacle);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, DT_OBSTACLE_CYLINDER);
    EXPECT_FLOAT_EQ(record->cylinder.radius, 0.8f);
    EXPECT_FLOAT_EQ(record->cylinder.height, 1.7f);
    const Vec3 world = navObstacleWorldPosition(obstacle->getOwner());
    EXPECT_NEAR(world.x, 8.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(world.z - 8.0f), 3.0f, 1e-4f);  // local x, turned and doubled
    EXPECT_EQ(toVec3(record->cylinder.pos), world);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 1);
    EXPECT_EQ(navObstacleSlotCount(navMesh, obstacle), 1);
}

// Removal has two stages. The component and the slot are cleared by the call itself, but the cache
// only queues the request and frees the obstacle during an update.
TEST_F(NavMeshObstacleTest, RemovingTheObstacleTakesItOutAtTheNextTileCacheUpdate) {
    NavMeshObstacle* obstacle = addObstacleAt(Vec3(5.0f, 0.0f, 5.0f));
    step(3);
    // Saved now because removal resets the component's reference, and the last check needs the old
    // one.
    const uint32_t ref = obstacle->getObstacleRef();
    ASSERT_EQ(liveObstacles(navMesh->getTileCache()), 1);

    navMesh->removeNavMeshObstacle(obstacle);
    EXPECT_EQ(obstacle->getObstacleRef(), NavMeshObstacle::kNoObstacle);
    EXPECT_EQ(obstacle->getTileCache(), nullptr);
    EXPECT_EQ(navObstacleSlotCount(navMesh, obstacle), 0);
    step(3);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 0);
    // Detour puts a salt in obstacle references and changes it when a slot is freed, so an old
    // reference finds nothing even if the slot is used again.
    EXPECT_EQ(navMesh->getTileCache()->getObstacleByRef(ref), nullptr);
}

// Both copy directions are on by default, so each step has a chance to reinsert. A reinsertion
// would bring a new reference, and an unchanged one shows that none took place.
TEST_F(NavMeshObstacleTest, AStillNodeKeepsItsObstacleReferenceFromStepToStep) {
    NavMeshObstacle* obstacle = addObstacleAt(Vec3(5.0f, 0.0f, 5.0f));
    const uint32_t ref = obstacle->getObstacleRef();
    step(10);
    EXPECT_EQ(obstacle->getObstacleRef(), ref);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 1);
}

// The tile cache cannot move an obstacle, so a move is a removal plus an insertion. The new
// reference is there after one step; the old record gets three more steps to disappear before the
// count is expected to be 1 again.
TEST_F(NavMeshObstacleTest, ANodeMovedAlongXIsReinsertedAtItsNewPlace) {
    NavMeshObstacle* obstacle = addObstacleAt(Vec3(5.0f, 0.0f, 5.0f));
    step(3);
    const uint32_t ref = obstacle->getObstacleRef();
    obstacle->getOwner()->setPositionX(6.0f);
    step(1);
    EXPECT_NE(obstacle->getObstacleRef(), ref);
    ASSERT_NE(cacheObstacleOf(obstacle), nullptr);
    EXPECT_EQ(toVec3(cacheObstacleOf(obstacle)->cylinder.pos), Vec3(6.0f, 0.0f, 5.0f));
    step(3);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 1);  // the old one is gone
    EXPECT_EQ(navMesh->getTileCache()->getObstacleByRef(ref), nullptr);
}

class NavMeshObstacleRoundingTest : public NavMeshObstacleTest, public ::testing::WithParamInterface<int> {};

// World → parent → world rarely gives back the same floats; a still node
// must not pay a removal and an insertion at every step for that.
TEST_P(NavMeshObstacleRoundingTest, UnderARotatedScaledParentAStillNodeIsNotReinserted) {
    // The index varies offset, angle and scale together. Index 7, the last, gives x = 2.07, an
    // angle of 64.1 degrees and a scale of 0.587, values that floats cannot hold exactly.
    const int i = GetParam();
    Node* parent = Node::create();
    parent->setPosition3D(Vec3(1.3f + i * 0.11f, 0.1f, 2.7f));
    parent->setRotation3D(Vec3(0.0f, 13.0f + i * 7.3f, 0.0f));
    parent->setScale(0.37f + i * 0.031f);
    NavMeshObstacle* obstacle = addObstacleAt(Vec3(4.1f, 0.0f, 3.9f), parent, 0.2f, 1.0f);
    const Vec3 world = navObstacleWorldPosition(obstacle->getOwner());
    const uint32_t ref = obstacle->getObstacleRef();
    step(10);
    EXPECT_EQ(obstacle->getObstacleRef(), ref);
    // The copy back to the node is on as well, so the node must not drift by rounding over the ten
    // steps either.
    EXPECT_EQ(navObstacleWorldPosition(obstacle->getOwner()), world);
}

INSTANTIATE_TEST_SUITE_P(Parents, NavMeshObstacleRoundingTest, ::testing::Range(0, 8));

// One row per flag value. Bit 1 lets the obstacle follow the node and bit 2 lets the node follow
// the obstacle, so 3 does both.
struct NavMeshObstacleSyncCase {
    int flag;
    bool obstacleFollowsNode;
    bool nodeFollowsObstacle;
};

class NavMeshObstacleSyncFlagTest : public NavMeshObstacleTest,
                                    public ::testing::WithParamInterface<NavMeshObstacleSyncCase> {};

// The node is moved by hand from x = 5 to x = 7. With flag 1 the obstacle goes to 7, with flag 2
// the node returns to 5, and with flag 0 they stay apart. With flag 3 the node's position is
// copied first, so the obstacle is already at 7 when the copy back happens and the hand move
// survives.
TEST_P(NavMeshObstacleSyncFlagTest, TheFlagDecidesWhichCopiesHappenAroundAStep) {
    const NavMeshObstacleSyncCase c = GetParam();
    NavMeshObstacle* obstacle = addObstacleAt(Vec3(5.0f, 0.0f, 5.0f));
    obstacle->setSyncFlag(c.flag);
    step(2);
    const uint32_t ref = obstacle->getObstacleRef();
    const Vec3 start(5.0f, 0.0f, 5.0f);
    const Vec3 hand(7.0f, 0.0f, 5.0f);
    obstacle->getOwner()->setPosition3D(hand);
    step(2);

    ASSERT_NE(cacheObstacleOf(obstacle), nullptr);
    const Vec3 obstacleAt = toVec3(cacheObstacleOf(obstacle)->cylinder.pos);
    EXPECT_EQ(obstacleAt, c.obstacleFollowsNode ? hand : start);
    // Compares two booleans: the reference must change exactly when the obstacle follows the node.
    EXPECT_EQ(obstacle->getObstacleRef() != ref, c.obstacleFollowsNode);
    // The node is overwritten only by an obstacle that stayed behind.
    const bool nodeMovedBack = c.nodeFollowsObstacle && !c.obstacleFollowsNode;
    EXPECT_EQ(obstacle->getOwner()->getPosition3D(), nodeMovedBack ? start : hand);
}

INSTANTIATE_TEST_SUITE_P(Flags, NavMeshObstacleSyncFlagTest,
                         mosaic_params::Values(NavMeshObstacleSyncCase{0, false, false},
                                           NavMeshObstacleSyncCase{1, true, false},
                                           NavMeshObstacleSyncCase{2, false, true},
                                           NavMeshObstacleSyncCase{3, true, true}));

// The cache stores world positions while a node stores one relative to its parent, so the copy
// back has to undo the parent's offset, turn and scale. Writing the world position straight into
// the node would land it elsewhere.
TEST_F(NavMeshObstacleTest, SyncToNodePlacesTheNodeInItsParentsSpace) {
    Node* parent = Node::create();
    parent->setPosition3D(Vec3(2.0f, 0.0f, 2.0f));
    parent->setRotation3D(Vec3(0.0f, 60.0f, 0.0f));
    parent->setScale(1.5f);
    NavMeshObstacle* obstacle = addObstacleAt(Vec3(2.0f, 0.0f, 1.0f), parent);
    obstacle->setSyncFlag(NavMeshObstacle::OBSTACLE_TO_NODE);
    const Vec3 world = navObstacleWorldPosition(obstacle->getOwner());
    // Moves the node to its parent's origin. With only the obstacle-to-node copy on, the next step
    // must bring it back to the saved world position.
    obstacle->getOwner()->setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
    step(1);
    const Vec3 back = navObstacleWorldPosition(obstacle->getOwner());
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    EXPECT_NEAR(back.z, world.z, 1e-4f);
    EXPECT_FLOAT_EQ(obstacle->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(obstacle->getHeight(), 2.0f);
}

TEST_F(NavMeshObstacleTest, ARefusedInsertionIsRetriedOnceTheRequestQueueHasRoom) {
    // The tile cache queues at most 64 requests between two updates.
    std::vector<NavMeshObstacle*> obstacles;
    // Ten columns 1.7 apart and seven rows 2.5 apart: the last one, i = 69, stands at (16.3, 16).
    // With a radius of 0.3 no two cylinders touch. No step runs in the loop, so the requests pile
    // up.
    for (int i = 0; i < 70; ++i) {
        obstacles.push_back(addObstacleAt(Vec3(1.0f + (i % 10) * 1.7f, 0.0f, 1.0f + (i / 10) * 2.5f), nullptr,
                                          0.3f, 1.0f));
    }
    int refused = 0;
    for (NavMeshObstacle* obstacle : obstacles) {
        if (obstacle->getObstacleRef() == NavMeshObstacle::kNoObstacle) ++refused;
        // A refused obstacle still holds its slot, which is how later steps can find it and try
        // again.
        EXPECT_EQ(navObstacleSlotCount(navMesh, obstacle), 1);
    }
    // 70 requests against room for 64 leave 6 without a reference.
    EXPECT_EQ(refused, 6);
    step(3);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 70);
    for (NavMeshObstacle* obstacle : obstacles) EXPECT_NE(obstacle->getTileCacheObstacle(), nullptr);
}

// The straight line from (3, 5) to (15, 5) runs through the obstacle's centre at (9, 5). Reaching
// the goal while never coming within 1.5 of that centre, its radius, shows that the path went
// around.
TEST_F(NavMeshObstacleTest, AgentsWalkAroundTheObstacle) {
    addObstacleAt(Vec3(9.0f, 0.0f, 5.0f), nullptr, 1.5f, 2.0f);
    step(10);  // the touched tiles are rebuilt without the cylinder

    Node* node = Node::create();
    node->setPosition3D(Vec3(3.0f, 0.0f, 5.0f));
    NavMeshAgent* agent = NavMeshAgent::create(NavMeshAgentParam());
    node->addComponent(agent);
    navMesh->addNavMeshAgent(agent);
    agent->move(Vec3(15.0f, 0.0f, 5.0f));
    float closest = 100.0f;
    for (int i = 0; i < 200; ++i) {
        step(1);
        closest = std::min(closest, horizontalDistance(node->getPosition3D(), Vec3(9.0f, 0.0f, 5.0f)));
    }
    EXPECT_LT(horizontalDistance(node->getPosition3D(), Vec3(15.0f, 0.0f, 5.0f)), 1.0f);
    EXPECT_GT(closest, 1.5f);
}

// ---------------------------------------------------------------- scene life cycle

class NavMeshObstacleSceneTest : public NavMeshObstacleTest {
protected:
    void SetUp() override {
        NavMeshObstacleTest::SetUp();
        scene = Scene::create();
        ASSERT_NE(scene, nullptr);
        // Keeps the scene alive until TearDown, whatever happens to the reference that create()
        // left to the pool.
        scene->retain();
        // Entered by hand as no director runs here. Nodes added from now on enter at once, and
        // that is what registers their obstacles.
        scene->onEnter();
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp stopped at an assertion, so the scene can still be
        // null. It exits before the base teardown, which gives its obstacles the chance to leave
        // the mesh first.
        if (scene) {
            scene->onExit();
            scene->release();
        }
        NavMeshObstacleTest::TearDown();
    }
    // Unlike addObstacleAt, this does not touch the mesh: joining is left to the node entering the
    // scene.
    NavMeshObstacle* makeObstacleNode(const Vec3& position) {
        Node* node = Node::create();
        node->setPosition3D(position);
        NavMeshObstacle* obstacle = NavMeshObstacle::create(1.0f, 2.0f);
        node->addComponent(obstacle);
        return obstacle;
    }
    Scene* scene = nullptr;
};

TEST_F(NavMeshObstacleSceneTest, TheObstacleJoinsTheScenesTileCacheOnEnterAndLeavesItOnExit) {
    // The mesh is set before the child is added, because the obstacle looks for the scene's mesh
    // when it enters.
    scene->setNavMesh(navMesh);
    NavMeshObstacle* obstacle = makeObstacleNode(Vec3(5.0f, 0.0f, 5.0f));
    Node* node = obstacle->getOwner();
    scene->addChild(node);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 1);
    EXPECT_EQ(navObstacleSlotCount(navMesh, obstacle), 1);
    const uint32_t ref = obstacle->getObstacleRef();

    obstacle->onEnter();  // already in: ignored
    EXPECT_EQ(obstacle->getObstacleRef(), ref);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 1);
    EXPECT_EQ(navObstacleSlotCount(navMesh, obstacle), 1);

    // Removing the child drops the scene's reference, and the obstacle is still read afterwards
    // through a plain pointer.
    node->retain();
    scene->removeChild(node);
    EXPECT_EQ(obstacle->getObstacleRef(), NavMeshObstacle::kNoObstacle);
    EXPECT_EQ(navObstacleSlotCount(navMesh, obstacle), 0);
    step(2);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 0);
    node->release();
}

// The fixture's mesh exists but was never given to the scene, so entering must leave both the
// obstacle and that mesh untouched.
TEST_F(NavMeshObstacleSceneTest, ASceneWithoutANavMeshAddsNothing) {
    NavMeshObstacle* obstacle = makeObstacleNode(Vec3(5.0f, 0.0f, 5.0f));
    scene->addChild(obstacle->getOwner());
    EXPECT_EQ(obstacle->getObstacleRef(), NavMeshObstacle::kNoObstacle);
    EXPECT_EQ(obstacle->getTileCache(), nullptr);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 0);
}

TEST_F(NavMeshObstacleSceneTest, TakingTheComponentOffARunningNodeTakesTheObstacleOut) {
    scene->setNavMesh(navMesh);
    NavMeshObstacle* obstacle = makeObstacleNode(Vec3(5.0f, 0.0f, 5.0f));
    Node* node = obstacle->getOwner();
    scene->addChild(node);
    ASSERT_EQ(liveObstacles(navMesh->getTileCache()), 1);
    EXPECT_TRUE(node->removeComponent(obstacle));
    // Only the obstacle's address is compared from here on, so it does not matter whether removing
    // the component released it.
    EXPECT_EQ(navObstacleSlotCount(navMesh, obstacle), 0);
    step(2);
    EXPECT_EQ(liveObstacles(navMesh->getTileCache()), 0);
}

}  // namespace nav_mesh_obstacle_test
}  // namespace mosaic
