/*
 * Feeds short material scripts through the script compiler and the translate manager, then checks
 * the fields of the resulting PUMaterial. Single-setting cases are table rows: each row supplies
 * script lines and a predicate, and a helper wraps the lines in a complete material, translates it
 * into its own cache and looks the result up by name. Two standalone tests cover repeated passes
 * and names, and a material block nested in a particle system script, which ends up in the
 * process-wide cache. Every case compiles first, translates the node list next, and reads the
 * cache last.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <functional>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace pu_material_translator_test {

using namespace mosaic;

// Translates a material script into a fresh cache and returns material "m".
class MaterialRun {
public:
    // Pass lines land directly in the pass, ahead of a texture_unit block that holds the unit
    // lines. With both strings empty the script still has a pass and an empty texture_unit, which
    // is how the Defaults row gets a material with nothing set.
    explicit MaterialRun(const std::string& passLines, const std::string& unitLines = "") {
        // Static, so the number carries on across runs and each one hands the compiler a different
        // script name: materials/run1.material, then materials/run2.material.
        static int counter = 0;
        const std::string text = "material m\n{\n technique\n {\n pass\n {\n " + passLines +
                                 "\n texture_unit\n {\n " + unitLines + "\n }\n }\n }\n}\n";
        bool first = false;
        const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(
            text, "materials/run" + std::to_string(++counter) + ".material", first);
        // When compilation yields no nodes, translation is skipped and the lookup below runs on an
        // empty cache. The test has to check the pointer before using it.
        if (nodes) PUTranslateManager::Instance()->translateMaterialSystem(&cache, nodes);
        material = cache.getMaterial("m");
    }
    // Cleanup sits in the destructor so that it also happens when a fatal assertion leaves the
    // test body early. Do not keep the material pointer beyond the life of the run.
    ~MaterialRun() {
        cache.clear();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    PUMaterialCache cache;
    PUMaterial* material = nullptr;
};

// One table row. The pass and unit strings are raw script text and may hold several settings
// separated by newlines. The name becomes part of the test name, so it must be unique in the table
// and use only characters googletest accepts there.
struct MaterialCase {
    const char* name;
    const char* pass;
    const char* unit;
    std::function<bool(const PUMaterial&)> check;
};

class MaterialRows : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialRows, FillTheMaterial) {
    MaterialRun run(GetParam().pass, GetParam().unit);
    ASSERT_NE(run.material, nullptr);
    // The predicate only returns a bool, so the script lines are streamed out to show which input
    // failed.
    EXPECT_TRUE(GetParam().check(*run.material)) << GetParam().pass << " / " << GetParam().unit;
}

bool blendIs(const PUMaterial& m, GLenum src, GLenum dst) { return m.blendFunc.src == src && m.blendFunc.dst == dst; }

// Some rows first move a field off its default, because otherwise an ignored line would look the
// same as an applied one. Lighting starts on, so "lighting off" comes before "lighting true". The
// blend source starts as GL_ONE, so alpha_blend comes before "one zero", and the result is
// GL_SRC_ALPHA with GL_ZERO.
INSTANTIATE_TEST_SUITE_P(
    Lines, MaterialRows,
    mosaic_params::Values(
        MaterialCase{"Defaults", "", "",
                     [](const PUMaterial& m) {
                         // Other rows lean on these starting values, so a changed default can
                         // alter what they prove.
                         return m.lighting && m.depthTest && m.depthWrite && blendIs(m, GL_ONE, GL_ZERO) &&
                                m.wrapMode == GL_CLAMP_TO_EDGE && m.textureFile.empty() &&
                                m.ambient == Vec4(1, 1, 1, 1) && m.specular == Vec4(0, 0, 0, 0);
                     }},
        MaterialCase{"AlphaBlend", "scene_blend alpha_blend", "",
                     [](const PUMaterial& m) { return blendIs(m, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }},
        MaterialCase{"AddBlend", "scene_blend add", "", [](const PUMaterial& m) { return blendIs(m, GL_ONE, GL_ONE); }},
        MaterialCase{"SourceColourOne", "scene_blend src_colour one", "",
                     [](const PUMaterial& m) { return blendIs(m, GL_SRC_COLOR, GL_ONE); }},
        MaterialCase{"OneZeroChangesOnlyTheDestination", "scene_blend alpha_blend\n scene_blend one zero", "",
                     [](const PUMaterial& m) { return blendIs(m, GL_SRC_ALPHA, GL_ZERO); }},
        MaterialCase{"SpecularThree", "specular 0.5 0.5 0.5", "",
                     [](const PUMaterial& m) { return m.specular == Vec4(0.5f, 0.5f, 0.5f, 0) && m.shininess == 0; }},
        MaterialCase{"SpecularFive", "specular 1 1 1 1 32", "",
                     [](const PUMaterial& m) { return m.specular == Vec4(1, 1, 1, 1) && m.shininess == 32; }},
        MaterialCase{"SpecularSix", "specular 1 1 1 1 32 64", "",
                     [](const PUMaterial& m) { return m.specular == Vec4(1, 1, 1, 1) && m.shininess == 32; }},
        MaterialCase{"AmbientThreeChangesNothing", "ambient 0.1 0.2 0.3", "",
                     [](const PUMaterial& m) { return m.ambient == Vec4(1, 1, 1, 1); }},
        MaterialCase{"DiffuseFour", "diffuse 0.1 0.2 0.3 0.4", "",
                     [](const PUMaterial& m) { return m.diffuse == Vec4(0.1f, 0.2f, 0.3f, 0.4f); }},
        MaterialCase{"LightingTrueChangesNothing", "lighting off\n lighting true", "",
                     [](const PUMaterial& m) { return !m.lighting; }},
        MaterialCase{"DepthSwitches", "depth_check off\n depth_write off", "",
                     [](const PUMaterial& m) { return !m.depthTest && !m.depthWrite; }},
        MaterialCase{"TextureAndRepeat", "", "texture flare.png\n tex_address_mode repeat",
                     [](const PUMaterial& m) { return m.textureFile == "flare.png" && m.wrapMode == GL_REPEAT; }},
        MaterialCase{"UnknownAddressModeKeepsClamp", "", "tex_address_mode wrap",
                     [](const PUMaterial& m) { return m.wrapMode == GL_CLAMP_TO_EDGE; }}),
    [](const ::testing::TestParamInfo<MaterialCase>& info) { return info.param.name; });

// Both techniques write to the same material in script order: depth_write goes off, then on, and
// ends true. The second block named "m" turns lighting off, so finding lighting still on shows
// that its settings never reached the stored material.
TEST(MaterialTranslatorTest, TheLaterPassWinsAndTheFirstOfTwoNamesStays) {
    PUMaterialCache cache;
    bool first = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(
        "material m\n{\n technique\n {\n pass\n {\n depth_write off\n }\n }\n technique\n {\n pass\n {\n"
        " depth_write on\n }\n }\n}\nmaterial m\n{\n technique\n {\n pass\n {\n lighting off\n }\n }\n}\n",
        "materials/two-techniques.material", first);
    ASSERT_NE(nodes, nullptr);
    PUTranslateManager::Instance()->translateMaterialSystem(&cache, nodes);
    // Two blocks share one name, yet a single entry is expected.
    ASSERT_EQ(cache.size(), 1u);
    PUMaterial* material = cache.getMaterial("m");
    EXPECT_TRUE(material->depthWrite);
    EXPECT_TRUE(material->lighting) << "the second material of the name is dropped";
    EXPECT_EQ(material->fileName, "materials/two-techniques.material");
    cache.clear();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(MaterialTranslatorTest, AMaterialBlockInAParticleScriptGoesToTheSharedCache) {
    // No material file has been translated, so the material translator was
    // never given a cache of its own.
    PUMaterialCache::Instance()->clear();
    bool first = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(
        "system s\n{\n material inline_mat\n {\n technique\n {\n pass\n {\n scene_blend add\n }\n }\n }\n"
        " technique t\n {\n material inline_mat\n }\n}\n",
        "inline/material-in-script.pu", first);
    ASSERT_NE(nodes, nullptr);
    PUParticleSystem3D* root = PUParticleSystem3D::create();
    PUTranslateManager::Instance()->translateParticleSystem(root, nodes);
    PUMaterial* material = PUMaterialCache::Instance()->getMaterial("inline_mat");
    ASSERT_NE(material, nullptr);
    // An untouched material would have GL_ONE and GL_ZERO, so the GL_ONE destination proves that
    // the nested pass was read.
    EXPECT_EQ(material->blendFunc, (BlendFunc{GL_ONE, GL_ONE}));
    // The shared cache outlives this test, so it is emptied to keep inline_mat from reaching later
    // ones.
    PUMaterialCache::Instance()->clear();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace pu_material_translator_test
