#pragma once

#include "engine/editor-support/builder/ColorOpacityBlendProperties.h"

namespace mosaic {
namespace builder {

// What the two label records ("CCLabelBMFont", "CCLabelTTF") share: the
// label node, its colour, opacity and blend function, and its "string".
class LabelLoader : public ColorOpacityBlendLoader<NodeLoader> {
public:
    Node* createNode(Node* parent, CCBReader* reader) override;
    void handleText(Node* node, Node* parent, const char* propertyName, const char* text, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
