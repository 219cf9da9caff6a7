#include "engine/editor-support/builder/ColorOpacityBlendProperties.h"

#include <cstring>

#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {
namespace builder {

bool applyColorProperty(Node* node, const char* propertyName, const Color3B& color) {
    if (!node || std::strcmp(propertyName, "color") != 0) return false;
    node->setColor(color);
    return true;
}

bool applyOpacityProperty(Node* node, const char* propertyName, unsigned char opacity) {
    if (!node || std::strcmp(propertyName, "opacity") != 0) return false;
    node->setOpacity(opacity);
    return true;
}

bool applyBlendFuncProperty(Node* node, const char* propertyName, const BlendFunc& blendFunc) {
    auto* blended = dynamic_cast<BlendProtocol*>(node);
    if (!blended || std::strcmp(propertyName, "blendFunc") != 0) return false;
    blended->setBlendFunc(blendFunc);
    return true;
}

}  // namespace builder
}  // namespace mosaic
