/*
 * Keeps one lazily created manager that owns the installed script engine, and passes node,
 * component and action events to that engine. The static senders wrap an object pointer and an
 * action code in an event on the stack and turn the engine's integer answer into a bool. With no
 * engine installed they return false, so callers carry on natively.
 */
#include "engine/foundation/ScriptEngineProtocol.h"

#include <new>

namespace mosaic {

namespace {
ScriptEngineManager* g_scriptEngineManager = nullptr;

// The event carries the addresses of locals, `action` included, so an engine must read them before
// sendEvent returns.
bool sendObjectEvent(int kind, void* object, int action, bool clearCalledFromScript) {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return false;
    if (engine->isCalledFromScript()) {
        // A script override called the native method: run the native behaviour.
        if (clearCalledFromScript) engine->setCalledFromScript(false);
        return false;
    }
    BasicScriptData data(object, &action);
    ScriptEvent event(kind, &data);
    return engine->sendEvent(&event) != 0;
}
}  // namespace

ScriptEngineManager* ScriptEngineManager::getInstance() {
    if (!g_scriptEngineManager) g_scriptEngineManager = new (std::nothrow) ScriptEngineManager();
    return g_scriptEngineManager;
}

ScriptEngineManager* ScriptEngineManager::peekInstance() { return g_scriptEngineManager; }

void ScriptEngineManager::destroyInstance() {
    // The global stays set while the destructor runs, so a lookup during the engine's teardown
    // finds this manager, already without an engine, instead of creating a second one.
    delete g_scriptEngineManager;
    g_scriptEngineManager = nullptr;
}

ScriptEngineManager::~ScriptEngineManager() { removeScriptEngine(); }

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine) {
    // Without this check, installing the current engine again would delete it and keep a dangling
    // pointer.
    if (_scriptEngine == engine) return;
    removeScriptEngine();
    _scriptEngine = engine;
}

ScriptEngineProtocol* ScriptEngineManager::releaseScriptEngine() {
    ScriptEngineProtocol* engine = _scriptEngine;
    _scriptEngine = nullptr;
    return engine;
}

void ScriptEngineManager::removeScriptEngine() {
    // Forget the engine before deleting it: objects it destroys must not call back.
    ScriptEngineProtocol* engine = _scriptEngine;
    _scriptEngine = nullptr;
    delete engine;
}

bool ScriptEngineManager::sendNodeEventToJS(Node* node, int action) {
    return sendObjectEvent(kNodeEvent, node, action, true);
}

bool ScriptEngineManager::sendNodeEventToJSExtended(Node* node, int action) {
    return sendObjectEvent(kNodeEvent, node, action, false);
}

bool ScriptEngineManager::sendComponentEventToScript(Ref* component, int action) {
    return sendObjectEvent(kComponentEvent, component, action, true);
}

bool ScriptEngineManager::sendActionEventToJS(Ref* action, int eventType, void* param) {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return false;
    ActionObjectScriptData data(action, &eventType, param);
    ScriptEvent event(kScriptActionEvent, &data);
    return engine->sendEvent(&event) != 0;
}

}  // namespace mosaic
