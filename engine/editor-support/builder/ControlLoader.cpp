#include "engine/editor-support/builder/ControlLoader.h"

#include <cstring>
#include <new>

#include "extensions/GUI/Control.h"

namespace mosaic {
namespace builder {

void ControlLoader::handleBoolean(Node* node, Node* parent, const char* propertyName, bool check,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::Control*>(node);
    if (n && std::strcmp(propertyName, "enabled") == 0) {
        n->setEnabled(check);
        return;
    }
    if (n && std::strcmp(propertyName, "selected") == 0) {
        n->setSelected(check);
        return;
    }

    NodeLoader::handleBoolean(node, parent, propertyName, check, reader);
}

void ControlLoader::handleControlCallback(Node* node, Node* parent, const char* propertyName, ControlCallbackData* callback,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::Control*>(node);
    if (n && std::strcmp(propertyName, "ccControl") == 0) {
        if (callback)
            n->addTargetWithActionForControlEvents(callback->target, callback->handler,
                                                   static_cast<extension::Control::EventType>(callback->controlEvents));
        return;
    }

    NodeLoader::handleControlCallback(node, parent, propertyName, callback, reader);
}


}  // namespace builder
}  // namespace mosaic
