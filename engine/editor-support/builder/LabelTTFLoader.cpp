#include "engine/editor-support/builder/LabelTTFLoader.h"

#include <cstring>
#include <new>

#include "engine/scene/Label.h"

namespace mosaic {
namespace builder {

LabelTTFLoader* LabelTTFLoader::loader() {
    auto* made = new (std::nothrow) LabelTTFLoader();
    if (made) made->autorelease();
    return made;
}

void LabelTTFLoader::handleFontTTF(Node* node, Node* parent, const char* propertyName, const char* fontTTF,
        CCBReader* reader) {
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(propertyName, "fontName") == 0) {
        n->setSystemFontName(fontTTF);
        return;
    }

    NodeLoader::handleFontTTF(node, parent, propertyName, fontTTF, reader);
}

void LabelTTFLoader::handleScaledFloat(Node* node, Node* parent, const char* propertyName, float value,
        CCBReader* reader) {
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(propertyName, "fontSize") == 0) {
        n->setSystemFontSize(value);
        return;
    }

    NodeLoader::handleScaledFloat(node, parent, propertyName, value, reader);
}

void LabelTTFLoader::handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value,
        CCBReader* reader) {
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(propertyName, "horizontalAlignment") == 0) {
        n->setAlignment(static_cast<TextHAlignment>(value), n->getVerticalAlignment());
        return;
    }
    if (n && std::strcmp(propertyName, "verticalAlignment") == 0) {
        n->setAlignment(n->getHorizontalAlignment(), static_cast<TextVAlignment>(value));
        return;
    }

    NodeLoader::handleIntegerChoice(node, parent, propertyName, value, reader);
}

void LabelTTFLoader::handleSize(Node* node, Node* parent, const char* propertyName, const Size& size,
        CCBReader* reader) {
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(propertyName, "dimensions") == 0) {
        n->setDimensions(size.width, size.height);
        return;
    }

    NodeLoader::handleSize(node, parent, propertyName, size, reader);
}


}  // namespace builder
}  // namespace mosaic
