/*
 * Creates sprites and applies their frame and flip properties. A handler consumes a property when
 * the node is a Sprite and the name matches, and otherwise passes it on to NodeLoader.
 */
#include "engine/editor-support/builder/SpriteLoader.h"

#include <cstring>
#include <new>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {
namespace builder {

SpriteLoader* SpriteLoader::loader() {
    auto* made = new (std::nothrow) SpriteLoader();
    if (made) made->autorelease();
    return made;
}

Node* SpriteLoader::createNode(Node* parent, CCBReader* reader) {
    return Sprite::create();
}

void SpriteLoader::handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame,
        CCBReader* reader) {
    auto* n = dynamic_cast<Sprite*>(node);
    if (n && std::strcmp(propertyName, "displayFrame") == 0) {
        // A null frame leaves the sprite as it was, yet the property still counts as handled.
        if (spriteFrame) n->setSpriteFrame(spriteFrame);
        return;
    }

    // Names NodeLoader directly, which passes over the ColorOpacityBlendLoader layer between the
    // two classes.
    NodeLoader::handleSpriteFrame(node, parent, propertyName, spriteFrame, reader);
}

void SpriteLoader::handleFlip(Node* node, Node* parent, const char* propertyName, bool* flip,
        CCBReader* reader) {
    auto* n = dynamic_cast<Sprite*>(node);
    if (n && std::strcmp(propertyName, "flip") == 0) {
        // flip must point to two bools, horizontal first and vertical second.
        n->setFlippedX(flip[0]);
        n->setFlippedY(flip[1]);
        return;
    }

    NodeLoader::handleFlip(node, parent, propertyName, flip, reader);
}


}  // namespace builder
}  // namespace mosaic
