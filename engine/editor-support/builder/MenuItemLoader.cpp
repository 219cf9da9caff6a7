/*
 * Applies the two properties menu items share, the callback and the enabled flag, and leaves other
 * names to NodeLoader.
 */
#include "engine/editor-support/builder/MenuItemLoader.h"

#include <cstring>
#include <new>

#include "engine/scene/MenuItem.h"

namespace mosaic {
namespace builder {

void MenuItemLoader::handleCallback(Node* node, Node* parent, const char* propertyName, CallbackData* callback,
        CCBReader* reader) {
    auto* n = dynamic_cast<MenuItem*>(node);
    if (n && std::strcmp(propertyName, "block") == 0) {
        // A null callback means that no handler was resolved; the item is then left as it is.
        if (callback) {
            // Both fields are copied out because parseProperties deletes the CallbackData right
            // after this call, so the lambda must not capture the pointer.
            SEL_MenuHandler handler = callback->handler;
            Ref* target = callback->target;
            n->setCallback([target, handler](Ref* sender) { (target->*handler)(sender); });
        }
        return;
    }

    NodeLoader::handleCallback(node, parent, propertyName, callback, reader);
}

void MenuItemLoader::handleBoolean(Node* node, Node* parent, const char* propertyName, bool check,
        CCBReader* reader) {
    auto* n = dynamic_cast<MenuItem*>(node);
    if (n && std::strcmp(propertyName, "isEnabled") == 0) {
        n->setEnabled(check);
        return;
    }

    NodeLoader::handleBoolean(node, parent, propertyName, check, reader);
}


}  // namespace builder
}  // namespace mosaic
