/*
 * Draws a cube-map sky with a real GL context and reads pixels back to see which face appears. The
 * six face images have a colour each, so the centre pixel tells where the camera looks. Some tests
 * go through the director with a camera in a scene; others run an empty scene for one frame and
 * then call the brush directly, which lets them set up GL state first and inspect it afterwards.
 * Besides the picture, they cover validity, sampling, rebuilding the cube, the draw counts, and
 * drawing with and without vertex array objects.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <array>
#include <cmath>
#include <string>

#include "3d/CubeFaceFixtures.h"
#include "engine/3d/TextureCube.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBackgroundSkyBoxBrush.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace camera_sky_box_brush_test {

using testing::CubeFaceFiles;
using testing::cubeFaceColours;
using testing::Rgba;
using testing::SceneRenderHarness;

Rgba skyBrushTestRgba(const Color4B& c) { return Rgba{c.r, c.g, c.b, c.a}; }

// The face a direction falls on: the cube-map rule of the largest component.
int skyBrushTestFaceOf(const Vec3& d) {
    // Faces are numbered +X, -X, +Y, -Y, +Z, -Z from 0 to 5, the order in which the brush takes
    // its images. For (0.1, -0.9, 0.3) the y part is largest and negative, which gives 3. On a tie
    // x wins over y, and y over z.
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az) return d.x > 0 ? 0 : 1;
    if (ay >= az) return d.y > 0 ? 2 : 3;
    return d.z > 0 ? 4 : 5;
}

// The centre pixel of what is drawn now (not the harness's last frame).
Rgba skyBrushTestCentre(const SceneRenderHarness& harness) {
    Rgba out{0, 0, 0, 0};
    // Rows are packed without padding, whatever alignment earlier code has left set.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(harness.width() / 2, harness.height() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

class CameraSkyBoxBrushTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        faces = files.six("face", 8);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // empty path.
        for (const std::string& f : faces) ASSERT_FALSE(f.empty());
    }
    // TearDown runs before the fixture's members are destroyed, so what the pool releases here can
    // still use the harness's GL context.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    CameraBackgroundSkyBoxBrush* makeBrush() {
        // Gives null when a face cannot be loaded, which is why several tests assert on the result
        // before using it.
        return CameraBackgroundBrush::createSkyboxBrush(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    }

    // A perspective camera of its own flag in a scene, drawing the sky.
    Camera* addSkyCamera(Scene* scene, CameraBackgroundBrush* brush) {
        // The aspect ratio of 1 matches the square 32 by 32 target.
        Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setBackgroundBrush(brush);
        scene->addChild(camera);
        return camera;
    }

    // Draws the brush directly, as a camera pass does, into a cleared frame.
    void drawDirect(CameraBackgroundBrush* brush, Camera* camera) {
        glViewport(0, 0, harness.width(), harness.height());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // glClear obeys the depth write mask: when a test has turned depth writes off, the old
        // depth values survive this call, and the sky has to appear over them all the same.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        brush->drawBackground(camera);
    }

    SceneRenderHarness harness{32, 32};
    CubeFaceFiles files{"sky-brush"};
    std::array<std::string, 6> faces;
};

// The direction is relative to the camera, not a target point. The up vector must not be parallel
// to it, so the two vertical views use an up vector along Z. The last field is the expected index
// into the face colours.
struct SkyBrushViewCase {
    const char* name;
    Vec3 position;
    Vec3 direction;
    Vec3 up;
    int face;
};

// GoogleTest finds this by argument lookup and prints the case's name in reports instead of its
// raw bytes.
void PrintTo(const SkyBrushViewCase& c, std::ostream* out) { *out << c.name; }

class CameraSkyBoxBrushView : public CameraSkyBoxBrushTest, public ::testing::WithParamInterface<SkyBrushViewCase> {};

// Through the real director: the centre of the frame shows the face the
// camera looks at, wherever the camera stands.
TEST_P(CameraSkyBoxBrushView, CentreShowsTheFaceLookedAt) {
    const SkyBrushViewCase& c = GetParam();
    Scene* scene = Scene::create();
    Camera* camera = addSkyCamera(scene, makeBrush());
    camera->setPosition3D(c.position);
    // Adding the position turns the direction into a target point. From (500, -300, 800) looking
    // along -Z the target is (500, -300, 799), so the view is exactly the one from the origin and
    // must show the same face: a sky does not shift as the camera moves.
    camera->lookAt(c.position + c.direction, c.up);
    harness.run(scene, 2);
    EXPECT_EQ(harness.pixel(16, 16), skyBrushTestRgba(cubeFaceColours()[c.face]));
}

// Covers the six faces once, and -Z a second time from far away. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    CameraSkyBoxBrush, CameraSkyBoxBrushView,
    mosaic_params::Values(SkyBrushViewCase{"minusZ", Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0), 5},
                      SkyBrushViewCase{"minusZFarAway", Vec3(500, -300, 800), Vec3(0, 0, -1), Vec3(0, 1, 0), 5},
                      SkyBrushViewCase{"plusZ", Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 4},
                      SkyBrushViewCase{"minusX", Vec3(3, 2, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0), 1},
                      SkyBrushViewCase{"plusX", Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), 0},
                      SkyBrushViewCase{"plusY", Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1), 2},
                      SkyBrushViewCase{"minusY", Vec3(0, -7, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), 3}),
    [](const ::testing::TestParamInfo<SkyBrushViewCase>& info) { return std::string(info.param.name); });

TEST_F(CameraSkyBoxBrushTest, TurningTheCameraShowsAnotherFace) {
    Scene* scene = Scene::create();
    Camera* camera = addSkyCamera(scene, makeBrush());
    harness.run(scene, 2);
    // An unrotated camera looks along -Z, which is face 5.
    EXPECT_EQ(harness.pixel(16, 16), skyBrushTestRgba(cubeFaceColours()[5]));

    camera->setRotation3D(Vec3(0.0f, 90.0f, 0.0f));
    harness.step(1);
    // The camera looks along the -Z axis of its own world transform.
    const Mat4 world = camera->getNodeToWorldTransform();
    // The matrix is stored by columns, so elements 8 to 10 are its Z axis in world space. Without
    // rotation that is (0, 0, 1), and the forward vector comes out as (0, 0, -1).
    const Vec3 forward(-world.m[8], -world.m[9], -world.m[10]);
    // The expected face is worked out from the camera's own matrix, so the test holds whichever
    // way a positive angle turns.
    const int face = skyBrushTestFaceOf(forward);
    EXPECT_TRUE(face == 0 || face == 1) << "a quarter turn about Y looks along X";
    EXPECT_EQ(harness.pixel(16, 16), skyBrushTestRgba(cubeFaceColours()[face]));

    camera->setRotation3D(Vec3(0.0f, 180.0f, 0.0f));
    harness.step(1);
    // A half turn ends at +Z in either direction of rotation, so face 4 can be written down
    // directly.
    EXPECT_EQ(harness.pixel(16, 16), skyBrushTestRgba(cubeFaceColours()[4]));
}

TEST_F(CameraSkyBoxBrushTest, IsASkyBoxBrushValidUntilDeactivated) {
    CameraBackgroundSkyBoxBrush* brush = makeBrush();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->getBrushType(), CameraBackgroundBrush::BrushType::SKYBOX);
    // Pins the number itself: inserting or reordering enumerators before this one would fail here.
    EXPECT_EQ(static_cast<int>(brush->getBrushType()), 3);
    ASSERT_NE(brush->getTexture(), nullptr);
    EXPECT_NE(brush->getTexture()->getName(), 0u);
    EXPECT_TRUE(brush->isActived());
    EXPECT_TRUE(brush->isValid());
    EXPECT_TRUE(brush->isTextureValid());
    brush->setTextureValid(false);
    EXPECT_FALSE(brush->isTextureValid());
    EXPECT_TRUE(brush->isValid()) << "texture validity does not decide drawing";

    Scene* scene = Scene::create();
    Camera* camera = addSkyCamera(scene, brush);
    EXPECT_TRUE(camera->isBrushValid());
    // This flag alone switches the brush off. The camera holds no answer of its own from before:
    // it reports the change at once.
    brush->setActived(false);
    EXPECT_FALSE(brush->isValid());
    EXPECT_FALSE(camera->isBrushValid());
    // An inactive brush draws nothing: the frame keeps the director's clear colour.
    harness.run(scene, 2);
    EXPECT_EQ(harness.pixel(16, 16), (Rgba{0, 0, 0, 255}));
}

TEST_F(CameraSkyBoxBrushTest, TheCubesSamplingIsLinearAndClamped) {
    CameraBackgroundSkyBoxBrush* brush = makeBrush();
    ASSERT_NE(brush, nullptr);
    // Through the cube's own parameters: the brush must have set them.
    brush->getTexture()->setTexParameters(Texture2D::TexParams{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT});
    // Built from the same six files after the first cube was set to nearest and repeat. Even if
    // both brushes shared one cube, the new one would have to bring back linear filtering and
    // clamping.
    CameraBackgroundSkyBoxBrush* fresh = makeBrush();
    ASSERT_NE(fresh, nullptr);
    glActiveTexture(GL_TEXTURE0);
    // The binding found here is put back after the queries, so the test leaves the texture unit as
    // it was.
    GLint old = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &old);
    glBindTexture(GL_TEXTURE_CUBE_MAP, fresh->getTexture()->getName());
    GLint p[4] = {0, 0, 0, 0};
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &p[0]);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, &p[1]);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, &p[2]);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, &p[3]);
    glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(old));
    // The calls above went straight to GL, past the state cache. Dropping what it remembers keeps
    // later cached binds from being skipped on stale values.
    GL::invalidateStateCache();
    EXPECT_EQ(p[0], GL_LINEAR);
    EXPECT_EQ(p[1], GL_LINEAR);
    EXPECT_EQ(p[2], GL_CLAMP_TO_EDGE);
    EXPECT_EQ(p[3], GL_CLAMP_TO_EDGE);
}

TEST_F(CameraSkyBoxBrushTest, BadFacePathsGiveNoBrush) {
    // One missing file among the six, or one empty path as in the second call, gives null instead
    // of a brush with an incomplete cube.
    EXPECT_EQ(CameraBackgroundBrush::createSkyboxBrush(faces[0], faces[1], faces[2], files.dir() + "missing.png",
                                                       faces[4], faces[5]),
              nullptr);
    EXPECT_EQ(CameraBackgroundSkyBoxBrush::create(faces[0], faces[1], faces[2], faces[3], faces[4], ""), nullptr);
}

TEST_F(CameraSkyBoxBrushTest, ABrushWithoutTextureDrawsOnceOneIsSet) {
    harness.run(Scene::create(), 1);
    CameraBackgroundSkyBoxBrush* brush = CameraBackgroundSkyBoxBrush::create();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->getTexture(), nullptr);
    // Having no texture does not make a brush invalid, so the draw below really takes place.
    EXPECT_TRUE(brush->isValid());
    Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    drawDirect(brush, camera);  // samples an unset sampler: no crash, no GL error
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    TextureCube* cube = TextureCube::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    ASSERT_NE(cube, nullptr);
    brush->setTexture(cube);
    EXPECT_EQ(brush->getTexture(), cube);
    drawDirect(brush, camera);
    // The camera was never moved or turned, so it looks along -Z and the centre shows face 5.
    EXPECT_EQ(skyBrushTestCentre(harness), skyBrushTestRgba(cubeFaceColours()[5]));

    brush->setTexture(nullptr);
    EXPECT_EQ(brush->getTexture(), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CameraSkyBoxBrushTest, FollowsTheCubeWhenItIsRebuilt) {
    harness.run(Scene::create(), 1);
    CameraBackgroundSkyBoxBrush* brush = makeBrush();
    ASSERT_NE(brush, nullptr);
    Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    TextureCube* cube = brush->getTexture();
    const GLuint before = cube->getName();
    // Writes a new colour over the same file. The returned path must equal the old one, or the
    // reload would read the unchanged image and the test would prove nothing.
    ASSERT_EQ(files.solid("face5.png", 8, 8, Color4B(10, 20, 250, 255)), faces[5]);
    ASSERT_TRUE(cube->reloadTexture());
    // The brush is not told about the reload: it has to pick up the cube's present texture name
    // when it draws.
    drawDirect(brush, camera);
    EXPECT_EQ(skyBrushTestCentre(harness), (Rgba{10, 20, 250, 255}));
    // The old name may be deleted only if the reload made a new one. If the cube kept its name,
    // this would delete the texture it still uses.
    if (before != cube->getName()) GL::deleteTexture(before);
}

// The state a sky-box pass leaves, whatever it found; the default
// render-state block must tell the same story.
struct SkyBrushStateCase {
    const char* name;
    bool depthTest;
    bool depthWrite;
    GLenum depthFunc;
    bool cull;
    GLenum cullSide;
    bool blend;
};

void PrintTo(const SkyBrushStateCase& c, std::ostream* out) { *out << c.name; }

class CameraSkyBoxBrushState : public CameraSkyBoxBrushTest,
                               public ::testing::WithParamInterface<SkyBrushStateCase> {};

TEST_P(CameraSkyBoxBrushState, LeavesDepthAlwaysBackCullingAndNoBlending) {
    const SkyBrushStateCase& c = GetParam();
    harness.run(Scene::create(), 1);
    CameraBackgroundSkyBoxBrush* brush = makeBrush();
    ASSERT_NE(brush, nullptr);
    Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);

    // Depth and culling are set with plain GL calls, so the default render-state block does not
    // hear of them. The brush must reach its end state without trusting what that block remembers.
    if (c.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glDepthMask(c.depthWrite ? GL_TRUE : GL_FALSE);
    glDepthFunc(c.depthFunc);
    if (c.cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
    glCullFace(c.cullSide);
    // Blending goes through the caching wrapper, so cache and GL agree at the start. The pair
    // GL_ONE, GL_ZERO is how the cache stands for blending being off, as the check further down
    // expects.
    if (c.blend) GL::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); else GL::blendFunc(GL_ONE, GL_ZERO);

    drawDirect(brush, camera);
    EXPECT_EQ(skyBrushTestCentre(harness), skyBrushTestRgba(cubeFaceColours()[5]));

    // From here on GL itself is asked first, then the blend cache, then the default state block.
    // If they disagreed, later drawing that goes by the cache or the block would assume a state GL
    // is not in.
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_TRUE);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_ALWAYS);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    GLint cullSide = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullSide);
    EXPECT_EQ(cullSide, GL_BACK);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    GLenum src = 0, dst = 0;
    GL::getCachedBlendFunc(&src, &dst);
    EXPECT_EQ(src, static_cast<GLenum>(GL_ONE)) << "the cache must know blending is off";
    EXPECT_EQ(dst, static_cast<GLenum>(GL_ZERO));

    RenderState::StateBlock* block = RenderState::StateBlock::_defaultState;
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->getDepthTest());
    EXPECT_TRUE(block->getDepthWrite());
    EXPECT_EQ(block->getDepthFunction(), static_cast<GLenum>(GL_ALWAYS));
    EXPECT_TRUE(block->getCullFace());
    EXPECT_EQ(block->getCullFaceSide(), static_cast<GLenum>(GL_BACK));
    EXPECT_FALSE(block->getBlend());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The cases start from a depth function other than GL_ALWAYS. In the last one, GL_GREATER against
// a depth buffer cleared to 1 would reject every fragment, and switching culling on while
// GL_FRONT_AND_BACK is still set would drop every triangle, so the sky shows only if the brush
// sets both values itself.
INSTANTIATE_TEST_SUITE_P(
    CameraSkyBoxBrush, CameraSkyBoxBrushState,
    mosaic_params::Values(SkyBrushStateCase{"allOff", false, false, GL_LESS, false, GL_BACK, false},
                      SkyBrushStateCase{"frontCullingAndBlending", true, false, GL_LEQUAL, true, GL_FRONT, true},
                      SkyBrushStateCase{"depthGreater", true, true, GL_GREATER, false, GL_FRONT_AND_BACK, true}),
    [](const ::testing::TestParamInfo<SkyBrushStateCase>& info) { return std::string(info.param.name); });

TEST_F(CameraSkyBoxBrushTest, CountsOneBatchOfEightVertices) {
    harness.run(Scene::create(), 1);
    CameraBackgroundSkyBoxBrush* brush = makeBrush();
    ASSERT_NE(brush, nullptr);
    Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    Renderer* renderer = harness.director()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    // Clears what the frame above may have counted, so the numbers below belong to the one direct
    // draw.
    renderer->clearDrawStats();
    drawDirect(brush, camera);
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    // Eight is the number of a cube's corners: vertices are counted once, not once for each index
    // that uses them.
    EXPECT_EQ(renderer->getDrawnVertices(), 8);
    brush->setActived(false);
    drawDirect(brush, camera);
    EXPECT_EQ(renderer->getDrawnBatches(), 1) << "an inactive brush draws and counts nothing";
}

// Hides or shows the vertex-array extension for the brushes made inside
// the scope, and puts the probed configuration back afterwards.
class SkyBrushTestVAOScope {
public:
    // Probes the driver, then applies a second record that carries only the extension string, with
    // the vertex-array name masked if asked. Brushes that should see the setting have to be made
    // after this. A null extension string is recorded as having no extensions.
    explicit SkyBrushTestVAOScope(bool withVAO) {
        // Buffer bindings made while a vertex array is bound are recorded in it, so none may stay
        // bound while the setting changes.
        GL::bindVAO(0);
        Configuration* configuration = Configuration::getInstance();
        configuration->gatherGPUInfo();
        Configuration::GPUInfo info;
        const GLubyte* extensions = glGetString(GL_EXTENSIONS);
        info.hasExtensions = extensions != nullptr;
        if (extensions) info.extensions = reinterpret_cast<const char*>(extensions);
        if (!withVAO) {
            // Matches the name under whatever prefix the driver reports it:
            // GL_ARB_vertex_array_object becomes GL_ARB_no_vertex_arrays. The loop ends because
            // the replacement does not contain the text searched for.
            const std::string hidden = "vertex_array_object";
            for (size_t at = info.extensions.find(hidden); at != std::string::npos;
                 at = info.extensions.find(hidden))
                info.extensions.replace(at, hidden.size(), "no_vertex_arrays");
        }
        configuration->applyGPUInfo(info);
    }
    // Runs on a failed ASSERT or a skip too, since the scope is a local object, so later tests
    // find the probed configuration again.
    ~SkyBrushTestVAOScope() {
        GL::bindVAO(0);
        Configuration::getInstance()->gatherGPUInfo();
    }
};

class CameraSkyBoxBrushPath : public CameraSkyBoxBrushTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraSkyBoxBrushPath, DrawsTheSameSkyWithAndWithoutVertexArrays) {
    harness.run(Scene::create(), 1);
    SkyBrushTestVAOScope scope(GetParam());
    if (GetParam() && !Configuration::getInstance()->supportsShareableVAO())
        GTEST_SKIP() << "the driver has no vertex array objects";
    // Proves that the scope took effect. Otherwise both parameters could run the same drawing path
    // unnoticed.
    ASSERT_EQ(Configuration::getInstance()->supportsShareableVAO(), GetParam());
    CameraBackgroundSkyBoxBrush* brush = makeBrush();
    ASSERT_NE(brush, nullptr);
    Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    camera->lookAt(Vec3(1, 0, 0), Vec3(0, 1, 0));
    drawDirect(brush, camera);
    // Looking along +X shows face 0; the second pass, turned to +Z, shows face 4. The two
    // different answers also show that the second draw used the new view and did not leave the
    // first picture standing.
    EXPECT_EQ(skyBrushTestCentre(harness), skyBrushTestRgba(cubeFaceColours()[0]));
    // A second pass reuses the buffers.
    camera->lookAt(Vec3(0, 0, 1), Vec3(0, 1, 0));
    drawDirect(brush, camera);
    EXPECT_EQ(skyBrushTestCentre(harness), skyBrushTestRgba(cubeFaceColours()[4]));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Bool() runs the test with false and with true, and the names below tell the two runs apart in
// the report.
INSTANTIATE_TEST_SUITE_P(CameraSkyBoxBrush, CameraSkyBoxBrushPath, mosaic_params::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "withVAO" : "withoutVAO");
                         });

}  // namespace camera_sky_box_brush_test
}  // namespace mosaic
