/*
 * Builds the event handler named by a script object, attaches it to the enclosing observer, and
 * only then lets the type's translator read the children, which need the node's context to find
 * the handler.
 */
#include "engine/particle3d/script/PUEventHandlerTranslator.h"

#include "engine/particle3d/observers/PUEventHandler.h"
#include "engine/particle3d/observers/PUEventHandlerManager.h"
#include "engine/particle3d/observers/PUObserver.h"
#include "engine/particle3d/script/PUComponentTranslation.h"

namespace mosaic {

bool PUEventHandlerTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Cleared so that a failed call leaves null behind.
    _eventHandler = nullptr;
    const std::string& type = object->name;
    // An object without a type fails quietly, with no unknown-type error.
    if (type.empty()) return false;
    PUScriptTranslator* typeTranslator = PUEventHandlerManager::Instance()->getTranslator(type);
    if (!typeTranslator) {
        errorUnknownType(compiler, object);
        return false;
    }
    _eventHandler = PUEventHandlerManager::Instance()->createEventHandler(type);
    if (!_eventHandler) return false;
    _eventHandler->setEventHandlerType(type);
    if (auto* parent = enclosingContext<PUObserver>(node, "observer")) parent->addEventHandler(_eventHandler);
    _eventHandler->setName(firstObjectValue(object));
    node->context = _eventHandler;
    // No callback is passed: handlers have no common properties here.
    translateComponentChildren(compiler, object, typeTranslator, nullptr);
    return true;
}

}  // namespace mosaic
