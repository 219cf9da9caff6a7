/*
 * Connects callback names in a loaded builder document to functions of a script object. Resolving
 * a selector stores its name and returns one of two native handlers; when that handler fires, both
 * end in callOwner, which looks up the stored name on the script owner and calls it. The owner
 * lives in a reference-counted wrapper that a proxy shares with its clones.
 */
#include "engine/scripting/js-bindings/manual/builder/CCBScriptCallbackProxy.h"

#include <algorithm>
#include <new>

#include "engine/scripting/js-bindings/manual/JSCallbackWrapper.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

CCBScriptCallbackProxy* CCBScriptCallbackProxy::create() {
    return initAutoreleased(new (std::nothrow) CCBScriptCallbackProxy(),
                            [&](CCBScriptCallbackProxy& made) { return made.init(); });
}

CCBScriptCallbackProxy::~CCBScriptCallbackProxy() { safeRelease(_owner); }

void CCBScriptCallbackProxy::setCallbackName(const char* selectorName) {
    // A null selector gives an empty name, not a leftover from the previous resolution.
    _callbackName = selectorName ? selectorName : "";
    // "onPress:withSender:" names the script function onPresswithSender.
    _callbackName.erase(std::remove(_callbackName.begin(), _callbackName.end(), ':'), _callbackName.end());
}

builder::SEL_MenuHandler CCBScriptCallbackProxy::resolveMenuItemSelector(Ref*, const char* selectorName) {
    setCallbackName(selectorName);
    return static_cast<builder::SEL_MenuHandler>(&CCBScriptCallbackProxy::menuItemHandler);
}

builder::SEL_CCControlHandler CCBScriptCallbackProxy::resolveControlSelector(Ref*, const char* selectorName) {
    setCallbackName(selectorName);
    return static_cast<builder::SEL_CCControlHandler>(&CCBScriptCallbackProxy::controlHandler);
}

// No member is stored; the result is true for every name.
bool CCBScriptCallbackProxy::assignMemberVariable(Ref*, const char*, Node*) { return true; }

void CCBScriptCallbackProxy::nodeLoaded(Node*, builder::NodeLoader*) {}

builder::CCBSelectorResolver* CCBScriptCallbackProxy::cloneResolver() {
    auto* clone = new (std::nothrow) CCBScriptCallbackProxy();
    if (!clone) return nullptr;
    // The clone shares the wrapper, not a copy of it, so each proxy needs its own reference for
    // its destructor to release. Once shared, setting the owner on one proxy changes it for the
    // other.
    if (_owner) {
        _owner->retain();
        clone->_owner = _owner;
    }
    return clone;
}

void CCBScriptCallbackProxy::setScriptOwner(JS::HandleValue owner) {
    if (!_owner) {
        _owner = new (std::nothrow) JSCallbackWrapper();
        if (!_owner) return;
    }
    _owner->setJSCallbackThis(owner);
}

JS::Value CCBScriptCallbackProxy::getScriptOwner() const {
    return _owner ? _owner->getJSCallbackThis() : JS::UndefinedValue();
}

void CCBScriptCallbackProxy::callOwner() {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx || !_owner) return;
    // Rooted because the call can run script and trigger a collection, which may move the owner.
    JS::RootedValue owner(cx, _owner->getJSCallbackThis());
    if (!owner.isObject()) return;
    core->executeFunctionWithOwner(owner, _callbackName.c_str());
}

void CCBScriptCallbackProxy::menuItemHandler(Ref*) { callOwner(); }

void CCBScriptCallbackProxy::controlHandler(Ref*, extension::Control::EventType) { callOwner(); }

}  // namespace mosaic
