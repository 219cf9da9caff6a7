/*
 * Joins the web view widget to its native view. Calls from the widget pass straight to the
 * wrapper, while the wrapper's reports come back through four lambdas set in the constructor,
 * which look up the widget's current callback at the moment of the report. The draw method works
 * out where the widget lies on screen and hands that frame to the wrapper.
 */
#include "engine/ui/WebViewImpl.h"

#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "engine/ui/WebView.h"

namespace mosaic {
namespace experimental {
namespace ui {

namespace {

// Keeps the widget alive while one of its callbacks runs and until the end
// of the frame: a callback may drop the last reference to it, and the native
// view that is reporting must not be torn down under its own feet.
template <class F>
void webViewImplWithRetained(WebView* webView, F&& call) {
    // The extra reference covers the callback, and autorelease rather than release puts off giving
    // it back, so the code that called in can still return through this object.
    webView->retain();
    call();
    webView->autorelease();
}

}  // namespace

WebViewImpl::WebViewImpl(WebView* webView) : _webView(webView) {
    _wrapper.shouldStartLoading = [this](const std::string& url) {
        // The callable is held in a local, so a callback that replaces itself on the widget does
        // not destroy the function being run. With no callback set, the load is allowed.
        WebView::ccWebViewShouldStartCallback callback = _webView->getOnShouldStartLoading();
        if (!callback) return true;
        bool allowed = true;
        webViewImplWithRetained(_webView, [&] { allowed = callback(_webView, url); });
        return allowed;
    };
    _wrapper.didFinishLoading = [this](const std::string& url) {
        WebView::ccWebViewCallback callback = _webView->getOnDidFinishLoading();
        if (callback) webViewImplWithRetained(_webView, [&] { callback(_webView, url); });
    };
    _wrapper.didFailLoading = [this](const std::string& url) {
        WebView::ccWebViewCallback callback = _webView->getOnDidFailLoading();
        if (callback) webViewImplWithRetained(_webView, [&] { callback(_webView, url); });
    };
    _wrapper.onJsCallback = [this](const std::string& url) {
        WebView::ccWebViewCallback callback = _webView->getOnJSCallback();
        if (callback) webViewImplWithRetained(_webView, [&] { callback(_webView, url); });
    };
}

WebViewImpl::~WebViewImpl() = default;

Rect WebViewImpl::frameFor(const WebViewPlacement& p) {
    const float c = p.contentScaleFactor != 0.0f ? p.contentScaleFactor : 1.0f;
    // World coordinates count up from the bottom left, the native frame down from the top left,
    // hence the minus in y. With frame 960 x 640, window 480 x 320, scales and content scale 2 and
    // corners (100, 50) and (200, 150), x is (480 - 280) / 2 = 100, y is (320 + 20) / 2 = 170, and
    // the size is 100 x 100.
    const float x = (p.frameSize.width / 2 + (p.leftBottom.x - p.winSize.width / 2) * p.scaleX) / c;
    const float y = (p.frameSize.height / 2 - (p.rightTop.y - p.winSize.height / 2) * p.scaleY) / c;
    const float width = (p.rightTop.x - p.leftBottom.x) * p.scaleX / c;
    const float height = (p.rightTop.y - p.leftBottom.y) * p.scaleY / c;
    return Rect(x, y, width, height);
}

void WebViewImpl::setJavascriptInterfaceScheme(const std::string& scheme) {
    _wrapper.setJavascriptInterfaceScheme(scheme);
}

void WebViewImpl::loadURL(const std::string& url) { _wrapper.loadUrl(url); }

void WebViewImpl::loadFile(const std::string& fileName) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    // A name found nowhere has no file URL; the load is reported as failed
    // with the name, as a missing file would be by the page loader.
    if (path.empty()) {
        _wrapper.webViewDidFailLoad(&fileName);
        return;
    }
    _wrapper.loadFile(path);
}

void WebViewImpl::loadHTMLString(const std::string& string, const std::string& baseURL) {
    _wrapper.loadHTMLString(string, baseURL);
}

void WebViewImpl::stopLoading() { _wrapper.stopLoading(); }
void WebViewImpl::reload() { _wrapper.reload(); }
bool WebViewImpl::canGoBack() { return _wrapper.canGoBack(); }
bool WebViewImpl::canGoForward() { return _wrapper.canGoForward(); }
void WebViewImpl::goBack() { _wrapper.goBack(); }
void WebViewImpl::goForward() { _wrapper.goForward(); }
void WebViewImpl::evaluateJS(const std::string& js) { _wrapper.evaluateJS(js); }
void WebViewImpl::setScalesPageToFit(bool scalesPageToFit) { _wrapper.setScalesPageToFit(scalesPageToFit); }

void WebViewImpl::draw(Renderer*, const Mat4&, uint32_t flags) {
    // The native view keeps its last frame, so nothing needs computing until the widget or
    // something above it moves.
    if (!(flags & Node::FLAG_TRANSFORM_DIRTY)) return;
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) return;
    WebViewPlacement placement;
    placement.frameSize = view->getFrameSize();
    placement.scaleX = view->getScaleX();
    placement.scaleY = view->getScaleY();
    placement.contentScaleFactor = view->getContentScaleFactor();
    placement.winSize = director->getWinSize();
    const Size& size = _webView->getContentSize();
    // Both corners are taken through the world transform, so scaling by parent nodes is already in
    // the frame's size.
    placement.leftBottom = _webView->convertToWorldSpace(Vec2::ZERO);
    placement.rightTop = _webView->convertToWorldSpace(Vec2(size.width, size.height));
    const Rect frame = frameFor(placement);
    _wrapper.setFrame(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
}

void WebViewImpl::setVisible(bool visible) { _wrapper.setVisible(visible); }

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
