/*
 * Builds LayerGradient nodes and routes their start and end colours, both opacities, blend
 * function and vector to the node's setters. Each handler casts the node, compares the property
 * name and returns once it has a match; anything else goes to the LayerLoader base call, which
 * ends in NodeLoader's handling.
 */
#include "engine/editor-support/builder/LayerGradientLoader.h"

#include <cstring>
#include <new>

#include "engine/scene/LayerColor.h"

namespace mosaic {
namespace builder {

LayerGradientLoader* LayerGradientLoader::loader() {
    auto* made = new (std::nothrow) LayerGradientLoader();
    if (made) made->autorelease();
    return made;
}

Node* LayerGradientLoader::createNode(Node* parent, CCBReader* reader) {
    return LayerGradient::create();
}

void LayerGradientLoader::handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color,
        CCBReader* reader) {
    auto* n = dynamic_cast<LayerGradient*>(node);
    // If the node is not a LayerGradient, n is null and both names fall through to the base, which
    // logs them as unexpected instead of crashing.
    if (n && std::strcmp(propertyName, "startColor") == 0) {
        n->setStartColor(color);
        return;
    }
    if (n && std::strcmp(propertyName, "endColor") == 0) {
        n->setEndColor(color);
        return;
    }

    LayerLoader::handleColor3(node, parent, propertyName, color, reader);
}

void LayerGradientLoader::handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value,
        CCBReader* reader) {
    auto* n = dynamic_cast<LayerGradient*>(node);
    // Opacities stay in the byte range 0 to 255 and are passed on unscaled.
    if (n && std::strcmp(propertyName, "startOpacity") == 0) {
        n->setStartOpacity(value);
        return;
    }
    if (n && std::strcmp(propertyName, "endOpacity") == 0) {
        n->setEndOpacity(value);
        return;
    }

    LayerLoader::handleByte(node, parent, propertyName, value, reader);
}

void LayerGradientLoader::handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc,
        CCBReader* reader) {
    auto* n = dynamic_cast<LayerGradient*>(node);
    if (n && std::strcmp(propertyName, "blendFunc") == 0) {
        n->setBlendFunc(blendFunc);
        return;
    }

    LayerLoader::handleBlendFunc(node, parent, propertyName, blendFunc, reader);
}

void LayerGradientLoader::handlePoint(Node* node, Node* parent, const char* propertyName, const Vec2& point,
        CCBReader* reader) {
    auto* n = dynamic_cast<LayerGradient*>(node);
    // "anchorPoint" arrives through this same handler, so the fallback call below must stay or
    // gradients would lose their anchor.
    if (n && std::strcmp(propertyName, "vector") == 0) {
        n->setVector(point);
        return;
    }

    LayerLoader::handlePoint(node, parent, propertyName, point, reader);
}


}  // namespace builder
}  // namespace mosaic
