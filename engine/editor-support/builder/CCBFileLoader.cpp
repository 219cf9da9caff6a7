/*
 * Makes an empty placeholder node for a record and stores the embedded document's root on it,
 * where CCBReader::readNodeGraph picks it up for the swap.
 */
#include "engine/editor-support/builder/CCBFileLoader.h"

#include <cstring>
#include <new>

#include "engine/editor-support/builder/CCBFile.h"

namespace mosaic {
namespace builder {

CCBFileLoader* CCBFileLoader::loader() {
    auto* made = new (std::nothrow) CCBFileLoader();
    if (made) made->autorelease();
    return made;
}

Node* CCBFileLoader::createNode(Node* parent, CCBReader* reader) {
    return CCBFile::create();
}

// Takes only "ccbFile" on a CCBFile node; anything else goes to the base loader.
void CCBFileLoader::handleCcbFile(Node* node, Node* parent, const char* propertyName, Node* fileNode,
        CCBReader* reader) {
    auto* n = dynamic_cast<CCBFile*>(node);
    if (n && std::strcmp(propertyName, "ccbFile") == 0) {
        n->setCCBFileNode(fileNode);
        return;
    }

    NodeLoader::handleCcbFile(node, parent, propertyName, fileNode, reader);
}


}  // namespace builder
}  // namespace mosaic
