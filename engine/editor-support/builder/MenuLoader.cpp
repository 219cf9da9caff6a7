/*
 * Creates Menu nodes and inherits its property handling from LayerLoader.
 */
#include "engine/editor-support/builder/MenuLoader.h"

#include <cstring>
#include <new>

#include "engine/scene/Menu.h"

namespace mosaic {
namespace builder {

MenuLoader* MenuLoader::loader() {
    auto* made = new (std::nothrow) MenuLoader();
    if (made) made->autorelease();
    return made;
}

Node* MenuLoader::createNode(Node* parent, CCBReader* reader) {
    Menu* menu = Menu::create();
    // Done at creation, so a "contentSize" property parsed later still replaces the zero size.
    if (menu) menu->setContentSize(Size(0.0f, 0.0f));
    return menu;
}


}  // namespace builder
}  // namespace mosaic
