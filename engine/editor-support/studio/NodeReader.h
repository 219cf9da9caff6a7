#pragma once

#include "engine/editor-support/studio/NodeTableReader.h"

namespace mosaic {
namespace studio {

// The newer editor format of a plain node: the node table of name, transform, colour and layout.
class NodeReader : public NodeTableReader<NodeReader> {
public:
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
