/*
 * Checks that physics bodies and scene nodes stay in step, first through a component attached to a
 * node and then through a sprite that carries its own body. Entering the scene registers the
 * component and its body with the scene's physics world. Stepping that world, or calling the sync
 * methods directly, copies poses between node and body. Each fixture retains its own physics
 * scene, and tests place nodes before entering it, since the first step can take its starting pose
 * from the node. Other cases cover lifetimes, scenes without a world, and sprites whose shape or
 * model file is absent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/3d/Sprite3DCache.h"
#include "engine/3d/Sprite3DMaterial.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/physics3d/PhysicsSprite3D.h"
#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/DirectorTeardown.h"

namespace physics3d_component_test {

using namespace mosaic;

// Every test gets a fresh scene with physics. The scene is retained because some tests clear the
// autorelease pool midway; `world` is borrowed from the scene and must not be used after it is
// released.
class Physics3DComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        ASSERT_TRUE(scene->initWithPhysics());
        scene->retain();
        world = scene->getPhysics3DWorld();
    }
    void TearDown() override {
        // The fixture's own reference goes first; clearing the pool then drops what the create
        // calls left there, so nothing carries over into the next test.
        scene->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // A non-zero mass makes the body dynamic, so gravity moves it. With sleeping disabled, Bullet
    // keeps integrating the body however slowly it moves.
    Physics3DRigidBody* dynamicBox(float mass = 1.0f) {
        Physics3DRigidBodyDes des;
        des.mass = mass;
        des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
        des.disableSleep = true;
        return Physics3DRigidBody::create(&des);
    }
    // A node with a component on a body, entered into the scene.
    Node* bodyNode(Physics3DComponent** componentOut, Node* parent = nullptr,
                   const Vec3& offset = Vec3(), const Quaternion& rotation = Quaternion()) {
        // The component is attached before the node joins the tree, so a later enter() finds both
        // in place. Without a parent argument the node goes directly under the scene.
        Node* node = Node::create();
        Physics3DComponent* component = Physics3DComponent::create(dynamicBox(), offset, rotation);
        node->addComponent(component);
        (parent ? parent : static_cast<Node*>(scene))->addChild(node);
        if (componentOut) *componentOut = component;
        return node;
    }
    // Kept apart from bodyNode so that a test can set position, scale or sync flag before anything
    // is registered with the world.
    void enter() { scene->onEnter(); }
    Scene* scene = nullptr;
    Physics3DWorld* world = nullptr;
};

TEST_F(Physics3DComponentTest, NameAndWorldOnEnter) {
    Physics3DComponent* component = nullptr;
    // Attaching a component and adding its node to a scene that has not been entered leaves the
    // body without a world; the link is made by onEnter.
    bodyNode(&component);
    EXPECT_EQ(component->getName(), "___Physics3DComponent___");
    EXPECT_EQ(component->getPhysics3DObject()->getPhysicsWorld(), nullptr);
    enter();
    EXPECT_EQ(component->getPhysics3DObject()->getPhysicsWorld(), world);
    ASSERT_EQ(world->getPhysics3DComponents().size(), 1u);
    EXPECT_EQ(world->getPhysicsObjects().size(), 1u);
    scene->onExit();
    EXPECT_TRUE(world->getPhysics3DComponents().empty());
    EXPECT_TRUE(world->getPhysicsObjects().empty());
    // The object keeps its world; enabling puts it back.
    EXPECT_EQ(component->getPhysics3DObject()->getPhysicsWorld(), world);
    component->setEnabled(true);
    EXPECT_EQ(world->getPhysicsObjects().size(), 1u);
}

TEST_F(Physics3DComponentTest, ChildSyncsBeforeItsParent) {
    Physics3DComponent* parentComponent = nullptr;
    Physics3DComponent* childComponent = nullptr;
    Node* parent = bodyNode(&parentComponent);
    bodyNode(&childComponent, parent);
    enter();
    // The parent was created and attached first, yet the child stands at index 0, so the list
    // order comes from how the tree is entered and not from creation order.
    const auto& list = world->getPhysics3DComponents();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], childComponent);
    EXPECT_EQ(list[1], parentComponent);
}

TEST_F(Physics3DComponentTest, NodeToPhysicsDropsTheScaleAndAppliesTheOffset) {
    Physics3DComponent* component = nullptr;
    Node* node = bodyNode(&component, nullptr, Vec3(0, 1, 0));
    node->setPosition3D(Vec3(4, 5, 6));
    node->setScale(2.0f);
    enter();
    component->syncNodeToPhysics();
    const Mat4 physics = component->getPhysics3DObject()->getWorldTransform();
    // Node pose times the inverse offset: 5 - 1 on y, no scale left.
    EXPECT_NEAR(physics.m[12], 4.0f, 1e-4);
    EXPECT_NEAR(physics.m[13], 4.0f, 1e-4);
    EXPECT_NEAR(physics.m[14], 6.0f, 1e-4);
    // m[0] would read 2 here if the node's scale had reached the body's transform.
    EXPECT_NEAR(physics.m[0], 1.0f, 1e-5);
    // The way back applies the offset itself: body y of 4 plus 1 restores the node's 5.
    component->syncPhysicsToNode();
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f) << "the node keeps its own scale";
}

// As the cases show, bit 1 copies node to body before a step and bit 2 copies body to node after
// it; 3 does both and 0 neither.
struct SyncCase {
    int flag;
    bool nodeFalls;
    bool bodyFollowsTheNode;
};

class Physics3DComponentSyncTest : public Physics3DComponentTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(Physics3DComponentSyncTest, FixedStepRun) {
    const SyncCase& c = GetParam();
    Physics3DComponent* component = nullptr;
    Node* node = bodyNode(&component);
    node->setPosition3D(Vec3(0, 10, 0));
    component->setSyncFlag(c.flag);
    enter();
    // With flag 2 the body starts where it was made (the origin); with flag 1
    // or 3 the first pre-step puts it at the node.
    for (int i = 0; i < 30; ++i) {
        // Moving the node to x = 3 before each step gives the body something to follow; its x can
        // reach 3 only through the node-to-body copy.
        if (c.flag == 1) node->setPosition3D(Vec3(3, 10, 0));
        world->stepSimulate(1.0f / 60.0f);
    }
    const Mat4 body = component->getPhysics3DObject()->getWorldTransform();
    if (c.nodeFalls) {
        // With flag 3 the node falls about 1.2 from 10 in half a second. With flag 2 it drops at
        // once to the body, which began at the origin.
        EXPECT_LT(node->getPositionY(), 10.0f);
        EXPECT_NEAR(node->getPositionY(), body.m[13], 1e-4) << "the node stands where the body is";
    } else {
        // Flags 1 and 0 never write to the node, so its height stays exactly as set.
        EXPECT_FLOAT_EQ(node->getPositionY(), 10.0f);
    }
    if (c.bodyFollowsTheNode) {
        EXPECT_NEAR(body.m[12], 3.0f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, Physics3DComponentSyncTest,
                         mosaic_params::Values(SyncCase{3, true, false}, SyncCase{2, true, false},
                                           SyncCase{1, false, true}, SyncCase{0, false, false}));

// Objects and components hold their world unretained: a component that
// dies while listed leaves the list, and an object that outlives its world
// answers null instead of the freed world (ASan shows both otherwise).
TEST_F(Physics3DComponentTest, ListedComponentDestroyedBeforeTheWorldLeavesIt) {
    Physics3DComponent* component = Physics3DComponent::create(dynamicBox());
    component->retain();
    // Registers directly with the world, without a node or an entered scene.
    component->addToPhysicsWorld(world);
    ASSERT_EQ(world->getPhysics3DComponents().size(), 1u);
    // Clearing the pool drops the reference left by create, which makes the release below the last
    // one.
    PoolManager::getInstance()->getCurrentPool()->clear();
    component->release();
    EXPECT_TRUE(world->getPhysics3DComponents().empty());
    // Stepping walks the component list, so an entry left behind would be used here after its
    // destruction.
    world->stepSimulate(1.0f / 60.0f);
}

TEST_F(Physics3DComponentTest, ObjectOutlivingItsWorldAnswersNull) {
    Physics3DRigidBody* body = dynamicBox();
    body->retain();
    // `new` starts with one reference and no pool entry, so the single release further down
    // destroys this world while the body lives on.
    auto* lone = new Physics3DWorld();
    ASSERT_TRUE(lone->init(nullptr));
    body->setPhysicsWorld(lone);
    EXPECT_EQ(body->getPhysicsWorld(), lone);
    EXPECT_TRUE(Physics3DWorld::isAlive(lone));
    world->addPhysics3DObject(body);
    world->removePhysics3DObject(body);
    lone->release();
    EXPECT_EQ(body->getPhysicsWorld(), nullptr);
    EXPECT_FALSE(Physics3DWorld::isAlive(nullptr));
    body->release();
}

TEST_F(Physics3DComponentTest, SceneWithoutAWorldAddsNothing) {
    // No initWithPhysics here, so entering this scene offers the component no world to join, and
    // leaving it must cope with that too.
    Scene* plain = Scene::create();
    Node* node = Node::create();
    Physics3DComponent* component = Physics3DComponent::create(dynamicBox());
    node->addComponent(component);
    plain->addChild(node);
    plain->onEnter();
    EXPECT_EQ(component->getPhysics3DObject()->getPhysicsWorld(), nullptr);
    plain->onExit();
}

TEST_F(Physics3DComponentTest, ZeroQuaternionGivesNoRotation) {
    // A zero quaternion has no length to normalise or invert by. It must act as the identity,
    // leaving the inverse offset: x = 0 - 1 = -1.
    Physics3DComponent* component = Physics3DComponent::create(dynamicBox(), Vec3(1, 2, 3), Quaternion(0, 0, 0, 0));
    Node* node = Node::create();
    node->addComponent(component);
    scene->addChild(node);
    enter();
    component->syncNodeToPhysics();
    const Mat4 physics = component->getPhysics3DObject()->getWorldTransform();
    EXPECT_NEAR(physics.m[0], 1.0f, 1e-5);
    EXPECT_NEAR(physics.m[12], -1.0f, 1e-4);
    EXPECT_FALSE(std::isnan(physics.m[5]));
}

}  // namespace physics3d_component_test

namespace physics_sprite3d_test {

using namespace mosaic;

// A one-triangle model written as ".c3t" for the sprite to load.
class PhysicsSprite3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/physics-sprite3d-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
        path = dir + "tri.c3t";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a sprite loads it.
        std::ofstream(path) << R"({"version":"0.7","meshes":[{"attributes":[{"size":3,"type":"GL_FLOAT","attribute":"VERTEX_ATTRIB_POSITION"}],
            "vertices":[0,0,0, 1,0,0, 0,1,0],"parts":[{"id":"p","indices":[0,1,2]}]}],
            "materials":[{"id":"m"}],"nodes":[{"id":"tri","transform":[],"parts":[{"meshpartid":"p","materialid":"m"}]}]})";
        scene = Scene::create();
        ASSERT_TRUE(scene->initWithPhysics());
        scene->retain();
    }
    void TearDown() override {
        scene->release();
        // The cached model data and the built-in materials outlive a scene, so they are dropped
        // explicitly to make each test load its own.
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        Sprite3DMaterial::releaseBuiltInMaterial();
        // The scene made the director without a GL view: its program cache
        // holds programs that never compiled, which a later GL case would
        // inherit.
        mosaic::testing::endSharedDirector();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::string path;
    Scene* scene = nullptr;
};

TEST_F(PhysicsSprite3DTest, FollowsItsRigidBodyThroughAFixedStepRun) {
    Physics3DRigidBodyDes des;
    des.mass = 1.0f;
    des.shape = Physics3DShape::createSphere(0.5f);
    des.disableSleep = true;
    PhysicsSprite3D* sprite = PhysicsSprite3D::create(path, &des);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getPhysicsObj(), nullptr);
    // Set after the body was built but before the scene is entered; the fall must start from y =
    // 20, which needs the node's pose to reach the body.
    sprite->setPosition3D(Vec3(0, 20, 0));
    scene->addChild(sprite);
    scene->onEnter();
    for (int i = 0; i < 60; ++i) scene->getPhysics3DWorld()->stepSimulate(1.0f / 60.0f);
    const Mat4 body = sprite->getPhysicsObj()->getWorldTransform();
    // One second of free fall from 20: about 20 - 4.9.
    EXPECT_NEAR(body.m[13], 20.0f - 4.9f, 0.3f);
    EXPECT_NEAR(sprite->getPosition3D().y, body.m[13], 1e-4);
    scene->onExit();
}

TEST_F(PhysicsSprite3DTest, WithoutAShapeThereIsNoPhysicsObject) {
    Physics3DRigidBodyDes des;
    // A description without a shape still yields a usable sprite, just without a body, and syncing
    // it must do nothing harmful. An unreadable model, by contrast, yields no sprite at all.
    PhysicsSprite3D* sprite = PhysicsSprite3D::create(path, &des);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPhysicsObj(), nullptr);
    sprite->syncNodeToPhysics();
    EXPECT_EQ(PhysicsSprite3D::create(dir + "missing.c3b", &des), nullptr);
}

}  // namespace physics_sprite3d_test
