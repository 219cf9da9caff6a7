/*
 * Binds a native component to one script object: the constructor runs the script file, builds an
 * object on the resulting class's prototype and records it both as the component's proxy and in a
 * process-wide set of holders. The host's tracer walks that set, so an instance is kept alive and
 * its pointer current through its holder's place there. Engine events pass through callInstance,
 * which does nothing when loading failed or the host has been detached.
 */
#include "engine/scripting/js-bindings/manual/ComponentJS.h"

#include <new>
#include <unordered_set>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"

namespace mosaic {

struct ComponentJS::Holder {
    // Traced by the host as a root: the instance lives as long as the
    // component (and moves with the GC).
    JS::Heap<JSObject*> instance;
};

namespace {

const char* const kComponentJSUpdate = "update";
const char* const kComponentJSOnEnter = "onEnter";
const char* const kComponentJSOnExit = "onExit";

// Never destroyed: components may die during process exit.
std::unordered_set<ComponentJS::Holder*>& componentJSHolders() {
    static auto* holders = new std::unordered_set<ComponentJS::Holder*>();
    return *holders;
}

}  // namespace

void componentJSTraceAll(JSTracer* trc) {
    for (ComponentJS::Holder* h : componentJSHolders()) JS::TraceEdge(trc, &h->instance, "ComponentJS instance");
}

// A null result means that memory ran out; a script that fails to load still yields a component,
// so check isLoaded(). The result is autoreleased: retain it to keep it.
ComponentJS* ComponentJS::create(const std::string& scriptFileName) {
    auto* component = new (std::nothrow) ComponentJS(scriptFileName);
    if (!component) return nullptr;
    component->autorelease();
    return component;
}

ComponentJS::ComponentJS(const std::string& scriptFileName) : _scriptFileName(scriptFileName) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue classValue(cx);
    _succeedLoadingScript = core->requireScript(_scriptFileName, global, cx, &classValue);
    if (!_succeedLoadingScript) return;
    // The completion value must be the script class; anything else leaves
    // the component inert rather than making an instance of nothing.
    JS::RootedObject classObj(cx, classValue.isObject() ? &classValue.toObject() : nullptr);
    JS::RootedValue protoValue(cx);
    if (!classObj || !JS_GetProperty(cx, classObj, "prototype", &protoValue) || !protoValue.isObject()) {
        // A completion value such as ({}) has no prototype property: the lookup succeeds with
        // undefined and nothing is pending. A getter that throws does leave an exception, which is
        // reported here.
        if (JS_IsExceptionPending(cx)) core->reportPendingException(cx);
        mosaic::log("ComponentJS: %s does not evaluate to a script class", _scriptFileName.c_str());
        _succeedLoadingScript = false;
        return;
    }
    JS::RootedObject proto(cx, &protoValue.toObject());
    // Only the prototype is used: the class's constructor function is not called here, so fields
    // it would set are absent.
    JS::RootedObject instance(cx, JS_NewObjectWithGivenProto(cx, nullptr, proto));
    if (!instance) {
        core->reportPendingException(cx);
        _succeedLoadingScript = false;
        return;
    }
    _jsObj.reset(new (std::nothrow) Holder());
    if (!_jsObj) {
        _succeedLoadingScript = false;
        return;
    }
    _jsObj->instance = instance;
    componentJSHolders().insert(_jsObj.get());
    // One record per native: an earlier binding of this component goes.
    if (js_proxy* old = jsb_get_native_proxy(static_cast<Ref*>(this))) jsb_remove_proxy(old);
    jsb_new_proxy(static_cast<Ref*>(this), instance);
}

ComponentJS::~ComponentJS() {
    if (_jsObj) {
        // Out of the set before the holder is freed, or the next trace would read freed memory.
        componentJSHolders().erase(_jsObj.get());
        if (JSObject* obj = _jsObj->instance.get()) {
            if (js_proxy* p = jsb_get_js_proxy(obj)) jsb_remove_proxy(p);
        }
    }
}

// The pointer is unrooted: root it before anything that can trigger a GC, which may move the
// object.
JSObject* ComponentJS::getScriptObject() const {
    if (!_succeedLoadingScript || !_jsObj) return nullptr;
    return _jsObj->instance.get();
}

void ComponentJS::callInstance(const char* name, double arg) {
    if (!_succeedLoadingScript || !_jsObj || !_jsObj->instance.get()) return;
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue owner(cx, JS::ObjectValue(*_jsObj->instance.get()));
    // Values pack their type tags into NaN bit patterns, so a NaN with a stray payload could be
    // misread as another type.
    JS::RootedValue value(cx, JS::DoubleValue(JS::CanonicalizeNaN(arg)));
    // Kept alive for the call: a script may remove the component.
    retain();
    core->executeFunctionWithOwner(owner, name, JS::HandleValueArray(value));
    // May destroy this component, so no member may be touched afterwards.
    release();
}

void ComponentJS::update(float dt) { callInstance(kComponentJSUpdate, double(dt)); }

void ComponentJS::onEnter() { callInstance(kComponentJSOnEnter, 1); }

void ComponentJS::onExit() { callInstance(kComponentJSOnExit, 1); }

// Components outlive this call with isLoaded() unchanged; the null instance is what makes
// getScriptObject() answer null and callInstance() return early.
void ComponentJS::detachAllFromRuntime() {
    for (ComponentJS::Holder* h : componentJSHolders()) h->instance = nullptr;
    componentJSHolders().clear();
}

}  // namespace mosaic
