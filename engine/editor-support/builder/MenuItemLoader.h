#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Handlers shared by the menu-item loaders; never registered itself.
class MenuItemLoader : public NodeLoader {
public:

    void handleCallback(Node* node, Node* parent, const char* propertyName, CallbackData* callback, CCBReader* reader) override;
    void handleBoolean(Node* node, Node* parent, const char* propertyName, bool check, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
