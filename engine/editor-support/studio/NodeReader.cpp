/*
 * Creates a plain Node and applies the shared node table to it: name, transform, colour, size and
 * layout. ParticleReader passes its nested table through the same setter, so a change here affects
 * particle nodes as well.
 */
#include "engine/editor-support/studio/NodeReader.h"

#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry nodeReaderTypeEntry("NodeReader", &NodeReader::createInstance);

flatbuffers::Offset<flatbuffers::Table> NodeReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    return flat::nodeOptions(builder, objectData, false);
}

// Only what differs from a new node's own values is set.
void NodeReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    if (!node) return;
    using namespace flat;
    node->setName(string(options, 0));
    const Pair* position = structure<Pair>(options, 7);
    if (position) node->setPosition(Vec2(position->x, position->y));
    const Pair* scale = structure<Pair>(options, 8);
    // Values equal to a new node's are skipped, so the node should be fresh: one already scaled to
    // 2 would stay at 2 when the table says 1.
    if (scale && scale->x != 1.0f) node->setScaleX(scale->x);
    if (scale && scale->y != 1.0f) node->setScaleY(scale->y);
    const Pair* skew = structure<Pair>(options, 2);
    if (skew && skew->x != 0.0f) node->setRotationSkewX(skew->x);
    if (skew && skew->y != 0.0f) node->setRotationSkewY(skew->y);
    const Pair* anchor = structure<Pair>(options, 9);
    // A missing anchor counts as (0, 0) and is applied, while a stored (0.5, 0.5) is skipped.
    const Vec2 anchorPoint = anchor ? Vec2(anchor->x, anchor->y) : Vec2::ZERO;
    if (anchorPoint != Vec2(0.5f, 0.5f)) node->setAnchorPoint(anchorPoint);
    const int zOrder = scalar<int32_t>(options, 3, 0);
    if (zOrder != 0) node->setLocalZOrder(zOrder);
    // An absent flag reads as 1, so only a stored 0 hides the node.
    if (scalar<uint8_t>(options, 4, 1) == 0) node->setVisible(false);
    const Pair* size = structure<Pair>(options, 11);
    if (size) node->setContentSize(Size(size->x, size->y));
    const uint8_t alpha = scalar<uint8_t>(options, 5, 255);
    if (alpha != 255) node->setOpacity(alpha);
    // Colour and tag are written every time, with white and 0 for missing values.
    node->setColor(rgb(structure<Colour>(options, 10), Color3B::WHITE));
    node->setTag(scalar<int32_t>(options, 6, 0));
    applyExtensionData(node, options);
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    // Layout comes last, once position, anchor and size are in place.
    applyLayoutComponent(node, table(options, 20));
}

Node* NodeReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    Node* node = Node::create();
    if (node) setPropsWithFlatBuffers(node, options);
    return node;
}

}  // namespace studio
}  // namespace mosaic
