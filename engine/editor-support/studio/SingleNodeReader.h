#pragma once

#include "engine/editor-support/studio/NodeTableReader.h"

namespace mosaic {
namespace studio {

// A node of the newer editor format whose options hold only its node table.
class SingleNodeReader : public NodeTableReader<SingleNodeReader> {
public:
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
