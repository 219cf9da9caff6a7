#include "engine/ui/WebView.h"

#include "engine/ui/WebViewImpl.h"

namespace mosaic {
namespace experimental {
namespace ui {

WebView* WebView::create() {
    return initAutoreleased(new (std::nothrow) WebView(), [](WebView& webView) { return webView.init(); });
}

WebView::WebView() : _impl(new WebViewImpl(this)) {}

WebView::~WebView() { delete _impl; }

void WebView::setJavascriptInterfaceScheme(const std::string& scheme) { _impl->setJavascriptInterfaceScheme(scheme); }
void WebView::loadURL(const std::string& url) { _impl->loadURL(url); }
void WebView::loadFile(const std::string& fileName) { _impl->loadFile(fileName); }
void WebView::loadHTMLString(const std::string& string, const std::string& baseURL) {
    _impl->loadHTMLString(string, baseURL);
}
void WebView::stopLoading() { _impl->stopLoading(); }
void WebView::reload() { _impl->reload(); }
bool WebView::canGoBack() { return _impl->canGoBack(); }
bool WebView::canGoForward() { return _impl->canGoForward(); }
void WebView::goBack() { _impl->goBack(); }
void WebView::goForward() { _impl->goForward(); }
void WebView::evaluateJS(const std::string& js) { _impl->evaluateJS(js); }
void WebView::setScalesPageToFit(bool scalesPageToFit) { _impl->setScalesPageToFit(scalesPageToFit); }

void WebView::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Node::draw(renderer, transform, flags);
    _impl->draw(renderer, transform, flags);
}

void WebView::setVisible(bool visible) {
    Node::setVisible(visible);
    _impl->setVisible(visible);
}

void WebView::onEnter() {
    Widget::onEnter();
    // A widget hidden before it entered keeps its page hidden.
    if (isVisible()) _impl->setVisible(true);
}

void WebView::onExit() {
    Widget::onExit();
    _impl->setVisible(false);
}

mosaic::ui::Widget* WebView::createCloneInstance() { return WebView::create(); }

void WebView::copySpecialProperties(mosaic::ui::Widget* model) {
    auto* webView = dynamic_cast<WebView*>(model);
    if (!webView) return;
    _onShouldStartLoading = webView->_onShouldStartLoading;
    _onDidFinishLoading = webView->_onDidFinishLoading;
    _onDidFailLoading = webView->_onDidFailLoading;
    _onJSCallback = webView->_onJSCallback;
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
