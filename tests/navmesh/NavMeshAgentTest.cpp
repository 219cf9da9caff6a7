/*
 * Runs the NavMeshAgent component against a real Detour crowd and compares three views of the same
 * agent: the component, its node and the crowd's own record. A test puts an agent on a positioned
 * node, registers it with the mesh directly or by entering a scene, and then advances time in
 * steps of 0.05 seconds. Setters and move requests on the component take effect in the crowd at a
 * later step, so many checks come in pairs before and after one. Some tests write into the crowd
 * record and call the sync by hand, which isolates that copy from the simulation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <DetourCrowd.h>
#include <DetourStatus.h>
#include <DetourTileCache.h>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "navmesh/NavAgentTestSupport.h"

namespace mosaic {
namespace nav_mesh_agent_test {

using navagent_test::activeCrowdAgents;
using navagent_test::horizontalDistance;
using navagent_test::toVec3;

// Counts how often the agent is registered, so 0 means gone and 2 would reveal a double
// registration. Free slots hold null and do not match.
int navAgentSlotCount(NavMesh* navMesh, NavMeshAgent* agent) {
    const auto& slots = navMesh->getAgentSlots();
    return static_cast<int>(std::count(slots.begin(), slots.end(), agent));
}

void expectVec3Near(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Reads the translation out of the world matrix, elements 12 to 14, so that the transforms of all
// parents are included.
Vec3 navAgentWorldPosition(Node* node) {
    const Mat4 world = node->getNodeToWorldTransform();
    return Vec3(world.m[12], world.m[13], world.m[14]);
}

class NavMeshAgentTest : public navagent_test::NavAgentMeshTest {
protected:
    // A node at position (under parent when given) carrying a new agent that
    // is added to the mesh directly.
    NavMeshAgent* addAgentAt(const Vec3& position, Node* parent = nullptr,
                             const NavMeshAgentParam& param = NavMeshAgentParam()) {
        // The node comes from a factory and is not released by the test. It goes when the pool is
        // cleared in TearDown, unless something else retains it.
        Node* node = Node::create();
        node->setPosition3D(position);
        if (parent) parent->addChild(node);
        NavMeshAgent* agent = NavMeshAgent::create(param);
        node->addComponent(agent);
        // Comes last on purpose: the crowd agent is placed at the node's world position at this
        // moment, so the position and the parent have to be set already.
        navMesh->addNavMeshAgent(agent);
        return agent;
    }
    // Gives write access to the crowd's record, which tests use to plant positions, velocities and
    // parameters. The agent has to be in the crowd: for index -1 Detour returns null, and the
    // callers dereference the result unchecked.
    dtCrowdAgent* crowdAgentOf(NavMeshAgent* agent) {
        return navMesh->getCrowd()->getEditableAgent(agent->getCrowdAgentIndex());
    }
};

// ---------------------------------------------------------------- parameters

TEST(NavMeshAgentParamTest, DefaultsAreThoseOfTheParameterTable) {
    const NavMeshAgentParam param;
    EXPECT_FLOAT_EQ(param.radius, 0.6f);
    EXPECT_FLOAT_EQ(param.height, 2.0f);
    EXPECT_FLOAT_EQ(param.maxAcceleration, 8.0f);
    EXPECT_FLOAT_EQ(param.maxSpeed, 3.5f);
    // Compares the exact bit pattern. The expected value is the float one step above 7.2f, and
    // EXPECT_FLOAT_EQ, which accepts four such steps, could not tell the two apart.
    uint32_t bits = 0;
    std::memcpy(&bits, &param.collisionQueryRange, sizeof(bits));
    EXPECT_EQ(bits, 0x40E66667u);
    EXPECT_FLOAT_EQ(param.pathOptimizationRange, 18.0f);
    EXPECT_FLOAT_EQ(param.separationWeight, 2.0f);
    // 27 is 1 + 2 + 8 + 16, which leaves Detour's separation bit (4) unset although a separation
    // weight is given.
    EXPECT_EQ(param.updateFlags, 27);
    EXPECT_EQ(param.obstacleAvoidanceType, 3);
    EXPECT_EQ(param.queryFilterType, 0);
}

TEST_F(NavMeshAgentTest, CreateKeepsTheWholeRecordAndStartsOutsideAnyCrowd) {
    // Three fields differ from the defaults and the others do not, so the checks below show both
    // that changes are kept and that the rest is not lost.
    NavMeshAgentParam param;
    param.radius = 1.0f;
    param.maxSpeed = 5.0f;
    param.obstacleAvoidanceType = 1;
    NavMeshAgent* agent = NavMeshAgent::create(param);
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(agent->getHeight(), 2.0f);
    EXPECT_FLOAT_EQ(agent->getMaxAcceleration(), 8.0f);
    EXPECT_FLOAT_EQ(agent->getMaxSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(agent->getSeparationWeight(), 2.0f);
    EXPECT_EQ(agent->getObstacleAvoidanceType(), 1);
    EXPECT_EQ(agent->getAgentParam().updateFlags, 27);
    EXPECT_EQ(agent->getName(), "___NavMeshAgentComponent___");
    // Equal addresses show that the getter returns a reference to one lasting string, so callers
    // may keep that reference.
    EXPECT_EQ(&NavMeshAgent::getNavMeshAgentComponentName(), &NavMeshAgent::getNavMeshAgentComponentName());
    // 3 is both directions together, node to agent (1) and agent to node (2).
    EXPECT_EQ(agent->getSyncFlag(), 3);
    // The component counts as walking even before it has a crowd, so this state alone does not
    // tell whether the agent is registered. The index of -1 does.
    EXPECT_EQ(agent->getCrowdState(), NavMeshAgent::kStateWalking);
    EXPECT_EQ(agent->getCrowdAgentIndex(), -1);
    EXPECT_EQ(agent->getCrowd(), nullptr);
    EXPECT_TRUE(agent->isAutoOrientation());
    EXPECT_EQ(agent->getOrientationRefAxes(), Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(agent->getVelocity(), Vec3());
    EXPECT_FALSE(agent->isOnOffMeshLink());
}

TEST_F(NavMeshAgentTest, AnAddedAgentGetsACrowdAgentWithItsParametersAtTheNodesWorldPosition) {
    Node* parent = Node::create();
    // Position, rotation and scale are all non-trivial, so using the local position or leaving out
    // any one of the three would put the agent in the wrong place.
    parent->setPosition3D(Vec3(6.0f, 0.0f, 6.0f));
    parent->setRotation3D(Vec3(0.0f, 90.0f, 0.0f));
    parent->setScale(2.0f);
    NavMeshAgentParam param;
    // Every value but the filter type differs from its default, so a field that was not copied
    // would show up in the comparisons below.
    param.radius = 0.4f;
    param.height = 1.5f;
    param.maxAcceleration = 6.0f;
    param.maxSpeed = 2.5f;
    param.collisionQueryRange = 3.0f;
    param.pathOptimizationRange = 9.0f;
    param.separationWeight = 1.0f;
    param.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
    param.obstacleAvoidanceType = 2;
    param.queryFilterType = 0;
    NavMeshAgent* agent = addAgentAt(Vec3(1.0f, 0.0f, 0.0f), parent, param);

    ASSERT_GE(agent->getCrowdAgentIndex(), 0);
    EXPECT_EQ(agent->getCrowd(), navMesh->getCrowd());
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 1);
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 1);
    const dtCrowdAgent* crowdAgent = crowdAgentOf(agent);
    EXPECT_FLOAT_EQ(crowdAgent->params.radius, 0.4f);
    EXPECT_FLOAT_EQ(crowdAgent->params.height, 1.5f);
    EXPECT_FLOAT_EQ(crowdAgent->params.maxAcceleration, 6.0f);
    EXPECT_FLOAT_EQ(crowdAgent->params.maxSpeed, 2.5f);
    EXPECT_FLOAT_EQ(crowdAgent->params.collisionQueryRange, 3.0f);
    EXPECT_FLOAT_EQ(crowdAgent->params.pathOptimizationRange, 9.0f);
    EXPECT_FLOAT_EQ(crowdAgent->params.separationWeight, 1.0f);
    EXPECT_EQ(crowdAgent->params.updateFlags, DT_CROWD_ANTICIPATE_TURNS);
    EXPECT_EQ(crowdAgent->params.obstacleAvoidanceType, 2);
    EXPECT_EQ(crowdAgent->params.queryFilterType, 0);
    // The component does not store itself in the crowd record, so code that starts from a crowd
    // agent cannot get back to the component this way.
    EXPECT_EQ(crowdAgent->params.userData, nullptr);

    // A quarter turn about y and a scale of 2 put local x = 1 two units off
    // the parent along z: the world position, not the local one, is used.
    const Vec3 world = navAgentWorldPosition(agent->getOwner());
    EXPECT_NEAR(world.x, 6.0f, 1e-4f);
    // The sign of the offset depends on the direction of rotation, which is not the point here, so
    // only its size is checked.
    EXPECT_NEAR(std::fabs(world.z - 6.0f), 2.0f, 1e-4f);
    // The crowd puts the agent on the mesh surface, a cell height above y = 0.
    EXPECT_LT(horizontalDistance(toVec3(crowdAgent->npos), world), 0.05f);
    // Height gets a wider tolerance than the horizontal distance because the surface does not lie
    // exactly at the node's height.
    EXPECT_NEAR(crowdAgent->npos[1], world.y, 0.3f);
}

TEST_F(NavMeshAgentTest, RemovingTheAgentFreesItsCrowdAgentAndItsSlot) {
    NavMeshAgent* agent = addAgentAt(Vec3(5.0f, 0.0f, 5.0f));
    // Taken after joining, so it includes the reference held by the mesh. Removal must give back
    // exactly that one, while the node's component list keeps the agent alive for the checks that
    // follow.
    const unsigned int heldCount = agent->getReferenceCount();
    ASSERT_EQ(activeCrowdAgents(navMesh->getCrowd()), 1);

    navMesh->removeNavMeshAgent(agent);
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 0);
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 0);
    EXPECT_EQ(agent->getCrowdAgentIndex(), -1);
    EXPECT_EQ(agent->getCrowd(), nullptr);
    EXPECT_EQ(agent->getReferenceCount(), heldCount - 1);
    // Outside a crowd the velocity reads as zero and is not left at its last value.
    EXPECT_EQ(agent->getVelocity(), Vec3());
}

// ---------------------------------------------------------------- sync flags

class NavMeshAgentRadiusSyncTest : public NavMeshAgentTest, public ::testing::WithParamInterface<int> {};

// The setter changes the component at once, but the crowd record follows only in a step and only
// if the NODE_TO_AGENT bit is set. With flags 1 and 3 the radius becomes 1.5, with 0 and 2 it
// stays at 0.6.
TEST_P(NavMeshAgentRadiusSyncTest, ANewRadiusReachesTheCrowdAgentOnlyThroughTheNextNodeToAgentSync) {
    NavMeshAgent* agent = addAgentAt(Vec3(5.0f, 0.0f, 5.0f));
    agent->setSyncFlag(GetParam());
    // One step with the flag in place before the change, so that whatever joining left to copy is
    // done and only the new radius is being tested.
    step(1);
    agent->setRadius(1.5f);
    EXPECT_FLOAT_EQ(agent->getRadius(), 1.5f);
    EXPECT_FLOAT_EQ(crowdAgentOf(agent)->params.radius, 0.6f);  // not before the step
    step(1);
    const bool nodeToAgent = (GetParam() & NavMeshAgent::NODE_TO_AGENT) != 0;
    EXPECT_FLOAT_EQ(crowdAgentOf(agent)->params.radius, nodeToAgent ? 1.5f : 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Flags, NavMeshAgentRadiusSyncTest, mosaic_params::Values(0, 1, 2, 3));

// The two directions are written out beside the number and not computed from it, so the table also
// pins the numeric meaning of the flag.
struct NavMeshAgentSyncCase {
    int flag;
    bool nodeToAgent;
    bool agentToNode;
};

class NavMeshAgentSyncFlagTest : public NavMeshAgentTest,
                                 public ::testing::WithParamInterface<NavMeshAgentSyncCase> {};

// The agent walks towards a target; then the node is moved by hand and one
// step runs. Node → agent shows as the crowd agent starting from the hand
// position; agent → node as the node ending exactly where the crowd put it.
TEST_P(NavMeshAgentSyncFlagTest, TheFlagDecidesWhichCopiesHappenAroundAStep) {
    const NavMeshAgentSyncCase c = GetParam();
    NavMeshAgent* agent = addAgentAt(Vec3(3.0f, 0.0f, 3.0f));
    Node* node = agent->getOwner();
    agent->move(Vec3(15.0f, 0.0f, 3.0f));
    // Half a second of walking with the default flag, so the node and the crowd agent agree before
    // the flag under test takes over.
    step(10);
    const Vec3 beforeHandMove = toVec3(crowdAgentOf(agent)->npos);
    ASSERT_GT(beforeHandMove.x, 3.2f);  // it is walking

    agent->setSyncFlag(c.flag);
    // Keeps x and moves z from about 3 to 8. One step at the top speed of 3.5 covers at most 0.175
    // units, so the 0.5 tolerance below clearly tells the two possible starting points apart.
    const Vec3 hand(beforeHandMove.x, 0.0f, 8.0f);  // five units off its line
    node->setPosition3D(hand);
    step(1);

    const Vec3 after = toVec3(crowdAgentOf(agent)->npos);
    if (c.nodeToAgent) {
        EXPECT_LT(horizontalDistance(after, hand), 0.5f);
    } else {
        EXPECT_LT(horizontalDistance(after, beforeHandMove), 0.5f);
    }
    if (c.agentToNode) {
        // Exact equality is possible because the node has no parent, so its local position is its
        // world position and no matrix arithmetic comes in between.
        EXPECT_EQ(node->getPosition3D(), after);
    } else {
        // Without the copy back, the node stays exactly where the hand put it, even when the crowd
        // agent has walked on from there.
        EXPECT_EQ(node->getPosition3D(), hand);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, NavMeshAgentSyncFlagTest,
                         mosaic_params::Values(NavMeshAgentSyncCase{0, false, false}, NavMeshAgentSyncCase{1, true, false},
                                           NavMeshAgentSyncCase{2, false, true}, NavMeshAgentSyncCase{3, true, true}));

TEST_F(NavMeshAgentTest, SyncToNodeUnderARotatedScaledParentKeepsTheCrowdAgentsWorldPosition) {
    Node* parent = Node::create();
    parent->setPosition3D(Vec3(2.0f, 0.5f, 3.0f));
    parent->setRotation3D(Vec3(0.0f, 30.0f, 0.0f));
    parent->setScale(0.5f);
    NavMeshAgent* agent = addAgentAt(Vec3(4.0f, 0.0f, 4.0f), parent);
    dtCrowdAgent* crowdAgent = crowdAgentOf(agent);
    // The position is written straight into the crowd record and synced without a step, so no
    // simulation can move it in between.
    crowdAgent->npos[0] = 7.0f;
    crowdAgent->npos[1] = 0.0f;
    crowdAgent->npos[2] = 9.0f;
    agent->syncToNode();
    // The tolerance covers the rounding of going through the inverse of the parent's transform and
    // back.
    expectVec3Near(navAgentWorldPosition(agent->getOwner()), Vec3(7.0f, 0.0f, 9.0f), 1e-3f);
    // The local position is in the parent's space, so it differs from the world one.
    EXPECT_GT(agent->getOwner()->getPosition3D().distance(Vec3(7.0f, 0.0f, 9.0f)), 1.0f);
}

// ---------------------------------------------------------------- movement

TEST_F(NavMeshAgentTest, AMoveRequestDrivesTheAgentAndItsNodeToTheTarget) {
    NavMeshAgent* agent = addAgentAt(Vec3(3.0f, 0.0f, 3.0f));
    const Vec3 target(15.0f, 0.0f, 14.0f);
    std::vector<float> times;
    // The callback captures local variables by reference, which works because every step that can
    // call it happens inside this test.
    agent->move(target, [&](NavMeshAgent* who, float time) {
        EXPECT_EQ(who, agent);
        times.push_back(time);
    });
    // move() only records the request. The crowd is asked during the next step, after which the
    // request is no longer pending.
    EXPECT_TRUE(agent->isMovePending());
    step(1);
    EXPECT_FALSE(agent->isMovePending());
    // Detour uses 0 for no polygon, so a nonzero reference means the target was found on the mesh.
    EXPECT_NE(crowdAgentOf(agent)->targetRef, 0u);

    float distance = horizontalDistance(agent->getOwner()->getPosition3D(), target);
    const float start = distance;
    // The start is sqrt(12 * 12 + 11 * 11), about 16.3 units away. Ten chunks of ten steps are 5
    // seconds, enough for 17.5 units at the top speed of 3.5, and every chunk has to bring the
    // agent closer.
    for (int chunk = 0; chunk < 10 && distance > 1.0f; ++chunk) {
        step(10);
        const float now = horizontalDistance(agent->getOwner()->getPosition3D(), target);
        EXPECT_LT(now, distance) << "chunk " << chunk;
        distance = now;
    }
    EXPECT_LT(distance, 1.0f) << "started at " << start;
    EXPECT_EQ(agent->getOwner()->getPosition3D(), toVec3(crowdAgentOf(agent)->npos));

    // The callback is told the time since this move, step by step.
    ASSERT_GE(times.size(), 3u);
    // Entry 0 is 0.05 and entry 1 is 0.10: the callback runs once per step, beginning with the
    // step that sends the request. The size check above keeps this loop from passing on an empty
    // list.
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.05f * (i + 1), 1e-4f) << i;
}

TEST_F(NavMeshAgentTest, ANewMoveRestartsTheTimeItsCallbackIsGiven) {
    NavMeshAgent* agent = addAgentAt(Vec3(3.0f, 0.0f, 3.0f));
    agent->move(Vec3(15.0f, 0.0f, 3.0f));
    step(20);
    // 20 steps of 0.05 add up to one second. Without a reset the second move would report 1.05
    // first and not 0.05.
    EXPECT_NEAR(agent->getTimeSinceMove(), 1.0f, 1e-4f);
    std::vector<float> times;
    agent->move(Vec3(3.0f, 0.0f, 15.0f), [&](NavMeshAgent*, float time) { times.push_back(time); });
    step(2);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.05f, 1e-5f);
    EXPECT_NEAR(times[1], 0.10f, 1e-5f);
}

TEST_F(NavMeshAgentTest, AMoveMadeBeforeJoiningACrowdIsRequestedAtTheFirstStepInside) {
    Node* node = Node::create();
    node->setPosition3D(Vec3(3.0f, 0.0f, 3.0f));
    NavMeshAgent* agent = NavMeshAgent::create(NavMeshAgentParam());
    node->addComponent(agent);
    // Set before there is a crowd agent to receive it, so the value has to be kept in the
    // component and handed over on joining.
    agent->setMaxSpeed(1.0f);
    agent->move(Vec3(12.0f, 0.0f, 3.0f));
    navMesh->update(0.05f);  // not in the crowd: nothing happens
    // The request outlives steps it takes no part in, so callers may give a target before the
    // agent has been added.
    EXPECT_TRUE(agent->isMovePending());

    navMesh->addNavMeshAgent(agent);
    step(1);
    EXPECT_FALSE(agent->isMovePending());
    EXPECT_FLOAT_EQ(crowdAgentOf(agent)->params.maxSpeed, 1.0f);
    // At a top speed of 1 the agent can cover about one unit in this time, so passing 3.3 shows
    // that it is walking without asking for full speed.
    step(20);
    EXPECT_GT(node->getPosition3D().x, 3.3f);
}

TEST_F(NavMeshAgentTest, PauseHoldsTheAgentAndItsClockAndResumeWalksOnToTheSameTarget) {
    NavMeshAgent* agent = addAgentAt(Vec3(3.0f, 0.0f, 3.0f));
    int calls = 0;
    agent->move(Vec3(15.0f, 0.0f, 3.0f), [&](NavMeshAgent*, float) { ++calls; });
    step(10);
    agent->pause();
    // Pausing does not nest: the single resume below is enough after two pauses.
    agent->pause();  // the same as once
    EXPECT_EQ(agent->getCrowdState(), NavMeshAgent::kStateInvalid);
    // Carries the paused state into the crowd. The values to hold are taken only after this step,
    // because the agent was still moving when pause() was called.
    step(1);
    const Vec3 held = agent->getOwner()->getPosition3D();
    const float heldTime = agent->getTimeSinceMove();
    const int heldCalls = calls;
    step(20);
    EXPECT_EQ(agent->getOwner()->getPosition3D(), held);
    // The clock is compared exactly, since it must not advance at all during the 20 steps, and the
    // callback count must not change either.
    EXPECT_EQ(agent->getTimeSinceMove(), heldTime);
    EXPECT_EQ(calls, heldCalls);
    EXPECT_EQ(agent->getCrowdState(), NavMeshAgent::kStateInvalid);

    agent->resume();
    EXPECT_EQ(agent->getCrowdState(), NavMeshAgent::kStateWalking);
    step(20);
    // No new move is given, so this progress shows that the crowd kept the old target through the
    // pause.
    EXPECT_GT(agent->getOwner()->getPosition3D().x, held.x + 0.5f);
    EXPECT_GT(calls, heldCalls);
}

TEST_F(NavMeshAgentTest, ResumeOnAWalkingAgentChangesNothing) {
    NavMeshAgent* agent = addAgentAt(Vec3(5.0f, 0.0f, 5.0f));
    step(1);
    // Changed behind the component's back; a resume that did something would
    // mark the parameters dirty and copy them over again.
    crowdAgentOf(agent)->params.maxSpeed = 9.0f;
    agent->resume();
    step(1);
    // The planted 9.0 surviving a step also shows that parameters are not copied on every step,
    // only after a change in the component.
    EXPECT_FLOAT_EQ(crowdAgentOf(agent)->params.maxSpeed, 9.0f);
    EXPECT_EQ(agent->getCrowdState(), NavMeshAgent::kStateWalking);
}

TEST_F(NavMeshAgentTest, StopIsAPause) {
    NavMeshAgent* agent = addAgentAt(Vec3(3.0f, 0.0f, 3.0f));
    agent->move(Vec3(15.0f, 0.0f, 3.0f));
    step(5);
    agent->stop();
    step(1);
    // Checked in the crowd record and not only in the component, because that is the state the
    // simulation goes by.
    EXPECT_EQ(crowdAgentOf(agent)->state, DT_CROWDAGENT_STATE_INVALID);
    const Vec3 held = agent->getOwner()->getPosition3D();
    step(10);
    EXPECT_EQ(agent->getOwner()->getPosition3D(), held);
}

TEST_F(NavMeshAgentTest, AMoveWakesAPausedAgentInTheCrowdToo) {
    NavMeshAgent* agent = addAgentAt(Vec3(3.0f, 0.0f, 3.0f));
    agent->pause();
    // Brings the pause into the crowd first. Otherwise the move could cancel it before the crowd
    // had ever seen it, and the wake-up would not be tested.
    step(1);
    ASSERT_EQ(crowdAgentOf(agent)->state, DT_CROWDAGENT_STATE_INVALID);
    agent->move(Vec3(15.0f, 0.0f, 3.0f));
    step(20);
    EXPECT_EQ(agent->getCrowdState(), NavMeshAgent::kStateWalking);
    EXPECT_EQ(crowdAgentOf(agent)->state, DT_CROWDAGENT_STATE_WALKING);
    EXPECT_GT(agent->getOwner()->getPosition3D().x, 3.5f);
}

TEST_F(NavMeshAgentTest, ATargetOffTheMeshIsRefusedAndTheOldTargetStays) {
    NavMeshAgent* agent = addAgentAt(Vec3(3.0f, 0.0f, 3.0f));
    agent->move(Vec3(15.0f, 0.0f, 3.0f));
    step(2);
    const dtPolyRef target = crowdAgentOf(agent)->targetRef;
    ASSERT_NE(target, 0u);
    agent->move(Vec3(500.0f, 0.0f, 500.0f));
    step(1);
    // A refused request is used up as well, so it is not tried again on later steps. A cleared
    // pending flag therefore does not mean that the target was accepted.
    EXPECT_FALSE(agent->isMovePending());
    // The agent still has its earlier goal and goes on towards it.
    EXPECT_EQ(crowdAgentOf(agent)->targetRef, target);
}

TEST_F(NavMeshAgentTest, VelocityIsTheCrowdAgentsActualVelocity) {
    NavMeshAgent* agent = addAgentAt(Vec3(3.0f, 0.0f, 3.0f));
    agent->move(Vec3(15.0f, 0.0f, 3.0f));
    step(10);
    const Vec3 velocity = agent->getVelocity();
    EXPECT_GT(velocity.x, 0.3f);
    // The record also holds desired and adjusted velocities. The component has to report vel, the
    // one the agent really moves with, and both getters return the same value.
    EXPECT_EQ(velocity, toVec3(crowdAgentOf(agent)->vel));
    EXPECT_EQ(agent->getCurrentVelocity(), velocity);
}

// ---------------------------------------------------------------- orientation

struct NavMeshAgentTurnCase {
    const char* name;
    Vec3 velocity;
    float parentYaw;  // degrees
    // True when the facing check applies, not when the rotation must differ: for a velocity along
    // +z the right answer is the starting rotation.
    bool turns;
};

class NavMeshAgentOrientationTest : public NavMeshAgentTest,
                                    public ::testing::WithParamInterface<NavMeshAgentTurnCase> {};

TEST_P(NavMeshAgentOrientationTest, TheNodeFacesItsVelocityAboveTheThreshold) {
    const NavMeshAgentTurnCase c = GetParam();
    Node* parent = nullptr;
    if (c.parentYaw != 0.0f) {
        parent = Node::create();
        parent->setRotation3D(Vec3(0.0f, c.parentYaw, 0.0f));
    }
    NavMeshAgent* agent = addAgentAt(Vec3(5.0f, 0.0f, 5.0f), parent);
    Node* node = agent->getOwner();
    const Quaternion before(0.0f, 0.0f, 0.0f, 1.0f);
    // Starts from an exact identity, so the cases that must not turn can be compared bit for bit.
    node->setRotationQuat(before);
    dtCrowdAgent* crowdAgent = crowdAgentOf(agent);
    // Velocities are planted and synced by hand, as a real step would replace them with whatever
    // the crowd computes.
    crowdAgent->vel[0] = c.velocity.x;
    crowdAgent->vel[1] = c.velocity.y;
    crowdAgent->vel[2] = c.velocity.z;
    agent->syncToNode();

    const Quaternion after = node->getRotationQuat();
    // A velocity straight back is opposite to the forward axis, so their cross product is zero and
    // normalizing it as a rotation axis would give NaN.
    EXPECT_FALSE(std::isnan(after.x) || std::isnan(after.y) || std::isnan(after.z) || std::isnan(after.w));
    if (!c.turns) {
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.z, before.z);
        EXPECT_EQ(after.w, before.w);
        return;
    }
    EXPECT_NEAR(after.x * after.x + after.y * after.y + after.z * after.z + after.w * after.w, 1.0f, 1e-4f);
    // The node's forward axis, seen in the world, points along the velocity.
    Vec3 forward;
    // Measured in the world and not from the local rotation, so that the cases with a turned
    // parent show whether the parent's yaw is taken out again.
    node->getNodeToWorldTransform().transformVector(Vec3(0.0f, 0.0f, 1.0f), &forward);
    forward.normalize();
    Vec3 expected = c.velocity;
    expected.normalize();
    expectVec3Near(forward, expected, 1e-3f);
}

// The threshold goes by single components, not by length: (0.2, 0, 0.29) is about 0.35 long and
// must not turn the node, while 0.31 along x alone must.
INSTANTIATE_TEST_SUITE_P(
    Velocities, NavMeshAgentOrientationTest,
    mosaic_params::Values(NavMeshAgentTurnCase{"BelowThreshold", Vec3(0.2f, 0.0f, 0.29f), 0.0f, false},
                      NavMeshAgentTurnCase{"TowardsPlusX", Vec3(0.31f, 0.0f, 0.0f), 0.0f, true},
                      NavMeshAgentTurnCase{"Diagonal", Vec3(1.0f, 0.0f, 1.0f), 0.0f, true},
                      NavMeshAgentTurnCase{"AlongTheAxis", Vec3(0.0f, 0.0f, 2.0f), 0.0f, true},
                      NavMeshAgentTurnCase{"StraightBack", Vec3(0.0f, 0.0f, -2.0f), 0.0f, true},
                      NavMeshAgentTurnCase{"UnderATurnedParent", Vec3(1.0f, 0.0f, 0.0f), 90.0f, true},
                      NavMeshAgentTurnCase{"BackUnderATurnedParent", Vec3(0.0f, 0.0f, -1.0f), 45.0f, true}),
    [](const ::testing::TestParamInfo<NavMeshAgentTurnCase>& info) { return std::string(info.param.name); });

// Pins the direction of rotation as well as the angle. Half of 90 degrees is 45, so y and w are
// both about 0.7071, and a turn the other way would make y negative.
TEST_F(NavMeshAgentTest, PlusXVelocityIsAQuarterTurnAboutPlusY) {
    NavMeshAgent* agent = addAgentAt(Vec3(5.0f, 0.0f, 5.0f));
    crowdAgentOf(agent)->vel[0] = 0.31f;
    agent->syncToNode();
    const Quaternion q = agent->getOwner()->getRotationQuat();
    const float half = 0.5f * static_cast<float>(M_PI) * 0.5f;
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, std::sin(half), 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    EXPECT_NEAR(q.w, std::cos(half), 1e-5f);
}

TEST_F(NavMeshAgentTest, WithAutoOrientationOffTheNodeKeepsItsRotation) {
    NavMeshAgent* agent = addAgentAt(Vec3(5.0f, 0.0f, 5.0f));
    // The velocity of 2 is well above the turning threshold, so only this switch can keep the
    // rotation unchanged.
    agent->setAutoOrientation(false);
    crowdAgentOf(agent)->vel[0] = 2.0f;
    agent->syncToNode();
    const Quaternion q = agent->getOwner()->getRotationQuat();
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.y, 0.0f);
}

// ---------------------------------------------------------------- off-mesh links

TEST_F(NavMeshAgentTest, OffMeshLinkCallsOutsideALinkDoNothing) {
    NavMeshAgent* agent = addAgentAt(Vec3(5.0f, 0.0f, 5.0f));
    step(1);
    EXPECT_FALSE(agent->isOnOffMeshLink());
    // Off a link the data comes back as zero vectors, which could also be real positions, so
    // callers should ask isOnOffMeshLink() first.
    const OffMeshLinkData data = agent->getCurrentOffMeshLinkData();
    EXPECT_EQ(data.startPosition, Vec3());
    EXPECT_EQ(data.endPosition, Vec3());
    // Ending a link that was never begun must not disturb the walking state.
    agent->completeOffMeshLink();
    agent->setAutoTraverseOffMeshLink(false);
    EXPECT_EQ(agent->getCrowdState(), NavMeshAgent::kStateWalking);
}

// Two halves of the floor split by a wall across z = 9..10, joined by one
// two-way off-mesh link from z = 7 to z = 12 at x = 5.
class NavMeshAgentOffMeshLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The geometry text describes the link, which has a radius of 0.6. The walking surface
        // itself comes from the generated tiles.
        navMesh = navagent_test::loadFlatNavMesh("offmesh_link", 2, "c 5 0.2 7  5 0.2 12 0.6 1 0 1\n");
        ASSERT_NE(navMesh, nullptr);
        ASSERT_EQ(navMesh->getOffMeshConnections() != nullptr, true);
        // The wall reaches past the floor on both sides in x and stands from y = -1 to 3, so there
        // is no way around it and the link is the only connection.
        const float wallMin[3] = {-1.0f, -1.0f, 9.0f};
        const float wallMax[3] = {21.0f, 3.0f, 10.0f};
        dtObstacleRef wall = 0;
        ASSERT_FALSE(dtStatusFailed(navMesh->getTileCache()->addBoxObstacle(wallMin, wallMax, &wall)));
        // Detour's tile cache rebuilds at most one touched tile per update call, so a single
        // update could leave part of the wall open.
        for (int i = 0; i < 20; ++i) navMesh->update(0.05f);  // rebuild the cut tiles
    }
    void TearDown() override {
        // The pool goes first, so nodes and agents left in it are dropped while the mesh still
        // exists.
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (navMesh) navMesh->release();
    }
    // Steps until the agent is on its link; false when it never gets there.
    bool walkOntoTheLink(NavMeshAgent* agent) {
        // Gives up after 20 simulated seconds. It returns on the first step that reports the link,
        // so the caller sees the crossing at its beginning.
        for (int i = 0; i < 400; ++i) {
            navMesh->update(0.05f);
            if (agent->isOnOffMeshLink()) return true;
        }
        return false;
    }
    NavMesh* navMesh = nullptr;
};

TEST_F(NavMeshAgentOffMeshLinkTest, AScriptCanCarryTheAgentAcrossALinkAndHandItBack) {
    Node* node = Node::create();
    node->setPosition3D(Vec3(5.0f, 0.0f, 3.0f));
    NavMeshAgent* agent = NavMeshAgent::create(NavMeshAgentParam());
    node->addComponent(agent);
    navMesh->addNavMeshAgent(agent);
    // The target lies beyond the wall, so the path has to use the link.
    agent->move(Vec3(5.0f, 0.0f, 15.0f));
    ASSERT_TRUE(walkOntoTheLink(agent));
    EXPECT_EQ(agent->getCrowdState(), NavMeshAgent::kStateOffMesh);

    const OffMeshLinkData link = agent->getCurrentOffMeshLinkData();
    // The tolerance allows for entering the link within its radius of 0.6 and not exactly at its
    // end point.
    EXPECT_LT(horizontalDistance(link.startPosition, Vec3(5.0f, 0.0f, 7.0f)), 0.7f);
    EXPECT_LT(horizontalDistance(link.endPosition, Vec3(5.0f, 0.0f, 12.0f)), 0.7f);

    // With auto traversal off the crowd leaves the agent where it is, and a
    // new move waits for the end of the link.
    agent->setAutoTraverseOffMeshLink(false);
    // Taken after auto traversal is switched off, as the place where the agent has to wait.
    const Vec3 held = node->getPosition3D();
    agent->move(Vec3(12.0f, 0.0f, 15.0f));
    // Two seconds, far more than the crossing would need if the crowd were still carrying the
    // agent.
    for (int i = 0; i < 40; ++i) navMesh->update(0.05f);
    EXPECT_TRUE(agent->isOnOffMeshLink());
    EXPECT_TRUE(agent->isMovePending());
    EXPECT_LT(horizontalDistance(node->getPosition3D(), held), 0.01f);

    // The script plays its own crossing, then hands the agent back.
    node->setPosition3D(link.endPosition);
    agent->completeOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    // The first step off the link sends the move that was held back, so it goes to the new target
    // at x = 12 and not to the old one.
    navMesh->update(0.05f);
    EXPECT_FALSE(agent->isMovePending());
    for (int i = 0; i < 200; ++i) navMesh->update(0.05f);
    EXPECT_LT(horizontalDistance(node->getPosition3D(), Vec3(12.0f, 0.0f, 15.0f)), 1.0f);
}

TEST_F(NavMeshAgentOffMeshLinkTest, WithAutoTraversalTheCrowdCarriesTheAgentOver) {
    Node* node = Node::create();
    node->setPosition3D(Vec3(5.0f, 0.0f, 3.0f));
    NavMeshAgent* agent = NavMeshAgent::create(NavMeshAgentParam());
    node->addComponent(agent);
    navMesh->addNavMeshAgent(agent);
    agent->move(Vec3(5.0f, 0.0f, 15.0f));
    ASSERT_TRUE(walkOntoTheLink(agent));
    // Auto traversal is on by default, so ten seconds of plain steps must be enough to cross and
    // to walk on to the target.
    for (int i = 0; i < 200; ++i) navMesh->update(0.05f);
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_LT(horizontalDistance(node->getPosition3D(), Vec3(5.0f, 0.0f, 15.0f)), 1.0f);
}

// ---------------------------------------------------------------- scene life cycle

class NavMeshAgentSceneTest : public NavMeshAgentTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since it loads the mesh that the tests hand to the scene.
        NavMeshAgentTest::SetUp();
        scene = Scene::create();
        ASSERT_NE(scene, nullptr);
        scene->retain();
        // Nodes added to a running scene are entered at once, and that is what makes their agents
        // join the crowd inside addChild().
        scene->onEnter();  // running, as under the director
    }
    void TearDown() override {
        if (scene) {
            // The scene is left and released before the base fixture drops the mesh, so agents
            // still in it can leave a crowd that exists.
            scene->onExit();
            scene->release();
        }
        NavMeshAgentTest::TearDown();
    }
    // Unlike addAgentAt() this does not register the agent with the mesh. Joining is left to the
    // scene, and the caller adds the owner node to it.
    NavMeshAgent* makeAgentNode(const Vec3& position) {
        Node* node = Node::create();
        node->setPosition3D(position);
        NavMeshAgent* agent = NavMeshAgent::create(NavMeshAgentParam());
        node->addComponent(agent);
        return agent;
    }
    Scene* scene = nullptr;
};

TEST_F(NavMeshAgentSceneTest, TheAgentJoinsTheScenesCrowdOnEnterAndLeavesItOnExit) {
    // Set before the node is added, because the agent looks for the scene's mesh when it enters.
    scene->setNavMesh(navMesh);
    NavMeshAgent* agent = makeAgentNode(Vec3(5.0f, 0.0f, 5.0f));
    Node* node = agent->getOwner();
    scene->addChild(node);
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 1);
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 1);
    EXPECT_GE(agent->getCrowdAgentIndex(), 0);

    agent->onEnter();  // already in: ignored
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 1);
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 1);

    // Keeps the node, and through it the agent, alive while it is outside the scene, so that it
    // can be inspected and added again.
    node->retain();
    scene->removeChild(node);
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 0);
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 0);
    EXPECT_EQ(agent->getCrowdAgentIndex(), -1);

    scene->addChild(node);  // and back again
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 1);
    node->release();
}

TEST_F(NavMeshAgentSceneTest, AnAgentInADeeperNodeUsesTheScenesMesh) {
    scene->setNavMesh(navMesh);
    Node* holder = Node::create();
    NavMeshAgent* agent = makeAgentNode(Vec3(2.0f, 0.0f, 2.0f));
    holder->setPosition3D(Vec3(3.0f, 0.0f, 4.0f));
    // The agent's node is attached to its holder before the holder joins the scene, so entering
    // has to reach components deeper in the subtree. Its world position is then (2 + 3, 0, 2 + 4)
    // = (5, 0, 6).
    holder->addChild(agent->getOwner());
    scene->addChild(holder);
    ASSERT_GE(agent->getCrowdAgentIndex(), 0);
    EXPECT_LT(horizontalDistance(toVec3(crowdAgentOf(agent)->npos), Vec3(5.0f, 0.0f, 6.0f)), 0.05f);
}

TEST_F(NavMeshAgentSceneTest, TheScenesOwnStepWalksItsAgents) {
    scene->setNavMesh(navMesh);
    NavMeshAgent* agent = makeAgentNode(Vec3(3.0f, 0.0f, 3.0f));
    scene->addChild(agent->getOwner());
    agent->move(Vec3(12.0f, 0.0f, 3.0f));
    // Goes through the scene's step and not through NavMesh::update(), which shows that the scene
    // forwards the time. Five seconds are ample for 9 units at 3.5 per second.
    for (int i = 0; i < 100; ++i) scene->stepPhysicsAndNavigation(0.05f);
    EXPECT_LT(horizontalDistance(agent->getOwner()->getPosition3D(), Vec3(12.0f, 0.0f, 3.0f)), 1.0f);
}

TEST_F(NavMeshAgentSceneTest, ASceneWithoutANavMeshAddsNothing) {
    // The fixture's mesh is loaded but never given to the scene, so the agent must not find it in
    // any other way.
    NavMeshAgent* agent = makeAgentNode(Vec3(5.0f, 0.0f, 5.0f));
    scene->addChild(agent->getOwner());
    EXPECT_EQ(agent->getCrowdAgentIndex(), -1);
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 0);
    scene->removeChild(agent->getOwner());  // exit without a crowd: nothing to undo
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 0);
}

TEST_F(NavMeshAgentSceneTest, TakingTheComponentOffARunningNodeLeavesTheCrowd) {
    scene->setNavMesh(navMesh);
    NavMeshAgent* agent = makeAgentNode(Vec3(5.0f, 0.0f, 5.0f));
    Node* node = agent->getOwner();
    scene->addChild(node);
    PoolManager::getInstance()->getCurrentPool()->clear();  // the scene holds the node alone now
    // Needed because taking the component off gives up the node's reference, which could otherwise
    // free the agent before the checks below.
    agent->retain();
    ASSERT_EQ(activeCrowdAgents(navMesh->getCrowd()), 1);
    EXPECT_TRUE(node->removeComponent(agent));
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 0);
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 0);
    step(2);
    // Only the reference taken by this test is left, so both the node and the mesh have let go of
    // the agent, and the two steps before ran without it.
    EXPECT_EQ(agent->getReferenceCount(), 1u);
    agent->release();
}

TEST_F(NavMeshAgentSceneTest, AnAgentRefusedByAFullCrowdIsInertAndStillLeavesOnExit) {
    scene->setNavMesh(navMesh);
    dtCrowd* crowd = navMesh->getCrowd();
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxSpeed = 1.0f;
    params.collisionQueryRange = 2.0f;
    params.pathOptimizationRange = 5.0f;
    const float pos[3] = {15.0f, 0.0f, 15.0f};
    std::vector<int> fillers;
    // In Detour getAgentCount() is the size of the whole pool and not the number in use, so this
    // loop fills every place.
    for (int i = 0; i < crowd->getAgentCount(); ++i) fillers.push_back(crowd->addAgent(pos, &params));
    ASSERT_EQ(crowd->addAgent(pos, &params), -1);

    NavMeshAgent* agent = makeAgentNode(Vec3(5.0f, 0.0f, 5.0f));
    Node* node = agent->getOwner();
    scene->addChild(node);
    EXPECT_EQ(agent->getCrowdAgentIndex(), -1);
    // A refused agent still holds a slot in the mesh, although it has no crowd agent. An index of
    // -1 therefore does not mean that it is unregistered.
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 1);
    agent->move(Vec3(8.0f, 0.0f, 5.0f));
    step(3);
    // Without a crowd agent there is no position to copy back, so the node must stay exactly where
    // it was.
    EXPECT_EQ(node->getPosition3D(), Vec3(5.0f, 0.0f, 5.0f));
    EXPECT_EQ(agent->getVelocity(), Vec3());

    // Entering again has to be recognized by the slot, because the index is still -1 and would
    // suggest that the agent never joined.
    agent->onEnter();  // no second slot
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 1);
    node->retain();
    scene->removeChild(node);
    EXPECT_EQ(navAgentSlotCount(navMesh, agent), 0);
    node->release();
    // The fillers were added straight to the Detour crowd and have no component or slot, so the
    // test removes them itself.
    for (int index : fillers) crowd->removeAgent(index);
}

TEST_F(NavMeshAgentSceneTest, ACallbackThatRemovesItsNodeEndsTheStepSafely) {
    scene->setNavMesh(navMesh);
    NavMeshAgent* agent = makeAgentNode(Vec3(5.0f, 0.0f, 5.0f));
    Node* node = agent->getOwner();
    scene->addChild(node);
    // While the pool still held a reference, removing the node in the callback would not destroy
    // it, and the case this test is about would not happen.
    PoolManager::getInstance()->getCurrentPool()->clear();  // the scene holds the node alone now
    bool called = false;
    agent->move(Vec3(10.0f, 0.0f, 5.0f), [&](NavMeshAgent*, float) {
        // After the first call the node is gone, so a second call must not touch it. The flag
        // lives in the test and not in the agent, so it can still be read.
        if (called) return;
        called = true;
        node->removeFromParent();  // frees node and agent
    });
    // The first step has to finish although the agent being updated disappears in the middle of
    // it. The second one runs over the emptied slot.
    step(2);
    EXPECT_TRUE(called);
    EXPECT_EQ(activeCrowdAgents(navMesh->getCrowd()), 0);
    // From here on agent and node are dangling pointers, so the check looks at the slots
    // themselves and does not search for the agent.
    for (NavMeshAgent* slot : navMesh->getAgentSlots()) EXPECT_EQ(slot, nullptr);
}

}  // namespace nav_mesh_agent_test
}  // namespace mosaic
