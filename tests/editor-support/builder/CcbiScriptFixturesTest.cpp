// The documents under tests/js/assets/builder are this writer's output, and
// read as the script tests expect. With the variable
// MOSAIC_WRITE_BUILDER_SEEDS set, the case writes them instead.

#include <gtest/gtest.h>

#include <string>

#include "BuilderTestSupport.h"
#include "CcbiScriptFixtures.h"
#include "engine/editor-support/builder/LayerLoader.h"

namespace mosaic {
namespace ccbi_script_fixtures_test {

using ScriptFixturesTest = ccbi_test::BuilderTest;

TEST_F(ScriptFixturesTest, CommittedDocumentsAreTheWritersDocuments) {
    ccbi_test::expectCommittedDocuments(std::string(MOSAIC_FIXTURES_DIR) + "/../js/assets/builder/",
                                        ccbi_test::scriptFixtureDocuments());
}

TEST_F(ScriptFixturesTest, ControlledDocumentListsItsRootAndKeyframeCallbacks) {
    // The script's reader holds a layer loader under the empty class name.
    auto* library = builder::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader("", builder::LayerLoader::loader());
    auto* reader = new builder::CCBReader(library);
    reader->autorelease();
    Node* root = read(reader, ccbi_test::scriptControlledDocument().bytes());
    ASSERT_NE(root, nullptr);
    builder::CCBAnimationManager* manager = reader->getAnimationManager();
    ASSERT_EQ(manager->getDocumentOutletNodes().size(), 2u);
    EXPECT_EQ(manager->getDocumentOutletNodes().at(0), root);
    ASSERT_EQ(manager->getDocumentCallbackNodes().size(), 2u);
    EXPECT_EQ(manager->getDocumentCallbackNodes().at(0), root);
    EXPECT_EQ(reader->getOwnerOutletNodes().size(), 1u);
    EXPECT_EQ(manager->getKeyframeCallbacks().size(), 2u);
    EXPECT_EQ(manager->getSequences().size(), 2u);
    // The root is its own outlet and callback node: the lists keep it alive
    // through its manager until they are let go, as the script binding does
    // after the next scheduler step.
    manager->getDocumentOutletNodes().clear();
    manager->getDocumentCallbackNodes().clear();
}

}  // namespace ccbi_script_fixtures_test
}  // namespace mosaic
