/*
 * Declares the NodeLoader for scroll view records. createNode supplies the node, and the handlers
 * pick out the sizes, flags, nested files, floats and choices that a scroll view treats in its own
 * way, leaving other properties to the base class.
 */
#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCScrollView".
class ScrollViewLoader : public NodeLoader {
public:
    static ScrollViewLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleSize(Node* node, Node* parent, const char* propertyName, const Size& size, CCBReader* reader) override;
    void handleBoolean(Node* node, Node* parent, const char* propertyName, bool check, CCBReader* reader) override;
    void handleCcbFile(Node* node, Node* parent, const char* propertyName, Node* fileNode, CCBReader* reader) override;
    void handleFloat(Node* node, Node* parent, const char* propertyName, float value, CCBReader* reader) override;
    void handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
