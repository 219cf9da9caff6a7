/*
 * Creates MenuItemImage nodes and assigns their normal, selected and disabled sprite frames,
 * passing other frame properties to the base, which logs them.
 */
#include "engine/editor-support/builder/MenuItemImageLoader.h"

#include <cstring>
#include <new>

#include "engine/scene/MenuItem.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {
namespace builder {

MenuItemImageLoader* MenuItemImageLoader::loader() {
    auto* made = new (std::nothrow) MenuItemImageLoader();
    if (made) made->autorelease();
    return made;
}

Node* MenuItemImageLoader::createNode(Node* parent, CCBReader* reader) {
    return MenuItemImage::create();
}

void MenuItemImageLoader::handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame,
        CCBReader* reader) {
    auto* n = dynamic_cast<MenuItemImage*>(node);
    if (n && std::strcmp(propertyName, "normalSpriteFrame") == 0) {
        // parseSpriteFrame yields null when the record names no file. The setter is then skipped
        // and the item keeps its current frame, but the property still counts as handled, so
        // nothing is logged as unexpected. The two cases below work alike.
        if (spriteFrame) n->setNormalSpriteFrame(spriteFrame);
        return;
    }
    if (n && std::strcmp(propertyName, "selectedSpriteFrame") == 0) {
        if (spriteFrame) n->setSelectedSpriteFrame(spriteFrame);
        return;
    }
    if (n && std::strcmp(propertyName, "disabledSpriteFrame") == 0) {
        if (spriteFrame) n->setDisabledSpriteFrame(spriteFrame);
        return;
    }

    MenuItemLoader::handleSpriteFrame(node, parent, propertyName, spriteFrame, reader);
}


}  // namespace builder
}  // namespace mosaic
