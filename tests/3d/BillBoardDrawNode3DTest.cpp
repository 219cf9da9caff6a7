/*
 * Renders billboards and 3D line nodes into a 32 by 32 target and judges them by pixels and
 * counters. The billboard tests make a small green image, place it at the origin in front of a
 * perspective camera and ask whether the centre pixel turns green. They also check that a mesh too
 * large for one draw is refused and the earlier one kept. The line tests follow the growth of the
 * vertex buffer, then draw one line and inspect the pixels and the depth test state left behind.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/3d/BillBoard.h"
#include "engine/3d/DrawNode3D.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/SceneRenderHarness.h"

namespace billboard_drawnode3d_test {

using namespace mosaic;

class BillBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        // The image is made by an external program, so a machine without it skips these tests
        // instead of failing them.
        if (std::system("convert -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert is missing";
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/billboard-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
        green = dir + "green.png";
        // PNG24 makes ImageMagick write plain 24-bit colour, not a palette or an alpha channel.
        ASSERT_EQ(std::system(("convert -size 8x8 xc:'rgb(20,220,20)' PNG24:" + green).c_str()), 0);
    }
    void TearDown() override {
        // Clearing the pool first lets the autoreleased scenes and sprites go before the texture
        // cache is emptied. The image files go last.
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (TextureCache* cache = Director::getInstance()->getTextureCache()) cache->removeAllTextures();
        std::filesystem::remove_all(dir);
    }
    // A perspective camera at `eye` looking at the origin.
    Scene* sceneWith(Node* content, const Vec3& eye) {
        Scene* scene = Scene::create();
        Camera* camera = Camera::createPerspective(60.0f, 1.0f, 0.5f, 100.0f);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(eye);
        camera->lookAt(Vec3(0, 0, 0), Vec3(0, 1, 0));
        scene->addChild(camera);
        // The content takes the same flag as the new camera, so it is seen through that camera and
        // not through one with a different flag.
        content->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(content);
        return scene;
    }
    bool centreIsGreen() {
        // The image is (20, 220, 20). The limits leave room for rounding, while a black background
        // fails on green and a white pixel fails on red.
        const mosaic::testing::Rgba c = harness.pixel(16, 16);
        return c[1] > 150 && c[0] < 80;
    }
    mosaic::testing::SceneRenderHarness harness{32, 32};
    std::string dir;
    std::string green;
};

TEST_F(BillBoardTest, FacesACameraThatLooksFromTheSide) {
    // Seen edge-on from +x, a plain sprite in the xy plane shows nothing...
    Sprite* flat = Sprite::create(green);
    ASSERT_NE(flat, nullptr);
    flat->setScale(0.5f);
    // The camera sits on the x axis and looks along the plane of the sprite, which therefore has
    // no visible area. This half shows that the green in the second half comes from the turning.
    harness.run(sceneWith(flat, Vec3(10, 0, 0)), 2);
    EXPECT_FALSE(centreIsGreen());
    // ...while a billboard turns its face to the camera.
    BillBoard* board = BillBoard::create(green);
    ASSERT_NE(board, nullptr);
    board->setScale(0.5f);
    harness.run(sceneWith(board, Vec3(10, 0, 0)), 2);
    EXPECT_TRUE(centreIsGreen());
}

TEST_F(BillBoardTest, PlaneOrientedModeFacesTheViewDirection) {
    // Created in the other mode on purpose, so that getMode() proves the change made by setMode().
    BillBoard* board = BillBoard::create(green, BillBoard::Mode::VIEW_POINT_ORIENTED);
    ASSERT_NE(board, nullptr);
    board->setMode(BillBoard::Mode::VIEW_PLANE_ORIENTED);
    EXPECT_EQ(board->getMode(), BillBoard::Mode::VIEW_PLANE_ORIENTED);
    board->setScale(0.5f);
    // The camera is 10 units away, above and in front of the board, so the view direction is
    // tilted and not along an axis.
    harness.run(sceneWith(board, Vec3(0, 6, 8)), 2);
    EXPECT_TRUE(centreIsGreen());
}

// A mesh larger than one draw takes is refused where the sprite takes it,
// with a message; the billboard keeps the quad it had and still draws.
TEST_F(BillBoardTest, AMeshBeyondOneDrawIsRefusedWhereItIsGiven) {
    BillBoard* board = BillBoard::create(green);
    ASSERT_NE(board, nullptr);
    // One vertex more than VBO_SIZE, which makes the 65537 that the messages below must name. The
    // zero indices are all valid, so the vertex count is what is wrong with this mesh.
    std::vector<V3F_C4B_T2F> vertices(size_t(Renderer::VBO_SIZE) + 1);
    std::vector<unsigned short> indices(size_t(Renderer::VBO_SIZE / 2) * 3, 0);
    PolygonInfo huge;
    // The vectors own the arrays, so the polygon must not free them.
    huge.ownsMesh = false;
    huge.imageFile = green;
    huge.setRect(Rect(0, 0, 8, 8));
    huge.setTriangles({vertices.data(), indices.data(), int(vertices.size()), int(indices.size())});
    const int before = board->getPolygonInfo().meshTriangles.vertCount;

    ::testing::internal::CaptureStdout();
    // Two ways in are tried: replacing the polygon of an existing sprite and creating a sprite
    // from it. Each has its own message, and creation gives null.
    board->setPolygonInfo(huge);
    EXPECT_EQ(Sprite::create(huge), nullptr);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("setPolygonInfo: a polygon of 65537 vertices"), std::string::npos) << printed;
    EXPECT_NE(printed.find("initWithPolygon: a polygon of 65537 vertices"), std::string::npos) << printed;
    EXPECT_EQ(board->getPolygonInfo().meshTriangles.vertCount, before);
    board->setScale(0.5f);
    harness.run(sceneWith(board, Vec3(10, 0, 0)), 2);
    EXPECT_TRUE(centreIsGreen());

    // At the limit the mesh is taken.
    huge.setTriangles({vertices.data(), indices.data(), Renderer::VBO_SIZE, int(indices.size())});
    board->setPolygonInfo(huge);
    EXPECT_EQ(board->getPolygonInfo().meshTriangles.vertCount, Renderer::VBO_SIZE);
}

TEST_F(BillBoardTest, MissingFileGivesNull) { EXPECT_EQ(BillBoard::create(dir + "missing.png"), nullptr); }

class DrawNode3DTest : public ::testing::Test {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    mosaic::testing::SceneRenderHarness harness{32, 32};
};

TEST_F(DrawNode3DTest, CapacityDoublesAtThe257thLine) {
    // The capacity counts vertices and a line takes two: 256 lines fill the 512, and the 257th
    // needs 514, so the buffer doubles to 1024.
    DrawNode3D* node = DrawNode3D::create();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getCapacity(), 512);
    for (int i = 0; i < 256; ++i) node->drawLine(Vec3(0, 0, 0), Vec3(1, 1, 1), Color4F(1, 0, 0, 1));
    EXPECT_EQ(node->getCapacity(), 512);
    node->drawLine(Vec3(0, 0, 0), Vec3(1, 1, 1), Color4F(1, 0, 0, 1));
    EXPECT_EQ(node->getCapacity(), 1024);
    EXPECT_EQ(node->getVertexCount(), 514);
    node->clear();
    EXPECT_EQ(node->getVertexCount(), 0);
    // clear() resets the count but keeps the larger buffer for the next lines.
    EXPECT_EQ(node->getCapacity(), 1024);
    AABB box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    Vec3 corners[8];
    box.getCorners(corners);
    node->drawCube(corners, Color4F(0, 1, 0, 1));
    // A cube has 12 edges of two vertices each.
    EXPECT_EQ(node->getVertexCount(), 24);
}

TEST_F(DrawNode3DTest, LinesAreDrawnAndDepthTestingEndsOff) {
    DrawNode3D* node = DrawNode3D::create();
    ASSERT_NE(node, nullptr);
    // A horizontal line across the middle of the 2D camera's view.
    const Size win = harness.director()->getWinSize();
    node->drawLine(Vec3(0, win.height / 2, 0), Vec3(win.width, win.height / 2, 0), Color4F(1, 1, 1, 1));
    Scene* scene = Scene::create();
    scene->addChild(node);
    harness.run(scene, 2);
    bool lit = false;
    // The middle of the view falls on the border between two pixel rows, so any of the four rows
    // around it may hold the line.
    for (int y = 14; y <= 17; ++y) lit = lit || harness.pixel(16, y)[0] > 200;
    EXPECT_TRUE(lit);
    EXPECT_EQ(harness.pixel(16, 3), (mosaic::testing::Rgba{0, 0, 0, 255}));
    // Depth testing is switched on by hand and onDraw() called directly, to see that it ends off
    // even when it was on before the call.
    glEnable(GL_DEPTH_TEST);
    node->onDraw(Mat4::IDENTITY, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

}  // namespace billboard_drawnode3d_test
