#pragma once

#include "engine/editor-support/studio/LayoutReader.h"

namespace mosaic {
namespace studio {

// A `ui::ScrollView`: the layout's keys, then inner size, direction and bounce.
class ScrollViewReader : public LayoutReader {
public:
    static ScrollViewReader* getInstance() { return readerInstance<ScrollViewReader>(); }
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
