#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUObserver;

// Builds an observer from an "observer" object inside a technique: the
// common observer properties here, the type's own through its translator.
class PUObserverTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    PUObserver* getObserver() const { return _observer; }

private:
    PUObserver* _observer = nullptr;
};

}  // namespace mosaic
