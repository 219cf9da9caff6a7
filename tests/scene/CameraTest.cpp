/*
 * Checks cameras by their numbers and by the frames they draw: matrices, render order, mapping
 * between window and world points, background brushes, node masks and the limit on live cameras.
 * The tests share a fixture that owns a 64 x 48 headless view; those that draw build a scene, let
 * the harness run frames, then read a pixel, a log or the scene's camera list. Probe subclasses
 * open protected state, and a witness node notes the name of each camera that visits it. Objects
 * come autoreleased, so a test retains what must outlive its parent or a clearing of the pool.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/actions/TransitionScene.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBackgroundBrush.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/SceneRenderHarness.h"
#include "scene/SpriteTestSupport.h"

namespace mosaic {
namespace camera_test {

using testing::Rgba;
using testing::SceneRenderHarness;

// Exposes the lazy-matrix bookkeeping for the tests.
class CameraTestProbe : public Camera {
public:
    // Uses a plain new, so a refused camera surfaces here as std::bad_alloc and not as a null
    // result; the test of the camera limit counts on that.
    static CameraTestProbe* create() {
        auto* camera = new CameraTestProbe();
        camera->initOrthographic(100, 100, -1, 1);
        camera->autorelease();
        return camera;
    }
    bool viewProjectionDirty() const { return _viewProjectionDirty; }
    // Writes the projection without going through the camera's own setters, so the flag has to be
    // raised by hand; otherwise a product computed from the earlier matrix would still be used.
    void setProjectionForTest(const Mat4& m) {
        _projection = m;
        _viewProjectionDirty = true;
    }
};

// Shows whether the camera order is waiting to be sorted: a joining camera raises the flag, while
// setting a depth to the value it already has does not.
class SceneTestProbe : public Scene {
public:
    static SceneTestProbe* create() {
        auto* scene = new SceneTestProbe();
        scene->init();
        scene->autorelease();
        return scene;
    }
    bool orderDirty() const { return _cameraOrderDirty; }
};

// A frame buffer with a chosen identifier that binds the default target.
class CameraTestFrameBuffer : public experimental::FrameBuffer {
public:
    // Sets the identifier and size directly, without an init call. The identifier is one byte and
    // feeds the camera's render order.
    static CameraTestFrameBuffer* create(uint8_t id, unsigned w, unsigned h) {
        auto* fbo = new CameraTestFrameBuffer();
        fbo->_fid = id;
        fbo->_width = w;
        fbo->_height = h;
        fbo->autorelease();
        return fbo;
    }
};

// Records which camera visits it, once per pass.
class CameraTestWitness : public Node {
public:
    // The mask has all sixteen bits set, so the node is visited whichever flag a camera carries
    // and the log misses no pass.
    static CameraTestWitness* create(std::vector<std::string>* log) {
        auto* node = new CameraTestWitness();
        node->_log = log;
        node->setCameraMask(0xFFFF);
        node->autorelease();
        return node;
    }
    // Appends at once instead of queueing a render command, while the visiting camera is still
    // set, so the log follows the order in which the cameras visit.
    void draw(Renderer*, const Mat4&, uint32_t) override {
        Camera* camera = Camera::getVisitingCamera();
        _log->push_back(camera ? camera->getName() : std::string("none"));
    }

private:
    // Borrowed from the test and not owned: it must be set and alive whenever a frame draws this
    // node.
    std::vector<std::string>* _log = nullptr;
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        // The expected values of the default camera, orthographic over 64 x 48, hold in the 2D
        // projection, so every test starts from it.
        harness.director()->setProjection(Director::Projection::_2D);
    }
    // GoogleTest calls this before it destroys the fixture's members, so objects held by nothing
    // but the pool go while the harness still exists. It also keeps cameras left in the pool by
    // one test from counting toward Camera::alive() in the next.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    SceneRenderHarness harness{64, 48};
};

TEST_F(CameraTest, DefaultCameraIsAnOrthographicViewOfTheWindow) {
    Camera* camera = Camera::create();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getType(), Camera::Type::ORTHOGRAPHIC);
    EXPECT_EQ(camera->getDepth(), 0);
    // The expected orders fit target * 256 + depth, with a camera that has no frame buffer counted
    // as target 127: 127 * 256 + 0 = 32512.
    EXPECT_EQ(camera->getRenderOrder(), 32512);
    EXPECT_FLOAT_EQ(camera->getNearPlane(), -1024.0f);
    EXPECT_FLOAT_EQ(camera->getFarPlane(), 1024.0f);
    Mat4 expected;
    Mat4::createOrthographicOffCenter(0, 64, 0, 48, -1024, 1024, &expected);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(camera->getProjectionMatrix().m[i], expected.m[i]);
    EXPECT_EQ(camera->getBackgroundBrush()->getBrushType(), CameraBackgroundBrush::BrushType::DEPTH);
}

struct CameraOrderCase {
    const char* name;
    int depth;        // -128 keeps the creation depth
    int fboId;        // -1: no frame buffer
    int renderOrder;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the struct's
// namespace; without it a failing case would be printed as raw bytes.
void PrintTo(const CameraOrderCase& c, std::ostream* out) { *out << c.name; }

class CameraRenderOrder : public CameraTest, public ::testing::WithParamInterface<CameraOrderCase> {};

// Depth moves the order by its own value: 5 gives 32512 + 5 = 32517 and -5 gives 32507. Frame
// buffer 1 at depth 0 gives 1 * 256 = 256, far ahead of the cameras that draw to the window.
TEST_P(CameraRenderOrder, FollowsTargetThenDepth) {
    const CameraOrderCase& c = GetParam();
    // A camera from this factory starts at depth -1, where Camera::create() starts at 0, so the
    // row that keeps the creation depth expects 32512 - 1 = 32511.
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    if (c.depth != -128) camera->setDepth(static_cast<int8_t>(c.depth));
    if (c.fboId >= 0) camera->setFrameBufferObject(CameraTestFrameBuffer::create(uint8_t(c.fboId), 32, 32));
    EXPECT_EQ(camera->getRenderOrder(), c.renderOrder);
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraRenderOrder,
                         mosaic_params::Values(CameraOrderCase{"perspectiveAsCreated", -128, -1, 32511},
                                           CameraOrderCase{"depthFive", 5, -1, 32517},
                                           CameraOrderCase{"depthMinusFive", -5, -1, 32507},
                                           CameraOrderCase{"frameBufferOne", 0, 1, 256}),
                         [](const ::testing::TestParamInfo<CameraOrderCase>& info) {
                             return std::string(info.param.name);
                         });

// The orders are 256 for fbo1, 32507 for minus5, 32512 for both default and zeroA, and 32517 for
// plus5. The hidden camera would come second with 32505, so its absence from the log shows that an
// invisible camera gets no pass.
TEST_F(CameraTest, SceneRendersVisibleCamerasInRenderOrderThenArrival) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    scene->getDefaultCamera()->setName("default");
    scene->addChild(CameraTestWitness::create(&log));
    auto addCamera = [&](const char* name, int depth, int fboId, bool visible) {
        Camera* camera = Camera::createOrthographic(64, 48, -10, 10);
        camera->setName(name);
        camera->setDepth(static_cast<int8_t>(depth));
        if (fboId >= 0) camera->setFrameBufferObject(CameraTestFrameBuffer::create(uint8_t(fboId), 64, 48));
        camera->setVisible(visible);
        scene->addChild(camera);
        return camera;
    };
    // The cameras are added out of render order, plus5 before minus5 and fbo1 last, so a scene
    // that drew them purely by arrival would fail.
    addCamera("plus5", 5, -1, true);
    addCamera("minus5", -5, -1, true);
    addCamera("zeroA", 0, -1, true);  // equal to the default camera: after it, by arrival
    addCamera("hidden", -7, -1, false);
    addCamera("fbo1", 0, 1, true);
    harness.run(scene, 1);
    const std::vector<std::string> expected = {"fbo1", "minus5", "default", "zeroA", "plus5"};
    EXPECT_EQ(log, expected);
}

TEST_F(CameraTest, RemovedCameraLeavesTheListAndComesBackAtItsEnd) {
    SceneTestProbe* scene = SceneTestProbe::create();
    Camera* a = Camera::createOrthographic(64, 48, -10, 10);
    Camera* b = Camera::createOrthographic(64, 48, -10, 10);
    scene->addChild(a);
    scene->addChild(b);
    harness.run(scene, 1);
    ASSERT_EQ(scene->getCameras().size(), 3u);
    EXPECT_FALSE(scene->orderDirty());

    a->setDepth(a->getDepth());  // unchanged: the order stays valid
    EXPECT_FALSE(scene->orderDirty());

    // Removal drops the scene's reference; this one keeps the camera alive until the scene takes
    // it back.
    a->retain();
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(scene->getCameras().size(), 2u);
    EXPECT_EQ(a->getCameraScene(), nullptr);
    scene->addChild(a);
    a->release();
    // Has to be read before getCameras() is called again. No frame runs from here on, so the
    // sorted order checked below comes from that call.
    EXPECT_TRUE(scene->orderDirty());
    ASSERT_EQ(scene->getCameras().size(), 3u);
    // Both extra cameras have depth -1 and sort before the default camera;
    // between them the one that joined last comes last.
    EXPECT_EQ(scene->getCameras()[0], b);
    EXPECT_EQ(scene->getCameras()[1], a);
    EXPECT_EQ(scene->getCameras()[2], scene->getDefaultCamera());
}

// Cameras leave the list in any order: those of equal render order still
// draw in the order they joined, checked against a list that erases.
TEST_F(CameraTest, CamerasLeavingInAnyOrderKeepTheOrderTheyJoined) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Scene* scene = Scene::create();
        harness.run(scene, 1);
        // The default camera joined first and all the others get its depth, so it stays at index 0
        // and arrival alone decides the rest.
        std::vector<Camera*> expected{scene->getDefaultCamera()};
        std::vector<Camera*> held;
        for (int i = 0; i < 40; ++i) {
            Camera* camera = Camera::createOrthographic(64, 48, -10, 10);
            camera->setDepth(0);  // the default camera's order
            camera->retain();
            held.push_back(camera);
            scene->addChild(camera);
            expected.push_back(camera);
        }
        for (int round = 0; round < 12; ++round) {
            // A few leave between two reads of the list.
            for (unsigned k = 1 + random() % 3; k > 0; --k) {
                // Adding 1 skips the default camera. At most 3 cameras leave in each of 12 rounds,
                // so at least 41 - 36 = 5 entries remain and the modulus never becomes zero.
                Camera* leaving = expected[1 + random() % (expected.size() - 1)];
                leaving->removeFromParentAndCleanup(false);
                expected.erase(std::find(expected.begin(), expected.end(), leaving));
                if (random() % 3 == 0) {
                    scene->addChild(leaving);  // back, now the last to have joined
                    expected.push_back(leaving);
                }
            }
            ASSERT_EQ(scene->getCameras(), expected) << "round " << round;
        }
        for (Camera* camera : held) camera->release();
        // Drops the pool references that remain before the next seed, so that forty cameras per
        // seed do not pile up toward the limit on live cameras.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

// A scene or a transition kept as a node of another scene is drawn by that
// scene's cameras: its own camera draws nothing more. A camera a script
// adds below it still joins the scene it is in.
TEST_F(CameraTest, NestedScenesOwnCamerasAddNoPass) {
    // The transitions leave the running scene: an empty one.
    harness.run(Scene::create(), 1);
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    scene->getDefaultCamera()->setName("default");
    scene->addChild(CameraTestWitness::create(&log));
    Scene* nested = Scene::create();
    scene->addChild(nested);
    for (int i = 0; i < 3; ++i) scene->addChild(TransitionScene::create(1.0f, Scene::create()));
    harness.run(scene, 1);
    // The witness answers to any camera, so a pass by a nested scene's or a transition's camera
    // would add a second line.
    EXPECT_EQ(log, std::vector<std::string>{"default"});
    EXPECT_EQ(scene->getCameras().size(), 1u);
    EXPECT_EQ(nested->getDefaultCamera()->getCameraScene(), nested);

    Camera* added = Camera::createOrthographic(64, 48, -10, 10);
    added->setName("added");
    nested->addChild(added);
    log.clear();
    harness.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"added", "default"}));  // depth -1 first
    EXPECT_EQ(added->getCameraScene(), scene);
}

// Each camera a scene holds draws it whole again every frame: past the most
// alive, every road that makes one is refused, and the scenes and
// transitions that need their own.
TEST_F(CameraTest, CamerasPastTheMostAreRefusedOnEveryRoad) {
    std::vector<Camera*> held;
    // Fills up by the live count and not by a fixed number of calls, since cameras made elsewhere,
    // such as by a running scene, count as well.
    while (Camera::alive() < ContentLimits::kMostCameras) {
        Camera* camera = Camera::createOrthographic(8, 8, -1, 1);
        ASSERT_NE(camera, nullptr) << "refused at " << Camera::alive();
        camera->retain();
        held.push_back(camera);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();  // the held ones only
    // The account belongs to the process and may hold refusals from before, so the test compares
    // the increase: three camera factories, two scene factories and the probe make six.
    const size_t refusals = ContentAccount::process().refusals();
    EXPECT_EQ(Camera::create(), nullptr);
    EXPECT_EQ(Camera::createPerspective(60, 1, 1, 10), nullptr);
    EXPECT_EQ(Camera::createOrthographic(8, 8, -1, 1), nullptr);
    // A scene makes its default camera during creation, so a refused camera refuses the whole
    // scene instead of leaving one that has no camera.
    EXPECT_EQ(Scene::create(), nullptr);
    EXPECT_EQ(Scene::createWithSize(Size(8, 8)), nullptr);
    EXPECT_THROW(CameraTestProbe::create(), std::bad_alloc);
    EXPECT_EQ(ContentAccount::process().refusals(), refusals + 6);
    // The refused attempts must leave the live count as it was; a count that crept up would lower
    // the limit for good.
    EXPECT_EQ(Camera::alive(), ContentLimits::kMostCameras);

    // The pool has been cleared, so this is the last reference. It frees one place, which the new
    // scene's default camera then takes.
    held.back()->release();
    held.pop_back();
    Scene* scene = Scene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->getDefaultCamera(), nullptr);
    for (Camera* camera : held) camera->release();
}

TEST_F(CameraTest, RemoveAllChildrenKeepsTheDefaultCameraDrawing) {
    Scene* scene = Scene::create();
    scene->addChild(Node::create());
    harness.run(scene, 1);
    // The scene has two children here, its default camera and the plain node. The call takes away
    // the node but has to spare the camera, or the sprite added later would not be drawn.
    scene->removeAllChildren();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren().at(0), scene->getDefaultCamera());
    Sprite* sprite = Sprite::createWithTexture(testing::spriteTestSolidTexture("cam-red", 8, 8, testing::kSpriteRed));
    sprite->setPosition(10, 10);
    scene->addChild(sprite);
    harness.step(1);
    EXPECT_EQ(harness.pixel(10, 10), Rgba(testing::kSpriteRed));
}

TEST_F(CameraTest, ProjectionChangeRebuildsOnlyTheDefaultCamera) {
    Scene* scene = Scene::create();
    Camera* extra = Camera::createOrthographic(10, 10, -1, 1);
    scene->addChild(extra);
    harness.run(scene, 1);
    // Copied by value, because a reference would follow the camera's own matrix and the comparison
    // below would then compare it with itself.
    const Mat4 extraBefore = extra->getProjectionMatrix();
    harness.director()->setProjection(Director::Projection::_3D);
    EXPECT_EQ(scene->getDefaultCamera()->getType(), Camera::Type::PERSPECTIVE);
    EXPECT_EQ(extra->getType(), Camera::Type::ORTHOGRAPHIC);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(extra->getProjectionMatrix().m[i], extraBefore.m[i]);
    harness.director()->setProjection(Director::Projection::_2D);
    EXPECT_EQ(scene->getDefaultCamera()->getType(), Camera::Type::ORTHOGRAPHIC);
}

TEST_F(CameraTest, ViewMatrixIsRecomputedOnlyAfterAMove) {
    CameraTestProbe* camera = CameraTestProbe::create();
    camera->getViewProjectionMatrix();
    EXPECT_FALSE(camera->viewProjectionDirty());
    camera->getViewMatrix();
    EXPECT_FALSE(camera->viewProjectionDirty());  // nothing moved

    camera->setPosition(5, 7);
    // Fetching the view after a move recomputes it and marks the combined matrix stale, but leaves
    // that product to the next getViewProjectionMatrix().
    const Mat4& view = camera->getViewMatrix();
    EXPECT_TRUE(camera->viewProjectionDirty());
    // The view undoes the camera's position: a camera at (5, 7) shifts the world by (-5, -7). In
    // column-major storage elements 12 and 13 hold the x and y translation.
    EXPECT_FLOAT_EQ(view.m[12], -5.0f);
    EXPECT_FLOAT_EQ(view.m[13], -7.0f);
    camera->getViewProjectionMatrix();
    EXPECT_FALSE(camera->viewProjectionDirty());
}

TEST_F(CameraTest, ProjectAndProjectGLMirrorEachOther) {
    Camera* camera = Camera::create();
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(10, 5, 0), Vec3(63, 47, 3)}) {
        // project() measures y from the top of the window and projectGL() from the bottom, so the
        // two add up to the height: (10, 5, 0) gives 43 and 5.
        const Vec2 top = camera->project(p);
        const Vec2 bottom = camera->projectGL(p);
        EXPECT_FLOAT_EQ(top.x, bottom.x);
        EXPECT_FLOAT_EQ(top.y + bottom.y, 48.0f);
        EXPECT_NEAR(bottom.x, p.x, 1e-4f);
        EXPECT_NEAR(bottom.y, p.y, 1e-4f);
    }
    // And back: window point with depth 0.5 to the world point.
    const Vec3 world = camera->unprojectGL(Vec3(16, 12, 0.5f));
    EXPECT_NEAR(world.x, 16.0f, 1e-3f);
    EXPECT_NEAR(world.y, 12.0f, 1e-3f);
    const Vec3 flipped = camera->unproject(Vec3(16, 12, 0.5f));
    EXPECT_NEAR(flipped.y, 36.0f, 1e-3f);
}

TEST_F(CameraTest, UnprojectWithZeroWKeepsTheUndividedPoint) {
    CameraTestProbe* camera = CameraTestProbe::create();
    // Swapping x and w: the inverse is itself, and x = 0 gives w = 0.
    Mat4 swap = Mat4::ZERO;
    swap.m[12] = 1;  // column 3 row 0
    swap.m[3] = 1;   // column 0 row 3
    swap.m[5] = 1;
    swap.m[10] = 1;
    camera->setProjectionForTest(swap);
    // With y counted from the top, (50, 30, 0.5) in a 100 x 100 window becomes x = 50 / 100 * 2 -
    // 1 = 0, y = 70 / 100 * 2 - 1 = 0.4 and z = 0, with w = 1. The swap turns this into x = 1, y =
    // 0.4, z = 0 and w = 0. There is nothing to divide by, so the point is returned as it stands.
    Vec3 src(50, 30, 0.5f), dst;
    camera->unproject(Size(100, 100), &src, &dst);
    EXPECT_FLOAT_EQ(dst.x, 1.0f);
    EXPECT_FLOAT_EQ(dst.y, 0.4f);
    EXPECT_FLOAT_EQ(dst.z, 0.0f);
}

TEST_F(CameraTest, NodesDrawOnlyForCamerasInTheirMask) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(testing::spriteTestSolidTexture("mask-red", 8, 8, testing::kSpriteRed));
    sprite->setPosition(20, 20);
    sprite->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(sprite);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(20, 20), Rgba(testing::kSpriteBlack));

    // This camera keeps its creation depth of -1 and draws before the default one, so the red
    // pixel also shows that the later pass does not paint over it.
    Camera* user = Camera::createOrthographic(64, 48, -1024, 1024);
    user->setCameraFlag(CameraFlag::USER1);
    user->setBackgroundBrush(CameraBackgroundBrush::createNoneBrush());
    scene->addChild(user);
    harness.step(1);
    EXPECT_EQ(harness.pixel(20, 20), Rgba(testing::kSpriteRed));
}

TEST_F(CameraTest, ColourBrushFillsAndNoneBrushKeepsWhatIsThere) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(testing::spriteTestSolidTexture("brush-red", 8, 8, testing::kSpriteRed));
    sprite->setPosition(20, 20);
    scene->addChild(sprite);

    // The second camera shows nothing itself (no node carries its flag).
    Camera* second = Camera::createOrthographic(64, 48, -1024, 1024);
    second->setCameraFlag(CameraFlag::USER2);
    // Depth 1 puts this camera after the default one, so its brush acts on a picture that already
    // holds the sprite.
    second->setDepth(1);
    second->setBackgroundBrush(CameraBackgroundBrush::createNoneBrush());
    scene->addChild(second);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(20, 20), Rgba(testing::kSpriteRed));
    EXPECT_TRUE(second->isBrushValid());

    second->setBackgroundBrush(CameraBackgroundBrush::createColorBrush(Color4F(0, 0, 1, 1), 1.0f));
    harness.step(1);
    EXPECT_EQ(harness.pixel(20, 20), Rgba(testing::kSpriteBlue));
    EXPECT_EQ(harness.pixel(60, 40), Rgba(testing::kSpriteBlue));

    // On the default camera the colour brush is the background behind the sprite.
    second->setVisible(false);
    // Within one pass the brush fills before the nodes draw, so the sprite stays red and the empty
    // area turns green.
    scene->getDefaultCamera()->setBackgroundBrush(CameraBackgroundBrush::createColorBrush(Color4F(0, 1, 0, 1), 1.0f));
    harness.step(1);
    EXPECT_EQ(harness.pixel(20, 20), Rgba(testing::kSpriteRed));
    EXPECT_EQ(harness.pixel(60, 40), Rgba(testing::kSpriteGreen));
}

// One row of depth state, set before the brush runs and expected unchanged afterwards. The rows
// use three different comparison functions, so a brush that put back one fixed value would fail.
struct DepthBrushStateCase {
    const char* name;
    bool depthTest;
    bool depthMask;
    GLenum depthFunc;
    float depth;  // 1: the far plane is a depth clear; any other depth a quad
};

void PrintTo(const DepthBrushStateCase& c, std::ostream* out) { *out << c.name; }

class CameraDepthBrushState : public CameraTest, public ::testing::WithParamInterface<DepthBrushStateCase> {};

TEST_P(CameraDepthBrushState, RestoresTheDepthStateItFound) {
    const DepthBrushStateCase& c = GetParam();
    CameraBackgroundDepthBrush* brush = CameraBackgroundBrush::createDepthBrush(c.depth);
    if (c.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glDepthMask(c.depthMask ? GL_TRUE : GL_FALSE);
    glDepthFunc(c.depthFunc);
    brush->drawBackground(nullptr);

    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depthTest);
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask == GL_TRUE, c.depthMask);
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(GLenum(func), c.depthFunc);
    // Starts as GL_FALSE so that a query which writes nothing cannot pass for four open channels.
    // Colour writes left off would make whatever is drawn next invisible.
    GLboolean colorMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    EXPECT_TRUE(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3]);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraDepthBrushState,
                         mosaic_params::Values(DepthBrushStateCase{"allOff", false, false, GL_LESS, 1.0f},
                                           DepthBrushStateCase{"testOnly", true, false, GL_LEQUAL, 1.0f},
                                           DepthBrushStateCase{"allOn", true, true, GL_GREATER, 1.0f},
                                           DepthBrushStateCase{"quadAllOff", false, false, GL_LESS, 0.5f},
                                           DepthBrushStateCase{"quadTestOnly", true, false, GL_LEQUAL, 0.5f},
                                           DepthBrushStateCase{"quadAllOn", true, true, GL_GREATER, 0.5f}),
                         [](const ::testing::TestParamInfo<DepthBrushStateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CameraTest, DepthBrushLeavesColoursUntouched) {
    CameraBackgroundColorBrush* red = CameraBackgroundBrush::createColorBrush(Color4F(1, 0, 0, 1), 0.0f);
    CameraBackgroundDepthBrush* depth = CameraBackgroundBrush::createDepthBrush(1.0f);
    // The brushes are drawn without a camera here, so the test sets the viewport that makes them
    // cover the centre pixel.
    glViewport(0, 0, 64, 48);
    auto readCentre = []() {
        unsigned char px[4] = {0, 0, 0, 0};
        glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return Rgba{px[0], px[1], px[2], px[3]};
    };
    red->drawBackground(nullptr);
    ASSERT_EQ(readCentre(), Rgba(testing::kSpriteRed));
    depth->drawBackground(nullptr);
    EXPECT_EQ(readCentre(), Rgba(testing::kSpriteRed));
    EXPECT_EQ(depth->getBrushType(), CameraBackgroundBrush::BrushType::DEPTH);
    EXPECT_EQ(red->getBrushType(), CameraBackgroundBrush::BrushType::COLOR);
    EXPECT_EQ(red->getQuad().tl.colors, Color4B(255, 0, 0, 255));
}

// A default viewport a script set to numbers no GL integer holds reaches GL
// held to the integer's range (the sanitizer build checks the conversion).
TEST_F(CameraTest, HostileDefaultViewportsReachGLHeld) {
    // The default viewport is static and shared, so the test keeps the old value and puts it back
    // at the end; otherwise cameras in later tests would use the last one set here.
    const experimental::Viewport saved = Camera::getDefaultViewport();
    Camera* camera = Camera::create();
    ASSERT_NE(camera, nullptr);
    // GL holds a position to its own bounds in turn, so a huge one is only
    // known to land at the far side it points to.
    struct Row {
        float left;
        int side;  // 0: exactly `exact`; 1 far right; -1 far left
        GLint exact;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 12.7 loses its fraction and NaN becomes 0. 2147483648 is one more than the largest 32-bit
    // int, so it has to be held like the infinities: converting such a float directly to an int is
    // undefined in C++.
    for (const Row& row : {Row{12.7f, 0, 12}, Row{1e30f, 1, 0}, Row{-1e30f, -1, 0}, Row{std::nanf(""), 0, 0},
                           Row{inf, 1, 0}, Row{-inf, -1, 0}, Row{2147483648.0f, 1, 0}}) {
        Camera::setDefaultViewport(experimental::Viewport(row.left, 3.0f, 64.0f, 48.0f));
        camera->applyViewport();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (row.side == 0) {
            EXPECT_EQ(viewport[0], row.exact) << "left " << row.left;
        } else if (row.side > 0) {
            EXPECT_GE(viewport[0], 4096) << "left " << row.left;
        } else {
            EXPECT_LE(viewport[0], -4096) << "left " << row.left;
        }
        EXPECT_EQ(viewport[1], 3);
        EXPECT_EQ(viewport[2], 64);
    }
    // Sizes too: a huge one is GL's to clamp, a negative one GL's error.
    for (float size : {1e30f, -1e30f, std::nanf(""), inf}) {
        Camera::setDefaultViewport(experimental::Viewport(0.0f, 0.0f, size, size));
        camera->applyViewport();
    }
    // GL keeps an error until it is read, so the ones caused by the negative sizes are drained
    // here and do not turn up in a later glGetError() check.
    while (glGetError() != GL_NO_ERROR) {
    }
    Camera::setDefaultViewport(saved);
}

}  // namespace camera_test
}  // namespace mosaic
