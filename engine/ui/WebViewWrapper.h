#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/ui/WebViewBackend.h"

namespace mosaic {
namespace experimental {
namespace ui {

// Owns the native web view (made on first need) and is its delegate: pages
// reach the game through URLs of the interface scheme, which never load;
// every other navigation goes through the should-start question.
class WebViewWrapper : public WebViewBackendDelegate {
public:
    WebViewWrapper() = default;
    ~WebViewWrapper() override;
    WebViewWrapper(const WebViewWrapper&) = delete;
    WebViewWrapper& operator=(const WebViewWrapper&) = delete;

    std::function<bool(const std::string&)> shouldStartLoading;
    std::function<void(const std::string&)> didFinishLoading;
    std::function<void(const std::string&)> didFailLoading;
    std::function<void(const std::string&)> onJsCallback;

    // Makes the native web view when there is none yet.
    void setupWebView();
    bool hasWebView() const { return _webView != nullptr; }
    // The native web view, null before the first need.
    WebViewBackend* webView() const { return _webView.get(); }

    void setVisible(bool visible);
    // Passed on only when it differs from the frame last set.
    void setFrame(float x, float y, float width, float height);
    void setJavascriptInterfaceScheme(const std::string& scheme) { _jsScheme = scheme; }
    const std::string& javascriptInterfaceScheme() const { return _jsScheme; }
    void loadUrl(const std::string& url);
    // path is absolute: it becomes a "file://" URL.
    void loadFile(const std::string& path);
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void evaluateJS(const std::string& js);
    void setScalesPageToFit(bool scales);
    void stopLoading();
    void reload();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();

    bool webViewShouldStartLoad(const std::string& url) override;
    void webViewDidFinishLoad(const std::string& url) override;
    void webViewDidFailLoad(const std::string* failingUrl) override;

private:
    std::unique_ptr<WebViewBackend> _webView;
    std::string _jsScheme;
    Rect _frame;
    bool _frameSet = false;
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
