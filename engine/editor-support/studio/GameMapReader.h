#pragma once

#include "engine/editor-support/studio/NodeTableReader.h"

namespace mosaic {
namespace studio {

// A tile map of the newer editor format: its node table and the TMX file it
// shows. A map whose layers name tiles of no tileset becomes a plain node
// that says which layer is wrong.
class GameMapReader : public NodeTableReader<GameMapReader> {
public:
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace studio
}  // namespace mosaic
