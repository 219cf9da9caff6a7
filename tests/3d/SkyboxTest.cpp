/*
 * Draws sky boxes from six generated face images into a 32 x 32 target and compares the middle
 * pixel with the colour of the face that should be in view. The fixture writes the faces and
 * builds a scene in which camera and sky share one camera flag; the tests then turn, move, tint,
 * retexture or reload and step another frame. A probe subclass runs the drawing callback directly,
 * outside a scene's frame, so that the GL state it leaves and the engine's record of that state
 * can be compared.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <array>
#include <cstdlib>
#include <string>

#include "3d/CubeFaceFixtures.h"
#include "engine/3d/Skybox.h"
#include "engine/3d/TextureCube.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace skybox_test {

using testing::CubeFaceFiles;
using testing::cubeFaceColours;
using testing::Rgba;
using testing::SceneRenderHarness;

// The harness returns pixels as an array of four bytes, so the expected colour is brought into
// that form to be compared as a whole.
Rgba skyboxTestRgba(const Color4B& c) { return Rgba{c.r, c.g, c.b, c.a}; }

// Reaches the command's callback, to look at the GL state it leaves.
class SkyboxTestProbe : public Skybox {
public:
    static SkyboxTestProbe* create() {
        return initAutoreleased(new (std::nothrow) SkyboxTestProbe(), [](SkyboxTestProbe& s) { return s.init(); });
    }
    // Skips the render queue: the callback runs at once with an identity transform, so nothing
    // else touches the GL state between the call and the checks.
    void renderNow() { renderSkybox(Mat4::IDENTITY, 0); }
};

class SkyboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        faces = files.six("face", 8);
        // A face that could not be written comes back as an empty path; stopping here keeps that
        // from looking like a fault of the sky box.
        for (const std::string& f : faces) ASSERT_FALSE(f.empty());
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // The order is that of the cube faces, as the tests below show: index 0 is seen along +X, 3
    // along -Y and 5 along -Z.
    Skybox* makeSkybox() { return Skybox::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]); }

    // A scene whose perspective camera (flag USER1) sees only the sky box.
    Scene* skyScene(Skybox* skybox, Camera** cameraOut) {
        Scene* scene = Scene::create();
        Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
        // Flag and mask must match, here and on the sky box below, or this camera would not draw
        // it.
        camera->setCameraFlag(CameraFlag::USER1);
        scene->addChild(camera);
        skybox->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(skybox);
        if (cameraOut) *cameraOut = camera;
        return scene;
    }

    SceneRenderHarness harness{32, 32};
    CubeFaceFiles files{"skybox"};
    std::array<std::string, 6> faces;
};

// An untouched camera looks along -Z and sees face 5. Moving it must change nothing, while turning
// it must bring up another face.
TEST_F(SkyboxTest, ShowsTheFaceInFrontOfTheCameraWhereverItStands) {
    Skybox* skybox = makeSkybox();
    ASSERT_NE(skybox, nullptr);
    ASSERT_NE(skybox->getTexture(), nullptr);
    Camera* camera = nullptr;
    harness.run(skyScene(skybox, &camera), 2);
    EXPECT_EQ(harness.pixel(16, 16), skyboxTestRgba(cubeFaceColours()[5]));

    camera->setPosition3D(Vec3(400.0f, -250.0f, 900.0f));
    harness.step(1);
    EXPECT_EQ(harness.pixel(16, 16), skyboxTestRgba(cubeFaceColours()[5])) << "moving the camera moved the sky";

    // The target is the camera's own position plus an axis, so the view direction is exactly +X
    // although the camera now stands far from the origin.
    camera->lookAt(camera->getPosition3D() + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
    harness.step(1);
    EXPECT_EQ(harness.pixel(16, 16), skyboxTestRgba(cubeFaceColours()[0]));

    // Looking straight down, the up vector can't be Y as well, since it would be parallel to the
    // view; Z takes its place.
    camera->lookAt(camera->getPosition3D() + Vec3(0.0f, -1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    harness.step(1);
    EXPECT_EQ(harness.pixel(16, 16), skyboxTestRgba(cubeFaceColours()[3]));
}

TEST_F(SkyboxTest, TheNodeColourTintsTheSky) {
    Skybox* skybox = makeSkybox();
    ASSERT_NE(skybox, nullptr);
    skybox->setColor(Color3B(255, 128, 0));
    harness.run(skyScene(skybox, nullptr), 2);
    const Color4B face = cubeFaceColours()[5];
    const Rgba got = harness.pixel(16, 16);
    EXPECT_EQ(got[0], face.r);
    // Green is scaled by 128 / 255, and one step of difference is allowed for rounding. Red at 255
    // and blue at 0 come out exact, so those are compared without tolerance.
    EXPECT_LE(std::abs(int(got[1]) - face.g * 128 / 255), 1) << int(got[1]);
    EXPECT_EQ(got[2], 0);
    EXPECT_EQ(got[3], 255);
}

TEST_F(SkyboxTest, WithoutTextureUntilOneIsSet) {
    Skybox* skybox = Skybox::create();
    ASSERT_NE(skybox, nullptr);
    EXPECT_EQ(skybox->getTexture(), nullptr);
    Scene* scene = skyScene(skybox, nullptr);
    harness.run(scene, 1);  // draws with an unset sampler: no crash
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    TextureCube* cube = TextureCube::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    ASSERT_NE(cube, nullptr);
    skybox->setTexture(cube);
    EXPECT_EQ(skybox->getTexture(), cube);
    harness.step(1);
    EXPECT_EQ(harness.pixel(16, 16), skyboxTestRgba(cubeFaceColours()[5]));

    // Null is accepted as well and takes the texture off again.
    skybox->setTexture(nullptr);
    EXPECT_EQ(skybox->getTexture(), nullptr);
}

// Five good faces are not enough: one missing file makes the whole creation fail.
TEST_F(SkyboxTest, NoSkyboxFromABadFace) {
    EXPECT_EQ(Skybox::create(faces[0], faces[1], files.dir() + "missing.png", faces[3], faces[4], faces[5]), nullptr);
}

TEST_F(SkyboxTest, LeavesDepthLessOrEqualCullingOnAndBlendingOff) {
    harness.run(Scene::create(), 1);
    SkyboxTestProbe* skybox = SkyboxTestProbe::create();
    ASSERT_NE(skybox, nullptr);
    TextureCube* cube = TextureCube::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    ASSERT_NE(cube, nullptr);
    skybox->setTexture(cube);

    // Depth test, depth function, culling and blending are set against what is expected below, so
    // a state the draw forgot to set would show.
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    GL::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Renderer* renderer = harness.director()->getRenderer();
    // The counters start from zero, so the one batch and eight vertices checked below belong to
    // the direct draw; eight are the corners of a cube.
    renderer->clearDrawStats();

    glViewport(0, 0, harness.width(), harness.height());
    glClear(GL_COLOR_BUFFER_BIT);
    skybox->renderNow();

    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_FALSE) << "depth writing is not the sky box's business";

    // The engine's default state block has to agree with what GL reports, because later draws
    // decide from it which states they still need to set.
    RenderState::StateBlock* block = RenderState::StateBlock::_defaultState;
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->getDepthTest());
    EXPECT_EQ(block->getDepthFunction(), static_cast<GLenum>(GL_LEQUAL));
    EXPECT_TRUE(block->getCullFace());
    EXPECT_FALSE(block->getBlend());

    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(renderer->getDrawnVertices(), 8);
    // Outside a camera pass the sky is looked up unturned: straight down -Z.
    Rgba centre{0, 0, 0, 0};
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre.data());
    EXPECT_EQ(centre, skyboxTestRgba(cubeFaceColours()[5]));
    // Depth writing was turned off above, and a depth clear obeys that mask too, so it is turned
    // on again.
    glDepthMask(GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A frame is drawn before the reload, so the second frame shows that drawing goes on with the
// replaced buffers.
TEST_F(SkyboxTest, ReloadMakesNewBuffersThatStillDraw) {
    Skybox* skybox = makeSkybox();
    ASSERT_NE(skybox, nullptr);
    harness.run(skyScene(skybox, nullptr), 1);
    skybox->reload();
    harness.step(1);
    EXPECT_EQ(harness.pixel(16, 16), skyboxTestRgba(cubeFaceColours()[5]));
}

}  // namespace skybox_test
}  // namespace mosaic
