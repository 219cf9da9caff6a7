/*
 * Exposes the native web view to script as ccui.WebView. The entry point prepares the ccui object
 * and a BindingContext, and the class function then fills in the table of script names and native
 * calls. Page loading, history and script evaluation map straight onto member functions.
 */
#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_webView_auto.h"

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/ui/WebView.h"

namespace mosaic {

namespace {

const BindingModule kJsbWebViewModule = {"js_mosaic_experimental_webView_",
                                         "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_webView_auto",
                                         "mosaic::experimental::ui::"};

}  // namespace

void js_mosaic_experimental_webView_WebView_register(BindingContext& ctx) {
    using W = experimental::ui::WebView;
    // loadHTMLString goes through a lambda wrapped in defaults so that script may leave out the
    // last argument: loadHTMLString(html) runs with a default-constructed baseURL, while
    // loadHTMLString(html, base) passes both on. A bare member pointer carries no default
    // arguments, so binding it directly would lose the short form.
    ctx.cls<W>("ccui", "WebView")
        .parent<ui::Widget>()
        .constructor()
        .method("canGoBack", &W::canGoBack)
        .method("loadHTMLString", defaults(
            [](W& w, const std::string& html, const std::string& baseURL) { w.loadHTMLString(html, baseURL); },
            std::string()))
        .method("goForward", &W::goForward)
        .method("goBack", &W::goBack)
        .method("setScalesPageToFit", &W::setScalesPageToFit)
        .method("getOnDidFailLoading", &W::getOnDidFailLoading)
        .method("loadFile", &W::loadFile)
        .method("loadURL", &W::loadURL)
        .method("evaluateJS", &W::evaluateJS)
        .method("getOnJSCallback", &W::getOnJSCallback)
        .method("canGoForward", &W::canGoForward)
        .method("getOnShouldStartLoading", &W::getOnShouldStartLoading)
        .method("stopLoading", &W::stopLoading)
        .method("reload", &W::reload)
        .method("setJavascriptInterfaceScheme", &W::setJavascriptInterfaceScheme)
        .method("getOnDidFinishLoading", &W::getOnDidFinishLoading)
        .staticMethod("create", [] { return W::create(); });
}

void js_mosaic_experimental_webView_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "ccui", &ns);
    BindingContext ctx(cx, global, kJsbWebViewModule);
    js_mosaic_experimental_webView_WebView_register(ctx);
}

}  // namespace mosaic
