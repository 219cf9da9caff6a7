#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCLabelTTF".
class LabelTTFLoader : public NodeLoader {
public:
    static LabelTTFLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color, CCBReader* reader) override;
    void handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value, CCBReader* reader) override;
    void handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc, CCBReader* reader) override;
    void handleFontTTF(Node* node, Node* parent, const char* propertyName, const char* fontTTF, CCBReader* reader) override;
    void handleText(Node* node, Node* parent, const char* propertyName, const char* text, CCBReader* reader) override;
    void handleScaledFloat(Node* node, Node* parent, const char* propertyName, float value, CCBReader* reader) override;
    void handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value, CCBReader* reader) override;
    void handleSize(Node* node, Node* parent, const char* propertyName, const Size& size, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
