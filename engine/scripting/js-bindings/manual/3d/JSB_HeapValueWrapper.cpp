#include "engine/scripting/js-bindings/manual/3d/JSB_HeapValueWrapper.h"

#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

JSB_HeapValueWrapper::JSB_HeapValueWrapper(JSContext* cx, JS::HandleValue value)
    : _cx(cx), _value(new JS::PersistentRootedValue(cx, value)) {
    js_add_object_root(value);
}

JSB_HeapValueWrapper::~JSB_HeapValueWrapper() {
    // After a host reset the context is gone: the runtime took its roots
    // with it, and nothing may call into it.
    ScriptingCore* core = ScriptingCore::getInstance();
    if (core->getGlobalContext() != _cx || core->isCleaningUp() || JS::RuntimeHeapIsBusy()) return;
    JS::RootedValue value(_cx, _value->get());
    js_remove_object_root(value);
    delete _value;
}

}  // namespace mosaic
