#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace mosaic {
namespace experimental {
namespace ui {

class WebViewImpl;

// A widget that shows a web page in a native web view laid over the GL view
// at the widget's place on screen. Pages talk to the game by navigating to
// URLs of the JavaScript interface scheme: those never load and go to the
// JavaScript callback whole.
class WebView : public mosaic::ui::Widget {
public:
    using ccWebViewCallback = std::function<void(WebView* sender, const std::string& url)>;
    using ccWebViewShouldStartCallback = std::function<bool(WebView* sender, const std::string& url)>;

    static WebView* create();

    WebView();
    ~WebView() override;

    std::string getDescription() const override { return "WebView"; }

    // Navigations to URLs of this scheme (compared exactly, letter case
    // included) go to the JavaScript callback instead of loading.
    void setJavascriptInterfaceScheme(const std::string& scheme);
    void loadURL(const std::string& url);
    void loadFile(const std::string& fileName);
    // An empty or relative base URL is taken inside the resource folder.
    void loadHTMLString(const std::string& string, const std::string& baseURL = "");
    void stopLoading();
    void reload();
    bool canGoBack();
    bool canGoForward();
    void goBack();
    void goForward();
    // Runs a script in the page; its answer is dropped.
    void evaluateJS(const std::string& js);
    void setScalesPageToFit(bool scalesPageToFit);

    // Without a should-start callback every navigation loads.
    void setOnShouldStartLoading(const ccWebViewShouldStartCallback& callback) { _onShouldStartLoading = callback; }
    void setOnDidFinishLoading(const ccWebViewCallback& callback) { _onDidFinishLoading = callback; }
    // Called with the failing URL; failures that name none are not reported.
    void setOnDidFailLoading(const ccWebViewCallback& callback) { _onDidFailLoading = callback; }
    void setOnJSCallback(const ccWebViewCallback& callback) { _onJSCallback = callback; }
    ccWebViewShouldStartCallback getOnShouldStartLoading() const { return _onShouldStartLoading; }
    ccWebViewCallback getOnDidFinishLoading() const { return _onDidFinishLoading; }
    ccWebViewCallback getOnDidFailLoading() const { return _onDidFailLoading; }
    ccWebViewCallback getOnJSCallback() const { return _onJSCallback; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;

protected:
    size_t ownContentBytes() const override { return ContentCosts::kWebViewBytes; }
    mosaic::ui::Widget* createCloneInstance() override;
    void copySpecialProperties(mosaic::ui::Widget* model) override;

private:
    ccWebViewShouldStartCallback _onShouldStartLoading;
    ccWebViewCallback _onDidFinishLoading;
    ccWebViewCallback _onDidFailLoading;
    ccWebViewCallback _onJSCallback;
    WebViewImpl* _impl;
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
