#pragma once

#include "engine/foundation/Color.h"
#include "engine/foundation/Types.h"

namespace mosaic {

class Node;

namespace builder {

// The "color", "opacity" and "blendFunc" properties that the loaders of
// coloured, blended nodes (colour layers, sprites, labels) share. Each
// answers true when it took the name.
bool applyColorProperty(Node* node, const char* propertyName, const Color3B& color);
bool applyOpacityProperty(Node* node, const char* propertyName, unsigned char opacity);
bool applyBlendFuncProperty(Node* node, const char* propertyName, const BlendFunc& blendFunc);

}  // namespace builder
}  // namespace mosaic
