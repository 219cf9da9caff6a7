/*
 * Runs scenes through a render harness and checks how they own, step and draw their physics worlds
 * and navigation mesh. Two helpers make a falling 3D box and read back its height, one class
 * writes mesh files to disk for as long as it lives, and another puts the director on a
 * hand-driven clock. The motion tests first make the scene the running one, then advance frames
 * and compare positions between them. Drawing tests compare the renderer's vertex count with a
 * baseline, and ownership tests compare reference counts. The cases share only the autorelease
 * pool, which is emptied after each of them.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdio>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "navmesh/NavMeshFixture.h"
#include "physics/PhysicsTestSupport.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace scene_physics_test {

namespace fx = navmesh_fixture;

// A dynamic one-unit box at the given height, in the scene's 3D world.
Physics3DRigidBody* scenePhysicsDropBox(Scene* scene, float height) {
    Physics3DRigidBodyDes des;
    des.mass = 1.0f;
    des.shape = Physics3DShape::createBox(Vec3(1.0f, 1.0f, 1.0f));
    Mat4::createTranslation(0.0f, height, 0.0f, &des.originalTransform);
    Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
    if (body) scene->getPhysics3DWorld()->addPhysics3DObject(body);
    return body;
}

// The matrix is column-major, so the translation sits in elements 12 to 14 and y is element 3 * 4
// + 1 = 13. A box dropped at height 10 starts with 10 there.
float scenePhysicsHeightOf(const Physics3DRigidBody* body) { return body->getWorldTransform().m[13]; }

// A real navigation mesh over a flat one-tile quad.
class ScenePhysicsNavMeshFiles {
public:
    // A constructor can't return a result, so the outcome of the build is kept in ok, which a test
    // must assert before it loads the mesh. Both files are written whatever ok says, and the
    // destructor removes them.
    ScenePhysicsNavMeshFiles() {
        fx::NavMeshFixtureData data;
        ok = fx::buildNavMeshFixture(1, 1, data);
        navPath = fx::fixturePath("scene.bin");
        geomPath = fx::fixturePath("scene.gset");
        fx::writeFixtureFile(navPath, data.serialize());
        fx::writeFixtureFile(geomPath, std::string("c 2 0 2  7 0 7 0.5 1 1 1\n"));
    }
    ~ScenePhysicsNavMeshFiles() {
        std::remove(navPath.c_str());
        std::remove(geomPath.c_str());
    }
    bool ok = false;
    std::string navPath;
    std::string geomPath;
};

// Frames of one 60th of a second each, whatever the wall clock does: the
// worlds step in fixed 60ths, so every frame must give them one. The clock
// goes back to the system's when this ends (the director may outlive it).
class ScenePhysicsFixedFrames {
public:
    // The clock callback captures this and reads _now, so the object must stay alive and in place
    // while the callback is installed. Declare it after the harness: locals die in reverse order,
    // and the destructor still needs the director.
    explicit ScenePhysicsFixedFrames(testing::SceneRenderHarness& harness) : _harness(harness) {
        _harness.director()->setClock([this](struct timeval* out) {
            *out = _now;
            return true;
        });
    }
    ~ScenePhysicsFixedFrames() { _harness.director()->setClock(nullptr); }

    void run(int count) {
        for (int i = 0; i < count; ++i) {
            // 16667 microseconds is a 60th of a second rounded up, so a frame never falls short of
            // a fixed step. The carry keeps tv_usec below a million: from 0, the 60th frame
            // reaches 1000020, which becomes one more second and 20 microseconds.
            _now.tv_usec += 16667;
            if (_now.tv_usec >= 1000000) {
                _now.tv_usec -= 1000000;
                ++_now.tv_sec;
            }
            // The time moves before the step, so the frame already sees the new value.
            _harness.step(1);
        }
    }

private:
    testing::SceneRenderHarness& _harness;
    struct timeval _now = {1000, 0};
};

class ScenePhysicsTest : public ::testing::Test {
protected:
    // Runs after the test body has returned and its locals are gone. Objects from create() that
    // nothing else retained lose their last reference here instead of lingering into the next
    // test.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(ScenePhysicsTest, InitWithPhysicsMakesBothWorldsAndTakesTheWindowSize) {
    testing::SceneRenderHarness harness(48, 32);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* plain = Scene::create();
    EXPECT_EQ(plain->getPhysicsWorld(), nullptr);
    EXPECT_EQ(plain->getPhysics3DWorld(), nullptr);
    EXPECT_EQ(plain->getNavMesh(), nullptr);

    Scene* scene = Scene::create();
    // A size unlike the window's, so that the comparison below shows initWithPhysics() replacing
    // it.
    scene->setContentSize(Size(5, 5));
    ASSERT_TRUE(scene->initWithPhysics());
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    ASSERT_NE(scene->getPhysics3DWorld(), nullptr);
    EXPECT_EQ(scene->getContentSize(), harness.director()->getWinSize());
    EXPECT_FALSE(scene->getPhysics3DWorld()->isDebugDrawEnabled());
    const Vec3 gravity = scene->getPhysics3DWorld()->getGravity();
    EXPECT_FLOAT_EQ(gravity.y, -9.8f);
    EXPECT_TRUE(scene->getPhysicsWorld()->isAutoStep());

    // Asked again, the scene keeps the worlds it has.
    Physics3DWorld* world3D = scene->getPhysics3DWorld();
    PhysicsWorld* world2D = scene->getPhysicsWorld();
    ASSERT_TRUE(scene->initWithPhysics());
    EXPECT_EQ(scene->getPhysics3DWorld(), world3D);
    EXPECT_EQ(scene->getPhysicsWorld(), world2D);
}

TEST_F(ScenePhysicsTest, EachFrameStepsThe3DWorldOfTheRunningScene) {
    testing::SceneRenderHarness harness(48, 32);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* scene = Scene::create();
    ASSERT_TRUE(scene->initWithPhysics());
    Physics3DRigidBody* body = scenePhysicsDropBox(scene, 10.0f);
    ASSERT_NE(body, nullptr);
    // The test's own reference keeps the body readable up to the last check; the release at the
    // end balances it.
    body->retain();

    ScenePhysicsFixedFrames frames(harness);
    // Zero frames: this only makes the scene the running one, and the frames then come from the
    // fixed clock.
    harness.run(scene, 0);
    frames.run(2);
    const float early = scenePhysicsHeightOf(body);
    frames.run(20);
    const float later = scenePhysicsHeightOf(body);
    EXPECT_LT(later, early) << "the body falls while the scene runs";

    // Stepping by hand works the same way.
    scene->stepPhysicsAndNavigation(1.0f / 60.0f);
    // No frame runs after later was read, so only the manual step can have lowered the body.
    EXPECT_LT(scenePhysicsHeightOf(body), later);
    body->release();
}

TEST_F(ScenePhysicsTest, ANodeWithABodyJoinsTheScenesWorldAndFallsWithIt) {
    testing::SceneRenderHarness harness(48, 32);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ScenePhysicsFixedFrames frames(harness);
    Scene* scene = Scene::create();
    ASSERT_TRUE(scene->initWithPhysics());
    Node* ball = Node::create();
    ball->setPosition(24.0f, 30.0f);
    PhysicsBody* body = physicstest::makeCircleBody(2.0f);
    ball->setPhysicsBody(body);
    scene->addChild(ball);

    harness.run(scene, 0);
    frames.run(2);
    // Membership is checked after two frames, not straight after addChild().
    EXPECT_EQ(body->getWorld(), scene->getPhysicsWorld());
    EXPECT_TRUE(scene->getPhysicsWorld()->getAllBodies().contains(body));
    const float early = ball->getPositionY();
    frames.run(10);
    EXPECT_LT(ball->getPositionY(), early) << "gravity pulls the node down through its body";

    // Without auto-step the scene leaves the world alone.
    scene->getPhysicsWorld()->setAutoStep(false);
    const float held = ball->getPositionY();
    frames.run(5);
    EXPECT_FLOAT_EQ(ball->getPositionY(), held);

    ball->removeFromParent();
    // No frame runs between the removal and this check, so leaving the scene must itself take the
    // body out of the world.
    EXPECT_FALSE(scene->getPhysicsWorld()->getAllBodies().contains(body));
}

TEST_F(ScenePhysicsTest, ThreeDDebugLinesAreDrawnOnlyWhenTheWorldAsks) {
    testing::SceneRenderHarness harness(48, 32);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* scene = Scene::create();
    ASSERT_TRUE(scene->initWithPhysics());
    ASSERT_NE(scenePhysicsDropBox(scene, 0.0f), nullptr);
    Renderer* renderer = harness.director()->getRenderer();

    harness.run(scene, 2);
    // Taken with the box already in the world, so any later rise comes from the debug lines. The
    // count can fall back to this value, as the last check needs, so it isn't a running total.
    const int64_t withoutDebug = renderer->getDrawnVertices();

    // No debug camera: the lines go through the default camera.
    scene->getPhysics3DWorld()->setDebugDrawEnable(true);
    harness.step(2);
    EXPECT_GT(renderer->getDrawnVertices(), withoutDebug);

    // Through a debug camera of its own, too.
    Camera* debugCamera = Camera::createPerspective(60.0f, 1.5f, 0.1f, 100.0f);
    scene->setPhysics3DDebugCamera(debugCamera);
    harness.step(2);
    EXPECT_GT(renderer->getDrawnVertices(), withoutDebug);

    // The debug camera stays set, so the return to the baseline shows that the world's flag alone
    // turns the lines off.
    scene->getPhysics3DWorld()->setDebugDrawEnable(false);
    harness.step(2);
    EXPECT_EQ(renderer->getDrawnVertices(), withoutDebug);
}

TEST_F(ScenePhysicsTest, NavMeshIsRetainedSteppedAndDrawnThroughItsDebugCameraOnly) {
    testing::SceneRenderHarness harness(48, 32);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ScenePhysicsNavMeshFiles files;
    ASSERT_TRUE(files.ok);
    NavMesh* mesh = NavMesh::create(files.navPath, files.geomPath);
    ASSERT_NE(mesh, nullptr);
    mesh->retain();
    // Read after the test's own retain, so the scene's reference shows up as exactly one more.
    const unsigned int before = mesh->getReferenceCount();

    Scene* scene = Scene::create();
    scene->setNavMesh(mesh);
    EXPECT_EQ(scene->getNavMesh(), mesh);
    EXPECT_EQ(mesh->getReferenceCount(), before + 1);
    scene->setNavMesh(mesh);  // the same mesh again changes nothing
    EXPECT_EQ(mesh->getReferenceCount(), before + 1);

    Renderer* renderer = harness.director()->getRenderer();
    // Switched on before the baseline is taken: the flag without a debug camera must draw nothing
    // extra.
    mesh->setDebugDrawEnable(true);
    harness.run(scene, 2);
    const int64_t withoutDebugCamera = renderer->getDrawnVertices();

    scene->setNavMeshDebugCamera(scene->getDefaultCamera());
    harness.step(2);
    EXPECT_GT(renderer->getDrawnVertices(), withoutDebugCamera) << "drawn during the debug camera's pass";

    scene->setNavMeshDebugCamera(nullptr);
    harness.step(2);
    EXPECT_EQ(renderer->getDrawnVertices(), withoutDebugCamera);

    // Counted afresh, because frames have run since the first reading and other holders may have
    // let go. Only the scene's reference can drop between this line and the next check.
    const unsigned int held = mesh->getReferenceCount();
    scene->setNavMesh(nullptr);
    EXPECT_EQ(scene->getNavMesh(), nullptr);
    EXPECT_EQ(mesh->getReferenceCount(), held - 1);
    mesh->release();
}

TEST_F(ScenePhysicsTest, DebugCamerasAreRetainedUntilReplacedOrTheSceneDies) {
    Camera* first = Camera::create();
    Camera* second = Camera::create();
    first->retain();
    second->retain();
    {
        Scene* scene = Scene::create();
        scene->retain();
        scene->setPhysics3DDebugCamera(first);
        scene->setNavMeshDebugCamera(second);
        EXPECT_EQ(first->getReferenceCount(), 3u);  // ours, the pool's, the scene's
        scene->setPhysics3DDebugCamera(second);
        EXPECT_EQ(first->getReferenceCount(), 2u);
        // Now four: the test's, the pool's, and two from the scene, which holds this camera once
        // for each debug role.
        EXPECT_EQ(second->getReferenceCount(), 4u);
        scene->release();
        // The scene still has the pool's reference after the release above, so it dies only here.
        // For the second camera the count goes from 4 to 1: the pool gives up one and the dying
        // scene two.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    first->release();
    second->release();
}

}  // namespace scene_physics_test
}  // namespace mosaic
