/*
 * Owns one translator for each kind of script block and decides which one handles a given object
 * node. The two translate entry points set the target on the system or material translator and run
 * it over the top-level nodes. Nested objects come back through getTranslator, by way of
 * PUScriptTranslator::processNode. Because the translators are shared and hold their target
 * between calls, the target must be set before each translation starts.
 */
#include "engine/particle3d/script/PUTranslateManager.h"

#include "engine/particle3d/script/PUAffectorTranslator.h"
#include "engine/particle3d/script/PUBehaviourTranslator.h"
#include "engine/particle3d/script/PUEmitterTranslator.h"
#include "engine/particle3d/script/PUEventHandlerTranslator.h"
#include "engine/particle3d/script/PUMaterialTranslator.h"
#include "engine/particle3d/script/PUObserverTranslator.h"
#include "engine/particle3d/script/PUParticleSystem3DTranslator.h"
#include "engine/particle3d/script/PURendererTranslator.h"
#include "engine/particle3d/script/PUTechniqueTranslator.h"

namespace mosaic {

namespace {

// Contexts left by an earlier translation of the same stored nodes point at
// objects that may be gone; every translation starts from none.
void clearContexts(PUAbstractNode* node) {
    // The walk goes down through an object's children and values and a property's values, so no
    // nested node keeps an old pointer.
    node->context = nullptr;
    if (node->type == ANT_OBJECT) {
        auto* object = static_cast<PUObjectAbstractNode*>(node);
        for (PUAbstractNode* child : object->children) clearContexts(child);
        for (PUAbstractNode* value : object->values) clearContexts(value);
    } else if (node->type == ANT_PROPERTY) {
        for (PUAbstractNode* value : static_cast<PUPropertyAbstractNode*>(node)->values) clearContexts(value);
    }
}

// False for a top-level node, since it has no parent to give it a place.
bool parentClassIs(const PUAbstractNode* node, const char* first, const char* second) {
    if (!node->parent || node->parent->type != ANT_OBJECT) return false;
    const std::string& cls = static_cast<const PUObjectAbstractNode*>(node->parent)->cls;
    return cls == first || cls == second;
}

}  // namespace

// Built on the first call and shared from then on, so each caller works with the same set of
// translators.
PUTranslateManager* PUTranslateManager::Instance() {
    static PUTranslateManager manager;
    return &manager;
}

PUTranslateManager::PUTranslateManager()
    : _systemTranslator(new PUParticleSystem3DTranslator()),
      _techniqueTranslator(new PUTechniqueTranslator()),
      _rendererTranslator(new PURendererTranslator()),
      _emitterTranslator(new PUEmitterTranslator()),
      _affectorTranslator(new PUAffectorTranslator()),
      _materialTranslator(new CCPUMaterialTranslator()),
      _eventHandlerTranslator(new PUEventHandlerTranslator()),
      _observerTranslator(new PUObserverTranslator()),
      _behaviourTranslator(new PUBehaviourTranslator()) {}

// Deletes in the reverse order of construction. A translator added to the constructor needs its
// own line here.
PUTranslateManager::~PUTranslateManager() {
    delete _behaviourTranslator;
    delete _observerTranslator;
    delete _eventHandlerTranslator;
    delete _materialTranslator;
    delete _affectorTranslator;
    delete _emitterTranslator;
    delete _rendererTranslator;
    delete _techniqueTranslator;
    delete _systemTranslator;
}

void PUTranslateManager::translateParticleSystem(PUParticleSystem3D* system, const PUAbstractNodeList* nodes) {
    // Clearing is a separate pass over the whole list, so that no node is translated while a later
    // one still holds a stale context.
    for (PUAbstractNode* node : *nodes) clearContexts(node);
    for (PUAbstractNode* node : *nodes) {
        _systemTranslator->setParticleSystem3D(system);
        _systemTranslator->translate(PUScriptCompiler::Instance(), node);
    }
}

void PUTranslateManager::translateMaterialSystem(PUMaterialCache* cache, const PUAbstractNodeList* nodes) {
    for (PUAbstractNode* node : *nodes) {
        _materialTranslator->setMaterialCache(cache);
        _materialTranslator->translate(PUScriptCompiler::Instance(), node);
    }
    // The cache is given for this call only; a material block met later in a
    // particle script goes to the shared cache, never to one that may be gone.
    _materialTranslator->setMaterialCache(nullptr);
}

// Picks by class word and then by place: an "emitter" inside a "technique" gets the emitter
// translator, but directly inside a "system" it gets null and processNode skips it. "system" and
// "material" are accepted anywhere. A parent of class "alias" is accepted for every class whose
// place is checked. Words are compared exactly, so case matters.
PUScriptTranslator* PUTranslateManager::getTranslator(PUAbstractNode* node) {
    if (!node || node->type != ANT_OBJECT) return nullptr;
    const std::string& cls = static_cast<PUObjectAbstractNode*>(node)->cls;
    if (cls == "system") return _systemTranslator;
    if (cls == "material") return _materialTranslator;
    if (cls == "technique") return parentClassIs(node, "system", "alias") ? _techniqueTranslator : nullptr;
    // Worked out once because the five component classes below share this rule; handlers differ,
    // as they belong inside an observer.
    const bool inTechnique = parentClassIs(node, "technique", "alias");
    if (cls == "renderer") return inTechnique ? _rendererTranslator : nullptr;
    if (cls == "emitter") return inTechnique ? _emitterTranslator : nullptr;
    if (cls == "affector") return inTechnique ? _affectorTranslator : nullptr;
    if (cls == "behaviour") return inTechnique ? _behaviourTranslator : nullptr;
    if (cls == "observer") return inTechnique ? _observerTranslator : nullptr;
    if (cls == "handler") return parentClassIs(node, "observer", "alias") ? _eventHandlerTranslator : nullptr;
    return nullptr;
}

}  // namespace mosaic
