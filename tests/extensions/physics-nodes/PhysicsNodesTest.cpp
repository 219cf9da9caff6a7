/*
 * Checks nodes that mirror a Chipmunk space: a sprite that takes its position and rotation from a
 * body, and a node that draws the shapes of a space. The fixture supplies a small render context,
 * a space and one body. Some tests call afterUpdate by hand and read the resulting matrix; others
 * run frames through the harness and read matrices or pixels. The tests move the body themselves,
 * directly, through the sprite or with cpSpaceStep, and then look at what the node picked up.
 * Matrix elements 12 and 13 hold the translation, elements 0 and 1 the rotation terms.
 */
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <memory>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "extensions/physics-nodes/PhysicsDebugNode.h"
#include "extensions/physics-nodes/PhysicsSprite.h"
#include "support/SceneRenderHarness.h"

namespace physics_nodes_test {

using namespace mosaic;
using mosaic::extension::PhysicsDebugNode;
using mosaic::extension::PhysicsSprite;

// A Chipmunk space with one dynamic body, freed with the fixture.
class PhysicsSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sprites build their GL programs at creation: a context first.
        harness = std::make_unique<mosaic::testing::SceneRenderHarness>(64, 64);
        space = cpSpaceNew();
        // Gravity takes effect in cpSpaceStep, so a test that never steps the space finds the body
        // where it was put.
        cpSpaceSetGravity(space, cpv(0, -100));
        body = cpSpaceAddBody(space, cpBodyNew(1.0, cpMomentForBox(1.0, 10, 10)));
    }
    void TearDown() override {
        // The scene goes first: nothing may read the body once it is freed.
        harness.reset();
        // Drops the references still waiting in the pool, such as sprites that never joined a
        // scene, while the body they point to is still alive.
        PoolManager::getInstance()->getCurrentPool()->clear();
        // The space keeps a pointer to the body, so the body leaves it before being freed.
        // cpSpaceFree does not free bodies, hence the separate cpBodyFree.
        cpSpaceRemoveBody(space, body);
        cpBodyFree(body);
        cpSpaceFree(space);
    }
    PhysicsSprite* boxSprite() {
        PhysicsSprite* sprite = PhysicsSprite::create();
        // The expected matrices rest on this size: with the anchor in the middle, an unrotated
        // sprite's translation lies 50 left of and 25 below its position.
        sprite->setTextureRect(Rect(0, 0, 100, 50));
        return sprite;
    }
    std::unique_ptr<mosaic::testing::SceneRenderHarness> harness;
    cpSpace* space = nullptr;
    cpBody* body = nullptr;
};

TEST_F(PhysicsSpriteTest, WithoutABodyItIsAPlainSprite) {
    PhysicsSprite* sprite = boxSprite();
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(30, 40);
    sprite->setRotation(15);
    EXPECT_EQ(sprite->getPosition(), Vec2(30, 40));
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 30.0f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 15.0f);
    sprite->setPositionY(7);
    float x = 0;
    float y = 0;
    sprite->getPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 30.0f);
    EXPECT_FLOAT_EQ(y, 7.0f);
    // The after-update sync leaves the node's own transform alone.
    sprite->afterUpdate(nullptr);
    const Mat4& m = sprite->getNodeToParentTransform();
    // The anchor offset (50, 25) is turned by 15 degrees before it is subtracted: 30 - 48.30 -
    // 6.47 is about -24.77. The later change of y to 7 does not enter the x term.
    EXPECT_NEAR(m.m[12], 30.0f - 50.0f * std::cos(15 * M_PI / 180) - 25.0f * std::sin(15 * M_PI / 180), 1e-3);
}

TEST_F(PhysicsSpriteTest, BodylessSpriteOnStageDrawsFramesAsASprite) {
    MOSAIC_REQUIRE_SCENE_GL((*harness));
    Scene* scene = Scene::create();
    PhysicsSprite* sprite = boxSprite();
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    harness->run(scene, 3);
    EXPECT_EQ(sprite->getPosition(), Vec2(32, 32));
    EXPECT_FLOAT_EQ(sprite->getNodeToParentTransform().m[12], 32.0f - 50.0f);
}

TEST_F(PhysicsSpriteTest, TransformFromTheBody) {
    PhysicsSprite* sprite = boxSprite();
    sprite->setCPBody(body);
    cpBodySetPosition(body, cpv(200, 100));
    cpBodySetAngle(body, 0);
    sprite->afterUpdate(nullptr);
    const Mat4& m = sprite->getNodeToParentTransform();
    // Position (200, 100) minus the anchor offset (50, 25) gives (150, 75).
    EXPECT_FLOAT_EQ(m.m[12], 150.0f);
    EXPECT_FLOAT_EQ(m.m[13], 75.0f);
    EXPECT_FLOAT_EQ(m.m[0], 1.0f);

    // A quarter turn of the body: the sprite's rotation reads -90 degrees.
    cpBodySetAngle(body, M_PI / 2);
    // Read before afterUpdate runs, so the getter has to ask the body and not a synced copy. Body
    // angles are counterclockwise radians and sprite rotations clockwise degrees, hence the
    // changed sign.
    EXPECT_NEAR(sprite->getRotation(), -90.0f, 1e-3);
    sprite->afterUpdate(nullptr);
    // x = p.x - c*ax + s*ay = 200 - 0 + 25; y = p.y - s*ax - c*ay = 100 - 50.
    EXPECT_NEAR(sprite->getNodeToParentTransform().m[12], 225.0f, 1e-3);
    EXPECT_NEAR(sprite->getNodeToParentTransform().m[13], 50.0f, 1e-3);
}

TEST_F(PhysicsSpriteTest, PositionAndRotationWriteTheBody) {
    PhysicsSprite* sprite = boxSprite();
    sprite->setCPBody(body);
    sprite->setPosition(Vec2(3, 4));
    EXPECT_DOUBLE_EQ(cpBodyGetPosition(body).x, 3.0);
    // Setting one axis must keep the other as the body has it: y stays 4.
    sprite->setPositionX(9);
    EXPECT_DOUBLE_EQ(cpBodyGetPosition(body).x, 9.0);
    EXPECT_DOUBLE_EQ(cpBodyGetPosition(body).y, 4.0);
    // The body is flat, so the z of 99 is lost and reads back as 0.
    sprite->setPosition3D(Vec3(1, 2, 99));
    EXPECT_EQ(sprite->getPosition3D(), Vec3(1, 2, 0));
    sprite->setRotation(90);
    EXPECT_NEAR(cpBodyGetAngle(body), -M_PI / 2, 1e-6);
}

TEST_F(PhysicsSpriteTest, IgnoringBodyRotationKeepsTheNodesOwn) {
    PhysicsSprite* sprite = boxSprite();
    sprite->setCPBody(body);
    sprite->setIgnoreBodyRotation(true);
    cpBodySetAngle(body, 1.0);
    // With the body's rotation ignored, the setter stores the angle in the node and must not write
    // it through: the body stays at 1.0 radian. The matrix then uses the 30 degrees, giving 0.866
    // and -0.5.
    sprite->setRotation(30);
    EXPECT_DOUBLE_EQ(cpBodyGetAngle(body), 1.0);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 30.0f);
    sprite->afterUpdate(nullptr);
    EXPECT_NEAR(sprite->getNodeToParentTransform().m[0], std::cos(30 * M_PI / 180), 1e-5);
    EXPECT_NEAR(sprite->getNodeToParentTransform().m[1], -std::sin(30 * M_PI / 180), 1e-5);
}

TEST_F(PhysicsSpriteTest, PositionReferenceIsSharedBetweenSprites) {
    PhysicsSprite* first = boxSprite();
    PhysicsSprite* second = boxSprite();
    cpBody* other = cpBodyNew(1.0, 1.0);
    first->setCPBody(body);
    second->setCPBody(other);
    cpBodySetPosition(body, cpv(1, 1));
    cpBodySetPosition(other, cpv(5, 5));
    // The returned reference points to storage that sprites with bodies share, so it holds only
    // until another such sprite is asked. Here it changes from (1, 1) to (5, 5) without first
    // being touched; code that needs the value later must copy it.
    const Vec2& position = first->getPosition();
    EXPECT_EQ(position, Vec2(1, 1));
    second->getPosition();
    EXPECT_EQ(position, Vec2(5, 5));
    cpBodyFree(other);
}

TEST_F(PhysicsSpriteTest, FollowsAFallingBodyThroughAFixedStepRun) {
    MOSAIC_REQUIRE_SCENE_GL((*harness));
    Scene* scene = Scene::create();
    PhysicsSprite* sprite = boxSprite();
    sprite->setCPBody(body);
    sprite->setPosition(100, 500);
    scene->addChild(sprite);
    harness->run(scene, 1);
    for (int frame = 0; frame < 30; ++frame) {
        // Physics moves first and the frame second, so the sprite's sync in that frame sees the
        // newest body position. In the opposite order the matrix would trail by one step.
        cpSpaceStep(space, 1.0 / 60.0);
        harness->step(1);
    }
    const cpVect p = cpBodyGetPosition(body);
    // Thirty steps of 1/60 make half a second; at 100 units per second squared the body drops
    // about 12, from 500 to roughly 488.
    EXPECT_LT(p.y, 495.0) << "the body fell";
    const Mat4& m = sprite->getNodeToParentTransform();
    EXPECT_NEAR(m.m[12], p.x - 50.0, 1e-3);
    EXPECT_NEAR(m.m[13], p.y - 25.0, 1e-3);
    EXPECT_NEAR(sprite->getPositionY(), p.y, 1e-3);
}

// Reuses the sprite fixture for its context, space and body; shapes are added by the tests that
// need them.
class PhysicsDebugNodeTest : public PhysicsSpriteTest {};

TEST_F(PhysicsDebugNodeTest, DrawsTheShapesOfItsSpace) {
    MOSAIC_REQUIRE_SCENE_GL((*harness));
    // A dynamic box on the left (red) and a static box on the right (grey).
    cpBodySetPosition(body, cpv(16, 32));
    // Centred on (16, 32), the box covers x 6 to 26, while the wall covers x 40 to 60. The pixels
    // read below are the two centres and a point outside both.
    cpShape* box = cpSpaceAddShape(space, cpBoxShapeNew(body, 20, 20, 0));
    cpShape* wall = cpSpaceAddShape(space, cpBoxShapeNew2(cpSpaceGetStaticBody(space), cpBBNew(40, 22, 60, 42), 0));
    Scene* scene = Scene::create();
    scene->addChild(PhysicsDebugNode::create(space));
    harness->run(scene, 2);
    // Half-transparent fills over black: red (1, 0, 0, 0.5) and grey
    // (0.5, 0.5, 0.5, 0.5) for the static body.
    const mosaic::testing::Rgba red = harness->pixel(16, 32);
    // Half of 255 is about 128; the grey fill of 0.5 at half opacity comes to about 64.
    EXPECT_NEAR(red[0], 128, 15);
    EXPECT_LT(red[1], 15);
    const mosaic::testing::Rgba grey = harness->pixel(50, 32);
    EXPECT_NEAR(grey[0], 64, 15);
    EXPECT_NEAR(grey[1], 64, 15);
    EXPECT_NEAR(grey[2], 64, 15);
    EXPECT_EQ(harness->pixel(32, 5), (mosaic::testing::Rgba{0, 0, 0, 255}));
    // The fixture knows nothing of these shapes and cpSpaceFree leaves them allocated, so they are
    // removed and freed here, before TearDown frees the body.
    cpSpaceRemoveShape(space, box);
    cpSpaceRemoveShape(space, wall);
    cpShapeFree(box);
    cpShapeFree(wall);
}

TEST_F(PhysicsDebugNodeTest, WithoutASpaceNothingIsDrawn) {
    MOSAIC_REQUIRE_SCENE_GL((*harness));
    PhysicsDebugNode* node = PhysicsDebugNode::create(nullptr);
    node->drawDot(Vec2(32, 32), 10, Color4F(1, 1, 1, 1));
    Scene* scene = Scene::create();
    scene->addChild(node);
    harness->run(scene, 2);
    EXPECT_EQ(harness->pixel(32, 32), (mosaic::testing::Rgba{0, 0, 0, 255}));
    // With an empty space the hand-drawn dot is cleared before the redraw.
    node->setSpace(space);
    // The space holds a body but no shapes, so the redraw has nothing to put in the dot's place.
    harness->step(1);
    EXPECT_EQ(harness->pixel(32, 32), (mosaic::testing::Rgba{0, 0, 0, 255})) << "cleared before each redraw";
    node->setSpace(nullptr);
}

TEST_F(PhysicsDebugNodeTest, SmallCirclesAndThinSegmentsAreWidened) {
    MOSAIC_REQUIRE_SCENE_GL((*harness));
    cpBodySetPosition(body, cpv(20, 20));
    // Radius 0.5 and, for the segment, radius 0 are both below the drawn minimum.
    cpShape* circle = cpSpaceAddShape(space, cpCircleShapeNew(body, 0.5, cpvzero));
    cpShape* segment =
        cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(5, 50), cpv(60, 50), 0));
    Scene* scene = Scene::create();
    scene->addChild(PhysicsDebugNode::create(space));
    harness->run(scene, 2);
    // Radius 2 instead of 0: the pixel one above the segment's line is lit.
    EXPECT_GT(harness->pixel(30, 51)[0], 30);
    EXPECT_GT(harness->pixel(20, 20)[0], 60);
    cpSpaceRemoveShape(space, circle);
    cpSpaceRemoveShape(space, segment);
    cpShapeFree(circle);
    cpShapeFree(segment);
}

}  // namespace physics_nodes_test
