#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"

#include <functional>
#include <memory>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/extension/JSDownloaderDelegator.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/EventAssetsManagerEx.h"
#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"
#include "extensions/GUI/Control.h"
#include "extensions/GUI/ScrollView.h"
#include "extensions/GUI/TableView.h"

namespace mosaic {

namespace {

using extension::AssetsManagerEx;
using extension::EventAssetsManagerEx;
using extension::EventListenerAssetsManagerEx;
using AssetsEventCallback = std::function<void(EventAssetsManagerEx*)>;

const char* const kExtensionManualSource = "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual";

// The listener's init is protected: the engine's makers call it. A member
// pointer taken through a subclass reaches it without a cast of the object.
struct ExtensionListenerInitAccess : EventListenerAssetsManagerEx {
    static constexpr auto kInit = &ExtensionListenerInitAccess::init;
};

// The event handed to the script is a temporary of one dispatch: its object
// is bound for the call only, so a kept reference answers "Invalid Native
// Object" instead of reaching a freed event.
AssetsEventCallback extensionAssetsEventAdapter(JSContext* cx, std::shared_ptr<JSFunctionWrapper> wrapper) {
    return [cx, wrapper](EventAssetsManagerEx* event) {
        // A callback made by an earlier host calls nothing.
        if (!wrapper->isLiveIn(cx)) return;
        ScriptingCore* core = ScriptingCore::getInstance();
        JS::RootedObject global(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedValue arg(cx, JS::NullValue());
        if (event) {
            js_type_class* typeClass = js_get_type_from_native<EventAssetsManagerEx>(event);
            JSObject* obj =
                jsb_ref_get_or_create_jsobject(cx, event, typeClass, "mosaic::extension::EventAssetsManagerEx");
            if (obj) arg.setObject(*obj);
        }
        JS::RootedValueArray<1> argv(cx);
        argv[0].set(arg);
        JS::RootedValue rval(cx);
        // A throwing callback is reported there; the next event still comes.
        jsbBindingInvokeCallback(cx, *wrapper, argv, &rval);
        if (event) jsb_unroot_and_remove_proxy(cx, event);
    };
}

// Steps shared by create and init: the manager (null accepted, an object
// without a native reported at once, anything else a bad argument) and the
// callback (a function, else an empty callback). False when the call must
// end (an exception is set); badArgs when the manager value did not convert.
bool extensionListenerArguments(JSContext* cx, const JS::CallArgs& args, JS::HandleObject self, const char* function,
                                AssetsManagerEx** manager, AssetsEventCallback* callback, bool* badArgs) {
    *manager = nullptr;
    *badArgs = false;
    if (args[0].isObject()) {
        js_proxy* p = jsb_get_js_proxy(&args[0].toObject());
        *manager = jsb_proxy_native_as<AssetsManagerEx>(p);
        if (!*manager) {
            jsb_binding_report(cx, kExtensionManualSource, __LINE__, function, "Invalid Native Object");
            return false;
        }
    } else if (!args[0].isNull()) {
        *badArgs = true;
    }
    if (JS_TypeOfValue(cx, args[1]) == JSTYPE_FUNCTION) {
        JS::RootedObject root(cx);
        JS::RootedValue owner(cx);
        if (get_or_create_js_obj_by_path("jsb._root", &root) && root) owner.setObject(*root);
        auto wrapper = std::make_shared<JSFunctionWrapper>(cx, self, args[1], owner);
        *callback = extensionAssetsEventAdapter(cx, std::move(wrapper));
    }
    return true;
}

}  // namespace

bool js_mosaic_extension_EventListenerAssetsManagerEx_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_extension_EventListenerAssetsManagerEx_init";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EventListenerAssetsManagerEx* listener = nullptr;
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    if (self) listener = jsb_proxy_native_as<EventListenerAssetsManagerEx>(jsb_get_js_proxy(self));
    if (!listener) return jsb_binding_report_suffix(cx, kExtensionManualSource, __LINE__, kFunction, " : Invalid Native Object");
    if (argc != 2) return jsb_binding_count_error(cx, kFunction, argc, 2);
    AssetsManagerEx* manager = nullptr;
    AssetsEventCallback callback;
    bool badArgs = false;
    if (!extensionListenerArguments(cx, args, self, kFunction, &manager, &callback, &badArgs)) return false;
    if (badArgs)
        return jsb_binding_report_suffix(cx, kExtensionManualSource, __LINE__, kFunction, " : Error processing arguments");
    const bool ok = (listener->*ExtensionListenerInitAccess::kInit)(manager, callback);
    if (ok && callback) jsb_track_script_listener(listener);
    args.rval().setBoolean(ok);
    return true;
}

bool js_mosaic_extension_EventListenerAssetsManagerEx_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_extension_EventListenerAssetsManagerEx_create";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb_binding_count_error_short(cx, kFunction);
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    AssetsManagerEx* manager = nullptr;
    AssetsEventCallback callback;
    bool badArgs = false;
    if (!extensionListenerArguments(cx, args, self, kFunction, &manager, &callback, &badArgs)) return false;
    if (badArgs)
        return jsb_binding_report_suffix(cx, kExtensionManualSource, __LINE__, kFunction, " : Error processing arguments");
    EventListenerAssetsManagerEx* listener = EventListenerAssetsManagerEx::create(manager, callback);
    if (!listener) {
        args.rval().setNull();
        return true;
    }
    // Host cleanup takes a script-called listener out of the dispatcher
    // before the callback's runtime goes.
    if (callback) jsb_track_script_listener(listener);
    args.rval().set(JS::ObjectOrNullValue(js_get_or_create_jsobject<EventListenerAssetsManagerEx>(cx, listener)));
    return true;
}

void js_mosaic_extension_register_manual(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "cc", &ns);
    JS::RootedObject jsb(cx);
    get_or_create_js_obj(cx, global, "jsb", &jsb);
    const unsigned method = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    const unsigned fixed = JSPROP_READONLY | JSPROP_PERMANENT;

    for (js_type_class* t : {js_get_type_class<AssetsManagerEx>(), js_get_type_class<extension::Manifest>()}) {
        if (!t) continue;
        JS::RootedObject proto(cx, t->proto);
        jsb_define_native(cx, proto, "retain", js_mosaic_retain, 0, method);
        jsb_define_native(cx, proto, "release", js_mosaic_release, 0, method);
    }
    JS::RootedValue classValue(cx);
    if (JS_GetProperty(cx, ns, "EventListenerAssetsManager", &classValue) && classValue.isObject()) {
        JS::RootedObject cls(cx, &classValue.toObject());
        jsb_define_native(cx, cls, "create", js_mosaic_extension_EventListenerAssetsManagerEx_create, 2, fixed);
    }
    if (js_type_class* t = js_get_type_class<EventListenerAssetsManagerEx>()) {
        JS::RootedObject proto(cx, t->proto);
        jsb_define_native(cx, proto, "init", js_mosaic_extension_EventListenerAssetsManagerEx_init, 2, method);
    }

    if (js_type_class* t = js_get_type_class<extension::ScrollView>()) {
        JS::RootedObject proto(cx, t->proto);
        jsb_define_native(cx, proto, "setDelegate", js_mosaic_CCScrollView_setDelegate, 1, method);
    }
    if (js_type_class* t = js_get_type_class<extension::TableView>()) {
        JS::RootedObject proto(cx, t->proto);
        jsb_define_native(cx, proto, "setDelegate", js_mosaic_CCTableView_setDelegate, 1, method);
        jsb_define_native(cx, proto, "setDataSource", js_mosaic_CCTableView_setDataSource, 1, method);
        jsb_define_native(cx, proto, "_init", js_mosaic_CCTableView_init, 1, method);
    }
    if (js_type_class* t = js_get_type_class<extension::Control>()) {
        JS::RootedObject proto(cx, t->proto);
        jsb_define_native(cx, proto, "addTargetWithActionForControlEvents",
                          js_mosaic_CCControl_addTargetWithActionForControlEvents, 3, method);
        jsb_define_native(cx, proto, "removeTargetWithActionForControlEvents",
                          js_mosaic_CCControl_removeTargetWithActionForControlEvents, 3, method);
    }
    if (JS_GetProperty(cx, ns, "TableView", &classValue) && classValue.isObject()) {
        JS::RootedObject cls(cx, &classValue.toObject());
        jsb_define_native(cx, cls, "create", js_mosaic_CCTableView_create, 3, fixed);
    }

    jsb_define_native(cx, jsb, "loadRemoteImg", js_load_remote_image, 2, fixed, "jsb");
}

}  // namespace mosaic
