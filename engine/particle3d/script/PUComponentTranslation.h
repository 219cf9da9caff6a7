#pragma once

#include <functional>
#include <string>

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

// The walk every component translator (observer, handler, behaviour,
// emitter, affector) makes over its object's children: objects go to the
// type translator and then to the translate manager, properties to
// `common` (the keywords shared by all components of the kind), then to the
// type translator; anything else is dropped.
void translateComponentChildren(PUScriptCompiler* compiler, PUObjectAbstractNode* object,
                                PUScriptTranslator* typeTranslator,
                                const std::function<bool(PUPropertyAbstractNode*)>& common,
                                const std::function<bool(PUObjectAbstractNode*)>& commonObject = nullptr);

// The first value of an object (its name after the type word), or empty.
std::string firstObjectValue(const PUObjectAbstractNode* object);

// The parent object when its class word is `cls`.
PUObjectAbstractNode* parentObjectOfClass(const PUAbstractNode* node, const char* cls);

// The context of the enclosing block when the block's class word is `cls`
// (the system of a technique, the observer of an event handler), or null:
// what a new component joins.
template <class Context>
Context* enclosingContext(const PUAbstractNode* node, const char* cls) {
    if (!parentObjectOfClass(node, cls) || !node->parent->context) return nullptr;
    return static_cast<Context*>(node->parent->context);
}

// The particle-type words of "emits" and "observe_particle_type": visual,
// technique, emitter, affector and system particles, 0 to 4.
bool particleTypeFromWord(const std::string& word, int& type);

}  // namespace mosaic
