#include "engine/editor-support/builder/LabelBMFontLoader.h"

#include <cstring>
#include <new>

#include "engine/scene/Label.h"

namespace mosaic {
namespace builder {

LabelBMFontLoader* LabelBMFontLoader::loader() {
    auto* made = new (std::nothrow) LabelBMFontLoader();
    if (made) made->autorelease();
    return made;
}

void LabelBMFontLoader::handleFntFile(Node* node, Node* parent, const char* propertyName, const char* fntFile,
        CCBReader* reader) {
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(propertyName, "fntFile") == 0) {
        n->setBMFontFilePath(fntFile, Vec2::ZERO, 0.0f);
        return;
    }

    NodeLoader::handleFntFile(node, parent, propertyName, fntFile, reader);
}


}  // namespace builder
}  // namespace mosaic
