/*
 * Declares the loader that creates gradient layers and intercepts the four value kinds in which
 * gradient properties arrive: colour, byte, blend function and point. Booleans are not overridden,
 * so the touch and accelerometer switches still run through LayerLoader's handler.
 */
#pragma once

#include "engine/editor-support/builder/LayerLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCLayerGradient".
class LayerGradientLoader : public LayerLoader {
public:
    static LayerGradientLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color, CCBReader* reader) override;
    void handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value, CCBReader* reader) override;
    void handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc, CCBReader* reader) override;
    void handlePoint(Node* node, Node* parent, const char* propertyName, const Vec2& point, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
