#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/WebViewBackend.h"

namespace mosaic {
namespace experimental {
namespace ui {

// The in-process back end of headless runs: shows nothing, records every
// call and walks a history of the URLs it "loaded". A load asks the
// delegate's should-start question at once and finishes on the next frame
// (or at completeLoads()), as a real page would report a little later.
// Tests drive page behaviour through navigate() and fail().
class RecordingWebViewBackend : public WebViewBackend {
public:
    explicit RecordingWebViewBackend(WebViewBackendDelegate& delegate);
    ~RecordingWebViewBackend() override;

    void loadURL(const std::string& url) override;
    void loadHTMLString(const std::string& html, const std::string& baseURL) override;
    void evaluateJS(const std::string& js) override;
    void setScalesPageToFit(bool scales) override;
    void stopLoading() override;
    void reload() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    void setVisible(bool visible) override;
    void setFrame(const Rect& frame) override;

    // A navigation started by the page (a link, location.href = ...): asks
    // the delegate; true when the URL went on to load.
    bool navigate(const std::string& url);
    // The current load fails; failingUrl null for an error without URL.
    void fail(const std::string* failingUrl);
    // Reports did-finish for every load still pending.
    void completeLoads();

    // "loadURL <url>", "loadHTMLString <html> <base>", "evaluateJS <js>",
    // "setFrame x,y,w,h", "setVisible 0|1", "setScalesPageToFit 0|1",
    // "stopLoading", "reload", "goBack", "goForward".
    const std::vector<std::string>& calls() const { return _calls; }
    // The URLs that went on to load, in order.
    const std::vector<std::string>& loaded() const { return _loaded; }
    const std::string& lastHTML() const { return _html; }
    const Rect& frame() const { return _frame; }
    bool isVisible() const { return _visible; }
    bool scalesPageToFit() const { return _scalesPageToFit; }

private:
    bool startLoad(const std::string& url);
    void scheduleCompletion();

    WebViewBackendDelegate& _delegate;
    std::vector<std::string> _calls;
    std::vector<std::string> _loaded;
    std::vector<std::string> _pending;
    std::vector<std::string> _history;
    int _current = -1;
    std::string _html;
    Rect _frame;
    bool _visible = true;
    bool _scalesPageToFit = false;
    bool _completionScheduled = false;
    std::shared_ptr<bool> _alive;
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
