#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"
#include "engine/ui/WebViewWrapper.h"

namespace mosaic {

class Renderer;

namespace experimental {
namespace ui {

class WebView;

// The inputs of the native frame: the GL view's frame size and scale
// factors, its content scale factor, the director's window size and the
// widget's world-space corners.
struct WebViewPlacement {
    Size frameSize;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float contentScaleFactor = 1.0f;
    Size winSize;
    Vec2 leftBottom;
    Vec2 rightTop;
};

// The widget's link to its native web view: forwards the widget's calls to
// the wrapper and the wrapper's reports to the widget's callbacks, and keeps
// the native view over the widget's place on screen.
class WebViewImpl {
public:
    explicit WebViewImpl(WebView* webView);
    virtual ~WebViewImpl();
    WebViewImpl(const WebViewImpl&) = delete;
    WebViewImpl& operator=(const WebViewImpl&) = delete;

    // The native frame in window points, origin at the top left.
    static Rect frameFor(const WebViewPlacement& placement);

    void setJavascriptInterfaceScheme(const std::string& scheme);
    void loadURL(const std::string& url);
    // fileName is resolved through the search paths first.
    void loadFile(const std::string& fileName);
    void loadHTMLString(const std::string& string, const std::string& baseURL);
    void stopLoading();
    void reload();
    bool canGoBack();
    bool canGoForward();
    void goBack();
    void goForward();
    void evaluateJS(const std::string& js);
    void setScalesPageToFit(bool scalesPageToFit);

    // Re-places the native view when the transform changed.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    virtual void setVisible(bool visible);

    WebViewWrapper& wrapper() { return _wrapper; }

private:
    WebViewWrapper _wrapper;
    WebView* _webView;
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
