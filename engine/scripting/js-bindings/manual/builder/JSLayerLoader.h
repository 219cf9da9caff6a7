#pragma once

#include "engine/editor-support/builder/LayerLoader.h"

namespace mosaic {

// The loader cc._Reader.create() registers under the empty class name: its
// nodes are CCBScriptCallbackProxy layers.
class JSLayerLoader : public builder::LayerLoader {
public:
    // Autoreleased; null when it cannot be made.
    static JSLayerLoader* loader();

    Node* createNode(Node* parent, builder::CCBReader* reader) override;
};

}  // namespace mosaic
