/*
 * Declares the sprite loader, which adds frame and flip handling on top of the
 * ColorOpacityBlendLoader layer wrapped around NodeLoader.
 */
#pragma once

#include "engine/editor-support/builder/ColorOpacityBlendProperties.h"

namespace mosaic {
namespace builder {

// Records of class "CCSprite".
class SpriteLoader : public ColorOpacityBlendLoader<NodeLoader> {
public:
    static SpriteLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame, CCBReader* reader) override;
    void handleFlip(Node* node, Node* parent, const char* propertyName, bool* flip, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
