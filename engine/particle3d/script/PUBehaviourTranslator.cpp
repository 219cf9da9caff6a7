/*
 * Turns a behaviour object into a behaviour template: the type name selects both a type translator
 * and a new behaviour, which joins the enclosing technique's system before its children are read.
 */
#include "engine/particle3d/script/PUBehaviourTranslator.h"

#include "engine/particle3d/behaviours/PUBehaviour.h"
#include "engine/particle3d/behaviours/PUBehaviourManager.h"
#include "engine/particle3d/script/PUComponentTranslation.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

bool PUBehaviourTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    _behaviour = nullptr;
    const std::string& type = object->name;
    if (type.empty()) return false;
    // Looked up before anything is created, so an unknown type leaves no behaviour behind.
    PUScriptTranslator* typeTranslator = PUBehaviourManager::Instance()->getTranslator(type);
    if (!typeTranslator) {
        errorUnknownType(compiler, object);
        return false;
    }
    _behaviour = PUBehaviourManager::Instance()->createBehaviour(type);
    if (!_behaviour) return false;
    _behaviour->setBehaviourType(type);
    if (auto* parent = enclosingContext<PUParticleSystem3D>(node, "technique")) parent->addBehaviourTemplate(_behaviour);
    // Must precede the walk, since type translators find their target through this context.
    node->context = _behaviour;
    translateComponentChildren(compiler, object, typeTranslator, nullptr);
    return true;
}

}  // namespace mosaic
