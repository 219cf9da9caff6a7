/*
 * Checks a PhysicsWorld and the Chipmunk space beneath it by driving update with chosen frame
 * times and comparing the state of both. The fixtures build on PhysicsWorldHarness, which supplies
 * the world, scene and director the tests use. An added body or joint waits in the world until an
 * update flushes it into the space, so most tests add, update and then query Chipmunk. Contacts
 * travel the other way, from a space step through the world's handlers to a custom event listener.
 * Changes made from such a listener arrive while the space is locked, and several tests pin down
 * when they take effect.
 */
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>
// The hasty-space header, unlike chipmunk.h, has no C++ linkage guard.
extern "C" {
#include <chipmunk/cpHastySpace.h>
}

#include <algorithm>
#include <ostream>
#include <cfloat>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/DrawNode.h"
#include "physics/PhysicsTestSupport.h"

namespace mosaic {
namespace physics_world_test {

using physicstest::firstShape;
using physicstest::makeCircleBody;
using physicstest::makeStaticBox;
using physicstest::PhysicsWorldHarness;
using physicstest::TestPinJoint;

// ---------------------------------------------------------------- construction

using PhysicsWorldConstructTest = PhysicsWorldHarness;

TEST_F(PhysicsWorldConstructTest, DefaultsAndSpace) {
    EXPECT_EQ(world->getGravity(), Vec2(0.0f, -98.0f));
    EXPECT_EQ(world->getSpeed(), 1.0f);
    EXPECT_EQ(world->getUpdateRate(), 1);
    EXPECT_EQ(world->getSubsteps(), 1);
    // A rate of 0 means no fixed step: the timing cases below that use 0 step by the frame's own
    // delta.
    EXPECT_EQ(world->getFixedUpdateRate(), 0);
    EXPECT_TRUE(world->isAutoStep());
    EXPECT_EQ(world->getDebugDrawMask(), 0);
    EXPECT_EQ(world->getDebugDrawNode(), nullptr);
    EXPECT_EQ(world->getScene(), scene);
    EXPECT_TRUE(world->getAllBodies().empty());
    EXPECT_TRUE(world->getAllJoints().empty());

    cpSpace* space = world->getSpace();
    ASSERT_NE(space, nullptr);
    const cpVect g = cpSpaceGetGravity(space);
    EXPECT_DOUBLE_EQ(g.x, 0.0);
    EXPECT_DOUBLE_EQ(g.y, -98.0);
    // hardware_concurrency may return 0 when the count is unknown, so it is raised to 1 before the
    // cap of 2. A result of 0 gives 1 thread, and 8 cores give 2.
    const unsigned long expectedThreads = std::min(2u, std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(cpHastySpaceGetThreads(space), expectedThreads);
}

// The gravity is read back without an update in between, so setGravity has to write through to the
// space at once instead of waiting for a flush.
TEST_F(PhysicsWorldConstructTest, GravityReachesTheSpace) {
    world->setGravity(Vec2(3.0f, -4.0f));
    const cpVect g = cpSpaceGetGravity(world->getSpace());
    EXPECT_DOUBLE_EQ(g.x, 3.0);
    EXPECT_DOUBLE_EQ(g.y, -4.0);
}

TEST_F(PhysicsWorldConstructTest, ReferenceOverloadMakesTheSameWorld) {
    PhysicsWorld* other = PhysicsWorld::construct(*scene);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getScene(), scene);
    // The test owns what construct returns and has to delete it, since the harness only knows its
    // own world.
    delete other;
}

// ---------------------------------------------------------------- timing modes

// Every space step integrates the velocity of each dynamic body once with the
// step's dt: the recorder body writes them down.
std::vector<double>* physicsWorldTestSteps = nullptr;

// Chipmunk's velocity callback has no user data argument, which is why the target vector is
// reached through a global pointer. The call to cpBodyUpdateVelocity has to stay: the hook
// replaces the default integration, and without it the body would ignore gravity.
void physicsWorldTestRecordVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    if (physicsWorldTestSteps) physicsWorldTestSteps->push_back(dt);
    cpBodyUpdateVelocity(body, gravity, damping, dt);
}

// One row of the timing table. The rows are filled by position, so a change in the order of the
// fields silently changes what the numbers in the table mean.
struct PhysicsTimingCase {
    const char* name;
    // Passed on as the second argument of update. When true, the frame's delta goes to the space
    // in a single step, whatever the rate, substeps and speed are.
    bool userCall;
    int fixedRate;
    int updateRate;
    int substeps;
    float speed;
    // The deltas given to update, one call for each entry.
    std::vector<float> frames;
    std::vector<double> steps;  // the dt of every space step, in order
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const PhysicsTimingCase& c, std::ostream* out) { *out << c.name; }

// Takes its parameter through the interface class because the harness is already a test fixture.
// The two TEST_F tests on this fixture share the recorder but have no parameter, so they must not
// call GetParam.
class PhysicsWorldTimingTest : public PhysicsWorldHarness,
                               public ::testing::WithParamInterface<PhysicsTimingCase> {
protected:
    void SetUp() override {
        PhysicsWorldHarness::SetUp();
        recorder = makeCircleBody(1.0f);
        // The hook is set before the body joins the world, so the very first step is already
        // recorded. Exactly one body carries it, which makes one entry equal to one space step.
        cpBodySetVelocityUpdateFunc(recorder->getCpBody(), physicsWorldTestRecordVelocity);
        world->addBody(recorder);
        physicsWorldTestSteps = &steps;
    }
    void TearDown() override {
        // The vector belongs to the fixture and dies with it. Clearing the global first keeps the
        // callback from writing to it during the harness teardown or in a later test.
        physicsWorldTestSteps = nullptr;
        PhysicsWorldHarness::TearDown();
    }
    PhysicsBody* recorder = nullptr;
    std::vector<double> steps;
};

// Frames are counted and their time summed until the update rate is reached; the sum times the
// speed is then split over the substeps. With rate 3, two substeps and speed 0.5, frames of 0.1,
// 0.2 and 0.3 give 0.6 * 0.5 / 2 = 0.15 for each of two steps.
TEST_P(PhysicsWorldTimingTest, StepsTheSpace) {
    const PhysicsTimingCase& c = GetParam();
    world->setFixedUpdateRate(c.fixedRate);
    world->setUpdateRate(c.updateRate);
    world->setSubsteps(c.substeps);
    world->setSpeed(c.speed);
    for (float delta : c.frames) world->update(delta, c.userCall);

    // Has to be an ASSERT: the loop below indexes both vectors by the recorded size and would run
    // past the shorter one if they differed.
    ASSERT_EQ(steps.size(), c.steps.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], c.steps[i], 1e-6) << "step " << i;
    if (!c.steps.empty()) {
        // The space remembers the dt of its latest step, a second witness that does not depend on
        // the recorder.
        EXPECT_NEAR(cpSpaceGetCurrentTimeStep(world->getSpace()), c.steps.back(), 1e-6);
    }
}

// Kept as a float so that one frame is exactly what a caller passing 1.0f / 60.0f hands over; the
// expected steps are doubles and are compared with a tolerance.
const float kSixtieth = 1.0f / 60.0f;

// With a fixed rate the summed time has to exceed the period, not just reach it: one frame of 1/60
// gives no step, and a second gives one and leaves 1/60 waiting. At rate 60 a frame of 0.09 holds
// 5.4 periods, so five steps run, each 1/60 times the speed of 2. At rate 30, 0.05 gives one step
// and leaves about 0.0167; adding 0.04 makes 0.0567, enough for one more.
INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsWorldTimingTest,
    mosaic_params::Values(
        PhysicsTimingCase{"UserCallStepsDeltaOnce", true, 0, 1, 1, 1.0f, {0.25f}, {0.25}},
        PhysicsTimingCase{"UserCallIgnoresSpeedAndRate", true, 60, 3, 2, 4.0f, {0.1f}, {0.1}},
        PhysicsTimingCase{"DefaultStepsEveryFrame", false, 0, 1, 1, 1.0f, {0.1f, 0.2f}, {0.1, 0.2}},
        PhysicsTimingCase{"SpeedScalesTheStep", false, 0, 1, 1, 2.0f, {0.1f}, {0.2}},
        PhysicsTimingCase{"RateThreeTwoSubsteps", false, 0, 3, 2, 1.0f, {0.1f, 0.1f, 0.1f, 0.1f}, {0.15, 0.15}},
        PhysicsTimingCase{"RateThreeTwoSubstepsHalfSpeed", false, 0, 3, 2, 0.5f, {0.1f, 0.2f, 0.3f}, {0.15, 0.15}},
        PhysicsTimingCase{"ZeroSubstepsNeverStep", false, 0, 1, 0, 1.0f, {0.1f, 0.1f}, {}},
        PhysicsTimingCase{"FixedRateExactFrameWaits", false, 60, 1, 1, 1.0f, {kSixtieth}, {}},
        PhysicsTimingCase{"FixedRateCarriesTime", false, 60, 1, 1, 1.0f, {kSixtieth, kSixtieth}, {1.0 / 60.0}},
        PhysicsTimingCase{"FixedRateCatchesUpAtSpeed", false, 60, 1, 1, 2.0f, {0.09f},
                          {2.0 / 60.0, 2.0 / 60.0, 2.0 / 60.0, 2.0 / 60.0, 2.0 / 60.0}},
        PhysicsTimingCase{"FixedRateKeepsRemainder", false, 30, 1, 1, 1.0f, {0.05f, 0.04f}, {1.0 / 30.0, 1.0 / 30.0}},
        PhysicsTimingCase{"TinyDeltaIsNotAccumulated", false, 0, 1, 1, 1.0f, {1e-8f, 0.1f}, {0.1}}),
    [](const ::testing::TestParamInfo<PhysicsTimingCase>& info) { return std::string(info.param.name); });

// Frames with zero substeps still use up their time. If the two frames of 0.1 were kept, the step
// after switching back to one substep would be 0.25 instead of 0.05.
TEST_F(PhysicsWorldTimingTest, ZeroSubstepsStillResetCountAndTime) {
    world->setSubsteps(0);
    world->update(0.1f);
    world->update(0.1f);
    EXPECT_TRUE(steps.empty());
    world->setSubsteps(1);
    world->update(0.05f);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0], 0.05, 1e-6);
}

TEST_F(PhysicsWorldTimingTest, SubstepsUpdateEveryBodyWithTheSubstep) {
    // Records the dt of each update call the world makes on the body. The override does not
    // forward to PhysicsBody::update, so this body skips whatever the base does there.
    struct CountingBody : PhysicsBody {
        static CountingBody* make() {
            auto* body = new CountingBody();
            body->initWithCpBody(cpBodyNew(1.0, 1.0));
            body->autorelease();
            return body;
        }
        void update(float dt) override { dts.push_back(dt); }
        std::vector<float> dts;
    };
    CountingBody* body = CountingBody::make();
    world->addBody(body);
    world->setUpdateRate(2);
    world->setSubsteps(3);
    world->update(0.1f);
    // With an update rate of 2 the first frame is only counted, so bodies are not updated once per
    // frame but once per substep.
    EXPECT_TRUE(body->dts.empty());
    world->update(0.2f);
    ASSERT_EQ(body->dts.size(), 3u);
    // The two frames sum to 0.3 and are split over three substeps of 0.1 each.
    for (float dt : body->dts) EXPECT_NEAR(dt, 0.1f, 1e-6);
}

// ---------------------------------------------------------------- the frame's phases

using PhysicsWorldFrameTest = PhysicsWorldHarness;

// A delta this small runs no step, yet the flush of waiting bodies and the copy from node to body
// still happen. Only the copy from body to node is skipped.
TEST_F(PhysicsWorldFrameTest, TinyDeltaFlushesAndCopiesInButNeverOut) {
    PhysicsBody* body = makeCircleBody(5.0f);
    Node* node = addBodyNode(body, Vec2(40.0f, 30.0f));
    cpBody* cp = body->getCpBody();
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), cp));

    world->update(1e-8f);
    EXPECT_TRUE(cpSpaceContainsBody(world->getSpace(), cp));
    EXPECT_TRUE(cpSpaceContainsShape(world->getSpace(), firstShape(body)->getCpShapes()[0]));
    EXPECT_DOUBLE_EQ(cpBodyGetPosition(cp).x, 40.0);
    EXPECT_DOUBLE_EQ(cpBodyGetPosition(cp).y, 30.0);
    // A new space reports 0 here until its first step, so the flush above happened without any
    // simulation.
    EXPECT_EQ(cpSpaceGetCurrentTimeStep(world->getSpace()), 0.0);

    // The body moved by hand; a tiny frame copies the node back in and does
    // not write the body's place to the node.
    cpBodySetPosition(cp, cpv(90.0, 90.0));
    // A change on the node side that has to survive the frame: had the body been written back, its
    // own angle would have replaced the 10 degrees.
    node->setRotation(10.0f);
    world->update(1e-8f);
    EXPECT_EQ(node->getPositionX(), 40.0f);
    EXPECT_EQ(node->getRotation(), 10.0f);
    // The hand-set 90 is gone because the node's position wins on the way in.
    EXPECT_DOUBLE_EQ(cpBodyGetPosition(cp).x, 40.0);
}

TEST_F(PhysicsWorldFrameTest, FallingBodyMovesItsNode) {
    PhysicsBody* body = makeCircleBody(5.0f);
    Node* node = addBodyNode(body, Vec2(50.0f, 100.0f));
    // Chipmunk moves by the velocity before gravity changes it: the first
    // step of 0.1 s only gives v = -9.8, the second moves by -0.98.
    world->update(0.1f);
    // An exact comparison is right here, because the first step moves the body with a velocity of
    // zero.
    EXPECT_EQ(node->getPositionY(), 100.0f);
    world->update(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    EXPECT_NEAR(node->getPositionY(), 100.0f - 0.98f, 1e-4);
}

// ---------------------------------------------------------------- bodies

using PhysicsWorldBodyTest = PhysicsWorldHarness;

TEST_F(PhysicsWorldBodyTest, AddedBodyEntersTheSpaceAtTheNextUpdate) {
    PhysicsBody* body = makeCircleBody(5.0f);
    world->addBody(body);
    EXPECT_EQ(body->getWorld(), world);
    ASSERT_EQ(world->getAllBodies().size(), 1u);
    EXPECT_EQ(world->getAllBodies().at(0), body);
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));
    // A delta of 0 flushes the waiting bodies without advancing the simulation, which is how many
    // tests below bring the space up to date.
    world->update(0.0f);
    EXPECT_TRUE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));

    // A second add of the same body changes nothing.
    world->addBody(body);
    EXPECT_EQ(world->getAllBodies().size(), 1u);
}

TEST_F(PhysicsWorldBodyTest, AddThenRemoveBeforeUpdateNeverEntersTheSpace) {
    PhysicsBody* body = makeCircleBody(5.0f);
    // This reference keeps the body alive after the world lets go of it, so it can still be
    // inspected below.
    body->retain();
    // Read after the test's own retain and compared at the end: adding, removing and flushing must
    // together leave the count as it was, or the body would leak or be freed early.
    const unsigned int refs = body->getReferenceCount();
    world->addBody(body);
    world->removeBody(body);
    world->update(0.1f);
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world->getAllBodies().empty());
    EXPECT_EQ(body->getReferenceCount(), refs);
    body->release();
}

// Between updates the space is not locked, so removeBody takes the body and its shapes out before
// it returns. During a step the same call has to wait, as the contact tests show.
TEST_F(PhysicsWorldBodyTest, RemoveLeavesTheSpaceAtOnceWhenUnlocked) {
    PhysicsBody* body = makeCircleBody(5.0f);
    body->setTag(7);
    world->addBody(body);
    world->update(0.0f);
    ASSERT_TRUE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));
    body->retain();
    // Removal by tag with no match must leave the list alone instead of taking some other body.
    world->removeBody(3);  // no such tag
    EXPECT_EQ(world->getAllBodies().size(), 1u);
    world->removeBody(7);
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));
    EXPECT_FALSE(cpSpaceContainsShape(world->getSpace(), firstShape(body)->getCpShapes()[0]));
    EXPECT_EQ(body->getWorld(), nullptr);
    body->release();
}

TEST_F(PhysicsWorldBodyTest, DisabledBodyStaysOutOfTheSpace) {
    PhysicsBody* body = makeCircleBody(5.0f);
    body->setEnabled(false);
    world->addBody(body);
    world->update(0.1f);
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));
    // Being disabled keeps a body out of the space only; it remains a member of the world and is
    // still listed.
    EXPECT_EQ(world->getAllBodies().size(), 1u);
}

TEST_F(PhysicsWorldBodyTest, AddingToAnotherWorldLeavesTheFirst) {
    PhysicsBody* body = makeCircleBody(5.0f);
    world->addBody(body);
    world->update(0.0f);
    PhysicsWorld* other = PhysicsWorld::construct(scene);
    // A body belongs to one world at a time, so this add also takes it out of the first world and,
    // as that space is unlocked, out of its space at once.
    other->addBody(body);
    EXPECT_EQ(body->getWorld(), other);
    EXPECT_TRUE(world->getAllBodies().empty());
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));
    other->update(0.0f);
    EXPECT_TRUE(cpSpaceContainsBody(other->getSpace(), body->getCpBody()));
    delete other;
    // Deleting a world has to clear the pointer in its bodies, which live on and would otherwise
    // refer to freed memory.
    EXPECT_EQ(body->getWorld(), nullptr);
}

TEST_F(PhysicsWorldBodyTest, RemoveAllBodiesEmptiesWorldAndSpace) {
    PhysicsBody* a = makeCircleBody(5.0f);
    PhysicsBody* b = makeCircleBody(5.0f);
    a->retain();
    b->retain();
    world->addBody(a);
    world->addBody(b);
    world->update(0.0f);
    world->removeAllBodies();
    EXPECT_TRUE(world->getAllBodies().empty());
    EXPECT_EQ(a->getWorld(), nullptr);
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), a->getCpBody()));
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), b->getCpBody()));
    a->release();
    b->release();
}

// Once a body is in the space, its later shapes need no update: addShape and removeShape act on
// the space directly while it is unlocked.
TEST_F(PhysicsWorldBodyTest, ShapeAddedToASimulatedBodyJoinsTheSpace) {
    PhysicsBody* body = makeCircleBody(5.0f);
    world->addBody(body);
    world->update(0.0f);
    PhysicsShape* extra = PhysicsShape::create();
    // Created without a body; addShape is what ties it to the Chipmunk body, as the check below
    // confirms.
    cpShape* cp = cpCircleShapeNew(nullptr, 2.0, cpv(3.0, 0.0));
    ASSERT_TRUE(extra->addCpShape(cp));
    body->addShape(extra);
    EXPECT_TRUE(cpSpaceContainsShape(world->getSpace(), cp));
    EXPECT_EQ(cpShapeGetBody(cp), body->getCpBody());
    body->removeShape(extra);
    EXPECT_FALSE(cpSpaceContainsShape(world->getSpace(), cp));
}

// ---------------------------------------------------------------- collisions

// A ball over a static box; both report to each other.
class PhysicsWorldContactTest : public PhysicsWorldHarness {
protected:
    // The box is 20 high and centred at y 10, so its top is at 20. The ball's centre at 26 with
    // radius 5 leaves a gap of 1, which it falls through in about ten frames of 1/60 s, well
    // within the 30 or 60 frames the tests run.
    void SetUp() override {
        PhysicsWorldHarness::SetUp();
        ground = makeStaticBox(200.0f, 20.0f);
        ball = makeCircleBody(5.0f);
        for (PhysicsBody* body : {ground, ball}) {
            // Notification needs each shape's test bits to meet the other's category, so both
            // masks are set on both shapes.
            firstShape(body)->setContactTestBitmask(1);
            firstShape(body)->setCategoryBitmask(1);
        }
        groundNode = addBodyNode(ground, Vec2(100.0f, 10.0f));
        ballNode = addBodyNode(ball, Vec2(100.0f, 26.0f));
        listener = director->getEventDispatcher()->addCustomEventListener(
            PhysicsContact::EVENT_NAME, [this](EventCustom* event) {
                auto* contact = static_cast<PhysicsContact*>(event);
                // Stored by value, because the contact may change or be gone by the time the test
                // looks.
                codes.push_back(int(contact->getEventCode()));
                worlds.push_back(contact->getWorld());
                // Calling an empty std::function throws, and not every test sets one.
                if (onContact) onContact(*contact);
            });
    }
    void TearDown() override {
        // Removed before the harness is torn down: the lambda holds this, and onContact may hold
        // references to locals of a test body that has already returned.
        director->getEventDispatcher()->removeEventListener(listener);
        PhysicsWorldHarness::TearDown();
    }
    int count(PhysicsContact::EventCode code) const {
        return int(std::count(codes.begin(), codes.end(), int(code)));
    }
    // With the default rate and substeps, each pass runs exactly one space step, so a test can
    // stop right after the step it is interested in.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world->update(1.0f / 60.0f);
    }

    PhysicsBody* ground = nullptr;
    PhysicsBody* ball = nullptr;
    Node* groundNode = nullptr;
    Node* ballNode = nullptr;
    EventListenerCustom* listener = nullptr;
    std::vector<int> codes;
    std::vector<PhysicsWorld*> worlds;
    // Runs inside the space step for events that come from one, so the space is locked and changes
    // made here may be deferred.
    std::function<void(PhysicsContact&)> onContact;
};

TEST_F(PhysicsWorldContactTest, FallingBallReportsBeginSolveAndSeparate) {
    run(60);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), int(PhysicsContact::EventCode::BEGIN));
    // One touch gives one BEGIN however long the ball rests; the solve events are the ones that
    // repeat.
    EXPECT_EQ(count(PhysicsContact::EventCode::BEGIN), 1);
    EXPECT_GT(count(PhysicsContact::EventCode::PRESOLVE), 0);
    EXPECT_GT(count(PhysicsContact::EventCode::POSTSOLVE), 0);
    EXPECT_EQ(count(PhysicsContact::EventCode::SEPARATE), 0);
    for (PhysicsWorld* w : worlds) EXPECT_EQ(w, world);
    // Resting on the box top (y 20) with its radius 5.
    EXPECT_NEAR(ballNode->getPositionY(), 25.0f, 0.5f);

    // Chipmunk ends the contacts of a shape that leaves the space. The space is unlocked, so
    // SEPARATE has been delivered by the time this returns.
    world->removeBody(ball);
    EXPECT_EQ(codes.back(), int(PhysicsContact::EventCode::SEPARATE));
    EXPECT_EQ(count(PhysicsContact::EventCode::SEPARATE), 1);
}

TEST_F(PhysicsWorldContactTest, ContactCarriesShapesAndPoints) {
    std::vector<PhysicsShape*> shapes;
    bool sawPoints = false;
    onContact = [&](PhysicsContact& c) {
        if (c.getEventCode() != PhysicsContact::EventCode::BEGIN) return;
        // The shape pointers are copied out here and compared after the run, since the contact
        // itself is only used inside the callback.
        shapes = {c.getShapeA(), c.getShapeB()};
        EXPECT_NE(c.getContactInfo(), nullptr);
        sawPoints = c.getContactData() && c.getContactData()->count > 0;
    };
    run(30);
    ASSERT_EQ(shapes.size(), 2u);
    // The order of the two shapes in a contact is not promised, so either one is accepted.
    EXPECT_TRUE((shapes[0] == firstShape(ball) && shapes[1] == firstShape(ground)) ||
                (shapes[1] == firstShape(ball) && shapes[0] == firstShape(ground)));
    EXPECT_TRUE(sawPoints);
}

TEST_F(PhysicsWorldContactTest, RefusedBeginLetsTheBallFallThrough) {
    onContact = [](PhysicsContact& c) {
        if (c.getEventCode() == PhysicsContact::EventCode::BEGIN) c.setResult(false);
    };
    run(60);
    EXPECT_EQ(count(PhysicsContact::EventCode::BEGIN), 1);
    // An ignored pair gets no solve events until it separates.
    EXPECT_EQ(count(PhysicsContact::EventCode::PRESOLVE), 0);
    // In free fall 60 frames cover about 48 units, which takes the ball from 26 to roughly -22;
    // resting on the box would have kept it near 25.
    EXPECT_LT(ballNode->getPositionY(), 0.0f);
}

// Unlike a refused BEGIN, which drops the pair until it separates, a refused PRESOLVE lets the
// ball sink for one step only. The next steps push it back, hence the wider tolerance of 1.0.
TEST_F(PhysicsWorldContactTest, RefusedPreSolveIsOnlyForThatStep) {
    int refused = 0;
    onContact = [&](PhysicsContact& c) {
        if (c.getEventCode() == PhysicsContact::EventCode::PRESOLVE && refused == 0) {
            ++refused;
            c.setResult(false);
        } else {
            // The result is true again at every event after the refusal.
            EXPECT_TRUE(c.getResult());
        }
    };
    run(60);
    EXPECT_EQ(refused, 1);
    EXPECT_NEAR(ballNode->getPositionY(), 25.0f, 1.0f);
}

TEST_F(PhysicsWorldContactTest, NoReportWithoutMatchingContactBits) {
    // Clearing the mask on one side is enough to silence the pair, although the ground still asks
    // for reports.
    firstShape(ball)->setContactTestBitmask(0);
    run(60);
    EXPECT_TRUE(codes.empty());
    // Still collides silently.
    EXPECT_NEAR(ballNode->getPositionY(), 25.0f, 0.5f);
}

TEST_F(PhysicsWorldContactTest, StoppedEventDoesNotStarveTheNextOne) {
    EventListenerCustom* second = director->getEventDispatcher()->addCustomEventListener(
        PhysicsContact::EVENT_NAME, [](EventCustom* event) { event->stopPropagation(); });
    // Both listeners are in place by now. More than one PRESOLVE at ours shows that a stop ends
    // with the event it was made on.
    run(30);
    // Our listener has priority 1 as well but was added first: it hears
    // every event even though the other stops each one.
    EXPECT_GT(count(PhysicsContact::EventCode::PRESOLVE), 1);
    // The fixture does not know this listener, so its TearDown would leave it in the dispatcher.
    director->getEventDispatcher()->removeEventListener(second);
}

TEST_F(PhysicsWorldContactTest, BodiesAddedAndRemovedDuringAStepAreDeferredNotLost) {
    PhysicsBody* late = makeCircleBody(3.0f);
    // Held by the test because the body is first added in the middle of a step and is checked
    // after the world has handled it.
    late->retain();
    bool locked = false;
    bool begun = false;
    onContact = [&](PhysicsContact& c) {
        if (c.getEventCode() != PhysicsContact::EventCode::BEGIN) return;
        begun = true;
        locked = cpSpaceIsLocked(world->getSpace());
        world->addBody(late);
        world->removeBody(ball);
    };
    // Stops after the step that reported BEGIN, so the checks see the state before another update
    // can flush the changes. The limit of 60 ends the loop if the ball never lands.
    for (int i = 0; i < 60 && !begun; ++i) run(1);
    ASSERT_TRUE(begun);
    EXPECT_TRUE(locked);
    // Both wait for the next update: the lists changed, the space did not.
    EXPECT_EQ(late->getWorld(), world);
    EXPECT_EQ(ball->getWorld(), nullptr);
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), late->getCpBody()));
    EXPECT_TRUE(cpSpaceContainsBody(world->getSpace(), ball->getCpBody()));
    // The ball is off the world's list but still in the space, so its contact has not ended.
    // SEPARATE follows when the next update takes it out.
    EXPECT_EQ(count(PhysicsContact::EventCode::SEPARATE), 0);
    run(1);
    EXPECT_TRUE(cpSpaceContainsBody(world->getSpace(), late->getCpBody()));
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), ball->getCpBody()));
    EXPECT_EQ(count(PhysicsContact::EventCode::SEPARATE), 1);
    late->release();
}

TEST_F(PhysicsWorldContactTest, BodyMovedToAnotherWorldDuringAStep) {
    PhysicsWorld* other = PhysicsWorld::construct(scene);
    bool begun = false;
    onContact = [&](PhysicsContact& c) {
        if (c.getEventCode() != PhysicsContact::EventCode::BEGIN) return;
        begun = true;
        other->addBody(ball);
    };
    for (int i = 0; i < 60 && !begun; ++i) run(1);
    ASSERT_TRUE(begun);
    ASSERT_EQ(ball->getWorld(), other);
    // Still in the first world's space until that world's next update: the
    // other world keeps it waiting rather than take a body Chipmunk refuses.
    other->update(0.0f);
    EXPECT_FALSE(cpSpaceContainsBody(other->getSpace(), ball->getCpBody()));
    EXPECT_TRUE(cpSpaceContainsBody(world->getSpace(), ball->getCpBody()));
    // The order matters: the first world has to release the ball from its space before the other
    // world's flush can take it in.
    world->update(0.0f);
    other->update(0.0f);
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), ball->getCpBody()));
    EXPECT_TRUE(cpSpaceContainsBody(other->getSpace(), ball->getCpBody()));
    delete other;
}

TEST_F(PhysicsWorldContactTest, ShapeRemovedDuringAStepLeavesAfterIt) {
    PhysicsShape* shape = firstShape(ball);
    // The body drops the shape in the callback; this reference keeps it and its Chipmunk shape
    // valid for the checks after the step.
    shape->retain();
    cpShape* cp = shape->getCpShapes()[0];
    bool begun = false;
    onContact = [&](PhysicsContact& c) {
        // The begun guard makes the removal happen once, even if the same step reports another
        // BEGIN.
        if (c.getEventCode() != PhysicsContact::EventCode::BEGIN || begun) return;
        begun = true;
        ball->removeShape(shape);
        EXPECT_TRUE(ball->getShapes().empty());
        EXPECT_EQ(shape->getBody(), nullptr);
    };
    for (int i = 0; i < 60 && !begun; ++i) run(1);
    ASSERT_TRUE(begun);
    // No further update has run since the removal: a shape taken off mid-step is gone when that
    // update returns, whereas a removed body stays in the space until the next one.
    EXPECT_FALSE(cpSpaceContainsShape(world->getSpace(), cp));
    EXPECT_EQ(cpShapeGetBody(cp), nullptr);
    // Without its shape the ball falls through the ground.
    run(60);
    EXPECT_LT(ballNode->getPositionY(), 0.0f);
    shape->release();
}

TEST_F(PhysicsWorldContactTest, ShapeAddedDuringAStepJoinsAfterIt) {
    PhysicsShape* extra = PhysicsShape::create();
    // Radius 1 at an offset of 4 stays within the ball's radius of 5, so the extra shape does not
    // stick out and alter how the ball touches the ground.
    cpShape* cp = cpCircleShapeNew(nullptr, 1.0, cpv(0.0, 4.0));
    ASSERT_TRUE(extra->addCpShape(cp));
    bool begun = false;
    onContact = [&](PhysicsContact& c) {
        if (c.getEventCode() != PhysicsContact::EventCode::BEGIN || begun) return;
        begun = true;
        ball->addShape(extra);
        EXPECT_FALSE(cpSpaceContainsShape(world->getSpace(), cp));
    };
    for (int i = 0; i < 60 && !begun; ++i) run(1);
    ASSERT_TRUE(begun);
    EXPECT_TRUE(cpSpaceContainsShape(world->getSpace(), cp));
    EXPECT_EQ(cpShapeGetBody(cp), ball->getCpBody());
}

TEST_F(PhysicsWorldContactTest, JointRemovedMidStepAfterASecondAddLeavesSafely) {
    PhysicsBody* side = makeCircleBody(2.0f);
    addBodyNode(side, Vec2(130.0f, 26.0f));
    int alive = 0;
    TestPinJoint* joint = TestPinJoint::make(ball, side, &alive);
    // Only queued here; the first update in the loop puts it into the space, so it is already
    // there when the callback adds it again.
    world->addJoint(joint);
    bool begun = false;
    onContact = [&](PhysicsContact& c) {
        if (c.getEventCode() != PhysicsContact::EventCode::BEGIN || begun) return;
        begun = true;
        world->addJoint(joint);  // already in the space: nothing to queue
        world->removeJoint(joint, true);
        EXPECT_EQ(alive, 1);  // waits for the step to end
    };
    for (int i = 0; i < 60 && !begun; ++i) run(1);
    ASSERT_TRUE(begun);
    // The removal requested mid-step is carried out by this update, which also deletes the joint
    // and brings the counter back to 0.
    run(1);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(world->getAllJoints().empty());
    int constraints = 0;
    // Chipmunk takes a plain function pointer, so the lambda may not capture and the counter
    // travels through the void pointer.
    cpSpaceEachConstraint(world->getSpace(), [](cpConstraint*, void* data) { ++*static_cast<int*>(data); },
                          &constraints);
    EXPECT_EQ(constraints, 0);
    // Further steps would touch the deleted joint's constraint if one had been left in the space.
    run(5);
}

// The collide / notify decision of begin for two shapes, without a step.
struct PhysicsFilterCase {
    const char* name;
    // The masks are ints: -1 has all bits set and meets any category other than 0, while 0 meets
    // nothing.
    int categoryA, collisionA, testA, groupA;
    int categoryB, collisionB, testB, groupB;
    bool collide;
    // Independent of collide: a pair may pass through each other and still be reported, or collide
    // without a report.
    bool notify;
};

void PrintTo(const PhysicsFilterCase& c, std::ostream* out) { *out << c.name; }

class PhysicsWorldFilterTest : public PhysicsWorldHarness,
                               public ::testing::WithParamInterface<PhysicsFilterCase> {};

// Calls the world's begin handler directly on a hand-made contact, so the decision is tested
// without bodies, gravity or a space step.
TEST_P(PhysicsWorldFilterTest, BeginDecides) {
    const PhysicsFilterCase& c = GetParam();
    PhysicsShape* a = PhysicsShape::create();
    PhysicsShape* b = PhysicsShape::create();
    a->setCategoryBitmask(c.categoryA);
    a->setCollisionBitmask(c.collisionA);
    a->setContactTestBitmask(c.testA);
    a->setGroup(c.groupA);
    b->setCategoryBitmask(c.categoryB);
    b->setCollisionBitmask(c.collisionB);
    b->setContactTestBitmask(c.testB);
    b->setGroup(c.groupB);
    int events = 0;
    EventListenerCustom* listener = director->getEventDispatcher()->addCustomEventListener(
        PhysicsContact::EVENT_NAME, [&](EventCustom*) { ++events; });
    PhysicsContact* contact = PhysicsContact::construct(a, b);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(world->onContactBegin(*contact), c.collide);
    EXPECT_EQ(contact->isNotificationEnabled(), c.notify);
    EXPECT_EQ(events, c.notify ? 1 : 0);
    // The code becomes BEGIN only when the event is sent; a silent pair leaves the contact at
    // NONE.
    EXPECT_EQ(contact->getEventCode(), c.notify ? PhysicsContact::EventCode::BEGIN : PhysicsContact::EventCode::NONE);
    delete contact;
    director->getEventDispatcher()->removeEventListener(listener);
}

// In CollisionNeedsBothSides, B's category 2 meets A's collision mask 2, but A's category 1 meets
// B's mask 0, so the pair does not collide; both test masks are -1, so it is still reported. An
// equal group other than 0 overrides the collision bits: 5 collides despite masks of 0, and -3
// refuses despite masks of -1. Groups 1 and 2 differ, so the bits decide again.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsWorldFilterTest,
    mosaic_params::Values(
        PhysicsFilterCase{"DefaultsCollideSilently", -1, -1, 0, 0, -1, -1, 0, 0, true, false},
        PhysicsFilterCase{"BothTestBitsNotify", 1, -1, 2, 0, 2, -1, 1, 0, true, true},
        PhysicsFilterCase{"OneSidedTestIsSilent", 1, -1, 2, 0, 2, -1, 0, 0, true, false},
        PhysicsFilterCase{"CollisionNeedsBothSides", 1, 2, -1, 0, 2, 0, -1, 0, false, true},
        PhysicsFilterCase{"CollisionBothSides", 1, 2, -1, 0, 2, 1, -1, 0, true, true},
        PhysicsFilterCase{"PositiveGroupOverridesBits", 1, 0, 0, 5, 1, 0, 0, 5, true, false},
        PhysicsFilterCase{"NegativeGroupNeverCollides", -1, -1, -1, -3, -1, -1, -1, -3, false, true},
        PhysicsFilterCase{"DifferentGroupsUseBits", 1, 0, 0, 1, 1, 0, 0, 2, false, false}),
    [](const ::testing::TestParamInfo<PhysicsFilterCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldContactTest, HandlesWithoutBodiesLeaveResultTrue) {
    PhysicsContact* contact = PhysicsContact::construct(firstShape(ball), firstShape(ground));
    ASSERT_NE(contact, nullptr);
    onContact = [](PhysicsContact& c) { c.setResult(false); };
    // The handler returns the listener's refusal but sets the contact back to true, so one refusal
    // cannot leak into the next event.
    EXPECT_FALSE(world->onContactPreSolve(*contact));
    EXPECT_TRUE(contact->getResult());
    delete contact;
    // construct needs both shapes and returns null if either is missing.
    EXPECT_EQ(PhysicsContact::construct(nullptr, firstShape(ball)), nullptr);
    EXPECT_EQ(PhysicsContact::construct(firstShape(ball), nullptr), nullptr);
}

// ---------------------------------------------------------------- joints

class PhysicsWorldJointTest : public PhysicsWorldHarness {
protected:
    // The bodies are added without nodes and wait like any others, so the first update in each
    // test flushes bodies and joints together.
    void SetUp() override {
        PhysicsWorldHarness::SetUp();
        a = makeCircleBody(5.0f);
        b = makeCircleBody(5.0f);
        world->addBody(a);
        world->addBody(b);
    }
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    // Counts the TestPinJoint objects that exist, which lets a test see a deletion without
    // touching the deleted joint. It has to outlive them, as they keep its address.
    int alive = 0;
};

TEST_F(PhysicsWorldJointTest, JointEntersTheSpaceAtTheFlush) {
    TestPinJoint* joint = TestPinJoint::make(a, b, &alive);
    ASSERT_NE(joint, nullptr);
    joint->setMaxForce(500.0f);
    // Creating the joint already registers it with its bodies. The world pointer follows in
    // addJoint, and the entry in the world's list only at the flush.
    EXPECT_EQ(a->getJoints().size(), 1u);
    world->addJoint(joint);
    EXPECT_EQ(joint->getWorld(), world);
    EXPECT_TRUE(world->getAllJoints().empty());
    world->update(0.0f);
    ASSERT_EQ(world->getAllJoints().size(), 1u);
    cpConstraint* constraint = joint->getCpConstraints().at(0);
    EXPECT_TRUE(cpSpaceContainsConstraint(world->getSpace(), constraint));
    // The force was set before the update, so it has to be stored in the joint and applied to the
    // constraint when it reaches the space.
    EXPECT_DOUBLE_EQ(cpConstraintGetMaxForce(constraint), 500.0);
    EXPECT_FLOAT_EQ(float(cpConstraintGetErrorBias(constraint)), 5.822859e-5f);

    // Adding it again neither duplicates it nor makes new constraints.
    world->addJoint(joint);
    world->update(0.0f);
    EXPECT_EQ(world->getAllJoints().size(), 1u);
    EXPECT_EQ(joint->creations, 1);
    // Calling it again reports success without building a second constraint, so repeated adds are
    // harmless.
    EXPECT_TRUE(joint->initJoint());
    EXPECT_EQ(joint->creations, 1);
}

TEST_F(PhysicsWorldJointTest, FailedJointIsDeletedAndForgottenByItsBodies) {
    // The last argument makes the joint's setup fail. That shows up in the update, where the joint
    // is deleted and both bodies drop it, so the pointer must not be used afterwards.
    TestPinJoint* joint = TestPinJoint::make(a, b, &alive, true);
    world->addJoint(joint);
    world->update(0.0f);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(a->getJoints().empty());
    EXPECT_TRUE(b->getJoints().empty());
    EXPECT_TRUE(world->getAllJoints().empty());
}

TEST_F(PhysicsWorldJointTest, RemoveWithDestroyDeletesIt) {
    TestPinJoint* joint = TestPinJoint::make(a, b, &alive);
    world->addJoint(joint);
    world->update(0.0f);
    // With true the world deletes the joint at once, because no step is running.
    world->removeJoint(joint, true);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(world->getAllJoints().empty());
    EXPECT_TRUE(a->getJoints().empty());
    EXPECT_TRUE(b->getJoints().empty());
}

TEST_F(PhysicsWorldJointTest, RemoveWithoutDestroyKeepsItForLater) {
    TestPinJoint* joint = TestPinJoint::make(a, b, &alive);
    world->addJoint(joint);
    world->update(0.0f);
    cpConstraint* constraint = joint->getCpConstraints().at(0);
    // With false the joint passes back to the caller, who has to add it to a world again or delete
    // it; until then nothing else frees it.
    world->removeJoint(joint, false);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(joint->getWorld(), nullptr);
    EXPECT_FALSE(cpSpaceContainsConstraint(world->getSpace(), constraint));
    EXPECT_TRUE(a->getJoints().empty());
    // Back in the world, the same constraint returns to the space.
    world->addJoint(joint);
    world->update(0.0f);
    EXPECT_TRUE(cpSpaceContainsConstraint(world->getSpace(), constraint));
    // Both bodies forgot the joint on removal, so adding it back has to register it with them
    // again.
    EXPECT_EQ(a->getJoints().size(), 1u);
    EXPECT_EQ(joint->creations, 1);
    world->removeJoint(joint, true);
    EXPECT_EQ(alive, 0);
}

TEST_F(PhysicsWorldJointTest, RemovingABodyDestroysItsJoints) {
    TestPinJoint* joint = TestPinJoint::make(a, b, &alive);
    world->addJoint(joint);
    world->update(0.0f);
    world->removeBody(a);
    EXPECT_EQ(alive, 0);
    // The body that stays must drop the joint too, or it would keep a pointer to a deleted object.
    EXPECT_TRUE(b->getJoints().empty());
    EXPECT_TRUE(world->getAllJoints().empty());
}

TEST_F(PhysicsWorldJointTest, RemoveAllBodiesTakesTheJointsAlong) {
    TestPinJoint::make(a, b, &alive);
    world->addJoint(a->getJoints().at(0));
    world->update(0.0f);
    world->removeAllBodies();
    EXPECT_EQ(alive, 0);
    world->update(0.1f);  // a dangling constraint would be stepped here
}

TEST_F(PhysicsWorldJointTest, WorldDeletesItsJointsEvenPendingOnes) {
    TestPinJoint* inSpace = TestPinJoint::make(a, b, &alive);
    world->addJoint(inSpace);
    world->update(0.0f);
    // This joint never sees an update and still sits in the waiting queue when the world is
    // deleted, so the destructor has to cover the queue as well as the list.
    world->addJoint(TestPinJoint::make(a, b, &alive));
    EXPECT_EQ(alive, 2);
    delete world;
    // Cleared so that nothing later, the harness teardown included, sees the deleted world.
    world = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST_F(PhysicsWorldJointTest, JointWithoutCollisionKeepsItsBodiesApart) {
    TestPinJoint* joint = TestPinJoint::make(a, b, &alive);
    joint->setCollisionEnable(false);
    firstShape(a)->setContactTestBitmask(-1);
    firstShape(b)->setContactTestBitmask(-1);
    int events = 0;
    EventListenerCustom* listener = director->getEventDispatcher()->addCustomEventListener(
        PhysicsContact::EVENT_NAME, [&](EventCustom*) { ++events; });

    // Still pending: not in the world's joints, so the pair collides.
    world->addJoint(joint);
    PhysicsContact* contact = PhysicsContact::construct(firstShape(a), firstShape(b));
    EXPECT_TRUE(world->onContactBegin(*contact));
    EXPECT_EQ(events, 1);
    delete contact;

    world->update(0.0f);
    // A new contact for each check, because a contact keeps its event code and notification flag
    // from the previous one.
    contact = PhysicsContact::construct(firstShape(a), firstShape(b));
    EXPECT_FALSE(world->onContactBegin(*contact));
    EXPECT_FALSE(contact->isNotificationEnabled());
    // The refused pair sends no event even though both test masks are -1: the joint's setting is
    // stronger than the contact bits.
    EXPECT_EQ(events, 1);
    delete contact;

    // Takes effect without an update, as the joint is asked anew at each begin.
    joint->setCollisionEnable(true);
    contact = PhysicsContact::construct(firstShape(b), firstShape(a));
    EXPECT_TRUE(world->onContactBegin(*contact));
    EXPECT_EQ(events, 2);
    delete contact;
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(PhysicsWorldJointTest, JointOfAnotherWorldIsLeftAlone) {
    TestPinJoint* joint = TestPinJoint::make(a, b, &alive);
    world->addJoint(joint);
    world->update(0.0f);
    PhysicsWorld* other = PhysicsWorld::construct(scene);
    // Tried with both values of the flag: a world that does not own the joint must neither detach
    // nor delete it.
    other->removeJoint(joint, false);
    other->removeJoint(joint, true);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(joint->getWorld(), world);
    EXPECT_EQ(world->getAllJoints().size(), 1u);
    EXPECT_EQ(a->getJoints().size(), 1u);
    delete other;
}

// ---------------------------------------------------------------- debug drawing

// Reads the draw node's vertex counts.
struct PhysicsDrawNodePeek : DrawNode {
    // A pointer to a protected member may be formed when it is named through the derived class,
    // yet its type belongs to DrawNode. It therefore works on any DrawNode, without a cast to a
    // type the node does not have.
    static int vertices(DrawNode* node) {
        return node->*(&PhysicsDrawNodePeek::_triangleCount) + node->*(&PhysicsDrawNodePeek::_lineCount) +
               node->*(&PhysicsDrawNodePeek::_pointCount);
    }
};

using PhysicsWorldDebugDrawTest = PhysicsWorldHarness;

TEST_F(PhysicsWorldDebugDrawTest, OffDrawsNothing) {
    director->runWithScene(scene);
    // The scene becomes the running one only after this tick, and the debug node is placed in the
    // running scene.
    tick();
    addBodyNode(makeCircleBody(5.0f), Vec2(20.0f, 20.0f));
    world->update(0.1f);
    EXPECT_EQ(world->getDebugDrawNode(), nullptr);
}

TEST_F(PhysicsWorldDebugDrawTest, OnDrawsTheShapesIntoTheRunningScene) {
    director->runWithScene(scene);
    tick();
    ASSERT_EQ(director->getRunningScene(), scene);
    addBodyNode(makeCircleBody(5.0f), Vec2(20.0f, 20.0f));
    addBodyNode(makeStaticBox(40.0f, 10.0f), Vec2(20.0f, 5.0f));
    world->setDebugDrawMask(CP_SPACE_DEBUG_DRAW_SHAPES);
    world->update(0.1f);
    DrawNode* node = world->getDebugDrawNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), scene);
    const int drawn = PhysicsDrawNodePeek::vertices(node);
    EXPECT_GT(drawn, 0);

    // Every frame starts from a clear node: the count does not grow.
    world->update(0.1f);
    // The ball has moved since the first frame, but the same shapes give the same number of
    // vertices, so a larger count could only come from a missing clear.
    EXPECT_EQ(PhysicsDrawNodePeek::vertices(node), drawn);
    EXPECT_EQ(world->getDebugDrawNode(), node);

    // Turned off, the node keeps its last picture and is not redrawn.
    world->setDebugDrawMask(0);
    // With no shapes left a redraw would lower the count, so an unchanged number proves that the
    // node was not touched.
    world->removeAllBodies();
    world->update(0.1f);
    EXPECT_EQ(PhysicsDrawNodePeek::vertices(node), drawn);
}

}  // namespace physics_world_test
}  // namespace mosaic
