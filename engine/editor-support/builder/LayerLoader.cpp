/*
 * Creates plain Layer nodes and applies the boolean switches of layers, leaving other booleans to
 * NodeLoader.
 */
#include "engine/editor-support/builder/LayerLoader.h"

#include <cstring>
#include <new>

#include "engine/scene/Layer.h"

namespace mosaic {
namespace builder {

LayerLoader* LayerLoader::loader() {
    auto* made = new (std::nothrow) LayerLoader();
    if (made) made->autorelease();
    return made;
}

Node* LayerLoader::createNode(Node* parent, CCBReader* reader) {
    return Layer::create();
}

void LayerLoader::handleBoolean(Node* node, Node* parent, const char* propertyName, bool check,
        CCBReader* reader) {
    auto* n = dynamic_cast<Layer*>(node);
    if (n && std::strcmp(propertyName, "isTouchEnabled") == 0) {
        n->setTouchEnabled(check);
        return;
    }
    if (n && std::strcmp(propertyName, "isAccelerometerEnabled") == 0) {
        n->setAccelerometerEnabled(check);
        return;
    }
    // The mouse and keyboard flags are accepted but have no effect on the node. Returning here
    // matters: NodeLoader::handleBoolean would otherwise store them in _customProperties as if
    // they were user-defined values.
    if (n && std::strcmp(propertyName, "isMouseEnabled") == 0) {
        (void)n;
        return;
    }
    if (n && std::strcmp(propertyName, "isKeyboardEnabled") == 0) {
        (void)n;
        return;
    }

    NodeLoader::handleBoolean(node, parent, propertyName, check, reader);
}


}  // namespace builder
}  // namespace mosaic
