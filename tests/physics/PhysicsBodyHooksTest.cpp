/*
 * Checks how a PhysicsBody mirrors a scene node into Chipmunk and back, and how bodies, shapes,
 * joints, nodes and the world let go of each other. The sync tests follow one cycle: an update
 * hands the node's position, rotation and scale to the cpBody, the step moves it, and the result
 * is written back through the parent's transform. An update of zero time therefore places a body
 * without moving it, and comes before velocities are set. The remaining tests watch ownership
 * through reference counts, pool clearing and the pointers each side keeps to the other.
 */
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/scene/Component.h"
#include "physics/PhysicsTestSupport.h"

namespace mosaic {
namespace physics_body_hooks_test {

using physicstest::firstShape;
using physicstest::makeCircleBody;
using physicstest::makeStaticBox;
using physicstest::PhysicsWorldHarness;
using physicstest::TestPinJoint;

// Chipmunk angles are radians counter-clockwise while node rotations are degrees clockwise, so
// each conversion here flips the sign as well as the unit: 90 degrees is -pi/2.
const double kHooksPi = 3.14159265358979323846;

// ---------------------------------------------------------------- rotation

using PhysicsBodyRotationTest = PhysicsWorldHarness;

// Covers both directions of the conversion: an angle written straight to the cpBody is seen by
// getRotation, and setRotation(-45) lands in the cpBody as +pi/4.
TEST_F(PhysicsBodyRotationTest, ReadsTheChipmunkAngleClockwiseInDegrees) {
    PhysicsBody* body = makeCircleBody(5.0f);
    cpBodySetAngle(body->getCpBody(), -kHooksPi / 2);
    EXPECT_FLOAT_EQ(body->getRotation(), 90.0f);
    body->setRotation(-45.0f);
    EXPECT_NEAR(cpBodyGetAngle(body->getCpBody()), kHooksPi / 4, 1e-6);
    EXPECT_FLOAT_EQ(body->getRotation(), -45.0f);
}

TEST_F(PhysicsBodyRotationTest, UnchangedAngleReturnsTheCachedRotation) {
    PhysicsBody* body = makeCircleBody(5.0f);
    cpBodySetAngle(body->getCpBody(), -kHooksPi);
    // This read matters: it caches 180 for the angle -pi, and the next read finds the same angle
    // and answers from that cache.
    EXPECT_FLOAT_EQ(body->getRotation(), 180.0f);
    // The offset only counts when the angle changes.
    body->setRotationOffset(30.0f);
    EXPECT_FLOAT_EQ(body->getRotation(), 180.0f);
    cpBodySetAngle(body->getCpBody(), -kHooksPi / 2);
    // The new angle forces a fresh conversion: -pi/2 gives 90 degrees, less the offset of 30.
    EXPECT_FLOAT_EQ(body->getRotation(), 60.0f);
}

// ---------------------------------------------------------------- node to body and back

class PhysicsBodySyncTest : public PhysicsWorldHarness {
protected:
    // A parent at (100, 50), turned 90 degrees clockwise and scaled 2.
    Node* makeParent() {
        // Under this parent a local point (x, y) lands at (100 + 2y, 50 - 2x) in the world; the
        // expected values of the tests that use it come from that.
        Node* parent = Node::create();
        parent->setPosition(100.0f, 50.0f);
        parent->setRotation(90.0f);
        parent->setScale(2.0f);
        scene->addChild(parent);
        return parent;
    }
    // Narrows Chipmunk's doubles to floats, so callers compare with a tolerance.
    static Vec2 bodyPosition(PhysicsBody* body) {
        const cpVect p = cpBodyGetPosition(body->getCpBody());
        return Vec2(float(p.x), float(p.y));
    }
};

// Rotations add up along the chain, 90 from the parent and 15 from the node, which makes 105
// clockwise and a negative Chipmunk angle.
TEST_F(PhysicsBodySyncTest, NodeInARotatedScaledParentPlacesTheBody) {
    Node* parent = makeParent();
    PhysicsBody* body = PhysicsBody::create(cpBodyNewKinematic());
    PhysicsShape* shape = PhysicsShape::create();
    // The circle is off centre so that scaling shows in two values: radius 3 becomes 6 and the
    // offset's x goes from 1 to 2.
    cpShape* circle = cpCircleShapeNew(nullptr, 3.0, cpv(1.0, 0.0));
    shape->addCpShape(circle);
    body->addShape(shape);
    Node* node = addBodyNode(body, Vec2(10.0f, 0.0f), parent);
    node->setRotation(15.0f);

    // The body enters the space and takes the node's transform here, so the rotation set after
    // addBodyNode still counts.
    world->update(0.0f);
    // (10, 0) scaled 2, turned clockwise: (0, -20), then moved by (100, 50).
    EXPECT_NEAR(bodyPosition(body).x, 100.0f, 1e-4);
    EXPECT_NEAR(bodyPosition(body).y, 30.0f, 1e-4);
    EXPECT_FLOAT_EQ(body->getRotation(), 105.0f);
    EXPECT_NEAR(cpBodyGetAngle(body->getCpBody()), -105.0 * kHooksPi / 180.0, 1e-6);
    // The accumulated scale reaches the shapes.
    EXPECT_NEAR(cpCircleShapeGetRadius(circle), 6.0, 1e-6);
    EXPECT_NEAR(cpCircleShapeGetOffset(circle).x, 2.0, 1e-6);
}

TEST_F(PhysicsBodySyncTest, BodyMotionReturnsThroughTheParent) {
    Node* parent = makeParent();
    // Gravity does not act on a kinematic body, so it moves by the velocity set on it and nothing
    // else.
    PhysicsBody* body = PhysicsBody::create(cpBodyNewKinematic());
    Node* node = addBodyNode(body, Vec2(10.0f, 0.0f), parent);
    world->update(0.0f);
    // Half a second at 40 units per second adds 20 to x, and at -pi radians per second it turns a
    // further 90 degrees clockwise from the parent's 90.
    cpBodySetVelocity(body->getCpBody(), cpv(40.0, 0.0));
    cpBodySetAngularVelocity(body->getCpBody(), -kHooksPi);
    world->update(0.5f, true);
    // The body went to (120, 30) in the world: (10, 10) in the parent.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-3);
    // It turned half a turn clockwise (to 180 degrees); the node's own
    // rotation is that less the parent's 90.
    EXPECT_NEAR(node->getRotation(), 90.0f, 1e-3);
}

// The offset goes in on the way to the body, (20, 20) to (25, 15), and comes off on the way back:
// the body rises to (25, 25) and the node reads (20, 30).
TEST_F(PhysicsBodySyncTest, PositionOffsetIsAddedInAndTakenOut) {
    PhysicsBody* body = PhysicsBody::create(cpBodyNewKinematic());
    body->setPositionOffset(Vec2(5.0f, -5.0f));
    Node* node = addBodyNode(body, Vec2(20.0f, 20.0f));
    world->update(0.0f);
    EXPECT_NEAR(bodyPosition(body).x, 25.0f, 1e-5);
    EXPECT_NEAR(bodyPosition(body).y, 15.0f, 1e-5);
    cpBodySetVelocity(body->getCpBody(), cpv(0.0, 10.0));
    world->update(1.0f, true);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-4);
}

TEST_F(PhysicsBodySyncTest, OffCentreAnchorKeepsTheNodePositionApartFromTheBody) {
    PhysicsBody* body = PhysicsBody::create(cpBodyNewKinematic());
    // Built by hand because addBodyNode sets no content size or anchor; the order is the same, the
    // body set on the node before the world gets it.
    Node* node = Node::create();
    node->setContentSize(Size(20.0f, 10.0f));
    node->setAnchorPoint(Vec2(0.0f, 0.0f));
    node->setPosition(30.0f, 40.0f);
    scene->addChild(node);
    node->setPhysicsBody(body);
    world->addBody(body);
    world->update(0.0f);
    // The body sits at the centre of the content, (10, 5) from the corner.
    EXPECT_NEAR(bodyPosition(body).x, 40.0f, 1e-5);
    EXPECT_NEAR(bodyPosition(body).y, 45.0f, 1e-5);
    cpBodySetVelocity(body->getCpBody(), cpv(10.0, 0.0));
    world->update(1.0f, true);
    // The body went to (50, 45); taking off the centre offset (10, 5) gives the corner back, so
    // the node moves by exactly the body's 10.
    EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-4);
}

TEST_F(PhysicsBodySyncTest, CentredAnchorLeavesTheOffsetAlone) {
    PhysicsBody* body = PhysicsBody::create(cpBodyNewKinematic());
    Node* node = Node::create();
    node->setContentSize(Size(20.0f, 10.0f));
    node->setAnchorPoint(Vec2(0.0f, 0.0f));
    node->setPosition(30.0f, 40.0f);
    scene->addChild(node);
    node->setPhysicsBody(body);
    world->addBody(body);
    world->update(0.0f);  // offset (10, 5) recorded
    // Centred now: the recorded offset stays, so the node lands offset by it.
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(30.0f, 40.0f);
    cpBodySetVelocity(body->getCpBody(), cpv(0.0, 10.0));
    world->update(1.0f, true);
    // With a centred anchor the body is placed at the node's own (30, 40) and rises to (30, 50).
    // The write-back still subtracts the old (10, 5), giving (20, 45).
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 45.0f, 1e-4);
}

TEST_F(PhysicsBodySyncTest, UnmovedBodyLeavesPositionButRewritesRotation) {
    PhysicsBody* body = makeStaticBox(10.0f, 10.0f);
    Node* node = addBodyNode(body, Vec2(20.0f, 20.0f));
    node->setRotation(30.0f);
    world->update(0.0f);
    const Mat4 identity;
    // The node moves and turns by hand; the body did not move since it was
    // placed, so only the rotation is copied back.
    node->setPosition(70.0f, 80.0f);
    node->setRotation(45.0f);
    // Called directly, with an identity parent and no parent rotation, because a world update
    // would first push the hand-made changes into the body and hide the difference.
    body->afterSimulation(identity, 0.0f);
    EXPECT_EQ(node->getPositionX(), 70.0f);
    EXPECT_EQ(node->getPositionY(), 80.0f);
    // The body still holds the 30 degrees it was placed with, so the 45 set by hand is
    // overwritten.
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
}

TEST_F(PhysicsBodySyncTest, ScaleIsHandedOnlyWhenItChanges) {
    PhysicsBody* body = makeCircleBody(4.0f);
    cpShape* circle = firstShape(body)->getCpShapes()[0];
    Node* node = addBodyNode(body, Vec2(20.0f, 20.0f));
    node->setScaleX(3.0f);
    node->setScaleY(1.0f);
    world->update(0.0f);
    // A circle cannot stretch unevenly, so its radius takes the mean of the two scales: (3 + 1) /
    // 2 = 2, and 4 becomes 8.
    EXPECT_NEAR(cpCircleShapeGetRadius(circle), 8.0, 1e-5);
    // Scale 0 keeps a tiny shape instead of a degenerate one.
    node->setScale(0.0f);
    world->update(0.0f);
    EXPECT_GT(cpCircleShapeGetRadius(circle), 0.0);
    EXPECT_LT(cpCircleShapeGetRadius(circle), 0.01);
}

// Scales the shape directly, without a node or a step. Points scale per axis, while a segment's
// radius uses the mean: 0.5 * (2 + 3) / 2 = 1.25.
TEST_F(PhysicsBodySyncTest, PolygonAndSegmentShapesScale) {
    PhysicsBody* body = PhysicsBody::create(cpBodyNewKinematic());
    PhysicsShape* shape = PhysicsShape::create();
    cpShape* box = cpBoxShapeNew(nullptr, 2.0, 2.0, 0.0);
    cpShape* segment = cpSegmentShapeNew(nullptr, cpv(0.0, 0.0), cpv(1.0, 1.0), 0.5);
    ASSERT_TRUE(shape->addCpShape(box));
    ASSERT_TRUE(shape->addCpShape(segment));
    body->addShape(shape);
    shape->setScale(2.0f, 3.0f);
    // The largest coordinates give the half extents whatever order the vertices are in: 1 by 1
    // before scaling, 2 by 3 after.
    double maxX = 0.0, maxY = 0.0;
    for (int i = 0; i < cpPolyShapeGetCount(box); ++i) {
        maxX = std::max(maxX, cpPolyShapeGetVert(box, i).x);
        maxY = std::max(maxY, cpPolyShapeGetVert(box, i).y);
    }
    EXPECT_NEAR(maxX, 2.0, 1e-6);
    EXPECT_NEAR(maxY, 3.0, 1e-6);
    EXPECT_NEAR(cpSegmentShapeGetB(segment).x, 2.0, 1e-6);
    EXPECT_NEAR(cpSegmentShapeGetB(segment).y, 3.0, 1e-6);
    EXPECT_NEAR(cpSegmentShapeGetRadius(segment), 1.25, 1e-6);
}

// A cpShape has at most one owning PhysicsShape, recorded in its user data. Null and already
// adopted shapes are refused with false, and create answers null for a null cpBody.
TEST_F(PhysicsBodySyncTest, ShapeAdoptionRefusesWhatItCannotOwn) {
    PhysicsShape* shape = PhysicsShape::create();
    EXPECT_FALSE(shape->addCpShape(nullptr));
    cpShape* circle = cpCircleShapeNew(nullptr, 1.0, cpvzero);
    ASSERT_TRUE(shape->addCpShape(circle));
    EXPECT_EQ(cpShapeGetUserData(circle), shape);
    PhysicsShape* second = PhysicsShape::create();
    EXPECT_FALSE(second->addCpShape(circle));  // already ours
    EXPECT_EQ(PhysicsBody::create(nullptr), nullptr);
}

// ---------------------------------------------------------------- world and joint hooks

using PhysicsBodyHookTest = PhysicsWorldHarness;

TEST_F(PhysicsBodyHookTest, RemoveFromWorldLeavesIt) {
    PhysicsBody* body = makeCircleBody(5.0f);
    world->addBody(body);
    world->update(0.0f);
    // Held so that the checks below can still read the body, whichever references the removal
    // drops.
    body->retain();
    body->removeFromWorld();
    // Removal takes effect at once, with no update in between: the body's world pointer, the
    // world's list and the cpSpace all let go.
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world->getAllBodies().empty());
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));
    body->removeFromWorld();  // nothing
    body->release();
}

// removeJoint edits only the list of the body it is called on, so the other body keeps the joint
// until the joint's destructor takes itself out.
TEST_F(PhysicsBodyHookTest, RemoveJointTakesOnlyTheFirstOccurrence) {
    PhysicsBody* a = makeCircleBody(5.0f);
    PhysicsBody* b = makeCircleBody(5.0f);
    int alive = 0;
    TestPinJoint* joint = TestPinJoint::make(a, b, &alive);
    a->removeJoint(joint);
    EXPECT_TRUE(a->getJoints().empty());
    EXPECT_EQ(b->getJoints().size(), 1u);
    a->removeJoint(joint);  // absent: nothing
    delete joint;
    EXPECT_TRUE(b->getJoints().empty());
    // A joint needs two different, non-null bodies; otherwise init fails and make deletes the
    // half-built joint and returns null.
    EXPECT_EQ(TestPinJoint::make(a, a), nullptr);
    EXPECT_EQ(TestPinJoint::make(a, nullptr), nullptr);
}

// initJoint may be called again after the world has already done so: it answers true, but neither
// builds nor adds a second constraint.
TEST_F(PhysicsBodyHookTest, InitJointOnceInTheSpace) {
    PhysicsBody* a = makeCircleBody(5.0f);
    PhysicsBody* b = makeCircleBody(5.0f);
    world->addBody(a);
    world->addBody(b);
    TestPinJoint* joint = TestPinJoint::make(a, b);
    world->addJoint(joint);
    world->update(0.0f);
    int constraints = 0;
    // The callback is a plain C function pointer, so the lambda captures nothing and the counter
    // travels through the data argument.
    cpSpaceEachConstraint(world->getSpace(), [](cpConstraint*, void* data) { ++*static_cast<int*>(data); },
                          &constraints);
    EXPECT_EQ(constraints, 1);
    EXPECT_TRUE(joint->initJoint());
    constraints = 0;
    cpSpaceEachConstraint(world->getSpace(), [](cpConstraint*, void* data) { ++*static_cast<int*>(data); },
                          &constraints);
    EXPECT_EQ(constraints, 1);
    EXPECT_EQ(joint->creations, 1);
}

// The joint does not keep its bodies alive. A dying body clears the joint's pointer to it, and the
// joint can still be deleted afterwards.
TEST_F(PhysicsBodyHookTest, BodyOutlivedByItsJointLeavesNoDanglingPointer) {
    int alive = 0;
    TestPinJoint* joint;
    {
        PhysicsBody* a = makeCircleBody(5.0f);
        PhysicsBody* b = makeCircleBody(5.0f);
        joint = TestPinJoint::make(a, b, &alive);
        // The pool holds the only references to both bodies, so clearing it destroys them while
        // the joint lives on.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_EQ(joint->getBodyA(), nullptr);
    EXPECT_EQ(joint->getBodyB(), nullptr);
    delete joint;
    EXPECT_EQ(alive, 0);
}

// ---------------------------------------------------------------- the node's slot

using NodePhysicsBodyTest = PhysicsWorldHarness;

TEST_F(NodePhysicsBodyTest, SetReplaceAndClear) {
    Node* node = Node::create();
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    PhysicsBody* first = makeCircleBody(5.0f);
    PhysicsBody* second = makeCircleBody(5.0f);
    first->retain();
    // A baseline rather than a fixed number, so the checks measure just what the node adds and
    // gives back.
    const unsigned int firstRefs = first->getReferenceCount();

    node->setPhysicsBody(first);
    EXPECT_EQ(node->getPhysicsBody(), first);
    EXPECT_EQ(first->getOwner(), node);
    EXPECT_EQ(node->getComponent(PhysicsBody::COMPONENT_NAME), first);
    // The body is reachable both through the slot and as a named component, yet the node holds a
    // single reference for the two.
    EXPECT_EQ(first->getReferenceCount(), firstRefs + 1);

    node->setPhysicsBody(second);
    EXPECT_EQ(node->getPhysicsBody(), second);
    EXPECT_EQ(first->getOwner(), nullptr);
    EXPECT_EQ(first->getReferenceCount(), firstRefs);
    EXPECT_EQ(node->getComponent(PhysicsBody::COMPONENT_NAME), second);

    node->setPhysicsBody(nullptr);
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(node->getComponent(PhysicsBody::COMPONENT_NAME), nullptr);
    first->release();
}

TEST_F(NodePhysicsBodyTest, SettingTheSameBodyAgainKeepsIt) {
    Node* node = Node::create();
    PhysicsBody* body = makeCircleBody(5.0f);
    // Without this the pool clearing below would destroy the node too.
    node->retain();
    node->setPhysicsBody(body);
    // The pool's reference goes: only the node holds the body now.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // If the node released the old body before noticing that the new one is the same, this last
    // reference would go and the body with it.
    node->setPhysicsBody(node->getPhysicsBody());
    ASSERT_NE(node->getPhysicsBody(), nullptr);
    EXPECT_EQ(node->getPhysicsBody()->getOwner(), node);
    EXPECT_EQ(node->getPhysicsBody()->getReferenceCount(), 1u);
    node->release();
}

// Removing the body through the general component calls must empty the slot too, or getPhysicsBody
// would return a pointer the node no longer holds. The pool's reference lets the same body be set
// a second time.
TEST_F(NodePhysicsBodyTest, RemovingTheComponentClearsTheSlot) {
    Node* node = Node::create();
    PhysicsBody* body = makeCircleBody(5.0f);
    node->setPhysicsBody(body);
    EXPECT_TRUE(node->removeComponent(PhysicsBody::COMPONENT_NAME));
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    node->setPhysicsBody(body);
    node->removeAllComponents();
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
}

// The name is the key by which the node finds its body among the components, so setName leaves it
// unchanged.
TEST_F(NodePhysicsBodyTest, BodyCannotBeRenamed) {
    PhysicsBody* body = makeCircleBody(5.0f);
    body->setName("other");
    EXPECT_EQ(body->getName(), PhysicsBody::COMPONENT_NAME);
}

// A body has one owner: setting it on a second node first takes it off the old one, both slot and
// component.
TEST_F(NodePhysicsBodyTest, BodyMovesBetweenNodes) {
    Node* a = Node::create();
    Node* b = Node::create();
    PhysicsBody* body = makeCircleBody(5.0f);
    a->setPhysicsBody(body);
    b->setPhysicsBody(body);
    EXPECT_EQ(a->getPhysicsBody(), nullptr);
    EXPECT_EQ(a->getComponent(PhysicsBody::COMPONENT_NAME), nullptr);
    EXPECT_EQ(b->getPhysicsBody(), body);
    EXPECT_EQ(body->getOwner(), b);
}

TEST_F(NodePhysicsBodyTest, DetachedBodyLeavesItsWorld) {
    PhysicsBody* body = makeCircleBody(5.0f);
    Node* node = addBodyNode(body, Vec2(10.0f, 10.0f));
    world->update(0.0f);
    body->retain();
    // Clearing the slot also pulls the body out of the world and its cpSpace immediately, without
    // waiting for an update.
    node->setPhysicsBody(nullptr);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_FALSE(cpSpaceContainsBody(world->getSpace(), body->getCpBody()));
    body->release();
}

TEST_F(NodePhysicsBodyTest, DestroyedNodeReleasesItsBody) {
    PhysicsBody* body = makeCircleBody(5.0f);
    body->retain();
    {
        Node* node = Node::create();
        node->setPhysicsBody(body);
        // The clearing drops the pool's references to node and body; the dying node then gives up
        // its own, leaving the one retained above.
        PoolManager::getInstance()->getCurrentPool()->clear();  // the node goes
    }
    EXPECT_EQ(body->getOwner(), nullptr);
    EXPECT_EQ(body->getReferenceCount(), 1u);
    body->release();
}

// Component names are unique within a node, so a component already using the body's name makes the
// attach fail as a whole: the slot stays empty and the body gets no owner.
TEST_F(NodePhysicsBodyTest, ComponentOfTheSameNameBlocksTheBody) {
    Node* node = Node::create();
    Component* squatter = Component::create();
    squatter->setName(PhysicsBody::COMPONENT_NAME);
    node->addComponent(squatter);
    PhysicsBody* body = makeCircleBody(5.0f);
    node->setPhysicsBody(body);
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    EXPECT_EQ(body->getOwner(), nullptr);
}

}  // namespace physics_body_hooks_test
}  // namespace mosaic
