#include "engine/scripting/js-bindings/manual/jsb_mosaic_experimental_webView_manual.h"

#include <memory>
#include <string>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/ui/WebView.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

using experimental::ui::WebView;

const char* const kWebViewManualSource = "engine/scripting/js-bindings/manual/jsb_mosaic_experimental_webView_manual";

// Calls the script function with (web view, url) in the host's global; the
// result is undefined when the call failed (the failure is reported there).
bool webViewManualInvoke(JSContext* cx, JSFunctionWrapper& wrapper, WebView* sender, const std::string& url,
                         JS::MutableHandleValue rval) {
    rval.setUndefined();
    // A callback made by an earlier host calls nothing.
    if (!wrapper.isLiveIn(cx)) return false;
    ScriptingCore* core = ScriptingCore::getInstance();
    JS::RootedObject global(cx, core->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValueArray<2> argv(cx);
    argv[0].set(JS::ObjectOrNullValue(js_get_or_create_jsobject<WebView>(cx, sender)));
    argv[1].set(std_string_to_jsval(cx, url));
    if (!jsbBindingInvokeCallback(cx, wrapper, argv, rval)) {
        rval.setUndefined();
        return false;
    }
    return true;
}

// Steps shared by the four setters: the web view of `this` and exactly one
// argument, any value, kept as the function. Null when the call must fail
// (the error is raised).
WebView* webViewManualTarget(JSContext* cx, const JS::CallArgs& args, const char* function) {
    WebView* webView = nullptr;
    if (args.thisv().isObject()) webView = jsb_proxy_native_as<WebView>(jsb_get_js_proxy(&args.thisv().toObject()));
    if (!webView) {
        jsb_binding_report(cx, kWebViewManualSource, __LINE__, function, "Invalid Native Object");
        return nullptr;
    }
    if (args.length() != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %d", args.length(), 1);
        return nullptr;
    }
    return webView;
}

std::shared_ptr<JSFunctionWrapper> webViewManualWrapper(JSContext* cx, const JS::CallArgs& args) {
    return std::make_shared<JSFunctionWrapper>(cx, &args.thisv().toObject(), args[0]);
}

template <void (WebView::*Setter)(const WebView::ccWebViewCallback&)>
bool webViewManualSetNotice(JSContext* cx, unsigned argc, JS::Value* vp, const char* function) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    WebView* webView = webViewManualTarget(cx, args, function);
    if (!webView) return false;
    std::shared_ptr<JSFunctionWrapper> wrapper = webViewManualWrapper(cx, args);
    (webView->*Setter)([cx, wrapper](WebView* sender, const std::string& url) {
        // A callback kept past a host reset calls nothing.
        if (!wrapper->isLiveIn(cx)) return;
        JS::RootedValue rval(cx);
        webViewManualInvoke(cx, *wrapper, sender, url, &rval);
    });
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool jsb_mosaic_experimental_webView_setOnShouldStartLoading(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    WebView* webView = webViewManualTarget(cx, args, "jsb_mosaic_experimental_webView_setOnShouldStartLoading");
    if (!webView) return false;
    std::shared_ptr<JSFunctionWrapper> wrapper = webViewManualWrapper(cx, args);
    webView->setOnShouldStartLoading([cx, wrapper](WebView* sender, const std::string& url) {
        // Past a host reset there is no script to ask: loads go on, as
        // without a callback.
        if (!wrapper->isLiveIn(cx)) return true;
        JS::RootedValue rval(cx);
        webViewManualInvoke(cx, *wrapper, sender, url, &rval);
        // Only true loads: undefined (nothing returned, a failed call),
        // null, false and every value that is not a boolean refuse.
        return rval.isBoolean() && rval.toBoolean();
    });
    args.rval().setUndefined();
    return true;
}

bool jsb_mosaic_experimental_webView_setOnDidFinishLoading(JSContext* cx, unsigned argc, JS::Value* vp) {
    return webViewManualSetNotice<&WebView::setOnDidFinishLoading>(
        cx, argc, vp, "jsb_mosaic_experimental_webView_setOnDidFinishLoading");
}

bool jsb_mosaic_experimental_webView_setOnDidFailLoading(JSContext* cx, unsigned argc, JS::Value* vp) {
    return webViewManualSetNotice<&WebView::setOnDidFailLoading>(cx, argc, vp,
                                                                 "jsb_mosaic_experimental_webView_setOnDidFailLoading");
}

bool jsb_mosaic_experimental_webView_setOnJSCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    return webViewManualSetNotice<&WebView::setOnJSCallback>(cx, argc, vp,
                                                             "jsb_mosaic_experimental_webView_setOnJSCallback");
}

void js_mosaic_experimental_webView_register_manual(JSContext* cx, JS::HandleObject global) {
    // The prototype the generated registration of this run made.
    JS::RootedObject ns(cx);
    if (!get_or_create_js_obj(cx, global, "ccui", &ns) || !ns) return;
    JS::RootedValue classValue(cx);
    if (!JS_GetProperty(cx, ns, "WebView", &classValue) || !classValue.isObject()) return;
    JS::RootedObject cls(cx, &classValue.toObject());
    JS::RootedValue protoValue(cx);
    if (!JS_GetProperty(cx, cls, "prototype", &protoValue) || !protoValue.isObject()) return;
    JS::RootedObject proto(cx, &protoValue.toObject());
    const unsigned flags = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    jsb_define_native(cx, proto, "setOnShouldStartLoading", jsb_mosaic_experimental_webView_setOnShouldStartLoading, 1,
                      flags);
    jsb_define_native(cx, proto, "setOnDidFinishLoading", jsb_mosaic_experimental_webView_setOnDidFinishLoading, 1,
                      flags);
    jsb_define_native(cx, proto, "setOnDidFailLoading", jsb_mosaic_experimental_webView_setOnDidFailLoading, 1, flags);
    jsb_define_native(cx, proto, "setOnJSCallback", jsb_mosaic_experimental_webView_setOnJSCallback, 1, flags);
}

}  // namespace mosaic
