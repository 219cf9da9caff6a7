#include "engine/editor-support/builder/LabelBMFontLoader.h"

#include <cstring>
#include <new>

#include "engine/editor-support/builder/ColorOpacityBlendProperties.h"
#include "engine/scene/Label.h"

namespace mosaic {
namespace builder {

LabelBMFontLoader* LabelBMFontLoader::loader() {
    auto* made = new (std::nothrow) LabelBMFontLoader();
    if (made) made->autorelease();
    return made;
}

Node* LabelBMFontLoader::createNode(Node* parent, CCBReader* reader) {
    return Label::create();
}

void LabelBMFontLoader::handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color,
        CCBReader* reader) {
    if (applyColorProperty(node, propertyName, color)) return;
    NodeLoader::handleColor3(node, parent, propertyName, color, reader);
}

void LabelBMFontLoader::handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value,
        CCBReader* reader) {
    if (applyOpacityProperty(node, propertyName, value)) return;
    NodeLoader::handleByte(node, parent, propertyName, value, reader);
}

void LabelBMFontLoader::handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc,
        CCBReader* reader) {
    if (applyBlendFuncProperty(node, propertyName, blendFunc)) return;
    NodeLoader::handleBlendFunc(node, parent, propertyName, blendFunc, reader);
}

void LabelBMFontLoader::handleFntFile(Node* node, Node* parent, const char* propertyName, const char* fntFile,
        CCBReader* reader) {
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(propertyName, "fntFile") == 0) {
        n->setBMFontFilePath(fntFile, Vec2::ZERO, 0.0f);
        return;
    }

    NodeLoader::handleFntFile(node, parent, propertyName, fntFile, reader);
}

void LabelBMFontLoader::handleText(Node* node, Node* parent, const char* propertyName, const char* text,
        CCBReader* reader) {
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(propertyName, "string") == 0) {
        n->setString(text);
        return;
    }

    NodeLoader::handleText(node, parent, propertyName, text, reader);
}


}  // namespace builder
}  // namespace mosaic
