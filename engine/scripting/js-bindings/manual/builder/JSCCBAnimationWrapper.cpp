/*
 * Runs the stored script function when a sequence completes: it roots the function and its `this`,
 * gives up if either is null or undefined, and enters the global's realm before calling through
 * ScriptingCore.
 */
#include "engine/scripting/js-bindings/manual/builder/JSCCBAnimationWrapper.h"

#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

void JSCCBAnimationWrapper::animationCompleteCallback() {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    JS::RootedValue fn(cx, getJSCallbackFunc());
    JS::RootedValue self(cx, getJSCallbackThis());
    if (fn.isNullOrUndefined() || self.isNullOrUndefined()) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    if (!global) return;
    JSAutoRealm realm(cx, global);
    core->callScriptFunction(cx, self, fn, JS::HandleValueArray::empty());
}

}  // namespace mosaic
