#pragma once

#include "engine/editor-support/studio/NodeReaderProtocol.h"
#include "engine/editor-support/studio/WidgetReader.h"
#include "engine/foundation/Ref.h"

namespace mosaic {
namespace studio {

// A node of the newer editor format whose options hold only its node table.
class SingleNodeReader : public Ref, public NodeReaderProtocol {
public:
    static SingleNodeReader* getInstance() { return readerInstance<SingleNodeReader>(); }
    static Ref* createInstance() { return getInstance(); }

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
