#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCLabelBMFont".
class LabelBMFontLoader : public NodeLoader {
public:
    static LabelBMFontLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color, CCBReader* reader) override;
    void handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value, CCBReader* reader) override;
    void handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc, CCBReader* reader) override;
    void handleFntFile(Node* node, Node* parent, const char* propertyName, const char* fntFile, CCBReader* reader) override;
    void handleText(Node* node, Node* parent, const char* propertyName, const char* text, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
