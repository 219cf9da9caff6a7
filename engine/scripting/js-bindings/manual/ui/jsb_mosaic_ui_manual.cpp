#include "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual.h"

#include <js/Conversions.h>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/ui/LayoutParameter.h"

namespace mosaic {

namespace {

const char* const kUiManualSource = "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual";
constexpr unsigned kUiManualAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

ui::LayoutParameter* uiManualLayoutParameter(JSContext* cx, const JS::CallArgs& args, const char* function) {
    ui::LayoutParameter* native = nullptr;
    if (args.thisv().isObject())
        native = jsb_proxy_native_as<ui::LayoutParameter>(jsb_get_js_proxy(&args.thisv().toObject()));
    if (!native) jsb_binding_report(cx, kUiManualSource, __LINE__, function, "Invalid Native Object");
    return native;
}

// A property of a margin object is read as it stands: a number is its
// value, true counts 1, and anything else (missing, null, false, texts,
// objects) counts 0.
float uiManualMarginField(const JS::Value& v) {
    if (v.isNumber()) return float(v.toNumber());
    if (v.isBoolean()) return v.toBoolean() ? 1.0f : 0.0f;
    return 0.0f;
}

// The prototype the generated registration made for ccui.<name>, or null.
JSObject* uiManualPrototype(JSContext* cx, JS::HandleObject global, const char* name) {
    JS::RootedValue ns(cx);
    if (!JS_GetProperty(cx, global, "ccui", &ns) || !ns.isObject()) return nullptr;
    JS::RootedObject nsObj(cx, &ns.toObject());
    JS::RootedValue cls(cx);
    if (!JS_GetProperty(cx, nsObj, name, &cls) || !cls.isObject()) return nullptr;
    JS::RootedObject clsObj(cx, &cls.toObject());
    JS::RootedValue proto(cx);
    if (!JS_GetProperty(cx, clsObj, "prototype", &proto) || !proto.isObject()) return nullptr;
    return &proto.toObject();
}

}  // namespace

bool js_mosaic_LayoutParameter_setMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ui::LayoutParameter* native = uiManualLayoutParameter(cx, args, "js_mosaic_LayoutParameter_setMargin");
    if (!native) return false;
    double d[4] = {0, 0, 0, 0};
    if (argc == 4) {
        for (unsigned i = 0; i < 4; ++i) {
            if (args[i].isNumber()) {
                d[i] = args[i].toNumber();
            } else if (!JS::ToNumber(cx, args[i], &d[i])) {
                return false;
            }
        }
    } else if (argc == 1) {
        if (!args[0].isObject()) return false;
        JS::RootedObject margin(cx, &args[0].toObject());
        static const char* const kNames[] = {"left", "top", "right", "bottom"};
        JS::RootedValue field(cx);
        for (unsigned i = 0; i < 4; ++i) {
            if (!JS_GetProperty(cx, margin, kNames[i], &field)) return false;
            d[i] = uiManualMarginField(field);
        }
    } else {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments");
        return false;
    }
    native->setMargin(ui::Margin(float(d[0]), float(d[1]), float(d[2]), float(d[3])));
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_LayoutParameter_getMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ui::LayoutParameter* native = uiManualLayoutParameter(cx, args, "js_mosaic_LayoutParameter_getMargin");
    if (!native) return false;
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments");
        return false;
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    const ui::Margin margin = native->getMargin();
    JS::RootedValue v(cx);
    v.setDouble(margin.left);
    if (!JS_DefineProperty(cx, obj, "left", v, kUiManualAttrs)) return false;
    v.setDouble(margin.top);
    if (!JS_DefineProperty(cx, obj, "top", v, kUiManualAttrs)) return false;
    v.setDouble(margin.right);
    if (!JS_DefineProperty(cx, obj, "right", v, kUiManualAttrs)) return false;
    v.setDouble(margin.bottom);
    if (!JS_DefineProperty(cx, obj, "bottom", v, kUiManualAttrs)) return false;
    args.rval().setObject(*obj);
    return true;
}

void js_mosaic_ui_register_manual(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject parameter(cx, uiManualPrototype(cx, global, "LayoutParameter"));
    if (parameter) {
        JS_DefineFunction(cx, parameter, "setMargin", js_mosaic_LayoutParameter_setMargin, 1, kUiManualAttrs);
        JS_DefineFunction(cx, parameter, "getMargin", js_mosaic_LayoutParameter_getMargin, 0, kUiManualAttrs);
    }
    if (JS_IsExceptionPending(cx)) ScriptingCore::getInstance()->reportPendingException(cx);
}

}  // namespace mosaic
