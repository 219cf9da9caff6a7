/*
 * Declares a reader that fills a text widget from a JSON dictionary, a binary node tree or a
 * FlatBuffers table, and that can also build such a table from XML and create a node from one.
 */
#pragma once

#include "engine/editor-support/studio/WidgetReader.h"

namespace mosaic {
namespace studio {

// A `ui::Text`: string, font, size, text area, alignments and touch scaling.
class TextReader : public WidgetReader {
public:
    static TextReader* getInstance() { return readerInstance<TextReader>(); }
    // Returns what getInstance returns, typed as a Ref, so despite its name it makes no separate
    // reader.
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
