#include "engine/editor-support/builder/LayerColorLoader.h"

#include <new>

#include "engine/scene/LayerColor.h"

namespace mosaic {
namespace builder {

LayerColorLoader* LayerColorLoader::loader() {
    auto* made = new (std::nothrow) LayerColorLoader();
    if (made) made->autorelease();
    return made;
}

Node* LayerColorLoader::createNode(Node* parent, CCBReader* reader) {
    return LayerColor::create();
}


}  // namespace builder
}  // namespace mosaic
