/*
 * Turns an observer object of the script into an engine observer in two stages. The object's name
 * picks a type translator and creates the instance, both from the same manager; then the child
 * properties are divided between the common keywords read here and that type translator. The new
 * observer becomes the node's context before the children are walked, because the type translators
 * find it through the parent of each property.
 */
#include "engine/particle3d/script/PUObserverTranslator.h"

#include "engine/particle3d/observers/PUObserver.h"
#include "engine/particle3d/observers/PUObserverManager.h"
#include "engine/particle3d/script/PUComponentTranslation.h"
#include "engine/particle3d/script/PUPropertyReader.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

bool PUObserverTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Cleared first, so that getObserver() answers null and not the observer of an earlier object
    // when this one fails.
    _observer = nullptr;
    const std::string& type = object->name;
    if (type.empty()) return false;
    PUScriptTranslator* typeTranslator = PUObserverManager::Instance()->getTranslator(type);
    if (!typeTranslator) {
        errorUnknownType(compiler, object);
        return false;
    }
    _observer = PUObserverManager::Instance()->createObserver(type);
    if (!_observer) return false;
    _observer->setObserverType(type);
    if (auto* parent = enclosingContext<PUParticleSystem3D>(node, "technique")) parent->addObserver(_observer);
    _observer->setName(firstObjectValue(object));
    node->context = _observer;

    PUObserver* observer = _observer;
    // A common keyword answers true even when its value does not read; the observer then keeps the
    // setting it had.
    translateComponentChildren(compiler, object, typeTranslator, [compiler, observer](PUPropertyAbstractNode* p) {
        PUPropertyReader reader(compiler, p);
        if (reader.is("enabled")) {
            bool enabled = true;
            if (reader.readBool(enabled)) observer->setEnabled(enabled);
            return true;
        }
        if (reader.is("observe_particle_type")) {
            std::string word;
            int particleType = 0;
            if (reader.readString(word) && particleTypeFromWord(word, particleType)) {
                observer->setParticleTypeToObserve(particleType);
            }
            return true;
        }
        if (reader.is("observe_interval")) {
            float interval = 0.0f;
            if (reader.readReal(interval)) observer->setObserveInterval(interval);
            return true;
        }
        if (reader.is("observe_until_event")) {
            bool untilEvent = false;
            if (reader.readBool(untilEvent)) observer->setObserveUntilEvent(untilEvent);
            return true;
        }
        return false;
    });
    return true;
}

}  // namespace mosaic
