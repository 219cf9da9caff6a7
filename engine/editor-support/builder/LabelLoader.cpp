#include "engine/editor-support/builder/LabelLoader.h"

#include <cstring>

#include "engine/scene/Label.h"

namespace mosaic {
namespace builder {

Node* LabelLoader::createNode(Node* parent, CCBReader* reader) {
    return Label::create();
}

void LabelLoader::handleText(Node* node, Node* parent, const char* propertyName, const char* text,
        CCBReader* reader) {
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(propertyName, "string") == 0) {
        n->setString(text);
        return;
    }

    NodeLoader::handleText(node, parent, propertyName, text, reader);
}

}  // namespace builder
}  // namespace mosaic
