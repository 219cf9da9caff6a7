#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUEventHandler;

// Builds an event handler from a "handler" object inside an observer.
class PUEventHandlerTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    PUEventHandler* getEventHandler() const { return _eventHandler; }

private:
    PUEventHandler* _eventHandler = nullptr;
};

}  // namespace mosaic
