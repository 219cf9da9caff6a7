#pragma once

#include "engine/editor-support/builder/NodeLoader.h"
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

// A loader over Base that takes the three properties above; every other
// name goes on to Base.
template <class Base>
class ColorOpacityBlendLoader : public Base {
public:
    void handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color,
                      CCBReader* reader) override {
        if (applyColorProperty(node, propertyName, color)) return;
        Base::handleColor3(node, parent, propertyName, color, reader);
    }
    void handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value,
                    CCBReader* reader) override {
        if (applyOpacityProperty(node, propertyName, value)) return;
        Base::handleByte(node, parent, propertyName, value, reader);
    }
    void handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc,
                         CCBReader* reader) override {
        if (applyBlendFuncProperty(node, propertyName, blendFunc)) return;
        Base::handleBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
};

}  // namespace builder
}  // namespace mosaic
