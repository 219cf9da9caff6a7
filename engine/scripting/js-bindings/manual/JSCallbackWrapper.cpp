#include "engine/scripting/js-bindings/manual/JSCallbackWrapper.h"

#include <unordered_set>

#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {

namespace {

// Never destroyed: wrappers held by engine objects may die during exit.
std::unordered_set<JSCallbackWrapper*>& callbackWrapperLive() {
    static auto* live = new std::unordered_set<JSCallbackWrapper*>();
    return *live;
}

bool callbackWrapperIsSet(const JS::Value& v) { return !v.isUndefined() && !v.isNull(); }

}  // namespace

JSCallbackWrapper::JSCallbackWrapper() {
    callbackWrapperLive().insert(this);
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    JS::RootedObject root(cx);
    if (get_or_create_js_obj_by_path("jsb._root", &root) && root) _owner = JS::ObjectValue(*root);
}

JSCallbackWrapper::JSCallbackWrapper(JS::HandleValue owner) {
    callbackWrapperLive().insert(this);
    _owner = owner;
}

JSCallbackWrapper::~JSCallbackWrapper() {
    callbackWrapperLive().erase(this);
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    // No script may run while the GC finalizes (a native released from a
    // finalizer can land here); the fields then just go with the wrapper.
    if (cx && !JS::RuntimeHeapIsBusy() && callbackWrapperIsSet(_owner.get())) {
        JS::RootedValue owner(cx, _owner.get());
        JS::RootedValue v(cx);
        for (JS::Heap<JS::Value>* field : {&_jsCallback, &_jsThisObj, &_extraData}) {
            v = field->get();
            if (callbackWrapperIsSet(v)) js_remove_object_reference(owner, v);
        }
    }
}

void JSCallbackWrapper::setField(JS::Heap<JS::Value>& field, JS::HandleValue value) {
    JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
    if (cx && callbackWrapperIsSet(_owner.get())) {
        JS::RootedValue owner(cx, _owner.get());
        JS::RootedValue old(cx, field.get());
        if (callbackWrapperIsSet(old)) js_remove_object_reference(owner, old);
        js_add_object_reference(owner, value);
    }
    // Clearing (rather than keeping the old value) means a wrapper never
    // calls a value whose reference was just dropped.
    if (callbackWrapperIsSet(value))
        field = value;
    else
        field = JS::UndefinedValue();
}

void JSCallbackWrapper::setJSCallbackFunc(JS::HandleValue callback) { setField(_jsCallback, callback); }
void JSCallbackWrapper::setJSCallbackThis(JS::HandleValue thisObj) { setField(_jsThisObj, thisObj); }
void JSCallbackWrapper::setJSExtraData(JS::HandleValue data) { setField(_extraData, data); }

void JSCallbackWrapper::detachFromRuntime() {
    // Only while the context is alive: a Heap's barrier reads the cell's chunk.
    _owner = JS::UndefinedValue();
    _jsCallback = JS::UndefinedValue();
    _jsThisObj = JS::UndefinedValue();
    _extraData = JS::UndefinedValue();
}

size_t JSCallbackWrapper::getLiveCount() { return callbackWrapperLive().size(); }

void JSCallbackWrapper::detachAllFromRuntime() {
    for (JSCallbackWrapper* w : callbackWrapperLive()) w->detachFromRuntime();
}

void JSCallbackWrapper::traceAll(JSTracer* trc) {
    for (JSCallbackWrapper* w : callbackWrapperLive()) {
        JS::TraceEdge(trc, &w->_owner, "JSCallbackWrapper owner");
        JS::TraceEdge(trc, &w->_jsCallback, "JSCallbackWrapper callback");
        JS::TraceEdge(trc, &w->_jsThisObj, "JSCallbackWrapper this");
        JS::TraceEdge(trc, &w->_extraData, "JSCallbackWrapper extra");
    }
}

}  // namespace mosaic
