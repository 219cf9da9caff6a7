#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCLayer" (and the layer kinds built on it).
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleBoolean(Node* node, Node* parent, const char* propertyName, bool check, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
