/*
 * Wraps and unwraps the plain node table: writing puts the table built by NodeReader into slot 0
 * of a new table, and reading takes slot 0 back out and hands it to NodeReader. Both sides must
 * agree on that slot.
 */
#include "engine/editor-support/studio/SingleNodeReader.h"

#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/NodeReader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry singleNodeReaderTypeEntry("SingleNodeReader",
                                                          &SingleNodeReader::createInstance);

flatbuffers::Offset<flatbuffers::Table> SingleNodeReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    // The nested table has to be finished before StartTable, since a FlatBufferBuilder cannot
    // build one table inside another.
    auto nodeOptions = NodeReader::getInstance()->createOptionsWithFlatBuffers(objectData, builder);
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(flat::slot(0), nodeOptions);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void SingleNodeReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    NodeReader::getInstance()->setPropsWithFlatBuffers(node, flat::table(options, 0));
}

Node* SingleNodeReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    Node* node = Node::create();
    // A failed creation skips the options and returns null to the caller.
    if (node) setPropsWithFlatBuffers(node, options);
    return node;
}

}  // namespace studio
}  // namespace mosaic
