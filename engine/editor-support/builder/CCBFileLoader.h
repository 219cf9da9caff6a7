#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCBFile": the placeholder of an embedded document.
class CCBFileLoader : public NodeLoader {
public:
    static CCBFileLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleCcbFile(Node* node, Node* parent, const char* propertyName, Node* fileNode, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
