/*
 * Gives a component its default hooks, which do nothing unless the script type read at
 * construction is JavaScript; an override that skips the base version also cuts off the script
 * side.
 */
#include "engine/scene/Component.h"

#include <new>

#include "engine/foundation/ScriptEngineProtocol.h"

namespace mosaic {

Component* Component::create() {
    return initAutoreleased(new (std::nothrow) Component(), [&](Component& component) { return component.init(); });
}

Component::Component() {
    // Taken once: a component made before the host is installed never reaches it.
    if (ScriptEngineManager* manager = ScriptEngineManager::peekInstance()) {
        if (ScriptEngineProtocol* engine = manager->getScriptEngine()) _scriptType = engine->getScriptType();
    }
}

Component::~Component() = default;

bool Component::init() { return true; }

// The event carries no time step: delta is not passed to the script call.
void Component::update(float delta) {
    if (_scriptType == kScriptTypeJavascript) ScriptEngineManager::sendComponentEventToScript(this, kComponentOnUpdate);
}

void Component::onEnter() {
    if (_scriptType == kScriptTypeJavascript) ScriptEngineManager::sendComponentEventToScript(this, kComponentOnEnter);
}

void Component::onExit() {
    if (_scriptType == kScriptTypeJavascript) ScriptEngineManager::sendComponentEventToScript(this, kComponentOnExit);
}

// ComponentContainer::add calls this after registering the component and setting its owner, so
// both can be used here.
void Component::onAdd() {
    if (_scriptType == kScriptTypeJavascript) ScriptEngineManager::sendComponentEventToScript(this, kComponentOnAdd);
}

// The owner is still set at this point, but the container no longer finds the component by name.
void Component::onRemove() {
    if (_scriptType == kScriptTypeJavascript) ScriptEngineManager::sendComponentEventToScript(this, kComponentOnRemove);
}

}  // namespace mosaic
