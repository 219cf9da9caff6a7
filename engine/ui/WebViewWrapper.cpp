/*
 * Stands between the web view widget and its back end. Loads, scripts and frame changes create the
 * back end on demand, whereas history, stop and reload calls do nothing until one exists.
 * Navigation reports arrive through the delegate methods and leave through the public function
 * members, any of which may be empty.
 */
#include "engine/ui/WebViewWrapper.h"

#include "engine/ui/WebViewUrls.h"

namespace mosaic {
namespace experimental {
namespace ui {

WebViewWrapper::~WebViewWrapper() {
    // The native view may report while it is torn down: nothing reaches the
    // widget any more.
    shouldStartLoading = nullptr;
    didFinishLoading = nullptr;
    didFailLoading = nullptr;
    onJsCallback = nullptr;
    // Reset here rather than left to member destruction: _jsScheme is declared after _webView and
    // would be destroyed first, yet a late report to webViewShouldStartLoad still reads it.
    _webView.reset();
}

void WebViewWrapper::setupWebView() {
    if (_webView) return;
    _webView = WebViewBackend::create(*this);
}

void WebViewWrapper::setVisible(bool visible) {
    if (!_webView) return;
    _webView->setVisible(visible);
}

void WebViewWrapper::setFrame(float x, float y, float width, float height) {
    setupWebView();
    const Rect frame(x, y, width, height);
    // _frameSet makes the first frame go through even if it equals the default value of _frame.
    if (_frameSet && frame.equals(_frame)) return;
    _frame = frame;
    _frameSet = true;
    _webView->setFrame(frame);
}

void WebViewWrapper::loadUrl(const std::string& url) {
    setupWebView();
    _webView->loadURL(url);
}

void WebViewWrapper::loadFile(const std::string& path) {
    setupWebView();
    _webView->loadURL(webViewFileUrl(path));
}

void WebViewWrapper::loadHTMLString(const std::string& html, const std::string& baseURL) {
    setupWebView();
    _webView->loadHTMLString(html, fixBaseUrl(baseURL));
}

void WebViewWrapper::evaluateJS(const std::string& js) {
    setupWebView();
    _webView->evaluateJS(js);
}

void WebViewWrapper::setScalesPageToFit(bool scales) {
    setupWebView();
    _webView->setScalesPageToFit(scales);
}

void WebViewWrapper::stopLoading() {
    if (_webView) _webView->stopLoading();
}

void WebViewWrapper::reload() {
    if (_webView) _webView->reload();
}

bool WebViewWrapper::canGoBack() const { return _webView && _webView->canGoBack(); }

bool WebViewWrapper::canGoForward() const { return _webView && _webView->canGoForward(); }

void WebViewWrapper::goBack() {
    if (_webView) _webView->goBack();
}

void WebViewWrapper::goForward() {
    if (_webView) _webView->goForward();
}

bool WebViewWrapper::webViewShouldStartLoad(const std::string& url) {
    // Exact comparison: the same scheme in other letter case loads.
    if (!_jsScheme.empty() && webViewUrlScheme(url) == _jsScheme) {
        if (onJsCallback) onJsCallback(url);
        return false;
    }
    // An empty URL is let through without asking the widget.
    if (!shouldStartLoading || url.empty()) return true;
    return shouldStartLoading(url);
}

void WebViewWrapper::webViewDidFinishLoad(const std::string& url) {
    if (didFinishLoading) didFinishLoading(url);
}

void WebViewWrapper::webViewDidFailLoad(const std::string* failingUrl) {
    // A failure without a URL is not passed on, since the callback needs a string to refer to.
    if (didFailLoading && failingUrl) didFailLoading(*failingUrl);
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
