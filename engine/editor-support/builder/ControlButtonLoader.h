#pragma once

#include "engine/editor-support/builder/ControlLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCControlButton"; the suffixes |1, |2 and |3 name the normal, highlighted and disabled states.
class ControlButtonLoader : public ControlLoader {
public:
    static ControlButtonLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleBoolean(Node* node, Node* parent, const char* propertyName, bool check, CCBReader* reader) override;
    void handleString(Node* node, Node* parent, const char* propertyName, const char* text, CCBReader* reader) override;
    void handleFontTTF(Node* node, Node* parent, const char* propertyName, const char* fontTTF, CCBReader* reader) override;
    void handleScaledFloat(Node* node, Node* parent, const char* propertyName, float value, CCBReader* reader) override;
    void handlePoint(Node* node, Node* parent, const char* propertyName, const Vec2& point, CCBReader* reader) override;
    void handleSize(Node* node, Node* parent, const char* propertyName, const Size& size, CCBReader* reader) override;
    void handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame, CCBReader* reader) override;
    void handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
