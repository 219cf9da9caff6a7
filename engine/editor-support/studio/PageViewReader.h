#pragma once

#include "engine/editor-support/studio/LayoutReader.h"

namespace mosaic {
namespace studio {

// A `ui::PageView`: exactly the layout's keys; its colour defaults come from its kind.
class PageViewReader : public LayoutReader {
public:
    static PageViewReader* getInstance() { return readerInstance<PageViewReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
    // A widget of this reader's class with the common options of the newer
    // editor format (its own keys there are not read).
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
