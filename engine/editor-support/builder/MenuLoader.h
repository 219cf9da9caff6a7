#pragma once

#include "engine/editor-support/builder/LayerLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCMenu".
class MenuLoader : public LayerLoader {
public:
    static MenuLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;


};

}  // namespace builder
}  // namespace mosaic
