/*
 * Checks the keyword table and then feeds its words through the lexer, the compiler and the
 * translator. The parameterised test takes one table index per run, while the sweep builds one
 * large script per keyword, translates it into a particle system and steps that system. The sweep
 * judges survival rather than values: a keyword may be taken or skipped, but the run must come
 * through. It needs a scene harness, which its fixture requires in SetUp.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUScriptKeywords.h"
#include "engine/particle3d/script/PUScriptLexer.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace pu_script_keywords_test {

using namespace mosaic;

TEST(KeywordTableTest, HoldsTheVocabularyInItsOrder) {
    // Fixed positions pin the order, so a word inserted or removed in the middle shifts a later
    // one and fails here. The last word stands at 422, and the slots checked beyond it hold empty
    // strings.
    EXPECT_EQ(PUScriptKeywords[0], "group_mask");
    EXPECT_EQ(PUScriptKeywords[40], "point");
    EXPECT_EQ(PUScriptKeywords[422], "scene_node_position");
    EXPECT_EQ(PUScriptKeywords[423], "");
    EXPECT_EQ(PUScriptKeywords[999], "");
    // The set drops repeats: 423 entries with three words standing twice leave 420 distinct ones.
    std::set<std::string> distinct(PUScriptKeywords, PUScriptKeywords + PUScriptKeywordCount);
    EXPECT_EQ(distinct.size(), 420u) << "three words stand twice";
}

// The parameter is an index into the table, not the word itself.
class EveryKeyword : public ::testing::TestWithParam<int> {};

// Each entry lexes as one word and, as a property line, reaches the parser
// and compiler as a property of that name.
TEST_P(EveryKeyword, LexesAsOneWordAndCompilesToAProperty) {
    const std::string& keyword = PUScriptKeywords[GetParam()];
    PUScriptTokenList tokens;
    PUScriptLexer().openLexer(keyword, "keywords.pu", tokens);
    ASSERT_EQ(tokens.size(), 1u) << keyword;
    EXPECT_EQ(tokens[0]->type, unsigned(TID_WORD));
    EXPECT_EQ(tokens[0]->lexeme, keyword);
    deleteTokens(tokens);

    bool first = false;
    // The index in the file name gives each keyword a name of its own, so results kept by name
    // cannot be mixed up.
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(
        "system s\n{\n " + keyword + " 1\n}\n", "keywords/" + std::to_string(GetParam()) + ".pu", first);
    ASSERT_NE(nodes, nullptr);
    auto* system = static_cast<const PUObjectAbstractNode*>(nodes->front());
    ASSERT_EQ(system->children.size(), 1u);
    EXPECT_EQ(system->children.front()->type, unsigned(ANT_PROPERTY));
    EXPECT_EQ(system->children.front()->getValue(), keyword);
}

// The end of Range is exclusive, so the indices run from 0 to the count minus one and stay off the
// empty slots.
INSTANTIATE_TEST_SUITE_P(Table, EveryKeyword, ::testing::Range(0, PUScriptKeywordCount));

// Every keyword, with values of every shape, inside every kind of block:
// translation takes it or skips it, and never fails (run under the sanitizers).
class KeywordSweep : public ::testing::Test {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    void TearDown() override {
        PUMaterialCache::Instance()->clear();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    mosaic::testing::SceneRenderHarness harness{16, 16};
};

TEST_F(KeywordSweep, EveryKeywordInEveryBlockTranslatesAndRuns) {
    const char* blocks[] = {"renderer Billboard", "renderer Beam", "renderer RibbonTrail", "emitter Box e",
                            "emitter Point p", "affector Gravity g", "affector Colour c", "observer OnCount o",
                            "behaviour Slave"};
    // The shapes cover no value, a positive and a negative number, a boolean word, three and four
    // numbers, a comparison with its operand, and the word dyn_random.
    const char* values[] = {"", "2", "-1", "true", "1 2 3", "0 0 0 0", "less_than 2", "dyn_random"};
    int scripts = 0;
    for (int k = 0; k < PUScriptKeywordCount; ++k) {
        const std::string& keyword = PUScriptKeywords[k];
        // For one keyword the script holds 81 property lines: nine blocks with eight values each,
        // one inside the handler, and eight directly in the technique. The small quota keeps the
        // stepping cheap.
        std::string text = "system s\n{\n technique t\n {\n visual_particle_quota 8\n";
        for (const char* block : blocks) {
            text += " " + std::string(block) + "\n {\n";
            for (const char* value : values) text += "  " + keyword + " " + value + "\n";
            // rfind with position 0 is a prefix test. The observer block alone gets a nested
            // handler, which brings the keyword one level deeper.
            if (std::string(block).rfind("observer", 0) == 0) text += "  handler DoScale h\n  {\n   " + keyword + " 1\n  }\n";
            text += " }\n";
        }
        for (const char* value : values) text += " " + keyword + " " + value + "\n";
        text += " }\n}\n";
        bool first = false;
        const PUAbstractNodeList* nodes =
            PUScriptCompiler::Instance()->compileText(text, "sweep/" + std::to_string(k) + ".pu", first);
        ASSERT_NE(nodes, nullptr) << keyword;
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        ::testing::internal::CaptureStdout();
        // What translation and stepping print is captured and dropped, since refused values may be
        // reported many times over.
        PUTranslateManager::Instance()->translateParticleSystem(system, nodes);
        system->startParticleSystem();
        // Three steps of 0.05 advance the system by 0.15 in total, so the translated settings are
        // also used at run time and not just stored.
        for (int step = 0; step < 3; ++step) {
            mosaic::testing::stepTechniques(system, 0.05f);
        }
        system->stopParticleSystem();
        ::testing::internal::GetCapturedStdout();
        ++scripts;
    }
    EXPECT_EQ(scripts, PUScriptKeywordCount);
}

}  // namespace pu_script_keywords_test
