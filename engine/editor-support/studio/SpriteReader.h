#pragma once

#include "engine/editor-support/studio/NodeTableReader.h"

namespace mosaic {
namespace studio {

// A sprite of the newer editor format: its node table, image and blend function.
class SpriteReader : public NodeTableReader<SpriteReader> {
public:
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
