/*
 * Runs short particle scripts through the compiler and the translator and checks which renderer
 * comes out and how its properties are set. RendererRun wraps a renderer block in a system and a
 * technique, compiles and translates it, and keeps the technique and the text printed meanwhile.
 * The tests then ask it for a renderer of the expected class and read its getters. The static
 * rules for texture folders and model files are tested without a scene.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <functional>
#include <string>

#include "engine/particle3d/renderers/PUBeamRender.h"
#include "engine/particle3d/renderers/PUParticle3DModelRender.h"
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"
#include "engine/particle3d/renderers/PURibbonTrailRender.h"
#include "engine/particle3d/script/PURendererTranslator.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace pu_renderer_translator_test {

using namespace mosaic;

struct FolderCase {
    const char* script;
    const char* folder;
};

class TextureFolders : public ::testing::TestWithParam<FolderCase> {};

// The file name and the folder holding it are dropped and textures/ is appended, so
// effects/scripts/fire gives effects/textures/. Unlike the material folder, the result ends in a
// slash, ready for a file name.
TEST_P(TextureFolders, SitBesideTheScriptsFolder) {
    EXPECT_EQ(PURendererTranslator::textureFolderFor(GetParam().script), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Paths, TextureFolders,
                         mosaic_params::Values(FolderCase{"effects/scripts/fire", "effects/textures/"},
                                           FolderCase{"/res/fx/scripts/fire.pu", "/res/fx/textures/"},
                                           FolderCase{"scripts/fire.pu", "textures/"},
                                           FolderCase{"fire.pu", "textures/"}));

// The text after the last dot is replaced, so the earlier dot in models/a.b.mesh survives.
TEST(RendererTranslatorTest, MeshNamesBecomeBundleFiles) {
    EXPECT_EQ(PURendererTranslator::modelFileFor("ship.mesh"), "ship.c3b");
    EXPECT_EQ(PURendererTranslator::modelFileFor("models/a.b.mesh"), "models/a.b.c3b");
    EXPECT_EQ(PURendererTranslator::modelFileFor("ship"), "c3b");
}

// A technique "t" with one renderer block, translated through the real
// compiler and manager.
class RendererRun {
public:
    RendererRun(const std::string& block, const std::string& file, const std::string& material = "") {
        // Adds a fresh number to the file name, so that two runs given the same name compile as
        // different scripts.
        static int counter = 0;
        std::string text = "system s\n{\n technique t\n {\n";
        if (!material.empty()) text += " material " + material + "\n";
        text += " " + block + "\n }\n}\n";
        bool first = false;
        nodes = PUScriptCompiler::Instance()->compileText(text, file + std::to_string(++counter), first);
        root = PUParticleSystem3D::create();
        // The run holds a reference of its own, so that clearing the current pool, as another
        // run's destructor does, does not free this root.
        root->retain();
        ::testing::internal::CaptureStdout();
        if (nodes) PUTranslateManager::Instance()->translateParticleSystem(root, nodes);
        // Capture began after compiling, so this is the output of the translation alone. It is
        // ended even when there were no nodes to translate.
        printed = ::testing::internal::GetCapturedStdout();
        // The technique is the root's first child; without children the cast gets null and yields
        // null.
        technique = dynamic_cast<PUParticleSystem3D*>(root->getChildren().empty() ? nullptr : root->getChildren().front());
    }
    ~RendererRun() {
        root->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Null when there is no technique, no renderer or a renderer of another class, so a single
    // check for null tests the kind as well.
    template <typename T>
    T* render() const {
        return technique ? dynamic_cast<T*>(technique->getRender()) : nullptr;
    }
    const PUAbstractNodeList* nodes = nullptr;
    PUParticleSystem3D* root = nullptr;
    PUParticleSystem3D* technique = nullptr;
    std::string printed;
};

class RendererTranslatorGL : public ::testing::Test {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    // The cache is one shared instance, and a material left in it could be found by a later test.
    void TearDown() override { PUMaterialCache::Instance()->clear(); }
    mosaic::testing::SceneRenderHarness harness{16, 16};
};

struct BillboardCase {
    const char* name;
    const char* lines;
    std::function<bool(PUParticle3DQuadRender*)> check;
    const char* message;
};

class BillboardProperties : public RendererTranslatorGL, public ::testing::WithParamInterface<BillboardCase> {};

TEST_P(BillboardProperties, ReachTheQuadRenderer) {
    RendererRun run(std::string("renderer Billboard\n {\n ") + GetParam().lines + "\n }", "fx/scripts/billboard");
    auto* render = run.render<PUParticle3DQuadRender>();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getRenderType(), "Billboard");
    EXPECT_TRUE(GetParam().check(render)) << GetParam().lines;
    // The output is searched when the case names a message, and a part of the line is enough.
    if (*GetParam().message) {
        EXPECT_NE(run.printed.find(GetParam().message), std::string::npos) << run.printed;
    }
}

// An unknown word leaves the default, type 0 or origin 4, and two numbers for a vector leave (0,
// 1, 0). Counts of 0, -1 and 70000 leave 1. The renderer's setter turns 0 into 1 by itself, so it
// is the expected message that shows the translator refusing the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, BillboardProperties,
    mosaic_params::Values(
        BillboardCase{"Type", "billboard_type oriented_self", [](auto* r) { return r->getType() == 2; }, ""},
        BillboardCase{"TypeUnknownWord", "billboard_type sideways", [](auto* r) { return r->getType() == 0; }, ""},
        BillboardCase{"Origin", "billboard_origin bottom_left", [](auto* r) { return r->getOrigin() == 6; }, ""},
        BillboardCase{"OriginUnknownWord", "billboard_origin middle", [](auto* r) { return r->getOrigin() == 4; }, ""},
        BillboardCase{"RotationVertex", "billboard_rotation_type vertex",
                      [](auto* r) { return r->getRotateType() == 1; }, ""},
        BillboardCase{"CommonDirection", "common_direction 1 0 0",
                      [](auto* r) { return r->getCommonDirection() == Vec3(1, 0, 0); }, ""},
        BillboardCase{"CommonUpTwoNumbers", "common_up_vector 1 0",
                      [](auto* r) { return r->getCommonUpVector() == Vec3(0, 1, 0); }, ""},
        BillboardCase{"RowsAndColumns", "texture_coords_rows 2\n texture_coords_columns 4",
                      [](auto* r) { return r->getTextureCoordsRows() == 2 && r->getTextureCoordsColumns() == 4; }, ""},
        BillboardCase{"ZeroRowsRefused", "texture_coords_rows 0",
                      [](auto* r) { return r->getTextureCoordsRows() == 1; }, "texture_coords_rows 0 is refused"},
        BillboardCase{"NegativeColumnsRefused", "texture_coords_columns -1",
                      [](auto* r) { return r->getTextureCoordsColumns() == 1; }, ""},
        BillboardCase{"OversizedRowsRefused", "texture_coords_rows 70000",
                      [](auto* r) { return r->getTextureCoordsRows() == 1; }, "texture_coords_rows 70000"}),
    [](const ::testing::TestParamInfo<BillboardCase>& info) { return info.param.name; });

TEST_F(RendererTranslatorGL, TheMaterialGivesTextureDepthAndBlend) {
    auto* material = new PUMaterial();
    material->name = "flare_mat";
    material->textureFile = "flare.png";
    // Write is on and test is off, so that a mix-up of the two flags would show.
    material->depthWrite = true;
    material->depthTest = false;
    material->blendFunc = {GL_ONE, GL_ONE};
    // The material has to be in the cache before the run, which looks it up by name while
    // translating. The cache holds its own reference, so the test gives up its one straight away.
    PUMaterialCache::Instance()->addMaterial(material);
    material->release();
    RendererRun run("renderer Billboard\n {\n }", "effects/scripts/fire", "flare_mat");
    auto* render = run.render<PUParticle3DQuadRender>();
    ASSERT_NE(render, nullptr);
    // The folder comes from the script path, the file name from the material.
    EXPECT_EQ(render->getTextureFile(), "effects/textures/flare.png");
    EXPECT_TRUE(render->isDepthWrite());
    EXPECT_FALSE(render->isDepthTest());
    EXPECT_EQ(render->getStateBlock()->getBlendSrc(), GLenum(GL_ONE));
    EXPECT_EQ(render->getStateBlock()->getBlendDst(), GLenum(GL_ONE));

    // A material name that is not in the cache costs the texture but not the renderer.
    RendererRun without("renderer Billboard\n {\n }", "effects/scripts/fire", "no_such_material");
    ASSERT_NE(without.render<PUParticle3DQuadRender>(), nullptr);
    EXPECT_EQ(without.render<PUParticle3DQuadRender>()->getTextureFile(), "");
}

TEST_F(RendererTranslatorGL, KindNamesAreCaseSensitiveAndAnUnknownKindKeepsTheRenderer) {
    RendererRun lower("renderer billboard\n {\n }", "fx/scripts/lower");
    ASSERT_NE(lower.technique, nullptr);
    EXPECT_EQ(lower.technique->getRender(), nullptr);
    // Box is set first and the unknown Sparkle comes after it, which shows that a kind that fails
    // does not clear the renderer already there.
    RendererRun kept("renderer Box\n {\n }\n renderer Sparkle\n {\n }", "fx/scripts/kept");
    ASSERT_NE(kept.technique, nullptr);
    ASSERT_NE(kept.technique->getRender(), nullptr);
    EXPECT_EQ(static_cast<PURender*>(kept.technique->getRender())->getRenderType(), "Box");
}

TEST_F(RendererTranslatorGL, EntityNeedsAMeshName) {
    RendererRun none("renderer Entity\n {\n }", "fx/scripts/entity");
    EXPECT_EQ(none.technique->getRender(), nullptr);
    // The mesh name follows the same rule as modelFileFor, so ship.mesh arrives as ship.c3b.
    RendererRun ship("renderer Entity\n {\n mesh_name ship.mesh\n }", "fx/scripts/entity");
    auto* render = ship.render<PUParticle3DModelRender>();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getModelFile(), "ship.c3b");
}

TEST_F(RendererTranslatorGL, BeamSegmentsAboveOneHundredAreRefused) {
    // The refused 101 sits between two good lines, and both still take effect: a bad value costs
    // its own line and not the block. The count stays at its default of 2.
    RendererRun run("renderer Beam\n {\n beam_jump_segments true\n number_of_segments 101\n beam_deviation 20\n }",
                    "fx/scripts/beam");
    auto* render = run.render<PUBeamRender>();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getNumberOfSegments(), 2u);
    EXPECT_TRUE(render->isJump());
    EXPECT_FLOAT_EQ(render->getDeviation(), 20.0f);
    EXPECT_NE(run.printed.find(":8: number_of_segments 101 is not a count from 0 to 100"), std::string::npos) << run.printed;
    // 100 is the highest count accepted, and beam_number_segments is another spelling of
    // number_of_segments.
    RendererRun most("renderer Beam\n {\n beam_number_segments 100\n }", "fx/scripts/beam");
    EXPECT_EQ(most.render<PUBeamRender>()->getNumberOfSegments(), 100u);
}

TEST_F(RendererTranslatorGL, RibbonColoursNeedFourNumbers) {
    // Three numbers leave the colour at its default of opaque white, and the line after it is
    // still read.
    RendererRun three("renderer RibbonTrail\n {\n initial_colour 1 0 0\n ribbontrail_length 40\n }", "fx/scripts/ribbon");
    auto* render = three.render<PURibbonTrailRender>();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getInitialColour(), Vec4(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(render->getTrailLength(), 40.0f);
    // Given four numbers, the colour is taken whole, alpha included; max_elements sets the limit
    // read back as the chain's element count.
    RendererRun four("renderer RibbonTrail\n {\n ribbontrail_initial_colour 1 0 0 0.5\n max_elements 7\n }",
                     "fx/scripts/ribbon");
    EXPECT_EQ(four.render<PURibbonTrailRender>()->getInitialColour(), Vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(four.render<PURibbonTrailRender>()->getMaxChainElements(), 7u);
}

}  // namespace pu_renderer_translator_test
