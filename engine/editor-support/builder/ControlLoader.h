#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Handlers shared by the control loaders; never registered itself.
class ControlLoader : public NodeLoader {
public:

    void handleBoolean(Node* node, Node* parent, const char* propertyName, bool check, CCBReader* reader) override;
    void handleControlCallback(Node* node, Node* parent, const char* propertyName, ControlCallbackData* callback, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
