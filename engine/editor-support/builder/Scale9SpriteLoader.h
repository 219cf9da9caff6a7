/*
 * Declares a NodeLoader that turns one kind of builder record into a node with its properties set.
 * createNode makes the node, and the handlers take its properties one at a time, split by value
 * type, with propertyName telling apart properties that share a type. The overrides keep the base
 * signatures, so a reader can drive this loader through NodeLoader.
 */
#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCScale9Sprite".
class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame, CCBReader* reader) override;
    void handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color, CCBReader* reader) override;
    void handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value, CCBReader* reader) override;
    void handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc, CCBReader* reader) override;
    void handleSize(Node* node, Node* parent, const char* propertyName, const Size& size, CCBReader* reader) override;
    void handleFloat(Node* node, Node* parent, const char* propertyName, float value, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
