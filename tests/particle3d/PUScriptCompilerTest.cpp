/*
 * Drives the script compiler and the material cache through their singletons and checks the node
 * trees, the caching by path and the folder walk. The singletons and the file cache outlive a
 * single test, so the fixture empties them afterwards; otherwise a path compiled or a material
 * named earlier could answer for a later test. Tests that need files write them below a directory
 * of their own and drop the cached file entries before rereading a changed path. The node lists
 * stay with the compiler and are not deleted here, whereas a clone is deleted by the test that
 * made it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/platform/FileUtils.h"

namespace pu_script_compiler_test {

using namespace mosaic;

class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's files. The closing slash lets write() and the tests append a relative name
        // directly.
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/pu-compiler-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(dir);
    }
    // GoogleTest calls this even after a failed ASSERT has left the test body, so the shared state
    // is emptied in that case too. Node pointers obtained from the compiler must not be used
    // beyond this point.
    void TearDown() override {
        PUScriptCompiler::Instance()->clear();
        PUMaterialCache::Instance()->clear();
        PoolManager::getInstance()->getCurrentPool()->clear();
        FileUtils::getInstance()->purgeCachedEntries();
        std::filesystem::remove_all(dir);
    }
    // Writing a name a second time replaces its text, which the rereading tests rely on. Parent
    // folders are made first so that names such as mats/deep/b.MATERIAL work.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The cast is unchecked, so the type tag has to be tested first. Null comes back for a null
    // node or another kind of node, which is why callers assert the result before they read from
    // it.
    static const PUObjectAbstractNode* object(const PUAbstractNode* node) {
        return node && node->type == ANT_OBJECT ? static_cast<const PUObjectAbstractNode*>(node) : nullptr;
    }
    std::string dir;
};

TEST_F(CompilerTest, ObjectHeadersGiveClassNameAndValues) {
    bool first = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(
        "emitter Box myEmitter {\n  position 1 2 3\n}\nrenderer \"quoted\" x {\n}\n", "header.pu", first);
    ASSERT_NE(nodes, nullptr);
    EXPECT_TRUE(first);
    ASSERT_EQ(nodes->size(), 2u);
    const PUObjectAbstractNode* emitter = object(nodes->front());
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->cls, "emitter");
    // The first word after the class becomes the name and the words after it become values:
    // "emitter Box myEmitter" gives class emitter, name Box and the single value myEmitter.
    EXPECT_EQ(emitter->name, "Box");
    ASSERT_EQ(emitter->values.size(), 1u);
    EXPECT_EQ(emitter->values.front()->getValue(), "myEmitter");
    EXPECT_EQ(emitter->file, "header.pu");
    EXPECT_EQ(emitter->line, 1u);
    ASSERT_EQ(emitter->children.size(), 1u);
    const PUAbstractNode* position = emitter->children.front();
    ASSERT_EQ(position->type, unsigned(ANT_PROPERTY));
    EXPECT_EQ(position->line, 2u);
    EXPECT_EQ(position->parent, emitter);
    // Valid because the type was asserted to be a property just above.
    const auto* prop = static_cast<const PUPropertyAbstractNode*>(position);
    ASSERT_EQ(prop->values.size(), 3u);
    EXPECT_EQ(prop->values.back()->getValue(), "3");
    EXPECT_EQ(prop->values.back()->parent, prop);

    const PUObjectAbstractNode* renderer = object(nodes->back());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->name, "") << "a quoted first word is no name";
    // With no name taken, both words of the header count as values: the quoted text, stored
    // without its quotes, and then x.
    ASSERT_EQ(renderer->values.size(), 2u);
    EXPECT_EQ(renderer->values.front()->getValue(), "quoted");
}

TEST_F(CompilerTest, SetAndImportBecomePropertiesAndColonBasesAValue) {
    bool first = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(
        "set $v 10\nimport a from b\ntechnique t2 : t1\n{\n}\n", "statements.pu", first);
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->size(), 3u);
    auto it = nodes->begin();
    ASSERT_EQ((*it)->type, unsigned(ANT_PROPERTY));
    EXPECT_EQ((*it)->getValue(), "set");
    // The variable $v and the number 10 are the two values; the word set itself is the property's
    // name.
    EXPECT_EQ(static_cast<const PUPropertyAbstractNode*>(*it)->values.size(), 2u);
    ++it;
    EXPECT_EQ((*it)->getValue(), "import");
    ++it;
    const PUObjectAbstractNode* technique = object(*it);
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->name, "t2");
    // The base t1 does not count as a second value. The parser hangs it beneath the colon, so the
    // header contributes the colon alone.
    ASSERT_EQ(technique->values.size(), 1u);
    EXPECT_EQ(technique->values.front()->getValue(), ":");
}

TEST_F(CompilerTest, CloneCopiesTheTreeAndPointsIntoTheCopy) {
    bool first = false;
    const PUAbstractNodeList* nodes =
        PUScriptCompiler::Instance()->compileText("system s a {\n technique t {\n quota 3\n }\n}\n", "clone.pu", first);
    ASSERT_NE(nodes, nullptr);
    PUAbstractNode* source = nodes->front();
    int marker = 0;
    // A pointer to a local gives the context a recognisable address. The clone is expected to
    // carry the same pointer, not a copy of what it points to.
    source->context = &marker;
    PUAbstractNode* copy = source->clone();
    ASSERT_NE(copy, nullptr);
    const PUObjectAbstractNode* system = object(copy);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->context, &marker);
    ASSERT_EQ(system->children.size(), 1u);
    const PUObjectAbstractNode* technique = object(system->children.front());
    ASSERT_NE(technique, nullptr);
    // Parent links have to lead into the copy. A link back to the source tree would dangle once
    // the source is cleared.
    EXPECT_EQ(technique->parent, copy);
    EXPECT_NE(technique, object(object(source)->children.front()));
    EXPECT_EQ(system->values.front()->parent, copy);
    delete copy;
    // The source node still belongs to the compiler and lives until TearDown, while marker ends
    // with this function, so the pointer is taken out again.
    source->context = nullptr;
}

TEST_F(CompilerTest, AFileIsReadOnceAndTheSameListComesBack) {
    const std::string path = write("once.pu", "system s {\n}\n");
    bool first = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compile(path, first);
    ASSERT_NE(nodes, nullptr);
    EXPECT_TRUE(first);
    // The new text holds two objects where the old one held one, so the size check below can tell
    // a reread from the kept list.
    write("once.pu", "system changed {\n}\nsystem more {\n}\n");
    // Without this, old text held by FileUtils could give the same result and hide a second read
    // by the compiler.
    FileUtils::getInstance()->purgeCachedEntries();
    const PUAbstractNodeList* again = PUScriptCompiler::Instance()->compile(path, first);
    EXPECT_EQ(again, nodes);
    EXPECT_FALSE(first);
    EXPECT_EQ(again->size(), 1u) << "the file was read again";
}

TEST_F(CompilerTest, AnEmptyFileGivesNothingAndIsReadAgain) {
    const std::string path = write("empty.pu", "");
    bool first = false;
    EXPECT_EQ(PUScriptCompiler::Instance()->compile(path, first), nullptr);
    // An empty result is not recorded as compiled. That is what lets the second compile() below
    // pick up the text written later and report it as a first compile.
    EXPECT_FALSE(PUScriptCompiler::Instance()->isCompiled(path));
    write("empty.pu", "system late {\n}\n");
    FileUtils::getInstance()->purgeCachedEntries();
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compile(path, first);
    ASSERT_NE(nodes, nullptr);
    EXPECT_TRUE(first);
    EXPECT_EQ(object(nodes->front())->name, "late");
}

TEST_F(CompilerTest, AMissingFileGivesNothing) {
    bool first = false;
    EXPECT_EQ(PUScriptCompiler::Instance()->compile(dir + "absent.pu", first), nullptr);
}

TEST_F(CompilerTest, TheFolderWalkLoadsMaterialFilesByLowerCaseExtension) {
    // Builds a minimal material with one technique and one pass, so that the name is what tells
    // the files apart.
    auto material = [](const char* name) {
        return std::string("material ") + name + "\n{\n technique\n {\n pass\n {\n }\n }\n}\n";
    };
    write("mats/a.material", material("from_a"));
    // Covers two things at once: the walk descends into subfolders, and the extension matches
    // whatever its case.
    write("mats/deep/b.MATERIAL", material("from_b"));
    write("mats/c.txt", material("from_c"));
    // The last extension decides, so .material in the middle of a name is not enough.
    write("mats/x.material.bak", material("from_x"));
    // The result is false here although two materials are in the cache afterwards, so the lookups
    // and the size show what was loaded.
    EXPECT_FALSE(PUMaterialCache::Instance()->loadMaterialsFromSearchPaths(dir + "mats"));
    EXPECT_NE(PUMaterialCache::Instance()->getMaterial("from_a"), nullptr);
    EXPECT_NE(PUMaterialCache::Instance()->getMaterial("from_b"), nullptr);
    EXPECT_EQ(PUMaterialCache::Instance()->getMaterial("from_c"), nullptr);
    EXPECT_EQ(PUMaterialCache::Instance()->getMaterial("from_x"), nullptr);
    EXPECT_EQ(PUMaterialCache::Instance()->size(), 2u);
    // A missing folder loads nothing and is no error.
    PUMaterialCache::Instance()->loadMaterialsFromSearchPaths(dir + "none");
    EXPECT_EQ(PUMaterialCache::Instance()->size(), 2u);
}

TEST_F(CompilerTest, AMaterialFileIsTranslatedOnceAndTheFirstNameWins) {
    // The two files differ in the lighting line, so the flag checked at the end shows whose
    // definition was kept.
    const std::string one = write("one.material", "material m\n{\n technique\n {\n pass\n {\n lighting off\n }\n }\n}\n");
    const std::string two = write("two.material", "material m\n{\n technique\n {\n pass\n {\n }\n }\n}\n");
    EXPECT_TRUE(PUMaterialCache::Instance()->loadMaterials(one));
    // A file whose material name is already taken still reports success; the cache keeps the
    // earlier entry and its size stays at one.
    EXPECT_TRUE(PUMaterialCache::Instance()->loadMaterials(two));
    EXPECT_TRUE(PUMaterialCache::Instance()->loadMaterials(one));
    EXPECT_EQ(PUMaterialCache::Instance()->size(), 1u);
    PUMaterial* material = PUMaterialCache::Instance()->getMaterial("m");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->fileName, one);
    EXPECT_FALSE(material->lighting);
    // A file with nothing but line ends yields no nodes to translate, and loading it reports
    // false.
    EXPECT_FALSE(PUMaterialCache::Instance()->loadMaterials(write("blank.material", "\n\n")));
}

}  // namespace pu_script_compiler_test
