#pragma once

#include <string>

#include "engine/editor-support/studio/WidgetReader.h"

namespace mosaic {
namespace studio {

// A `ui::CheckBox`: its five textures.
class CheckBoxReader : public WidgetReader {
public:
    static CheckBoxReader* getInstance() { return readerInstance<CheckBoxReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    // The resource type of an editor "Type" text.
    virtual int resourceTypeFromText(const std::string& text);
};

}  // namespace studio
}  // namespace mosaic
