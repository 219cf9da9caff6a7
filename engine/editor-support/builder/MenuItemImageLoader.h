/*
 * Declares the image menu item loader, which adds sprite frames to the callback and enabled-state
 * handling it inherits from MenuItemLoader.
 */
#pragma once

#include "engine/editor-support/builder/MenuItemLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCMenuItemImage".
class MenuItemImageLoader : public MenuItemLoader {
public:
    static MenuItemImageLoader* loader();
    Node* createNode(Node* parent, CCBReader* reader) override;

    void handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
