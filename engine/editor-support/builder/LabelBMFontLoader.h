#pragma once

#include "engine/editor-support/builder/LabelLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCLabelBMFont".
class LabelBMFontLoader : public LabelLoader {
public:
    static LabelBMFontLoader* loader();

    void handleFntFile(Node* node, Node* parent, const char* propertyName, const char* fntFile, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
