#include "engine/editor-support/studio/SpriteReader.h"

#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/NodeReader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry spriteReaderTypeEntry("SpriteReader",
                                                      &SpriteReader::createInstance);

flatbuffers::Offset<flatbuffers::Table> SpriteReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    return flat::fileAndBlendOptions(builder, objectData, true);
}

void SpriteReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) return;
    using namespace flat;
    const flatbuffers::Table* nodeOptions = table(options, 0);
    NodeReader::getInstance()->setPropsWithFlatBuffers(sprite, nodeOptions);
    const flat::Resource file = resourceOf(options, 1);
    if (file.available()) {
        if (file.type == 0)
            sprite->setTexture(file.path);
        else
            sprite->setSpriteFrame(file.path);
    }
    if (const Blend* blend = structure<Blend>(options, 2))
        sprite->setBlendFunc(
            BlendFunc{static_cast<unsigned>(blend->src), static_cast<unsigned>(blend->dst)});
    const Colour* colour = structure<Colour>(nodeOptions, 10);
    if (colour && colour->a != 255) sprite->setOpacity(colour->a);
    if (colour && !(colour->r == 255 && colour->g == 255 && colour->b == 255))
        sprite->setColor(Color3B(colour->r, colour->g, colour->b));
    if (scalar<uint8_t>(nodeOptions, 12, 0)) sprite->setFlippedX(true);
    if (scalar<uint8_t>(nodeOptions, 13, 0)) sprite->setFlippedY(true);
}

Node* SpriteReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    Sprite* sprite = Sprite::create();
    if (sprite) setPropsWithFlatBuffers(sprite, options);
    return sprite;
}

}  // namespace studio
}  // namespace mosaic
