#pragma once

#include "engine/editor-support/builder/LabelLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCLabelTTF".
class LabelTTFLoader : public LabelLoader {
public:
    static LabelTTFLoader* loader();

    void handleFontTTF(Node* node, Node* parent, const char* propertyName, const char* fontTTF, CCBReader* reader) override;
    void handleScaledFloat(Node* node, Node* parent, const char* propertyName, float value, CCBReader* reader) override;
    void handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value, CCBReader* reader) override;
    void handleSize(Node* node, Node* parent, const char* propertyName, const Size& size, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
