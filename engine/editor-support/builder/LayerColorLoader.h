#pragma once

#include "engine/editor-support/builder/ColorOpacityBlendProperties.h"
#include "engine/editor-support/builder/LayerLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCLayerColor".
class LayerColorLoader : public ColorOpacityBlendLoader<LayerLoader> {
public:
    static LayerColorLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
