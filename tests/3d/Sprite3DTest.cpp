/*
 * Loads small models, written as c3b, c3t or obj files, through Sprite3D and checks what comes
 * out: pixels, meshes, materials, skeleton and cached data. Files and two plain textures go into a
 * directory of the process, and sprites are created from their paths, either at once or by
 * callback. Sprites of one path share vertex data through Sprite3DCache, while materials and
 * skeletons belong to each sprite. Cache, built-in materials, autorelease pool and textures are
 * process-wide, so the fixture clears them between tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/3d/AttachNode.h"
#include "engine/3d/Bone3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexIndexData.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/3d/Sprite3DMaterial.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"
#include "tests/3d/ModelBundleWriter.h"
#include "tests/3d/ModelFixtures.h"

namespace sprite3d_test {

using namespace mosaic;

// The shell returns 0 only if the program was found and ran; its output is discarded.
bool haveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

class Sprite3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        if (!haveConvert()) GTEST_SKIP() << "ImageMagick convert is not installed";
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/sprite3d-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
        // The static model's two textures: red wood, blue stone.
        ASSERT_EQ(std::system(("convert -size 8x8 xc:'rgb(200,30,30)' PNG24:" + dir + "wood.png").c_str()), 0);
        // The backslash-free quotes around the colour matter: the shell would otherwise try to
        // read its parentheses.
        ASSERT_EQ(std::system(("convert -size 8x8 xc:'rgb(30,30,200)' PNG24:" + dir + "stone.png").c_str()), 0);
        // Cached data is found by path, and the tests reuse names such as cube.c3b in the same
        // directory, so leftovers would stand in for the new file.
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        // Prototypes hold program states of the previous test's GL context.
        Sprite3DMaterial::releaseBuiltInMaterial();
    }
    void TearDown() override {
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        Sprite3DMaterial::releaseBuiltInMaterial();
        // Autoreleased sprites are let go before the textures are removed and while the harness
        // still exists, since members are destroyed after TearDown.
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (Director::getInstance()->getTextureCache()) Director::getInstance()->getTextureCache()->removeAllTextures();
        std::filesystem::remove_all(dir);
    }
    // The same model goes through either writer, so the two bundle forms can be held to the same
    // pixels.
    std::string writeStatic(const char* name, bool binary) {
        auto model = model_fixtures::staticTwoMaterials();
        const std::string path = dir + name;
        model_bundle_writer::writeFile(path, binary ? model_bundle_writer::writeC3b(model->records, 0, 7)
                                                    : model_bundle_writer::writeC3t(model->records, "0.7"));
        return path;
    }
    std::string writeObj() {
        // The same first quad, already at the bundle node's scale of 2.
        std::ofstream(dir + "quad.mtl") << "newmtl wood\nmap_Kd wood.png\n";
        // Four corners make two triangles, 1-2-3 and 1-3-4, with a texture corner for each. The
        // stream is a temporary, closed at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(dir + "quad.obj") << "mtllib quad.mtl\nv 0 0 0\nv 8 0 0\nv 8 6 0\nv 0 6 0\n"
                                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl wood\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
        return dir + "quad.obj";
    }
    // A perspective camera in front of the quad (0..8, 0..6) at z = 0.
    Scene* frontScene(Node* content) {
        // The camera stands 20 in front of the quad's middle. With a 40 degree view it sees 20 *
        // tan 20 = 7.3 to each side, so x from -3.3 to 11.3 and y from -4.3 to 10.3: the quad and
        // a margin around it.
        Scene* scene = Scene::create();
        Camera* camera = Camera::createPerspective(40.0f, 1.0f, 1.0f, 200.0f);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(4, 3, 20));
        camera->lookAt(Vec3(4, 3, 0), Vec3(0, 1, 0));
        scene->addChild(camera);
        content->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(content);
        return scene;
    }
    mosaic::testing::SceneRenderHarness harness{32, 32};
    std::string dir;
};

// Adds a parameter to the fixture, the file form as a string, without changing the tests that need
// none.
class Sprite3DFormTest : public Sprite3DTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Sprite3DFormTest, TexturedModelIsDrawn) {
    const std::string form = GetParam();
    const std::string path =
        form == "obj" ? writeObj() : writeStatic(form == "c3b" ? "static.c3b" : "static.c3t", form == "c3b");
    Sprite3D* sprite = Sprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    // At least one, not an exact number: the obj file has a single quad, while the bundle's model
    // has two meshes.
    ASSERT_GE(sprite->getMeshCount(), 1);
    harness.run(frontScene(sprite), 2);
    // The middle of the target falls on the quad's middle, (4, 3), so it must show the wood
    // texture's 200, 30, 30, give or take a little for sampling.
    const mosaic::testing::Rgba centre = harness.pixel(16, 16);
    EXPECT_NEAR(centre[0], 200, 6) << form;
    EXPECT_NEAR(centre[1], 30, 6) << form;
    EXPECT_NEAR(centre[2], 30, 6) << form;
    // Outside the quad the clear colour stays.
    EXPECT_EQ(harness.pixel(1, 30), (mosaic::testing::Rgba{0, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Forms, Sprite3DFormTest, mosaic_params::Values("c3b", "c3t", "obj"));

// With a single node in the model, the sprite takes over that node's name and its scale of 2 and
// holds the meshes itself, so it has no children.
TEST_F(Sprite3DTest, SingleNodeModelMakesMeshesOfTheSpriteItself) {
    Sprite3D* sprite = Sprite3D::create(writeStatic("static.c3b", true));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getName(), "static");
    EXPECT_EQ(sprite->getMeshCount(), 2);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_TRUE(sprite->getChildren().empty());
    // Both parts share one vertex data but never one material.
    EXPECT_EQ(sprite->getMeshByIndex(0)->getMeshIndexData()->getMeshVertexData(),
              sprite->getMeshByIndex(1)->getMeshIndexData()->getMeshVertexData());
    EXPECT_NE(sprite->getMaterial(0), sprite->getMaterial(1));
    // The second part's material holds a normal map and no diffuse texture.
    EXPECT_NE(sprite->getMeshByIndex(0)->getTextureFileName().find("wood.png"), std::string::npos);
    EXPECT_EQ(sprite->getMeshByIndex(1)->getTexture(), nullptr);
    // This one does hold a texture, but under the normal-map usage, which is why the lookup
    // without a usage above finds none.
    ASSERT_NE(sprite->getMeshByIndex(1)->getTexture(NTextureData::Usage::NORMAL), nullptr);
    // World box: the two quads scaled by 2.
    const AABB& box = sprite->getAABB();
    EXPECT_FLOAT_EQ(box.min.x, -12.0f);
    EXPECT_FLOAT_EQ(box.max.y, 6.0f);
}

// The second creation reads the cache, so both sprites point to the same vertex data. The skeleton
// is the sprite's own, because each must be able to take its own pose.
TEST_F(Sprite3DTest, CachedModelSharesVertexDataAndCallsBackAtOnce) {
    auto model = model_fixtures::skinnedCube();
    const std::string path = dir + "cube.c3b";
    model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model->records, 0, 7));
    Sprite3D* first = Sprite3D::create(path);
    ASSERT_NE(first, nullptr);
    Sprite3D* second = Sprite3D::create(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getMeshVertexDatas().at(0), second->getMeshVertexDatas().at(0));
    ASSERT_NE(first->getSkeleton(), nullptr);
    EXPECT_NE(first->getSkeleton(), second->getSkeleton());
    EXPECT_NE(first->getMaterial(0), second->getMaterial(0));

    bool called = false;
    Sprite3D* async = nullptr;
    // The callback captures locals by reference, which holds because it has run before the call
    // returns. The address of the flag also serves as the user parameter and must come back
    // unchanged.
    Sprite3D::createAsync(path, [&](Sprite3D* sprite, void* param) {
        called = true;
        async = sprite;
        EXPECT_EQ(param, &called);
    }, &called);
    EXPECT_TRUE(called) << "a cached path answers before createAsync returns";
    ASSERT_NE(async, nullptr);
    EXPECT_EQ(async->getMeshCount(), 1);
}

TEST_F(Sprite3DTest, AsyncLoadCompletesOnTheMainThread) {
    const std::string path = writeStatic("async.c3t", false);
    bool called = false;
    Sprite3D* loaded = nullptr;
    Sprite3D::createAsync(path, [&](Sprite3D* sprite, void*) {
        called = true;
        loaded = sprite;
        // The sprite handed over is used after later frames, when an autoreleased object may be
        // gone, so the test keeps a reference and gives it back below.
        sprite->retain();
    }, nullptr);
    // An empty scene is enough: it is the stepping of frames that lets the finished load reach its
    // callback.
    harness.run(Scene::create(), 1);
    // Waits with a limit: at most 200 frames with 5 ms of sleep in each, about a second plus the
    // frames themselves, and it stops as soon as the callback has run.
    for (int frame = 0; frame < 200 && !called; ++frame) {
        harness.step(1);
        if (!called) ::usleep(5000);
    }
    ASSERT_TRUE(called);
    EXPECT_EQ(loaded->getMeshCount(), 2);
    EXPECT_NE(Sprite3DCache::getInstance()->getSpriteData(path), nullptr);
    loaded->release();

    bool failedCalled = false;
    // Failure is reported through the same callback with a sprite that exists but has no meshes,
    // so a caller has to look at the mesh count rather than test for null.
    Sprite3D::createAsync(dir + "missing.c3b", [&](Sprite3D* sprite, void*) {
        failedCalled = true;
        EXPECT_EQ(sprite->getMeshCount(), 0);
    }, nullptr);
    for (int frame = 0; frame < 200 && !failedCalled; ++frame) {
        harness.step(1);
        if (!failedCalled) ::usleep(5000);
    }
    EXPECT_TRUE(failedCalled) << "a failed load still calls back, with an empty sprite";
}

// The material type follows from the vertex attributes and from whether light is asked for;
// generating again with light turns the unlit type into the diffuse one.
TEST_F(Sprite3DTest, MaterialsByVertexAttributes) {
    auto model = model_fixtures::skinnedCube();
    const std::string path = dir + "cube.c3b";
    model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model->records, 0, 7));
    Sprite3D* sprite = Sprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    // Textured, normals, skinned, unlit: type 0 (textured unlit).
    auto* material = dynamic_cast<Sprite3DMaterial*>(sprite->getMaterial(0));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getMaterialType(), Sprite3DMaterial::MaterialType::UNLIT);
    sprite->genMaterial(true);
    // Fetched again, because generating replaces the sprite's material and the earlier pointer no
    // longer stands for it.
    material = dynamic_cast<Sprite3DMaterial*>(sprite->getMaterial(0));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getMaterialType(), Sprite3DMaterial::MaterialType::DIFFUSE);
    EXPECT_TRUE(sprite->isShaderUsingLight());

    EXPECT_EQ(Sprite3DMaterial::createBuiltInMaterial(2, false), nullptr);
    EXPECT_EQ(Sprite3DMaterial::createBuiltInMaterial(9, false), nullptr);
    // Two requests for one type give two objects, and turning the depth test off in the first must
    // leave the second as it was.
    Material* a = Sprite3DMaterial::createBuiltInMaterial(3, false);
    Material* b = Sprite3DMaterial::createBuiltInMaterial(3, false);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    a->getStateBlock()->setDepthTest(false);
    EXPECT_TRUE(b->getStateBlock()->getDepthTest());
}

// Without a mesh index the material goes to every mesh: the first gets the object itself, the
// second a clone, so a later change to one does not reach the other.
TEST_F(Sprite3DTest, SetMaterialClonesForTheOtherMeshes) {
    Sprite3D* sprite = Sprite3D::create(writeStatic("static.c3b", true));
    ASSERT_NE(sprite, nullptr);
    Material* mine = Sprite3DMaterial::createBuiltInMaterial(0, false);
    sprite->setMaterial(mine);
    EXPECT_EQ(sprite->getMaterial(0), mine);
    EXPECT_NE(sprite->getMaterial(1), mine);
    EXPECT_NE(sprite->getMaterial(1), nullptr);
    // Once a material is set by hand, the sprite no longer counts its materials as generated ones.
    EXPECT_FALSE(sprite->isUsingGeneratedMaterial());
}

TEST_F(Sprite3DTest, HalfTransparentMeshIsQueuedAsTransparent) {
    Sprite3D* sprite = Sprite3D::create(writeStatic("static.c3b", true));
    ASSERT_NE(sprite, nullptr);
    // Half opacity alone has to turn on blending and move the mesh to the transparent kind of
    // command.
    sprite->setOpacity(128);
    sprite->setGlobalZOrder(5);
    // The command is filled in when the sprite is drawn, so one frame must run before it is read.
    harness.run(frontScene(sprite), 1);
    const MeshCommand& command = sprite->getMesh()->getMeshCommand();
    EXPECT_TRUE(command.isTransparent());
    // The sprite's global order of 5 does not reach a transparent mesh's command, which stays at
    // 0.
    EXPECT_FLOAT_EQ(command.getGlobalOrder(), 0.0f);
    EXPECT_TRUE(sprite->getMaterial(0)->getStateBlock()->getBlend());
}

TEST_F(Sprite3DTest, SkinnedPaletteFollowsTheBones) {
    auto model = model_fixtures::skinnedCube();
    const std::string path = dir + "cube.c3b";
    model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model->records, 0, 7));
    Sprite3D* sprite = Sprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    MeshSkin* skin = sprite->getMesh()->getSkin();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->getBoneCount(), 2);
    // Bone "root" at rest: translation (0, 1, 0), inverse bind (0, -1, 0);
    // "bone1" at (0, 2, 0) under it, inverse bind (0, -3, 0): both identity.
    sprite->getSkeleton()->updateBoneMatrix();
    // Three Vec4 rows stand for one bone's matrix, with the translation in w. Row r of bone b is
    // at 3 * b + r, so [3 * 1 + 1].w is how far "bone1" moves along y.
    const Vec4* palette = skin->getMatrixPalette();
    EXPECT_NEAR(palette[3 * 1 + 1].w, 0.0f, 1e-5);
    // Move the root up by 2 more: every joint matrix carries +2 on y.
    const Vec3 up(0, 3, 0);
    // This replaces the root's translation of 1 with 3. "bone1" then stands at 3 + 2 = 5, and its
    // inverse bind of -3 leaves 2, the same shift as the root's 3 - 1.
    sprite->getSkeleton()->getBoneByName("root")->setAnimationBlend(&up, nullptr, nullptr, nullptr, 1.0f);
    sprite->getSkeleton()->updateBoneMatrix();
    // Asked for anew after the update, since the palette is calculated from the bones' current
    // matrices.
    palette = skin->getMatrixPalette();
    EXPECT_NEAR(palette[1].w, 2.0f, 1e-5);
    EXPECT_NEAR(palette[3 + 1].w, 2.0f, 1e-5);
    // The x axis still has length 1, so the move has brought in neither rotation nor scale.
    EXPECT_NEAR(palette[3].x, 1.0f, 1e-5);
}

// Gathers the ways to get nothing: a missing file, an extension that is no model here, a sprite
// without a skeleton and a bone name the skeleton lacks.
TEST_F(Sprite3DTest, MissingFilesAndAttachNodes) {
    EXPECT_EQ(Sprite3D::create(dir + "missing.c3b"), nullptr);
    EXPECT_EQ(Sprite3D::create(dir + "model.fbx"), nullptr);
    Sprite3D* empty = Sprite3D::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getAttachNode("root"), nullptr);
    EXPECT_FLOAT_EQ(empty->getBoundingBox().origin.x, 99999.0f);
    auto model = model_fixtures::skinnedCube();
    const std::string path = dir + "cube.c3b";
    model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model->records, 0, 7));
    Sprite3D* sprite = Sprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAttachNode("nobody"), nullptr);
    ASSERT_NE(sprite->getAttachNode("bone1"), nullptr);
    // Asking twice for one bone gives the same node, so whatever was hung on it is found again.
    EXPECT_EQ(sprite->getAttachNode("bone1"), sprite->getAttachNode("bone1"));
    sprite->removeAttachNode("bone1");
}

// A script can hang a node on a bone it holds: the node keeps the bone, and
// follows it after the sprite whose skeleton made it is gone.
TEST_F(Sprite3DTest, AttachNodeKeepsItsBone) {
    auto model = model_fixtures::skinnedCube();
    const std::string path = dir + "cube.c3b";
    model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model->records, 0, 7));
    Sprite3D* sprite = Sprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    // Holds the sprite beyond the pool, so that the release further down is the test's own choice
    // of moment.
    sprite->retain();
    Bone3D* bone = sprite->getSkeleton()->getBoneByName("bone1");
    ASSERT_NE(bone, nullptr);
    // Compared as a difference, because how many references the skeleton side holds is not what is
    // tested here.
    const unsigned int held = bone->getReferenceCount();
    AttachNode* attach = AttachNode::create(bone);
    ASSERT_NE(attach, nullptr);
    attach->retain();
    EXPECT_EQ(bone->getReferenceCount(), held + 1);
    // Gives the bone a valid world matrix, which is then copied so that it can be compared after
    // the sprite is gone.
    sprite->getSkeleton()->updateBoneMatrix();
    const Mat4 world = bone->getWorldMatrix();
    // Three holders have to let go: the test, the cache and the pool that still has the reference
    // from creation. With one left out the sprite could live on and the test would prove nothing.
    sprite->release();
    Sprite3DCache::getInstance()->removeAllSprite3DData();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The bone outlived its skeleton: root (0, 1, 0) and bone1 (0, 2, 0).
    EXPECT_EQ(bone->getReferenceCount(), 1u);
    const Mat4& followed = attach->getNodeToParentTransform();
    // Element 13 of the column-major matrix is the y translation, here 1 + 2 = 3.
    EXPECT_FLOAT_EQ(followed.m[13], world.m[13]);
    EXPECT_FLOAT_EQ(followed.m[13], 3.0f);
    attach->release();
}

}  // namespace sprite3d_test
