/*
 * Declares one translator per observer type, each differing from the base class in
 * translateChildProperty at most. Five types have no properties of their own and inherit
 * everything; the other six override that one method. None of the classes holds state, so the
 * observer being filled is reached only through the node passed in.
 */
#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

// The type translators of the observers: each reads its observer's own
// properties (the observer is the context of the property's parent object).

class PUOnClearObserverTranslator : public PUScriptTranslator {};
class PUOnQuotaObserverTranslator : public PUScriptTranslator {};
class PUOnEmissionObserverTranslator : public PUScriptTranslator {};
class PUOnExpireObserverTranslator : public PUScriptTranslator {};
class PUOnCollisionObserverTranslator : public PUScriptTranslator {};

class PUOnCountObserverTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUOnEventFlagObserverTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUOnVelocityObserverTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// Three keywords, one per axis, each carry their own comparison and threshold, so one observer can
// hold a separate test for x, y and z.
class PUOnPositionObserverTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUOnRandomObserverTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUOnTimeObserverTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

}  // namespace mosaic
