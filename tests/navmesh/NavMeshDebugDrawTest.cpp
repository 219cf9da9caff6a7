/*
 * Tests the recorder that turns begin, vertex and end calls into coloured vertices and primitives,
 * and the navigation mesh that fills it. The first tests call the recorder directly and read back
 * its two lists, in which a primitive is a start and end index into one shared vertex array. The
 * fixture tests load a small mesh from files, call debugDraw on it and search the recorded
 * vertices by colour and position. The last test draws recorded shapes inside a real scene and
 * checks pixels and draw statistics. Recording and queuing are separate steps, so most tests look
 * at the lists or the queue without rendering a frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/navmesh/MeshProcess.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/navmesh/NavMeshDebugDraw.h"
#include "engine/navmesh/NavMeshObstacle.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/navmesh/NavMeshFixture.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace nav_mesh_debug_draw_test {

namespace fx = navmesh_fixture;

// Counts what waits in render queue 0 only. A missing queue counts as zero, so an expected 0 also
// passes when that queue does not exist.
size_t debugDrawQueuedCommands(const Renderer& renderer) {
    const RenderQueue* q = renderer.getRenderQueue(0);
    return q ? static_cast<size_t>(q->size()) : 0;
}

TEST(NavMeshDebugDrawerTest, LinesPrimitiveKeepsItsVerticesSizeAndDepthMask) {
    NavMeshDebugDraw dd;
    EXPECT_TRUE(dd.getCurrentDepthMask());
    // The mask is sampled by begin, not by vertex or end. It is false at begin and true while the
    // vertices arrive, and the stored primitive must still say false.
    dd.depthMask(false);
    dd.begin(DU_DRAW_LINES, 3.0f);
    dd.depthMask(true);  // only primitives begun afterwards see this
    for (int i = 0; i < 4; ++i) dd.vertex(float(i), 0.0f, 0.0f, 0xff0000ffu);
    dd.end();
    ASSERT_EQ(dd.getPrimitives().size(), 1u);
    const NavMeshDebugDraw::Primitive& p = *dd.getPrimitives()[0];
    EXPECT_EQ(p.type, static_cast<uint32_t>(GL_LINES));
    EXPECT_EQ(p.start, 0);
    // The end index is exclusive: four vertices from start 0 give end 4.
    EXPECT_EQ(p.end, 4);
    EXPECT_FLOAT_EQ(p.size, 3.0f);
    EXPECT_FALSE(p.depthMask);
    ASSERT_EQ(dd.getVertices().size(), 4u);
    EXPECT_FLOAT_EQ(dd.getVertices()[3].position.x, 3.0f);
    EXPECT_TRUE(dd.isDirty());
}

// A packed colour and the four channels expected from it. Alpha is the top byte and red the
// lowest, so 0x800000dc gives red 0xdc = 220 and alpha 0x80 = 128, each divided by 255.
struct DebugDrawColorCase {
    unsigned int color;
    float r, g, b, a;
};

class NavMeshDebugDrawColorTest : public ::testing::TestWithParam<DebugDrawColorCase> {};

TEST_P(NavMeshDebugDrawColorTest, RedIsTheLowestByte) {
    NavMeshDebugDraw dd;
    dd.begin(DU_DRAW_TRIS);
    const float pos[3] = {1, 2, 3};
    dd.vertex(pos, GetParam().color);
    dd.end();
    // One vertex does not make a triangle, yet it is stored: the recorder does not trim incomplete
    // shapes.
    ASSERT_EQ(dd.getVertices().size(), 1u);
    const V3F_C4F& v = dd.getVertices()[0];
    EXPECT_FLOAT_EQ(v.position.y, 2.0f);
    EXPECT_FLOAT_EQ(v.color.r, GetParam().r);
    EXPECT_FLOAT_EQ(v.color.g, GetParam().g);
    EXPECT_FLOAT_EQ(v.color.b, GetParam().b);
    EXPECT_FLOAT_EQ(v.color.a, GetParam().a);
}

// The last case gives each channel a different value, so swapping red and blue would fail it: 0x30
// must land in red and 0x10 in blue.
INSTANTIATE_TEST_SUITE_P(Cases, NavMeshDebugDrawColorTest,
                         mosaic_params::Values(DebugDrawColorCase{0x40000000u, 0, 0, 0, 64 / 255.0f},
                                           DebugDrawColorCase{0x800000dcu, 220 / 255.0f, 0, 0, 128 / 255.0f},
                                           DebugDrawColorCase{0xff102030u, 0x30 / 255.0f, 0x20 / 255.0f,
                                                              0x10 / 255.0f, 1.0f}));

TEST(NavMeshDebugDrawerTest, StrayCallsAreIgnored) {
    NavMeshDebugDraw dd;
    dd.vertex(1, 2, 3, 0xffffffffu);  // no open primitive
    dd.end();
    EXPECT_TRUE(dd.getVertices().empty());
    EXPECT_TRUE(dd.getPrimitives().empty());

    dd.begin(DU_DRAW_LINES, 2.0f);
    // The second begin must neither replace the open primitive nor start another, so the type and
    // size checked below are those of the first call.
    dd.begin(DU_DRAW_TRIS, 5.0f);  // one is open already
    dd.vertex(0, 0, 0, 0u);
    const float pos[3] = {0, 0, 0};
    const float uv[2] = {0, 0};
    dd.vertex(pos, 0u, uv);  // textured forms add nothing
    dd.vertex(0, 0, 0, 0u, 0.5f, 0.5f);
    dd.texture(true);
    dd.end();
    ASSERT_EQ(dd.getPrimitives().size(), 1u);
    EXPECT_EQ(dd.getPrimitives()[0]->type, static_cast<uint32_t>(GL_LINES));
    EXPECT_FLOAT_EQ(dd.getPrimitives()[0]->size, 2.0f);
    EXPECT_EQ(dd.getVertices().size(), 1u);
}

// Both kinds get type 0, but their vertices still take up room in the shared array. That is why
// the points primitive starts at 4, right after the four quad vertices.
TEST(NavMeshDebugDrawerTest, QuadsAndPointsAreStoredAsUndrawnKinds) {
    NavMeshDebugDraw dd;
    dd.begin(DU_DRAW_QUADS);
    for (int i = 0; i < 4; ++i) dd.vertex(0, 0, float(i), 0u);
    dd.end();
    dd.begin(DU_DRAW_POINTS, 4.0f);
    dd.vertex(0, 0, 0, 0u);
    dd.end();
    ASSERT_EQ(dd.getPrimitives().size(), 2u);
    EXPECT_EQ(dd.getPrimitives()[0]->type, 0u);
    EXPECT_EQ(dd.getPrimitives()[1]->type, 0u);
    EXPECT_EQ(dd.getPrimitives()[1]->start, 4);
    EXPECT_EQ(dd.getVertices().size(), 5u);

    dd.clear();
    EXPECT_TRUE(dd.getVertices().empty());
    EXPECT_TRUE(dd.getPrimitives().empty());
}

TEST(NavMeshDebugDrawerTest, VertexCountStopsAtTheSixteenBitLimit) {
    NavMeshDebugDraw dd;
    dd.begin(DU_DRAW_LINES);
    // 65535 is the largest 16-bit value. Of the 70000 vertices offered, the last 4465 are dropped,
    // and the primitive's end index must stop at the same count.
    for (int i = 0; i < 70000; ++i) dd.vertex(0, 0, 0, 0u);
    dd.end();
    EXPECT_EQ(dd.getVertices().size(), 65535u);
    EXPECT_EQ(dd.getPrimitives()[0]->end, 65535);
}

TEST(NavMeshDebugDrawerTest, DrawQueuesOneThreeDCommand) {
    NavMeshDebugDraw dd;
    Renderer renderer;
    // Nothing has been recorded, and one command is queued all the same: draw does not skip an
    // empty drawer.
    dd.draw(&renderer);
    EXPECT_EQ(debugDrawQueuedCommands(renderer), 1u);
    EXPECT_TRUE(dd.getCustomCommand().is3D());
    EXPECT_TRUE(dd.getCustomCommand().isTransparent());
    EXPECT_FLOAT_EQ(dd.getCustomCommand().getGlobalOrder(), 0.0f);
    renderer.clean();
    dd.draw(nullptr);  // no renderer: nothing to queue on
}

// A loaded 1 × 1 mesh with an off-mesh connection, for NavMesh::debugDraw.
class NavMeshDebugDrawTest : public ::testing::Test {
protected:
    // Writes the mesh and its connection list to files, since NavMesh::create takes paths. In each
    // "c" line come the two end points, the radius 0.5, then the direction flag: 1 makes the first
    // link two-way, 0 makes the second one-way. The arrow head checks further down depend on these
    // flags and end points.
    void SetUp() override {
        fx::NavMeshFixtureData data;
        ASSERT_TRUE(fx::buildNavMeshFixture(1, 1, data));
        _navPath = fx::fixturePath("debug.bin");
        _geomPath = fx::fixturePath("debug.gset");
        fx::writeFixtureFile(_navPath, data.serialize());
        fx::writeFixtureFile(_geomPath, std::string("c 2 0 2  7 0 7 0.5 1 1 1\nc 2 0 7  7 0 2 0.5 0 1 1\n"));
        _mesh = NavMesh::create(_navPath, _geomPath);
        ASSERT_NE(_mesh, nullptr);
        // This reference keeps the mesh alive for the whole test whatever the pool does, and is
        // paired with the release in TearDown.
        _mesh->retain();
    }
    // Runs even when an assertion in SetUp has failed, so _mesh may still be null here. The
    // fixture's own reference goes first, then whatever the pool holds, and the files are removed
    // last.
    void TearDown() override {
        if (_mesh) _mesh->release();
        _pool.clear();
        std::remove(_navPath.c_str());
        std::remove(_geomPath.c_str());
    }

    AutoreleasePool _pool{"navmesh-debug"};
    NavMesh* _mesh = nullptr;
    std::string _navPath;
    std::string _geomPath;
};

TEST_F(NavMeshDebugDrawTest, OffDrawsAndClearsNothing) {
    Renderer renderer;
    NavMeshDebugDraw& dd = _mesh->getDebugDrawer();
    // The hand-made vertex is a marker: if a disabled debugDraw cleared the drawer, the count of 1
    // below would fail.
    dd.begin(DU_DRAW_LINES);
    dd.vertex(0, 0, 0, 0u);
    dd.end();
    _mesh->debugDraw(&renderer);
    EXPECT_EQ(debugDrawQueuedCommands(renderer), 0u);
    EXPECT_EQ(dd.getVertices().size(), 1u);
}

TEST_F(NavMeshDebugDrawTest, OnQueuesOneCommandWithTheMeshConnectionsAndMembers) {
    NavMeshAgent* agent = NavMeshAgent::create(NavMeshAgentParam());
    _mesh->addNavMeshAgent(agent);
    NavMeshObstacle* obstacle = NavMeshObstacle::create(1.0f, 2.0f);
    _mesh->addNavMeshObstacle(obstacle);

    Renderer renderer;
    _mesh->setDebugDrawEnable(true);
    EXPECT_TRUE(_mesh->isDebugDrawEnabled());
    _mesh->debugDraw(&renderer);
    EXPECT_EQ(debugDrawQueuedCommands(renderer), 1u);
    NavMeshDebugDraw& dd = _mesh->getDebugDrawer();
    EXPECT_FALSE(dd.getVertices().empty());
    bool triangles = false;
    for (const auto* p : dd.getPrimitives()) triangles |= p->type == GL_TRIANGLES;
    EXPECT_TRUE(triangles);  // the mesh polygons (and the filled cylinders)
    // Looks for an exact colour among the vertices recorded at the time of the call, so the same
    // lambda serves again after a redraw. Channels are compared with ==, which works only while
    // the drawer also computes byte / 255.0f.
    auto hasColor = [&](unsigned int col) {
        const float r = (col & 0xff) / 255.0f, g = ((col >> 8) & 0xff) / 255.0f;
        const float b = ((col >> 16) & 0xff) / 255.0f, a = (col >> 24) / 255.0f;
        for (const V3F_C4F& v : dd.getVertices())
            if (v.color.r == r && v.color.g == g && v.color.b == b && v.color.a == a) return true;
        return false;
    };
    // The obstacle is still being processed; the agent stands with no target.
    EXPECT_TRUE(hasColor(0x8000ffffu));
    // duDarkenCol halves red, green and blue and keeps alpha, so 0x8000ffff becomes 0x80007f7f.
    EXPECT_TRUE(hasColor(duDarkenCol(0x8000ffffu)));
    EXPECT_TRUE(hasColor(0x20000000u));
    EXPECT_TRUE(hasColor(0x80dcdcdcu));
    EXPECT_TRUE(hasColor(0xc0dcdcdcu));
    EXPECT_TRUE(hasColor(0xa0000000u));
    // After the step the obstacle is processed and drawn so.
    for (int i = 0; i < 4; ++i) _mesh->update(0.1f);
    // Empties the queue of the first draw's command before the same drawer is queued again.
    renderer.clean();
    _mesh->debugDraw(&renderer);
    EXPECT_TRUE(hasColor(0xc000c0ffu));
    // The old colour must be gone as well, which shows both that the obstacle changed state and
    // that the earlier picture was discarded.
    EXPECT_FALSE(hasColor(0x8000ffffu));
    // The picture is left with depth writing back on.
    EXPECT_TRUE(dd.getCurrentDepthMask());

    // The connections are the last primitive: posts, two circles and an arc
    // each, in the connection colour.
    const NavMeshDebugDraw::Primitive& last = *dd.getPrimitives().back();
    EXPECT_EQ(last.type, static_cast<uint32_t>(GL_LINES));
    EXPECT_FLOAT_EQ(last.size, 2.0f);
    const V3F_C4F& post = dd.getVertices()[last.start];
    EXPECT_FLOAT_EQ(post.position.x, 2.0f);
    EXPECT_FLOAT_EQ(post.color.a, 64 / 255.0f);
    // The first two vertices of the primitive form one post, whose second vertex is at height 0.2.
    EXPECT_FLOAT_EQ(dd.getVertices()[last.start + 1].position.y, 0.2f);
    // Arc vertices (colour 0xc08000c0) near a point: the arc's own end plus
    // any arrow head there.
    auto arcVerticesNear = [&](float x, float z) {
        int n = 0;
        for (int i = last.start; i < last.end; ++i) {
            const V3F_C4F& v = dd.getVertices()[i];
            // 0xc08000c0 unpacks to red 0xc0 and blue 0x80; these two channels are enough to pick
            // out the arcs here.
            if (v.color.r != 0xc0 / 255.0f || v.color.b != 0x80 / 255.0f) continue;
            const float dx = v.position.x - x, dz = v.position.z - z;
            // Distance is measured on the ground plane, ignoring height. The two arcs cross at
            // (4.5, 4.5), about 3.5 from every end point, so neither adds vertices near the
            // other's ends.
            if (dx * dx + dz * dz < 0.8f * 0.8f) ++n;
        }
        return n;
    };
    // Both links are equally long; the two-way one (from (2, 2)) has a head
    // at its start, the one-way one (from (2, 7)) only at its end.
    EXPECT_GT(arcVerticesNear(2, 2), arcVerticesNear(2, 7));
    // Both links run 5 by 5 units and both have a head at their far end, so the counts must match
    // exactly. Moving one end point in SetUp would break this equality.
    EXPECT_EQ(arcVerticesNear(7, 7), arcVerticesNear(7, 2));
    EXPECT_GT(arcVerticesNear(7, 2), arcVerticesNear(2, 7));

    // Rebuilt from scratch each frame, not accumulated.
    const size_t vertices = dd.getVertices().size();
    renderer.clean();
    // No update runs in between, so the same scene must give the same vertex count. The lists are
    // rebuilt here, so treat last, post and arcVerticesNear as stale from this point on.
    _mesh->debugDraw(&renderer);
    EXPECT_EQ(dd.getVertices().size(), vertices);
    renderer.clean();
}

TEST(NavMeshDebugDrawEmptyTest, UnloadedMeshDrawsNothing) {
    // Created with new, so the test owns the first reference and gives it up with release. Debug
    // drawing is switched on, which leaves the absence of loaded data as the reason nothing is
    // queued.
    NavMesh* mesh = new NavMesh();
    Renderer renderer;
    mesh->setDebugDrawEnable(true);
    mesh->debugDraw(&renderer);
    mesh->debugDraw(nullptr);
    EXPECT_EQ(debugDrawQueuedCommands(renderer), 0u);
    mesh->release();
}

// Draws a debug drawer's contents from inside a scene's visit, as the scene
// does for its navigation debug camera.
class NavMeshDebugDrawTestNode : public Node {
public:
    // May be left empty, in which case draw does nothing; calling an empty std::function would
    // throw.
    std::function<void(Renderer*)> onDraw;
    void draw(Renderer* renderer, const Mat4& /*transform*/, uint32_t /*flags*/) override {
        if (onDraw) onDraw(renderer);
    }
};

TEST(NavMeshDebugDrawRenderTest, TrianglesAndLinesReachTheFrameAndTheStatistics) {
    testing::SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    NavMeshDebugDraw dd;
    // A red triangle over the lower-left half of the view (world units are
    // points of the 64 × 64 design), facing the camera; a point and a quad
    // that must not be drawn; a green line across the top.
    dd.begin(DU_DRAW_TRIS);
    // The slanted edge is x + y = 64. Pixel (8, 8) lies inside it, while (50, 50) and (32, 60) lie
    // outside, so the triangle cannot colour the spots used to test the point and the line.
    dd.vertex(0, 0, 0, 0xff0000ffu);
    dd.vertex(64, 0, 0, 0xff0000ffu);
    dd.vertex(0, 64, 0, 0xff0000ffu);
    dd.end();
    dd.begin(DU_DRAW_POINTS, 10.0f);
    dd.vertex(50, 50, 0, 0xffffffffu);
    dd.end();
    dd.begin(DU_DRAW_LINES, 3.0f);
    dd.vertex(0, 60, 0, 0xff00ff00u);
    dd.vertex(64, 60, 0, 0xff00ff00u);
    dd.end();

    auto* node = new NavMeshDebugDrawTestNode();
    // The drawer is captured by reference, so it has to outlive every frame that draws this node.
    node->onDraw = [&dd](Renderer* r) { dd.draw(r); };
    // Hands the creating reference to the pool; the scene holds the node once it is added as a
    // child.
    node->autorelease();
    Scene* scene = Scene::create();
    scene->addChild(node);
    harness.run(scene, 2);

    const testing::Rgba red = harness.pixel(8, 8);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 50);
    const testing::Rgba green = harness.pixel(32, 60);
    EXPECT_GT(green[1], 200);
    EXPECT_LT(green[0], 50);
    // The white point is never drawn.
    const testing::Rgba dark = harness.pixel(50, 50);
    EXPECT_LT(dark[0], 50);
    // Recording marks the drawer dirty, as the first test shows; getting its contents into a frame
    // clears the mark.
    EXPECT_FALSE(dd.isDirty());
    // Two draw calls (triangles and lines), 3 + 2 vertices, this frame.
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 2);
    // Six vertices were recorded, but the one belonging to the point is not counted: 3 for the
    // triangle plus 2 for the line.
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnVertices(), 5);
}

}  // namespace nav_mesh_debug_draw_test
}  // namespace mosaic
