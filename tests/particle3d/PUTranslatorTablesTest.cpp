/*
 * Feeds short particle scripts to the compiler and translators and checks what reaches the
 * resulting systems. The keyword tables wrap one script line in a technique or system body,
 * translate it into a fresh root and compare values read back with the expected ones, so a refused
 * line shows up as an unchanged default. The routing table stops after compiling and asks the
 * translate manager whether it has a translator for one node. The compiler, translate manager and
 * material cache are singletons shared by all tests, so script names and cached materials outlive
 * a single test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUScriptTranslator.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace pu_translator_tables_test {

using namespace mosaic;

// Compiles `text` under a name of its own and translates it into a new root.
class ScriptRun {
public:
    // Compiles and translates at once, so whatever the script refers to, such as a cached
    // material, has to be in place before a ScriptRun is constructed. Passing `file` lets two runs
    // share one script name on purpose.
    explicit ScriptRun(const std::string& text, const std::string& file = "") {
        // Counts across all runs in the process, giving tables/snippet1.pu, tables/snippet2.pu and
        // so on. The compiler hands back stored nodes for a name it has seen, so a reused name
        // could yield another test's script.
        static int counter = 0;
        name = file.empty() ? "tables/snippet" + std::to_string(++counter) + ".pu" : file;
        bool first = false;
        nodes = PUScriptCompiler::Instance()->compileText(text, name, first);
        root = PUParticleSystem3D::create();
        // Holds the root for the life of the run. Two runs can be alive together, and the
        // destructor of one clears the pool they share.
        root->retain();
        // With no nodes the root stays without techniques, and technique() then returns null.
        if (nodes) PUTranslateManager::Instance()->translateParticleSystem(root, nodes);
    }
    // The run's own reference goes first, then the pool is emptied so that objects autoreleased
    // during translation do not pile up from test to test.
    ~ScriptRun() {
        root->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Counts only the children that are particle systems, in child order, and returns null past
    // the last one. A non-null technique(1) therefore proves there are at least two.
    PUParticleSystem3D* technique(size_t index = 0) const {
        size_t seen = 0;
        for (Node* child : root->getChildren()) {
            // The cast is tested before `seen++`, so a child of another type does not use up an
            // index.
            auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
            if (technique && seen++ == index) return technique;
        }
        return nullptr;
    }
    std::string name;
    // Not released here: the compiler keeps the list, and runs of the same name point to the same
    // one.
    const PUAbstractNodeList* nodes = nullptr;
    PUParticleSystem3D* root = nullptr;
};

// Default stream formatting drops trailing zeros, so a vector of 7, 8 and 9 gives "7,8,9", the
// form used in the tables.
std::string text(const Vec3& v) {
    std::ostringstream out;
    out << v.x << "," << v.y << "," << v.z;
    return out.str();
}

// `line` may hold several script lines. `read` turns whichever property a row is about into text,
// so that numbers, flags, vectors and names fit one table.
struct TechniqueCase {
    const char* name;
    const char* line;
    std::function<std::string(PUParticleSystem3D*)> read;
    const char* expected;
};

class TechniqueKeywords : public ::testing::TestWithParam<TechniqueCase> {};

TEST_P(TechniqueKeywords, SetTheTechnique) {
    const TechniqueCase& c = GetParam();
    ScriptRun run(std::string("system s\n{\n technique t\n {\n ") + c.line + "\n }\n}\n");
    PUParticleSystem3D* technique = run.technique();
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->getName(), "t");
    EXPECT_EQ(c.read(technique), c.expected) << c.line;
}

auto quota = [](PUParticleSystem3D* t) { return std::to_string(t->getParticleQuota()); };
// Set by the script word emitted_technique_quota; the word emitted_system_quota leaves it at 10.
auto systemQuota = [](PUParticleSystem3D* t) { return std::to_string(t->getEmittedSystemQuota()); };
auto emitterQuota = [](PUParticleSystem3D* t) { return std::to_string(t->getEmittedEmitterQuota()); };
auto enabled = [](PUParticleSystem3D* t) { return std::string(t->isEnabled() ? "on" : "off"); };
auto position = [](PUParticleSystem3D* t) { return text(t->getPosition3D()); };
auto keepLocal = [](PUParticleSystem3D* t) { return std::string(t->isKeepLocal() ? "on" : "off"); };
auto sizes = [](PUParticleSystem3D* t) {
    return text(Vec3(t->getDefaultWidth(), t->getDefaultHeight(), t->getDefaultDepth()));
};
// The cast to int makes 5.0 print as "5" instead of "5.000000".
auto maxVelocity = [](PUParticleSystem3D* t) { return std::to_string(int(t->getMaxVelocity())); };
auto materialName = [](PUParticleSystem3D* t) { return t->getMaterialName(); };

// A line with a wrong count, type or range leaves the default whole: "1 2", -1 and 70000 all keep
// the quota at 500, while 0 and 65535 are accepted as the ends of the range. QuotaDefault uses an
// unrelated keyword to read the untouched value.
INSTANTIATE_TEST_SUITE_P(
    Lines, TechniqueKeywords,
    mosaic_params::Values(
        TechniqueCase{"QuotaDefault", "lod_index 3", quota, "500"},
        TechniqueCase{"Quota", "visual_particle_quota 100", quota, "100"},
        TechniqueCase{"QuotaZero", "visual_particle_quota 0", quota, "0"},
        TechniqueCase{"QuotaTwoValues", "visual_particle_quota 1 2", quota, "500"},
        TechniqueCase{"QuotaNegativeIsRefused", "visual_particle_quota -1", quota, "500"},
        TechniqueCase{"QuotaAboveTheBoundIsRefused", "visual_particle_quota 70000", quota, "500"},
        TechniqueCase{"QuotaAtTheBound", "visual_particle_quota 65535", quota, "65535"},
        TechniqueCase{"EmittedSystemQuotaWordIsIgnored", "emitted_system_quota 3", systemQuota, "10"},
        TechniqueCase{"EmittedTechniqueQuota", "emitted_technique_quota 3", systemQuota, "3"},
        TechniqueCase{"EmittedTechniqueQuotaNegative", "emitted_technique_quota -5", systemQuota, "10"},
        TechniqueCase{"EmittedEmitterQuota", "emitted_emitter_quota 7", emitterQuota, "7"},
        TechniqueCase{"EnabledFalse", "enabled false", enabled, "off"},
        TechniqueCase{"EnabledOtherWord", "enabled yes", enabled, "off"},
        TechniqueCase{"EnabledTrue", "enabled true", enabled, "on"},
        TechniqueCase{"PositionTwoNumbers", "position 1 2", position, "0,0,0"},
        TechniqueCase{"PositionThreeNumbers", "position 1 2 3", position, "1,2,3"},
        TechniqueCase{"KeepLocal", "keep_local true", keepLocal, "on"},
        TechniqueCase{"DefaultSizes", "default_particle_width 7\n default_particle_height 8\n default_particle_depth 9",
                      sizes, "7,8,9"},
        TechniqueCase{"DefaultWidthWord", "default_particle_width wide", sizes, "50,50,50"},
        TechniqueCase{"MaxVelocity", "max_velocity 5", maxVelocity, "5"},
        TechniqueCase{"MaterialNotInTheCache", "material nowhere", materialName, "nowhere"}),
    [](const ::testing::TestParamInfo<TechniqueCase>& info) { return info.param.name; });

TEST(TechniqueTranslatorTest, MaterialBlendAppliesWhenTheMaterialIsKnown) {
    auto* material = new PUMaterial();
    material->name = "known_blend";
    material->blendFunc = {GL_ONE, GL_ONE};
    PUMaterialCache::Instance()->addMaterial(material);
    material->release();
    ScriptRun run("system s\n{\n technique t\n {\n material known_blend\n }\n technique u\n {\n }\n}\n");
    // Covers index 0 as well, since index 1 exists only after it.
    ASSERT_NE(run.technique(1), nullptr);
    EXPECT_EQ(run.technique(0)->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE}));
    EXPECT_EQ(run.technique(1)->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    // The cache outlives the test, so known_blend would otherwise stay visible to later ones.
    PUMaterialCache::Instance()->clear();
}

// A duplicate name neither replaces nor merges with the earlier technique.
TEST(TechniqueTranslatorTest, TwoTechniquesOfOneNameBothJoinTheRoot) {
    ScriptRun run("system s\n{\n technique same\n {\n }\n technique same\n {\n }\n}\n");
    EXPECT_NE(run.technique(1), nullptr);
    EXPECT_EQ(run.technique(1)->getName(), "same");
}

// Every row states all three values, so a line is also checked for leaving the other settings
// alone.
struct SystemCase {
    const char* name;
    const char* line;
    const char* scale;
    float scaleVelocity;
    bool keepLocal;
};

class SystemKeywords : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemKeywords, SetTheRoot) {
    const SystemCase& c = GetParam();
    ScriptRun run(std::string("system s\n{\n ") + c.line + "\n}\n");
    EXPECT_EQ(run.root->getName(), "s");
    EXPECT_EQ(text(Vec3(run.root->getScaleX(), run.root->getScaleY(), run.root->getScaleZ())), c.scale);
    EXPECT_FLOAT_EQ(run.root->getParticleSystemScaleVelocity(), c.scaleVelocity);
    EXPECT_EQ(run.root->isKeepLocal(), c.keepLocal);
}

// Scale takes exactly three numbers; with two, four or a word among them nothing is applied, not
// even the valid leading values.
INSTANTIATE_TEST_SUITE_P(
    Lines, SystemKeywords,
    mosaic_params::Values(SystemCase{"ScaleThree", "scale 2 3 4", "2,3,4", 1.0f, false},
                      SystemCase{"ScaleTwo", "scale 2 3", "1,1,1", 1.0f, false},
                      SystemCase{"ScaleFour", "scale 2 3 4 5", "1,1,1", 1.0f, false},
                      SystemCase{"ScaleWithAWord", "scale 2 x 4", "1,1,1", 1.0f, false},
                      SystemCase{"ScaleVelocity", "scale_velocity 0.5", "1,1,1", 0.5f, false},
                      SystemCase{"KeepLocalTrue", "keep_local true", "1,1,1", 1.0f, true},
                      SystemCase{"KeepLocalOtherWord", "keep_local on", "1,1,1", 1.0f, false}),
    [](const ::testing::TestParamInfo<SystemCase>& info) { return info.param.name; });

// Techniques gather in script order, while the root's name is overwritten by each named system, so
// the last one stays.
TEST(SystemTranslatorTest, NamedTopLevelObjectsAllGoIntoOneSystem) {
    ScriptRun run("system first\n{\n technique a\n {\n }\n}\nsystem second\n{\n technique b\n {\n }\n}\n"
                  "system\n{\n technique skipped\n {\n }\n}\n");
    EXPECT_EQ(run.root->getName(), "second");
    ASSERT_NE(run.technique(1), nullptr);
    EXPECT_EQ(run.technique(0)->getName(), "a");
    EXPECT_EQ(run.technique(1)->getName(), "b");
    EXPECT_EQ(run.technique(2), nullptr) << "an unnamed top-level object is skipped whole";
}

// Translation must leave the stored nodes intact, or the second system would miss its quota of 4.
// Both runs are alive at the comparison, so differing pointers mean two separate techniques.
TEST(SystemTranslatorTest, StoredNodesTranslateIntoEverySystemAgain) {
    const char* script = "system again\n{\n technique t\n {\n visual_particle_quota 4\n }\n}\n";
    ScriptRun one(script, "tables/shared.pu");
    ScriptRun two(script, "tables/shared.pu");
    EXPECT_EQ(one.nodes, two.nodes);
    ASSERT_NE(two.technique(), nullptr);
    EXPECT_EQ(two.technique()->getParticleQuota(), 4u);
    EXPECT_NE(one.technique(), two.technique());
}

struct RouteCase {
    const char* name;
    const char* script;
    const char* path;  // class words from the top to the node asked about
    bool routed;
};

class Routing : public ::testing::TestWithParam<RouteCase> {};

// Finds the first object whose class is the last word of `path` by walking the classes.
const PUAbstractNode* findByPath(const PUAbstractNodeList& nodes, std::istringstream& path) {
    std::string cls;
    if (!(path >> cls)) return nullptr;
    for (const PUAbstractNode* node : nodes) {
        // The cast below is valid only for object nodes.
        if (node->type != ANT_OBJECT) continue;
        auto* object = static_cast<const PUObjectAbstractNode*>(node);
        if (object->cls != cls) continue;
        // The stream is passed by reference, so each level consumes one word. For "technique
        // handler" the top level matches technique, its children match handler, and the next call
        // finds no word and returns null, which makes handler the answer. Null also comes back
        // when no child matches, so a path has to name classes its script really nests.
        const PUAbstractNode* deeper = findByPath(object->children, path);
        return deeper ? deeper : object;
    }
    return nullptr;
}

// Nothing is translated here: the node is taken straight from the compiled tree, where its parent
// decides the route. A handler is routed under an observer but not under a technique, a renderer
// under a technique but not under a system.
TEST_P(Routing, ChoosesByClassAndParentClass) {
    bool first = false;
    const PUAbstractNodeList* nodes =
        PUScriptCompiler::Instance()->compileText(GetParam().script, std::string("route/") + GetParam().name, first);
    ASSERT_NE(nodes, nullptr);
    std::istringstream path(GetParam().path);
    const PUAbstractNode* node = findByPath(*nodes, path);
    ASSERT_NE(node, nullptr);
    PUScriptTranslator* translator = PUTranslateManager::Instance()->getTranslator(const_cast<PUAbstractNode*>(node));
    EXPECT_EQ(translator != nullptr, GetParam().routed);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, Routing,
    mosaic_params::Values(
        RouteCase{"TechniqueAtTheTop", "technique t\n{\n}\n", "technique", false},
        RouteCase{"TechniqueInSystem", "system s\n{\n technique t\n {\n }\n}\n", "system technique", true},
        RouteCase{"TechniqueInAlias", "alias a\n{\n technique t\n {\n }\n}\n", "alias technique", true},
        RouteCase{"HandlerInTechnique", "technique t\n{\n handler DoScale h\n {\n }\n}\n", "technique handler", false},
        RouteCase{"HandlerInObserver", "observer OnCount o\n{\n handler DoScale h\n {\n }\n}\n", "observer handler",
                  true},
        RouteCase{"RendererInTechnique", "technique t\n{\n renderer Billboard\n {\n }\n}\n", "technique renderer", true},
        RouteCase{"RendererInSystem", "system s\n{\n renderer Billboard\n {\n }\n}\n", "system renderer", false},
        RouteCase{"MaterialAnywhere", "technique t\n{\n material m\n {\n }\n}\n", "technique material", true},
        RouteCase{"UnknownClass", "sparkle s\n{\n}\n", "sparkle", false}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

}  // namespace pu_translator_tables_test
