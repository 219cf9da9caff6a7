#include "engine/editor-support/builder/LayerColorLoader.h"

#include <cstring>
#include <new>

#include "engine/editor-support/builder/ColorOpacityBlendProperties.h"
#include "engine/scene/LayerColor.h"

namespace mosaic {
namespace builder {

LayerColorLoader* LayerColorLoader::loader() {
    auto* made = new (std::nothrow) LayerColorLoader();
    if (made) made->autorelease();
    return made;
}

Node* LayerColorLoader::createNode(Node* parent, CCBReader* reader) {
    return LayerColor::create();
}

void LayerColorLoader::handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color,
        CCBReader* reader) {
    if (applyColorProperty(node, propertyName, color)) return;
    LayerLoader::handleColor3(node, parent, propertyName, color, reader);
}

void LayerColorLoader::handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value,
        CCBReader* reader) {
    if (applyOpacityProperty(node, propertyName, value)) return;
    LayerLoader::handleByte(node, parent, propertyName, value, reader);
}

void LayerColorLoader::handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc,
        CCBReader* reader) {
    if (applyBlendFuncProperty(node, propertyName, blendFunc)) return;
    LayerLoader::handleBlendFunc(node, parent, propertyName, blendFunc, reader);
}


}  // namespace builder
}  // namespace mosaic
