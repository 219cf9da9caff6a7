#include "engine/scripting/js-bindings/manual/extension/JSBControlButtonTarget.h"

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"

namespace mosaic {

JSB_ControlButtonTarget::JSB_ControlButtonTarget() = default;

JSB_ControlButtonTarget::~JSB_ControlButtonTarget() = default;

void JSB_ControlButtonTarget::setJSCallback(JS::HandleValue function, JS::HandleObject target) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    _callback.reset();
    if (!cx) return;
    JS::RootedObject root(cx);
    JS::RootedValue owner(cx);
    if (get_or_create_js_obj_by_path("jsb._root", &root) && root) owner.setObject(*root);
    _callback = std::make_unique<JSFunctionWrapper>(cx, target, function, owner);
}

bool JSB_ControlButtonTarget::matches(JSObject* target, const JS::Value& function, int mask) const {
    return _attached && _callback && mask == _mask && _callback->holds(target, function);
}

void JSB_ControlButtonTarget::onControlEvent(Ref* sender, extension::Control::EventType controlEvent) {
    js_proxy* p = jsb_get_native_proxy(sender);
    if (!p) {
        log("Failed to get proxy for control button %p", static_cast<void*>(sender));
        return;
    }
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!_callback || !_callback->isLiveIn(cx)) return;
    // The wrapper goes with this target; the call must not be the last use.
    Ref* self = this;
    self->retain();
    {
        JS::RootedValueArray<2> args(cx);
        args[0].set(JS::ObjectOrNullValue(p->scriptObject));
        args[1].setInt32(static_cast<int32_t>(controlEvent));
        JS::RootedValue ignored(cx);
        // A throwing target is reported there; the other targets still run.
        jsbBindingInvokeCallback(cx, *_callback, args, &ignored);
    }
    self->release();
}

}  // namespace mosaic
