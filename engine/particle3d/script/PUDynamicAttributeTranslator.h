#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUDynamicAttribute;

// Builds a dynamic attribute from an object whose name selects the kind
// ("dyn_random", "dyn_curved_linear", "dyn_curved_spline", "dyn_oscillate";
// anything else a fixed 0). The attribute is left in the node's context and
// belongs to whoever takes it from there.
class PUDynamicAttributeTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    PUDynamicAttribute* getDynamicAttribute() const { return _dynamicAttribute; }

    // Translates `object` with a fresh translator and returns the attribute
    // (owned by the caller), or null.
    static PUDynamicAttribute* build(PUScriptCompiler* compiler, PUAbstractNode* object);

private:
    PUDynamicAttribute* _dynamicAttribute = nullptr;
};

}  // namespace mosaic
