#pragma once

#include "engine/editor-support/studio/NodeTableReader.h"

namespace mosaic {
namespace studio {

// A particle system of the newer editor format: its node table, definition file and blend function.
class ParticleReader : public NodeTableReader<ParticleReader> {
public:
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
