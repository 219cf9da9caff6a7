#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/ui/WebViewBackend.h"

namespace mosaic {
namespace experimental {
namespace ui {

// Empty where `addressSpaceLeft` (what the process's address-space limit
// leaves beyond what is mapped) holds what WebKit reserves when it starts
// in the process; else why it does not ("the process has 3.2 GiB more by its
// address-space limit, less than the 5.6 GiB"). WebKit ends the process
// when a reservation fails, so without the room no WebKit view is made.
std::string webKitShortOfRoom(size_t addressSpaceLeft);

// The web view of a process without room for WebKit: shows nothing, and
// every load the delegate lets start fails on the next frame with its URL,
// as a page that cannot load would.
class RoomlessWebViewBackend final : public WebViewBackend {
public:
    explicit RoomlessWebViewBackend(WebViewBackendDelegate& delegate);
    ~RoomlessWebViewBackend() override;

    void loadURL(const std::string& url) override;
    void loadHTMLString(const std::string& html, const std::string& baseURL) override;
    void evaluateJS(const std::string&) override {}
    void setScalesPageToFit(bool) override {}
    void stopLoading() override;
    void reload() override;
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
    void setVisible(bool) override {}
    void setFrame(const Rect&) override {}

private:
    void startLoad(const std::string& url);

    WebViewBackendDelegate& _delegate;
    std::string _lastUrl;
    bool _hasLoaded = false;
    // Loads started since the last stop; a stop forgets the failures due.
    unsigned _generation = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
