/*
 * Creates scroll view nodes and applies their stored properties. Each handler first checks that
 * the node really is a ScrollView and that the property name is one it knows; a match is consumed
 * here, and everything else falls through to NodeLoader.
 */
#include "engine/editor-support/builder/ScrollViewLoader.h"

#include <cstring>
#include <new>

#include "extensions/GUI/ScrollView.h"

namespace mosaic {
namespace builder {

// Returns an autoreleased loader, or null when memory runs out, so a caller that keeps it must
// retain it.
ScrollViewLoader* ScrollViewLoader::loader() {
    auto* made = new (std::nothrow) ScrollViewLoader();
    if (made) made->autorelease();
    return made;
}

Node* ScrollViewLoader::createNode(Node* parent, CCBReader* reader) {
    return extension::ScrollView::create();
}

void ScrollViewLoader::handleSize(Node* node, Node* parent, const char* propertyName, const Size& size,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ScrollView*>(node);
    if (n && std::strcmp(propertyName, "contentSize") == 0) {
        // The stored contentSize sets the view size here and does not reach NodeLoader's own size
        // handling.
        n->setViewSize(size);
        return;
    }

    NodeLoader::handleSize(node, parent, propertyName, size, reader);
}

void ScrollViewLoader::handleBoolean(Node* node, Node* parent, const char* propertyName, bool check,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ScrollView*>(node);
    if (n && std::strcmp(propertyName, "clipsToBounds") == 0) {
        n->setClippingToBounds(check);
        return;
    }
    if (n && std::strcmp(propertyName, "bounces") == 0) {
        n->setBounceable(check);
        return;
    }

    NodeLoader::handleBoolean(node, parent, propertyName, check, reader);
}

void ScrollViewLoader::handleCcbFile(Node* node, Node* parent, const char* propertyName, Node* fileNode,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ScrollView*>(node);
    if (n && std::strcmp(propertyName, "container") == 0) {
        n->setContainer(fileNode);
        // Runs after setContainer, so that the inset is updated with the new container in place.
        n->updateInset();
        return;
    }

    NodeLoader::handleCcbFile(node, parent, propertyName, fileNode, reader);
}

void ScrollViewLoader::handleFloat(Node* node, Node* parent, const char* propertyName, float value,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ScrollView*>(node);
    if (n && std::strcmp(propertyName, "scale") == 0) {
        n->setScale(value);
        return;
    }

    NodeLoader::handleFloat(node, parent, propertyName, value, reader);
}

void ScrollViewLoader::handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ScrollView*>(node);
    if (n && std::strcmp(propertyName, "direction") == 0) {
        // The number is cast without a range check, so values in the file have to match the
        // Direction enumerators.
        n->setDirection(static_cast<extension::ScrollView::Direction>(value));
        return;
    }

    NodeLoader::handleIntegerChoice(node, parent, propertyName, value, reader);
}


}  // namespace builder
}  // namespace mosaic
