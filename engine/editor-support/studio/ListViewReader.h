/*
 * Declares one reader that serves the JSON and binary formats as well as the FlatBuffers one, with
 * createInstance handing the object factory the same object as getInstance, typed as a Ref.
 */
#pragma once

#include "engine/editor-support/studio/ScrollViewReader.h"

namespace mosaic {
namespace studio {

// A `ui::ListView`: the scroll view's keys, then direction, gravity and item margin.
class ListViewReader : public ScrollViewReader {
public:
    static ListViewReader* getInstance() { return readerInstance<ListViewReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                            StudioBinaryNode* options) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // Takes a plain Node, but changes it only if it is a ui::ListView; otherwise the call returns
    // without effect.
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
