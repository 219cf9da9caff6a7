// ccui.WebView: its names, lengths, parent, attributes and exact error
// texts. Navigation and what the callbacks receive are checked from C++.
var surface = require("lib/surface.js");

var wv = "js_mosaic_experimental_webView_WebView_";
function newWebView() { return ccui.WebView.create(); }

surface.check(surface.shaped([
    ["ccui.WebView.prototype", "canGoBack", 0, wv + "canGoBack", "s", newWebView],
    ["ccui.WebView.prototype", "loadHTMLString", 1, wv + "loadHTMLString", "d2", newWebView],
    ["ccui.WebView.prototype", "goForward", 0, wv + "goForward", "s", newWebView],
    ["ccui.WebView.prototype", "goBack", 0, wv + "goBack", "s", newWebView],
    ["ccui.WebView.prototype", "setScalesPageToFit", 1, wv + "setScalesPageToFit", "s", newWebView],
    ["ccui.WebView.prototype", "getOnDidFailLoading", 0, wv + "getOnDidFailLoading", "s",
     newWebView],
    ["ccui.WebView.prototype", "loadFile", 1, wv + "loadFile", "s", newWebView],
    ["ccui.WebView.prototype", "loadURL", 1, wv + "loadURL", "s", newWebView],
    ["ccui.WebView.prototype", "evaluateJS", 1, wv + "evaluateJS", "s", newWebView],
    ["ccui.WebView.prototype", "getOnJSCallback", 0, wv + "getOnJSCallback", "s", newWebView],
    ["ccui.WebView.prototype", "canGoForward", 0, wv + "canGoForward", "s", newWebView],
    ["ccui.WebView.prototype", "getOnShouldStartLoading", 0, wv + "getOnShouldStartLoading", "s",
     newWebView],
    ["ccui.WebView.prototype", "stopLoading", 0, wv + "stopLoading", "s", newWebView],
    ["ccui.WebView.prototype", "reload", 0, wv + "reload", "s", newWebView],
    ["ccui.WebView.prototype", "setJavascriptInterfaceScheme", 1,
     wv + "setJavascriptInterfaceScheme", "s",
     newWebView],
    ["ccui.WebView.prototype", "getOnDidFinishLoading", 0, wv + "getOnDidFinishLoading", "s",
     newWebView],
    ["ccui.WebView", "create", 0, wv + "create", "S"]]));

// The hand-written setters: their own count text, without a name.
["setOnShouldStartLoading", "setOnDidFinishLoading", "setOnDidFailLoading",
 "setOnJSCallback"].forEach(function (name) {
    var d = Object.getOwnPropertyDescriptor(ccui.WebView.prototype, name);
    assert(d && typeof d.value === "function", name + " is defined");
    if (!d) return;
    assertEqual((d.writable ? "w" : "-") + (d.enumerable ? "e" : "-") +
                (d.configurable ? "c" : "-"), "we-",
                name + " attributes");
    assertEqual(d.value.length, 1, name + ".length");
    var raised = null;
    try {
        newWebView()[name](function () {}, 2);
    } catch (e) {
        raised = e.message;
    }
    assertEqual(raised, "wrong number of arguments: 2, was expecting 1",
                name + " with two arguments");
});

var proto = ccui.WebView.prototype;
assertEqual(proto._className, "WebView");
assertEqual(Object.getPrototypeOf(proto), ccui.Widget.prototype, "the parent is ccui.Widget");
assertEqual(proto.__is_ref, true);
assertEqual(ccui.WebView.extend, undefined, "no extend of its own");

// A web view in a headless run loads nothing it can show, but answers.
var view = newWebView();
view.loadURL("https://127.0.0.1/none");
assertEqual(view.canGoBack(), false, "one page: no way back");
assertEqual(view.getOnShouldStartLoading(), null, "native callbacks are not handed out");
