// seeds: fixtures/webview-urls
// Feeds any bytes to the web view's URL handling as a page navigation, a
// base URL and a file path: the interface-scheme test, fixBaseUrl and the
// file URL must answer without crashing, and keep their promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ui/WebViewUrls.h"
#include "engine/ui/WebViewWrapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic::experimental::ui;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string scheme = webViewUrlScheme(text);
    // A scheme, when one is found, is what stands before the first colon.
    if (!scheme.empty() && (scheme.size() >= text.size() || text[scheme.size()] != ':')) std::abort();

    WebViewWrapper wrapper;
    int js = 0;
    int asked = 0;
    wrapper.onJsCallback = [&](const std::string& url) {
        if (url != text) std::abort();
        ++js;
    };
    wrapper.shouldStartLoading = [&](const std::string&) {
        ++asked;
        return true;
    };
    wrapper.setJavascriptInterfaceScheme("myapp");
    const bool loads = wrapper.webViewShouldStartLoad(text);
    if (loads == (js == 1) || js + asked > 1) std::abort();

    const std::string base = fixBaseUrl(text, "/res/");
    if (base.empty() || base.back() != '/' || base.find(' ') != std::string::npos) std::abort();
    if (webViewFileUrl(text).compare(0, 7, "file://") != 0) std::abort();
    return 0;
}
