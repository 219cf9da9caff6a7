#pragma once

namespace flatbuffers {
class FlatBufferBuilder;
class Table;
template <typename T>
struct Offset;
}  // namespace flatbuffers

namespace tinyxml2 {
class XMLElement;
}

namespace mosaic {

class Node;

namespace studio {

// The newer editor format of a reader's properties: an editor XML element
// becomes a FlatBuffers options table, and an options table becomes the
// properties of a node.
class NodeReaderProtocol {
public:
    virtual ~NodeReaderProtocol() = default;
    virtual flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) = 0;
    virtual void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) = 0;
    virtual Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) = 0;
};

}  // namespace studio
}  // namespace mosaic
