/*
 * Gives "ccui" layout parameters a margin setter and getter, and edit boxes a setter for a script
 * delegate. The margin natives convert between script values and ui::Margin, in the order left,
 * top, right, bottom. The delegate native wraps a script object in a JSB_EditBoxDelegate, points
 * the box at it and leaves its lifetime to a slot held for the box. Registration adds them to
 * prototypes that already exist and skips a class it cannot find.
 */
#include "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual.h"

#include <new>

#include <js/Conversions.h>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/ui/JSB_EditBoxDelegate.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/scripting/js-bindings/manual/ScriptClassLookup.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

const char* const kUiManualSource = "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual";
// The edit box's own slot for its script delegate: replacing the box's user
// object must not free a delegate the box still calls.
const char* const kUiEditBoxDelegateSlot = "ccui.EditBox.delegate";

template <class T>
T* uiManualThis(JSContext* cx, const JS::CallArgs& args) {
    // A null result covers both a `this` that is no object and one whose native is not a T;
    // callers report the two alike.
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
}

// A margin property as it stands: numbers give their value, true 1, and
// everything else (missing, null, false, strings, objects) 0.
float uiManualMarginComponent(const JS::Value& v) {
    // Nothing is converted by script rules here, so the string "5" gives 0 and no valueOf method
    // is run.
    if (v.isNumber()) return static_cast<float>(v.toNumber());
    if (v.isBoolean()) return v.toBoolean() ? 1.0f : 0.0f;
    return 0.0f;
}

}  // namespace

bool js_mosaic_LayoutParameter_setMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_LayoutParameter_setMargin";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ui::LayoutParameter* parameter = uiManualThis<ui::LayoutParameter>(cx, args);
    if (!parameter) return jsb_binding_report(cx, kUiManualSource, __LINE__, kFunction, "Invalid Native Object");
    if (argc == 4) {
        double v[4];
        bool ok = true;
        // Every argument is converted even after one has failed, because the call stands before
        // `&& ok`.
        for (unsigned i = 0; i < 4; ++i) ok = jsb_arg_number(cx, args[i], &v[i]) && ok;
        if (!ok) {
            // A conversion may have raised its own exception; that one is kept, and the general
            // message is used only when none is pending.
            if (JS_IsExceptionPending(cx)) return false;
            return jsb_binding_report_suffix(cx, kUiManualSource, __LINE__, kFunction,
                                             " : Error processing arguments");
        }
        parameter->setMargin(ui::Margin(float(v[0]), float(v[1]), float(v[2]), float(v[3])));
        args.rval().setUndefined();
        return true;
    }
    if (argc == 1) {
        if (!args[0].isObject())
            return jsb_binding_report_suffix(cx, kUiManualSource, __LINE__, kFunction, " : Error processing arguments");
        JS::RootedObject margin(cx, &args[0].toObject());
        float v[4];
        const char* const names[4] = {"left", "top", "right", "bottom"};
        // {left: 5, right: true} becomes the margin (5, 0, 1, 0), since missing sides count as 0.
        for (unsigned i = 0; i < 4; ++i) {
            JS::RootedValue value(cx);
            // A getter that throws ends the call with its own exception. The margin is set only
            // after all four reads, so the old one then stays.
            if (!JS_GetProperty(cx, margin, names[i], &value)) return false;
            v[i] = uiManualMarginComponent(value);
        }
        parameter->setMargin(ui::Margin(v[0], v[1], v[2], v[3]));
        args.rval().setUndefined();
        return true;
    }
    JS_ReportErrorUTF8(cx, "Invalid number of arguments");
    return false;
}

bool js_mosaic_LayoutParameter_getMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_LayoutParameter_getMargin";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ui::LayoutParameter* parameter = uiManualThis<ui::LayoutParameter>(cx, args);
    if (!parameter) return jsb_binding_report(cx, kUiManualSource, __LINE__, kFunction, "Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments");
        return false;
    }
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return false;
    // A copy is taken, and the script gets a new object on each call; changing its fields has no
    // effect until it is passed to setMargin.
    const ui::Margin margin = parameter->getMargin();
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, out, "left", double(margin.left), attrs) ||
        !JS_DefineProperty(cx, out, "top", double(margin.top), attrs) ||
        !JS_DefineProperty(cx, out, "right", double(margin.right), attrs) ||
        !JS_DefineProperty(cx, out, "bottom", double(margin.bottom), attrs))
        return false;
    args.rval().setObject(*out);
    return true;
}

bool js_mosaic_CCEditBox_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_CCEditBox_setDelegate";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ui::EditBox* box = uiManualThis<ui::EditBox>(cx, args);
    if (!box) return jsb_binding_report(cx, kUiManualSource, __LINE__, kFunction, "Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    JS::RootedObject self(cx, &args.thisv().toObject());
    JS::RootedValue owner(cx, args.thisv());
    // Scripts can read the delegate back from this property. It is set first, so if the assignment
    // throws, the box keeps its present native delegate.
    if (!JS_SetProperty(cx, self, "_delegate", args[0])) return false;

    // A value that is no object has nothing to call: the box is left without
    // a delegate and the notifications go nowhere.
    JSB_EditBoxDelegate* delegate = nullptr;
    if (args[0].isObject()) {
        // The box's script object is passed as owner and the argument as the target of the calls.
        // The new object starts with one reference, which this function must give up.
        delegate = new (std::nothrow) JSB_EditBoxDelegate(owner, args[0]);
        if (!delegate) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
    }
    // The box points to the new delegate before the slot lets go of the old.
    box->setDelegate(delegate);
    jsb_hold_for_owner(box, kUiEditBoxDelegateSlot, delegate);
    // Gives up the creation reference, leaving the slot to keep the delegate alive. Releasing
    // before the slot has taken it would free an object the box already points to.
    if (delegate) delegate->release();
    args.rval().setUndefined();
    return true;
}

void js_mosaic_ui_register_manual(JSContext* cx, JS::HandleObject global) {
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS::RootedObject proto(cx);
    if (jsbScriptClassPrototype(cx, global, "ccui", "LayoutParameter", &proto)) {
        // The declared count of 1 is just the function's `length`; the native also accepts four
        // separate numbers.
        jsb_define_native(cx, proto, "setMargin", js_mosaic_LayoutParameter_setMargin, 1, attrs);
        jsb_define_native(cx, proto, "getMargin", js_mosaic_LayoutParameter_getMargin, 0, attrs);
    }
    if (jsbScriptClassPrototype(cx, global, "ccui", "EditBox", &proto))
        jsb_define_native(cx, proto, "setDelegate", js_mosaic_CCEditBox_setDelegate, 1, attrs);
    // This function returns nothing, so a pending exception is reported here instead of surfacing
    // in an unrelated later call.
    if (JS_IsExceptionPending(cx)) ScriptingCore::getInstance()->reportPendingException(cx);
}

}  // namespace mosaic
