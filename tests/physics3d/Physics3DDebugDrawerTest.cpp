/*
 * Tests the drawer that collects Bullet's debug lines as coloured vertices and draws them through
 * the engine's renderer. The first group needs no GL: it calls the drawer directly, or lets a
 * Bullet world describe its bodies and constraints, and inspects the vertex list. The second group
 * queues the drawer's command, renders a 64 by 64 frame and reads pixels and draw statistics back.
 * In both, lines pile up until the list is cleared, and the rendering tests also check that
 * unchanged lines are not uploaded again.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DDebugDrawer.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace physics3_d_debug_drawer_test {

using testing::Rgba;

// The extent is the full size of the box, not half of it: Vec3(2, 4, 6) reaches 1, 2 and 3 units
// from the centre. A mass of 0 makes a body that Bullet treats as static.
Physics3DRigidBody* p3ddMakeBox(float mass, const Vec3& position, const Vec3& extent, bool disableSleep = false) {
    Physics3DRigidBodyDes des;
    des.mass = mass;
    des.shape = Physics3DShape::createBox(extent);
    des.disableSleep = disableSleep;
    Mat4::createTranslation(position, &des.originalTransform);
    return Physics3DRigidBody::create(&des);
}

class Physics3DDebugDrawerTest : public ::testing::Test {
protected:
    // Objects made through the create() functions are left to the autorelease pool, so it is
    // emptied after each test to keep them from living on into the next one.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    Physics3DDebugDrawer drawer;
};

// ---------------------------------------------------------------- the line list

TEST_F(Physics3DDebugDrawerTest, ANewDrawerDrawsWireframeAndConstraintsWithRoomFor512) {
    // The number is the sum of the three flags: 1 for wireframe, 2048 for constraints and 4096 for
    // constraint limits. Checking both forms ties the mask to the literal value as well as to
    // Bullet's names.
    EXPECT_EQ(drawer.getDebugMode(), 6145);
    EXPECT_EQ(drawer.getDebugMode(), btIDebugDraw::DBG_DrawWireframe | btIDebugDraw::DBG_DrawConstraints |
                                         btIDebugDraw::DBG_DrawConstraintLimits);
    EXPECT_EQ(drawer.getBufferCapacity(), 512);
    EXPECT_EQ(drawer.getBufferCount(), 0);
    EXPECT_TRUE(drawer.isDirty());
    drawer.setDebugMode(btIDebugDraw::DBG_DrawAabb);
    EXPECT_EQ(drawer.getDebugMode(), btIDebugDraw::DBG_DrawAabb);
}

struct P3DDLineCase {
    const char* name;
    btVector3 from;
    btVector3 to;
    btVector3 color;
};

// Inherits the fixture's drawer and adds the parameter, so the line cases run against the same
// setup as the plain tests.
class Physics3DDebugDrawerLineTest : public Physics3DDebugDrawerTest,
                                     public ::testing::WithParamInterface<P3DDLineCase> {};

TEST_P(Physics3DDebugDrawerLineTest, ALineBecomesTwoOpaqueVertices) {
    const P3DDLineCase& line = GetParam();
    drawer.drawLine(btVector3(9, 9, 9), btVector3(8, 8, 8), btVector3(0, 0, 1));  // one before it
    drawer.drawLine(line.from, line.to, line.color);
    ASSERT_EQ(drawer.getBufferCount(), 4);
    // The earlier line takes vertices 0 and 1, so the line under test must sit at 2 and 3. This
    // shows that lines are appended and do not overwrite one another.
    const V3F_C4F* v = drawer.getVertices() + 2;
    for (int i = 0; i < 2; ++i) {
        const btVector3& p = i == 0 ? line.from : line.to;
        EXPECT_FLOAT_EQ(v[i].position.x, p.x());
        EXPECT_FLOAT_EQ(v[i].position.y, p.y());
        EXPECT_FLOAT_EQ(v[i].position.z, p.z());
        EXPECT_FLOAT_EQ(v[i].color.r, line.color.x());
        EXPECT_FLOAT_EQ(v[i].color.g, line.color.y());
        EXPECT_FLOAT_EQ(v[i].color.b, line.color.z());
        EXPECT_FLOAT_EQ(v[i].color.a, 1.0f);
    }
    EXPECT_FLOAT_EQ(drawer.getVertices()[0].position.x, 9.0f);
    EXPECT_TRUE(drawer.isDirty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Physics3DDebugDrawerLineTest,
    mosaic_params::Values(P3DDLineCase{"Red", btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(1, 0, 0)},
                      P3DDLineCase{"Grey", btVector3(-1, 2, -3), btVector3(4, -5, 6), btVector3(0.5f, 0.5f, 0.5f)},
                      P3DDLineCase{"ZeroLength", btVector3(7, 7, 7), btVector3(7, 7, 7), btVector3(0, 1, 0)}),
    [](const ::testing::TestParamInfo<P3DDLineCase>& info) { return info.param.name; });

TEST_F(Physics3DDebugDrawerTest, CapacityGrowsOnceFor300LinesAndIsReusedAfterClear) {
    for (int i = 0; i < 300; ++i) drawer.drawLine(btVector3(float(i), 0, 0), btVector3(float(i), 1, 0), btVector3(1, 1, 1));
    EXPECT_EQ(drawer.getBufferCount(), 600);
    EXPECT_EQ(drawer.getBufferCapacity(), 1024);
    // Every vertex survived the reallocation.
    EXPECT_FLOAT_EQ(drawer.getVertices()[0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(drawer.getVertices()[599].position.x, 299.0f);
    EXPECT_FLOAT_EQ(drawer.getVertices()[599].position.y, 1.0f);

    drawer.clear();
    EXPECT_EQ(drawer.getBufferCount(), 0);
    EXPECT_EQ(drawer.getBufferCapacity(), 1024);
    // An unchanged pointer after the refill proves that clear() keeps the storage and that 600
    // vertices fit without reallocating. Code that holds this pointer must still fetch it again
    // after a growth.
    const V3F_C4F* memory = drawer.getVertices();
    for (int i = 0; i < 300; ++i) drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 1, 1));
    EXPECT_EQ(drawer.getBufferCapacity(), 1024);
    EXPECT_EQ(drawer.getVertices(), memory);

    // Past 1024 it at least doubles again.
    for (int i = 0; i < 300; ++i) drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 1, 1));
    EXPECT_EQ(drawer.getBufferCount(), 1200);
    EXPECT_EQ(drawer.getBufferCapacity(), 2048);
}

// The second end point is the contact point plus the normal times the distance. A distance of 0
// gives a line of no length, which still takes two vertices; a distance of 2 along (0, 0, -1)
// moves z from 3 to 1.
TEST_F(Physics3DDebugDrawerTest, AContactPointIsALineAlongItsNormal) {
    drawer.drawContactPoint(btVector3(1, 2, 3), btVector3(0, 1, 0), 0.0f, 5, btVector3(1, 1, 0));
    drawer.drawContactPoint(btVector3(1, 2, 3), btVector3(0, 0, -1), 2.0f, 0, btVector3(1, 1, 0));
    ASSERT_EQ(drawer.getBufferCount(), 4);
    const V3F_C4F* v = drawer.getVertices();
    EXPECT_FLOAT_EQ(v[0].position.y, 2.0f);
    EXPECT_FLOAT_EQ(v[1].position.x, 1.0f);
    EXPECT_FLOAT_EQ(v[1].position.y, 2.0f);
    EXPECT_FLOAT_EQ(v[1].position.z, 3.0f);
    EXPECT_FLOAT_EQ(v[3].position.z, 1.0f);
    EXPECT_FLOAT_EQ(v[3].color.g, 1.0f);
    EXPECT_FLOAT_EQ(v[3].color.a, 1.0f);
}

TEST_F(Physics3DDebugDrawerTest, TextAndWarningsAreDropped) {
    drawer.reportErrorWarning("warning");
    drawer.draw3dText(btVector3(0, 0, 0), "text");
    EXPECT_EQ(drawer.getBufferCount(), 0);
}

TEST_F(Physics3DDebugDrawerTest, BulletDescribesABoxAsItsTwelveEdges) {
    Physics3DWorldDes des;
    des.isDebugDrawEnabled = true;
    Physics3DWorld* world = Physics3DWorld::create(&des);
    Physics3DRigidBody* box = p3ddMakeBox(0.0f, Vec3(10, 0, 0), Vec3(2, 4, 6));
    world->addPhysics3DObject(box);
    Physics3DDebugDrawer* own = world->getDebugDrawer();
    ASSERT_NE(own, nullptr);
    // Asking Bullet directly fills the list without a renderer, so this test runs without GL.
    world->getBtWorld()->debugDrawWorld();
    // Twelve edges with two ends each make 24 vertices. Each one is a corner, so with the centre
    // at x = 10 its x is 9 or 11, its y is -2 or 2 and its z is -3 or 3.
    ASSERT_EQ(own->getBufferCount(), 24);
    for (int i = 0; i < own->getBufferCount(); ++i) {
        const Vec3& p = own->getVertices()[i].position;
        EXPECT_NEAR(std::abs(p.x - 10.0f), 1.0f, 1e-4f);
        EXPECT_NEAR(std::abs(p.y), 2.0f, 1e-4f);
        EXPECT_NEAR(std::abs(p.z), 3.0f, 1e-4f);
    }
}

TEST_F(Physics3DDebugDrawerTest, ConstraintsAddTheirOwnLines) {
    Physics3DWorldDes des;
    des.isDebugDrawEnabled = true;
    des.gravity = Vec3();
    Physics3DWorld* world = Physics3DWorld::create(&des);
    Physics3DRigidBody* a = p3ddMakeBox(1.0f, Vec3(0, 0, 0), Vec3(1, 1, 1));
    Physics3DRigidBody* b = p3ddMakeBox(1.0f, Vec3(3, 0, 0), Vec3(1, 1, 1));
    world->addPhysics3DObject(a);
    world->addPhysics3DObject(b);
    world->getBtWorld()->debugDrawWorld();
    const int bodiesOnly = world->getDebugDrawer()->getBufferCount();
    EXPECT_EQ(bodiesOnly, 48);

    // Both pivots meet at the same world point, since 0 + 1.5 and 3 - 1.5 are both 1.5, so the
    // joint starts out satisfied.
    auto* joint = Physics3DPointToPointConstraint::create(a, b, Vec3(1.5f, 0, 0), Vec3(-1.5f, 0, 0));
    world->addPhysics3DConstraint(joint, true);
    // Calling debugDrawWorld() directly appends to the list. Without this clear the two boxes
    // would be counted twice, 96 against 48, and the check below would pass even if the joint drew
    // nothing.
    world->getDebugDrawer()->clear();
    world->getBtWorld()->debugDrawWorld();
    EXPECT_GT(world->getDebugDrawer()->getBufferCount(), bodiesOnly);
}

// ---------------------------------------------------------------- drawing through the renderer

class Physics3DDebugDrawerRenderTest : public ::testing::Test {
protected:
    // Without GL this returns early and leaves the renderer null, so each test has to check for GL
    // before touching it.
    void SetUp() override {
        harness = std::make_unique<testing::SceneRenderHarness>(64, 64);
        if (!harness->ok()) return;
        harness->run(Scene::create(), 1);
        renderer = harness->director()->getRenderer();
    }
    void TearDown() override {
        harness.reset();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Renders what is queued into a cleared frame and reads it back.
    std::vector<uint8_t> renderQueued() {
        renderer->clear();
        renderer->render();
        std::vector<uint8_t> pixels(64 * 64 * 4);
        // The pixel lookup assumes rows of exactly 64 * 4 = 256 bytes with no padding between
        // them.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static Rgba at(const std::vector<uint8_t>& pixels, int x, int y) {
        // For example, pixel (32, 10) starts at byte (10 * 64 + 32) * 4 = 2688.
        const size_t i = (size_t(y) * 64 + size_t(x)) * 4;  // GL rows: bottom first
        return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Looks for an exact colour match anywhere from y0 to y1, both included, so a test does not
    // depend on the precise row a line is rasterised to.
    static bool columnHas(const std::vector<uint8_t>& pixels, int x, int y0, int y1, const Rgba& colour) {
        for (int y = y0; y <= y1; ++y)
            if (at(pixels, x, y) == colour) return true;
        return false;
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
    // Borrowed from the harness's director, so it must not be used once the harness is reset.
    Renderer* renderer = nullptr;
};

#define P3DD_REQUIRE_GL() \
    if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine"

TEST_F(Physics3DDebugDrawerRenderTest, OneCommandDrawsTheLinesAndUploadsOnlyWhenTheyChange) {
    P3DD_REQUIRE_GL();
    Physics3DDebugDrawer drawer;
    drawer.drawLine(btVector3(0, 32.5f, 0), btVector3(64, 32.5f, 0), btVector3(1, 0, 0));

    renderer->clearDrawStats();
    drawer.draw(renderer);
    const RenderQueue* queue = renderer->getRenderQueue(0);
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->size(), 1);
    // The queue holds a pointer to the command inside the drawer, so the drawer has to outlive the
    // render that follows.
    EXPECT_EQ((*queue)[0], &drawer.getCustomCommand());
    EXPECT_EQ(drawer.getCustomCommand().getGlobalOrder(), 0.0f);
    EXPECT_FALSE(drawer.getCustomCommand().is3D());

    std::vector<uint8_t> frame = renderQueued();
    EXPECT_EQ(drawer.getUploadCount(), 1u);
    EXPECT_FALSE(drawer.isDirty());
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(renderer->getDrawnVertices(), 2);
    EXPECT_TRUE(columnHas(frame, 32, 30, 34, Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(frame, 32, 10), (Rgba{0, 0, 0, 255}));
    // The depth test must be off both in GL and in the engine's record of the default state. If
    // the two disagreed, later drawing could rely on a state that GL is not in.
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    ASSERT_NE(RenderState::StateBlock::_defaultState, nullptr);
    EXPECT_FALSE(RenderState::StateBlock::_defaultState->getDepthTest());

    // The same lines again: drawn, not uploaded.
    drawer.draw(renderer);
    frame = renderQueued();
    EXPECT_EQ(drawer.getUploadCount(), 1u);
    // The statistics were not reset between the frames, so they add up: two batches of two
    // vertices. The upload count staying at 1 is what shows the vertex buffer was reused.
    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(renderer->getDrawnVertices(), 4);
    EXPECT_TRUE(columnHas(frame, 32, 30, 34, Rgba{255, 0, 0, 255}));

    // New lines: uploaded once more, and the old ones are gone.
    drawer.clear();
    drawer.drawLine(btVector3(0, 10.5f, 0), btVector3(64, 10.5f, 0), btVector3(0, 1, 0));
    drawer.draw(renderer);
    frame = renderQueued();
    EXPECT_EQ(drawer.getUploadCount(), 2u);
    EXPECT_TRUE(columnHas(frame, 32, 8, 12, Rgba{0, 255, 0, 255}));
    EXPECT_FALSE(columnHas(frame, 32, 30, 34, Rgba{255, 0, 0, 255}));
}

TEST_F(Physics3DDebugDrawerRenderTest, AnEmptyFrameIsADrawOfNoVertices) {
    P3DD_REQUIRE_GL();
    Physics3DDebugDrawer drawer;
    // This line is rendered first so that the GPU buffer holds old vertices. If the empty frame
    // reused the old count, the red line would show up again.
    drawer.drawLine(btVector3(0, 32.5f, 0), btVector3(64, 32.5f, 0), btVector3(1, 0, 0));
    drawer.draw(renderer);
    renderQueued();
    drawer.clear();
    renderer->clearDrawStats();
    drawer.draw(renderer);
    const std::vector<uint8_t> frame = renderQueued();
    // An empty list still issues its draw, so the batch count is 1 while the vertex count is 0.
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(renderer->getDrawnVertices(), 0);
    EXPECT_FALSE(columnHas(frame, 32, 30, 34, Rgba{255, 0, 0, 255}));
}

TEST_F(Physics3DDebugDrawerRenderTest, TheWorldQueuesItsLinesOnlyWhileDebugDrawingIsOn) {
    P3DD_REQUIRE_GL();
    Physics3DWorldDes des;
    des.gravity = Vec3();
    Physics3DWorld* world = Physics3DWorld::create(&des);
    // A body that never sleeps is drawn in Bullet's red.
    world->addPhysics3DObject(p3ddMakeBox(1.0f, Vec3(32, 32, 0), Vec3(40, 40, 2), true));

    world->debugDraw(renderer);
    EXPECT_EQ(renderer->getRenderQueue(0)->size(), 0);

    world->setDebugDrawEnable(true);
    world->debugDraw(renderer);
    ASSERT_EQ(renderer->getRenderQueue(0)->size(), 1);
    EXPECT_EQ(world->getDebugDrawer()->getBufferCount(), 24);
    // Reset after queuing but before rendering, so the numbers below cover this one frame.
    renderer->clearDrawStats();
    std::vector<uint8_t> frame = renderQueued();
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(renderer->getDrawnVertices(), 24);
    // The box's lower edge near y = 12, its inside empty.
    EXPECT_TRUE(columnHas(frame, 32, 9, 15, Rgba{255, 0, 0, 255}));
    // The upper edge lies near y = 52; three rows on either side leave room for the box's front
    // and back edges to land apart.
    EXPECT_TRUE(columnHas(frame, 32, 49, 55, Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(frame, 32, 32), (Rgba{0, 0, 0, 255}));

    // Each frame starts from a cleared list: the count does not pile up.
    world->debugDraw(renderer);
    EXPECT_EQ(world->getDebugDrawer()->getBufferCount(), 24);
    // Drains the queue, so that the size of 0 checked below shows that the disabled world queued
    // nothing.
    renderQueued();

    world->setDebugDrawEnable(false);
    world->debugDraw(renderer);
    EXPECT_EQ(renderer->getRenderQueue(0)->size(), 0);
    // With debug drawing off the renderer is not needed, so a null one must be accepted. There is
    // nothing to compare; the call just has to return.
    world->debugDraw(nullptr);
}

// A node that lets the world draw its debug lines while the scene is visited.
class P3DDWorldDebugNode : public Node {
public:
    static P3DDWorldDebugNode* create(Physics3DWorld* world) {
        return initAutoreleased(new (std::nothrow) P3DDWorldDebugNode(world), [](P3DDWorldDebugNode& n) { return n.init(); });
    }
    // The node's transform is ignored because the physics lines are already in world coordinates,
    // so moving this node does not move them.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override { _world->debugDraw(renderer); }

private:
    // The node holds its own reference, balanced in the destructor, so the world stays alive for
    // as long as the node may draw it, even if the autorelease pool is emptied meanwhile.
    explicit P3DDWorldDebugNode(Physics3DWorld* world) : _world(world) { _world->retain(); }
    ~P3DDWorldDebugNode() override { _world->release(); }
    Physics3DWorld* _world;
};

TEST_F(Physics3DDebugDrawerRenderTest, DebugLinesShowInARealFrame) {
    P3DD_REQUIRE_GL();
    Physics3DWorldDes des;
    des.gravity = Vec3();
    des.isDebugDrawEnabled = true;
    Physics3DWorld* world = Physics3DWorld::create(&des);
    world->addPhysics3DObject(p3ddMakeBox(1.0f, Vec3(32, 32, 0), Vec3(40, 40, 2), true));
    Scene* scene = Scene::create();
    scene->addChild(P3DDWorldDebugNode::create(world));
    harness->run(scene, 2);
    // The box's left edge is at x = 32 - 20 = 12, and row 32 crosses it halfway up. The centre
    // pixel must stay black because only the outline is drawn.
    EXPECT_EQ(harness->pixel(12, 32), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness->pixel(32, 32), (Rgba{0, 0, 0, 255}));
    // A lower bound, because a full scene frame may draw more than the box's 24 vertices.
    EXPECT_GE(harness->director()->getRenderer()->getDrawnVertices(), 24);
}

}  // namespace physics3_d_debug_drawer_test
}  // namespace mosaic
