/*
 * Draws a sprite built from a freshly written cube model in a 32 x 32 scene and checks how effects
 * take part in its drawing. CountingEffect stands in for a real effect and logs its id, which
 * makes order and absence visible; the outline test uses the real effect and reads pixels instead.
 * The fixture prepares the texture, model and search path before the body runs, and afterwards
 * empties the shared caches, which would otherwise carry objects from one test into the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/3d/Effect3DOutline.h"
#include "engine/3d/EffectSprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/3d/Sprite3DMaterial.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"
#include "tests/3d/ModelBundleWriter.h"
#include "tests/3d/ModelFixtures.h"

namespace effect_sprite3d_test {

using namespace mosaic;

// Counts its draws and remembers the order among all counters.
class CountingEffect : public Effect3D {
public:
    // The object is autoreleased, so the caller must not release it. The log is borrowed and has
    // to outlive the last draw; only draw() touches it, so the effect itself may die later than
    // the vector.
    static CountingEffect* make(int id, std::vector<int>* log) {
        auto* e = new CountingEffect();
        e->_id = id;
        e->_log = log;
        e->autorelease();
        return e;
    }
    // Issues no GL commands, so an effect of this kind leaves the picture untouched.
    void draw(const Mat4&) override { _log->push_back(_id); }
    void bindSprite(EffectSprite3D*) override { ++binds; }
    int binds = 0;

private:
    int _id = 0;
    std::vector<int>* _log = nullptr;
};

class EffectSprite3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The checks for GL and for the convert tool come first, because a skip leaves SetUp at
        // once, before any folder or search path has been touched.
        MOSAIC_REQUIRE_SCENE_GL(harness);
        if (std::system("convert -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert is missing";
        Sprite3DMaterial::releaseBuiltInMaterial();
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/effect3d-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
        // The green of 200 is what the outline test later expects at the centre of the picture.
        // PNG24 forces plain RGB, without a palette.
        ASSERT_EQ(std::system(("convert -size 8x8 xc:'rgb(20,200,20)' PNG24:" + dir + "cube.png").c_str()), 0);
        auto model = model_fixtures::skinnedCube();
        path = dir + "cube.c3b";
        model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model->records, 0, 7));
        // The outline shaders are game resources.
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(std::string(MOSAIC_FIXTURES_DIR) + "/../../samples/demo/res/", true);
    }
    void TearDown() override {
        // The list is still empty when SetUp was skipped early, since TearDown runs then too.
        // Without this test the engine's search paths would be wiped.
        if (!savedSearchPaths.empty()) FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        Sprite3DMaterial::releaseBuiltInMaterial();
        // Clearing the pool lets go of the autoreleased sprites and effects. The harness is a
        // member, so it is destroyed only after TearDown and still exists here.
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (TextureCache* cache = Director::getInstance()->getTextureCache()) cache->removeAllTextures();
        std::filesystem::remove_all(dir);
    }
    Scene* frontScene(Node* content) {
        Scene* scene = Scene::create();
        // From 10 units away, 40 degrees show 10 * tan(20) = 3.64 units on either side of the
        // centre. Over 16 pixels that is about 4.4 per unit, so x = 1 falls near column 20.
        Camera* camera = Camera::createPerspective(40.0f, 1.0f, 1.0f, 100.0f);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(0, 0, 10));
        camera->lookAt(Vec3(0, 0, 0), Vec3(0, 1, 0));
        scene->addChild(camera);
        // Content and camera must share a flag, or this camera would pass the content over.
        content->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(content);
        return scene;
    }
    mosaic::testing::SceneRenderHarness harness{32, 32};
    std::string dir;
    std::string path;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(EffectSprite3DTest, EffectsBeforeAndAfterByOrderAndNeverAtZero) {
    EffectSprite3D* sprite = EffectSprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    std::vector<int> log;
    CountingEffect* after = CountingEffect::make(2, &log);
    CountingEffect* zero = CountingEffect::make(0, &log);
    CountingEffect* before = CountingEffect::make(-1, &log);
    sprite->addEffect(after, 2);
    sprite->addEffect(zero, 0);
    sprite->addEffect(before, -1);
    // The null effect must be ignored: the count below is 3, which includes the one at order zero.
    sprite->addEffect(nullptr, 1);
    EXPECT_EQ(sprite->getEffectCount(), 3u);
    EXPECT_EQ(after->binds, 1);
    harness.run(frontScene(sprite), 1);
    // Only the first two entries are fixed, leaving room for further draws in the log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], -1);
    EXPECT_EQ(log[1], 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), 0), 0);
}

TEST_F(EffectSprite3DTest, DefaultEffectReplacesTheSpritesOwnDrawing) {
    EffectSprite3D* sprite = EffectSprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    std::vector<int> log;
    sprite->setEffect3D(CountingEffect::make(7, &log));
    harness.run(frontScene(sprite), 1);
    EXPECT_EQ(log, std::vector<int>{7});
    // Nothing of the cube itself was drawn.
    EXPECT_EQ(harness.pixel(16, 16), (mosaic::testing::Rgba{0, 0, 0, 255}));
}

TEST_F(EffectSprite3DTest, OutlineRimsTheModelAndRestoresTheState) {
    EffectSprite3D* sprite = EffectSprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    Effect3DOutline* outline = Effect3DOutline::create();
    outline->setOutlineColor(Vec3(1, 0, 0));
    outline->setOutlineWidth(1.0f);
    // A negative order draws the outline before the sprite, whose own green then covers the middle
    // and leaves red only at the rim.
    sprite->addEffect(outline, -1);
    ASSERT_NE(outline->getGLProgramState(), nullptr) << "outline shaders not found";
    // The model's node stands at (5, 0, 0): bring the cube to the centre.
    sprite->setPosition3D(Vec3(0, 0, 0));
    harness.run(frontScene(sprite), 2);
    const mosaic::testing::Rgba centre = harness.pixel(16, 16);
    EXPECT_GT(centre[1], 150) << "the cube's own face in front";
    EXPECT_LT(centre[0], 80);
    // Just outside the cube's right side (x = 1): the pushed-out hull, red.
    const mosaic::testing::Rgba rim = harness.pixel(23, 16);
    EXPECT_GT(rim[0], 200);
    EXPECT_LT(rim[1], 60);
    // The state after an outline draw.
    glEnable(GL_CULL_FACE);
    outline->draw(Mat4::IDENTITY);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint face = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(face, GL_BACK);
}

}  // namespace effect_sprite3d_test
