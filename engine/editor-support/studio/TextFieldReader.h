#pragma once

#include "engine/editor-support/studio/WidgetReader.h"

namespace mosaic {
namespace studio {

// A `ui::TextField`: place holder, text, font, touch size, length limit and password mode.
class TextFieldReader : public WidgetReader {
public:
    static TextFieldReader* getInstance() { return readerInstance<TextFieldReader>(); }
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
