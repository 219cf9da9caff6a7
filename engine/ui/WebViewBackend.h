#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/Geometry.h"

namespace mosaic {
namespace experimental {
namespace ui {

// What a native web view reports back about its navigation, on the main
// thread. The web view wrapper implements it.
class WebViewBackendDelegate {
public:
    virtual ~WebViewBackendDelegate() = default;
    // Asked before every navigation (page links, script navigation and the
    // loads asked for through the back end alike); false: nothing loads.
    virtual bool webViewShouldStartLoad(const std::string& url) = 0;
    virtual void webViewDidFinishLoad(const std::string& url) = 0;
    // failingUrl is null when the platform's error names no URL.
    virtual void webViewDidFailLoad(const std::string* failingUrl) = 0;
};

// The native web view itself: one per web view widget, made when the widget
// first needs it. The widget's logic (interface scheme, callbacks, base
// URLs, placement) stays above this interface; a back end only shows pages.
class WebViewBackend {
public:
    using Factory = std::function<std::unique_ptr<WebViewBackend>(WebViewBackendDelegate&)>;

    virtual ~WebViewBackend() = default;

    // url is an absolute URL ("https://...", "file:///...").
    virtual void loadURL(const std::string& url) = 0;
    // baseURL as the wrapper fixed it: an absolute path ending in "/" for
    // local folders, or a URL with a scheme.
    virtual void loadHTMLString(const std::string& html, const std::string& baseURL) = 0;
    // Runs a script in the page; its answer is dropped.
    virtual void evaluateJS(const std::string& js) = 0;
    virtual void setScalesPageToFit(bool scales) = 0;
    virtual void stopLoading() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void setVisible(bool visible) = 0;
    // In points of the GL window, origin at its top left.
    virtual void setFrame(const Rect& frame) = 0;

    // The back end every new native web view gets. Without a factory (or
    // after setFactory(nullptr)) it is the in-process recording back end.
    static void setFactory(Factory factory);
    static std::unique_ptr<WebViewBackend> create(WebViewBackendDelegate& delegate);
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
