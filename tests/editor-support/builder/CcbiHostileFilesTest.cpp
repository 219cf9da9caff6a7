// Hostile builder documents from the fixtures (hostile/): each is read, put
// on a running scene and drawn for 60 headless frames as a game would, with
// the numbers it holds kept inside what the engine can turn into integers.
// Under the sanitizer build a cast out of range is a failure by itself.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "BuilderTestSupport.h"
#include "engine/editor-support/builder/LabelTTFLoader.h"
#include "engine/editor-support/builder/NodeLoaderLibrary.h"
#include "engine/platform/Device.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "extensions/GUI/ScrollView.h"

namespace mosaic {
namespace ccbi_hostile_files_test {

template <typename T>
T* findNode(Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (Node* child : node->getChildren())
        if (T* found = findNode<T>(child)) return found;
    return nullptr;
}

// The document's labels keep their loader's work even when the document is
// refused afterwards: the last one it made is kept here for the check.
class KeepingLabelLoader : public builder::LabelTTFLoader {
public:
    static KeepingLabelLoader* make() {
        auto* made = new KeepingLabelLoader();
        made->autorelease();
        return made;
    }
    ~KeepingLabelLoader() override {
        if (last) last->release();
    }
    void handleScaledFloat(Node* node, Node* parent, const char* propertyName, float value,
                           builder::CCBReader* reader) override {
        builder::LabelTTFLoader::handleScaledFloat(node, parent, propertyName, value, reader);
        auto* label = dynamic_cast<Label*>(node);
        if (!label || label == last) return;
        label->retain();
        if (last) last->release();
        last = label;
    }
    Label* last = nullptr;
};

struct HostileCase {
    const char* file;
    bool reads;  // a node tree comes back (else the document is refused)
    // What the tree (null when refused) and the last label the document made
    // (null if none) must show once drawn.
    std::function<void(Node* root, Label* label)> check;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.file; }

const HostileCase kHostileCases[] = {
    // A label asking for a 1.1e27-point system font, in a document cut
    // short: the size is held where the label takes it (an integer on its
    // way to the text renderer), and the document is then refused.
    {"builder_label_font_size_1e27.ccbi", false,
     [](Node*, Label* label) {
         ASSERT_NE(label, nullptr);
         EXPECT_EQ(label->getSystemFontSize(), float(Device::kMaxTextBitmapSide));
         EXPECT_EQ(label->getString(), "Tessaro");
         EXPECT_EQ(label->getSystemFontName(), "DejaVu Sans");
     }},
    // A clipping scroll view placed and sized far off screen: its scissor
    // box is cut to the framebuffer, so GL is given a valid (empty) box.
    {"builder_scroll_view_scissor_5e9.ccbi", true,
     [](Node* root, Label*) {
         auto* view = findNode<extension::ScrollView>(root);
         ASSERT_NE(view, nullptr);
         EXPECT_TRUE(view->isClippingToBounds());
         const Rect rect = view->getViewRect();
         EXPECT_GT(std::max({std::fabs(rect.origin.x), std::fabs(rect.origin.y), rect.size.width, rect.size.height}),
                   1e9f)
             << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << " x " << rect.size.height;
     }},
};

class CcbiHostileFilesTest : public ccbi_test::BuilderTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(CcbiHostileFilesTest, ReadsAndDrawsSixtyFrames) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    const HostileCase& c = GetParam();
    const std::string bytes =
        ccbi_test::readWhole(std::string(MOSAIC_FIXTURES_DIR) + "/builder/hostile/" + c.file);
    ASSERT_FALSE(bytes.empty());
    // The label loader first: a name already registered is kept.
    builder::NodeLoaderLibrary* library = builder::NodeLoaderLibrary::library();
    KeepingLabelLoader* labels = KeepingLabelLoader::make();
    labels->retain();
    library->registerNodeLoader("CCLabelTTF", labels);
    library->registerDefaultNodeLoaders();
    auto* reader = new builder::CCBReader(library);
    reader->autorelease();
    std::string logged;
    Node* root = readLogged(reader, bytes, logged);
    ASSERT_EQ(root != nullptr, c.reads) << logged;
    Scene* scene = Scene::create();
    if (root) scene->addChild(root);
    while (glGetError() != GL_NO_ERROR) {
    }
    harness->run(scene, 60);
    // A box GL cannot take (a negative size from a cast gone wrong) would
    // be an invalid value here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    c.check(root, labels->last);
    labels->release();
}

INSTANTIATE_TEST_SUITE_P(Files, CcbiHostileFilesTest, mosaic_params::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             const std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace ccbi_hostile_files_test
}  // namespace mosaic
